#ifndef ZORVA_PRINT_PRINTPREVIEW_H
#define ZORVA_PRINT_PRINTPREVIEW_H

#include "pageimages.h"
#include "quirefold_global.h"
#include "titleview.h"

#include <QDialog>
#include <QJsonArray>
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

// The preview "模板信息" / "打印预览": a template filled with trades, rendered
// to page images by a hidden editor; a packing list can be printed from it.
class QUIREFOLD_EXPORT PrintPreView : public QDialog
{
    Q_OBJECT
public:
    using ModelType = TitleView::ModelType;

    PrintPreView(QJsonObject& templateObject, QJsonArray& trades, ModelType type, QWidget* parent = nullptr);
    // Renders the sample files.
    PrintPreView(ModelType type, QWidget* parent = nullptr);
    ~PrintPreView() override;

    void createPrintImage(QJsonObject& templateObject, QJsonArray& trades);
    void createPrintImage();
    // Removes a folder below the page images' "~temp" with everything in it,
    // and its parents up to "~temp" while they are empty; refuses any other path.
    bool deleteDirectory(const QString& path);
    // The window's page images, in a folder of its own; its editors write there.
    PageFolder& pageFolder() { return m_pageFolder; }

public slots:
    void loadJsonObjectFinished(QString& id);
    void printBtnClicked();
    void windowClose();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildWindow();
    void renderStep();
    bool isWaybill() const;

    ModelType m_modelType;
    QJsonObject m_templateJson;
    QJsonArray m_tradeArray;
    ExpressListEdit* m_expressEdit = nullptr;
    PackingListEdit* m_packingEdit = nullptr;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsView* m_view = nullptr;
    QGraphicsPixmapItem* m_backgroundItem = nullptr;
    PageFolder m_pageFolder;  // its editors' pages
    QString m_lastTradeId;
    bool m_isPrinting = false;
    bool m_isDragging = false;
    QPoint m_lastDragPos;
};

} // namespace Print
} // namespace ZORVA

#endif
