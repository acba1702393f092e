#ifndef ZORVA_GUI_CTABLEWIDGET_H
#define ZORVA_GUI_CTABLEWIDGET_H

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableWidget>

class QAction;
class QMenu;

namespace ZORVA {
namespace gui {

class CHeaderView;

// The list table of the pages: whole-row single selection, no editing, rows
// 30 pixels high, an optional check box in the header of column 0 that
// checks every row's column-0 item, and a "复制" action that copies the text
// of the cell under the pointer.
class CTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit CTableWidget(bool headCheckable, QWidget* parent = nullptr);
    ~CTableWidget() override;

    void setHeadChecked(bool checked);
    bool headChecked() const;
    void setHeadCheckable(bool checkable);
    bool headCheckable() const;
    void clearTable();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    void headCheckBoxToggled(bool check);
    void recvCellEntered(int row, int column);
    void recvCellClicked(int row, int column);
    void recvCellDoubleClicked(int row, int column);
    void copyActionTriggered(bool checked);

private:
    bool m_menuCopyPending = false;
    QMenu* m_menu = nullptr;
    QAction* m_copyAction = nullptr;
    CHeaderView* m_header = nullptr;
    // The cell under the pointer when the menu opened. The menu runs its own
    // event loop, in which a reply may clear the table: the index then goes
    // invalid and nothing is copied.
    QPersistentModelIndex m_rememberedItem;
    QPointer<QWidget> m_rememberedCellWidget;
};

} // namespace gui
} // namespace ZORVA

#endif
