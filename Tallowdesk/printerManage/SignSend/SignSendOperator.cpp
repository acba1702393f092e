#include "SignSendOperator.h"

#include "download/gatewayreply.h"
#include "download/restcall.h"
#include "HttpBase/securepost.h"
#include "public/config/creadconfig.h"
#include "public/db/sqloperationS.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace ZORVA {
namespace gui {

namespace {
// By send type: 0 the seller's own logistics, 1 an online order, 2 no logistics.
const char* const kMethods[] = {"taobao.logistics.offline.send", "taobao.logistics.online.send",
                                "taobao.logistics.dummy.send"};
const char kOnlineKey[] = "logistics_online_send_response";
const char kOfflineKey[] = "logistics_offline_send_response";
const char kDummyKey[] = "logistics_dummy_send_response";
} // namespace

bool markShipment(const QString& tid, bool isSuccess)
{
    const QString mark = isSuccess ? QStringLiteral("1") : QStringLiteral("0");
    qDebug() << "is_shoppingMark" << mark << "for" << tid;
    return sql::sqlOperationS::GetInstance()->holder()->changedRows(sql::sqlGateway::updateStatement(
               QStringLiteral("trade"), QStringLiteral("is_shoppingMark=?"), QStringLiteral("tid=?"), {mark, tid}))
           > 0;
}

CSignSendOperator::CSignSendOperator(QObject* parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_requestTime(QStringLiteral("2000-01-01 00:00:00"))
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &CSignSendOperator::slot_SignSendInfoReply);
}

CSignSendOperator::~CSignSendOperator() = default;

QString CSignSendOperator::companyCode()
{
    return QStringLiteral("1001");
}

QString CSignSendOperator::outSid()
{
    return QStringLiteral("300000000001");
}

void CSignSendOperator::startRequestUrlByNet(QUrl url, QString body)
{
    Client::postForm(m_manager, url, body);
}

void CSignSendOperator::downLoadSignSendData(std::map<int, CSignSendInfo::_SignSendTableData_> records, int signType,
                                             QStringList tids)
{
    if (m_firstCall) {
        m_firstCall = false;
        m_records = records;
        m_signType = signType;
        m_tids = tids;
    }
    sendNext();
}

void CSignSendOperator::sendNext()
{
    const QPointer<CSignSendOperator> self(this);
    while (m_position < m_tids.size()) {
        m_currentTid = m_tids.at(m_position);
        ++m_position;
        const CSignSendInfo::_SignSendTableData_* record = nullptr;
        for (const auto& entry : m_records)
            if (!m_currentTid.isEmpty() && entry.second.strTid == m_currentTid)
                record = &entry.second;
        if (!record || m_signType < 0 || m_signType > 2)
            continue;
        if (record->strSession.isEmpty()) {
            // The shop has no token: this trade is told apart, the batch goes on.
            emit SignSendLoadErrorInfo(m_currentTid, QStringLiteral("店铺授权过期，请重新授权！"), false);
            if (!self)
                return;
            continue;
        }
        Client::FormFields own{{QStringLiteral("tid"), record->strTid}};
        if (m_signType == 0)
            own.append({QStringLiteral("out_sid"), outSid()});
        if (m_signType != 2)
            own.append({QStringLiteral("company_code"), companyCode()});
        m_requestTime = LoadData::restTimestamp();
        QUrl gateway(config::readConfig::GetInstance()->readSandboxUrl(), QUrl::TolerantMode);
        gateway.setQuery(QStringLiteral(""));
        LoadData::postSignedCall(m_manager, gateway, QLatin1String(kMethods[m_signType]), record->strSession,
                                 m_requestTime, own);
        return;
    }
    emit batchFinished();
}

void CSignSendOperator::slot_SignSendInfoReply(QNetworkReply* reply)
{
    reply->deleteLater();
    const QPointer<CSignSendOperator> self(this);
    const QString tid = m_currentTid;
    if (reply->error() != QNetworkReply::NoError) {
        // Said for this trade; the next one is still sent.
        const QString text = Client::transferFailureText(reply);
        qWarning() << "CSignSendOperator: request failed:" << text;
        emit SignSendLoadErrorInfo(tid, text, false);
    } else {
        const QByteArray body = reply->readAll();
        qDebug() << "CSignSendOperator reply:" << Client::maskSecretText(body).left(300);
        // Routed by the reply's own key, never by text inside a value.
        const QJsonObject root = LoadData::gatewayObject(body);
        if (root.contains(QLatin1String("error_response"))) {
            emit SignSendLoadErrorInfo(
                tid, LoadData::gatewayError(root.value(QLatin1String("error_response")).toObject(),
                                            QStringLiteral("sub_code")),
                false);
        } else if (root.contains(QLatin1String(kOnlineKey))) {
            saveOnlineSendInfo(body, tid);
        } else if (root.contains(QLatin1String(kOfflineKey))) {
            saveOfflineSendInfo(body, tid);
        } else if (root.contains(QLatin1String(kDummyKey))) {
            saveDummySendInfo(body, tid);
        } else {
            emit batchFinished();
            return;
        }
    }
    if (self)
        sendNext();
}

bool CSignSendOperator::sendSucceeded(const QByteArray& data, const char* key)
{
    m_lastResult = false;
    const QJsonObject shipping = LoadData::gatewayObject(data)
                                     .value(QLatin1String(key))
                                     .toObject()
                                     .value(QLatin1String("shipping"))
                                     .toObject();
    // The page that hears the result writes its mark.
    if (!shipping.isEmpty())
        m_lastResult = shipping.value(QLatin1String("is_success")).toBool(false);
    return m_lastResult;
}

void CSignSendOperator::saveOnlineSendInfo(QByteArray data, QString tid)
{
    emit SignalOnlineSend(tid, sendSucceeded(data, kOnlineKey));
}

void CSignSendOperator::saveOfflineSendInfo(QByteArray data, QString tid)
{
    emit SignalOfflineSend(tid, sendSucceeded(data, kOfflineKey));
}

void CSignSendOperator::saveDummySendInfo(QByteArray data, QString tid)
{
    emit SignalDummySend(tid, sendSucceeded(data, kDummyKey));
}

} // namespace gui
} // namespace ZORVA
