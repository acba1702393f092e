#include "templateunit.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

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

bool isTemplateSide(double millimetres)
{
    return std::isfinite(millimetres) && millimetres <= kMaxTemplateSideMm;
}

bool isTemplateSidePixels(double pixels)
{
    // A hair over: pixels from a picture's resolution round differently from typed millimetres.
    return std::isfinite(pixels) && pixels <= kMaxTemplateSideMm / 10 * kTemplatePixelsPerCm + 0.01;
}

} // namespace Print
} // namespace ZORVA
