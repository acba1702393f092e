#include "expressmessage.h"

#include "public/config/creadconfig.h"

namespace ZORVA {
namespace baseSet {

QUrl expressActionUrl(const QString& action)
{
    return QUrl(config::readConfig::GetInstance()->readConfigWebUrl() + QLatin1Char('/') + action
                + QStringLiteral(".aspx"));
}

} // namespace baseSet
} // namespace ZORVA
