#include "templateitems.h"

#include "HttpBase/replynumber.h"
#include "codeimagemaker.h"
#include "diagrampixmapitem.h"
#include "diagramrectitem.h"
#include "diagramscene.h"
#include "diagramtextitem.h"
#include "securerequest.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsLineItem>
#include <QPen>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextOption>

namespace ZORVA {
namespace Print {

namespace {

QString real(qreal value)
{
    return QString::number(value, 'g', 6);
}

QString flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

QString text(const QJsonObject& entry, const char* key)
{
    return entry.value(QLatin1String(key)).toString();
}

qreal realOf(const QJsonObject& entry, const char* key)
{
    return text(entry, key).toDouble();
}

// A width, height or pen width: from 0 to a page's side.
qreal sideOf(const QJsonObject& entry, const char* key)
{
    return qBound<qreal>(0, ItemReader::finiteOf(entry, key), ItemReader::kPageSide);
}

int wholeOf(const QJsonObject& entry, const char* key)
{
    bool ok = false;
    const int value = text(entry, key).toInt(&ok, 10);
    return ok ? value : 0;
}

bool on(const QJsonObject& entry, const char* key)
{
    return text(entry, key) == QLatin1String("true");
}

QPen penOf(const QJsonObject& entry, const char* widthKey)
{
    int style = wholeOf(entry, "TYPE");
    if (style < Qt::NoPen || style > Qt::DashDotDotLine)
        style = Qt::NoPen;
    return QPen(QBrush(QColor(text(entry, "COLOR")), Qt::SolidPattern), sideOf(entry, widthKey),
                static_cast<Qt::PenStyle>(style), Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

qreal ItemReader::finiteOf(const QJsonObject& entry, const char* key)
{
    return Client::finiteNumber(text(entry, key));
}

qreal ItemReader::positionOf(const QJsonObject& entry, const char* key)
{
    return qBound(-kPageSide, finiteOf(entry, key), kPageSide);
}

QJsonObject ItemWriter::encItem(const QGraphicsItem* item)
{
    QJsonObject entry;
    const QString data0 = item->data(0).toString();
    if (const auto* textItem = dynamic_cast<const DiagramTextItem*>(item)) {
        const QFont font = textItem->font();
        const Qt::Alignment alignment = textItem->document()->defaultTextOption().alignment();
        QString align = QStringLiteral("left");
        if (alignment & Qt::AlignRight)
            align = QStringLiteral("right");
        else if ((alignment & Qt::AlignHCenter) && (alignment & Qt::AlignVCenter))
            align = QStringLiteral("center");
        entry.insert(QStringLiteral("ITEMTYPE"), QStringLiteral("TextItem"));
        entry.insert(QStringLiteral("NAME"), data0);
        entry.insert(QStringLiteral("DESC"), textItem->toPlainText());
        entry.insert(QStringLiteral("X"), real(item->pos().x()));
        entry.insert(QStringLiteral("Y"), real(item->pos().y()));
        entry.insert(QStringLiteral("Z"), real(item->zValue()));
        entry.insert(QStringLiteral("WIDTH"), real(textItem->textWidth()));
        entry.insert(QStringLiteral("FONTSTYLE"), font.family());
        entry.insert(QStringLiteral("FONTSIZE"), QString::number(font.pixelSize()));
        entry.insert(QStringLiteral("BOLD"), flag(font.weight() == 75));
        entry.insert(QStringLiteral("ITALIC"), flag(font.style() != QFont::StyleNormal));
        entry.insert(QStringLiteral("UNDERLINE"), flag(font.underline()));
        entry.insert(QStringLiteral("COLOR"), textItem->defaultTextColor().name());
        entry.insert(QStringLiteral("ALIGN"), align);
    } else if (const auto* line = qgraphicsitem_cast<const QGraphicsLineItem*>(item)) {
        if (data0 != QLatin1String("LINEITEM"))
            return entry;
        const QLineF l = line->line().translated(item->pos());
        entry.insert(QStringLiteral("ITEMTYPE"), QStringLiteral("LineItem"));
        entry.insert(QStringLiteral("NAME"), item->data(1).toString());
        entry.insert(QStringLiteral("X"), real(l.x1()));
        entry.insert(QStringLiteral("Y"), real(l.y1()));
        entry.insert(QStringLiteral("X1"), real(l.x2()));
        entry.insert(QStringLiteral("Y1"), real(l.y2()));
        entry.insert(QStringLiteral("Z"), real(item->zValue()));
        entry.insert(QStringLiteral("WIDTH"), QString::number(line->pen().width()));
        entry.insert(QStringLiteral("COLOR"), line->pen().color().name());
        entry.insert(QStringLiteral("TYPE"), QString::number(int(line->pen().style())));
    } else if (const auto* rect = dynamic_cast<const DiagramRectItem*>(item)) {
        if (data0 != QLatin1String("RECTITEM"))
            return entry;
        const QRectF r = rect->rect().translated(item->pos());
        entry.insert(QStringLiteral("ITEMTYPE"), QStringLiteral("RectItem"));
        entry.insert(QStringLiteral("NAME"), QStringLiteral("RectItem"));
        entry.insert(QStringLiteral("X"), real(r.x()));
        entry.insert(QStringLiteral("Y"), real(r.y()));
        entry.insert(QStringLiteral("Z"), real(item->zValue()));
        entry.insert(QStringLiteral("WIDTH"), real(r.width()));
        entry.insert(QStringLiteral("HEIGHT"), real(r.height()));
        entry.insert(QStringLiteral("LINEWIDTH"), QString::number(rect->pen().width()));
        entry.insert(QStringLiteral("COLOR"), rect->pen().color().name());
        entry.insert(QStringLiteral("TYPE"), QString::number(int(rect->pen().style())));
    } else if (const auto* picture = dynamic_cast<const DiagramPixmapItem*>(item)) {
        if (data0 == QLatin1String("backgroundImage"))
            return entry;
        entry.insert(QStringLiteral("ITEMTYPE"), QStringLiteral("PixmapItem"));
        entry.insert(QStringLiteral("NAME"), item->data(1).toString());
        entry.insert(QStringLiteral("DESC"), data0);
        entry.insert(QStringLiteral("X"), real(item->pos().x()));
        entry.insert(QStringLiteral("Y"), real(item->pos().y()));
        entry.insert(QStringLiteral("Z"), real(item->zValue()));
        // A picture still on its way keeps the size it was read with.
        QSize size = picture->pixmap().size();
        if (picture->pixmap().isNull() && isPictureSide(item->data(2).toReal()) && isPictureSide(item->data(3).toReal()))
            size = QSize(int(item->data(2).toReal()), int(item->data(3).toReal()));
        entry.insert(QStringLiteral("WIDTH"), QString::number(size.width()));
        entry.insert(QStringLiteral("HEIGHT"), QString::number(size.height()));
    }
    return entry;
}

QJsonArray ItemWriter::encItems(const QGraphicsScene* scene)
{
    QJsonArray items;
    const QList<QGraphicsItem*> all = scene->items(Qt::DescendingOrder);
    for (const QGraphicsItem* item : all) {
        const QJsonObject entry = encItem(item);
        if (!entry.isEmpty())
            items.append(entry);
    }
    return items;
}

// Resource paths stay as they are.
QString ItemReader::pictureFile(const QString& source)
{
    if (source.startsWith(QLatin1String(":/")))
        return source;
    QString relative = source;
    if (relative.startsWith(QLatin1Char('.')))
        relative = relative.mid(1);
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    if (relative.isEmpty() || QDir::isAbsolutePath(source) || relative.contains(QLatin1Char(':'))
        || relative.contains(QLatin1Char('\\')))
        return QString();
    const QString clean = QDir::cleanPath(relative);
    if (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")))
        return QString();
    return QDir::current().filePath(clean);
}

QJsonArray ItemWriter::encTable(const QGraphicsItem* item, const QTableWidget* table)
{
    QJsonArray columns;
    qreal left = 0;
    for (int i = 0; i < table->columnCount(); ++i) {
        const QTableWidgetItem* header = table->horizontalHeaderItem(i);
        QJsonObject entry;
        entry.insert(QStringLiteral("ITEMTYPE"), QStringLiteral("TableItem"));
        entry.insert(QStringLiteral("NAME"), header ? header->data(Qt::DecorationRole).toString() : QString());
        entry.insert(QStringLiteral("DESC"), header ? header->text() : QString());
        entry.insert(QStringLiteral("X"), real(left + item->pos().x()));
        entry.insert(QStringLiteral("Y"), real(item->pos().y()));
        entry.insert(QStringLiteral("WIDTH"), QString::number(table->columnWidth(i)));
        entry.insert(QStringLiteral("Z"), real(item->zValue()));
        entry.insert(QStringLiteral("INDEX"), QString::number(i));
        columns.append(entry);
        left += table->columnWidth(i);
    }
    return columns;
}

ItemReader::ItemReader(DiagramScene* scene, const CodeImageMaker* codeImages, int mode)
    : m_scene(scene)
    , m_codeImages(codeImages)
    , m_mode(mode)
{
}

void ItemReader::readItems(const QJsonArray& items)
{
    for (const QJsonValue& value : items)
        readItem(value.toObject());
}

bool ItemReader::readItem(const QJsonObject& entry)
{
    const QString kind = text(entry, "ITEMTYPE");
    if (kind == QLatin1String("TextItem"))
        readText(entry);
    else if (kind == QLatin1String("LineItem"))
        readLine(entry);
    else if (kind == QLatin1String("RectItem"))
        readRect(entry);
    else if (kind == QLatin1String("PixmapItem"))
        readPixmap(entry);
    else
        return false;
    return true;
}

void ItemReader::raise(qreal z)
{
    m_maxZ = qMax(m_maxZ, z + 1);
}

void ItemReader::readText(const QJsonObject& entry)
{
    auto* item = new DiagramTextItem(nullptr);
    // Templates may carry markup: the caption is read as rich text.
    item->setHtml(text(entry, "DESC").replace(QLatin1String("\n"), QLatin1String("<br>")));
    const QString name = text(entry, "NAME").replace(QLatin1Char(' '), QLatin1Char('+'));
    item->setData(0, name);
    if (name == QLatin1String("CUSTOM"))
        item->setCustom(true);

    QFont font;
    QString family = text(entry, "FONTSTYLE");
    if (m_mode == 1 && family == QLatin1String("Arial"))
        family = QStringLiteral("Arial Unicode MS");
    font.setFamily(family);
    const int size = wholeOf(entry, "FONTSIZE");
    if (size > 0)
        font.setPixelSize(qMin(size, int(kPageSide)));
    font.setWeight(on(entry, "BOLD") ? 75 : 50);
    font.setItalic(on(entry, "ITALIC"));
    font.setUnderline(on(entry, "UNDERLINE"));
    item->setFont(font);
    item->setDefaultTextColor(QColor(text(entry, "COLOR")));
    QObject::connect(item, &DiagramTextItem::lostFocus, m_scene, &DiagramScene::editorLostFocus);
    QObject::connect(item, &DiagramTextItem::selectedChange, m_scene, &DiagramScene::itemSelected);
    m_scene->addItem(item);
    item->setPos(positionOf(entry, "X"), positionOf(entry, "Y"));
    const qreal width = sideOf(entry, "WIDTH");
    if (width > 0)
        item->setTextWidth(width);
    const QString align = text(entry, "ALIGN");
    QTextOption option = item->document()->defaultTextOption();
    if (align == QLatin1String("right"))
        option.setAlignment(Qt::AlignRight);
    else if (align == QLatin1String("center"))
        option.setAlignment(Qt::AlignCenter);
    else
        option.setAlignment(Qt::AlignLeft);
    item->document()->setDefaultTextOption(option);
    const qreal z = finiteOf(entry, "Z");
    item->setZValue(z);
    raise(z);
}

void ItemReader::readLine(const QJsonObject& entry)
{
    auto* item = new QGraphicsLineItem;
    item->setPen(penOf(entry, "WIDTH"));
    item->setData(0, QStringLiteral("LINEITEM"));
    item->setData(1, text(entry, "NAME"));
    m_scene->addItem(item);
    item->setLine(positionOf(entry, "X"), positionOf(entry, "Y"), positionOf(entry, "X1"), positionOf(entry, "Y1"));
    item->setPos(0, 0);
    item->setAcceptDrops(true);
    item->setFlag(QGraphicsItem::ItemIsMovable);
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    const qreal z = finiteOf(entry, "Z");
    item->setZValue(z);
    raise(z);
}

void ItemReader::readRect(const QJsonObject& entry)
{
    auto* item = new DiagramRectItem(nullptr);
    item->setPen(penOf(entry, "LINEWIDTH"));
    item->setData(0, QStringLiteral("RECTITEM"));
    item->setRect(positionOf(entry, "X"), positionOf(entry, "Y"), sideOf(entry, "WIDTH"), sideOf(entry, "HEIGHT"));
    item->setPos(0, 0);
    const qreal z = finiteOf(entry, "Z");
    item->setZValue(z);
    m_scene->addItem(item);
    raise(z);
}

void ItemReader::readPixmap(const QJsonObject& entry)
{
    auto* item = new DiagramPixmapItem(nullptr);
    m_scene->addItem(item);
    const qreal w = realOf(entry, "WIDTH");
    const qreal h = realOf(entry, "HEIGHT");
    const QString source = text(entry, "DESC");
    const QString kind = text(entry, "NAME");
    item->setData(0, source);
    item->setData(1, kind);
    item->setData(2, w);
    item->setData(3, h);
    const bool barcode = kind == QLatin1String("BARCODE(ORDER)") || kind == QLatin1String("BARCODE(WAYBILL)");
    // A size given beyond the bound leaves the item empty: nothing is loaded,
    // scaled or downloaded for it. A barcode takes no size.
    const bool sized = w > 0 && h > 0;
    if (sized && !barcode && !(isPictureSide(w) && isPictureSide(h))) {
        qDebug() << "picture size refused:" << w << h;
    } else if (kind == QLatin1String("CHECKNUMBER") || kind == QLatin1String("PICTURE")) {
        const QString file = pictureFile(source);
        const QSize size = sized ? QSize(int(w), int(h)) : QSize();
        if (file.startsWith(QLatin1String(":/"))) {
            // The program's own pictures (the tick mark) are drawn at once.
            QPixmap picture(file);
            if (picture.isNull()) {
                m_downloads.append(item);
            } else {
                if (sized)
                    picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                item->setPixmap(picture);
                item->setUnscaledPixmap(picture);
            }
        } else if (!file.isEmpty() && QFileInfo(file).isFile()) {
            // Any other file is decoded off the GUI thread.
            m_scene->loadPictureFile(item, file, size);
        } else {
            m_downloads.append(item);
        }
    } else if (kind == QLatin1String("QRCODE") || barcode) {
        QPixmap picture = m_codeImages->createCodeImage(source, kind, w, h);
        if (!picture.isNull()) {
            if (kind == QLatin1String("QRCODE") && sized)
                picture = picture.scaled(int(w), int(h), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            item->setPixmap(picture);
            item->setUnscaledPixmap(picture);
            item->setCode(source, kind);
        }
    }
    item->setPos(positionOf(entry, "X"), positionOf(entry, "Y"));
    const qreal z = finiteOf(entry, "Z");
    item->setZValue(z);
    raise(z);
}

} // namespace Print
} // namespace ZORVA
