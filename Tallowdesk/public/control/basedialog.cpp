#include "basedialog.h"

#include <QApplication>
#include <QBitmap>
#include <QDebug>
#include <QDesktopWidget>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ZORVA {
namespace control {

namespace {
const QColor kBand(30, 166, 130);
const int kBandHeight = 30;

// A button that takes the shape and size of its picture.
QPushButton* pictureButton(QWidget* parent, const QString& picture)
{
    auto* button = new QPushButton(parent);
    const QPixmap pixmap(picture);
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
    button->setIcon(icon);
    button->setIconSize(pixmap.size());
    button->setFixedSize(pixmap.size());
    if (!pixmap.isNull())
        button->setMask(pixmap.mask());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
} // namespace

BaseDialog::BaseDialog(QWidget* parent) : QDialog(parent), m_drag(this)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_closeButton = pictureButton(this, QStringLiteral(":/images/btn_close.png"));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->move(width() - 25, 5);
    connect(m_closeButton, &QPushButton::clicked, this, &BaseDialog::slotExit);
    m_minButton = pictureButton(this, QStringLiteral(":/images/min_0.png"));
    m_minButton->setObjectName(QStringLiteral("minButton"));
    m_minButton->move(width() - 54, 5);
    connect(m_minButton, &QPushButton::clicked, this, &QWidget::showMinimized);
    setStyleSheet(QStringLiteral("background-color: #FFFFFF"));
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("contentWidget"));
    m_content->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* layout = new QVBoxLayout;
    layout->addWidget(m_content);
    layout->setContentsMargins(2, kBandHeight, 2, 2);
    setLayout(layout);
    show();
}

BaseDialog::~BaseDialog() = default;

void BaseDialog::slotExit()
{
    close();
}

void BaseDialog::SetBackgroundImage(QString path)
{
    qDebug() << "background picture" << path;
    m_background = QPixmap(path);
}

void BaseDialog::SetTitle(QString title)
{
    m_title = title;
}

QWidget* BaseDialog::GetContentWidget()
{
    return m_content;
}

void BaseDialog::MoveToCenter()
{
    const QWidget* desktop = QApplication::desktop();
    move((desktop->width() - width()) / 2, (desktop->height() - height()) / 2);
}

void BaseDialog::SetGeometry(int x, int y, int w, int h)
{
    setGeometry(x, y, w, h);
}

void BaseDialog::SetWindowModal()
{
    setWindowModality(Qt::WindowModal);
}

void BaseDialog::SetMouseTracking(bool on)
{
    setAttribute(Qt::WA_MouseTracking, on);
}

void BaseDialog::DetectEdge(QPoint globalPos)
{
    m_drag.detect(globalPos);
}

void BaseDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_drag.press(event->screenPos().toPoint());
        return;
    }
    if (event->button() == Qt::RightButton)
        return;
    QDialog::mousePressEvent(event);
}

void BaseDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_drag.release();
}

void BaseDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag.move(event->screenPos().toPoint(), m_dragAllowed))
        event->accept();
    QDialog::mouseMoveEvent(event);
}

void BaseDialog::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setPen(kBand);
    painter.drawLine(0, 0, 0, h - 1);
    painter.drawLine(0, 0, w - 1, 0);
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    painter.drawLine(0, h - 1, w - 1, h - 1);
    painter.setBrush(QBrush(kBand));
    painter.drawRect(0, 0, w - 1, kBandHeight);
    if (!m_background.isNull())
        painter.drawPixmap(QRect(1, 32, w - 3, h - 33), m_background);
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(QRect(10, 10, qMax(0, w - 10), qMax(0, h - 10)), Qt::AlignLeft | Qt::AlignTop, m_title);
    m_minButton->move(w - 54, 5);
    m_closeButton->move(w - 25, 5);
}

} // namespace control
} // namespace ZORVA
