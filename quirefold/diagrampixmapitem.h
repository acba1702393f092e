#ifndef ZORVA_PRINT_DIAGRAMPIXMAPITEM_H
#define ZORVA_PRINT_DIAGRAMPIXMAPITEM_H

#include "quirefold_global.h"

#include <QGraphicsPixmapItem>
#include <QPixmap>

namespace ZORVA {
namespace Print {

// Picture, QR-code, barcode or check-mark item. It keeps the picture as it was
// given, so that every resize scales the original and never a resized copy.
class QUIREFOLD_EXPORT DiagramPixmapItem : public QGraphicsPixmapItem
{
public:
    explicit DiagramPixmapItem(QGraphicsItem* parent = nullptr);

    QPixmap unscaledPixmap() const { return m_unscaledPixmap; }
    void setUnscaledPixmap(const QPixmap& pixmap) { m_unscaledPixmap = pixmap; }

private:
    QPixmap m_unscaledPixmap;
};

} // namespace Print
} // namespace ZORVA

#endif
