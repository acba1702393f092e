#ifndef ZORVA_PRINT_CODEIMAGEMAKER_H
#define ZORVA_PRINT_CODEIMAGEMAKER_H

#include "quirefold_global.h"

#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

namespace ZORVA {
namespace Print {

class BarCode;

// The largest side, in pixels, of a picture or column made from a template's numbers.
const int kMaxPictureSide = 10000;

// True for a side a picture may be made with: finite, positive and at most
// kMaxPictureSide. A template's numbers are outside input: anything else would
// ask for a huge picture or overflow the conversion to int.
QUIREFOLD_EXPORT bool isPictureSide(double side);

// Composes a code item around the symbol that a BarCode paints: a QR code in
// its rectangle, or a Code 128 barcode with its text in bold under the bars.
// The same layout makes the item's picture (a QR code drawn at 148 x 150 and
// scaled to the asked size, a barcode 1.2 cm high) and is painted straight
// onto a printer, where the modules fall on whole printer dots.
class QUIREFOLD_EXPORT CodeImageMaker
{
public:
    // The barcode widget stays its owner's (the symbols are painted by
    // BarCode::paint, which needs none); the resolution is that of the
    // widget the pictures are for.
    CodeImageMaker(BarCode* barCode, qreal logicalDpiX, qreal pixelsPerCmY);

    // kind "QRCODE" for a QR code, any other for a barcode. A QR code asked
    // for a size that is no picture side (or below one pixel) is a null
    // picture; a barcode ignores the size, and is null when its text would
    // make it wider than kMaxPictureSide.
    QPixmap createCodeImage(const QString& text, const QString& kind, double width, double height) const;

    // Paints the code of that kind ("QRCODE", else a barcode) into rect, in
    // pixels of the template: the symbol, and a barcode's text line in the
    // bottom 15 pixels.
    static void paintCode(QPainter* painter, const QRectF& rect, const QString& text, const QString& kind);

    // True for the kinds of item that show a code.
    static bool isCodeKind(const QString& kind);

    // The barcode's width in pixels for a text of that many characters; 0 when
    // it would be wider than kMaxPictureSide.
    static int barcodeWidth(int characters, qreal logicalDpiX);

private:
    BarCode* m_barCode;
    qreal m_logicalDpiX;
    qreal m_pixelsPerCmY;
};

} // namespace Print
} // namespace ZORVA

#endif
