#ifndef ZORVA_GUI_CENTERWIDGETBASE_H
#define ZORVA_GUI_CENTERWIDGETBASE_H

#include <QMap>
#include <QString>
#include <QWidget>

class QPushButton;
class Ui_CenterWidgetBase;

namespace ZORVA {
namespace gui {

// Base of the pages that list records a page at a time: the paging bar, the
// fold toggle of the extra filters, the registry of filter widgets with the
// builder of the list request's form text, and the order of work on show
// (filters to defaults, the page's query, the hook).
class CenterWidgetBase : public QWidget
{
    Q_OBJECT
public:
    explicit CenterWidgetBase(QWidget* parent = nullptr);
    ~CenterWidgetBase() override;

    QWidget* pagingWidget() const;
    void setMoreButton(QPushButton* button, QWidget* panel);
    void setResetPaging(int value);
    void setPageInQuery(int page);
    // A new search starts on the first page; the page size stays.
    void toFirstPage();
    void updatePageInfo();
    void resetFilterControls();
    QString buildQueryString();

protected:
    void showEvent(QShowEvent* event) override;

    virtual void queryList() = 0;
    virtual void initQueryParams() = 0;
    virtual void initFilterWidgets() = 0;
    virtual void afterShowQuery();

public slots:
    void changeBtnText();
    void nextStepSlot();
    void previPageSlot();
    void endPageSlot();
    void firstPageSlot();
    void pageNumComboChanged(const QString& size);

protected:
    QMap<QString, QString> m_queryParams;
    QMap<QWidget*, QString> m_filterWidgets;
    QString m_totalPage;
    QString m_totalCount;
    QString m_lastQuery;
    bool m_rebuildQuery = true;
    Ui_CenterWidgetBase* ui = nullptr;
    QPushButton* m_moreButton = nullptr;
    QWidget* m_morePanel = nullptr;
    int m_resetPaging = 0;

private:
    void rewriteField(const QString& key, const QString& value);
};

} // namespace gui
} // namespace ZORVA

#endif
