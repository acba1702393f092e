#ifndef ZORVA_PRINT_DIAGRAMPIXMAPITEM_H
#define ZORVA_PRINT_DIAGRAMPIXMAPITEM_H

#include "quirefold_global.h"

#include <QGraphicsPixmapItem>
#include <QPixmap>
#include <QString>

namespace ZORVA {
namespace Print {

// Picture, QR-code, barcode or check-mark item. It keeps the picture as it was
// given, so that every resize scales the original and never a resized copy.
// A code item also keeps the text its picture encodes: onto a printer it
// paints the code itself in its rectangle, with modules on whole printer dots,
// instead of the scaled screen picture.
class QUIREFOLD_EXPORT DiagramPixmapItem : public QGraphicsPixmapItem
{
public:
    explicit DiagramPixmapItem(QGraphicsItem* parent = nullptr);

    QPixmap unscaledPixmap() const { return m_unscaledPixmap; }
    void setUnscaledPixmap(const QPixmap& pixmap) { m_unscaledPixmap = pixmap; }

    // The code the picture shows: its text and kind ("QRCODE",
    // "BARCODE(ORDER)", "BARCODE(WAYBILL)"). Empty kind: a plain picture.
    void setCode(const QString& text, const QString& kind);
    QString codeText() const { return m_codeText; }
    QString codeKind() const { return m_codeKind; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QPixmap m_unscaledPixmap;
    QString m_codeText;
    QString m_codeKind;
};

} // namespace Print
} // namespace ZORVA

#endif
