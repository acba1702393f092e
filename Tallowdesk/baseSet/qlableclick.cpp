#include "qlableclick.h"

#include <QMouseEvent>

qlableclick::qlableclick(QWidget* parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("text-decoration: underline"));
    setCursor(Qt::PointingHandCursor);
}

void qlableclick::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}
