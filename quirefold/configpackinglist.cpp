#include "configpackinglist.h"

#include "configexpresslist.h"
#include "control_base/ctablewidget.h"
#include "packinglistedit.h"
#include "printpreview.h"
#include "public/DB/sqloperation.h"

#include <QCloseEvent>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlRecord>

namespace ZORVA {
namespace Print {

using namespace TemplateLists;

namespace {
const char kTable[] = "t_pack_template";

QStringList headers()
{
    return {QString(), QStringLiteral("模板名称"), QStringLiteral("纸张类型"), QStringLiteral("操作")};
}

sql::sqlOperation* database()
{
    return sql::sqlOperation::GetInstance();
}
} // namespace

ConfigPackingList::ConfigPackingList(QWidget* parent)
    : QDialog(parent)
{
    m_paperTypes << QStringLiteral("A4纸") << QStringLiteral("1/2 A4纸") << QStringLiteral("1/3 A4纸")
                 << QStringLiteral("自定义");
    m_table = buildListWindow(this, QStringLiteral("设置装箱单模板"), headers());

    QPushButton* create = addButton(this, QStringLiteral("新建"), QRect(50, 45, 55, 25));
    create->setObjectName(QStringLiteral("createButton"));
    connect(create, &QPushButton::clicked, this, &ConfigPackingList::createButtonClicked);
    QPushButton* remove = addButton(this, QStringLiteral("删除"), QRect(115, 45, 55, 25));
    remove->setObjectName(QStringLiteral("deleteButton"));
    connect(remove, &QPushButton::clicked, this, &ConfigPackingList::deleteButtonClicked);
    connect(m_table, &QTableWidget::cellClicked, this, &ConfigPackingList::cellClicked);
}

ConfigPackingList::~ConfigPackingList() = default;

QString ConfigPackingList::paperName(int paperType) const
{
    return m_paperTypes.value(paperType);
}

void ConfigPackingList::fillTable()
{
    resetTable(m_table, headers());
    QList<QSqlRecord> rows;
    database()->select(QString::fromLatin1(kTable), QString(), rows);
    m_table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        addCheckItem(m_table, r);
        setGreyText(m_table, r, 1, rows[r].value(QStringLiteral("template_name")).toString());
        setGreyText(m_table, r, 2, paperName(rows[r].value(QStringLiteral("paper_type")).toInt()));
        QLabel* label = addLinkLabel(m_table, r, rows[r].value(QStringLiteral("default_isnot")).toInt() == 1);
        connect(label, &QLabel::linkActivated, this, &ConfigPackingList::openLink);
    }
    m_table->selectRow(0);
}

void ConfigPackingList::showEvent(QShowEvent* event)
{
    fillTable();
    QDialog::showEvent(event);
}

void ConfigPackingList::closeEvent(QCloseEvent* event)
{
    closeVisible(m_openWindows);
    QDialog::closeEvent(event);
}

void ConfigPackingList::mousePressEvent(QMouseEvent* event)
{
    dragPress(this, event, &m_isDragging, &m_lastDragPos);
    QDialog::mousePressEvent(event);
}

void ConfigPackingList::mouseMoveEvent(QMouseEvent* event)
{
    dragMove(this, event, m_isDragging, &m_lastDragPos);
    QDialog::mouseMoveEvent(event);
}

void ConfigPackingList::mouseReleaseEvent(QMouseEvent* event)
{
    dragRelease(this, &m_isDragging);
    QDialog::mouseReleaseEvent(event);
}

void ConfigPackingList::openLink(QString link)
{
    qDebug() << "ConfigPackingList::openLink" << link;
    int row = 0;
    int action = 0;
    splitLink(link, &row, &action);
    if (action == 1)
        setDefaultTemplate(row);
    else if (action == 2)
        previewTemplate(row);
    else
        editTemplate(row);
}

void ConfigPackingList::setDefaultTemplate(int row)
{
    const QTableWidgetItem* nameItem = m_table->item(row, 1);
    if (!nameItem)
        return;
    const QString name = nameItem->text();
    // One statement: never two defaults, nor none while the chosen row exists.
    const int result = database()->update(
        QString::fromLatin1(kTable), QStringLiteral("default_isnot=(case when template_name=? then '1' else '0' end)"),
        QStringLiteral("exists (select 1 from t_pack_template where template_name=?)"), QVariantList{name, name});
    if (result < 0) {
        showMessage(this, QStringLiteral("模板保存失败！"));
        fillTable();
        return;
    }
    for (int i = 0; i < m_table->rowCount(); ++i) {
        auto* label = qobject_cast<QLabel*>(m_table->cellWidget(i, 3));
        if (!label)
            continue;
        if (i == row)
            label->setText(linkText(row, true));
        else if (showsDefault(label))
            label->setText(linkText(i, false));
    }
}

void ConfigPackingList::previewTemplate(int row)
{
    const QTableWidgetItem* nameItem = m_table->item(row, 1);
    if (!nameItem || nameItem->text().isEmpty())
        return;
    QSqlRecord stored;
    if (!findStored(this, QString::fromLatin1(kTable), nameItem->text(), &stored))
        return;
    QJsonObject templateObject = decodeTemplate(stored.value(QStringLiteral("jason_info")).toString());
    QJsonArray trades;
    if (!readSampleTrades(&trades))
        return;
    auto* preview = new PrintPreView(templateObject, trades, TitleView::PackingList, this);
    m_openWindows.append(preview);
    preview->move(100, 100);
    preview->show();
}

void ConfigPackingList::openEditor(PackingListEdit* editor)
{
    m_openWindows.append(editor);
    editor->move(100, 100);
    connect(editor, &PackingListEdit::notifySaveModel, this, &ConfigPackingList::savePrintTemplate);
}

void ConfigPackingList::editTemplate(int row)
{
    const QTableWidgetItem* nameItem = m_table->item(row, 1);
    if (!nameItem || nameItem->text().isEmpty())
        return;
    QSqlRecord stored;
    if (!findStored(this, QString::fromLatin1(kTable), nameItem->text(), &stored))
        return;
    QJsonObject templateObject = decodeTemplate(stored.value(QStringLiteral("jason_info")).toString());
    QJsonArray trades;
    if (m_editEditor) {
        m_editEditor->close();
        m_editEditor = nullptr;
    }
    m_editEditor = new PackingListEdit(TemplateEditor::EditMode, this);
    openEditor(m_editEditor);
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
    m_newEditor = new PackingListEdit(TemplateEditor::EditMode, this);
    openEditor(m_newEditor);
    m_newEditor->show();
    QJsonObject empty;
    QJsonArray trades;
    m_newEditor->loadJsonObject(empty, trades);
}

void ConfigPackingList::deleteButtonClicked()
{
    const int deleted = deleteTicked(m_table, 1, QString::fromLatin1(kTable));
    if (deleted < 0) {
        showMessage(this, QStringLiteral("模板删除失败！"));
        fillTable();
    } else if (deleted == 0) {
        showMessage(this, QStringLiteral("未选择模板，请先选择需要删除的模板！"));
    }
}

void ConfigPackingList::cellClicked(int row, int column)
{
    qDebug() << "ConfigPackingList::cellClicked" << row << column;
    if (column != 0 || row < 0)
        return;
    const QTableWidgetItem* box = m_table->item(row, 0);
    if (box && box->checkState() == Qt::Unchecked)
        m_table->setHeadChecked(false);
}

void ConfigPackingList::savePrintTemplate(QString data)
{
    const QJsonObject object = QJsonDocument::fromJson(data.toUtf8()).object();
    const QString name = object.value(QStringLiteral("TEMPLATENAME")).toString();
    const int paperType = object.value(QStringLiteral("PAGERTYPE")).toString().toInt();
    const QString encoded = QString::fromLatin1(data.toUtf8().toBase64());

    for (int r = 0; r < m_table->rowCount(); ++r) {
        const QTableWidgetItem* nameItem = m_table->item(r, 1);
        if (!nameItem || nameItem->text() != name)
            continue;
        if (database()->update(QString::fromLatin1(kTable), QStringLiteral("jason_info=?,paper_type=?"),
                               QStringLiteral("template_name=?"), QVariantList{encoded, QString::number(paperType), name})
            < 0) {
            showMessage(this, QStringLiteral("模板保存失败！"));
            fillTable();
            return;
        }
        setGreyText(m_table, r, 2, paperName(paperType));
        return;
    }

    const int result = database()->insert(QString::fromLatin1(kTable),
                                          QStringList{"template_name", "paper_type", "default_isnot", "jason_info"},
                                          QVariantList{name, QString::number(paperType), QStringLiteral("0"), encoded});
    qDebug() << "ret=" << result;
    if (result < 0) {
        showMessage(this, QStringLiteral("模板保存失败！"));
        fillTable();
        return;
    }
    const int row = m_table->rowCount();
    m_table->setRowCount(row + 1);
    addCheckItem(m_table, row);
    setGreyText(m_table, row, 1, name);
    setGreyText(m_table, row, 2, paperName(paperType));
    QLabel* label = addLinkLabel(m_table, row, false);
    connect(label, &QLabel::linkActivated, this, &ConfigPackingList::openLink);
}

} // namespace Print
} // namespace ZORVA
