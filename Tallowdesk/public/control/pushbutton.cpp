#include "pushbutton.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

PushButton::PushButton(QWidget* parent) : QPushButton(parent)
{
}

PushButton::~PushButton() = default;

QString PushButton::pictureOf(int state) const
{
    switch (state) {
    case Hover:
        return m_picName + QStringLiteral("_hover");
    case Pressed:
        return m_picName + QStringLiteral("_pressed");
    default:
        return m_picName;
    }
}

void PushButton::setPicName(QString name)
{
    m_picName = name;
    setFixedSize(QPixmap(name).size());
    qDebug() << __FILE__ << "PIC_NAME " << name;
}

void PushButton::setButtonText(const QString& text)
{
    // As a C string: the text ends at its first NUL.
    setText(QString::fromUtf8(text.toUtf8().constData()));
}

void PushButton::enterEvent(QEvent* event)
{
    Q_UNUSED(event)
    m_state = Hover;
    update();
}

void PushButton::leaveEvent(QEvent* event)
{
    Q_UNUSED(event)
    m_state = Normal;
    update();
}

void PushButton::mousePressEvent(QMouseEvent* event)
{
    // The inherited press machinery never runs: this button clicks itself.
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_state = Pressed;
    update();
}

void PushButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPoint at = event->localPos().toPoint();
    if (!rect().contains(at))
        return;
    m_pressed = false;
    m_state = Hover;
    update();
    emit clicked(false);
}

void PushButton::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    const QString name = pictureOf(m_state);
    const QPixmap picture(name);
    if (m_state == Hover)
        qDebug() << __FILE__ << name;
    QPainter painter(this);
    if (!m_picName.contains(QLatin1String("PI_Max"))) {
        painter.drawPixmap(rect(), picture);
        return;
    }
    m_frameWidth = picture.width() / 4;
    m_frameHeight = picture.height();
    setFixedSize(m_frameWidth, m_frameHeight);
    painter.drawPixmap(QRect(0, 0, width(), height()), picture,
                       QRect(m_state * m_frameWidth, 0, m_frameWidth, m_frameHeight));
}
