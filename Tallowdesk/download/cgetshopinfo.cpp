#include "cgetshopinfo.h"

#include "HttpBase/httpbase.h"
#include "control_base/cmessagebox.h"
#include "public/config/creadconfig.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace ZORVA {
namespace LoadData {

namespace {
const char kMark[] = "queryShopInfo";
}

CGetShopInfo* CGetShopInfo::GetInstance()
{
    static CGetShopInfo* instance = new CGetShopInfo(nullptr);
    return instance;
}

CGetShopInfo::CGetShopInfo(QObject* parent)
    : QObject(parent)
{
    makeClient();
    requestShopInfo();
}

CGetShopInfo::~CGetShopInfo()
{
    qDebug() << "CGetShopInfo::~CGetShopInfo";
}

void CGetShopInfo::makeClient()
{
    m_webClient = new Client::CHttpBase(this);
    connect(m_webClient, &Client::CHttpBase::signReadDatas, this, &CGetShopInfo::recvSignReadDatas);
    connect(m_webClient, &Client::CHttpBase::signRequestFailed, this, &CGetShopInfo::recvRequestFailed);
}

void CGetShopInfo::requestShopInfo()
{
    m_loaded = false;
    const QUrl url(config::readConfig::GetInstance()->readConfigWebUrl() + QStringLiteral("/queryShopInfo.aspx"),
                   QUrl::TolerantMode);
    m_webClient->startRequest(url, QString(), QString::fromLatin1(kMark));
}

void CGetShopInfo::clearShops()
{
    // A new client: the former company's replies die with the old one. It
    // may be inside its own reply handler (a box of ours is open), so it is
    // cut off now and freed once its handler has returned.
    m_webClient->disconnect(this);
    m_webClient->deleteLater();
    makeClient();
    m_shopList = QJsonArray();
    m_loaded = false;
}

bool CGetShopInfo::isLoaded() const
{
    return m_loaded;
}

QJsonArray CGetShopInfo::getShopList() const
{
    return m_shopList;
}

QStringList CGetShopInfo::getShopNames() const
{
    QStringList names;
    for (const QJsonValue& shop : m_shopList)
        names << shop.toObject().value(QStringLiteral("SHOPNAME")).toString();
    return names;
}

QString CGetShopInfo::getShopIdByName(const QString& name) const
{
    for (const QJsonValue& value : m_shopList) {
        const QJsonObject shop = value.toObject();
        if (shop.value(QStringLiteral("SHOPNAME")).isString()
            && shop.value(QStringLiteral("SHOPNAME")).toString() == name)
            return shop.value(QStringLiteral("ID")).toString();
    }
    return QString();
}

void CGetShopInfo::recvSignReadDatas(QByteArray data, QString strMark)
{
    if (strMark != QLatin1String(kMark))
        return;
    // Loaded before anything else, so even a failure ends the main window's wait.
    m_loaded = true;
    const QJsonObject reply = QJsonDocument::fromJson(data).object();
    const QString result = reply.value(QStringLiteral("RESULT")).toString();
    if (result == QLatin1String("success")) {
        m_shopList = reply.value(QStringLiteral("DATA")).toObject().value(QStringLiteral("SHOPLIST")).toArray();
        return;
    }
    const QString message = result == QLatin1String("error")
                                ? reply.value(QStringLiteral("DATA")).toObject().value(QStringLiteral("MSG")).toString()
                                : QStringLiteral("获取店铺信息失败！");
    gui::CMessageBox box(QStringLiteral("信息提示"), gui::CMessageBox::plainText(message), 0, nullptr);
    box.exec();
}

void CGetShopInfo::recvRequestFailed(QString mark)
{
    // A failed or lost reply still ends the wait; the client has shown why.
    if (mark == QLatin1String(kMark))
        m_loaded = true;
}

} // namespace LoadData
} // namespace ZORVA
