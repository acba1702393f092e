#include "cpushbutton.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

CPushButton::CPushButton(QWidget* parent)
    : QPushButton(parent)
{
    setAttribute(Qt::WA_MouseTracking);
}

void CPushButton::setPicName(QString name)
{
    m_picName = name;
    setFixedSize(QPixmap(name).size());
    qDebug() << __FILE__ << "PIC_NAME " << name;
}

void CPushButton::enterEvent(QEvent*)
{
    m_look = Hover;
    setCursor(Qt::PointingHandCursor);
    update();
}

void CPushButton::leaveEvent(QEvent*)
{
    m_look = Normal;
    update();
}

// Neither handler passes the event on: the button's own press handling
// (pressed(), auto-repeat, focus on click) is not wanted here.
void CPushButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_look = Pressed;
    update();
}

void CPushButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    if (!QRect(0, 0, width(), height()).contains(event->localPos().toPoint()))
        return;
    m_pressed = false;
    m_look = Hover;
    update();
    emit clicked(false);
}

void CPushButton::paintEvent(QPaintEvent*)
{
    QString name = m_picName;
    if (m_look == Hover)
        name += QLatin1String("_hover");
    else if (m_look == Pressed)
        name += QLatin1String("_pressed");
    const QPixmap picture(name);

    QPainter painter(this);
    if (!m_picName.contains(QLatin1String("PI_Max"))) {
        painter.drawPixmap(QRect(0, 0, width(), height()), picture);
        return;
    }
    // A missing strip would shrink the button to nothing and out of reach.
    if (picture.isNull())
        return;
    m_frameWidth = picture.width() / 4;
    m_frameHeight = picture.height();
    setFixedSize(m_frameWidth, m_frameHeight);
    painter.drawPixmap(QRect(0, 0, width(), height()), picture,
                       QRect(m_frameWidth * m_look, 0, m_frameWidth, m_frameHeight));
}
