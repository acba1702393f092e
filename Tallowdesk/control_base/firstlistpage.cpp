#include "firstlistpage.h"

#include "control_base/cmessagebox.h"
#include "public/db/sqloperationS.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVariant>

namespace ZORVA {
namespace gui {
namespace FirstListPage {

void setUpList(QTableWidget* table, QAbstractItemView::SelectionMode selection)
{
    table->horizontalHeader()->setStretchLastSection(true);
    table->setShowGrid(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(selection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    table->setMouseTracking(true);
}

QLabel* fieldLabel(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setFixedSize(60, 25);
    return label;
}

QLineEdit* fieldEdit(QWidget* parent, const char* name, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedWidth(width);
    return edit;
}

QPushButton* pageButton(QWidget* parent, const QString& text, const char* name, const QSize& size)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(size);
    button->setAutoFillBackground(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void setHeadingRow(QTableWidget* table, const QStringList& captions, const QColor& color)
{
    table->horizontalHeader()->setVisible(false);
    table->verticalHeader()->setVisible(false);
    // The check box column is narrower than the style's least section.
    table->horizontalHeader()->setMinimumSectionSize(25);
    table->setColumnCount(captions.size() + 1);
    if (table->rowCount() < 1)
        table->setRowCount(1);
    table->setItem(0, 0, checkItem());
    for (int i = 0; i < captions.size(); ++i) {
        auto* item = new QTableWidgetItem(captions.at(i));
        item->setTextAlignment(Qt::AlignCenter);
        item->setForeground(color);
        table->setItem(0, i + 1, item);
    }
}

bool showBox(QWidget* page, const QString& title, const QString& text)
{
    return execBox(title, text, page);
}

void tellLater(QWidget* page, const QString& text)
{
    const char* const waiting = "toldLater";
    QStringList texts = page->property(waiting).toStringList();
    if (texts.contains(text))
        return;
    page->setProperty(waiting, texts << text);
    QTimer::singleShot(0, page, [page, text, waiting] {
        QStringList left = page->property(waiting).toStringList();
        left.removeAll(text);
        page->setProperty(waiting, left);
        showBox(page, QStringLiteral("信息提示"), text);
    });
}

void ActionTells::begin()
{
    m_told.clear();
}

bool ActionTells::first(const QString& text)
{
    if (m_told.contains(text))
        return false;
    m_told << text;
    return true;
}

void ActionTells::tellLater(QWidget* page, const QString& text)
{
    if (first(text))
        FirstListPage::tellLater(page, text);
}

QString shopsUnread()
{
    return QStringLiteral("店铺信息读取失败！");
}

QString tradesUnread()
{
    return QStringLiteral("交易信息读取失败！");
}

bool fillBoundShops(QComboBox* combo)
{
    const QString all = QStringLiteral("全部");
    combo->clear();
    combo->addItem(all, all);
    QList<QSqlRecord> shops;
    if (sql::sqlOperationS::GetInstance()->select(QStringLiteral("shop_info"), QString(), shops) < 0)
        return false;
    for (const QSqlRecord& shop : qAsConst(shops))
        if (shop.value(QStringLiteral("is_bind")).toString() == QLatin1String("1"))
            combo->addItem(shop.value(QStringLiteral("shop_title")).toString(),
                           shop.value(QStringLiteral("seller_nick")).toString());
    combo->setCurrentIndex(0);
    return true;
}

QTableWidgetItem* checkItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setCheckState(Qt::Unchecked);
    return item;
}

QTableWidgetItem* textItem(const QString& text, const QColor& color)
{
    auto* item = new QTableWidgetItem(text);
    item->setForeground(color);
    // Buyer nicks, names and addresses come from outside: a tool tip would
    // read them as markup.
    item->setToolTip(CMessageBox::plainText(text));
    return item;
}

void keepHeadingRowOnly(QTableWidget* table)
{
    table->setRowCount(qMin(table->rowCount(), 1));
}

void cellClicked(QTableWidget* table, int row, int column)
{
    if (row != 0 || column != 0 || !table->item(0, 0))
        return;
    const Qt::CheckState state = table->item(0, 0)->checkState();
    for (int r = 1; r < table->rowCount(); ++r)
        if (QTableWidgetItem* item = table->item(r, 0))
            item->setCheckState(state);
}

QList<int> checkedRows(const QTableWidget* table)
{
    QList<int> rows;
    for (int r = 1; r < table->rowCount(); ++r)
        if (const QTableWidgetItem* item = table->item(r, 0))
            if (item->checkState() == Qt::Checked)
                rows << r;
    return rows;
}

} // namespace FirstListPage
} // namespace gui
} // namespace ZORVA
