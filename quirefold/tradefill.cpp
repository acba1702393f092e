#include "tradefill.h"

#include "HttpBase/replynumber.h"
#include "codeimagemaker.h"
#include "diagrampixmapitem.h"
#include "richtext.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace ZORVA {
namespace Print {

TradeGoods TradeGoods::read(const QJsonObject& trade)
{
    TradeGoods goods;
    goods.quantity = TradeFill::value(trade, QStringLiteral("QUANTITY"));
    const QJsonArray lines = trade.value(QLatin1String("ORDERLIST")).toArray();
    for (const QJsonValue& entry : lines) {
        const QJsonObject line = entry.toObject();
        if (line.isEmpty())
            continue;
        const QString count = TradeFill::value(line, QStringLiteral("PRODUCTCOUNT"));
        goods.shortTitles.append(TradeFill::value(line, QStringLiteral("SHORTTITLE")));
        goods.productNames.append(TradeFill::value(line, QStringLiteral("PRODUCTNAME")));
        goods.productCounts.append(count);
        goods.outerIds.append(TradeFill::value(line, QStringLiteral("OUTERID")));
        goods.wareUnits.append(TradeFill::value(line, QStringLiteral("WAREUNIT")));
        goods.total +=
            TradeFill::goodsNumber(TradeFill::value(line, QStringLiteral("PRODUCTPRICE"))) * TradeFill::goodsNumber(count);
    }
    return goods;
}

QString TradeFill::value(const QJsonObject& trade, const QString& key)
{
    const QJsonValue v = trade.value(key);
    return v.isString() ? v.toString() : QString();
}

QString TradeFill::firstTradeId(const QJsonObject& trade)
{
    return value(trade, QStringLiteral("TRADEIDS")).section(QLatin1Char(','), 0, 0);
}

QString TradeFill::dateSeparator(const QString& dateFormat)
{
    return dateFormat.size() >= 5 ? dateFormat.mid(4, 1) : QStringLiteral("-");
}

QString TradeFill::printDatePattern(const QString& key, const QString& separator)
{
    QString pattern = key.mid(9);
    pattern.replace(QLatin1String("Y"), QLatin1String("yyyy") + separator);
    pattern.replace(QLatin1String("M"), QLatin1String("MM") + separator);
    pattern.replace(QLatin1String("D"), QLatin1String("dd "));
    pattern.replace(QLatin1String("h"), QLatin1String("hh:"));
    pattern.replace(QLatin1String("m"), QLatin1String("mm:"));
    pattern.replace(QLatin1String("s"), QLatin1String("ss"));
    if ((!separator.isEmpty() && pattern.endsWith(separator)) || pattern.endsWith(QLatin1Char(' ')))
        pattern.chop(1);
    return pattern;
}

QString TradeFill::goodsText(const QString& key, const TradeGoods& goods)
{
    QString fields = key.mid(6);
    const bool lineBreak = fields.contains(QLatin1String("+-"));
    fields.remove(QLatin1String("+-"));
    const QStringList names = fields.split(QLatin1Char('+'));
    const int rows = goods.shortTitles.size();
    QString text;
    for (int r = 0; r < rows; ++r) {
        for (const QString& name : names) {
            const QString upper = name.toUpper();
            QString piece;
            if (upper == QLatin1String("SHORTTITLE"))
                piece = goods.shortTitles.at(r);
            else if (upper == QLatin1String("PRODUCTNAME"))
                piece = goods.productNames.at(r);
            else if (upper == QLatin1String("PRODUCTCOUNT"))
                piece = goods.productCounts.at(r);
            else if (upper == QLatin1String("OUTERID"))
                piece = goods.outerIds.at(r);
            else if (upper == QLatin1String("WAREUNIT"))
                piece = goods.wareUnits.at(r);
            else if (upper == QLatin1String("QUANTITY"))
                piece = goods.quantity;
            else
                continue;
            text += QLatin1Char(' ') + plainToRich(piece);
        }
        text += QLatin1Char(';');
        if (lineBreak && r + 1 < rows)
            text += QLatin1String("<br>");
    }
    return text;
}

QString TradeFill::compositeText(const QString& key, const QJsonObject& trade)
{
    const QString separator = key.contains(QLatin1Char('-')) ? QStringLiteral("<br>") : QStringLiteral(" ");
    QStringList values;
    for (const QString& part : key.split(QLatin1Char('+')))
        values.append(plainToRich(value(trade, part)));
    return values.join(separator);
}

QString TradeFill::totalText(double total)
{
    return QString::number(total, 'f', 2);
}

double TradeFill::goodsNumber(const QString& text)
{
    // A thousand million pieces on one line, or yuan for one piece: far above
    // any trade, and far below where a product or a sum of lines overflows.
    constexpr double kLimit = 1e9;
    const double number = Client::finiteNumber(text);
    return std::abs(number) <= kLimit ? number : 0.0;
}

void TradeFill::fillScene(QGraphicsScene* scene, const QJsonObject& trade, const TradeGoods& goods,
                          const QString& dateFormat, const QDateTime& now, qreal templateWidth,
                          const CodeImageMaker& codeImages)
{
    const QString separator = dateSeparator(dateFormat);
    const QList<QGraphicsItem*> items = scene->items();
    for (QGraphicsItem* item : items)
        fillItem(item, trade, goods, separator, now, templateWidth, codeImages);
}

void TradeFill::fillItem(QGraphicsItem* item, const QJsonObject& trade, const TradeGoods& goods,
                         const QString& dateSeparator, const QDateTime& now, qreal templateWidth,
                         const CodeImageMaker& codeImages)
{
    if (item->type() == QGraphicsLineItem::Type) {
        if (item->data(0).toString().contains(QLatin1String("FLOATINGLINE")))
            item->hide();
        return;
    }
    if (auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item)) {
        const QString key = item->data(0).toString();
        if (key.contains(QLatin1String("PRINTDATE")))
            text->setPlainText(now.toString(printDatePattern(key, dateSeparator)));
        else if (key.contains(QLatin1String("TRADEIDS")))
            text->setPlainText(firstTradeId(trade));
        else if (key.contains(QLatin1String("GOODS+")))
            text->setHtml(goodsText(key, goods));
        else if (key.contains(QLatin1String("TOTALPRICE")))
            text->setPlainText(totalText(goods.total));
        else if (key.compare(QLatin1String("CUSTOM"), Qt::CaseInsensitive) != 0)
            text->setHtml(compositeText(key, trade));
        return;
    }
    if (item->type() != QGraphicsPixmapItem::Type)
        return;
    auto* picture = static_cast<QGraphicsPixmapItem*>(item);
    const QString kind = item->data(1).toString();
    QString code = item->data(0).toString();
    if (kind == QLatin1String("BARCODE(ORDER)"))
        code = firstTradeId(trade);
    else if (kind == QLatin1String("BARCODE(WAYBILL)"))
        code = value(trade, QStringLiteral("EXPEWAYBILLNUM"));
    else if (kind != QLatin1String("QRCODE"))
        return;
    const double width = Client::finiteNumber(item->data(2).toString());
    const double height = Client::finiteNumber(item->data(3).toString());
    QPixmap pixmap = codeImages.createCodeImage(code, kind, width, height);
    if (pixmap.isNull())
        return;
    if (kind == QLatin1String("QRCODE") && width > 0 && height > 0)
        pixmap = pixmap.scaled(int(width), int(height), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    picture->setPixmap(pixmap);
    if (auto* diagram = dynamic_cast<DiagramPixmapItem*>(item)) {
        diagram->setUnscaledPixmap(pixmap);
        diagram->setCode(code, kind);
    }
    const int overflow = int(pixmap.width() + item->x() - templateWidth);
    if (overflow > 0)
        item->setX(item->x() - overflow);
}

} // namespace Print
} // namespace ZORVA
