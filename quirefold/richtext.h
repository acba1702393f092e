#ifndef ZORVA_PRINT_RICHTEXT_H
#define ZORVA_PRINT_RICHTEXT_H

#include "quirefold_global.h"

#include <QString>

namespace ZORVA {
namespace Print {

// Plain text as rich text that reads back as the same plain text: markup
// characters escaped, line breaks as "<br>", runs of blanks kept.
QUIREFOLD_EXPORT QString plainToRich(const QString& plain);

// The green highlight a pressed text item shows.
QUIREFOLD_EXPORT QString highlightedRich(const QString& plain);

} // namespace Print
} // namespace ZORVA

#endif
