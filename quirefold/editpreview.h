#ifndef ZORVA_PRINT_EDITPREVIEW_H
#define ZORVA_PRINT_EDITPREVIEW_H

#include "pageimages.h"
#include "quirefold_global.h"
#include "titleview.h"

#include <QDialog>
#include <QJsonObject>
#include <QPoint>
#include <QString>
#include <QStringList>

class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsView;

namespace ZORVA {
namespace Print {

class ExpressListEdit;
class PackingListEdit;
class TemplateEditor;

// The editors' preview "模板预览": the template being edited filled with the
// sample trades of "tradelist.config", the page images one below the other
// over the waybill's background picture; the sample trades can be printed.
class QUIREFOLD_EXPORT EditPreView : public QDialog
{
    Q_OBJECT
public:
    enum PrintType { PrintAtOnce = 0, AskForPrinter = 1 };
    using ModelType = TitleView::ModelType;

    EditPreView(PrintType printType, ModelType modelType, QWidget* parent = nullptr);
    ~EditPreView() override;

    void loadJsonObject(QJsonObject& templateObject);
    // Removes a folder below the page images' "~temp" with everything in it,
    // and its parents up to "~temp" while they are empty; refuses any other path.
    bool deleteDirectory(const QString& path);
    // The window's page images, in a folder of its own; its editors write there.
    PageFolder& pageFolder() { return m_pageFolder; }

    PrintType printType() const { return m_printType; }
    ModelType modelType() const { return m_modelType; }
    // Page images shown so far, over all sample trades.
    int pageCount() const { return m_pageCount; }

public slots:
    void loadJsonObjectFinished(QString& id);
    void printBtnClicked();
    void windowClose();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool isWaybill() const;
    TemplateEditor* renderer() const;

    ModelType m_modelType;
    PrintType m_printType;
    QJsonObject m_template;
    QString m_sampleTradeId;
    QString m_backgroundName;
    QGraphicsScene* m_previewScene = nullptr;
    QGraphicsView* m_previewView = nullptr;
    QGraphicsPixmapItem* m_backgroundItem = nullptr;
    PageFolder m_pageFolder;  // its editors' pages
    ExpressListEdit* m_waybillRenderer = nullptr;
    PackingListEdit* m_packingRenderer = nullptr;
    bool m_dragging = false;
    QPoint m_dragOrigin;
    int m_pageCount = 0;
};

} // namespace Print
} // namespace ZORVA

#endif
