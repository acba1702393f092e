#include "rolemanget.h"
#include "ui_rolemanget.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "baseSet/RoleManget/menutree.h"
#include "baseSet/RoleManget/roleadd.h"
#include "baseSet/roleinfotree.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/floatingwidgetbase.h"
#include "control_base/sharedstyle.h"

#include <QShowEvent>
#include <QDebug>
#include <QHeaderView>
#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace ZORVA {
namespace rolemanget_ui {

namespace {
const char kInfoTitle[] = "信息提示";
} // namespace

rolemanget::rolemanget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_rolemanget)
    , m_headerLabels{QString(), QStringLiteral("角色名称"), QStringLiteral("创建人"), QStringLiteral("创建时间")}
{
    ui->setupUi(this);
    gui::applySharedStyleSheet(this);
    m_table = ui->tableWidget;
    m_table->setHeadCheckable(true);

    for (QPushButton* button : {ui->pushButton_1, ui->pushButton_2, ui->pushButton_3, ui->pushButton_4, ui->pushButton_5}) {
        button->setFixedSize(55, 25);
        button->setAutoFillBackground(true);
        button->setCursor(Qt::PointingHandCursor);
    }
    ui->pushButton_2->hide();

    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setShowGrid(true);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setMouseTracking(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(30);

    connect(ui->pushButton_1, &QPushButton::clicked, this, &rolemanget::qureyBtn_clicked);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &rolemanget::qureyBtn2_clicked);
    connect(ui->pushButton_3, &QPushButton::clicked, this, &rolemanget::AddRoleBtn_clicked);
    connect(ui->pushButton_4, &QPushButton::clicked, this, &rolemanget::ChangeRoleBtn_clicked);
    connect(ui->pushButton_5, &QPushButton::clicked, this, &rolemanget::deleteBtn_clicked);
    connect(m_table, &QTableWidget::cellClicked, this, &rolemanget::cellClicked);

    m_table->setColumnCount(m_headerLabels.size());
    m_table->setHorizontalHeaderLabels(m_headerLabels);

    m_floatWidget = gui::FloatingWidgetBase::around(
        [this](QWidget* panel) { return m_roleInfoTree = new roleinfotree(panel); }, this);
    m_floatWidget->setObjectName(QStringLiteral("m_floatWidget"));
    placePanel(m_floatWidget->width());
    connect(m_floatWidget, &gui::FloatingWidgetBase::notifyWinSizeChange, this, &rolemanget::recvWinSizeChange);

    resetTableHeader();

    m_client = new Client::CHttpBase(this);
    m_listGate = new gui::RequestGate(m_client, QStringLiteral("findAllBasRole"), gui::RequestGate::LatestOnly, this);
    // Only the role in focus shows its rights.
    m_rightsGate =
        new gui::RequestGate(m_client, QStringLiteral("findRoleInfoBasRole"), gui::RequestGate::LatestOnly, this);
    m_deleteGate = new gui::RequestGate(m_client, QStringLiteral("delRoleInfoBasRole"), gui::RequestGate::LatestOnly, this);
    connect(m_listGate, &gui::RequestGate::replied, this, &rolemanget::recvRoles);
    connect(m_rightsGate, &gui::RequestGate::replied, this, &rolemanget::recvRights);
    connect(m_deleteGate, &gui::RequestGate::replied, this, &rolemanget::recvDeleted);
    connect(m_deleteGate, &gui::RequestGate::failed, this, &rolemanget::recvDeleteFailed);
}

rolemanget::~rolemanget()
{
    delete ui;
}

void rolemanget::showMessage(const QString& text)
{
    gui::showInformation(text, this);
}

void rolemanget::resetTableHeader()
{
    m_table->clearContents();
    m_table->setHorizontalHeaderLabels(m_headerLabels);
    m_table->setColumnWidth(0, 20);
}

void rolemanget::placePanel(int panelWidth)
{
    m_floatWidget->move(width() - panelWidth, m_table->y() + m_floatWidget->verticalCentreOffset());
}

bool rolemanget::rowTicked(int row) const
{
    const QTableWidgetItem* box = m_table->item(row, 0);
    return box && box->checkState() != Qt::Unchecked;
}

bool rolemanget::isRoleNameExist(const QString& name) const
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem* cell = m_table->item(row, 1);
        if (cell && cell->text() == name)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- listing

void rolemanget::qureyBtn_clicked()
{
    resetTableHeader();
    m_listGate->post(Client::formBody({{QStringLiteral("roleName"), ui->lineEdit->text()}}));
}

void rolemanget::qureyBtn2_clicked()
{
    ui->lineEdit->clear();
    qureyBtn_clicked();
}

void rolemanget::initializationPage()
{
    qureyBtn2_clicked();
}

void rolemanget::recvRefreshPage()
{
    qureyBtn2_clicked();
}

void rolemanget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show from the window system (the window restored) is no choosing of the page.
    if (!event->spontaneous())
        qureyBtn2_clicked();
}

void rolemanget::recvRoles(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    if (!gui::replySucceeded(reply))
        return;
    const QJsonObject listData = gui::replyData(reply);
    const int total = gui::textOf(listData, "TOTALCOUNT").toInt();
    if (total < 1)
        return;
    const QJsonArray roles = listData.value(QStringLiteral("ORDERLIST")).toArray();
    resetTableHeader();
    m_roleIds.clear();
    // Past the end of the list there are only empty entries, which fill no row.
    const int present = qMin(total, roles.size());
    m_table->setRowCount(present);
    int row = 0;
    for (int i = 0; i < present; ++i) {
        const QJsonObject role = roles.at(i).toObject();
        const QString id = gui::textOf(role, "ROLE_ID");
        if (id.isEmpty())
            continue;
        m_roleIds << id;
        auto* box = new QTableWidgetItem;
        box->setCheckState(Qt::Unchecked);
        m_table->setItem(row, 0, box);
        m_table->setItem(row, 1, new QTableWidgetItem(gui::textOf(role, "ROLE_NAME")));
        m_table->setItem(row, 2, new QTableWidgetItem(gui::textOf(role, "CREATE_USERNAME")));
        m_table->setItem(row, 3, new QTableWidgetItem(gui::textOf(role, "CREATED_TIME")));
        ++row;
    }
    m_table->setRowCount(row);
    if (row > 0) {
        m_table->selectRow(0);
        cellClicked(0, 0);
    }
}

// ---------------------------------------------------------------- the side panel

void rolemanget::cellClicked(int row, int column)
{
    if (row < 0 || !m_table->item(row, 0))
        return;
    if (row < m_roleIds.size()) {
        m_rightsGate->post(Client::formBody({{QStringLiteral("roleId"), m_roleIds.at(row)}}));
        const QTableWidgetItem* name = m_table->item(row, 1);
        m_roleInfoTree->setRoleName(name ? name->text() : QString());
        m_roleInfoTree->m_tree->clear();
    }
    if (column == 0 && !rowTicked(row))
        m_table->setHeadChecked(false);
}

void rolemanget::recvRights(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    if (!gui::replySucceeded(reply))
        return;
    baseSet::buildMenuTree(m_roleInfoTree->m_tree, gui::replyData(reply).value(QStringLiteral("ORDERLIST")).toArray(),
                           baseSet::MenuTreeKind::Plain);
}

void rolemanget::recvWinSizeChange(int width, int)
{
    placePanel(width);
}

void rolemanget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePanel(m_floatWidget->width());
    const int columns = m_table->columnCount();
    if (columns >= 2) {
        const int width = (m_table->width() - 20) / (columns - 1);
        for (int column = 1; column < columns; ++column)
            m_table->setColumnWidth(column, width);
        m_table->setColumnWidth(0, 20);
    }
}

// ---------------------------------------------------------------- add, change, delete

void rolemanget::AddRoleBtn_clicked()
{
    auto* dialog = new RoleAdd_ui::RoleAdd(this, QString(), QString());
    connect(dialog, &RoleAdd_ui::RoleAdd::closesearch, this, &rolemanget::qureyBtn_clicked);
    dialog->show();
}

void rolemanget::ChangeRoleBtn_clicked()
{
    // A change dialog still reading its role's rights is the one for this click.
    if (m_pendingChange && !m_pendingChange->isVisible())
        return;
    int ticked = 0;
    QString name;
    QString id;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (!rowTicked(row))
            continue;
        ++ticked;
        const QTableWidgetItem* cell = m_table->item(row, 1);
        name = cell ? cell->text() : QString();
        id = m_roleIds.value(row);
    }
    if (ticked == 0) {
        showMessage(QStringLiteral("请选择要修改的数据！"));
        return;
    }
    if (ticked > 1) {
        showMessage(QStringLiteral("请选择单条数据进行修改！"));
        return;
    }
    // Not shown here: the dialog shows itself once the role's rights are in.
    auto* dialog = new RoleAdd_ui::RoleAdd(this, name, id);
    connect(dialog, &RoleAdd_ui::RoleAdd::closesearch, this, &rolemanget::qureyBtn_clicked);
    dialog->setWindowTitle(QStringLiteral("修改角色"));
    m_pendingChange = dialog;
}

void rolemanget::deleteBtn_clicked()
{
    QStringList ids;
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (rowTicked(row))
            ids << m_roleIds.value(row);
    if (ids.isEmpty()) {
        showMessage(QStringLiteral("请选择要删除的数据！"));
        return;
    }
    m_delRoleIds = ids.join(QLatin1Char(','));
    gui::CMessageBox box(QString::fromUtf8(kInfoTitle), QStringLiteral("是否要删除所选的信息？"),
                         QStringList{QStringLiteral("是"), QStringLiteral("否")}, 0, nullptr);
    connect(&box, qOverload<QWidget*, QString>(&gui::CMessageBox::buttonClicked), this, &rolemanget::Selectclicked);
    box.exec();
}

void rolemanget::Selectclicked(QWidget* box, QString text)
{
    if (box)
        box->close();
    if (text != QStringLiteral("是"))
        return;
    // One confirmation, one delete: the button waits for the answer.
    ui->pushButton_5->setEnabled(false);
    m_deleteGate->post(Client::formBody({{QStringLiteral("roleIds"), m_delRoleIds}}));
}

void rolemanget::recvDeleted(const QByteArray& data)
{
    ui->pushButton_5->setEnabled(true);
    if (gui::replySucceeded(gui::replyObject(data)))
        qureyBtn_clicked();
}

void rolemanget::recvDeleteFailed()
{
    ui->pushButton_5->setEnabled(true);
}

} // namespace rolemanget_ui
} // namespace ZORVA
