#ifndef ZORVA_PRINT_BARCODE_H
#define ZORVA_PRINT_BARCODE_H

#include "quirefold_global.h"

#include <QString>
#include <QWidget>

class QPainter;
class QRectF;

namespace ZORVA {
namespace Print {

// The one place zint is used: paints a symbol of a symbology and value into a
// rectangle of any painter. Modules lie on whole device pixels whenever the
// rectangle is wide enough, so a screen-resolution picture scans and a printer
// gets whole dots. The hidden widget keeps a symbology and value; painting
// itself needs no widget.
class QUIREFOLD_EXPORT BarCode : public QWidget
{
    Q_OBJECT
public:
    explicit BarCode(QWidget* parent = nullptr);

    void setSymbology(int symbology);  // zint's number: 20 Code 128, 58 QR Code
    int symbology() const { return m_symbology; }
    void setValue(const QString& value);  // encoded as UTF-8
    QString value() const { return m_value; }

    // Black modules on a transparent ground, aspect kept, no border, a quiet
    // zone of one module; a linear symbol's bars take the rectangle's height.
    // Returns false when zint cannot encode the value (nothing is drawn).
    bool drawBarcode(QPainter* painter, qreal x, qreal y, qreal width, qreal height);
    static bool paint(QPainter* painter, int symbology, const QString& value, const QRectF& rect);

private:
    int m_symbology = 20;
    QString m_value;
};

} // namespace Print
} // namespace ZORVA

#endif
