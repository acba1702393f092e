#include "barcode.h"

#include <QPainter>
#include <QTransform>

#include <zint.h>

#include <cmath>
#include <memory>

namespace ZORVA {
namespace Print {

namespace {

struct SymbolDeleter
{
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

bool moduleSet(const zint_symbol* symbol, int row, int column)
{
    return (symbol->encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

} // namespace

BarCode::BarCode(QWidget* parent)
    : QWidget(parent)
{
    hide();
}

void BarCode::setSymbology(int symbology)
{
    m_symbology = symbology;
}

void BarCode::setValue(const QString& value)
{
    m_value = value;
}

bool BarCode::drawBarcode(QPainter* painter, qreal x, qreal y, qreal width, qreal height)
{
    return paint(painter, m_symbology, m_value, QRectF(x, y, width, height));
}

bool BarCode::paint(QPainter* painter, int symbology, const QString& value, const QRectF& rect)
{
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol || !painter)
        return false;
    symbol->symbology = symbology;
    symbol->input_mode = UNICODE_MODE;
    symbol->border_width = 0;
    symbol->whitespace_width = 1;
    symbol->option_1 = 0;  // security level: the symbology's default
    symbol->show_hrt = 0;
    const QByteArray data = value.toUtf8();
    if (data.isEmpty())
        return false;
    const int result = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                       data.size());
    if (result >= ZINT_ERROR || symbol->width <= 0 || symbol->rows <= 0)
        return false;

    const bool linear = symbol->rows == 1;
    const int quiet = 1;
    const int columns = symbol->width + 2 * quiet;
    const int rows = linear ? 1 : symbol->rows + 2 * quiet;

    // Work in device pixels when the painter only moves and scales, so that
    // every module is a whole number of pixels.
    const QTransform transform = painter->combinedTransform();
    const bool deviceAligned = transform.type() <= QTransform::TxScale;
    QRectF area = rect;
    painter->save();
    if (deviceAligned) {
        area = transform.mapRect(area);
        painter->setViewTransformEnabled(false);
        painter->setWorldTransform(QTransform());
    }
    painter->setRenderHint(QPainter::Antialiasing, false);

    qreal module = linear ? area.width() / columns : qMin(area.width() / columns, area.height() / rows);
    if (deviceAligned && module >= 1)
        module = std::floor(module);
    const qreal symbolWidth = module * columns;
    const qreal symbolHeight = linear ? area.height() : module * rows;
    qreal left = area.x() + (area.width() - symbolWidth) / 2 + quiet * module;
    qreal top = area.y() + (area.height() - symbolHeight) / 2 + (linear ? 0 : quiet * module);
    qreal rowHeight = linear ? area.height() : module;
    if (deviceAligned) {
        left = std::round(left);
        top = std::round(top);
    }
    for (int row = 0; row < symbol->rows; ++row) {
        int column = 0;
        while (column < symbol->width) {
            if (!moduleSet(symbol.get(), row, column)) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < symbol->width && moduleSet(symbol.get(), row, column))
                ++column;
            painter->fillRect(QRectF(left + start * module, top + row * rowHeight,
                                     (column - start) * module, rowHeight), Qt::black);
        }
    }
    painter->restore();
    return true;
}

} // namespace Print
} // namespace ZORVA
