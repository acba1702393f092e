#include "pagepainter.h"

#include "pageimages.h"
#include "templateunit.h"
#include "tradefill.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPainter>

namespace ZORVA {
namespace Print {

PagePainter::PagePainter(QGraphicsScene* scene, const QSizeF& size, const QList<QGraphicsItem*>& leftOut)
    : m_scene(scene)
    , m_leftOut(leftOut)
{
    // A size past the bound paints nothing rather than a page of gigabytes.
    if (isTemplateSidePixels(size.width()) && isTemplateSidePixels(size.height()))
        m_size = QSize(int(size.width()), int(size.height()));
    else
        qDebug() << "page not painted, template size past the bound:" << size;
}

QSizeF PagePainter::templateSize(const QJsonObject& templateObject)
{
    const qreal widthMm = TradeFill::value(templateObject, QStringLiteral("TEMPLATEWIDTH")).toDouble();
    const qreal heightMm = TradeFill::value(templateObject, QStringLiteral("TEMPLATEHEIGHT")).toDouble();
    return QSizeF(widthMm / 10 * kTemplatePixelsPerCm, heightMm / 10 * kTemplatePixelsPerCm);
}

void PagePainter::paint(QPainter* painter, const QPointF& topLeft) const
{
    if (m_size.isEmpty())
        return;
    QList<bool> wasVisible;
    for (QGraphicsItem* item : m_leftOut) {
        wasVisible << item->isVisible();
        item->hide();
    }
    m_scene->clearSelection();
    painter->setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
    const QPointF scale = deviceScale(painter);
    const QRectF target(topLeft.x() * scale.x(), topLeft.y() * scale.y(), m_size.width() * scale.x(),
                        m_size.height() * scale.y());
    m_scene->render(painter, target, QRectF(QPointF(0, 0), QSizeF(m_size)), Qt::KeepAspectRatio);
    for (int i = 0; i < m_leftOut.size(); ++i)
        m_leftOut.at(i)->setVisible(wasVisible.at(i));
}

QImage PagePainter::image() const
{
    if (m_size.isEmpty())
        return QImage();
    QImage page(m_size, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::transparent);
    QPainter painter(&page);
    paint(&painter);
    painter.end();
    return page;
}

QString PagePainter::writeImage(const QString& tradeFolder, int page) const
{
    if (m_size.isEmpty() || tradeFolder.isEmpty())
        return QString();
    const QString file = PageImages::pageFile(tradeFolder, page);
    return PageImages::save(image(), file) ? file : QString();
}

} // namespace Print
} // namespace ZORVA
