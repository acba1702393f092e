#include "waybillrenderer.h"

#include "barcode.h"
#include "codeimagemaker.h"
#include "diagramscene.h"
#include "itemkeeper.h"
#include "pagepainter.h"
#include "templateitems.h"
#include "templateunit.h"
#include "tradefill.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QJsonArray>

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
    const QSizeF size = PagePainter::templateSize(templateObject);
    m_templateWidth = size.width();
    m_templateHeight = size.height();
    m_leftOffset = text(templateObject, "LEFTOFFSET").toInt();
    m_upOffset = text(templateObject, "UPOFFSET").toInt();
    // Read as the editor reads it: the fill takes its separator.
    m_dateFormat = text(templateObject, "TIMEFORMSET");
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

PagePainter WaybillRenderer::pagePainter() const
{
    return PagePainter(m_scene.get(), QSizeF(m_templateWidth, m_templateHeight));
}

QSize WaybillRenderer::pageSize() const
{
    return pagePainter().pageSize();
}

void WaybillRenderer::paint(QPainter* painter, const QPointF& topLeft) const
{
    pagePainter().paint(painter, topLeft);
}

QImage WaybillRenderer::pageImage() const
{
    return pagePainter().image();
}

QString WaybillRenderer::savePageImage(const QString& tradeId)
{
    // A refused size makes no folder.
    const PagePainter painter = pagePainter();
    if (painter.pageSize().isEmpty())
        return QString();
    return painter.writeImage(m_pageFolder.tradeFolder(tradeId), 0);
}

} // namespace Print
} // namespace ZORVA
