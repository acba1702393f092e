#include "ctablewidget.h"

#include "cheaderview.h"
#include "cnofocusdelegate.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDebug>
#include <QLabel>
#include <QMenu>
#include <QTextDocument>

namespace ZORVA {
namespace gui {

namespace {
// A cell widget's tool tip as it reads under the pointer: a link's markup
// (a waybill cell's) is copied as the words it shows.
QString shownTip(const QWidget* widget)
{
    const QString tip = widget->toolTip();
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}
} // namespace

CTableWidget::CTableWidget(bool headCheckable, QWidget* parent)
    : QTableWidget(parent)
{
    m_header = new CHeaderView(headCheckable, Qt::Horizontal, nullptr);
    m_header->setDefaultAlignment(Qt::AlignLeft);
    setHorizontalHeader(m_header);
    setVerticalHeader(new QHeaderView(Qt::Vertical));

    setFrameShape(QFrame::NoFrame);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    setItemDelegate(new CNoFocusDelegate(this));
    setAttribute(Qt::WA_MouseTracking);

    m_header->show();
    m_header->setHighlightSections(false);
    m_header->setStretchLastSection(true);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(30);

    m_menu = new QMenu;
    m_copyAction = new QAction(tr("复制"), this);
    m_copyAction->setShortcut(QKeySequence::Copy);
    addAction(m_copyAction);
    connect(m_copyAction, &QAction::triggered, this, &CTableWidget::copyActionTriggered);

    connect(m_header, &CHeaderView::headCheckBoxToggled, this, &CTableWidget::headCheckBoxToggled);
    connect(this, &QTableWidget::cellEntered, this, &CTableWidget::recvCellEntered);
    connect(this, &QTableWidget::cellClicked, this, &CTableWidget::recvCellClicked);
    connect(this, &QTableWidget::cellDoubleClicked, this, &CTableWidget::recvCellDoubleClicked);
}

CTableWidget::~CTableWidget()
{
    // The menu has no parent, so that it never takes the table's style.
    delete m_menu;
}

void CTableWidget::setHeadChecked(bool checked)
{
    m_header->setChecked(checked);
}

bool CTableWidget::headChecked() const
{
    return m_header->isChecked();
}

void CTableWidget::setHeadCheckable(bool checkable)
{
    m_header->setCheckable(checkable);
}

bool CTableWidget::headCheckable() const
{
    return m_header->isCheckable();
}

void CTableWidget::clearTable()
{
    while (rowCount() > 0)
        removeRow(0);
    setHeadChecked(false);
}

void CTableWidget::mousePressEvent(QMouseEvent* event)
{
    QAbstractItemView::mousePressEvent(event);
}

void CTableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractItemView::mouseReleaseEvent(event);
}

void CTableWidget::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractItemView::mouseMoveEvent(event);
}

void CTableWidget::headCheckBoxToggled(bool check)
{
    const Qt::CheckState state = check ? Qt::Checked : Qt::Unchecked;
    for (int row = 0; row < rowCount(); ++row) {
        if (QTableWidgetItem* first = item(row, 0))
            first->setData(Qt::CheckStateRole, state);
    }
}

void CTableWidget::recvCellEntered(int, int)
{
    setFocus(Qt::OtherFocusReason);
}

void CTableWidget::recvCellClicked(int row, int column)
{
    setFocus(Qt::OtherFocusReason);
    if (row < 0 || column != 0 || !m_header->isCheckable())
        return;
    QTableWidgetItem* clicked = item(row, 0);
    if (!clicked)
        return;
    // The click has already toggled the item.
    if (clicked->checkState() == Qt::Unchecked) {
        setHeadChecked(false);
        return;
    }
    for (int r = 0; r < rowCount(); ++r) {
        const QTableWidgetItem* first = item(r, 0);
        if (first && first->checkState() == Qt::Unchecked)
            return;
    }
    setHeadChecked(true);
}

void CTableWidget::recvCellDoubleClicked(int, int)
{
    setFocus(Qt::OtherFocusReason);
}

void CTableWidget::contextMenuEvent(QContextMenuEvent* event)
{
    qDebug() << "contextMenuEvent";
    m_menu->clear();
    m_rememberedItem = QPersistentModelIndex();
    m_rememberedCellWidget = nullptr;
    const QPoint pos = event->pos();
    if (QTableWidgetItem* under = itemAt(pos)) {
        m_rememberedItem = indexFromItem(under);
    } else {
        const QModelIndex cell = model()->index(rowAt(pos.y()), columnAt(pos.x()));
        auto* label = qobject_cast<QLabel*>(indexWidget(cell));
        if (!label || label->toolTip().isEmpty())
            return;
        m_rememberedItem = cell;
        m_rememberedCellWidget = label;
    }
    m_menuCopyPending = true;
    m_menu->addAction(m_copyAction);
    // The menu's loop may also see the page, and this table with it, deleted.
    const QPointer<CTableWidget> alive(this);
    QAction* chosen = m_menu->exec(event->globalPos());
    if (!alive)
        return;
    if (!chosen)
        m_menuCopyPending = false;
}

void CTableWidget::copyActionTriggered(bool)
{
    qDebug() << "copyActionTriggered";
    QClipboard* clipboard = QApplication::clipboard();
    if (m_menuCopyPending) {
        m_menuCopyPending = false;
        const QPersistentModelIndex cell = m_rememberedItem;
        const QPointer<QWidget> widget = m_rememberedCellWidget;
        m_rememberedItem = QPersistentModelIndex();
        m_rememberedCellWidget = nullptr;
        if (!cell.isValid())
            return;  // the row went while the menu was open
        if (!widget) {
            if (const QTableWidgetItem* copied = itemFromIndex(cell))
                clipboard->setText(copied->data(Qt::DisplayRole).toString());
        } else if (indexWidget(cell) == widget) {
            // A removed row's widget lives on until its deferred delete.
            clipboard->setText(shownTip(widget));
        }
        return;
    }
    // The copy key: the cell under the pointer, in the viewport's coordinates
    // (below the header).
    const QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
    if (const QTableWidgetItem* under = itemAt(pos)) {
        clipboard->setText(under->data(Qt::DisplayRole).toString());
    } else if (QWidget* widget = cellWidget(rowAt(pos.y()), columnAt(pos.x()))) {
        clipboard->setText(shownTip(widget));
    }
    m_rememberedItem = QPersistentModelIndex();
    m_rememberedCellWidget = nullptr;
}

} // namespace gui
} // namespace ZORVA
