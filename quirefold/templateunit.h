#ifndef ZORVA_PRINT_TEMPLATEUNIT_H
#define ZORVA_PRINT_TEMPLATEUNIT_H

#include "quirefold_global.h"

#include <QPointF>

class QPainter;

namespace ZORVA {
namespace Print {

// Template geometry is in pixels of 96 per inch on every screen, so a
// template made on one screen prints at the same millimetres as on another,
// and onto a courier's pre-printed form.
constexpr qreal kTemplateDpi = 96.0;
constexpr qreal kTemplatePixelsPerCm = kTemplateDpi / 2.54;

// How many of the painter's device pixels one template pixel covers: a
// printer's (or PDF file's) resolution over 96 across and down; 1 for
// pictures and widgets, which hold template pixels.
QUIREFOLD_EXPORT QPointF deviceScale(const QPainter* painter);

// The largest side of a template in millimetres: the largest paper a label
// printer or A3 takes. A template's size is outside input (typed, stored or
// taken from a picture) and drives whole-page images and the printer page.
constexpr qreal kMaxTemplateSideMm = 500.0;

// True for a side a template may have: a finite number of millimetres of at
// most kMaxTemplateSideMm.
QUIREFOLD_EXPORT bool isTemplateSide(double millimetres);
// The same for a side in template pixels.
QUIREFOLD_EXPORT bool isTemplateSidePixels(double pixels);

} // namespace Print
} // namespace ZORVA

#endif
