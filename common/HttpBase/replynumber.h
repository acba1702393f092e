#ifndef ZORVA_REPLYNUMBER_H
#define ZORVA_REPLYNUMBER_H

#include <QString>

namespace ZORVA {
namespace Client {

// A number from outside text (a reply, or what was stored from one): text
// that is no number, a number that is not finite ("inf", "nan", "1e309")
// and "-0" read as 0, so sums, charts and casts to whole numbers stay sound.
double finiteNumber(const QString& text);

} // namespace Client
} // namespace ZORVA

#endif
