#ifndef STANDIN_TRADESTORE_H
#define STANDIN_TRADESTORE_H

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace Standin {

// The trades of the main road as the web service keeps them: from pending
// through courier choice, the print queue, waybill numbers and prints, the
// scan with its weight, to shipment. Made from the sample replies' trades
// when loaded; lives in memory only, so every start begins from the samples.
// The road's lists are read from it and its actions change it; every call
// holds one lock, so connections served at once see whole changes only.
class TradeStore
{
public:
    using Fields = QList<QPair<QString, QString>>;

    enum class State {
        Unknown,
        Unpaid,
        Pending,
        Suspended,
        Choosing,       // at courier choice, no courier yet
        CourierChosen,  // at courier choice with its courier
        InQueue,        // in the print queue without a waybill number
        NumberBound,
        WaybillPrinted,
        PackingPrinted,  // waybill and packing list printed
        Verified,        // weighed at the scan
        Shipped
    };

    TradeStore() = default;
    explicit TradeStore(const QString& repliesDir) { load(repliesDir); }
    TradeStore(const TradeStore&) = delete;
    TradeStore& operator=(const TradeStore&) = delete;

    // Forgets every change and takes the sample trades of the folder again.
    void load(const QString& repliesDir);

    // True for the actions answered from the store.
    static bool answers(const QString& action);
    static QStringList actions();
    // The reply envelope of one action with the request's decoded fields.
    QByteArray reply(const QString& action, const Fields& fields);

    State state(const QString& id) const;
    static QString stateName(State state);
    // The trade as the lists show it; empty when unknown.
    QJsonObject record(const QString& id) const;
    QStringList ids() const;  // in list order

private:
    enum class Stage { Unpaid, Pending, Suspended, Choosing, Queue, Verified, Shipped };

    struct Trade
    {
        QJsonObject fields;  // the sample's keys
        Stage stage = Stage::Pending;
        bool online = true;
        QString netId;
        QString netName;
        QString waybill;
        QString serial;
        bool waybillPrinted = false;
        bool packingPrinted = false;
        bool verified = false;
        QString pcWeight;
        QString pcFee;
        QString consignTime;
        QJsonObject printSample;  // the sample's print record, when one came
        QJsonArray goods;
        bool goodsLoaded = false;
    };

    using Filter = std::function<bool(const Trade&)>;
    using Check = std::function<QString(const Trade&)>;  // why not, empty when it may
    using Handler = QJsonObject (TradeStore::*)(const Fields&);

    static const QHash<QString, Handler>& handlers();

    // The trade of the sample, placed at the stage; null for a sample without
    // id or one of a trade another sample placed.
    Trade* put(const QJsonObject& sample, Stage stage);
    void chooseCourier(Trade& trade, const QString& netId, const QString& netName);
    static State stateOf(const Trade& trade);
    static bool inQueue(const Trade& trade);         // entered the print queue
    static bool atScan(const Trade& trade);          // printed and unweighed, or weighed
    static bool awaitsShipping(const Trade& trade);  // printed or weighed, not shipped
    static QString unprintable(const Trade& trade);  // why no waybill can be printed for it
    QJsonObject recordOf(const Trade& trade) const;
    QJsonArray goodsOf(Trade& trade);
    QJsonObject printRecordOf(Trade& trade);
    QList<Trade*> matching(const Filter& filter);
    // The id of the trade with the marketplace number; empty when none.
    QString holderOf(const QString& tid) const;
    // The trade outside except that holds the number, by its name; empty when none.
    QString ownerOf(const QString& waybill, const QStringList& except) const;
    // Every id known and each passing check, or the refusal's message.
    QString checkAll(const QStringList& ids, const Check& check) const;
    // Every trade changed, or none when one is refused; the reply given on success.
    QJsonObject changeAll(const QStringList& ids, const Check& check, const std::function<void(Trade&)>& change,
                          const QJsonObject& reply);
    // A check that the trade stands at the stage, refusing with the text (%1 the trade).
    static Check atStage(Stage stage, const char* refused);

    QJsonObject pendingList(const Fields& fields);
    QJsonObject toCourierChoice(const Fields& fields);
    QJsonObject suspend(const Fields& fields);
    QJsonObject restore(const Fields& fields);
    QJsonObject courierList(const Fields& fields);
    QJsonObject courierSave(const Fields& fields);
    QJsonObject courierOfOne(const Fields& fields);
    QJsonObject matchByArea(const Fields& fields);
    QJsonObject matchByPrice(const Fields& fields);
    QJsonObject recall(const Fields& fields);
    QJsonObject toPrint(const Fields& fields);
    QJsonObject printList(const Fields& fields);
    QJsonObject printCounts(const Fields& fields);
    QJsonObject mayRevoke(const Fields& fields);
    QJsonObject revoke(const Fields& fields);
    QJsonObject numberSeries(const Fields& fields);
    QJsonObject bindSeries(const Fields& fields);
    QJsonObject printData(const Fields& fields);
    QJsonObject waybillPrinted(const Fields& fields);
    QJsonObject packingList(const Fields& fields);
    QJsonObject packingPrinted(const Fields& fields);
    QJsonObject scanList(const Fields& fields);
    QJsonObject scanGoods(const Fields& fields);
    QJsonObject verify(const Fields& fields);
    QJsonObject shippingList(const Fields& fields);
    QJsonObject bindOne(const Fields& fields);
    QJsonObject ship(const Fields& fields);

    mutable QMutex m_mutex;
    QDir m_replies;
    QHash<QString, Trade> m_trades;
    QStringList m_order;
    QJsonArray m_couriers;  // {EXP_NET_ID, EXP_NET_NAME, TAKE_MEMBER_NAME, TAKE_MEMBER_PHONE, EXPRESS_FEE}
    QJsonObject m_sender;   // the sender's keys of a print record
    QJsonArray m_defaultGoods;
    int m_lastSerial = 0;
};

} // namespace Standin

#endif
