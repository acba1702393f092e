#ifndef ZORVA_GUI_SIGNSENDOPERATOR_H
#define ZORVA_GUI_SIGNSENDOPERATOR_H

#include "printerManage/SignSend/SignSendInfo.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>

class QNetworkAccessManager;
class QNetworkReply;

namespace ZORVA {
namespace gui {

// Writes a shipment's result into the trade's "is_shoppingMark": 1 sent, 0 not.
// False when the trade's row was not written.
bool markShipment(const QString& tid, bool isSuccess);

// Confirms the shipment of a batch of trades to the marketplace's sandbox
// gateway, one signed call per trade, each reply starting the next, and
// answers with one signal per trade. It serves one batch and lives on the
// thread of the page that made it.
class CSignSendOperator : public QObject
{
    Q_OBJECT
public:
    explicit CSignSendOperator(QObject* parent);
    ~CSignSendOperator() override;

    void downLoadSignSendData(std::map<int, CSignSendInfo::_SignSendTableData_> records, int signType,
                              QStringList tids);
    void startRequestUrlByNet(QUrl url, QString body);

    void saveOnlineSendInfo(QByteArray data, QString tid);
    void saveOfflineSendInfo(QByteArray data, QString tid);
    void saveDummySendInfo(QByteArray data, QString tid);

    // The sandbox's fixed company code and waybill number: the local tables
    // hold no waybill number to send.
    static QString companyCode();
    static QString outSid();

signals:
    void SignalOnlineSend(QString strTid, bool isSuccess);
    void SignalOfflineSend(QString strTid, bool isSuccess);
    void SignalDummySend(QString strTid, bool isSuccess);
    void SignSendLoadErrorInfo(QString strTid, QString error, bool isSuccess);
    // Every trade of the batch has had its answer.
    void batchFinished();

private slots:
    void slot_SignSendInfoReply(QNetworkReply* reply);

private:
    // Sends the trades from the position on until one request is on its way.
    void sendNext();
    // Whether the reply under the key says the trade was sent.
    bool sendSucceeded(const QByteArray& data, const char* key);

    bool m_lastResult = false;
    bool m_firstCall = true;
    QNetworkAccessManager* m_manager;
    QString m_requestTime;
    int m_position = 0;
    QStringList m_tids;
    int m_signType = 0;
    QString m_currentTid;
    std::map<int, CSignSendInfo::_SignSendTableData_> m_records;
};

} // namespace gui
} // namespace ZORVA

#endif
