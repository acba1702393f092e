#ifndef ZORVA_TRADE_MESSENGERLINK_H
#define ZORVA_TRADE_MESSENGERLINK_H

#include <QString>
#include <QUrl>

namespace ZORVA {
namespace trade {

// The marketplace messenger's chat with a buyer, for the desktop's URL opener.
QUrl messengerUrl(const QString& buyerNick);

// The messenger's chat page on the marketplace's web site, for desktops
// where no program takes the messenger's scheme.
QUrl messengerWebUrl(const QString& buyerNick);

// Opens the chat with the buyer: the messenger, else its web page.
void openMessenger(const QString& buyerNick);

} // namespace trade
} // namespace ZORVA

#endif
