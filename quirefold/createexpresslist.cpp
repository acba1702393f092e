#include "createexpresslist.h"

#include "configexpresslist.h"
#include "control_base/cmessagebox.h"
#include "expresslistedit.h"
#include "pageimages.h"
#include "picturework.h"
#include "printframe.h"
#include "public/DB/sqloperation.h"
#include "public/config/pathsettings.h"
#include "public/config/roaming.h"
#include "securerequest.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTimer>
#include <QUrlQuery>

namespace ZORVA {
namespace Print {

using namespace TemplateLists;

namespace {
const int kPreviewWidth = 695;
const int kPreviewHeight = 485;

QString pointedName(const QString& name)
{
    return QStringLiteral("%1 %2").arg(QChar(0x25BA)).arg(name);
}

// A signature or account may hold "&", "=", "#" or "+": each value goes in fully encoded.
void addItem(QUrlQuery* query, const QString& key, const QString& value)
{
    query->addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
}
} // namespace

CreateExpressList::CreateExpressList(QWidget* parent)
    : QDialog(parent)
{
    setWindowBasics(this, QStringLiteral("新建模板"), QSize(935, 600));
    buildFrame(this, QStringLiteral("新建模板"), Qt::FastTransformation);

    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("m_searchEdit"));
    m_searchEdit->setGeometry(15, 40, 160, 25);
    QPushButton* search = addButton(this, QStringLiteral("搜索"), QRect(180, 40, 55, 25));
    connect(search, &QPushButton::clicked, this, &CreateExpressList::searchButtonClicked);

    const QString account = config::PathSettings().value(QStringLiteral("ServiceAccount"));
    auto* service = new QLabel(this);
    service->setObjectName(QStringLiteral("serviceLabel"));
    service->setGeometry(340, 35, 300, 25);
    service->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    service->setText(QStringLiteral("<font color=#ff0000 size=3>没有模板？</font>&nbsp;&nbsp;<a href='qq'><img "
                                    "src=':/images/qq.png' width=15 height=17></a>&nbsp;&nbsp;&nbsp;")
                     + account.toHtmlEscaped());
    connect(service, &QLabel::linkActivated, this, &CreateExpressList::openLink);

    QPushButton* add = addButton(this, QStringLiteral("添加"), QRect(800, 40, 55, 25));
    add->setObjectName(QStringLiteral("addButton"));
    add->setDefault(true);
    // Return must never add: the button takes no focus, so no key reaches it.
    add->setFocusPolicy(Qt::NoFocus);
    connect(add, &QPushButton::clicked, this, &CreateExpressList::addButtonClicked);
    QPushButton* cancel = addButton(this, QStringLiteral("取消"), QRect(865, 40, 55, 25));
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("m_table"));
    m_table->setGeometry(15, 80, 205, 510);

    auto* separator = new QLabel(this);
    separator->setGeometry(10, 73, 915, 1);
    const QString lineStyle =
        QStringLiteral("QLabel{background: transparent;border: 1px solid #dedede;color:#4a91d9;}");
    separator->setStyleSheet(lineStyle);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("m_nameLabel"));
    m_nameLabel->setGeometry(225, 80, 695, 25);
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_nameLabel->setStyleSheet(lineStyle);
    // A template's name came in a reply: shown as it stands.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QStringLiteral("m_previewLabel"));
    m_previewLabel->setGeometry(225, 105, kPreviewWidth, kPreviewHeight);
    m_previewLabel->setStyleSheet(QStringLiteral("QLabel{background: transparent;}"));
    m_frameLabel = new QLabel(this);
    m_frameLabel->setGeometry(225, 80, 695, 510);
    m_frameLabel->setStyleSheet(QStringLiteral("QLabel{background: transparent;border: 1px solid #808080;}"));
    m_frameLabel->raise();

    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({QStringLiteral("模版名称"), QStringLiteral("选择")});
    m_table->setColumnWidth(0, 145);
    m_table->setColumnWidth(1, 45);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(24);
    m_table->setShowGrid(false);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setMouseTracking(true);
    connect(m_table, &QTableWidget::cellClicked, this, &CreateExpressList::cellClicked);

    QList<QSqlRecord> rows;
    // Unread, the list stays empty and says so once shown (showEvent).
    m_listUnread = sql::sqlOperation::GetInstance()->select(QStringLiteral("t_template"), QString(), rows) < 0;
    m_table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QString name = rows[r].value(QStringLiteral("template_name")).toString();
        setGreyText(m_table, r, 0, name);
        auto* box = new QTableWidgetItem;
        box->setCheckState(Qt::Unchecked);
        box->setData(Qt::UserRole, rows[r].value(QStringLiteral("template_type")).toString());
        m_table->setItem(r, 1, box);
        m_templateNames << name;
        m_imagePaths << rows[r].value(QStringLiteral("url_path")).toString();
    }
    if (!m_templateNames.isEmpty())
        m_nameLabel->setText(pointedName(m_templateNames.first()));

    m_previewEditor = new ExpressListEdit(TemplateEditor::RenderMode, ExpressListEdit::PublicTemplate, this);
    connect(m_previewEditor, &ExpressListEdit::loadJsonObjectFinished, this,
            &CreateExpressList::loadJsonObjectFinished);
    m_previewEditor->hide();

    if (m_table->rowCount() > 0)
        showPreview(0);
}

CreateExpressList::~CreateExpressList() = default;

QUrl CreateExpressList::serviceUrl()
{
    const config::PathSettings settings;
    QUrl url;
    url.setScheme(QStringLiteral("imchat"));
    url.setPath(QStringLiteral("service"));
    QUrlQuery query;
    addItem(&query, QStringLiteral("Uin"), settings.value(QStringLiteral("ServiceAccount")));
    addItem(&query, QStringLiteral("Menu"), QStringLiteral("yes"));
    addItem(&query, QStringLiteral("Service"), QStringLiteral("200"));
    addItem(&query, QStringLiteral("sigT"), settings.value(QStringLiteral("ServiceSigT")));
    url.setQuery(query);
    return url;
}

void CreateExpressList::openLink(QString)
{
    QDesktopServices::openUrl(serviceUrl());
}

void CreateExpressList::searchButtonClicked()
{
    const QString text = m_searchEdit->text();
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const QTableWidgetItem* name = m_table->item(r, 0);
        m_table->setRowHidden(r, !(name && name->text().contains(text, Qt::CaseInsensitive)));
    }
}

void CreateExpressList::cellClicked(int row, int column)
{
    qDebug() << "cellClicked:" << row << column;
    if (column != 1 || row < 0)
        return;
    const QTableWidgetItem* box = m_table->item(row, 1);
    if (!box || box->checkState() != Qt::Checked)
        return;
    showPreview(row);
    showName(row);
}

void CreateExpressList::showPreview(int row)
{
    // A picture still being decoded for an earlier tick is not shown.
    const int turn = ++m_previewTurn;
    const QTableWidgetItem* box = m_table->item(row, 1);
    if (box && box->data(Qt::UserRole).toString() == QLatin1String("1")) {
        previewTemplate(row);
        return;
    }
    const QString file = ZORVA::config::roamingFile(m_imagePaths.value(row));
    if (file.isEmpty())
        return;
    // Decoded and fitted to the preview off the GUI thread.
    decodePictureFileLater(
        this, file,
        [this, turn](const DecodedPicture& result) {
            if (turn == m_previewTurn && !result.image.isNull())
                m_previewLabel->setPixmap(QPixmap::fromImage(result.image));
        },
        [](DecodedPicture& result) {
            if (!result.image.isNull())
                result.image = readyForPixmap(
                    result.image.scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        });
}

void CreateExpressList::showName(int row)
{
    m_nameLabel->setText(pointedName(m_templateNames.value(row)));
}

void CreateExpressList::showPicture(const QPixmap& picture)
{
    m_previewLabel->setPixmap(
        picture.scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void CreateExpressList::previewTemplate(int row)
{
    ++m_previewTurn;
    const QTableWidgetItem* nameItem = m_table->item(row, 0);
    if (!nameItem || nameItem->text().isEmpty())
        return;
    QList<QSqlRecord> rows;
    if (sql::sqlOperation::GetInstance()->select(QStringLiteral("t_template"), QStringLiteral("template_name=?"),
                                                 QVariantList{nameItem->text()}, rows)
        < 0) {
        // Where the preview would be: a box per tick would be too much.
        m_previewLabel->setText(readFailure());
        return;
    }
    if (rows.isEmpty())
        return;
    QJsonObject templateObject = decodeTemplate(rows.first().value(QStringLiteral("template_info")).toString());
    QJsonArray trades;
    if (!readSampleTrades(&trades))
        return;
    m_previewEditor->loadJsonObject(templateObject, trades);
}

void CreateExpressList::loadJsonObjectFinished(QString& tradeID)
{
    const QString folder = m_previewEditor->pageFolder().pagesOf(tradeID);
    if (folder.isEmpty())
        return;
    for (int page = 0;; ++page) {
        const QString file = PageImages::pageFile(folder, page);
        const QPixmap picture(file);
        if (picture.isNull())
            break;
        showPicture(picture);
        QFile::remove(file);
    }
}

void CreateExpressList::addButtonClicked()
{
    m_checkedNames.clear();
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const QTableWidgetItem* box = m_table->item(r, 1);
        const QTableWidgetItem* name = m_table->item(r, 0);
        if (box && name && box->checkState() == Qt::Checked)
            m_checkedNames << name->text();
    }
    if (m_checkedNames.isEmpty()) {
        gui::CMessageBox box(QStringLiteral("信息提示"), QStringLiteral("请选择快递模板"), 0, this);
        box.exec();
        return;
    }
    // Each public template is compared under the name it will be stored under.
    QStringList storedNames;
    bool read = true;
    for (const QString& name : m_checkedNames)
        storedNames << storedTemplateName(name, &read);
    QList<QSqlRecord> rows;
    // Templates it could not compare with are not written over unasked.
    if (!read || sql::sqlOperation::GetInstance()->select(QStringLiteral("t_express_template"), QString(), rows) < 0) {
        gui::showInformation(readFailure(), this);
        return;
    }
    for (const QSqlRecord& row : rows) {
        if (!storedNames.contains(row.value(QStringLiteral("template_name")).toString()))
            continue;
        gui::CMessageBox box(QStringLiteral("信息提示"),
                             QStringLiteral("含有同已建模板重名的新建模板，您可先修改已建模板名称，再新建模板。"
                                            "如果点击确定按钮，将会覆盖原来的模板，确定继续吗？"),
                             QStringList{QStringLiteral("确定"), QStringLiteral("取消")}, 0, this);
        connect(&box, QOverload<QWidget*, QString>::of(&gui::CMessageBox::buttonClicked), this, &CreateExpressList::addBoxBtnClicked);
        box.exec();
        return;
    }
    addAndClose();
}

void CreateExpressList::addBoxBtnClicked(QWidget* box, QString name)
{
    box->close();
    if (name == QStringLiteral("确定"))
        addAndClose();
}

void CreateExpressList::addAndClose()
{
    emit addExpressTemplate(m_checkedNames);
    close();
}

void CreateExpressList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Told once the empty list is on the screen.
    if (m_listUnread)
        QTimer::singleShot(0, this, [this] { gui::showInformation(readFailure(), this); });
}

void CreateExpressList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return)
        return;
    QDialog::keyPressEvent(event);
}

void CreateExpressList::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::WindowStateChange && !isMinimized())
        setWindowState(Qt::WindowActive);
    QDialog::changeEvent(event);
}

void CreateExpressList::mousePressEvent(QMouseEvent* event)
{
    dragPress(this, event, &m_isDragging, &m_lastDragPos);
    QDialog::mousePressEvent(event);
}

void CreateExpressList::mouseMoveEvent(QMouseEvent* event)
{
    dragMove(this, event, m_isDragging, &m_lastDragPos);
    QDialog::mouseMoveEvent(event);
}

void CreateExpressList::mouseReleaseEvent(QMouseEvent* event)
{
    dragRelease(this, &m_isDragging);
    QDialog::mouseReleaseEvent(event);
}

} // namespace Print
} // namespace ZORVA
