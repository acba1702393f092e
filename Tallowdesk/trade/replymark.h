#ifndef ZORVA_TRADE_REPLYMARK_H
#define ZORVA_TRADE_REPLYMARK_H

#include <QString>

namespace ZORVA {
namespace trade {

// A request's mark is its action name, optionally followed by "#" and a tag
// that tells which query or trade the request was sent for, so that a reply
// to an earlier one can be recognised and dropped.
inline QString taggedMark(const QString& action, const QString& tag)
{
    return action + QLatin1Char('#') + tag;
}

inline QString markAction(const QString& mark)
{
    return mark.section(QLatin1Char('#'), 0, 0);
}

inline QString markTag(const QString& mark)
{
    const int hash = mark.indexOf(QLatin1Char('#'));
    return hash < 0 ? QString() : mark.mid(hash + 1);
}

} // namespace trade
} // namespace ZORVA

#endif
