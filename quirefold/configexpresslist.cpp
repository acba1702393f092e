#include "configexpresslist.h"

#include "HttpBase/networkcookie.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/sharedstyle.h"
#include "createexpresslist.h"
#include "expresslistedit.h"
#include "picturework.h"
#include "printpreview.h"
#include "public/DB/sqloperation.h"
#include "public/config/roaming.h"
#include "securerequest.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QShowEvent>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>

namespace ZORVA {
namespace Print {

namespace {
const char kTable[] = "t_express_template";
const char kPublicTable[] = "t_template";
const char kSaveFailed[] = "模板保存失败！";
const char kNoPicture[] = "模板底图尚未下载成功，未能添加：%1。下次登录时将重新下载底图。";
const char kChangedQuestion[] = "该模板在打开编辑后已被修改或删除，继续保存将覆盖这些修改，确定继续吗？";

sql::sqlOperation* database()
{
    return sql::sqlOperation::GetInstance();
}

QString recordText(const QSqlRecord& record, const char* column)
{
    return record.value(QLatin1String(column)).toString();
}

QString jsonText(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

} // namespace

namespace TemplateLists {

void setGreyText(QTableWidget* table, int row, int column, const QString& text)
{
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    item->setText(text);
    item->setForeground(QColor(85, 85, 85));
}

QWidget* buildFrame(QDialog* window, const QString& title, Qt::TransformationMode scaling)
{
    const int width = window->width();
    const int height = window->height();
    const QString transparent = QStringLiteral("background-color:transparent;");

    auto* titlePicture = new QLabel(window);
    titlePicture->setGeometry(0, 0, width, 30);
    titlePicture->setPixmap(
        QPixmap(QStringLiteral(":/images/title.png")).scaled(width, 30, Qt::IgnoreAspectRatio, scaling));
    titlePicture->setStyleSheet(transparent);

    auto* bodyPicture = new QLabel(window);
    bodyPicture->setGeometry(0, 30, width, height - 30);
    bodyPicture->setPixmap(QPixmap(QStringLiteral(":/images/background.png"))
                               .scaled(width, height - 30, Qt::IgnoreAspectRatio, scaling));
    bodyPicture->setStyleSheet(transparent);

    gui::applySharedStyleSheet(window);

    auto* titleLabel = new QLabel(title, window);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setGeometry(10, 5, 300, 20);
    titleLabel->setAlignment(Qt::AlignLeft);
    titleLabel->setStyleSheet(QStringLiteral("font-size:14px;font-family:Microsoft YaHei;color:#5a5b5c;"));

    auto* minButton = new QPushButton(window);
    minButton->setGeometry(width - 54, 5, 24, 24);
    minButton->setAutoDefault(false);
    minButton->setCursor(Qt::PointingHandCursor);
    minButton->setStyleSheet(QStringLiteral("background-image: url(:/images/min_0.png);border: 0px;"));
    minButton->setToolTip(QStringLiteral("最小化"));
    QObject::connect(minButton, &QPushButton::clicked, window, &QWidget::showMinimized);

    auto* closeButton = new QPushButton(window);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setGeometry(width - 30, 5, 24, 24);
    closeButton->setAutoDefault(false);
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setStyleSheet(QStringLiteral("background-image: url(:/images/btn_close.png);border: 0px;"));
    QObject::connect(closeButton, &QPushButton::clicked, window, &QWidget::close);
    return minButton;
}

void setWindowBasics(QDialog* window, const QString& title, const QSize& size)
{
    window->setFixedSize(size);
    window->setWindowTitle(title);
    window->setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
    window->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    window->setAutoFillBackground(true);
    window->setMouseTracking(true);
}

QPushButton* addButton(QDialog* window, const QString& text, const QRect& geometry)
{
    auto* button = new QPushButton(text, window);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void dragPress(QWidget* window, QMouseEvent* event, bool* dragging, QPoint* lastPos)
{
    if (event->button() == Qt::LeftButton && event->pos().y() < 30) {
        *dragging = true;
        *lastPos = event->globalPos();
        window->setCursor(Qt::SizeAllCursor);
    }
}

void dragMove(QWidget* window, QMouseEvent* event, bool dragging, QPoint* lastPos)
{
    if (!dragging)
        return;
    window->move(window->pos() + event->globalPos() - *lastPos);
    *lastPos = event->globalPos();
}

void dragRelease(QWidget* window, bool* dragging)
{
    *dragging = false;
    QApplication::restoreOverrideCursor();
    window->setCursor(Qt::ArrowCursor);
}

QString readFailure()
{
    return QStringLiteral("模板读取失败！");
}

QJsonObject decodeTemplate(const QString& base64)
{
    return QJsonDocument::fromJson(QByteArray::fromBase64(base64.toLatin1())).object();
}

bool readSampleTrades(QJsonArray* trades)
{
    QFile file(QStringLiteral("tradelist.config"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    *trades = QJsonDocument::fromJson(file.readAll()).array();
    return true;
}

} // namespace TemplateLists

using namespace TemplateLists;

namespace {

QString linkText(int row, bool isDefault)
{
    const QString first = isDefault
                              ? QStringLiteral("<font size=3 color=#568bce>默认模板</font>")
                              : QStringLiteral("<a href ='%1+1' style='text-decoration:none;'><font size=3 "
                                               "color=#079cb3>设置默认</font></a>");
    const QString rest = QStringLiteral(
        "<a href ='%1+2' style='text-decoration:none;'><font size=3 color=#079cb3>  预览</font></a>"
        "<a href ='%1+3' style='text-decoration:none;'><font size=3 color=#079cb3>  编辑</font></a>");
    return (first + rest).arg(row);
}

bool showsDefault(const QLabel* label)
{
    return label && label->text().indexOf(QStringLiteral("默认模板"), 1) > 0;
}

QLabel* addLinkLabel(QTableWidget* table, int row, bool isDefault)
{
    const int column = table->columnCount() - 1;
    auto* label = new QLabel(table);
    label->setContentsMargins(3, 0, 0, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFixedSize(table->columnWidth(column) - 20, table->rowHeight(row) - 2);
    label->setText(linkText(row, isDefault));
    table->setCellWidget(row, column, label);
    return label;
}

void renumberLink(QTableWidget* table, int row)
{
    if (auto* label = qobject_cast<QLabel*>(table->cellWidget(row, table->columnCount() - 1)))
        label->setText(linkText(row, showsDefault(label)));
}

void splitLink(const QString& link, int* row, int* action)
{
    const QStringList parts = link.split(QLatin1Char('+'));
    *row = parts.value(0).toInt();
    *action = parts.value(1).toInt();
}

void addCheckItem(QTableWidget* table, int row)
{
    auto* item = new QTableWidgetItem;
    item->setCheckState(Qt::Unchecked);
    table->setItem(row, 0, item);
}

gui::CTableWidget* buildListWindow(QDialog* window, const QString& title, const QStringList& headers)
{
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    setWindowBasics(window, title, QSize(desktop.width() - 300, desktop.height() - 300));
    window->setAttribute(Qt::WA_TranslucentBackground);
    buildFrame(window, title, Qt::SmoothTransformation)->hide();

    auto* table = new gui::CTableWidget(true, window);
    table->setObjectName(QStringLiteral("m_table"));
    table->setStyleSheet(QStringLiteral("QTableWidget{gridline-color: rgb(201, 201, 201);}"));
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->setGeometry(10, 85, window->width() - 20, window->height() - 95);
    // Column 0 holds the box; the named columns share the rest, the links take what is left.
    // The rest lies inside the frame and beside the vertical scroll bar: a list
    // wider than that scrolls sideways when a later cell is made current, and
    // its tick boxes go out of view.
    // The box column may be held wider by the header's least section size.
    table->ensurePolished();
    table->setColumnWidth(0, 25);
    const int rest = table->width() - 2 * table->frameWidth() - table->verticalScrollBar()->sizeHint().width()
                     - table->columnWidth(0);
    const int shared = headers.size() - 2;
    for (int column = 1; column <= shared; ++column)
        table->setColumnWidth(column, rest / (shared + 1));
    table->setColumnWidth(shared + 1, rest - shared * rest / (shared + 1) - (shared == 2 ? 2 : 0));
    return table;
}

void resetTable(gui::CTableWidget* table, const QStringList& headers)
{
    table->clearTable();
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
}

void showMessage(QWidget* parent, const QString& text)
{
    gui::CMessageBox box(QStringLiteral("信息提示"), text, 0, parent);
    box.exec();
}

// The column a list reads each row's identity into.
const char kRowId[] = "template_rowid";

// Every column of a template table with the row's identity in front.
QString selectWithRowId(const QString& dbTable, const QString& condition)
{
    QString sql = QStringLiteral("select rowid as %1, * from %2").arg(QLatin1String(kRowId), dbTable);
    if (!condition.isEmpty())
        sql += QStringLiteral(" where ") + condition;
    return sql;
}

qint64 rowIdOfItem(const QTableWidgetItem* box)
{
    return box ? box->data(Qt::UserRole).toLongLong() : 0;
}

// Deletes the ticked rows, each by its identity while it still holds the
// name shown: a namesake, or a row that took a freed identity, stays.
int deleteTicked(gui::CTableWidget* table, int nameColumn, const QString& dbTable)
{
    int deleted = 0;
    for (int i = 0; i < table->rowCount();) {
        const QTableWidgetItem* box = table->item(i, 0);
        if (box && box->checkState() == Qt::Checked) {
            const QTableWidgetItem* name = table->item(i, nameColumn);
            if (database()->delet(dbTable, QStringLiteral("rowid=? and template_name=?"),
                                  QVariantList{rowIdOfItem(box), name ? name->text() : QString()})
                < 0)
                return -1;
            table->removeRow(i);
            ++deleted;
            continue;
        }
        if (deleted > 0)
            renumberLink(table, i);
        ++i;
    }
    table->setHeadChecked(false);
    return deleted;
}

// A question with "确定" and "取消"; true for "确定". False too when the
// window it stands over went while it was open.
bool confirmed(const QString& text, QWidget* over)
{
    const QPointer<QWidget> alive(over);
    QPointer<gui::CMessageBox> box = new gui::CMessageBox(
        QStringLiteral("信息提示"), text, QStringList{QStringLiteral("确定"), QStringLiteral("取消")}, 0, over);
    bool yes = false;
    QObject::connect(box.data(), QOverload<QWidget*, QString>::of(&gui::CMessageBox::buttonClicked), box.data(),
                     [&yes](QWidget* clicked, const QString& caption) {
                         yes = caption == QStringLiteral("确定");
                         if (clicked)
                             clicked->close();
                     });
    box->exec();
    delete box.data();
    return yes && (!over || alive);
}

// What a save finds in the table before it writes: the row it read as it is
// now, and the other rows of the name it stores.
struct StoredState
{
    bool readThere = false;
    QString readName;
    QString readJson;
    QList<qint64> namesakes;

    bool operator==(const StoredState& other) const
    {
        return readThere == other.readThere && readName == other.readName && readJson == other.readJson
            && namesakes == other.namesakes;
    }
    bool operator!=(const StoredState& other) const { return !(*this == other); }
};

bool lookAt(sql::StatementRunner& runner, const QString& dbTable, const QString& name, qint64 readRowId,
            StoredState* state)
{
    QList<QSqlRecord> rows;
    if (readRowId > 0) {
        if (runner.run({QStringLiteral("select template_name, jason_info from %1 where rowid=?").arg(dbTable),
                        {readRowId}},
                       rows)
            < 0)
            return false;
        state->readThere = !rows.isEmpty();
        if (state->readThere) {
            state->readName = recordText(rows.first(), "template_name");
            state->readJson = recordText(rows.first(), "jason_info");
        }
        rows.clear();
    }
    if (runner.run({QStringLiteral("select rowid from %1 where template_name=? and rowid<>? order by rowid")
                        .arg(dbTable),
                    {name, readRowId}},
                   rows)
        < 0)
        return false;
    for (const QSqlRecord& row : rows)
        state->namesakes << row.value(0).toLongLong();
    return true;
}

// A row's default mark and the group it is the default of.
struct Mark
{
    bool isDefault = false;
    QVariant group;  // null without a group column: the whole table is one group
};

// "In the group": a condition on groupColumn, bound to the group's value.
QString inGroup(const QString& groupColumn)
{
    return groupColumn.isEmpty() ? QStringLiteral("1") : groupColumn + QStringLiteral(" is ?");
}

QVariantList groupValues(const QString& groupColumn, const QVariant& group)
{
    return groupColumn.isEmpty() ? QVariantList() : QVariantList{group};
}

bool sameGroup(const QVariant& a, const QVariant& b)
{
    return a.isNull() == b.isNull() && a.toString() == b.toString();
}

bool readMark(sql::StatementRunner& runner, const QString& dbTable, const QString& groupColumn, qint64 rowId,
              Mark* mark)
{
    QList<QSqlRecord> rows;
    const QString group = groupColumn.isEmpty() ? QStringLiteral("null") : groupColumn;
    if (runner.run({QStringLiteral("select default_isnot, %1 from %2 where rowid=?").arg(group, dbTable), {rowId}},
                   rows)
        < 0)
        return false;
    if (!rows.isEmpty()) {
        mark->isDefault = rows.first().value(0).toInt() == 1;
        mark->group = groupColumn.isEmpty() ? QVariant() : rows.first().value(1);
    }
    return true;
}

// A group that still has rows but no default after a write took its default
// away gets its first row as the default.
bool keepGroupDefault(sql::StatementRunner& runner, const QString& dbTable, const QString& groupColumn,
                      const QVariant& group)
{
    const QString condition = inGroup(groupColumn);
    return runner.write({QStringLiteral("update %1 set default_isnot='1' where rowid=(select min(rowid) from %1 "
                                        "where %2) and not exists (select 1 from %1 where %2 and default_isnot='1')")
                             .arg(dbTable, condition),
                         groupValues(groupColumn, group) + groupValues(groupColumn, group)})
        >= 0;
}

void closeVisible(const QList<QPointer<QWidget>>& windows)
{
    for (QWidget* window : windows) {
        if (window && window->isVisible())
            window->close();
    }
}
} // namespace

TemplateListWindow::TemplateListWindow(const QString& title, const QStringList& headers, const QString& dbTable,
                                       int nameColumn, QWidget* parent)
    : QDialog(parent)
    , m_headers(headers)
    , m_dbTable(dbTable)
    , m_nameColumn(nameColumn)
{
    m_table = buildListWindow(this, title, headers);
    QPushButton* create = addButton(this, QStringLiteral("新建"), QRect(50, 45, 55, 25));
    create->setObjectName(QStringLiteral("createButton"));
    connect(create, &QPushButton::clicked, this, &TemplateListWindow::createButtonClicked);
    QPushButton* remove = addButton(this, QStringLiteral("删除"), QRect(115, 45, 55, 25));
    remove->setObjectName(QStringLiteral("deleteButton"));
    connect(remove, &QPushButton::clicked, this, &TemplateListWindow::deleteButtonClicked);
    connect(m_table, &QTableWidget::cellClicked, this, &TemplateListWindow::cellClicked);
}

TemplateListWindow::~TemplateListWindow() = default;

void TemplateListWindow::fillTable()
{
    if (!readTable())
        showMessage(this, readFailure());
}

bool TemplateListWindow::readTable()
{
    resetTable(m_table, m_headers);
    QList<QSqlRecord> rows;
    // The driver's error is in the debug stream. A read that fails after some
    // rows fails whole (the gateway's rule): no part of the store is shown as all of it.
    if (database()->exec(selectWithRowId(m_dbTable, QString()), QVariantList(), rows) < 0)
        return false;
    m_table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        showRecord(r, rows[r]);
        addRowWidgets(r, rows[r].value(QStringLiteral("default_isnot")).toInt() == 1);
        m_table->item(r, 0)->setData(Qt::UserRole, rows[r].value(QLatin1String(kRowId)).toLongLong());
    }
    m_table->selectRow(0);
    return true;
}

qint64 TemplateListWindow::rowIdOf(int row) const
{
    return rowIdOfItem(m_table->item(row, 0));
}

void TemplateListWindow::addRowWidgets(int row, bool isDefault)
{
    addCheckItem(m_table, row);
    QLabel* label = addLinkLabel(m_table, row, isDefault);
    connect(label, &QLabel::linkActivated, this, &TemplateListWindow::openLink);
}

bool TemplateListWindow::storedTemplate(int row, QSqlRecord* record)
{
    const QTableWidgetItem* nameItem = m_table->item(row, m_nameColumn);
    if (!nameItem || nameItem->text().isEmpty())
        return false;
    QList<QSqlRecord> rows;
    if (database()->exec(selectWithRowId(m_dbTable, QStringLiteral("rowid=? and template_name=?")),
                         QVariantList{rowIdOf(row), nameItem->text()}, rows)
        < 0) {
        showMessage(this, readFailure());
        return false;
    }
    if (rows.isEmpty()) {
        showMessage(this, QStringLiteral("模板不存在！"));
        return false;
    }
    *record = rows.first();
    return true;
}

void TemplateListWindow::markDefault(int row, const QString& groupColumn, int groupTableColumn)
{
    const QTableWidgetItem* nameItem = m_table->item(row, m_nameColumn);
    if (!nameItem)
        return;
    const qint64 rowId = rowIdOf(row);
    // One statement: never two defaults in a group, nor none while the chosen
    // row exists.
    QString condition = QStringLiteral("exists (select 1 from %1 where rowid=? and template_name=?)").arg(m_dbTable);
    QVariantList values{rowId, rowId, nameItem->text()};
    if (!groupColumn.isEmpty()) {
        condition = QStringLiteral("%1 is (select %1 from %2 where rowid=?) and ").arg(groupColumn, m_dbTable)
                    + condition;
        values.insert(1, rowId);
    }
    const int changed = database()->holder()->changedRows(sql::sqlOperation::updateStatement(
        m_dbTable, QStringLiteral("default_isnot=(case when rowid=? then '1' else '0' end)"), condition, values));
    if (!written(changed < 0 ? -1 : 0, QString::fromUtf8(kSaveFailed)))
        return;
    if (changed == 0) {
        showMessage(this, QStringLiteral("模板不存在！"));
        fillTable();
        return;
    }
    showDefault(row, groupTableColumn);
}

void TemplateListWindow::openPreview(int row, TitleView::ModelType type)
{
    QSqlRecord stored;
    if (!storedTemplate(row, &stored))
        return;
    QJsonObject templateObject = decodeTemplate(recordText(stored, "jason_info"));
    QJsonArray trades;
    if (!readSampleTrades(&trades))
        return;
    auto* preview = new PrintPreView(templateObject, trades, type, this);
    // Its two hidden editors go with it when it closes.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    keepWindow(preview);
    preview->show();
}

void TemplateListWindow::keepWindow(QWidget* window)
{
    m_openWindows.removeAll(QPointer<QWidget>());
    m_openWindows.append(window);
    window->move(100, 100);
}

void TemplateListWindow::showDefault(int row, int groupColumn)
{
    const QTableWidgetItem* group = groupColumn < 0 ? nullptr : m_table->item(row, groupColumn);
    const int linkColumn = m_table->columnCount() - 1;
    for (int i = 0; i < m_table->rowCount(); ++i) {
        auto* label = qobject_cast<QLabel*>(m_table->cellWidget(i, linkColumn));
        if (!label)
            continue;
        const QTableWidgetItem* other = groupColumn < 0 ? nullptr : m_table->item(i, groupColumn);
        const bool sameGroup = groupColumn < 0 || (group && other && other->text() == group->text());
        if (i == row)
            label->setText(linkText(row, true));
        else if (showsDefault(label) && sameGroup)
            label->setText(linkText(i, false));
    }
}

bool TemplateListWindow::written(int result, const QString& failure)
{
    if (result >= 0)
        return true;
    showMessage(this, failure);
    fillTable();
    return false;
}

TemplateListWindow::ReadTemplate TemplateListWindow::readTemplate(const QSqlRecord& record)
{
    ReadTemplate read;
    read.rowId = record.value(QLatin1String(kRowId)).toLongLong();
    read.name = recordText(record, "template_name");
    read.json = recordText(record, "jason_info");
    return read;
}

bool TemplateListWindow::storeTemplate(const TemplateWrite& write, const ReadTemplate* read, QWidget* askOver)
{
    const QPointer<TemplateListWindow> self(this);
    const QString failure = QString::fromUtf8(kSaveFailed);
    const qint64 readRowId = read ? read->rowId : 0;
    auto look = [&](StoredState* state) {
        return database()->holder()->runInTransaction([&](sql::StatementRunner& runner) {
            return lookAt(runner, m_dbTable, write.name, readRowId, state);
        });
    };
    // A few rounds at most: another writer changed the table between a look and the write.
    for (int round = 0; round < 3; ++round) {
        StoredState seen;
        if (look(&seen) < 0)
            return written(-1, failure);
        if (read && (!seen.readThere || seen.readName != read->name || seen.readJson != read->json)) {
            if (!confirmed(QString::fromUtf8(kChangedQuestion), askOver ? askOver : this) || !self)
                return false;
        }
        if (read && !seen.namesakes.isEmpty()) {
            if (!confirmed(TemplateEditor::namesakeQuestion(), askOver ? askOver : this) || !self)
                return false;
        }

        const qint64 target =
            !seen.namesakes.isEmpty() ? seen.namesakes.first() : (seen.readThere ? readRowId : qint64(0));
        bool changedMeanwhile = false;
        const int result = database()->holder()->runInTransaction([&](sql::StatementRunner& runner) {
            StoredState now;
            if (!lookAt(runner, m_dbTable, write.name, readRowId, &now))
                return false;
            if (now != seen) {
                changedMeanwhile = true;
                return false;
            }
            if (target == 0) {
                QStringList columns{QStringLiteral("template_name"), QStringLiteral("default_isnot")};
                QVariantList values{write.name, QStringLiteral("0")};
                return runner.write(sql::sqlOperation::insertStatement(m_dbTable, columns + write.columns,
                                                                       values + write.values))
                    >= 0;
            }
            // The row kept is the default when it was and stays in its group,
            // or when the edited row that goes (stored over a namesake) was
            // and the write keeps that row's group: a default never passes to
            // another group, nor goes with a replaced row. A group whose
            // default the write took away gets its first row as the default.
            const bool readGoes = target != readRowId && seen.readThere;
            Mark targetMark;
            Mark readRowMark;
            if (!readMark(runner, m_dbTable, write.groupColumn, target, &targetMark)
                || (readGoes && !readMark(runner, m_dbTable, write.groupColumn, readRowId, &readRowMark)))
                return false;
            const QVariant newGroup = write.groupColumn.isEmpty()
                                          ? QVariant()
                                          : write.values.value(write.columns.indexOf(write.groupColumn));
            const bool keptDefault = (targetMark.isDefault && sameGroup(targetMark.group, newGroup))
                                     || (readRowMark.isDefault && sameGroup(readRowMark.group, newGroup));

            QString assignments = QStringLiteral("template_name=?,default_isnot=?");
            QVariantList values{write.name, keptDefault ? QStringLiteral("1") : QStringLiteral("0")};
            for (int i = 0; i < write.columns.size(); ++i) {
                assignments += QLatin1Char(',') + write.columns.at(i) + QStringLiteral("=?");
                values << write.values.value(i);
            }
            values << target;
            if (runner.write(sql::sqlOperation::updateStatement(m_dbTable, assignments, QStringLiteral("rowid=?"),
                                                                values))
                < 0)
                return false;
            // Stored over a namesake: the row the editor read goes.
            if (readGoes
                && runner.write(
                       sql::sqlOperation::deleteStatement(m_dbTable, QStringLiteral("rowid=?"), {readRowId}))
                       < 0)
                return false;
            for (const Mark& mark : {targetMark, readRowMark}) {
                if (mark.isDefault && !keepGroupDefault(runner, m_dbTable, write.groupColumn, mark.group))
                    return false;
            }
            return true;
        });
        if (changedMeanwhile)
            continue;
        if (!written(result, failure))
            return false;
        fillTable();
        return true;
    }
    return written(-1, failure);
}

void TemplateListWindow::showEvent(QShowEvent* event)
{
    const bool read = readTable();
    QDialog::showEvent(event);
    // Told once the list is on the screen, not over a list half shown.
    if (!read)
        QTimer::singleShot(0, this, [this] { showMessage(this, readFailure()); });
}

void TemplateListWindow::closeEvent(QCloseEvent* event)
{
    closeVisible(m_openWindows);
    QDialog::closeEvent(event);
}

void TemplateListWindow::mousePressEvent(QMouseEvent* event)
{
    dragPress(this, event, &m_isDragging, &m_lastDragPos);
    QDialog::mousePressEvent(event);
}

void TemplateListWindow::mouseMoveEvent(QMouseEvent* event)
{
    dragMove(this, event, m_isDragging, &m_lastDragPos);
    QDialog::mouseMoveEvent(event);
}

void TemplateListWindow::mouseReleaseEvent(QMouseEvent* event)
{
    dragRelease(this, &m_isDragging);
    QDialog::mouseReleaseEvent(event);
}

void TemplateListWindow::openLink(QString link)
{
    qDebug() << metaObject()->className() << "openLink" << link;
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

void TemplateListWindow::deleteButtonClicked()
{
    const int deleted = deleteTicked(m_table, m_nameColumn, m_dbTable);
    if (deleted < 0)
        written(deleted, QStringLiteral("模板删除失败！"));
    else if (deleted == 0)
        showMessage(this, QStringLiteral("未选择模板，请先选择需要删除的模板！"));
}

void TemplateListWindow::cellClicked(int row, int column)
{
    qDebug() << metaObject()->className() << "cellClicked" << row << column;
    if (column != 0 || row < 0)
        return;
    const QTableWidgetItem* box = m_table->item(row, 0);
    if (box && box->checkState() == Qt::Unchecked)
        m_table->setHeadChecked(false);
}

ConfigExpressList::ConfigExpressList(QJsonArray& couriers, QWidget* parent)
    : TemplateListWindow(QStringLiteral("设置快递面单模板"),
                         {QString(), QStringLiteral("快递公司"), QStringLiteral("快递单类型"),
                          QStringLiteral("模板名称"), QStringLiteral("操作")},
                         QString::fromLatin1(kTable), 3, parent)
    , m_expressNetList(couriers)
{
    m_expressTypes << QStringLiteral("货到付款") << QStringLiteral("在线支付") << QStringLiteral("在线支付、货到付款");
}

ConfigExpressList::~ConfigExpressList() = default;

void ConfigExpressList::setNetCookie(QList<QNetworkCookie> cookies)
{
    Cookie::CookieHolder::GetInstance()->setAllCookies(cookies);
}

QString ConfigExpressList::expressType(int mark) const
{
    return m_expressTypes.value(mark);
}

void ConfigExpressList::showRecord(int row, const QSqlRecord& record)
{
    setGreyText(m_table, row, 1, recordText(record, "company_name"));
    setGreyText(m_table, row, 2, recordText(record, "express_type"));
    setGreyText(m_table, row, 3, recordText(record, "template_name"));
}

void ConfigExpressList::setDefaultTemplate(int row)
{
    // One default per courier company.
    markDefault(row, QStringLiteral("company_name"), 1);
}

void ConfigExpressList::previewTemplate(int row)
{
    openPreview(row, TitleView::PaperWaybill);
}

void ConfigExpressList::editTemplate(int row)
{
    QSqlRecord stored;
    if (!storedTemplate(row, &stored))
        return;
    const bool fromPublic = recordText(stored, "template_type") == QLatin1String("1");
    QJsonObject templateObject = decodeTemplate(recordText(stored, "jason_info"));
    QJsonArray couriers = m_expressNetList;
    if (m_editEditor) {
        // The editor before goes: one editor per list, not one per link.
        const QPointer<ExpressListEdit> old(m_editEditor);
        m_editEditor = nullptr;
        old->close();
        if (old && !old->isVisible())
            old->deleteLater();
    }
    m_editEditor = new ExpressListEdit(TemplateEditor::EditMode,
                                       fromPublic ? ExpressListEdit::PublicTemplate : ExpressListEdit::UserTemplate,
                                       this);
    connect(this, &ConfigExpressList::notifyUpdateExpressInfo, m_editEditor, &ExpressListEdit::recvUpdateExpressInfo);
    keepWindow(m_editEditor);
    // The save goes over the row the editor read, and only as it was read.
    const ReadTemplate read = readTemplate(stored);
    const QPointer<ExpressListEdit> editor(m_editEditor);
    connect(m_editEditor, &ExpressListEdit::notifySaveModel, this, [this, read, editor](QString data, int type) {
        if (storeExpressTemplate(data, type, &read, editor))
            emit notifySaveTemplate(data, type);
        else if (editor)
            editor->saveNotStored();
    });
    m_editEditor->loadModelInfo(couriers, templateObject);
    m_editEditor->show();
    m_editEditor->raise();
}

void ConfigExpressList::createButtonClicked()
{
    if (m_templatePicker)
        m_templatePicker->close();
    const QPointer<ConfigExpressList> self(this);
    const QPointer<CreateExpressList> picker = new CreateExpressList(this);
    m_templatePicker = picker;
    m_openWindows.append(picker.data());
    connect(picker, &CreateExpressList::addExpressTemplate, this, &ConfigExpressList::createNewTemplate);
    picker->exec();
    // Done with: the picker and its preview editor go, not one more per click.
    if (picker)
        picker->deleteLater();
    if (self && m_templatePicker == picker.data())
        m_templatePicker = nullptr;
}

void ConfigExpressList::recvUpdateExpressInfo(QJsonArray& jaExpressList)
{
    qDebug() << "ConfigExpressList::recvUpdateExpressInfo";
    m_expressNetList = jaExpressList;
    emit notifyUpdateExpressInfo(jaExpressList);
}

void ConfigExpressList::savePrintTemplate(QString data, int type)
{
    if (storeExpressTemplate(data, type, nullptr, nullptr))
        emit notifySaveTemplate(data, type);
}

bool ConfigExpressList::storeExpressTemplate(const QString& data, int type, const ReadTemplate* read,
                                             QWidget* askOver)
{
    const QJsonObject object = QJsonDocument::fromJson(data.toUtf8()).object();
    bool numeric = false;
    const int mark = jsonText(object, "CODMARK").toInt(&numeric);
    TemplateWrite write;
    write.name = jsonText(object, "TEMPLATENAME");
    write.columns = QStringList{QStringLiteral("jason_info"), QStringLiteral("express_type"),
                                QStringLiteral("company_name"), QStringLiteral("template_type")};
    write.values = QVariantList{QString::fromLatin1(data.toUtf8().toBase64()), expressType(numeric ? mark : 0),
                                jsonText(object, "EXPNETNAME"), QString::number(type)};
    // A company's default never passes to another company.
    write.groupColumn = QStringLiteral("company_name");
    return storeTemplate(write, read, askOver);
}

namespace {
// The size in millimetres of a public template's picture, decoded off the
// GUI thread from its file below the roaming folder; false when it was
// missing, unreadable or refused.
bool publicPictureSize(const QImage& picture, QSize* size)
{
    if (picture.isNull() || picture.dotsPerMeterX() <= 0 || picture.dotsPerMeterY() <= 0)
        return false;
    *size = QSize(qRound(picture.width() * 1000.0 / picture.dotsPerMeterX()),
                  qRound(picture.height() * 1000.0 / picture.dotsPerMeterY()));
    return true;
}
} // namespace

QString ConfigExpressList::publicTemplateJson(const QSqlRecord& row, const QString& name, const QImage& picture)
{
    const QString urlPath = recordText(row, "url_path");
    QString imageName = urlPath;
    imageName.remove(QStringLiteral("template"));

    // A template that names a picture takes its size from it: never stored 0 x 0.
    QSize size(0, 0);
    if (!urlPath.isEmpty() && !publicPictureSize(picture, &size))
        return QString();
    const QString width = QString::number(size.width());
    const QString height = QString::number(size.height());

    QJsonObject object;
    object.insert(QStringLiteral("ID"), recordText(row, "template_id"));
    object.insert(QStringLiteral("TEMPLATENAME"), name);
    object.insert(QStringLiteral("IMAGEPATH"), urlPath);
    object.insert(QStringLiteral("IMAGENAME"), imageName);
    object.insert(QStringLiteral("EXPNETNAME"), recordText(row, "netname"));
    object.insert(QStringLiteral("EXPNETID"), recordText(row, "netid"));
    object.insert(QStringLiteral("CODMARK"), recordText(row, "codmark"));
    object.insert(QStringLiteral("TEMPLATEWIDTH"), width);
    object.insert(QStringLiteral("TEMPLATEHEIGHT"), height);
    object.insert(QStringLiteral("LEFTOFFSET"), QStringLiteral("0"));
    object.insert(QStringLiteral("UPOFFSET"), QStringLiteral("0"));
    object.insert(QStringLiteral("TIMEFORMSET"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    object.insert(QStringLiteral("ITEMS"),
                  QJsonDocument::fromJson(QByteArray::fromBase64(recordText(row, "template_info").toLatin1())).array());
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString TemplateLists::storedTemplateName(const QString& publicName, bool* read)
{
    QList<QSqlRecord> rows;
    if (database()->select(QString::fromLatin1(kPublicTable), QStringLiteral("template_name=?"),
                           QVariantList{publicName}, rows)
        < 0)
        *read = false;
    if (rows.isEmpty() || recordText(rows.first(), "template_type") != QLatin1String("1"))
        return publicName;
    return jsonText(decodeTemplate(recordText(rows.first(), "template_info")), "TEMPLATENAME");
}

void ConfigExpressList::createNewTemplate(QStringList& templateList)
{
    createTemplates(templateList, QStringList());
}

void ConfigExpressList::createTemplates(QStringList names, QStringList withoutPicture)
{
    const QPointer<ConfigExpressList> self(this);
    while (!names.isEmpty()) {
        const QString name = names.takeFirst();
        QList<QSqlRecord> rows;
        if (database()->select(QString::fromLatin1(kPublicTable), QStringLiteral("template_name=?"),
                               QVariantList{name}, rows)
            < 0) {
            showMessage(this, readFailure());
            return;
        }
        if (rows.isEmpty())
            continue;
        const QSqlRecord row = rows.first();
        const QString urlPath = recordText(row, "url_path");
        if (recordText(row, "template_type") != QLatin1String("1") && !urlPath.isEmpty()) {
            // Its size comes from its picture, decoded off the GUI thread; the
            // rest follows from there, and not at all once the list has gone.
            decodePictureFileLater(this, ZORVA::config::roamingFile(urlPath),
                                   [this, row, name, names, withoutPicture](const DecodedPicture& picture) mutable {
                                       const QPointer<ConfigExpressList> self(this);
                                       createTemplate(row, name, picture.image, withoutPicture);
                                       if (self)
                                           createTemplates(names, withoutPicture);
                                   });
            return;
        }
        createTemplate(row, name, QImage(), withoutPicture);
        // A refusal told in a box may have closed the list.
        if (!self)
            return;
    }
    if (!withoutPicture.isEmpty())
        gui::showInformation(QString::fromUtf8(kNoPicture).arg(withoutPicture.join(QStringLiteral("、"))), this);
}

void ConfigExpressList::createTemplate(const QSqlRecord& row, const QString& name, const QImage& picture,
                                       QStringList& withoutPicture)
{
    if (recordText(row, "template_type") == QLatin1String("1")) {
        savePrintTemplate(QString::fromUtf8(QByteArray::fromBase64(recordText(row, "template_info").toLatin1())),
                          ExpressListEdit::PublicTemplate);
        return;
    }
    const QString json = publicTemplateJson(row, name, picture);
    if (json.isEmpty())
        withoutPicture << name;
    else
        savePrintTemplate(json, ExpressListEdit::UserTemplate);
}

} // namespace Print
} // namespace ZORVA
