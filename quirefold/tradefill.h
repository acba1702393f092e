#ifndef ZORVA_PRINT_TRADEFILL_H
#define ZORVA_PRINT_TRADEFILL_H

#include "quirefold_global.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class QGraphicsItem;
class QGraphicsScene;

namespace ZORVA {
namespace Print {

class CodeImageMaker;

// The goods lines of one trade record, in the order of its "ORDERLIST".
struct QUIREFOLD_EXPORT TradeGoods
{
    QStringList shortTitles;
    QStringList productNames;
    QStringList productCounts;
    QStringList outerIds;
    QStringList wareUnits;
    QString quantity;  // the record's "QUANTITY"
    double total = 0;  // sum of price x count

    static TradeGoods read(const QJsonObject& trade);
};

// Writing one trade record into the items of a print template. The waybill
// and the packing-list fills share these rules. Trade values are escaped
// before they join rich text, so markup in a value prints as it is typed.
class QUIREFOLD_EXPORT TradeFill
{
public:
    // A value read as a JSON string; any other type or a missing key is "".
    static QString value(const QJsonObject& trade, const QString& key);
    // "TRADEIDS" up to its first ",".
    static QString firstTradeId(const QJsonObject& trade);
    // The date format's fifth character; "-" for a format too short to have one.
    static QString dateSeparator(const QString& dateFormat);
    // A "PRINTDATE..." key as a date-time pattern.
    static QString printDatePattern(const QString& key, const QString& separator);
    // "GOODS+..." keys: one entry per goods row.
    static QString goodsText(const QString& key, const TradeGoods& goods);
    // Keys joined by "+": their values, "<br>" between them when the key holds "-".
    static QString compositeText(const QString& key, const QJsonObject& trade);
    static QString totalText(double total);
    // A goods line's count or price. Beyond what a trade can hold it reads as
    // 0, as a number that is not finite does, so products and sums stay finite.
    static double goodsNumber(const QString& text);

    // Fills every field and code item of the scene, hides the guide lines.
    static void fillScene(QGraphicsScene* scene, const QJsonObject& trade, const TradeGoods& goods,
                          const QString& dateFormat, const QDateTime& now, qreal templateWidth,
                          const CodeImageMaker& codeImages);
    static void fillItem(QGraphicsItem* item, const QJsonObject& trade, const TradeGoods& goods,
                         const QString& dateSeparator, const QDateTime& now, qreal templateWidth,
                         const CodeImageMaker& codeImages);
};

} // namespace Print
} // namespace ZORVA

#endif
