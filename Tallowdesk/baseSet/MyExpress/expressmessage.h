#ifndef ZORVA_BASESET_EXPRESSMESSAGE_H
#define ZORVA_BASESET_EXPRESSMESSAGE_H

#include <QString>
#include <QUrl>

namespace ZORVA {
namespace baseSet {

// "<base address>/<action>.aspx" of the configured web service.
QUrl expressActionUrl(const QString& action);

} // namespace baseSet
} // namespace ZORVA

#endif
