#include "toolbutton.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionToolButton>
#include <QStylePainter>

ToolButton::ToolButton(const QString& picture, QWidget* parent)
    : QToolButton(parent)
{
    QPalette text = palette();
    text.setColor(QPalette::ButtonText, QColor(QStringLiteral("#FFFFFF")));
    setPalette(text);
    setCursor(Qt::PointingHandCursor);
    QFont bold = font();
    bold.setWeight(75);
    setFont(bold);

    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const QPixmap pixmap(picture);
    setIcon(pixmap);
    setIconSize(pixmap.size());
    setFixedSize(pixmap.width() + 20, pixmap.height() + 25);

    setAutoRaise(true);
    setObjectName(QStringLiteral("transparentToolButton"));
}

ToolButton::~ToolButton() = default;

void ToolButton::setMousePress(bool current)
{
    m_current = current;
    update();
}

// The click goes out on the press; the tool button's own handling is skipped,
// so it never looks sunken and its release sends nothing.
void ToolButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked(false);
}

void ToolButton::enterEvent(QEvent*)
{
    m_mouseOver = true;
}

void ToolButton::leaveEvent(QEvent*)
{
    m_mouseOver = false;
}

void ToolButton::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    if (m_mouseOver || m_current)
        drawHoverGradient(0, 100, 150);
    // The gradient is the hover look: the style's raised panel under the
    // pointer is light and would hide the white picture and caption.
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_Raised | QStyle::State_Sunken | QStyle::State_On);
    QStylePainter painter(this);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

void ToolButton::drawHoverGradient(int topAlpha, int middleAlpha, int bottomAlpha)
{
    QPainter painter(this);
    painter.setPen(QPen(QBrush(Qt::NoBrush), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QLinearGradient gradient(0, 0, 0, height() - 1);
    gradient.setColorAt(0, QColor(230, 230, 230, topAlpha));
    gradient.setColorAt(0.5, QColor(230, 230, 230, middleAlpha));
    gradient.setColorAt(1, QColor(230, 230, 230, bottomAlpha));
    painter.fillRect(rect(), gradient);
}
