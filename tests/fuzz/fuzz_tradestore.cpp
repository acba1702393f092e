// Form fields from a client into the stand-in's trade store: whatever they
// hold, each road action answers a reply envelope, the store stays whole and
// no trade comes into being that the samples did not bring.
#include "HttpBase/formbody.h"
#include "tradestore.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Standin::TradeStore store(QStringLiteral(FUZZ_REPLIES_DIR));
    static const QStringList actions = Standin::TradeStore::actions();
    static const int trades = store.ids().size();
    if (size == 0)
        return 0;
    // "<action>?<form body>", or else the first byte picks the action and the
    // rest is its body. One store serves every input, so the road's changes
    // build on each other.
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const int mark = bytes.indexOf('?');
    QString action = mark > 0 ? QString::fromLatin1(bytes.left(mark)) : QString();
    QByteArray body = bytes.mid(mark + 1);
    if (!actions.contains(action)) {
        action = actions.at(data[0] % actions.size());
        body = bytes.mid(1);
    }
    const QJsonObject reply =
        QJsonDocument::fromJson(store.reply(action, ZORVA::Client::decodeForm(body))).object();
    const QString result = reply.value(QStringLiteral("RESULT")).toString();
    if ((result != QLatin1String("success") && result != QLatin1String("error")) || !reply.value(QStringLiteral("DATA")).isObject())
        abort();
    if (store.ids().size() != trades)
        abort();
    // Every trade still itself, now and then: a whole look is slow.
    static unsigned runs = 0;
    if (++runs % 256 != 0)
        return 0;
    for (const QString& id : store.ids())
        if (store.record(id).value(QStringLiteral("ID")).toString() != id)
            abort();
    return 0;
}
