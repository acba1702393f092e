#ifndef ZORVA_PRINT_PAGEPAINTER_H
#define ZORVA_PRINT_PAGEPAINTER_H

#include "quirefold_global.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>

class QGraphicsItem;
class QGraphicsScene;
class QPainter;

namespace ZORVA {
namespace Print {

// Paints one page of a filled template: the template's size from the canvas
// origin, on any painter (page image, PDF, printer), scaled from template
// pixels to the painter's device. The hidden editors' pages, prints and page
// images and the renderer's are all painted here. Items that are on the
// canvas but not on the page (frame lines, a background picture) are left out.
class QUIREFOLD_EXPORT PagePainter
{
public:
    // size: the template in template pixels, cut to whole pixels. A side
    // past the template bound leaves the page empty: no picture, no paint.
    PagePainter(QGraphicsScene* scene, const QSizeF& size, const QList<QGraphicsItem*>& leftOut = {});

    // A template's size in template pixels from its "TEMPLATEWIDTH" and
    // "TEMPLATEHEIGHT" in millimetres.
    static QSizeF templateSize(const QJsonObject& templateObject);

    QSize pageSize() const { return m_size; }
    // The page with its top-left corner at topLeft, in template pixels.
    void paint(QPainter* painter, const QPointF& topLeft = QPointF()) const;
    // The page on a transparent ground, in template pixels.
    QImage image() const;
    // The page as "<page>.png" in a trade's page folder; empty when the file
    // cannot be written.
    QString writeImage(const QString& tradeFolder, int page) const;

private:
    QGraphicsScene* m_scene;
    QSize m_size = QSize(0, 0);
    QList<QGraphicsItem*> m_leftOut;
};

} // namespace Print
} // namespace ZORVA

#endif
