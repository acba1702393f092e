#ifndef ZORVA_PRINT_WAYBILLRENDERER_H
#define ZORVA_PRINT_WAYBILLRENDERER_H

#include "pageimages.h"
#include "quirefold_global.h"

#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;

namespace ZORVA {
namespace Print {

class BarCode;
class CodeImageMaker;
class DiagramScene;
class PagePainter;

// Fills a waybill template with one trade after another and paints it on any
// painter (image, PDF, printer) without an editor window: its own scene holds
// only the template's items, so no frame lines, guide lines or background
// picture are ever drawn. Pictures given by web address stay empty here.
// Pages are painted by the PagePainter the hidden editors paint with.
class QUIREFOLD_EXPORT WaybillRenderer
{
public:
    WaybillRenderer();
    ~WaybillRenderer();
    WaybillRenderer(const WaybillRenderer&) = delete;
    WaybillRenderer& operator=(const WaybillRenderer&) = delete;

    void setTemplate(const QJsonObject& templateObject);
    void fill(const QJsonObject& trade, const QDateTime& now);

    qreal pixelPerCmX() const { return m_pixelPerCmX; }
    qreal pixelPerCmY() const { return m_pixelPerCmY; }
    // The template's size in canvas pixels, cut to whole pixels.
    QSize pageSize() const;
    // The template's print offsets in millimetres.
    int leftOffset() const { return m_leftOffset; }
    int upOffset() const { return m_upOffset; }

    // The template drawn with its top-left corner at topLeft.
    void paint(QPainter* painter, const QPointF& topLeft = QPointF()) const;
    // The page on a transparent ground.
    QImage pageImage() const;
    // "<trade id>/0.png" in the renderer's own page folder; empty when the id
    // is refused or the file cannot be written.
    QString savePageImage(const QString& tradeId);
    // The folder of the pages it saved, removed when it goes.
    PageFolder& pageFolder() { return m_pageFolder; }

    DiagramScene* scene() const { return m_scene.get(); }

private:
    PagePainter pagePainter() const;

    std::unique_ptr<BarCode> m_barCode;
    std::unique_ptr<CodeImageMaker> m_codeImages;
    std::unique_ptr<DiagramScene> m_scene;
    qreal m_pixelPerCmX;
    qreal m_pixelPerCmY;
    qreal m_templateWidth = 0;
    qreal m_templateHeight = 0;
    int m_leftOffset = 0;
    int m_upOffset = 0;
    QString m_dateFormat;
    PageFolder m_pageFolder;
};

} // namespace Print
} // namespace ZORVA

#endif
