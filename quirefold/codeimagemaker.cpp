#include "codeimagemaker.h"

#include "barcode.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace ZORVA {
namespace Print {

namespace {
const int kQrSymbology = 58;
const int kCode128Symbology = 20;
// A QR code's picture is made at this size and scaled to the item's.
const int kQrPictureWidth = 148;
const int kQrPictureHeight = 150;
// The barcode's text line under the bars, and its letters' height.
const int kTextBand = 15;
const int kTextPixels = 12;
} // namespace

bool isPictureSide(double side)
{
    return std::isfinite(side) && side > 0 && side <= kMaxPictureSide;
}

CodeImageMaker::CodeImageMaker(BarCode* barCode, qreal logicalDpiX, qreal pixelsPerCmY)
    : m_barCode(barCode)
    , m_logicalDpiX(logicalDpiX)
    , m_pixelsPerCmY(pixelsPerCmY)
{
}

int CodeImageMaker::barcodeWidth(int characters, qreal logicalDpiX)
{
    double factor = 0.76;
    if (characters >= 13 && characters <= 15)
        factor = 0.75;
    else if (characters >= 16)
        factor = 0.74;
    const double modules = 11.0 * characters + 35;
    const double width = logicalDpiX * modules * 0.01639 * factor;
    return isPictureSide(width) ? int(width) : 0;
}

bool CodeImageMaker::isCodeKind(const QString& kind)
{
    return kind == QLatin1String("QRCODE") || kind == QLatin1String("BARCODE(ORDER)")
        || kind == QLatin1String("BARCODE(WAYBILL)");
}

void CodeImageMaker::paintCode(QPainter* painter, const QRectF& rect, const QString& text, const QString& kind)
{
    if (kind == QLatin1String("QRCODE")) {
        BarCode::paint(painter, kQrSymbology, text, rect);
        return;
    }
    const qreal barHeight = qMax<qreal>(0, rect.height() - kTextBand);
    BarCode::paint(painter, kCode128Symbology, text, QRectF(rect.x(), rect.y(), rect.width(), barHeight));
    painter->save();
    // Pixels of the template, whatever the device: a printer shows the text
    // as large as the picture does.
    QFont font = painter->font();
    font.setPixelSize(kTextPixels);
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(QRectF(rect.x(), rect.bottom() - kTextBand, rect.width(), kTextBand), Qt::AlignCenter, text);
    painter->restore();
}

QPixmap CodeImageMaker::createCodeImage(const QString& text, const QString& kind, double width,
                                        double height) const
{
    if (kind == QLatin1String("QRCODE")) {
        if (!isPictureSide(width) || !isPictureSide(height))
            return QPixmap();
        const int w = int(width);
        const int h = int(height);
        if (w <= 0 || h <= 0)
            return QPixmap();
        QImage image(kQrPictureWidth, kQrPictureHeight, QImage::Format_ARGB32);
        image.fill(QColor(255, 255, 255, 0));
        {
            QPainter painter(&image);
            paintCode(&painter, QRectF(image.rect()), text, kind);
        }
        return QPixmap::fromImage(image).scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }

    // A long text would make the bars as wide as it likes.
    const int w = barcodeWidth(text.length(), m_logicalDpiX);
    if (w <= 0)
        return QPixmap();
    const int h = int(1.2 * m_pixelsPerCmY);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintCode(&painter, QRectF(image.rect()), text, kind);
    }
    return QPixmap::fromImage(image);
}

} // namespace Print
} // namespace ZORVA
