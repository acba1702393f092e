#ifndef ZORVA_LOADDATA_DOWNLOAD_H
#define ZORVA_LOADDATA_DOWNLOAD_H

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QThread;

namespace ZORVA {
namespace sql {
class StatementRunner;
}
namespace LoadData {

// The client of the marketplace's REST gateway: reads a seller's shop, sold
// trades, full trades and items, one signed request at a time, each reply
// starting the next, and stores them in "brova.db". It lives on the thread it
// is given; the call that starts a chain is made there (queued).
class DownLoad : public QObject
{
    Q_OBJECT
public:
    DownLoad(QThread* thread, QObject* parent);
    ~DownLoad() override;

    void startRequest(QUrl url, QString content);

    // The authorisation of the shop being added, "&"-separated name=value
    // pieces of the marketplace's answer. Given by the page that makes the
    // downloader, before its chain starts: each chain asks with its own.
    void setAuthorisation(const QString& info);

    // The savers: each reply's rows, with each pair of statements (look-up and
    // write, delete and insert) in one transaction.
    void saveShopInfo(QByteArray data);
    void saveTradeInfo(QByteArray data);
    void saveOrderInfo(QJsonObject trade);
    void saveTradeFullInfo(QByteArray data);
    void saveShopItemInfo(QByteArray data);

    // What the savers leave for the chain.
    QString shopId() const { return m_shopId; }
    QStringList tradeIds() const { return m_tradeIds; }
    QStringList itemIds() const { return m_itemIds; }

public slots:
    // The shop of the authorisation given, then its trades and items.
    void downloadStoreInfo();
    void downloadTradeInfo();
    void downloadTradeFullInfo(QString tid);
    void downloadShopItemInfo(QString numIid);
    // The trades of the shop of that nick, or of every shop for "全部".
    void SyncTradeInfo(QString nick);

signals:
    void loadShopInfoFinished();
    void loadTradeInfoFinished();
    void notifyLoadErrorInfo(QString error);
    // The chain is over: nothing more is sent, the downloader may go.
    void chainFinished();

private slots:
    void slot_replyFinished(QNetworkReply* reply);

private:
    void request(const QString& method, const QList<QPair<QString, QString>>& own, QString* stampOut);
    void nextShop();
    void endChain();
    bool storeOrders(sql::StatementRunner& runner, const QJsonObject& trade, QStringList& itemIds);

    int m_listPos = 0;
    int m_shopPos = 0;
    QStringList m_shopTokens;
    QStringList m_tradeIds;
    QStringList m_itemIds;
    QString m_shopRequestTime;
    QString m_tradeRequestTime;
    QString m_shopId;
    QString m_shopCid;
    // This chain's own authorisation: no other downloader changes it.
    QString m_token;
    QString m_nick;
    bool m_ended = false;
    QNetworkAccessManager* m_manager;
};

} // namespace LoadData
} // namespace ZORVA

#endif
