#include "editpreview.h"

#include "expresslistedit.h"
#include "packinglistedit.h"
#include "printframe.h"
#include "printlog.h"
#include "control_base/cmessagebox.h"

#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace ZORVA {
namespace Print {

EditPreView::EditPreView(PrintType printType, ModelType modelType, QWidget* parent)
    : QDialog(parent), m_modelType(modelType), m_printType(printType)
{
    setMouseTracking(true);
    PrintFrame::setupWindow(this);
    setModal(true);
    const int w = width();
    const int h = height();
    const PrintFrame::Frame frame = PrintFrame::buildFrame(this, tr("模板预览"), 29);
    connect(frame.closeButton, &QPushButton::clicked, this, &EditPreView::windowClose);
    auto* print = PrintFrame::makeButton(
        this, QRect(55, 52, 17, 16),
        QStringLiteral("QPushButton{background-image: url(:/images/printgray.png);border: 0px;}"
                       "QPushButton:hover{background-image: url(:/images/printhight.png);border: 0px;}"));
    print->setObjectName(QStringLiteral("printButton"));
    connect(print, &QPushButton::clicked, this, &EditPreView::printBtnClicked);
    auto* close = PrintFrame::makeButton(this, QRect(85, 50, 20, 20),
                                         QStringLiteral("background-image: url(:/images/close.png);border: 0px"));
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QPushButton::clicked, this, &EditPreView::windowClose);
    auto* panel = new QLabel(this);
    panel->setGeometry(10, 90, w - 20, h - 100);
    panel->setStyleSheet(QStringLiteral("background-color:rgb(255,255,255);"));

    m_previewScene = new QGraphicsScene(this);
    m_previewView = new QGraphicsView(m_previewScene, this);
    PrintFrame::setupView(m_previewView);
    m_previewView->setGeometry(10, 90, w - 20, h - 102);
    m_previewScene->setSceneRect(0, 0, m_previewView->width(), m_previewView->height());
    m_backgroundItem = new QGraphicsPixmapItem;
    m_backgroundItem->setPos(0, 0);
    m_backgroundItem->setZValue(0);
    m_previewScene->addItem(m_backgroundItem);

    m_waybillRenderer = new ExpressListEdit(TemplateEditor::RenderMode, ExpressListEdit::UserTemplate, this);
    m_waybillRenderer->hide();
    m_packingRenderer = new PackingListEdit(TemplateEditor::RenderMode, this);
    m_packingRenderer->hide();
    m_waybillRenderer->setPageFolder(&m_pageFolder);
    m_packingRenderer->setPageFolder(&m_pageFolder);
    connect(m_waybillRenderer, &ExpressListEdit::loadJsonObjectFinished, this, &EditPreView::loadJsonObjectFinished);
    connect(m_packingRenderer, &PackingListEdit::loadJsonObjectFinished, this, &EditPreView::loadJsonObjectFinished);
    const auto tell = [this] { gui::showInformation(PrintLog::failureText(), this); };
    PrintFrame::tellPrintLogFailure(this, m_waybillRenderer, tell);
    PrintFrame::tellPrintLogFailure(this, m_packingRenderer, tell);
    PrintFrame::finishFrame(frame);
}

// However it closed (Escape too), its page images go with it.
EditPreView::~EditPreView() = default;

bool EditPreView::isWaybill() const
{
    return m_modelType == TitleView::PaperWaybill || m_modelType == TitleView::ElectronicWaybill;
}

TemplateEditor* EditPreView::renderer() const
{
    if (isWaybill())
        return m_waybillRenderer;
    return m_packingRenderer;
}

void EditPreView::loadJsonObject(QJsonObject& templateObject)
{
    m_template = templateObject;
    QJsonArray trades;
    if (!PrintFrame::readSampleTrades(trades))
        return;
    PrintFrame::runEditor(isWaybill(), m_waybillRenderer, m_packingRenderer, TemplateEditor::RenderMode, m_template,
                          trades);
}

void EditPreView::loadJsonObjectFinished(QString& id)
{
    // Pages are shown only while rendering; a print run reports no pages.
    if (renderer()->m_mode != TemplateEditor::RenderMode)
        return;
    m_sampleTradeId = id;
    m_backgroundName = m_template.value(QStringLiteral("IMAGENAME")).toString();
    // The images stay until the window closes and removes its folders. Each
    // trade on pages of its own, below those before it: never one over another.
    const qreal top = PrintFrame::belowPages(m_previewScene);
    const int laid = PrintFrame::addPages(m_previewScene, m_pageFolder.pagesOf(id), false, top);
    m_pageCount += laid;
    if (isWaybill() && (qFuzzyIsNull(top) || laid > 0))
        PrintFrame::showBackground(PrintFrame::backgroundAt(m_previewScene, m_backgroundItem, top), m_backgroundName);
}

void EditPreView::printBtnClicked()
{
    QJsonArray trades;
    if (!PrintFrame::readSampleTrades(trades))
        return;
    TemplateEditor* editor = renderer();
    if (m_printType == AskForPrinter) {
        QPrinter printer(QPrinter::HighResolution);
        QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, this);
        dialog->setWindowTitle(tr("打印"));
        QPointer<EditPreView> self(this);
        const int answer = dialog->exec();
        if (!self)
            return;
        delete dialog.data();
        if (answer != QDialog::Accepted)
            return;
        editor->m_printerName = printer.printerName();
    }
    PrintFrame::runEditor(isWaybill(), m_waybillRenderer, m_packingRenderer, TemplateEditor::PrintMode, m_template,
                          trades);
}

void EditPreView::windowClose()
{
    // Only the folders this window's editors wrote go.
    m_pageFolder.remove();
    close();
}

bool EditPreView::deleteDirectory(const QString& path)
{
    return PrintFrame::deleteDirectory(path);
}

void EditPreView::mousePressEvent(QMouseEvent* event)
{
    PrintFrame::pressDrag(this, event, m_dragging, m_dragOrigin);
    QDialog::mousePressEvent(event);
}

void EditPreView::mouseMoveEvent(QMouseEvent* event)
{
    PrintFrame::moveDrag(this, event, m_dragging, m_dragOrigin);
    QDialog::mouseMoveEvent(event);
}

void EditPreView::mouseReleaseEvent(QMouseEvent* event)
{
    PrintFrame::releaseDrag(this, m_dragging);
    QDialog::mouseReleaseEvent(event);
}

} // namespace Print
} // namespace ZORVA
