#include "addreceiverdialog.h"
#include "ui_addreceiverdialog.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "control_base/clineedit.h"
#include "control_base/cmessagebox.h"
#include "HttpBase/requestgate.h"
#include "baseSet/MyExpress/expressmessage.h"

#include <QDebug>
#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace ZORVA {
namespace MyExpress {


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

    // The dialog serves every add and modify of its page: each reply is
    // matched to the request it answers, and what an earlier preparation
    // asked is dropped.
    m_client = new Client::CHttpBase(this);
    auto gate = [this](const char* action) {
        return new gui::RequestGate(m_client, QLatin1String(action), gui::RequestGate::LatestOnly, this);
    };
    m_addressGate = gate("getCompAddressSetExpress");
    m_expressGate = gate("getShopExpByCompIdSetExpress");
    m_siteGate = gate("getSiteByPhoneSetExpress");
    m_saveGate = new gui::RequestGate(m_client, QStringLiteral("saveShopExpMemberSetExpress"),
                                      gui::RequestGate::Every, this);
    m_memberGate = gate("queryMemberInfoSetExpress");
    connect(m_addressGate, &gui::RequestGate::replied, this, &addreceiverdialog::ParseComp);
    connect(m_expressGate, &gui::RequestGate::replied, this, &addreceiverdialog::ParseJsonOfExpress);
    connect(m_siteGate, &gui::RequestGate::replied, this, &addreceiverdialog::ParseJsonOfSite);
    connect(m_saveGate, &gui::RequestGate::replied, this, &addreceiverdialog::ParseJsonOfSave);
    connect(m_saveGate, &gui::RequestGate::failed, this, &addreceiverdialog::saveFailed);
    connect(m_memberGate, &gui::RequestGate::replied, this, &addreceiverdialog::ParseJsonOfQuery);

    connect(ui->PhonelineEdt, &QLineEdit::editingFinished, this, &addreceiverdialog::RequestSiteByPhone);
    ui->PhonelineEdt->setValidator(new QRegularExpressionValidator(
        QRegularExpression(gui::CLineEdit::pattern(gui::CLineEdit::Mobile)), ui->PhonelineEdt));
    ui->PhonelineEdt->setMaxLength(11);
    connect(ui->savebtn, &QPushButton::clicked, this, &addreceiverdialog::SaveBtn_clicked);
    connect(ui->cancelbtn, &QPushButton::clicked, this, &addreceiverdialog::CancelBtn_clicked);
    connect(ui->ExplineEdt, &gui::CExpListEdit::SelectExpFinished, this, &addreceiverdialog::ReciveSelcetExp);
}

addreceiverdialog::~addreceiverdialog()
{
    delete ui;
}

void addreceiverdialog::dropPending()
{
    for (gui::RequestGate* gate : {m_addressGate, m_expressGate, m_siteGate, m_memberGate})
        gate->dropPending();
    // A save still on its way belongs to the form the user left: it may
    // still tell the page, but it neither hides nor blocks this one.
    m_currentSaveFrom = m_saveSerial + 1;
    ui->savebtn->setEnabled(true);
    m_sitePhone.clear();
    m_recordNetId.clear();
}

void addreceiverdialog::PrepareAdd()
{
    dropPending();
    m_strid.clear();
    ClearTexts();
    ClearIds();
    RequestCompAddress();
    RequestShopExpress();
    // A new pick-up man starts with every field open, whatever an earlier
    // look-up locked.
    setLocked(false);
    setWindowTitle(QStringLiteral("添加合作收派员"));
}

void addreceiverdialog::PrepareModify(const QString& id)
{
    dropPending();
    ClearTexts();
    ClearIds();
    RequestMemberInfo(id);
    // The couriers the company has, for the check of a record moved to
    // another network by a look-up.
    RequestShopExpress();
    m_strid = id;
    setLocked(false);
    // The courier network of a record stays what it is.
    ui->ExplineEdt->setEnabled(false);
    setWindowTitle(QStringLiteral("修改合作收派员"));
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
    m_addressGate->post(QString());
}

void addreceiverdialog::RequestShopExpress()
{
    m_expressGate->post(QString());
}

void addreceiverdialog::RequestMemberInfo(const QString& id)
{
    m_memberGate->post(Client::formBody({{QStringLiteral("id"), id}}));
}

void addreceiverdialog::RequestSiteByPhone()
{
    const QString phone = ui->PhonelineEdt->text().trimmed();
    if (phone.size() < 11) {
        gui::showInformation(QStringLiteral("请填写合法的手机号！"), this);
        return;
    }
    m_sitePhone = phone;
    m_siteGate->post(Client::formBody({{QStringLiteral("phone"), phone}}));
}

void addreceiverdialog::ParseJsonOfSite(const QByteArray& data, int)
{
    // The answer for a number the field no longer holds would link its
    // pick-up man to the one typed now.
    if (ui->PhonelineEdt->text().trimmed() != m_sitePhone)
        return;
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
    m_recordNetId = m_strnetid;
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
    // A record may keep its own network; any other the company already
    // has, whether picked or taken from a look-up, would repeat a courier.
    const bool ownNetwork = !m_strid.isEmpty() && m_strnetid == m_recordNetId;
    if (!ownNetwork && m_expmap.contains(m_strnetid)) {
        gui::showInformation(QStringLiteral("该快递公司已添加！"), nullptr);
        return false;
    }
    return true;
}

void addreceiverdialog::RequestSave()
{
    ui->savebtn->setEnabled(false);
    m_saveSerial = m_saveGate->post(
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

void addreceiverdialog::saveFailed(int serial)
{
    if (serial >= m_currentSaveFrom)
        ui->savebtn->setEnabled(true);
}

void addreceiverdialog::ParseJsonOfSave(const QByteArray& data, int serial)
{
    const QJsonObject reply = gui::replyObject(data);
    const QJsonObject result = gui::replyData(reply);
    if (serial < m_currentSaveFrom) {
        // Saved for a form the user has left: the page's list shows it.
        if (gui::replySucceeded(reply) && !gui::textOf(result, "USERTAKEMEMBERID").isEmpty())
            emit saveSuccess();
        return;
    }
    ui->savebtn->setEnabled(true);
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
