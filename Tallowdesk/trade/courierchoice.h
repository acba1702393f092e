#ifndef ZORVA_TRADE_COURIERCHOICE_H
#define ZORVA_TRADE_COURIERCHOICE_H

#include "HttpBase/formbody.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

class QRadioButton;
class QTableWidget;
class QWidget;

// What the two courier-choice pages, their detail panel and their dialogs
// share.
namespace ZORVA {
namespace trade {

// A reply of the web service: its "RESULT" word and its "DATA" object.
struct ServiceReply
{
    QString result;
    QJsonObject data;

    static ServiceReply parse(const QByteArray& body);
    bool success() const { return result == QLatin1String("success"); }
    bool error() const { return result == QLatin1String("error"); }
    // A value of "DATA" as text; empty when missing or not a string.
    QString text(const char* key) const { return data.value(QLatin1String(key)).toString(); }
    QString message() const { return text("MSG"); }
};

// "<base address>/<action>.aspx", with the empty query some actions are
// posted with when asked.
QUrl actionUrl(const QString& action, bool emptyQuery = false);

// The "ID"s (column-0 user data) of the rows whose column-0 box is ticked,
// in row order, joined with ",".
QString tickedTradeIds(const QTableWidget* table);

// The radio button of a row of a choice table, named by the row's key.
QRadioButton* choiceRadio(const QString& accessibleName, QWidget* parent);

// The form of a courier saved for a set of trades, for both change-courier
// dialogs: the cash-on-delivery value of "onlineordelivery" and "force" 1.
Client::FormFields courierChangeFields(const QString& ids, const QString& netId, const QString& netName);

// The message of a save whose reply did not say "success".
QString saveFailureText(const ServiceReply& reply);

} // namespace trade
} // namespace ZORVA

#endif
