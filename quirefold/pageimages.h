#ifndef ZORVA_PRINT_PAGEIMAGES_H
#define ZORVA_PRINT_PAGEIMAGES_H

#include "quirefold_global.h"

#include <QString>

class QImage;

namespace ZORVA {
namespace Print {

// Page images live in "<working folder>/~temp/<trade id>/<page>.png". A trade
// id names a folder only when it is made of letters, digits, "-" and "_", so
// no id can reach outside "~temp".
class QUIREFOLD_EXPORT PageImages
{
public:
    static bool isSafeTradeId(const QString& tradeId);
    // Makes the trade's folder under workingFolder; empty for a refused id or
    // a folder that cannot be made.
    static QString tradeFolder(const QString& workingFolder, const QString& tradeId);
    // The page's file in a folder tradeFolder gave.
    static QString pageFile(const QString& folder, int page);
    // Writes the page as a PNG with its transparency, made for speed rather
    // than size. Safe on any thread. False, and logged, when the file cannot
    // be written.
    static bool save(const QImage& page, const QString& file);
};

} // namespace Print
} // namespace ZORVA

#endif
