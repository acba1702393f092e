#include "configpackinglist.h"

#include "control_base/ctablewidget.h"
#include "packinglistedit.h"

#include <QDebug>
#include <QPointer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>

namespace ZORVA {
namespace Print {

using namespace TemplateLists;

namespace {
const char kTable[] = "t_pack_template";
} // namespace

ConfigPackingList::ConfigPackingList(QWidget* parent)
    : TemplateListWindow(QStringLiteral("设置装箱单模板"),
                         {QString(), QStringLiteral("模板名称"), QStringLiteral("纸张类型"), QStringLiteral("操作")},
                         QString::fromLatin1(kTable), 1, parent)
{
    m_paperTypes << QStringLiteral("A4纸") << QStringLiteral("1/2 A4纸") << QStringLiteral("1/3 A4纸")
                 << QStringLiteral("自定义");
}

ConfigPackingList::~ConfigPackingList() = default;

QString ConfigPackingList::paperName(int paperType) const
{
    return m_paperTypes.value(paperType);
}

void ConfigPackingList::showRecord(int row, const QSqlRecord& record)
{
    setGreyText(m_table, row, 1, record.value(QStringLiteral("template_name")).toString());
    setGreyText(m_table, row, 2, paperName(record.value(QStringLiteral("paper_type")).toInt()));
}

void ConfigPackingList::setDefaultTemplate(int row)
{
    // One default among them all.
    markDefault(row, QString(), -1);
}

void ConfigPackingList::previewTemplate(int row)
{
    openPreview(row, TitleView::PackingList);
}

PackingListEdit* ConfigPackingList::openEditor(const QSqlRecord* stored)
{
    auto* editor = new PackingListEdit(TemplateEditor::EditMode, this);
    keepWindow(editor);
    // An edit's save goes over the row the editor read, and only as it was read.
    const bool edit = stored != nullptr;
    const ReadTemplate read = edit ? readTemplate(*stored) : ReadTemplate();
    const QPointer<PackingListEdit> guarded(editor);
    connect(editor, &PackingListEdit::notifySaveModel, this, [this, edit, read, guarded](QString data) {
        if (!storePackingTemplate(data, edit ? &read : nullptr, guarded) && guarded)
            guarded->saveNotStored();
    });
    return editor;
}

void ConfigPackingList::editTemplate(int row)
{
    QSqlRecord stored;
    if (!storedTemplate(row, &stored))
        return;
    QJsonObject templateObject = decodeTemplate(stored.value(QStringLiteral("jason_info")).toString());
    QJsonArray trades;
    if (m_editEditor) {
        // The editor before goes: one editor per list, not one per link.
        const QPointer<PackingListEdit> old(m_editEditor);
        m_editEditor = nullptr;
        old->close();
        if (old && !old->isVisible())
            old->deleteLater();
    }
    m_editEditor = openEditor(&stored);
    m_editEditor->loadJsonObject(templateObject, trades);
    m_editEditor->show();
    m_editEditor->raise();
}

void ConfigPackingList::createButtonClicked()
{
    if (m_newEditor && m_newEditor->isVisible()) {
        m_newEditor->move(100, 100);
        m_newEditor->showNormal();
        m_newEditor->raise();
        return;
    }
    // The editor closed before goes: one per list, not one kept per click.
    if (m_newEditor)
        m_newEditor->deleteLater();
    m_newEditor = openEditor(nullptr);
    m_newEditor->show();
    QJsonObject empty;
    QJsonArray trades;
    m_newEditor->loadJsonObject(empty, trades);
}

void ConfigPackingList::savePrintTemplate(QString data)
{
    storePackingTemplate(data, nullptr, nullptr);
}

bool ConfigPackingList::storePackingTemplate(const QString& data, const ReadTemplate* read, QWidget* askOver)
{
    const QJsonObject object = QJsonDocument::fromJson(data.toUtf8()).object();
    TemplateWrite write;
    write.name = object.value(QStringLiteral("TEMPLATENAME")).toString();
    write.columns = QStringList{QStringLiteral("jason_info"), QStringLiteral("paper_type")};
    write.values = QVariantList{QString::fromLatin1(data.toUtf8().toBase64()),
                                QString::number(object.value(QStringLiteral("PAGERTYPE")).toString().toInt())};
    // The default mark stays as it is.
    return storeTemplate(write, read, askOver);
}

} // namespace Print
} // namespace ZORVA
