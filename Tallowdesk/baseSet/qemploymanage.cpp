#include "qemploymanage.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "baseSet/RoleManget/menutree.h"
#include "baseSet/qemploymanageInfo.h"
#include "baseSet/qemploymanageadd.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/sharedstyle.h"

#include <QShowEvent>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ZORVA {
namespace EmployManage_ui {

namespace {
const char kAdministrator[] = "系统管理员";
// Where the panel hangs over the table, unfolded and folded.
const int kPanelTop = 67;
const int kFoldedPanelTop = 267;

// The record of one listed employee. The password the list may carry is
// never read, so it is never kept.
QStringList employeeRecord(const QJsonObject& entry)
{
    static const char* const keys[] = {"USER_ID", "STATE", "IMG_URL", "AUTH_FLAG", nullptr, "USER_NAME", "ROLE_NAME",
                                       "CREATED_TIME", "ACC_PHONE", "DEPARTMENT", "ROLE_ID"};
    QStringList record;
    for (const char* key : keys)
        record << (key ? gui::textOf(entry, key) : QString());
    return record;
}
} // namespace

QEmployManage::QEmployManage(QWidget* parent)
    : QWidget(parent)
    , m_headerLabels{QString(), QStringLiteral("员工姓名"), QStringLiteral("员工角色"), QStringLiteral("归属部门"),
                     QStringLiteral("创建时间")}
{
    gui::applySharedStyleSheet(this);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(0);
    const struct
    {
        const char* caption;
        QLineEdit** edit;
        const char* name;
    } pairs[] = {{"员工姓名", &m_nameEdit, "m_nameEdit"},
                 {"归属部门", &m_departmentEdit, "m_departmentEdit"},
                 {"手机号码", &m_phoneEdit, "m_phoneEdit"}};
    for (const auto& pair : pairs) {
        auto* caption = new QLabel(QString::fromUtf8(pair.caption), this);
        caption->setFixedWidth(caption->fontMetrics().horizontalAdvance(caption->text()));
        *pair.edit = new QLineEdit(this);
        (*pair.edit)->setObjectName(QLatin1String(pair.name));
        (*pair.edit)->setFixedSize(110, 25);
        filters->addWidget(caption);
        filters->addSpacing(9);
        filters->addWidget(*pair.edit);
        filters->addSpacing(15);
    }
    QPushButton* query = makeButton(QStringLiteral("查询"), "qureyBtn");
    QPushButton* reset = makeButton(QStringLiteral("重置"), "qureyBtn2");
    filters->addWidget(query);
    filters->addSpacing(15);
    filters->addWidget(reset);
    filters->addStretch();

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* actions = new QHBoxLayout;
    QPushButton* add = makeButton(QStringLiteral("添加"), "printExpBtn");
    QPushButton* change = makeButton(QStringLiteral("修改"), "setExpBtn");
    m_deleteBtn = makeButton(QStringLiteral("删除"), "deleteBtn");
    actions->addWidget(add);
    actions->addWidget(change);
    actions->addWidget(m_deleteBtn);
    actions->addStretch();

    m_table = new gui::CTableWidget(true, this);
    m_table->setObjectName(QStringLiteral("m_table"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(line);
    layout->addLayout(actions);
    layout->addWidget(m_table);

    connect(query, &QPushButton::clicked, this, &QEmployManage::qureyBtn_clicked);
    connect(reset, &QPushButton::clicked, this, &QEmployManage::qureyBtn2_clicked);
    connect(add, &QPushButton::clicked, this, &QEmployManage::printExpBtn_clicked);
    connect(change, &QPushButton::clicked, this, &QEmployManage::setExpBtn_clicked);
    connect(m_deleteBtn, &QPushButton::clicked, this, &QEmployManage::deleteBtn_clicked);

    m_table->setShowGrid(true);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setMouseTracking(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_table, &QTableWidget::cellClicked, this, &QEmployManage::cellClicked);
    m_table->setColumnCount(m_headerLabels.size());
    m_table->setHorizontalHeaderLabels(m_headerLabels);
    m_table->verticalHeader()->setDefaultSectionSize(30);
    m_table->setColumnWidth(0, 20);

    m_infoWidget = new EmployManageInfo(this);
    m_infoWidget->setObjectName(QStringLiteral("m_infoWidget"));
    m_infoWidget->setFixedHeight(70);
    m_infoWidget->move(width() - m_infoWidget->width() - 5, kPanelTop);
    m_infoWidget->raise();
    connect(m_infoWidget, &EmployManageInfo::notifyWinSizeChange, this, &QEmployManage::recvWinSizeChange);

    clearList();
    m_client = new Client::CHttpBase(this);
    m_changeClient = new Client::CHttpBase(this);
    m_listGate = new gui::RequestGate(m_client, QStringLiteral("findBasUser"), gui::RequestGate::LatestOnly, this);
    m_changeGate = new gui::RequestGate(m_changeClient, QStringLiteral("findBasUser"), gui::RequestGate::LatestOnly, this);
    m_deleteGate = new gui::RequestGate(m_client, QStringLiteral("updateStateUserInfoBasUser"),
                                        gui::RequestGate::LatestOnly, this);
    m_rightsGate = new gui::RequestGate(m_client, QStringLiteral("findUseMeunBasUser"), gui::RequestGate::LatestOnly, this);
    m_allRightsGate =
        new gui::RequestGate(m_client, QStringLiteral("findAllMenuBasUser"), gui::RequestGate::LatestOnly, this);
    connect(m_listGate, &gui::RequestGate::replied, this, &QEmployManage::recvList);
    connect(m_changeGate, &gui::RequestGate::replied, this, &QEmployManage::recvEmployee);
    connect(m_deleteGate, &gui::RequestGate::replied, this, &QEmployManage::recvDeleted);
    connect(m_deleteGate, &gui::RequestGate::failed, this, &QEmployManage::recvDeleteFailed);
    connect(m_rightsGate, &gui::RequestGate::replied, this, &QEmployManage::recvRights);
    connect(m_allRightsGate, &gui::RequestGate::replied, this, &QEmployManage::recvRights);
}

QPushButton* QEmployManage::makeButton(const QString& text, const char* name)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(55, 25);
    button->setAutoFillBackground(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void QEmployManage::showMessage(const QString& text)
{
    gui::showInformation(text, this);
}

bool QEmployManage::rowTicked(int row) const
{
    const QTableWidgetItem* box = m_table->item(row, 0);
    return box && box->checkState() != Qt::Unchecked;
}

void QEmployManage::clearList()
{
    m_table->clearContents();
    m_table->setHorizontalHeaderLabels(m_headerLabels);
    m_employees.clear();
}

// ---------------------------------------------------------------- listing

void QEmployManage::qureyBtn_clicked()
{
    clearList();
    m_listGate->post(Client::formBody({{QStringLiteral("userName"), m_nameEdit->text()},
                                       {QStringLiteral("department"), m_departmentEdit->text()},
                                       {QStringLiteral("userPhone"), m_phoneEdit->text()}}));
    m_table->viewport()->update();
}

void QEmployManage::qureyBtn2_clicked()
{
    m_nameEdit->clear();
    m_departmentEdit->clear();
    m_phoneEdit->clear();
    qureyBtn_clicked();
}

void QEmployManage::initializationPage()
{
    qureyBtn2_clicked();
}

void QEmployManage::recvRefreshPage()
{
    qureyBtn2_clicked();
}

void QEmployManage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show from the window system (the window restored) is no choosing of the page.
    if (!event->spontaneous())
        qureyBtn2_clicked();
}

void QEmployManage::recvList(const QByteArray& data)
{
    qDebug() << "slot_replyFinished::";
    const QJsonObject reply = gui::replyObject(data);
    if (!gui::replySucceeded(reply))
        return;
    const QJsonObject listData = gui::replyData(reply);
    const int count = gui::textOf(listData, "TOTALCOUNT").toInt();
    if (count < 1)
        return;
    const QJsonArray entries = listData.value(QStringLiteral("ORDERLIST")).toArray();
    clearList();
    // The count is the reply's word: rows are bounded by the list received.
    const int rows = qMin(count, entries.size());
    m_table->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const QStringList record = employeeRecord(entries.at(row).toObject());
        m_employees.append(record);
        auto* box = new QTableWidgetItem;
        box->setCheckState(Qt::Unchecked);
        m_table->setItem(row, 0, box);
        m_table->setItem(row, 1, new QTableWidgetItem(record.at(UserName)));
        const QString role = record.at(RoleName);
        m_table->setItem(row, 2, new QTableWidgetItem(role.isEmpty() ? QString::fromUtf8(kAdministrator) : role));
        m_table->setItem(row, 3, new QTableWidgetItem(record.at(Department)));
        m_table->setItem(row, 4, new QTableWidgetItem(record.at(CreatedTime)));
    }
    m_table->selectRow(0);
    m_table->setFocus();
    cellClicked(0, 0);
}

// ---------------------------------------------------------------- the panel

void QEmployManage::cellClicked(int row, int column)
{
    qDebug() << "QEmployManage::cellClicked" << row << column;
    if (row >= 0 && row < m_employees.size()) {
        const QStringList& record = m_employees.at(row);
        const QString role = record.at(RoleName);
        m_infoWidget->showEmployeeInfo({record.at(ImgUrl), record.at(UserName), record.at(AccPhone),
                                        record.at(Department), role.isEmpty() ? QString::fromUtf8(kAdministrator) : role});
        // Whichever of the two asks, the other's earlier answer is no longer wanted.
        m_rightsGate->dropPending();
        m_allRightsGate->dropPending();
        if (!role.isEmpty())
            m_rightsGate->post(Client::formBody({{QStringLiteral("userId"), record.at(UserId)}}));
        else
            m_allRightsGate->post(QString());
    }
    if (column == 0 && m_table->item(row, 0) && !rowTicked(row))
        m_table->setHeadChecked(false);
}

void QEmployManage::recvRights(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    if (!gui::replySucceeded(reply))
        return;
    baseSet::buildMenuTree(m_infoWidget->m_tree, gui::replyData(reply).value(QStringLiteral("ORDERLIST")).toArray(),
                           baseSet::MenuTreeKind::Plain);
}

void QEmployManage::recvWinSizeChange()
{
    m_infoWidget->move(width() - m_infoWidget->width() - 5, m_infoWidget->m_isExpanded ? kPanelTop : kFoldedPanelTop);
}

void QEmployManage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_table->setHorizontalHeaderLabels(m_headerLabels);
    // The unfolded panel keeps its own height.
    if (!m_infoWidget->m_isExpanded)
        m_infoWidget->setFixedHeight(90);
    recvWinSizeChange();
    const int columns = m_table->columnCount();
    if (columns >= 2) {
        const int width = (m_table->width() - 20) / (columns - 1);
        for (int column = 1; column < columns; ++column)
            m_table->setColumnWidth(column, width);
        m_table->setColumnWidth(0, 20);
    }
}

// ---------------------------------------------------------------- add, change, delete

void QEmployManage::printExpBtn_clicked()
{
    auto* dialog = new qemploymanageadd(this);
    connect(dialog, &qemploymanageadd::closesearch, this, &QEmployManage::qureyBtn_clicked);
    dialog->show();
}

void QEmployManage::setExpBtn_clicked()
{
    QStringList ids;
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (rowTicked(row) && row < m_employees.size())
            ids << m_employees.at(row).at(UserId);
    if (ids.isEmpty()) {
        showMessage(QStringLiteral("请选择要修改的数据！"));
        return;
    }
    if (ids.size() > 1) {
        showMessage(QStringLiteral("请选择单条数据进行修改！"));
        return;
    }
    m_changeGate->post(Client::formBody({{QStringLiteral("userId"), ids.first()}}));
}

void QEmployManage::recvEmployee(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    if (!gui::replySucceeded(reply)) {
        showMessage(gui::replyMessage(reply));
        return;
    }
    const QJsonObject employeeData = gui::replyData(reply);
    if (gui::textOf(employeeData, "TOTALCOUNT").toInt() != 1)
        return;
    const QJsonObject employee = employeeData.value(QStringLiteral("ORDERLIST")).toArray().at(0).toObject();
    if (gui::textOf(employee, "USER_NAME").isEmpty()) {
        showMessage(QStringLiteral("不能修改管理员信息"));
        return;
    }
    auto* dialog = new qemploymanageadd(this);
    connect(dialog, &qemploymanageadd::closesearch, this, &QEmployManage::qureyBtn_clicked);
    dialog->setEmployeeInfo({gui::textOf(employee, "USER_ID"), gui::textOf(employee, "USER_NAME"),
                             gui::textOf(employee, "ACC_PHONE"), gui::textOf(employee, "DEPARTMENT"),
                             gui::textOf(employee, "ROLE_NAME"), gui::textOf(employee, "IMG_URL"),
                             gui::textOf(employee, "ROLE_ID")});
    dialog->show();
}

void QEmployManage::deleteBtn_clicked()
{
    QStringList ids;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (!rowTicked(row) || row >= m_employees.size())
            continue;
        const QStringList& record = m_employees.at(row);
        if (record.at(RoleName).isEmpty()) {
            showMessage(QStringLiteral("所选员工包括超级管理员!"));
            return;
        }
        ids << record.at(UserId);
    }
    if (ids.isEmpty()) {
        showMessage(QStringLiteral("请选择要删除的数据！"));
        return;
    }
    // One press, one delete: the button waits for the answer.
    m_deleteBtn->setEnabled(false);
    m_deleteGate->post(Client::formBody(
        {{QStringLiteral("ids"), ids.join(QLatin1Char(','))}, {QStringLiteral("state"), QStringLiteral("1")}}));
}

void QEmployManage::recvDeleted()
{
    m_deleteBtn->setEnabled(true);
    // Listed again whatever the answer: the list shows what is left.
    qureyBtn_clicked();
}

void QEmployManage::recvDeleteFailed()
{
    m_deleteBtn->setEnabled(true);
}

} // namespace EmployManage_ui
} // namespace ZORVA
