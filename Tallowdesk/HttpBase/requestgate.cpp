#include "requestgate.h"

#include "HttpBase/httpbase.h"
#include "public/config/creadconfig.h"

#include <QJsonDocument>
#include <QUrl>

namespace ZORVA {
namespace gui {

RequestGate::RequestGate(Client::CHttpBase* client, const QString& action, Policy policy, QObject* parent)
    : QObject(parent)
    , m_client(client)
    , m_action(action)
    , m_policy(policy)
{
    connect(m_client, &Client::CHttpBase::signReadDatas, this, &RequestGate::recvSignReadDatas);
    connect(m_client, &Client::CHttpBase::signRequestFailed, this, &RequestGate::recvRequestFailed);
}

int RequestGate::post(const QString& body)
{
    ++m_serial;
    if (m_policy == LatestOnly)
        m_dropBelow = m_serial;
    const QString base = m_fixedBase ? m_base : config::readConfig::GetInstance()->readConfigWebUrl();
    const QUrl url(base + QLatin1Char('/') + m_action
                   + (m_emptyQuery ? QStringLiteral(".aspx?") : QStringLiteral(".aspx")));
    m_client->startRequest(url, body, m_action + QLatin1Char('#') + QString::number(m_serial));
    return m_serial;
}

int RequestGate::upload(const QString& filePath)
{
    ++m_serial;
    if (m_policy == LatestOnly)
        m_dropBelow = m_serial;
    const int serial = m_serial;
    const QUrl url(config::readConfig::GetInstance()->readConfigWebUrl() + QLatin1Char('/') + m_action
                   + QStringLiteral(".aspx"));
    m_client->uploadFileRequest(url, filePath, m_action + QLatin1Char('#') + QString::number(serial));
    return serial;
}

void RequestGate::dropPending()
{
    m_dropBelow = m_serial + 1;
}

int RequestGate::serialOf(const QString& mark) const
{
    const QString prefix = m_action + QLatin1Char('#');
    if (!mark.startsWith(prefix))
        return 0;
    bool ok = false;
    const int serial = mark.mid(prefix.size()).toInt(&ok);
    return ok && serial >= m_dropBelow ? serial : 0;
}

void RequestGate::recvSignReadDatas(const QByteArray& data, const QString& strMark)
{
    if (const int serial = serialOf(strMark))
        emit replied(data, serial);
}

void RequestGate::recvRequestFailed(QString mark)
{
    if (const int serial = serialOf(mark))
        emit failed(serial);
}

QJsonObject replyObject(const QByteArray& data)
{
    return QJsonDocument::fromJson(data).object();
}

bool replySucceeded(const QJsonObject& reply)
{
    return textOf(reply, "RESULT") == QLatin1String("success");
}

QJsonObject replyData(const QJsonObject& reply)
{
    return reply.value(QStringLiteral("DATA")).toObject();
}

QString replyMessage(const QJsonObject& reply)
{
    const QJsonValue data = reply.value(QStringLiteral("DATA"));
    return data.isString() ? data.toString() : textOf(data.toObject(), "MSG");
}

QString textOf(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

} // namespace gui
} // namespace ZORVA
