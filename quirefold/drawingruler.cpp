#include "drawingruler.h"

#include "templateunit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QScreen>

namespace ZORVA {
namespace Print {

namespace {
const int kBand = 27;
}

DrawingRuler::DrawingRuler(QWidget* parent)
    : QWidget(parent)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize desktop = screen ? screen->virtualSize() : QSize(1024, 768);
    setFixedSize(desktop.width() - 200, desktop.height() - 200);
    setWindowTitle(QStringLiteral("绘制坐标"));
    setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
    setWindowFlags(Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    // The ruler measures the page, which is in template pixels.
    m_pixelPerCmX = kTemplatePixelsPerCm;
    m_pixelPerCmY = kTemplatePixelsPerCm;
}

void DrawingRuler::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    const QFontMetrics metrics = painter.fontMetrics();
    const int ascent = metrics.ascent();
    const int fontHeight = metrics.ascent() + metrics.descent();
    painter.translate(kBand, kBand);
    painter.setPen(QPen(Qt::black, 1));
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);

    const int w = width();
    const int h = height();
    const qreal mmX = m_pixelPerCmX / 10;
    const qreal mmY = m_pixelPerCmY / 10;

    painter.drawLine(0, 0, w, 0);
    for (int i = 0; i <= (w / m_pixelPerCmX) * 10; ++i) {
        const qreal x = i * mmX;
        const int m = int(i - m_offsetX / mmX);
        int length = 2;
        if (m == 0) {
            length = 4;
        } else if (m % 10 == 0) {
            length = 6;
            const QString label = QString::number(m / 10);
            painter.drawText(QPoint(int(x - metrics.horizontalAdvance(label) / 2 + 1), 3 - fontHeight), label);
        } else if (m % 5 == 0) {
            length = 4;
        }
        painter.drawLine(int(x), -length, int(x), 0);
    }

    painter.drawLine(0, 0, 0, h);
    const QString unit = QStringLiteral("(cm)");
    painter.drawText(QPoint(10 - metrics.horizontalAdvance(unit), -10), unit);
    for (int i = 0; i <= (h / m_pixelPerCmY) * 10; ++i) {
        const qreal y = i * mmY;
        const int m = int(i - m_offsetY / mmY);
        int length = 2;
        if (m % 10 == 0) {
            length = 6;
            const QString label = QString::number(m / 10);
            painter.drawText(QPoint(-6 - metrics.horizontalAdvance(label), int(fontHeight / 2 + y - ascent + 8)),
                             label);
        } else if (m % 5 == 0) {
            length = 4;
        }
        painter.drawLine(-length, int(y), 0, int(y));
    }
}

} // namespace Print
} // namespace ZORVA
