#include "waybillrenderer.h"

#include "barcode.h"
#include "codeimagemaker.h"
#include "diagramscene.h"
#include "itemkeeper.h"
#include "pageimages.h"
#include "templateitems.h"
#include "templateunit.h"
#include "tradefill.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QJsonArray>
#include <QPainter>

namespace ZORVA {
namespace Print {

namespace {

QString text(const QJsonObject& object, const char* key)
{
    return TradeFill::value(object, QString::fromLatin1(key));
}

} // namespace

WaybillRenderer::WaybillRenderer()
    : m_barCode(new BarCode(nullptr))
    , m_scene(new DiagramScene(nullptr))
{
    m_barCode->hide();
    m_pixelPerCmX = kTemplatePixelsPerCm;
    m_pixelPerCmY = kTemplatePixelsPerCm;
    m_codeImages.reset(new CodeImageMaker(m_barCode.get(), kTemplateDpi, m_pixelPerCmY));
}

WaybillRenderer::~WaybillRenderer() = default;

void WaybillRenderer::setTemplate(const QJsonObject& templateObject)
{
    const QList<QGraphicsItem*> items = m_scene->items();
    for (QGraphicsItem* item : items) {
        if (!item->parentItem())
            ItemKeeper::discard(item);
    }
    m_templateWidth = text(templateObject, "TEMPLATEWIDTH").toDouble() / 10 * m_pixelPerCmX;
    m_templateHeight = text(templateObject, "TEMPLATEHEIGHT").toDouble() / 10 * m_pixelPerCmY;
    m_leftOffset = text(templateObject, "LEFTOFFSET").toInt();
    m_upOffset = text(templateObject, "UPOFFSET").toInt();
    const QString format = text(templateObject, "TIMEFORMSET");
    m_dateFormat = format.isEmpty() ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : format;
    m_scene->setSceneRect(0, 0, m_templateWidth, m_templateHeight);

    ItemReader reader(m_scene.get(), m_codeImages.get(), 2);
    reader.readItems(templateObject.value(QStringLiteral("ITEMS")).toArray());
}

void WaybillRenderer::fill(const QJsonObject& trade, const QDateTime& now)
{
    if (trade.isEmpty())
        return;
    TradeFill::fillScene(m_scene.get(), trade, TradeGoods::read(trade), m_dateFormat, now, m_templateWidth,
                         *m_codeImages);
}

QSize WaybillRenderer::pageSize() const
{
    return QSize(int(m_templateWidth), int(m_templateHeight));
}

void WaybillRenderer::paint(QPainter* painter, const QPointF& topLeft) const
{
    const QSize size = pageSize();
    painter->setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
    m_scene->clearSelection();
    const QPointF scale = deviceScale(painter);
    const QRectF target(topLeft.x() * scale.x(), topLeft.y() * scale.y(), size.width() * scale.x(),
                        size.height() * scale.y());
    m_scene->render(painter, target, QRectF(QPointF(0, 0), QSizeF(size)), Qt::KeepAspectRatio);
}

QImage WaybillRenderer::pageImage() const
{
    QImage image(pageSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(&painter);
    painter.end();
    return image;
}

QString WaybillRenderer::savePageImage(const QString& workingFolder, const QString& tradeId) const
{
    const QString folder = PageImages::tradeFolder(workingFolder, tradeId);
    if (folder.isEmpty())
        return QString();
    const QString file = PageImages::pageFile(folder, 0);
    return PageImages::save(pageImage(), file) ? file : QString();
}

} // namespace Print
} // namespace ZORVA
