#include "registered.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "control_base/clineedit.h"
#include "control_base/cmessagebox.h"
#include "control_base/regiontree.h"
#include "HttpBase/securepost.h"
#include "login/directrequest.h"
#include "login/loginface.h"
#include "login/smscountdown.h"
#include "public/clock.h"
#include "public/config/creadconfig.h"
#include "HttpBase/requestgate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDebug>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>

namespace ZORVA {
namespace gui {

namespace {

const QString kProvinceHint = QStringLiteral("省/市");
const QString kCityHint = QStringLiteral("市/区/县");
const QString kCountyHint = QStringLiteral("区/县");
const QString kReportMark = QStringLiteral("/saveOptionPromotionAction.aspx");

// One item per region row below the parent id (provinces: level 2), its id
// as the item's data.
void addAreas(QComboBox* combo, const QList<RegionTree::Region>& regions)
{
    for (const RegionTree::Region& region : regions)
        combo->addItem(region.name, region.id);
}

void tellAreasUnread()
{
    showInformation(RegionTree::readFailure(), nullptr);
}

} // namespace

Registered::Registered(QWidget* parent)
    : QWidget(parent)
{
    const int w = 250;
    prepareFace(this, QStringLiteral("注册"), QSize(w, 450), 60);
    connect(addBackLink(this), &QPushButton::clicked, this, &Registered::backLoadBtn_clicked);

    m_phoneEdit = new CLineEdit(CLineEdit::Mobile, this);
    m_phoneEdit->setPlaceholderText(QStringLiteral("手机号"));
    m_phoneEdit->setGeometry(10, 60, w - 20, 27);
    m_codeEdit = addField(this, QStringLiteral("验证码"), QRect(10, 95, (w - 30) / 2 + 15, 27));
    m_codeButton = addCodeButton(this, QRect((w - 30) / 2 + 35, 95, 94, 27));
    m_pwdEdit = addField(this, QStringLiteral("密码"), QRect(10, 130, w - 20, 27), true);
    m_confirmPwdEdit = addField(this, QStringLiteral("确认密码"), QRect(10, 165, w - 20, 27), true);
    m_companyEdit = addField(this, QStringLiteral("公司名称"), QRect(10, 200, w - 105, 27));
    m_contactEdit = addField(this, QStringLiteral("联系人(选填)"), QRect(w - 90, 200, 80, 27));

    connect(m_codeButton, &QPushButton::clicked, this, &Registered::getCaptchaBtn_clicked);

    m_provinceCombo = new QComboBox(this);
    m_provinceCombo->addItem(kProvinceHint);
    m_provinceCombo->move(10, 235);
    m_provinceCombo->setFixedWidth(62);
    m_cityCombo = new QComboBox(this);
    m_cityCombo->addItem(kCityHint);
    m_cityCombo->move(80, 235);
    m_cityCombo->setFixedWidth(72);
    m_countyCombo = new QComboBox(this);
    m_countyCombo->addItem(kCountyHint);
    m_countyCombo->move(160, 235);
    m_countyCombo->setFixedWidth(80);
    // Connected after filling, so building the face runs no handler.
    // A cleared combo reports an empty text.
    auto onText = [this](QComboBox* combo, void (Registered::*handler)(const QString&)) {
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, combo, handler](int index) { (this->*handler)(combo->itemText(index)); });
    };
    onText(m_provinceCombo, &Registered::provinceComboChanged);
    onText(m_cityCombo, &Registered::cityComboChanged);
    onText(m_countyCombo, &Registered::countryComboChanged);
    for (QComboBox* combo : {m_provinceCombo, m_cityCombo, m_countyCombo})
        connect(combo, &QComboBox::textHighlighted, this, &Registered::comboxHighlighted);

    m_detailAddrEdit = new QTextEdit(this);
    m_detailAddrEdit->setAcceptRichText(false);
    m_detailAddrEdit->setPlaceholderText(QStringLiteral("详细地址"));
    m_detailAddrEdit->setGeometry(10, 270, w - 20, 27);
    m_invitationEdit =
        addField(this, QStringLiteral("请输入邀请码或邀请人手机号(选填)"), QRect(10, 305, w - 20, 27));

    m_agreeCheckBox = new QCheckBox(QStringLiteral("我已阅读并同意"), this);
    m_agreeCheckBox->setChecked(true);
    m_agreeCheckBox->setStyleSheet(QStringLiteral("font-size:12px;color:#717171;"));
    m_agreeCheckBox->adjustSize();
    m_agreeCheckBox->move(10, 340);
    auto* terms = new QPushButton(QStringLiteral("服务条款"), this);
    terms->setFlat(true);
    terms->setCursor(Qt::PointingHandCursor);
    terms->setStyleSheet(QStringLiteral("background: transparent;font-size:12px;color:#10bacb;"
                                        "border-width:1px;border-style:none none solid none;border-color:#10bacb;"));
    terms->adjustSize();
    terms->move(m_agreeCheckBox->width() + 20, 340);
    connect(terms, &QPushButton::clicked, this, &Registered::agreeButton_clicked);

    m_registerButton = addFaceButton(this, QStringLiteral("立即注册"), 375);
    connect(m_registerButton, &QPushButton::clicked, this, &Registered::registeredBtn_clicked);

    m_manager = new QNetworkAccessManager(this);
    connect(m_manager, &QNetworkAccessManager::finished, this, &Registered::slot_replyFinished);
    m_http = new Client::CHttpBase(this);
    connect(m_http, &Client::CHttpBase::signReadDatas, this, &Registered::recvSignReadDatas);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &Registered::timeout);
}

Registered::~Registered() = default;

void Registered::startRequest(QUrl url, QString content)
{
    Client::postForm(m_manager, url, content);
}

void Registered::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Read when the face is shown, so a failure is told over the face it
    // concerns, once it is drawn; read again at the next showing.
    if (m_provinceCombo->count() > 1)
        return;
    bool read = true;
    const QList<RegionTree::Region> provinces = RegionTree::provinces(&read);
    if (!read) {
        QTimer::singleShot(0, this, &tellAreasUnread);
        return;
    }
    const QSignalBlocker quiet(m_provinceCombo);
    addAreas(m_provinceCombo, provinces);
}

void Registered::provinceComboChanged(const QString& text)
{
    m_areaId.clear();
    m_cityCombo->clear();
    m_cityCombo->addItem(kCityHint);
    if (text == kProvinceHint)
        return;
    // Unread, no box with nothing in it is offered as the province's cities.
    bool read = true;
    const QList<RegionTree::Region> cities = RegionTree::children(m_provinceCombo->currentData().toString(), &read);
    if (read)
        addAreas(m_cityCombo, cities);
    else
        tellAreasUnread();
}

void Registered::cityComboChanged(const QString& text)
{
    m_countyCombo->clear();
    m_countyCombo->addItem(kCountyHint);
    if (text == kCityHint) {
        m_areaId.clear();
        return;
    }
    const QString cityId = m_cityCombo->currentData().toString();
    bool read = true;
    const QList<RegionTree::Region> counties = RegionTree::children(cityId, &read);
    if (!read) {
        // Unread counties do not make the city the chosen area.
        m_areaId.clear();
        tellAreasUnread();
        return;
    }
    if (counties.isEmpty()) {
        // A city without counties is itself the chosen area.
        m_areaId = cityId;
        return;
    }
    m_areaId.clear();
    addAreas(m_countyCombo, counties);
}

void Registered::countryComboChanged(const QString& text)
{
    if (text == kCountyHint)
        m_areaId.clear();
    else
        m_areaId = m_countyCombo->currentData().toString();
}

void Registered::comboxHighlighted(const QString& text)
{
    QToolTip::showText(QCursor::pos(), text, this);
}

void Registered::getCaptchaBtn_clicked()
{
    m_phoneEdit->setFocus();
    const QString phone = m_phoneEdit->text();
    if (phone.isEmpty()) {
        showInformation(QStringLiteral("请输入注册手机号！"), nullptr);
        return;
    }
    if (!isMobileNumber(phone)) {
        showInformation(QStringLiteral("输入注册手机号格式错误，请重新输入！"), nullptr);
        return;
    }
    m_codeEdit->setFocus();
    startRequest(actionUrl(QStringLiteral("checkMobielExistRegister")),
                 Client::formBody({{QStringLiteral("phone"), phone}}));

    startCodeWait(m_timer, m_countdownStart, m_countdown, m_codeButton);
}

void Registered::timeout()
{
    tickCodeWait(m_timer, m_countdownStart, m_countdown, m_codeButton);
}

void Registered::resetCountdown()
{
    resetCodeWait(m_timer, m_countdown, m_codeButton);
}

void Registered::registeredBtn_clicked()
{
    const QString password = m_pwdEdit->text();
    static const QRegularExpression rule(QStringLiteral("^[0-9a-zA-Z]{6,16}$"));
    QString refusal;
    if (!m_agreeCheckBox->isChecked())
        refusal = QStringLiteral("您还未同意Lumeta服务条款！");
    else if (m_phoneEdit->text().isEmpty())
        refusal = QStringLiteral("请输入注册手机号！");
    else if (m_codeEdit->text().isEmpty())
        refusal = QStringLiteral("请输入验证码！");
    else if (password.isEmpty())
        refusal = QStringLiteral("请输入密码！");
    else if (m_confirmPwdEdit->text().isEmpty())
        refusal = QStringLiteral("请输入确认密码！");
    else if (password != m_confirmPwdEdit->text())
        refusal = QStringLiteral("两次输入的密码不一致！");
    else if (!rule.match(password).hasMatch())
        refusal = QStringLiteral("密码长度为6-16个字符！");
    else if (m_companyEdit->text().isEmpty())
        refusal = QStringLiteral("请输入公司名称！");
    else if (m_areaId.isEmpty())
        refusal = QStringLiteral("请选择仓库所在地！");
    else if (m_detailAddrEdit->toPlainText().isEmpty())
        refusal = QStringLiteral("请输入仓库详细地址！");
    if (!refusal.isEmpty()) {
        showInformation(refusal, nullptr);
        return;
    }
    // One click, one registration: "立即注册" waits for the company check and
    // the registration it leads to.
    m_registerButton->setEnabled(false);
    startRequest(actionUrl(QStringLiteral("checkCompNameExist")),
                 Client::formBody({{QStringLiteral("compName"), m_companyEdit->text()}}));
    const QString source = config::readConfig::GetInstance()->readInstallSourceFlag();
    m_http->startRequest(actionUrl(QStringLiteral("saveOptionPromotionAction")),
                         Client::formBody({{QStringLiteral("mobile"), m_phoneEdit->text()},
                                           {QStringLiteral("platform"), source},
                                           {QStringLiteral("type"), QStringLiteral("L")}}),
                         kReportMark);
}

void Registered::sendRegistration()
{
    Client::FormFields fields{{QStringLiteral("compName"), m_companyEdit->text()},
                              {QStringLiteral("compPhone"), m_phoneEdit->text()},
                              {QStringLiteral("contact"), m_contactEdit->text()},
                              {QStringLiteral("passWord"), m_pwdEdit->text()},
                              {QStringLiteral("verCode"), m_codeEdit->text()},
                              {QStringLiteral("receiverCountyId"), m_areaId},
                              {QStringLiteral("detailAddress"), m_detailAddrEdit->toPlainText()}};
    if (!m_invitationEdit->text().isEmpty())
        fields.append({QStringLiteral("invitation"), m_invitationEdit->text()});
    startRequest(actionUrl(QStringLiteral("registerCompMsgBS")), Client::formBody(fields));
}

void Registered::slot_replyFinished(QNetworkReply* reply)
{
    const QByteArray body = readReply(reply, "slot_replyFinished::");
    const QString address = reply->url().toString();
    // A failed transfer is told as such, never read as the service's answer.
    const bool failed = transferFailed(reply);
    reply->deleteLater();
    const QJsonObject object = replyObject(body);
    const QString result = object.value(QStringLiteral("RESULT")).toString();
    const QJsonObject data = object.value(QStringLiteral("DATA")).toObject();
    const QString codeFailure = QStringLiteral("发送验证码失败，请重试！");

    if (address.contains(QLatin1String("checkMobielExistRegister"))) {
        // The code is asked for only after a check that answered.
        if (failed) {
            resetCountdown();
        } else if (result != QLatin1String("success")) {
            acceptReply(object, codeFailure);
            resetCountdown();
        } else if (data.value(QStringLiteral("ISEXIST")).toString() == QLatin1String("true")) {
            showInformation(QStringLiteral("该手机号已在Shopwarden中注册，请登录！"), nullptr);
            resetCountdown();
        } else {
            startRequest(actionUrl(QStringLiteral("verificationCode")),
                         Client::formBody({{QStringLiteral("phone"), m_phoneEdit->text()},
                                           {QStringLiteral("flag"), QStringLiteral("1")}}));
        }
    } else if (address.contains(QLatin1String("verificationCode"))) {
        // No code is coming: the user is told and need not wait it out.
        if (failed || !acceptReply(object, codeFailure))
            resetCountdown();
    } else if (address.contains(QLatin1String("checkCompNameExist"))) {
        if (failed || !acceptReply(object, QStringLiteral("注册失败，请重试！"))) {
            m_registerButton->setEnabled(true);
            return;
        }
        if (data.value(QStringLiteral("FLAG")).toString() == QLatin1String("true")) {
            showInformation(QStringLiteral("使用的公司已被注册！"), nullptr);
            m_registerButton->setEnabled(true);
        } else {
            sendRegistration();
        }
    } else if (address.contains(QLatin1String("registerCompMsgBS"))) {
        m_registerButton->setEnabled(true);
        if (!failed && acceptReply(object, QStringLiteral("注册失败，请重试！")))
            emit backLoadSignal(m_phoneEdit->text());
    }
}

void Registered::recvSignReadDatas(const QByteArray& data, const QString& mark)
{
    if (mark != kReportMark)
        return;
    const QJsonObject object = replyObject(data);
    const QString result = object.value(QStringLiteral("RESULT")).toString();
    qDebug() << "Registered::recvSignReadDatas" << mark << Client::maskSecretText(data) << result;
    if (result != QLatin1String("success"))
        showInformation(QStringLiteral("连接失败:%1").arg(replyMessage(object)), nullptr);
}

void Registered::agreeButton_clicked()
{
    QFile file(QStringLiteral("./agreementinfo.html"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString terms = QString::fromUtf8(file.readAll());
    CMessageBox box(QStringLiteral("服务条款"), terms, 1, nullptr);
    box.setFixedSize(900, 700);
    box.exec();
}

void Registered::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
}

void Registered::backLoadBtn_clicked()
{
    close();
    emit backLoadSignal(QString());
}

} // namespace gui
} // namespace ZORVA
