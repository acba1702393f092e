#include "printedstamp.h"

#include <QFont>
#include <QPainter>

namespace {
const qreal kSide = 64;
}

PrintedStamp::PrintedStamp(QGraphicsItem* parent)
    : QGraphicsItem(parent)
{
}

QRectF PrintedStamp::boundingRect() const
{
    return QRectF(0, 0, kSide, kSide);
}

void PrintedStamp::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    const QColor red(0xd7, 0x26, 0x26, 220);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(red, 3));
    painter->drawEllipse(QRectF(3, 3, kSide - 6, kSide - 6));
    painter->setPen(QPen(red, 1));
    painter->drawEllipse(QRectF(8, 8, kSide - 16, kSide - 16));

    painter->translate(kSide / 2, kSide / 2);
    painter->rotate(-20);
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(13);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(red);
    painter->drawText(QRectF(-kSide / 2, -10, kSide, 20), Qt::AlignCenter, QStringLiteral("已打印"));
    painter->restore();
}
