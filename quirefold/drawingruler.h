#ifndef ZORVA_PRINT_DRAWINGRULER_H
#define ZORVA_PRINT_DRAWINGRULER_H

#include "quirefold_global.h"

#include <QWidget>

namespace ZORVA {
namespace Print {

// Millimetre ticks and centimetre numbers along the top and left edges of the
// canvas view. The editors copy the view's scroll totals into the offsets and
// repaint.
class QUIREFOLD_EXPORT DrawingRuler : public QWidget
{
    Q_OBJECT
public:
    explicit DrawingRuler(QWidget* parent = nullptr);

    qreal m_pixelPerCmX;
    qreal m_pixelPerCmY;
    qreal m_offsetX = 0;
    qreal m_offsetY = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Print
} // namespace ZORVA

#endif
