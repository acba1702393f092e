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
const int kCodeImageHeight = 150;
const int kTextBand = 15;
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
        QImage image(kCodeImageHeight, kCodeImageHeight, QImage::Format_ARGB32);
        image.fill(QColor(255, 255, 255, 0));
        {
            QPainter painter(&image);
            m_barCode->setSymbology(kQrSymbology);
            m_barCode->setValue(text);
            m_barCode->drawBarcode(&painter, 1, 1, 148, 148);
        }
        const QPixmap cropped = QPixmap::fromImage(image).copy(1, 0, 148, 150);
        return cropped.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }

    // A long text would make the bars as wide as it likes.
    const int w = barcodeWidth(text.length(), m_logicalDpiX);
    if (w <= 0)
        return QPixmap();
    const double h = 1.2 * m_pixelsPerCmY;
    QImage bars(w, kCodeImageHeight, QImage::Format_ARGB32);
    bars.fill(QColor(255, 255, 255, 0));
    {
        QPainter painter(&bars);
        m_barCode->setSymbology(kCode128Symbology);
        m_barCode->setValue(text);
        m_barCode->drawBarcode(&painter, 0, 0, w, kCodeImageHeight);
    }
    const QPixmap barsPicture = QPixmap::fromImage(bars);

    QPixmap result(w, int(h));
    result.fill(Qt::transparent);
    const int barHeight = int(h - kTextBand);
    const int stripTop = int((kCodeImageHeight - h - kTextBand) * 0.5);
    QPainter painter(&result);
    painter.drawPixmap(QRect(0, 0, w, barHeight), barsPicture,
                       QRect(0, stripTop, barsPicture.width(), barHeight));
    QFont font = painter.font();
    font.setWeight(75);
    painter.setFont(font);
    painter.drawText(QRect(0, result.height() - kTextBand, result.width(), kTextBand), Qt::AlignCenter, text);
    painter.end();
    return result;
}

} // namespace Print
} // namespace ZORVA
