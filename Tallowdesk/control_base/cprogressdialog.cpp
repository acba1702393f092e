#include "cprogressdialog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QIcon>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace ZORVA {
namespace gui {

CProgressDialog* CProgressDialog::instance()
{
    // Lives until the process ends.
    static CProgressDialog* dialog = new CProgressDialog;
    return dialog;
}

CProgressDialog::CProgressDialog()
    : QDialog(nullptr)
{
    setFixedSize(230, 263);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
    setWindowTitle(tr("正在加载，请稍后..."));
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    // Hiding it (Escape) must not count as closing the last window; only a
    // real close ends the application, through closeEvent.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_picture = new QLabel(this);
    m_picture->setPixmap(QPixmap(QStringLiteral(":/images/percent_0.png")));

    m_progressBar = new QProgressBar(this);
    m_progressBar->setAlignment(Qt::AlignCenter);
    m_progressBar->setFixedSize(width() - 30, 25);
    m_progressBar->hide();

    m_text = new QLabel(this);
    m_text->setFixedSize(width() - 30, 25);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setText(tr("<b>正在加载，请稍后...</b>"));
    m_text->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_picture);
    layout->addStretch();

    m_progressBar->setRange(0, 100);
    setValue(0);
}

void CProgressDialog::setValue(int value)
{
    m_value = value;
    m_progressBar->setValue(value);
    const QPixmap picture(tr(":/images/percent_%1.png").arg(value));
    if (picture.isNull())
        return;
    m_picture->setPixmap(picture);
    // Let the new picture paint before the caller goes on working.
    delay(5);
}

int CProgressDialog::value() const
{
    return m_value;
}

void CProgressDialog::setRange(int minimum, int maximum)
{
    m_progressBar->setRange(minimum, maximum);
}

void CProgressDialog::delay(unsigned int milliseconds)
{
    // Sleeps in the event loop until the timer ends it, handling whatever
    // arrives meanwhile, instead of spinning on processEvents.
    QEventLoop loop;
    const int interval = int(std::min(milliseconds, unsigned(std::numeric_limits<int>::max())));
    QTimer::singleShot(interval, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void CProgressDialog::resizeEvent(QResizeEvent* event)
{
    m_progressBar->setFixedWidth(width() - 30);
    m_text->setFixedWidth(width() - 30);
    QDialog::resizeEvent(event);
}

void CProgressDialog::closeEvent(QCloseEvent* event)
{
    // The main window being built signs its session out first, bounded, as
    // its close button does; then the program ends.
    if (isSignalConnected(QMetaMethod::fromSignal(&CProgressDialog::closed)))
        emit closed();
    else
        QCoreApplication::quit();
    QDialog::closeEvent(event);
}

void CProgressDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->localPos().toPoint().y() < 30) {
        m_dragging = true;
        const QPoint global = event->screenPos().toPoint();
        m_dragX = global.x();
        m_dragY = global.y();
        setCursor(Qt::SizeAllCursor);
    }
    QWidget::mousePressEvent(event);
}

void CProgressDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        const QPoint global = event->screenPos().toPoint();
        move(x() + global.x() - m_dragX, y() + global.y() - m_dragY);
        m_dragX = global.x();
        m_dragY = global.y();
    }
    QWidget::mouseMoveEvent(event);
}

void CProgressDialog::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    setCursor(Qt::ArrowCursor);
    QWidget::mouseReleaseEvent(event);
}

} // namespace gui
} // namespace ZORVA
