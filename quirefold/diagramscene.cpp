#include "diagramscene.h"

#include "barcode.h"
#include "codeimagemaker.h"
#include "diagrampixmapitem.h"
#include "diagramrectitem.h"
#include "diagramtextitem.h"
#include "itemkeeper.h"
#include "picturework.h"
#include "richtext.h"
#include "securerequest.h"
#include "templateitems.h"
#include "templateunit.h"
#include "public/config/roaming.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsLineItem>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QUrl>

namespace ZORVA {
namespace Print {

namespace {

const int kTableItemType = 12;

QPen linePen(const QColor& color, qreal width, Qt::PenStyle style)
{
    return QPen(QBrush(color, Qt::SolidPattern), width, style, Qt::SquareCap, Qt::BevelJoin);
}

bool isFloatingLine(const QGraphicsItem* item)
{
    return item->type() == QGraphicsLineItem::Type
        && item->data(0).toString().contains(QLatin1String("FLOATINGLINE"));
}

// A free file name in the folder: "logo.png", then "logo_1.png", ...
QString freeFileName(const QDir& folder, const QString& fileName, const QSet<QString>& taken)
{
    auto isFree = [&](const QString& name) { return !taken.contains(name) && !folder.exists(name); };
    if (isFree(fileName))
        return fileName;
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString candidate = base + QLatin1Char('_') + QString::number(n) + suffix;
        if (isFree(candidate))
            return candidate;
    }
}

// Marks an item waiting for its picture file.
const int kPictureTokenKey = 0x5043;

} // namespace

DiagramScene::DiagramScene(QObject* parent)
    : QGraphicsScene(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_barCode(new BarCode(nullptr))
{
    m_barCode->hide();
    m_codeImages.reset(new CodeImageMaker(m_barCode, kTemplateDpi, kTemplatePixelsPerCm));
    m_font = font();
    m_font.setFamily(QStringLiteral("宋体"));
    m_font.setPixelSize(12);
    m_cacheStamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    connect(m_manager, &QNetworkAccessManager::finished, this, &DiagramScene::slot_replyFinished);
}

DiagramScene::~DiagramScene()
{
    // Items that undo commands still name outlive the scene in those commands.
    ItemKeeper::sceneGoing(this);
    delete m_barCode;
}

QString DiagramScene::cacheFolder() const
{
    return QDir::current().filePath(QStringLiteral("source/") + m_cacheStamp);
}

void DiagramScene::setMode(Mode mode)
{
    m_mode = mode;
}

qreal DiagramScene::raiseNextZ()
{
    m_nextZ += 1;
    return m_nextZ;
}

qreal DiagramScene::takeZ()
{
    const qreal z = m_nextZ;
    m_nextZ += 1;
    return z;
}

DiagramTextItem* DiagramScene::makeTextItem(const QString& objectID)
{
    auto* item = new DiagramTextItem(nullptr);
    QTextOption option = item->document()->defaultTextOption();
    option.setAlignment(m_alignment);
    item->document()->setDefaultTextOption(option);
    if (objectID.compare(QLatin1String("SHORTADDRESS"), Qt::CaseInsensitive) == 0) {
        QFont font = m_font;
        font.setFamily(QStringLiteral("宋体"));
        font.setWeight(75);
        font.setPixelSize(24);
        item->setFont(font);
    } else {
        item->setFont(m_font);
    }
    item->setData(0, objectID);
    connect(item, &DiagramTextItem::lostFocus, this, &DiagramScene::editorLostFocus);
    connect(item, &DiagramTextItem::selectedChange, this, &DiagramScene::itemSelected);
    item->setZValue(takeZ());
    return item;
}

void DiagramScene::addTextItem(QString desc, QString objectID)
{
    DiagramTextItem* item = makeTextItem(objectID);
    m_textName = desc;
    item->setHtml(plainToRich(desc));
    qreal x = m_nextTextPos.x();
    qreal y = m_nextTextPos.y();
    if (sceneRect().width() > x + 300) {
        x = x == 0 ? 10 : x + 150;
    } else {
        x = 10;
        y += 30;
    }
    m_nextTextPos = QPointF(x, y);
    item->setPos(m_nextTextPos);
    emit addUndoItem(item, m_nextTextPos);
}

void DiagramScene::otherItemInserted(int type)
{
    m_paletteKind = type;
    switch (type) {
    case 0: m_mode = InsertCheckMark; m_insertedOnce = false; break;
    case 3: m_mode = InsertHSolidLine; m_insertedOnce = false; break;
    case 4: m_mode = InsertHDottedLine; m_insertedOnce = false; break;
    case 5: m_mode = InsertVSolidLine; m_insertedOnce = false; break;
    case 6: m_mode = InsertVDottedLine; m_insertedOnce = false; break;
    case 7: m_mode = InsertRect; m_insertedOnce = false; break;
    case 8: m_mode = InsertTable; break;
    default: m_mode = InsertLine; break;
    }
}

void DiagramScene::textItemInserted()
{
    m_mode = MoveItem;
}

QGraphicsLineItem* DiagramScene::makeLineItem(const QLineF& line, Qt::PenStyle style, const QString& kind)
{
    auto* item = new QGraphicsLineItem(line);
    item->setData(0, QStringLiteral("LINEITEM"));
    item->setData(1, kind);
    item->setPen(linePen(m_lineColor, m_lineWidth, style));
    item->setAcceptDrops(true);
    item->setFlag(QGraphicsItem::ItemIsMovable);
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    item->setZValue(takeZ());
    item->setSelected(true);
    return item;
}

void DiagramScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    clearSelection();
    const QList<QGraphicsItem*> all = items();
    for (QGraphicsItem* item : all) {
        if (auto* text = dynamic_cast<DiagramTextItem*>(item))
            text->setHtml(plainToRich(text->toPlainText()));
    }
    const qreal x = event->scenePos().x();
    const qreal y = event->scenePos().y();
    switch (m_mode) {
    case InsertCheckMark: {
        if (m_insertedOnce)
            break;
        auto* item = new DiagramPixmapItem(nullptr);
        const QPixmap mark(QStringLiteral(":/images/ap.bmp"));
        item->setPixmap(mark);
        item->setUnscaledPixmap(mark);
        item->setPos(x, y);
        item->setData(0, QStringLiteral(":/images/ap.bmp"));
        item->setData(1, QStringLiteral("CHECKNUMBER"));
        item->setZValue(takeZ());
        emit addUndoItem(item, QPointF(x, y));
        m_insertedOnce = true;
        break;
    }
    case InsertLine: {
        m_line = makeLineItem(QLineF(x, y, x, y), m_paletteKind == 1 ? Qt::SolidLine : Qt::DotLine,
                              QStringLiteral("LINEITEM"));
        addItem(m_line);
        break;
    }
    case InsertHSolidLine:
    case InsertHDottedLine:
    case InsertVSolidLine:
    case InsertVDottedLine: {
        if (m_insertedOnce)
            break;
        const bool horizontal = m_mode == InsertHSolidLine || m_mode == InsertHDottedLine;
        const bool solid = m_mode == InsertHSolidLine || m_mode == InsertVSolidLine;
        const QLineF line = horizontal ? QLineF(x - 40, y, x + 40, y) : QLineF(x, y - 40, x, y + 40);
        QString kind = horizontal ? QStringLiteral("H") : QStringLiteral("V");
        kind += solid ? QStringLiteral("SOLIDLINE") : QStringLiteral("DOTTEDLINE");
        QGraphicsLineItem* item = makeLineItem(line, solid ? Qt::SolidLine : Qt::DotLine, kind);
        emit addUndoItem(item, QPointF(0, 0));
        m_insertedOnce = true;
        break;
    }
    case InsertRect: {
        if (m_insertedOnce)
            break;
        auto* item = new DiagramRectItem(nullptr);
        item->setRect(x - 50, y - 50, 100, 100);
        item->setZValue(takeZ());
        item->setData(0, QStringLiteral("RECTITEM"));
        emit addUndoItem(item, QPointF(0, 0));
        m_insertedOnce = true;
        break;
    }
    case MoveItem:
    case InsertTable:
    case InsertCode:
        break;
    }
    checkItemPosChange();
    QGraphicsScene::mousePressEvent(event);
}

void DiagramScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_mode == InsertLine && m_line) {
        m_line->setLine(QLineF(m_line->line().p1(), event->scenePos()));
        checkItemPosChange();
        return;
    }
    if (m_pressed && !m_moving) {
        const QList<QGraphicsItem*> selected = selectedItems();
        for (QGraphicsItem* item : selected) {
            if (item->type() != kTableItemType)
                emit itemMoved(item, item->pos());
        }
        m_moving = true;
    }
    checkItemPosChange();
    QGraphicsScene::mouseMoveEvent(event);
}

void DiagramScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_moving) {
        const QList<QGraphicsItem*> selected = selectedItems();
        for (QGraphicsItem* item : selected) {
            if (item->type() != kTableItemType)
                emit itemMoved(item, item->pos());
        }
    }
    m_moving = false;
    m_pressed = false;
    if (m_mode == InsertLine && m_line) {
        QGraphicsLineItem* line = m_line;
        m_line = nullptr;
        line->setSelected(false);
        emit addUndoItem(line, QPointF(0, 0));
    }
    QGraphicsScene::mouseReleaseEvent(event);
}

bool DiagramScene::resizePictures(int key)
{
    qreal widthFactor = 1.0;
    qreal heightFactor = 1.0;
    switch (key) {
    case Qt::Key_Plus: widthFactor = heightFactor = 1.05; break;
    case Qt::Key_Minus: widthFactor = heightFactor = 0.95238; break;
    case Qt::Key_Left: widthFactor = 0.95238; break;
    case Qt::Key_Right: widthFactor = 1.05; break;
    case Qt::Key_Up: heightFactor = 0.95238; break;
    case Qt::Key_Down: heightFactor = 1.05; break;
    default: return false;
    }
    const QList<QGraphicsItem*> selected = selectedItems();
    for (QGraphicsItem* item : selected) {
        auto* picture = dynamic_cast<DiagramPixmapItem*>(item);
        if (!picture)
            continue;
        const QSize shown = picture->pixmap().size();
        const QSize size(int(shown.width() * widthFactor), int(shown.height() * heightFactor));
        picture->setPixmap(picture->unscaledPixmap().scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    return true;
}

bool DiagramScene::moveSelection(int key)
{
    QPointF step;
    switch (key) {
    case Qt::Key_Left: step = QPointF(-1, 0); break;
    case Qt::Key_Right: step = QPointF(1, 0); break;
    case Qt::Key_Up: step = QPointF(0, -1); break;
    case Qt::Key_Down: step = QPointF(0, 1); break;
    default: return false;
    }
    const QList<QGraphicsItem*> selected = selectedItems();
    for (QGraphicsItem* item : selected) {
        if (!isFloatingLine(item))
            item->setPos(item->scenePos() + step);
    }
    return true;
}

void DiagramScene::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control) {
        m_controlHeld = true;
        return;
    }
    const bool handled = m_controlHeld ? resizePictures(event->key()) : moveSelection(event->key());
    if (!handled) {
        QGraphicsScene::keyPressEvent(event);
        return;
    }
    checkItemPosChange();
    event->accept();
}

void DiagramScene::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        m_controlHeld = false;
    QGraphicsScene::keyReleaseEvent(event);
}

void DiagramScene::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    qDebug() << "DiagramScene::dragMoveEvent";
    QGraphicsScene::dragMoveEvent(event);
}

void DiagramScene::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (!mime) {
        QGraphicsScene::dropEvent(event);
        return;
    }
    const QString text = mime->text();
    const QString name = mime->objectName();
    const qreal x = event->scenePos().x();
    const qreal y = event->scenePos().y();
    m_textName = text;

    if (name.contains(QLatin1String("FLOATINGLINE"))) {
        auto* line = new QGraphicsLineItem;
        line->setData(0, name);
        line->setPen(linePen(QColor(0, 255, 0, 255), 1, Qt::SolidLine));
        line->setZValue(65535);
        if (name == QLatin1String("HFLOATINGLINE"))
            line->setLine(-10, y, width() + 20, y);
        else
            line->setLine(x, -10, x, height() + 20);
        line->setAcceptDrops(true);
        line->setFlag(QGraphicsItem::ItemIsMovable);
        line->setFlag(QGraphicsItem::ItemIsSelectable);
        addItem(line);
    } else if (!name.isEmpty()) {
        DiagramTextItem* item = makeTextItem(name);
        item->setDefaultTextColor(m_textColor);
        item->setPos(x, y);
        item->setHtml(plainToRich(text));
        m_nextTextPos = QPointF(x, y);
        emit addUndoItem(item, QPointF(x, y));
    } else {
        QString path = text;
        if (path.isEmpty() && !mime->urls().isEmpty())
            path = mime->urls().constFirst().toString();
        if (!path.isEmpty()) {
            if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
                path = QUrl(path).toLocalFile();
            else
                path = QUrl::fromPercentEncoding(path.toUtf8());
            // A dropped picture's own bytes, as they came: never the
            // picture another reader would have made of them.
            QByteArray bytes;
            const QStringList formats = mime->formats();
            for (const QString& format : formats) {
                if (format.startsWith(QLatin1String("image/"), Qt::CaseInsensitive)) {
                    bytes = mime->data(format);
                    break;
                }
            }
            if (!path.isEmpty())
                insertPictureLater(path, bytes, QPointF(x, y), true);
        }
    }
    QGraphicsScene::dropEvent(event);
}

QString DiagramScene::reserveName(const QString& fileName)
{
    if (fileName.isEmpty())
        return QString();
    const QString name = freeFileName(QDir(cacheFolder()), fileName, m_reservedNames);
    m_reservedNames.insert(name);
    return name;
}

void DiagramScene::releaseName(const QString& name)
{
    m_reservedNames.remove(name);
}

std::function<void(DecodedPicture&)> DiagramScene::copyStep(const QString& name, bool refuseLargeCopy) const
{
    const QString file = name.isEmpty() ? QString() : QDir(cacheFolder()).filePath(name);
    return [file, refuseLargeCopy](DecodedPicture& picture) {
        if (!picture.image.isNull() && !file.isEmpty()) {
            // The user's alone: another account cannot put its own picture in its place.
            if (config::savePrivateImage(picture.image, file)) {
                if (QFileInfo(file).size() <= kMaxDownloadBytes) {
                    picture.copy = file;
                } else {
                    // A copy the template read refuses would be lost at the next opening.
                    qDebug() << "picture copy past" << kMaxDownloadBytes << "bytes not kept:" << file;
                    QFile::remove(file);
                    if (refuseLargeCopy) {
                        picture.image = QImage();
                        picture.refused = true;
                    }
                }
            }
        }
        picture.image = readyForPixmap(picture.image);
    };
}

bool DiagramScene::keepPicture(DiagramPixmapItem* item, const QString& copy)
{
    if (!copy.isEmpty()) {
        item->setData(0, QStringLiteral("./source/") + m_cacheStamp + QLatin1Char('/') + QFileInfo(copy).fileName());
        return true;
    }
    // Without a copy the picture keeps its source, if a template read finds it
    // there again: its web address, or a path inside the working folder. Any
    // other path is refused when read, and the picture would be lost.
    const QString source = item->data(0).toString();
    if (isWebAddress(QUrl(source)) || !ItemReader::pictureFile(source).isEmpty())
        return true;
    qDebug() << "picture not kept, no copy could be written:" << source;
    return false;
}

std::function<void(const DecodedPicture&)> DiagramScene::settling(std::function<void(const DecodedPicture&)> done)
{
    ++m_pendingPictures;
    return [this, done](const DecodedPicture& picture) {
        --m_pendingPictures;
        done(picture);
        emit pictureSettled();
    };
}

void DiagramScene::insertPictureLater(const QString& source, const QByteArray& bytes, const QPointF& at, bool centred)
{
    // A picture already in the cache folder is not copied again.
    const QString name = source.contains(QLatin1String("./source")) ? QString() : reserveName(QFileInfo(source).fileName());
    auto done = settling([this, source, name, at, centred](const DecodedPicture& picture) {
        releaseName(name);
        if (picture.refused) {
            emit pictureRefused(source);
            return;
        }
        if (picture.image.isNull())
            return;
        const QPixmap pixmap = QPixmap::fromImage(picture.image);
        auto* item = new DiagramPixmapItem(nullptr);
        item->setPos(centred ? at - QPointF(pixmap.width() / 2, pixmap.height() / 2) : at);
        item->setData(0, source);
        item->setData(1, QStringLiteral("PICTURE"));
        if (!name.isEmpty() && !keepPicture(item, picture.copy)) {
            delete item;
            return;
        }
        item->setZValue(takeZ());
        item->setUnscaledPixmap(pixmap);
        item->setPixmap(pixmap);
        emit addUndoItem(item, item->pos());
    });
    if (!bytes.isEmpty())
        decodePictureLater(this, bytes, done, copyStep(name, true));
    else
        decodePictureFileLater(this, source, done, copyStep(name, true));
}

void DiagramScene::loadPictureFile(DiagramPixmapItem* item, const QString& file, const QSize& size)
{
    const quint64 token = ++m_pictureTokens;
    item->setData(kPictureTokenKey, token);
    auto scale = [size](DecodedPicture& picture) {
        if (!picture.image.isNull() && !size.isEmpty())
            picture.image = picture.image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        picture.image = readyForPixmap(picture.image);
    };
    decodePictureFileLater(this, file, settling([this, token](const DecodedPicture& picture) {
        // The item is looked for by its mark: one deleted or taken off
        // meanwhile is not found, and the picture is dropped.
        const QList<QGraphicsItem*> all = items();
        for (QGraphicsItem* each : all) {
            auto* waiting = dynamic_cast<DiagramPixmapItem*>(each);
            if (!waiting || waiting->data(kPictureTokenKey).toULongLong() != token)
                continue;
            waiting->setData(kPictureTokenKey, QVariant());
            if (!picture.image.isNull()) {
                const QPixmap pixmap = QPixmap::fromImage(picture.image);
                waiting->setPixmap(pixmap);
                waiting->setUnscaledPixmap(pixmap);
            }
            return;
        }
    }), scale);
}

void DiagramScene::imageInserted(QString url, QString ID)
{
    url.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool picture = ID == QLatin1String("PICTURE");
    const QUrl address(url);
    if (picture && !isWebAddress(address)) {
        // A file of the seller's: judged as a downloaded picture is.
        insertPictureLater(url, QByteArray(), QPointF(50, 50), false);
        return;
    }
    auto* item = new DiagramPixmapItem(nullptr);
    item->setPos(50, 50);
    item->setData(0, url);
    item->setData(1, ID);
    item->setZValue(takeZ());
    if (picture) {
        addItem(item);
        // With the transfer time-out of every request; the picture's bytes are capped.
        capDownload(m_manager->get(Client::secureRequest(address)));
        return;
    }
    QPixmap code;
    if (ID == QLatin1String("QRCODE")) {
        code = m_codeImages->createCodeImage(url, ID, int(1.5 * kTemplatePixelsPerCm),
                                             int(1.5 * kTemplatePixelsPerCm));
    } else {
        code = m_codeImages->createCodeImage(url, ID, 0, 0);
    }
    item->setCode(url, ID);
    item->setUnscaledPixmap(code);
    item->setPixmap(code);
    emit addUndoItem(item, QPointF(50, 50));
}

void DiagramScene::slot_replyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    const QUrl address = reply->url();
    const QString name = reserveName(address.fileName());
    decodeDownloadLater(this, reply, settling([this, address, name](const DecodedPicture& picture) {
        releaseName(name);
        if (picture.image.isNull())
            return;
        // The item waiting for it, if it is still on the canvas.
        const QList<QGraphicsItem*> all = items();
        for (QGraphicsItem* each : all) {
            auto* item = dynamic_cast<DiagramPixmapItem*>(each);
            if (!item || !item->pixmap().isNull() || QUrl(item->data(0).toString()) != address)
                continue;
            keepPicture(item, picture.copy);
            const QPixmap pixmap = QPixmap::fromImage(picture.image);
            item->setUnscaledPixmap(pixmap);
            item->setPixmap(pixmap);
            emit addUndoItem(item, QPointF(50, 50));
            return;
        }
        if (!picture.copy.isEmpty())
            QFile::remove(picture.copy);
    }), copyStep(name, false));
}

void DiagramScene::checkItemPosChange()
{
    const QList<QGraphicsItem*> selected = selectedItems();
    if (selected.size() != 1)
        return;
    const QGraphicsItem* item = selected.constFirst();
    const QRectF bounds = item->boundingRect();
    qreal x = item->scenePos().x() + bounds.x();
    qreal y = item->scenePos().y() + bounds.y();
    if (item->type() == QGraphicsPixmapItem::Type) {
        x += 0.5;
        y += 0.5;
    }
    emit selectedItemPos(x, y, bounds.width(), bounds.height());
}

void DiagramScene::setFont(const QFont& font)
{
    m_font = font;
    if (!isItemChange(DiagramTextItem::Type))
        return;
    if (auto* item = dynamic_cast<DiagramTextItem*>(selectedItems().constFirst()))
        item->setFont(font);
}

void DiagramScene::setTextColor(const QColor& color)
{
    m_textColor = color;
    if (!isItemChange(DiagramTextItem::Type))
        return;
    if (auto* item = dynamic_cast<DiagramTextItem*>(selectedItems().constFirst()))
        item->setDefaultTextColor(color);
}

void DiagramScene::setLineColor(const QColor& color)
{
    m_lineColor = color;
    const QList<QGraphicsItem*> selected = selectedItems();
    for (QGraphicsItem* item : selected) {
        if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item)) {
            QPen pen = line->pen();
            pen.setColor(color);
            line->setPen(pen);
        } else if (auto* rect = dynamic_cast<QGraphicsRectItem*>(item)) {
            QPen pen = rect->pen();
            pen.setColor(color);
            pen.setCosmetic(false);
            rect->setPen(pen);
        }
    }
}

void DiagramScene::setCurrentRectItemWidth(const qreal& width)
{
    const QList<QGraphicsItem*> selected = selectedItems();
    for (QGraphicsItem* item : selected) {
        if (auto* rect = dynamic_cast<QGraphicsRectItem*>(item)) {
            const QRectF bounds = rect->boundingRect();
            rect->setRect(bounds.x(), bounds.y(), width - 1, rect->rect().height());
        } else if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item)) {
            if (line->data(1).toString().startsWith(QLatin1Char('H'))) {
                const QLineF l = line->line();
                line->setLine(l.x1(), l.y1(), l.x1() + width, l.y2());
            }
        } else if (auto* text = dynamic_cast<DiagramTextItem*>(item)) {
            text->setTextWidth(width);
        } else if (auto* picture = dynamic_cast<DiagramPixmapItem*>(item)) {
            picture->setPixmap(picture->unscaledPixmap().scaled(int(width), picture->pixmap().height(),
                                                                 Qt::IgnoreAspectRatio, Qt::FastTransformation));
        }
    }
    update();
}

void DiagramScene::setCurrentRectItemHeight(const qreal& height)
{
    const QList<QGraphicsItem*> selected = selectedItems();
    for (QGraphicsItem* item : selected) {
        if (auto* rect = dynamic_cast<QGraphicsRectItem*>(item)) {
            const QRectF bounds = rect->boundingRect();
            rect->setRect(bounds.x(), bounds.y(), rect->rect().width(), height - 1);
        } else if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item)) {
            if (line->data(1).toString().startsWith(QLatin1Char('V'))) {
                const QLineF l = line->line();
                line->setLine(l.x1(), l.y1(), l.x2(), l.y1() + height);
            }
        } else if (auto* picture = dynamic_cast<DiagramPixmapItem*>(item)) {
            picture->setPixmap(picture->unscaledPixmap().scaled(picture->pixmap().width(), int(height),
                                                                 Qt::IgnoreAspectRatio, Qt::FastTransformation));
        }
    }
    update();
}

bool DiagramScene::isItemChange(int type) const
{
    const QList<QGraphicsItem*> selected = selectedItems();
    for (const QGraphicsItem* item : selected) {
        if (item->type() == type)
            return true;
    }
    return false;
}

QString DiagramScene::getTextName() const
{
    return m_textName;
}

void DiagramScene::customTextChanged(QString itemText)
{
    m_mode = MoveItem;
    const QList<QGraphicsItem*> selected = selectedItems();
    for (QGraphicsItem* item : selected) {
        auto* text = dynamic_cast<DiagramTextItem*>(item);
        if (text && text->data(0).toString() == QLatin1String("CUSTOM")) {
            QString plain = itemText;
            plain.replace(QLatin1String("<br>"), QLatin1String("\n"));
            text->setHtml(highlightedRich(plain));
            break;
        }
    }
}

void DiagramScene::recvLoadModelFinished(qreal zValue)
{
    m_nextZ = zValue + 1;
}

void DiagramScene::editorLostFocus(DiagramTextItem* item)
{
    QTextCursor cursor = item->textCursor();
    cursor.clearSelection();
    item->setTextCursor(cursor);
    if (item->toPlainText().isEmpty())
        ItemKeeper::discard(item);
}

} // namespace Print
} // namespace ZORVA
