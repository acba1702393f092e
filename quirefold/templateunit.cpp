#include "templateunit.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

namespace ZORVA {
namespace Print {

QPointF deviceScale(const QPainter* painter)
{
    const QPaintDevice* device = painter ? painter->device() : nullptr;
    const QPaintEngine* engine = painter ? painter->paintEngine() : nullptr;
    if (!device || !engine)
        return QPointF(1, 1);
    const bool paper = device->devType() == QInternal::Printer || engine->type() == QPaintEngine::Pdf;
    if (!paper)
        return QPointF(1, 1);
    return QPointF(device->logicalDpiX() / kTemplateDpi, device->logicalDpiY() / kTemplateDpi);
}

} // namespace Print
} // namespace ZORVA
