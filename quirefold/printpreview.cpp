#include "printpreview.h"

#include "expresslistedit.h"
#include "packinglistedit.h"
#include "printframe.h"
#include "printlog.h"
#include "control_base/cmessagebox.h"

#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace ZORVA {
namespace Print {

PrintPreView::PrintPreView(QJsonObject& templateObject, QJsonArray& trades, ModelType type, QWidget* parent)
    : QDialog(parent), m_modelType(type)
{
    buildWindow();
    createPrintImage(templateObject, trades);
}

PrintPreView::PrintPreView(ModelType type, QWidget* parent) : QDialog(parent), m_modelType(type)
{
    buildWindow();
    setWindowTitle(isWaybill() ? tr("预览快递单模版") : tr("预览装箱单模版"));
    createPrintImage();
}

// However it closed (Escape too), its page images go with it.
PrintPreView::~PrintPreView() = default;

bool PrintPreView::isWaybill() const
{
    return m_modelType != TitleView::PackingList;
}

void PrintPreView::buildWindow()
{
    setMouseTracking(true);
    PrintFrame::setupWindow(this);
    const int w = width();
    const int h = height();
    const QString title = isWaybill() ? tr("模板信息") : tr("打印预览");
    const PrintFrame::Frame frame = PrintFrame::buildFrame(this, title, 30);
    connect(frame.closeButton, &QPushButton::clicked, this, &PrintPreView::windowClose);
    if (isWaybill()) {
        auto* icon = new QLabel(this);
        icon->setGeometry(40, 45, 30, 30);
        icon->setPixmap(QPixmap(QStringLiteral(":/images/preedit.png")).scaled(30, 30));
        auto* caption = new QLabel(tr("<font style='font-size:18px' color=#000000><b>模板浏览</b></font>"), this);
        caption->setGeometry(80, 45, 80, 30);
    } else {
        auto* print = PrintFrame::makeButton(
            this, QRect(55, 52, 17, 16),
            QStringLiteral("QPushButton{background-image: url(:/images/printgray.png);border: 0px;}"
                           "QPushButton:hover{background-image: url(:/images/printhight.png);border: 0px;}"));
        print->setObjectName(QStringLiteral("printButton"));
        connect(print, &QPushButton::clicked, this, &PrintPreView::printBtnClicked);
        auto* close = PrintFrame::makeButton(this, QRect(85, 50, 20, 20),
                                             QStringLiteral("background-image: url(:/images/close.png);border: 0px"));
        connect(close, &QPushButton::clicked, this, &PrintPreView::windowClose);
    }
    auto* panel = new QLabel(this);
    panel->setGeometry(10, 90, w - 20, h - 100);
    panel->setStyleSheet(QStringLiteral("background-color:rgb(255,255,255);"));

    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, this);
    PrintFrame::setupView(m_view);
    m_view->setGeometry(10, 90, w - 20, h - 102);
    m_backgroundItem = new QGraphicsPixmapItem;
    m_backgroundItem->setPos(0, 0);
    m_backgroundItem->setZValue(0);
    m_scene->addItem(m_backgroundItem);
    m_scene->setSceneRect(0, 0, m_view->width(), m_view->height());

    m_expressEdit = new ExpressListEdit(TemplateEditor::RenderMode, ExpressListEdit::UserTemplate, this);
    m_expressEdit->hide();
    m_packingEdit = new PackingListEdit(TemplateEditor::RenderMode, this);
    m_packingEdit->hide();
    m_expressEdit->setPageFolder(&m_pageFolder);
    m_packingEdit->setPageFolder(&m_pageFolder);
    connect(m_expressEdit, &ExpressListEdit::loadJsonObjectFinished, this, &PrintPreView::loadJsonObjectFinished);
    connect(m_packingEdit, &PackingListEdit::loadJsonObjectFinished, this, &PrintPreView::loadJsonObjectFinished);
    const auto tell = [this] { gui::showInformation(PrintLog::failureText(), this); };
    PrintFrame::tellPrintLogFailure(this, m_expressEdit, tell);
    PrintFrame::tellPrintLogFailure(this, m_packingEdit, tell);
    PrintFrame::finishFrame(frame);
}

void PrintPreView::createPrintImage(QJsonObject& templateObject, QJsonArray& trades)
{
    m_lastTradeId = QStringLiteral("0");
    m_templateJson = templateObject;
    m_tradeArray = trades;
    renderStep();
}

void PrintPreView::createPrintImage()
{
    m_lastTradeId = QStringLiteral("0");
    if (PrintFrame::readSamples(isWaybill(), m_templateJson, m_tradeArray))
        renderStep();
}

void PrintPreView::renderStep()
{
    PrintFrame::runEditor(isWaybill(), m_expressEdit, m_packingEdit, TemplateEditor::RenderMode, m_templateJson,
                          m_tradeArray);
}

void PrintPreView::loadJsonObjectFinished(QString& id)
{
    if (m_isPrinting)
        return;
    m_lastTradeId = id;
    // Each trade on pages of its own, below those before it: never one over another.
    const qreal top = PrintFrame::belowPages(m_scene);
    const int laid = PrintFrame::addPages(m_scene, m_pageFolder.pagesOf(id), true, top);
    if (isWaybill() && (qFuzzyIsNull(top) || laid > 0))
        PrintFrame::showBackground(PrintFrame::backgroundAt(m_scene, m_backgroundItem, top),
                                   m_templateJson.value(QStringLiteral("IMAGENAME")).toString());
}

void PrintPreView::printBtnClicked()
{
    m_isPrinting = true;
    PrintFrame::runEditor(isWaybill(), m_expressEdit, m_packingEdit, TemplateEditor::PrintMode, m_templateJson,
                          m_tradeArray);
}

void PrintPreView::windowClose()
{
    // Only the folders this window's editors wrote go.
    m_pageFolder.remove();
    close();
}

bool PrintPreView::deleteDirectory(const QString& path)
{
    return PrintFrame::deleteDirectory(path);
}

void PrintPreView::mousePressEvent(QMouseEvent* event)
{
    PrintFrame::pressDrag(this, event, m_isDragging, m_lastDragPos);
    QDialog::mousePressEvent(event);
}

void PrintPreView::mouseMoveEvent(QMouseEvent* event)
{
    PrintFrame::moveDrag(this, event, m_isDragging, m_lastDragPos);
    QDialog::mouseMoveEvent(event);
}

void PrintPreView::mouseReleaseEvent(QMouseEvent* event)
{
    PrintFrame::releaseDrag(this, m_isDragging);
    QDialog::mouseReleaseEvent(event);
}

} // namespace Print
} // namespace ZORVA
