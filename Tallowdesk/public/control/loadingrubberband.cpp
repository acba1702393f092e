#include "loadingrubberband.h"

#include <QEvent>
#include <QMovie>
#include <QPainter>
#include <QStyle>
#include <QTimeLine>

namespace {
const int kDelayMs = 1000;
const char kSmall[] = ":/refresh_01";
const char kLarge[] = ":/refresh_02";
} // namespace

LoadingRubberBand::LoadingRubberBand(QWidget* parent)
    : QRubberBand(QRubberBand::Rectangle, parent)
    , m_movie(new QMovie(QString::fromLatin1(kSmall), QByteArray(), this))
    , m_timeLine(new QTimeLine(kDelayMs, this))
{
    parent->installEventFilter(this);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    resize(parent->width(), parent->height());
    m_timeLine->setFrameRange(0, 1);
    connect(m_movie, &QMovie::resized, this, &LoadingRubberBand::MovieResized);
    connect(m_movie, &QMovie::updated, this, &LoadingRubberBand::MovieUpdated);
    connect(m_timeLine, &QTimeLine::frameChanged, this, &LoadingRubberBand::StartMovie);
}

LoadingRubberBand::~LoadingRubberBand() = default;

bool LoadingRubberBand::isRunning() const
{
    return m_movie->state() == QMovie::Running || m_timeLine->state() == QTimeLine::Running;
}

void LoadingRubberBand::start()
{
    m_timeLine->start();
}

void LoadingRubberBand::stop()
{
    if (m_timeLine->state() == QTimeLine::Running)
        m_timeLine->stop();
    if (m_movie->state() != QMovie::NotRunning)
        m_movie->stop();
    // Hidden whatever the movie did: one that could not be read never ran.
    hide();
}

void LoadingRubberBand::StartMovie(int start)
{
    if (start == 0)
        return;
    const bool large = width() > 500 && height() > 500;
    m_movie->stop();
    m_movie->setFileName(QString::fromLatin1(large ? kLarge : kSmall));
    m_movie->start();
    show();
}

bool LoadingRubberBand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        resize(parentWidget()->width(), parentWidget()->height());
    return QRubberBand::eventFilter(watched, event);
}

QRect LoadingRubberBand::frameRect() const
{
    return style()->itemPixmapRect(contentsRect(), Qt::AlignCenter, m_movie->currentPixmap());
}

void LoadingRubberBand::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    QColor fill(QStringLiteral("#F4FCFF"));
    fill.setAlphaF(0.5);
    painter.fillRect(QRect(0, 0, width(), height()), fill);
    painter.drawPixmap(frameRect().topLeft(), m_movie->currentPixmap());
}

void LoadingRubberBand::MovieUpdated(QRect rect)
{
    if (!m_movie || !m_movie->isValid())
        return;
    const QRect at = frameRect();
    update(at.x() + rect.x(), at.y() + rect.y(), qMin(at.width(), rect.width()), qMin(at.height(), rect.height()));
}

void LoadingRubberBand::MovieResized(QSize size)
{
    update();
    MovieUpdated(QRect(0, 0, size.width(), size.height()));
    updateGeometry();
}
