#ifndef ZORVA_PRINT_CODEIMAGEMAKER_H
#define ZORVA_PRINT_CODEIMAGEMAKER_H

#include "quirefold_global.h"

#include <QPixmap>
#include <QString>

namespace ZORVA {
namespace Print {

class BarCode;

// The largest side, in pixels, of a picture or column made from a template's numbers.
const int kMaxPictureSide = 10000;

// True for a side a picture may be made with: finite, positive and at most
// kMaxPictureSide. A template's numbers are outside input: anything else would
// ask for a huge picture or overflow the conversion to int.
QUIREFOLD_EXPORT bool isPictureSide(double side);

// Composes the picture of a code item around the symbol that a BarCode paints:
// a QR code drawn at 150 x 150 and scaled to the asked size, or a Code 128
// barcode 1.2 cm high with its text in bold under the bars.
class QUIREFOLD_EXPORT CodeImageMaker
{
public:
    // The barcode painter stays its owner's; the resolution is that of the
    // widget the pictures are for.
    CodeImageMaker(BarCode* barCode, qreal logicalDpiX, qreal pixelsPerCmY);

    // kind "QRCODE" for a QR code, any other for a barcode. A QR code asked
    // for a size that is no picture side (or below one pixel) is a null
    // picture; a barcode ignores the size, and is null when its text would
    // make it wider than kMaxPictureSide.
    QPixmap createCodeImage(const QString& text, const QString& kind, double width, double height) const;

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
