#include "imagewidget.h"

#include <QPixmap>
#include <QResizeEvent>

imageWidget::imageWidget(QWidget* parent)
    : QWidget(parent)
    , m_picture(QStringLiteral(":/title"))
{
    setAutoFillBackground(true);
    setPictureBrush();
}

imageWidget::~imageWidget() = default;

void imageWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setPictureBrush();
}

void imageWidget::setPictureBrush()
{
    QPalette picture = palette();
    picture.setBrush(QPalette::Window,
                     QBrush(QPixmap::fromImage(m_picture.scaled(size(), Qt::IgnoreAspectRatio,
                                                                Qt::SmoothTransformation))));
    setPalette(picture);
}
