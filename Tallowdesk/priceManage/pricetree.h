#ifndef ZORVA_GUI_PRICETREE_H
#define ZORVA_GUI_PRICETREE_H

#include "control_base/regiontree.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The rate that applies to a destination: the "ID" of its rate record, the
// first weight, the first-weight price and the continued-weight text (one
// "weight,price" entry per range, joined by ";").
struct zorva_rate_t
{
    QString id;
    QString firstWeight;
    QString firstPrice;
    QString continueInfo;
};

namespace ZORVA {
namespace gui {

// The region tree of the freight-rate page: columns "首重", "首重价格" and
// "续重价格" hold a link per row showing the region's rate from the rate
// list, else the rate its parent row shows, else "设置".
//
// A row's key is its rate key: region id, record ID, first weight, price and
// continued text joined by "+". Every row built gets an id of its own from a
// counter, kept in a registry that is emptied with the tree; a row's links
// target "<id>,<rate key>", and an id the registry no longer holds names no
// row.
class PriceTree : public RegionTree
{
    Q_OBJECT
public:
    PriceTree(QTreeWidget* tree, QObject* parent);

    // A rate list of the network expCoId: the rows a pending save names
    // take the saved rate when the list is of the network it was saved for;
    // any other list rebuilds the tree.
    void setPriceList(const QJsonArray& list, const QString& expCoId);
    const QJsonArray& priceList() const { return m_priceList; }

    // The rate the editor saved for one row (rowId) or for regions
    // (cityIds), kept for the next rate list of the network expCoId.
    void setSavedPrice(long rowId, const QStringList& cityIds, const zorva_rate_t& rate, const QString& expCoId);
    // The next rate list rebuilds the tree.
    void dropSavedPrice() { m_priceSaved = false; }
    bool priceSaved() const { return m_priceSaved; }

    // The live row of an id; null when the registry lacks it.
    QTreeWidgetItem* rowOf(long rowId) const { return m_rows.value(rowId, nullptr); }
    static long rowIdOf(const QTreeWidgetItem* row);

    static QString rateKey(const QString& regionId, const zorva_rate_t& rate);
    // A rate link's parts: the row id before the first ",", 0 when that is
    // no number; the rate key after it, the whole text without a ",".
    static long linkRowId(const QString& link);
    static QString linkRateKey(const QString& link);

protected:
    void decorateRow(QTreeWidgetItem* row, const Region& region) override;
    void treeCleared() override;

private:
    zorva_rate_t rateOfRecord(int index) const;
    zorva_rate_t nationalRate() const;
    static zorva_rate_t rateOfRow(const QTreeWidgetItem* row);
    void setRowRate(QTreeWidgetItem* row, const QString& regionId, const zorva_rate_t& rate, bool withUnits);

    void updateSavedPrice();
    void updateSavedRows(QTreeWidgetItem* row);
    void updateItemPrice(QTreeWidgetItem* row);
    void updateChildPrice(QTreeWidgetItem* row);

    QJsonArray m_priceList;
    QHash<QString, int> m_firstRecord;  // first record of each "CITYID"
    int m_nationalRecord = -1;          // last record of "10"

    bool m_priceSaved = false;
    QString m_savedExpCoId;
    zorva_rate_t m_savedRate;
    long m_editItem = 0;
    QStringList m_editCityIds;

    QHash<long, QTreeWidgetItem*> m_rows;
    long m_nextRowId = 1;
};

} // namespace gui
} // namespace ZORVA

#endif
