#include "replynumber.h"

#include <cmath>

namespace ZORVA {
namespace Client {

double finiteNumber(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) && value != 0 ? value : 0.0;
}

} // namespace Client
} // namespace ZORVA
