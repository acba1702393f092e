#include "myexpress.h"
#include "ui_myexpress.h"

#include "HomePage/addexpactivitydetail.h"
#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "baseSet/MyExpress/addreceiverdialog.h"
#include "baseSet/MyExpress/expressmessage.h"
#include "control_base/cmessagebox.h"
#include "control_base/servtypedialog.h"
#include "control_base/sharedstyle.h"

#include <QShowEvent>
#include <QCursor>
#include <QDebug>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace ZORVA {
namespace baseSet {

namespace {

const char kListAction[] = "getCommonExpSetExpress";
const char kMoneyAction[] = "getConsumeWayConsumeManageAction";
const char kCheckAction[] = "checkExpIsDeleteSetExpress";
const char kDeleteAction[] = "deleteShopExpMembersSetExpress";

QString serviceLink(const QString& typeText, int row)
{
    return QStringLiteral("<a href ='%1+%2' style='text-decoration:none;'><font color=#057e90>%1</font></a>")
        .arg(typeText.toHtmlEscaped(), QString::number(row));
}

QTableWidgetItem* textItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setToolTip(gui::CMessageBox::plainText(text));
    return item;
}

} // namespace

MyExpress::MyExpress(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_MyExpress)
{
    ui->setupUi(this);
    gui::applySharedStyleSheet(this);
    initTable();
    initConnect();

    m_expClient = new Client::CHttpBase(this);
    m_delClient = new Client::CHttpBase(this);
    m_moneyClient = new Client::CHttpBase(this);
    m_checkClient = new Client::CHttpBase(this);
    connect(m_expClient, &Client::CHttpBase::signReadNumbers, this, &MyExpress::ParseJSONofExpList);
    connect(m_delClient, &Client::CHttpBase::signReadNumbers, this, &MyExpress::ParseJSONofDelRes);
    connect(m_moneyClient, &Client::CHttpBase::signReadNumbers, this, &MyExpress::ParseJSONofMoney);
    connect(m_checkClient, &Client::CHttpBase::signReadNumbers, this, &MyExpress::ParseJSONofCheckExp);
    connect(m_delClient, &Client::CHttpBase::signRequestFailed, this, &MyExpress::deleteFailed);
    connect(m_checkClient, &Client::CHttpBase::signRequestFailed, this, &MyExpress::deleteFailed);
    connect(ui->moneylbl, &QLabel::linkActivated, this, &MyExpress::linkActivated);

    // Kept for the page's life: a pair per showing would pile up hidden
    // dialogs until the page goes. Each matches its replies to its requests.
    m_servTypeDlg = new control_base::servtypedialog(this);
    m_servTypeDlg->setModal(true);
    connect(m_servTypeDlg, &control_base::servtypedialog::Selectfinished, this, &MyExpress::ModifyServiceType);
    m_addReceiverDlg = new ::ZORVA::MyExpress::addreceiverdialog(this);
    m_addReceiverDlg->setModal(true);
    connect(m_addReceiverDlg, &::ZORVA::MyExpress::addreceiverdialog::saveSuccess, this, &MyExpress::saveSuccess);
}

MyExpress::~MyExpress()
{
    delete ui;
}

void MyExpress::initTable()
{
    for (QPushButton* button : {ui->Btn_add, ui->Btn_delete, ui->Btn_modify}) {
        button->setFixedSize(93, 27);
        button->setCursor(Qt::PointingHandCursor);
    }
    ui->myExpTable->setColumnCount(6);
    ui->myExpTable->setHorizontalHeaderLabels({QString(), QStringLiteral("快递公司"), QStringLiteral("所属站点"),
                                               QStringLiteral("收派员姓名"), QStringLiteral("收派员手机"),
                                               QStringLiteral("服务范围")});
    ui->myExpTable->horizontalHeader()->setMinimumSectionSize(35);
    ui->myExpTable->setColumnWidth(0, 35);
}

void MyExpress::initConnect()
{
    connect(ui->myExpTable, &QTableWidget::cellClicked, this, &MyExpress::CellClicked);
    connect(ui->Btn_add, &QPushButton::clicked, this, &MyExpress::AddBtn_clicked);
    connect(ui->Btn_delete, &QPushButton::clicked, this, &MyExpress::DeleteBtn_clicked);
    connect(ui->Btn_modify, &QPushButton::clicked, this, &MyExpress::ModifyBtn_clicked);
}

void MyExpress::post(Client::CHttpBase* client, const QString& action, const QString& body)
{
    client->startRequest(expressActionUrl(action), body, QString());
}

void MyExpress::showEvent(QShowEvent* event)
{
    // A show from the window system (the window restored) is no choosing of the page.
    if (!event->spontaneous()) {
        clearActivityInfo();
        getCommonExp();
        getConsumeWay();
    }
    QWidget::showEvent(event);
}

void MyExpress::recvTabBarClick(int tabIndex)
{
    if (tabIndex != 0)
        return;
    getCommonExp();
    getConsumeWay();
}

void MyExpress::getCommonExp()
{
    post(m_expClient, QLatin1String(kListAction), QString());
}

void MyExpress::getConsumeWay()
{
    post(m_moneyClient, QLatin1String(kMoneyAction), QString());
}

void MyExpress::checkExpIsDelete(const QString& ids)
{
    post(m_checkClient, QLatin1String(kCheckAction), Client::formBody({{QStringLiteral("shopExpIds"), ids}}));
}

void MyExpress::deleteShopExpMembers(const QString& ids)
{
    post(m_delClient, QLatin1String(kDeleteAction), Client::formBody({{QStringLiteral("shopExpIds"), ids}}));
}

QString MyExpress::serviceTypeText(const QString& type)
{
    if (type == QLatin1String("0"))
        return QStringLiteral("货到付款");
    if (type == QLatin1String("2"))
        return QStringLiteral("货到付款、在线支付");
    return QStringLiteral("在线支付");
}

void MyExpress::ParseJSONofExpList(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    // A failed answer leaves the list and its rows as they were.
    if (!gui::replySucceeded(reply))
        return;
    m_expList.clear();
    const QJsonArray list = gui::replyData(reply).value(QStringLiteral("LISTEXP")).toArray();
    resetTableRows(list.size());
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject entry = list.at(i).toObject();
        zorva_commonexp_t exp;
        exp.expNetName = gui::textOf(entry, "EXP_NET_NAME");
        exp.expSiteName = gui::textOf(entry, "EXP_SITE_NAME");
        exp.memberName = gui::textOf(entry, "MEMBER_NAME");
        exp.memberPhone = gui::textOf(entry, "MEMBER_PHONE");
        exp.goodsPaymentStatus = gui::textOf(entry, "GOODS_PAYMENT_STATUS");
        exp.serviceType = gui::textOf(entry, "SERVICE_TYPE");
        exp.expNetId = gui::textOf(entry, "EXP_NET_ID");
        exp.id = gui::textOf(entry, "ID");
        setTableRow(exp, i);
        m_expList.append(exp);
    }
    if (!list.isEmpty())
        ui->myExpTable->selectRow(0);
}

void MyExpress::resetTableRows(int count)
{
    ui->myExpTable->clearTable();
    ui->myExpTable->setRowCount(count);
}

void MyExpress::setTableRow(const zorva_commonexp_t& exp, int row)
{
    auto* box = new QTableWidgetItem;
    box->setCheckState(Qt::Unchecked);
    ui->myExpTable->setItem(row, 0, box);
    ui->myExpTable->setItem(row, 1, textItem(exp.expNetName));
    ui->myExpTable->setItem(row, 2, textItem(exp.expSiteName));
    ui->myExpTable->setItem(row, 3, textItem(exp.memberName));
    ui->myExpTable->setItem(row, 4, textItem(exp.memberPhone));
    const QString typeText = serviceTypeText(exp.serviceType);
    if (exp.goodsPaymentStatus == QLatin1String("0")) {
        auto* link = new QLabel(serviceLink(typeText, row));
        link->setObjectName(QStringLiteral("serviceLink"));
        link->setTextFormat(Qt::RichText);
        link->setOpenExternalLinks(false);
        link->setToolTip(typeText);
        connect(link, &QLabel::linkActivated, this, &MyExpress::RecvServiceLinkActivated);
        ui->myExpTable->setCellWidget(row, 5, link);
    } else {
        ui->myExpTable->setItem(row, 5, textItem(typeText));
    }
}

void MyExpress::CellClicked(int row, int column)
{
    if (column != 0)
        return;
    const QTableWidgetItem* clicked = ui->myExpTable->item(row, 0);
    if (!clicked)
        return;
    const Qt::CheckState state = clicked->checkState();
    for (int r = 0; r < ui->myExpTable->rowCount(); ++r) {
        const QTableWidgetItem* item = ui->myExpTable->item(r, 0);
        if (item && item->checkState() != state) {
            ui->myExpTable->setHeadChecked(false);
            return;
        }
    }
    ui->myExpTable->setHeadChecked(state != Qt::Unchecked);
}

// Rows past the list (the table may hold rows the list never had) count
// for nothing.
QString MyExpress::getCheckedIds(int& count) const
{
    QStringList ids;
    const int rows = qMin(ui->myExpTable->rowCount(), m_expList.size());
    for (int row = 0; row < rows; ++row) {
        const QTableWidgetItem* item = ui->myExpTable->item(row, 0);
        if (item && item->checkState() != Qt::Unchecked) {
            ids << m_expList.at(row).id;
            ++count;
        }
    }
    return ids.join(QLatin1Char(','));
}

void MyExpress::AddBtn_clicked()
{
    m_addReceiverDlg->PrepareAdd();
    m_addReceiverDlg->show();
}

void MyExpress::ModifyBtn_clicked()
{
    int count = 0;
    const QString ids = getCheckedIds(count);
    if (ids.isEmpty()) {
        gui::showInformation(QStringLiteral("请选择要修改的合作收派员"), this);
    } else if (count < 2) {
        m_addReceiverDlg->PrepareModify(ids);
        m_addReceiverDlg->show();
    } else {
        gui::showInformation(QStringLiteral("请选择一个快递网络进行编辑"), this);
    }
}

void MyExpress::DeleteBtn_clicked()
{
    int count = 0;
    m_delIds = getCheckedIds(count);
    if (m_delIds.isEmpty()) {
        gui::showInformation(QStringLiteral("请选择要删除的合作收派员"), this);
        return;
    }
    // One delete at a time: the button waits for the end of this one.
    ui->Btn_delete->setEnabled(false);
    checkExpIsDelete(m_delIds);
}

void MyExpress::deleteFailed()
{
    ui->Btn_delete->setEnabled(true);
}

void MyExpress::ParseJSONofCheckExp(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    const QString flag = gui::textOf(gui::replyData(reply), "FLAG");
    if (!gui::replySucceeded(reply) || (flag != QLatin1String("true") && flag != QLatin1String("false"))) {
        ui->Btn_delete->setEnabled(true);
        return;
    }
    if (flag == QLatin1String("true")) {
        QPointer<MyExpress> alive(this);
        QPointer<QMessageBox> box = new QMessageBox(
            QMessageBox::Information, QStringLiteral("信息提示"),
            QStringLiteral(" 您的常用快递在快递分区或运价管理中正在使用，确定强制删除吗？ "),
            QMessageBox::Ok | QMessageBox::Cancel, this);
        box->button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        box->button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
        const int answer = box->exec();
        if (!alive)
            return;
        delete box.data();
        if (answer != QMessageBox::Ok) {
            ui->Btn_delete->setEnabled(true);
            return;
        }
    }
    deleteShopExpMembers(m_delIds);
}

void MyExpress::ParseJSONofDelRes(const QByteArray& data)
{
    ui->Btn_delete->setEnabled(true);
    const QJsonObject reply = gui::replyObject(data);
    if (!gui::replySucceeded(reply) || gui::textOf(gui::replyData(reply), "DELETESULT") != QLatin1String("true"))
        return;
    getCommonExp();
    gui::showInformation(QStringLiteral("删除成功"), this);
}

void MyExpress::RecvServiceLinkActivated(const QString& link)
{
    const int plus = link.indexOf(QLatin1Char('+'));
    bool ok = false;
    const int row = plus >= 0 ? link.mid(plus + 1).toInt(&ok) : -1;
    qDebug() << "服务范围" << row;
    if (!ok || row < 0 || row >= m_expList.size())
        return;
    m_servTypeDlg->setServiceInfo(m_expList.at(row).id, link.left(plus), row);
    m_servTypeDlg->show();
    m_servTypeDlg->move(QCursor::pos());
}

void MyExpress::ModifyServiceType(int nindex, const QString& strtype, const QString& id)
{
    // The row the change was sent for, or where its record is now.
    if (nindex < 0 || nindex >= m_expList.size() || m_expList.at(nindex).id != id) {
        nindex = -1;
        for (int row = 0; row < m_expList.size() && nindex < 0; ++row)
            if (m_expList.at(row).id == id)
                nindex = row;
        if (nindex < 0)
            return;
    }
    m_expList[nindex].serviceType = strtype;
    const QString typeText = serviceTypeText(strtype);
    if (auto* link = qobject_cast<QLabel*>(ui->myExpTable->cellWidget(nindex, 5))) {
        link->setText(serviceLink(typeText, nindex));
        link->setToolTip(typeText);
    }
}

void MyExpress::saveSuccess()
{
    getCommonExp();
}

void MyExpress::ParseJSONofMoney(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    if (!gui::replySucceeded(reply))
        return;
    qDebug() << "ParseJSONofMoney" << data;
    const QJsonArray list = gui::replyData(reply).value(QStringLiteral("LIST")).toArray();
    for (const QJsonValue& value : list) {
        const QJsonObject entry = value.toObject();
        if (gui::textOf(entry, "CONSUME_SERVICE") != QLatin1String("3"))
            continue;
        m_activityInfo.money = gui::textOf(entry, "CONSUME_MONEY");
        m_activityInfo.quota = gui::textOf(entry, "CONSUME_QUOTA");
        m_activityInfo.startTime = gui::textOf(entry, "EFFECTIVE_START_TIME");
        m_activityInfo.endTime = gui::textOf(entry, "EFFECTIVE_END_TIME");
        break;
    }
    showActivityInfo();
}

void MyExpress::clearActivityInfo()
{
    m_activityInfo = zorva_activityinfo_t();
}

void MyExpress::showActivityInfo()
{
    if (m_activityInfo.money.isEmpty()) {
        ui->moneywidget->hide();
        return;
    }
    ui->moneywidget->show();
    ui->moneylbl->setText(QStringLiteral("<a href=money style='text-decoration:underline;color:red'>"
                                         "邀请合作的快递员注册Pelvane快递员，赚<b style='font-size:20px'>%1</b>元/人</a>")
                              .arg(m_activityInfo.money.toHtmlEscaped()));
}

void MyExpress::linkActivated(const QString&)
{
    QPointer<HomePage::AddExpActivityDetail> detail = new HomePage::AddExpActivityDetail(this);
    detail->setActivityInfo(m_activityInfo);
    detail->exec();
    delete detail.data();
}

} // namespace baseSet
} // namespace ZORVA
