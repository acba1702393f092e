#include "diagrampixmapitem.h"

#include "codeimagemaker.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

namespace ZORVA {
namespace Print {

namespace {

// Printers and PDF files: devices of their own resolution, where a picture
// made for the screen would be scaled.
bool isPrintDevice(const QPainter* painter)
{
    const QPaintDevice* device = painter->device();
    if (device && device->devType() == QInternal::Printer)
        return true;
    const QPaintEngine* engine = painter->paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}

} // namespace

DiagramPixmapItem::DiagramPixmapItem(QGraphicsItem* parent)
    : QGraphicsPixmapItem(parent)
{
    setAcceptDrops(true);
    setFlag(QGraphicsItem::ItemIsMovable);
    setFlag(QGraphicsItem::ItemIsSelectable);
    // Grabbed anywhere inside its rectangle, between a code's bars too.
    setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
}

void DiagramPixmapItem::setCode(const QString& text, const QString& kind)
{
    m_codeText = text;
    m_codeKind = CodeImageMaker::isCodeKind(kind) ? kind : QString();
}

void DiagramPixmapItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_codeKind.isEmpty() || pixmap().isNull() || !isPrintDevice(painter)) {
        QGraphicsPixmapItem::paint(painter, option, widget);
        return;
    }
    // The picture's rectangle, however the editor sized it.
    CodeImageMaker::paintCode(painter, QRectF(offset(), QSizeF(pixmap().size())), m_codeText, m_codeKind);
}

} // namespace Print
} // namespace ZORVA
