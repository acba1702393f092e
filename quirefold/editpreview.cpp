#include "editpreview.h"

#include "expresslistedit.h"
#include "pageimages.h"

#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>

namespace ZORVA {
namespace Print {

EditPreView::EditPreView(PrintType printType, ModelType modelType, QWidget* parent)
    : QDialog(parent)
    , m_modelType(modelType)
    , m_printType(printType)
    , m_previewScene(new QGraphicsScene(this))
    , m_previewView(new QGraphicsView(m_previewScene, this))
    , m_waybillRenderer(new ExpressListEdit(TemplateEditor::RenderMode, ExpressListEdit::UserTemplate, this))
{
    setWindowTitle(tr("模板预览"));
    m_waybillRenderer->hide();
    connect(m_waybillRenderer, &ExpressListEdit::loadJsonObjectFinished, this, &EditPreView::loadJsonObjectFinished);
}

EditPreView::~EditPreView() = default;

void EditPreView::loadJsonObject(QJsonObject& templateObject)
{
    m_template = templateObject;
    QFile file(QStringLiteral("tradelist.config"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QJsonArray trades = QJsonDocument::fromJson(file.readAll()).array();
    if (!isWaybill())
        return;
    m_waybillRenderer->m_mode = TemplateEditor::RenderMode;
    m_waybillRenderer->loadJsonObject(m_template, trades);
}

bool EditPreView::deleteDirectory(const QString&) { return false; }

void EditPreView::loadJsonObjectFinished(QString& id)
{
    m_sampleTradeId = id;
    ++m_pageCount;
}

void EditPreView::printBtnClicked() {}
void EditPreView::windowClose() { close(); }
bool EditPreView::isWaybill() const
{
    return m_modelType == TitleView::PaperWaybill || m_modelType == TitleView::ElectronicWaybill;
}
TemplateEditor* EditPreView::renderer() const { return m_waybillRenderer; }
void EditPreView::mousePressEvent(QMouseEvent* event) { QDialog::mousePressEvent(event); }
void EditPreView::mouseReleaseEvent(QMouseEvent* event) { QDialog::mouseReleaseEvent(event); }
void EditPreView::mouseMoveEvent(QMouseEvent* event) { QDialog::mouseMoveEvent(event); }

} // namespace Print
} // namespace ZORVA
