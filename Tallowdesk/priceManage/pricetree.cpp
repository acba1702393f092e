#include "pricetree.h"

#include "HttpBase/requestgate.h"
#include "control_base/cmessagebox.h"

#include <QDebug>
#include <QTreeWidget>

namespace ZORVA {
namespace gui {

namespace {

const int kRowIdRole = Qt::UserRole + 1;
const int kRateRole = Qt::UserRole + 2;  // the four rate parts, as built

const char kUnset[] = "设置";

// A link's tool tip: the continued text one entry a line; any text shown as
// it stands.
QString rateTip(const QString& text, bool entryPerLine)
{
    const QStringList entries = text.split(QLatin1Char(';'));
    if (!entryPerLine || entries.size() < 2)
        return CMessageBox::plainText(text);
    QStringList escaped;
    for (const QString& entry : entries)
        escaped << entry.toHtmlEscaped();
    return escaped.join(QStringLiteral(";<br>"));
}

QString continueOfRecord(const QJsonObject& record)
{
    QStringList entries;
    const QJsonArray list = record.value(QStringLiteral("COUTINUEINFO")).toArray();
    for (const QJsonValue& value : list) {
        const QJsonObject entry = value.toObject();
        entries << textOf(entry, "WEIGHT") + QLatin1Char(',') + textOf(entry, "PRICE");
    }
    return entries.join(QLatin1Char(';'));
}

} // namespace

PriceTree::PriceTree(QTreeWidget* tree, QObject* parent)
    : RegionTree(tree, parent)
{
}

long PriceTree::rowIdOf(const QTreeWidgetItem* row)
{
    return row ? long(row->data(0, kRowIdRole).toLongLong()) : 0;
}

QString PriceTree::rateKey(const QString& regionId, const zorva_rate_t& rate)
{
    return QStringLiteral("%1+%2+%3+%4+%5").arg(regionId, rate.id, rate.firstWeight, rate.firstPrice, rate.continueInfo);
}

long PriceTree::linkRowId(const QString& link)
{
    return long(link.section(QLatin1Char(','), 0, 0).toLongLong());
}

QString PriceTree::linkRateKey(const QString& link)
{
    const int comma = link.indexOf(QLatin1Char(','));
    return comma < 0 ? link : link.mid(comma + 1);
}

void PriceTree::setPriceList(const QJsonArray& list, const QString& expCoId)
{
    m_priceList = list;
    m_firstRecord.clear();
    m_nationalRecord = -1;
    for (int i = 0; i < m_priceList.size(); ++i) {
        const QString cityId = textOf(m_priceList.at(i).toObject(), "CITYID");
        if (!m_firstRecord.contains(cityId))
            m_firstRecord.insert(cityId, i);
        if (cityId == QLatin1String(kRootId))
            m_nationalRecord = i;
    }
    if (m_priceSaved) {
        m_priceSaved = false;
        if (expCoId == m_savedExpCoId) {
            updateSavedPrice();
            return;
        }
    }
    initTree();
}

void PriceTree::setSavedPrice(long rowId, const QStringList& cityIds, const zorva_rate_t& rate, const QString& expCoId)
{
    m_editItem = rowId;
    m_editCityIds = cityIds;
    m_savedRate = rate;
    m_savedExpCoId = expCoId;
    m_priceSaved = true;
}

zorva_rate_t PriceTree::rateOfRecord(int index) const
{
    const QJsonObject record = m_priceList.at(index).toObject();
    return {textOf(record, "ID"), textOf(record, "FRISTWEIGHT"), textOf(record, "FRISTPRICE"), continueOfRecord(record)};
}

zorva_rate_t PriceTree::nationalRate() const
{
    return m_nationalRecord < 0 ? zorva_rate_t() : rateOfRecord(m_nationalRecord);
}

zorva_rate_t PriceTree::rateOfRow(const QTreeWidgetItem* row)
{
    const QStringList parts = row ? row->data(0, kRateRole).toStringList() : QStringList();
    return {parts.value(0), parts.value(1), parts.value(2), parts.value(3)};
}

void PriceTree::decorateRow(QTreeWidgetItem* row, const Region& region)
{
    const long rowId = m_nextRowId++;
    m_rows.insert(rowId, row);
    row->setData(0, kRowIdRole, qlonglong(rowId));

    // Its own record, else what the row above shows; the root shows the
    // national rate.
    zorva_rate_t rate;
    if (!row->parent()) {
        rate = nationalRate();
    } else {
        const int record = m_firstRecord.value(region.id, -1);
        rate = record >= 0 ? rateOfRecord(record) : rateOfRow(row->parent());
    }
    setRowRate(row, region.id, rate, false);
}

// The row's key and links. Rows being built show "设置" for an empty value;
// a saved rate is shown with its units as it comes, the tips without them.
void PriceTree::setRowRate(QTreeWidgetItem* row, const QString& regionId, const zorva_rate_t& rate, bool withUnits)
{
    const QString key = rateKey(regionId, rate);
    row->setData(0, Qt::UserRole, key);
    row->setData(0, kRateRole, QStringList{rate.id, rate.firstWeight, rate.firstPrice, rate.continueInfo});
    const long rowId = rowIdOf(row);
    const QString unset = QString::fromUtf8(kUnset);
    const struct
    {
        QString value;
        QString unit;
    } columns[] = {{rate.firstWeight, QStringLiteral("公斤")}, {rate.firstPrice, QStringLiteral("元")}, {rate.continueInfo, QString()}};
    const QString target = QString::number(rowId) + QLatin1Char(',') + key;
    for (int column = 1; column <= 3; ++column) {
        const QString& value = columns[column - 1].value;
        const QString& unit = columns[column - 1].unit;
        QString shown;
        QString tip;
        if (withUnits) {
            shown = value + unit;
            tip = value;
        } else {
            tip = value.isEmpty() ? unset : value + unit;
            shown = tip;
        }
        setLink(row, column, target, shown, rateTip(tip, column == 3));
    }
}

void PriceTree::treeCleared()
{
    m_rows.clear();
}

void PriceTree::updateSavedPrice()
{
    if (m_editItem) {
        // The row was dropped with the tree it stood in since the editor
        // opened: the fresh list shows the saved rate wherever it applies.
        QTreeWidgetItem* row = rowOf(m_editItem);
        if (!row) {
            qDebug() << "PriceTree::updateSavedPrice: the edited row is gone, the tree is built again";
            initTree();
            return;
        }
        updateItemPrice(row);
        return;
    }
    for (int i = 0; i < tree()->topLevelItemCount(); ++i)
        updateSavedRows(tree()->topLevelItem(i));
}

void PriceTree::updateSavedRows(QTreeWidgetItem* row)
{
    if (m_editCityIds.contains(regionId(row)) && !isPlaceholder(row))
        updateItemPrice(row);
    for (int i = 0; i < row->childCount(); ++i)
        updateSavedRows(row->child(i));
}

void PriceTree::updateItemPrice(QTreeWidgetItem* row)
{
    zorva_rate_t rate = m_savedRate;
    rate.id = rateOfRow(row).id;
    setRowRate(row, regionId(row), rate, true);
    updateChildPrice(row);
}

// Loaded rows below take the row's rate, records of their own or not; rows
// not loaded yet are built from the fresh list when they are.
void PriceTree::updateChildPrice(QTreeWidgetItem* row)
{
    if (row->childCount() == 0 || isPlaceholder(row->child(0)))
        return;
    const zorva_rate_t rate = rateOfRow(row);
    for (int i = 0; i < row->childCount(); ++i) {
        QTreeWidgetItem* child = row->child(i);
        setRowRate(child, regionId(child), rate, true);
        updateChildPrice(child);
    }
}

} // namespace gui
} // namespace ZORVA
