#ifndef ZORVA_PRINT_PAGEIMAGES_H
#define ZORVA_PRINT_PAGEIMAGES_H

#include "quirefold_global.h"

#include <QString>

class QImage;

namespace ZORVA {
namespace Print {

// Page images live in "<roaming folder>/~temp/<window's folder>/<trade id>/<page>.png"
// (see PageFolder): they show the buyers' names, phones and addresses, so
// they are the user's alone (folders 0700, files 0600). A trade id names a
// folder only when it is made of letters, digits, "-" and "_", so no id can
// reach outside its window's folder.
class QUIREFOLD_EXPORT PageImages
{
public:
    static bool isSafeTradeId(const QString& tradeId);
    // "<roaming folder>/~temp": the print runs' page folders and batch files.
    static QString root();
    // Makes root, the user's alone (a link in its place goes first); false
    // when it cannot be made.
    static bool makeRoot();
    // The page's file in a trade's folder.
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

// The page images of one window (a print run or a preview, through its
// editor): a folder of its own below root, under a name nobody can have
// taken first, with the trades' folders inside. Two windows of one trade
// never share a page, and it goes, with all it holds, on remove() or with
// its owner, leaving every other window's pages.
class QUIREFOLD_EXPORT PageFolder
{
public:
    PageFolder() = default;
    ~PageFolder();
    PageFolder(const PageFolder&) = delete;
    PageFolder& operator=(const PageFolder&) = delete;

    // The trade's folder, made now (the window's folder too); empty for a
    // refused id or a folder that cannot be made.
    QString tradeFolder(const QString& tradeId);
    // Where the trade's pages lie, made or not; empty for a refused id or
    // while nothing has been written.
    QString pagesOf(const QString& tradeId) const;
    // The window's folder; empty while nothing has been written.
    QString path() const { return m_path; }
    // Removes the folder with all it holds, then root when that is empty; a
    // later page makes a new one.
    void remove();

private:
    QString m_path;
};

} // namespace Print
} // namespace ZORVA

#endif
