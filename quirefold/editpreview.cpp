#include "editpreview.h"

#include "expresslistedit.h"
#include "pageimages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ZORVA {
namespace Print {

EditPreView::EditPreView(PrintType printType, ModelType modelType, QWidget* parent)
    : QDialog(parent)
    , m_printType(printType)
    , m_modelType(modelType)
    , m_expressEdit(new ExpressListEdit(TemplateEditor::RenderMode, ExpressListEdit::UserTemplate, this))
{
    setWindowTitle(tr("预览"));
    m_expressEdit->hide();
    auto* pages = new QWidget;
    m_pages = new QVBoxLayout(pages);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(pages);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    connect(m_expressEdit, &ExpressListEdit::loadJsonObjectFinished, this, &EditPreView::showPage);
}

void EditPreView::loadJsonObject(QJsonObject& templateObject)
{
    m_templateObject = templateObject;
    QFile file(QStringLiteral("tradelist.config"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonArray trades = QJsonDocument::fromJson(file.readAll()).array();
    // The packing-list editor is not part of this window yet.
    if (m_modelType != TitleView::PaperWaybill && m_modelType != TitleView::ElectronicWaybill)
        return;
    m_expressEdit->m_mode = TemplateEditor::RenderMode;
    m_expressEdit->loadJsonObject(m_templateObject, trades);
}

void EditPreView::showPage(QString& tradeId)
{
    const QString folder = QDir(QDir::currentPath()).filePath(QStringLiteral("~temp/") + tradeId);
    auto* page = new QLabel;
    page->setPixmap(QPixmap(PageImages::pageFile(folder, 0)));
    m_pages->addWidget(page);
    ++m_pageCount;
}

} // namespace Print
} // namespace ZORVA
