#include "cwidgetbase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

CTitleWgt::CTitleWgt(QWidget* parent) : QWidget(parent)
{
    auto* caption = new QLabel(QStringLiteral("标题"));
    auto* minus = new QPushButton(QStringLiteral("-"));
    auto* plus = new QPushButton(QStringLiteral("+"));
    auto* cross = new QPushButton(QStringLiteral("x"));
    auto* layout = new QHBoxLayout;
    layout->addWidget(caption);
    layout->addStretch();
    layout->addWidget(minus);
    layout->addWidget(plus);
    layout->addWidget(cross);
    setLayout(layout);
}

CTitleWgt::~CTitleWgt() = default;

CWidgetBase::CWidgetBase(QWidget* parent) : QWidget(parent), m_drag(this)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    auto* title = new CTitleWgt;
    title->setFixedHeight(20);
    setAttribute(Qt::WA_MouseTracking);
    auto* layout = new QVBoxLayout;
    layout->addWidget(title);
    layout->addStretch();
    setLayout(layout);
}

CWidgetBase::~CWidgetBase() = default;

void CWidgetBase::DetectEdge(QPoint globalPos)
{
    m_drag.detect(globalPos);
}

void CWidgetBase::setBackground()
{
    m_backgroundSize = size();
    const QPixmap picture = QPixmap(QStringLiteral(":/images/widget.png"))
                                .scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPalette palette;
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(picture));
    setPalette(palette);
}

void CWidgetBase::resizeEvent(QResizeEvent* event)
{
    // The picture is scaled again only when the size has changed, not on
    // every paint.
    setBackground();
    QWidget::resizeEvent(event);
}

void CWidgetBase::paintEvent(QPaintEvent* event)
{
    if (m_backgroundSize != size())
        setBackground();
    QWidget::paintEvent(event);
}

void CWidgetBase::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_drag.press(event->screenPos().toPoint());
        event->accept();
    } else if (event->button() == Qt::RightButton) {
        close();
    }
    // Other buttons end here, not passed on.
}

void CWidgetBase::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_drag.release();
    event->accept();
}

void CWidgetBase::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag.move(event->screenPos().toPoint(), true))
        event->accept();
    QWidget::mouseMoveEvent(event);
}
