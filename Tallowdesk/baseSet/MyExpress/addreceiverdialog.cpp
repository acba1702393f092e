#include "addreceiverdialog.h"
#include "control_base/cmessagebox.h"
#include "ui_addreceiverdialog.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "baseSet/MyExpress/expressmessage.h"

#include <QDebug>
#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace ZORVA {
namespace MyExpress {

using baseSet::expressActionUrl;

namespace {
const char kLockedStyle[] = "color: rgb(158, 158, 158);";
const char kOpenStyle[] = "color: rgb(0, 0, 0);";
} // namespace

addreceiverdialog::addreceiverdialog(QWidget* parent)
    : gui::CBaseDialog(parent)
    , ui(new Ui_addreceiverdialog)
{
    ui->setupUi(this);
    setResizable(false);
    setFixedSize(492, 292);
    ui->savebtn->setCursor(Qt::PointingHandCursor);
    ui->cancelbtn->setCursor(Qt::PointingHandCursor);

    m_addressClient = new Client::CHttpBase(this);
    m_expressClient = new Client::CHttpBase(this);
    m_siteClient = new Client::CHttpBase(this);
    m_saveClient = new Client::CHttpBase(this);
    m_memberClient = new Client::CHttpBase(this);
    connect(m_addressClient, &Client::CHttpBase::signReadNumbers, this, &addreceiverdialog::ParseComp);
    connect(m_expressClient, &Client::CHttpBase::signReadNumbers, this, &addreceiverdialog::ParseJsonOfExpress);
    connect(m_siteClient, &Client::CHttpBase::signReadNumbers, this, &addreceiverdialog::ParseJsonOfSite);
    connect(m_saveClient, &Client::CHttpBase::signReadNumbers, this, &addreceiverdialog::ParseJsonOfSave);
    connect(m_saveClient, &Client::CHttpBase::signRequestFailed, this, &addreceiverdialog::saveFailed);
    connect(m_memberClient, &Client::CHttpBase::signReadNumbers, this, &addreceiverdialog::ParseJsonOfQuery);

    connect(ui->PhonelineEdt, &QLineEdit::editingFinished, this, &addreceiverdialog::RequestSiteByPhone);
    ui->PhonelineEdt->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^1[34578][0-9]\\d{8}$")), ui->PhonelineEdt));
    ui->PhonelineEdt->setMaxLength(11);
    connect(ui->savebtn, &QPushButton::clicked, this, &addreceiverdialog::SaveBtn_clicked);
    connect(ui->cancelbtn, &QPushButton::clicked, this, &addreceiverdialog::CancelBtn_clicked);
    connect(ui->ExplineEdt, &gui::CExpListEdit::SelectExpFinished, this, &addreceiverdialog::ReciveSelcetExp);
}

addreceiverdialog::~addreceiverdialog()
{
    delete ui;
}

void addreceiverdialog::post(Client::CHttpBase* client, const QString& action, const QString& body)
{
    client->startRequest(expressActionUrl(action), body, QString());
}

void addreceiverdialog::PrepareAdd()
{
    m_strid.clear();
    ClearTexts();
    ClearIds();
    RequestCompAddress();
    RequestShopExpress();
    // A new pick-up man starts with every field open, whatever an earlier
    // look-up locked.
    setLocked(false);
    emit windowTitleChanged(QStringLiteral("添加合作收派员"));
}

void addreceiverdialog::PrepareModify(const QString& id)
{
    ClearTexts();
    ClearIds();
    RequestMemberInfo(id);
    m_strid = id;
    setLocked(false);
    // The courier network of a record stays what it is.
    ui->ExplineEdt->setEnabled(false);
    emit windowTitleChanged(QStringLiteral("修改合作收派员"));
}

void addreceiverdialog::setLocked(bool locked)
{
    const QString style = QLatin1String(locked ? kLockedStyle : kOpenStyle);
    for (QLineEdit* field : {static_cast<QLineEdit*>(ui->ExplineEdt), ui->SiteNamelineEdt}) {
        field->setEnabled(!locked);
        field->setStyleSheet(style);
    }
}

void addreceiverdialog::ClearTexts()
{
    ui->ExplineEdt->clear();
    ui->PhonelineEdt->clear();
    ui->ReceiverlineEdt->clear();
    ui->SiteNamelineEdt->clear();
}

void addreceiverdialog::ClearIds()
{
    m_strregistflag.clear();
    m_strsiteid.clear();
    m_strmemberid.clear();
}

void addreceiverdialog::RequestCompAddress()
{
    post(m_addressClient, QStringLiteral("getCompAddressSetExpress"), QString());
}

void addreceiverdialog::RequestShopExpress()
{
    post(m_expressClient, QStringLiteral("getShopExpByCompIdSetExpress"), QString());
}

void addreceiverdialog::RequestMemberInfo(const QString& id)
{
    post(m_memberClient, QStringLiteral("queryMemberInfoSetExpress"), Client::formBody({{QStringLiteral("id"), id}}));
}

void addreceiverdialog::RequestSiteByPhone()
{
    const QString phone = ui->PhonelineEdt->text().trimmed();
    if (phone.size() < 11) {
        gui::showInformation(QStringLiteral("请填写合法的手机号！"), this);
        return;
    }
    post(m_siteClient, QStringLiteral("getSiteByPhoneSetExpress"), Client::formBody({{QStringLiteral("phone"), phone}}));
}

void addreceiverdialog::ParseJsonOfSite(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    if (!gui::replySucceeded(reply))
        return;
    const QJsonArray sites = gui::replyData(reply).value(QStringLiteral("LISTSITE")).toArray();
    if (sites.isEmpty()) {
        // Nobody known by this number: the ids of an earlier look-up would
        // link another pick-up man to it. What was typed stays.
        ClearIds();
        setLocked(false);
        return;
    }
    for (const QJsonValue& value : sites) {
        const QJsonObject site = value.toObject();
        setLocked(true);
        m_strsitename = gui::textOf(site, "COMPNAME");
        m_strdelivername = gui::textOf(site, "DELIVERNAME");
        m_strnetid = gui::textOf(site, "NETID");
        m_strnetname = gui::textOf(site, "NETNAME");
        m_strregistflag = gui::textOf(site, "REGISTFLAG");
        m_strsiteid = gui::textOf(site, "COMPID");
        m_strmemberid = gui::textOf(site, "DELIVERID");
        ui->ExplineEdt->setText(m_strnetname);
        ui->SiteNamelineEdt->setText(m_strsitename);
        ui->ReceiverlineEdt->setText(m_strdelivername);
    }
}

void addreceiverdialog::ParseComp(const QByteArray& data)
{
    qDebug() << data;
    const QJsonObject reply = gui::replyObject(data);
    if (!gui::replySucceeded(reply))
        return;
    const QJsonObject company = gui::replyData(reply);
    m_straddr = gui::textOf(company, "COMPADDRESS");
    m_strsiteaddrid = gui::textOf(company, "COUNTYID");
    qDebug() << "m_straddr" << m_straddr;
}

void addreceiverdialog::ParseJsonOfExpress(const QByteArray& data)
{
    m_expmap.clear();
    const QJsonObject reply = gui::replyObject(data);
    if (!gui::replySucceeded(reply))
        return;
    const QJsonArray nets = gui::replyData(reply).value(QStringLiteral("LISTNET")).toArray();
    for (const QJsonValue& value : nets) {
        const QJsonObject net = value.toObject();
        const QString id = gui::textOf(net, "EXP_NET_ID");
        m_expmap.insert(id, qMakePair(gui::textOf(net, "EXP_NET_NAME"), id));
    }
    ui->ExplineEdt->setExpMap(m_expmap);
}

void addreceiverdialog::ParseJsonOfQuery(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    if (!gui::replySucceeded(reply))
        return;
    const QJsonArray members = gui::replyData(reply).value(QStringLiteral("MEMBERINFOLIST")).toArray();
    if (members.isEmpty())
        return;
    const QJsonObject member = members.first().toObject();
    m_strnetname = gui::textOf(member, "EXP_NET_NAME");
    ui->ExplineEdt->setText(m_strnetname);
    m_strnetid = gui::textOf(member, "EXP_NET_ID");
    m_strsiteaddrid = gui::textOf(member, "SITE_ADDRESS_ID");
    m_strsiteid = gui::textOf(member, "EXP_SITE_ID");
    m_strmemberid = gui::textOf(member, "EXP_MEMBER_ID");
    ui->SiteNamelineEdt->setText(gui::textOf(member, "EXP_SITE_NAME"));
    ui->PhonelineEdt->setText(gui::textOf(member, "MEMBER_PHONE"));
    ui->ReceiverlineEdt->setText(gui::textOf(member, "MEMBER_NAME"));
}

void addreceiverdialog::ReciveSelcetExp(QString name, QString id)
{
    m_strnetid = id;
    m_strnetname = name;
}

void addreceiverdialog::SaveBtn_clicked()
{
    if (CheckInput())
        RequestSave();
}

bool addreceiverdialog::CheckInput()
{
    const struct
    {
        bool failed;
        const char* message;
    } checks[] = {
        {ui->ExplineEdt->text().isEmpty(), "请选择快递公司！"},
        {ui->ReceiverlineEdt->text().isEmpty(), "请填写收派员信息！"},
        {ui->PhonelineEdt->text().trimmed().size() < 11, "请填写合法的手机号！"},
        {ui->SiteNamelineEdt->text().isEmpty(), "请填写站点名称"},
    };
    for (const auto& check : checks) {
        if (check.failed) {
            gui::showInformation(QString::fromUtf8(check.message), this);
            return false;
        }
    }
    // A record keeps its own network: only a new one can repeat a courier.
    if (m_strid.isEmpty() && m_expmap.contains(m_strnetid)) {
        gui::showInformation(QStringLiteral("该快递公司已添加！"), nullptr);
        return false;
    }
    return true;
}

void addreceiverdialog::RequestSave()
{
    ui->savebtn->setEnabled(false);
    post(m_saveClient, QStringLiteral("saveShopExpMemberSetExpress"),
         Client::formBody({{QStringLiteral("expMemberId"), m_strmemberid},
                           {QStringLiteral("expNetId"), m_strnetid},
                           {QStringLiteral("expNetName"), m_strnetname},
                           {QStringLiteral("expSiteId"), m_strsiteid},
                           {QStringLiteral("expSiteName"), ui->SiteNamelineEdt->text().trimmed()},
                           {QStringLiteral("id"), m_strid},
                           {QStringLiteral("memberIsRegist"), m_strregistflag},
                           {QStringLiteral("memberName"), ui->ReceiverlineEdt->text().trimmed()},
                           {QStringLiteral("memberPhone"), ui->PhonelineEdt->text()},
                           {QStringLiteral("siteAddressId"), m_strsiteaddrid}}));
}

void addreceiverdialog::saveFailed()
{
    ui->savebtn->setEnabled(true);
}

void addreceiverdialog::ParseJsonOfSave(const QByteArray& data)
{
    ui->savebtn->setEnabled(true);
    const QJsonObject reply = gui::replyObject(data);
    const QJsonObject result = gui::replyData(reply);
    if (!gui::replySucceeded(reply)) {
        gui::showInformation(QStringLiteral("保存失败：%1").arg(gui::textOf(result, "MSG")), this);
        return;
    }
    if (gui::textOf(result, "USERTAKEMEMBERID").isEmpty()) {
        gui::showInformation(gui::textOf(result, "MSG"), this);
        return;
    }
    qDebug() << "addrecvSuccess";
    emit saveSuccess();
    hide();
}

void addreceiverdialog::CancelBtn_clicked()
{
    hide();
}

} // namespace MyExpress
} // namespace ZORVA
