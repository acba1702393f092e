#include "cbasedialog.h"

#include "control_base/sharedstyle.h"

#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>

namespace ZORVA {
namespace gui {

namespace {

const char* const kMaxStyle = "background-image: url(:/images/window_max.png);border: 0px;";
const char* const kNormalStyle = "background-image: url(:/images/window_normal.png);border: 0px;";
const int kStripHeight = 30;

QPushButton* stripButton(QWidget* parent, const char* style)
{
    auto* button = new QPushButton(parent);
    button->resize(24, 24);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QLatin1String(style));
    return button;
}

// The strip and body pictures at the size they are drawn, scaled once per
// size: pages build many dialogs of the same size.
QPixmap scaledPicture(const QString& file, int width, int height)
{
    const QString key = QStringLiteral("cbasedialog:%1:%2x%3").arg(file).arg(width).arg(height);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(file).scaled(width, height, Qt::IgnoreAspectRatio);
        QPixmapCache::insert(key, picture);
    }
    return picture;
}

} // namespace

CBaseDialog::CBaseDialog(QWidget* parent)
    : QDialog(parent)
{
    setFixedSize(450, 370);
    setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);

    gui::applySharedStyleSheet(this);

    const QString transparent = QStringLiteral("background-color:transparent;");
    m_titlePicture = new QLabel(this);
    m_titlePicture->setStyleSheet(transparent);
    m_bodyPicture = new QLabel(this);
    m_bodyPicture->setStyleSheet(transparent);
    // Both pictures are placed and scaled by resizeEvent; do it once now too.
    m_titlePicture->setGeometry(0, 0, width(), kStripHeight);
    m_titlePicture->setPixmap(scaledPicture(QStringLiteral(":/images/title.png"), width(), kStripHeight));
    m_bodyPicture->setGeometry(0, kStripHeight, width(), height() - kStripHeight);
    m_bodyPicture->setPixmap(
        scaledPicture(QStringLiteral(":/images/dbackground.png"), width(), height() - kStripHeight));

    m_titleLabel = new QLabel(windowTitle(), this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setGeometry(10, 5, 300, 20);
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleLabel->setStyleSheet(QStringLiteral("font-size:14px;font-family:Microsoft YaHei;color:#5a5b5c;"));

    m_minButton = stripButton(this, "background-image: url(:/images/min_0.png);border: 0px;");
    m_minButton->move(width() - 78, 5);
    connect(m_minButton, &QPushButton::clicked, this, &QWidget::showMinimized);

    m_maxButton = stripButton(this, kMaxStyle);
    m_maxButton->move(width() - 54, 5);
    connect(m_maxButton, &QPushButton::clicked, this, &CBaseDialog::windowsShowMaximized);

    m_closeButton = stripButton(this, "background-image: url(:/images/btn_close.png);border: 0px;");
    m_closeButton->move(width() - 30, 5);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);

    connect(this, &QWidget::windowTitleChanged, this, &CBaseDialog::winTitleChanged);
}

void CBaseDialog::setResizable(bool resizable)
{
    m_resizable = resizable;
}

void CBaseDialog::setFixedSizeAtLeast(const QSize& size)
{
    QSize need;
    if (layout())
        need = layout()->totalMinimumSize() + QSize(0, kStripHeight);
    setFixedSize(size.expandedTo(need));
}

bool CBaseDialog::isResizable() const
{
    return m_resizable;
}

void CBaseDialog::windowsShowMaximized()
{
    if (isMaximized()) {
        showNormal();
        m_maxButton->setStyleSheet(QLatin1String(kMaxStyle));
    } else {
        showMaximized();
        m_maxButton->setStyleSheet(QLatin1String(kNormalStyle));
    }
}

void CBaseDialog::winTitleChanged(QString title)
{
    m_titleLabel->setText(title);
}

void CBaseDialog::resizeEvent(QResizeEvent* event)
{
    const int w = width();
    const int h = height();
    m_titlePicture->setPixmap(scaledPicture(QStringLiteral(":/images/title.png"), w, kStripHeight));
    m_titlePicture->setFixedSize(w, kStripHeight);
    m_titlePicture->move(0, 0);
    m_bodyPicture->setPixmap(scaledPicture(QStringLiteral(":/images/dbackground.png"), w, h - kStripHeight));
    m_bodyPicture->setFixedSize(w, h - kStripHeight);
    m_bodyPicture->move(0, kStripHeight);
    m_minButton->move(w - 78, 5);
    m_maxButton->move(w - 54, 5);
    m_closeButton->move(w - 30, 5);
    QDialog::resizeEvent(event);
}

void CBaseDialog::paintEvent(QPaintEvent* event)
{
    // A set hint hides its button; the base sets both, so plain dialogs show
    // only the close button.
    const Qt::WindowFlags flags = windowFlags();
    m_minButton->setVisible(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    m_maxButton->setVisible(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    m_closeButton->setVisible(!flags.testFlag(Qt::WindowCloseButtonHint));
    m_minButton->move(m_maxButton->isHidden() ? width() - 54 : width() - 78, 5);
    if (layout())
        layout()->setGeometry(QRect(0, kStripHeight, width(), height() - kStripHeight));
    QWidget::paintEvent(event);
}

void CBaseDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint local = event->localPos().toPoint();
    const QPoint global = event->screenPos().toPoint();
    const int x = local.x();
    const int y = local.y();
    m_savedCursor = cursor();

    auto start = [&](int mode, Qt::CursorShape shape) {
        m_dragMode = mode;
        m_dragX = global.x();
        m_dragY = global.y();
        setCursor(shape);
    };

    if (y >= 6 && y <= 29)
        start(Moving, Qt::SizeAllCursor);
    else if (m_resizable) {
        if (y <= 4)
            start(TopEdge, Qt::SizeVerCursor);
        else if (y >= height() - 9)
            start(BottomEdge, Qt::SizeVerCursor);
        else if (x <= 4)
            start(LeftEdge, Qt::SizeHorCursor);
        else if (x >= width() - 4)
            start(RightEdge, Qt::SizeHorCursor);
    }
    QWidget::mousePressEvent(event);
}

void CBaseDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragMode != NoDrag) {
        const QPoint global = event->screenPos().toPoint();
        const int dx = global.x() - m_dragX;
        const int dy = global.y() - m_dragY;

        // A maximised dialog returns to its normal size when dragged.
        m_maxButton->setStyleSheet(QLatin1String(kMaxStyle));
        showNormal();

        switch (m_dragMode) {
        case Moving:
            move(x() + dx, y() + dy);
            break;
        case LeftEdge:
            if (m_resizable) {
                setFixedWidth(width() - dx);
                move(x() + dx, y());
            }
            break;
        case RightEdge:
            if (m_resizable)
                setFixedWidth(width() + dx);
            break;
        case TopEdge:
            if (m_resizable) {
                setFixedHeight(height() - dy);
                move(x(), y() + dy);
            }
            break;
        case BottomEdge:
            if (m_resizable)
                setFixedHeight(height() + dy);
            break;
        default:
            break;
        }
        m_dragX = global.x();
        m_dragY = global.y();
    }
    QWidget::mouseMoveEvent(event);
}

void CBaseDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragMode != NoDrag) {
        m_dragMode = NoDrag;
        setCursor(m_savedCursor);
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace gui
} // namespace ZORVA
