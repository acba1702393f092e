#ifndef ZORVA_PRINT_PAGEIMAGES_H
#define ZORVA_PRINT_PAGEIMAGES_H

#include "quirefold_global.h"

#include <QString>

class QImage;

namespace ZORVA {
namespace Print {

// Page images live in "<roaming folder>/~temp/<trade id>/<page>.png": they
// show the buyers' names, phones and addresses, so they are the user's alone
// (folders 0700, files 0600). A trade id names a folder only when it is made
// of letters, digits, "-" and "_", so no id can reach outside "~temp".
class QUIREFOLD_EXPORT PageImages
{
public:
    static bool isSafeTradeId(const QString& tradeId);
    // "<roaming folder>/~temp": the print runs' page folders and batch files.
    static QString root();
    // Makes root, the user's alone (a link in its place goes first); false
    // when it cannot be made.
    static bool makeRoot();
    // Makes the trade's folder below root; empty for a refused id or a folder
    // that cannot be made.
    static QString tradeFolder(const QString& tradeId);
    // The page's file in a folder tradeFolder gave.
    static QString pageFile(const QString& folder, int page);
    // Writes the page as a PNG with its transparency, made for speed rather
    // than size, into a file made new (a file or link in its place is removed,
    // never written through). Safe on any thread. False, and logged, when the
    // file cannot be written.
    static bool save(const QImage& page, const QString& file);
    // Removes what a folder holds, then the folder; a link is removed, never followed.
    static bool removeTree(const QString& folder);
    // Removes what runs killed before their windows closed left: all of root,
    // and the working folder's "~temp" where earlier versions wrote. Only
    // while no other instance runs (at start, once the instance is claimed).
    static void removeLeftovers();
};

} // namespace Print
} // namespace ZORVA

#endif
