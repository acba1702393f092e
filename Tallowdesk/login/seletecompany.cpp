#include "seletecompany.h"

#include "HttpBase/formbody.h"
#include "HttpBase/networkcookie.h"
#include "HttpBase/securepost.h"
#include "login/directrequest.h"
#include "HttpBase/requestgate.h"
#include "login/loginface.h"

#include <QComboBox>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPushButton>

namespace ZORVA {
namespace gui {

SeleteCompany::SeleteCompany(QWidget* parent)
    : QWidget(parent)
{
    prepareFace(this, QStringLiteral("选择公司"), QSize(250, 250), 100);
    connect(addBackLink(this), &QPushButton::clicked, this, &SeleteCompany::backLoadBtn_clicked);

    m_companyCombo = new QComboBox(this);
    m_companyCombo->move(10, 80);
    m_companyCombo->setFixedSize(230, 27);

    m_okButton = addFaceButton(this, QStringLiteral("确 定"), 150);
    connect(m_okButton, &QPushButton::clicked, this, &SeleteCompany::okButton_clicked);

    m_manager = new QNetworkAccessManager(this);
    connect(m_manager, &QNetworkAccessManager::finished, this, &SeleteCompany::slot_replyFinished);
}

void SeleteCompany::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
}

void SeleteCompany::setRightMap(MenuRightsMap* rights)
{
    m_rightMap = rights;
}

void SeleteCompany::keepSession()
{
    Cookie::CookieHolder* holder = Cookie::CookieHolder::GetInstance();
    m_keptSession = holder->allCookies();
    holder->clearCookies();
}

void SeleteCompany::forgetPending()
{
    m_keptSession.clear();
    m_pendingReply = nullptr;
    m_okButton->setEnabled(true);
}

void SeleteCompany::recvLoginSignal(QString loginAccount, QByteArray info)
{
    forgetPending();
    m_loginAccount = loginAccount;
    const QJsonObject reply = replyObject(info);
    if (reply.value(QStringLiteral("RESULT")).toString() != QLatin1String("success"))
        return;
    m_companyCombo->clear();
    const QJsonObject data = reply.value(QStringLiteral("DATA")).toObject();
    m_accId = data.value(QStringLiteral("ACCID")).toString();
    m_companyList = data.value(QStringLiteral("LIST")).toArray();
    for (const QJsonValue& company : qAsConst(m_companyList))
        m_companyCombo->addItem(company.toObject().value(QStringLiteral("COMP_NAME")).toString());
}

void SeleteCompany::reLogin()
{
    forgetPending();
    emit backLoadSignal();
}

void SeleteCompany::backLoadBtn_clicked()
{
    forgetPending();
    // The login face comes back without a session: the next request from it
    // (a registration, another login) carries none.
    Cookie::CookieHolder::GetInstance()->clearCookies();
    emit backLoadSignal();
}

void SeleteCompany::okButton_clicked()
{
    const QString name = m_companyCombo->currentText();
    for (const QJsonValue& value : qAsConst(m_companyList)) {
        const QJsonObject company = value.toObject();
        if (company.value(QStringLiteral("COMP_NAME")).toString() != name)
            continue;
        m_selectCompany = company;
        startRequest(actionUrl(QStringLiteral("getCompUserInfoBs")), rightsForm(m_accId, company));
        return;
    }
}

QString SeleteCompany::rightsForm(const QString& accId, const QJsonObject& company)
{
    return Client::formBody({{QStringLiteral("accId"), accId},
                             {QStringLiteral("compId"), company.value(QStringLiteral("COMP_ID")).toString()},
                             {QStringLiteral("userPhone"), company.value(QStringLiteral("ACC_PHONE")).toString()}});
}

void SeleteCompany::startRequest(QUrl url, QString content)
{
    // The request carries exactly the session: the holder's, or the one a
    // company switch left here.
    QList<QNetworkCookie> session = Cookie::CookieHolder::GetInstance()->allCookies();
    if (session.isEmpty())
        session = m_keptSession;
    QNetworkCookieJar* jar = m_manager->cookieJar();
    const QList<QNetworkCookie> old = jar->cookiesForUrl(url);
    for (const QNetworkCookie& cookie : old)
        jar->deleteCookie(cookie);
    jar->setCookiesFromUrl(session, url);
    QStringList names;
    for (const QNetworkCookie& cookie : qAsConst(session))
        names << QString::fromUtf8(cookie.name()) + QStringLiteral("=***");
    qDebug() << "cookie:" << names;
    // One click, one request: the button waits for the reply.
    m_okButton->setEnabled(false);
    m_pendingReply = Client::postForm(m_manager, url, content);
}

void SeleteCompany::slot_replyFinished(QNetworkReply* reply)
{
    const QByteArray body = readReply(reply, "slot_replyFinished::");
    reply->deleteLater();
    // A reply that the face has left behind (back to the login, a new login)
    // chooses nothing.
    if (reply != m_pendingReply)
        return;
    m_pendingReply = nullptr;
    m_okButton->setEnabled(true);

    const QJsonObject object = replyObject(body);
    if (!acceptReply(object, QStringLiteral("登录失败，请重试！")))
        return;
    if (!m_keptSession.isEmpty()) {
        Cookie::CookieHolder::GetInstance()->setAllCookies(m_keptSession);
        m_keptSession.clear();
    }
    const QJsonArray rights = object.value(QStringLiteral("DATA")).toObject().value(QStringLiteral("LIST")).toArray();
    // A company's rights replace those of the company chosen before.
    if (m_rightMap)
        m_rightMap->clear();
    for (const QJsonValue& value : rights) {
        const QJsonObject right = value.toObject();
        const QString name = right.value(QStringLiteral("MENU_NAME")).toString();
        const QString parent = right.value(QStringLiteral("PARENT_ID")).toString();
        const QString id = right.value(QStringLiteral("MENU_ID")).toString();
        if (m_rightMap)
            m_rightMap->insert(id, QStringList{name, parent});
    }
    emit sendLoadFinishedSignal(m_loginAccount, m_selectCompany);
}

} // namespace gui
} // namespace ZORVA
