#ifndef ZORVA_UICONTROLMANAGE_H
#define ZORVA_UICONTROLMANAGE_H

#include <QList>
#include <QStringList>
#include <QWidget>

class QSignalMapper;
class QStackedWidget;

namespace ZORVA {
namespace control_base_ui {

class CButtonBase;

// One top page of the main window: a column of navigation items on the left
// and the sub-pages they select on the right. The caption "选快递" makes a
// folding group of two items that select two consecutive sub-pages.
//
// Page numbers name a sub-page by the position it has when the user holds
// every code of the top page; `positions` gives that position for each page
// (empty: the pages' own order), so a number finds its page whatever codes
// the user lacks. Clicks still go by the item's place in the column.
class UiControlManage : public QWidget
{
    Q_OBJECT
public:
    UiControlManage(QList<QWidget*> pages, QStringList captions, int topIndex, QWidget* parent,
                    QList<int> positions = QList<int>());
    // The frame without its pages: pages made under pageParent() and then
    // given to addPages() are not moved, so not polished a second time.
    UiControlManage(QStringList captions, int topIndex, QWidget* parent, QList<int> positions);
    ~UiControlManage() override;

    QWidget* pageParent() const;
    // Stacks the pages in their items' order and selects the first item.
    void addPages(const QList<QWidget*>& pages);

    int topIndex() const { return m_topIndex; }
    // The stack index of the page a page number's item names; -1 when the
    // user has no such page.
    int pageIndexOf(int position) const;

signals:
    void notifyChangeTabIndex(int index);

public slots:
    void turnPage(QString position);
    void recvChangePage(int index);

private:
    int m_topIndex;
    QStackedWidget* m_stack = nullptr;
    QList<CButtonBase*> m_itemButtons;
    CButtonBase* m_groupHeader = nullptr;
    QSignalMapper* m_mapper = nullptr;
    QList<int> m_positions;  // per stack index, the page's position with every code held
    int m_groupFirst = -1;   // item index of the group's first sub-item
};

} // namespace control_base_ui
} // namespace ZORVA

#endif
