#ifndef TESTKIT_REGIONTABLE_H
#define TESTKIT_REGIONTABLE_H

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <functional>

class QLineEdit;
class QListWidget;
class QRect;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace testkit {

// One row of the region table "t_address".
struct RegionRow
{
    const char* id;
    const char* parentId;
    const char* name;
    const char* level;
    const char* searchKey;
};

// Replaces the regions of the database file by these.
void writeRegions(const QString& databaseFile, const QVector<RegionRow>& rows);

// The regions of the level ("2" the provinces, "3" the cities) whose
// sub-regions a read by parent cannot give, as the file stands.
QStringList regionsWithSubRegionsUnread(const QString& databaseFile, const QString& level);

// The row of a region tree reached from its root by names ("浙江省/杭州市");
// the root for an empty path. A missing row ends the suite.
QTreeWidgetItem* rowAt(QTreeWidget* tree, const QString& path);
QStringList childNames(QTreeWidgetItem* row);
int rowState(QTreeWidgetItem* row);
// Types the text into a region search's edit and picks the hit of the
// region; false when no hit is that region.
bool pickSearchHit(QLineEdit* edit, QListWidget* hits, const QString& text, const QString& id);
// The same on a page's search ("m_searchEdit", "m_searchList"), then its
// button "searchBtn" pressed.
bool searchOnPage(QWidget* page, const QString& text, const QString& id);
// The regions whose rows show a full tick, the topmost of each line, in
// tree order (the root is "10"): what the boxes claim is to be sent.
QStringList fullTicks(QTreeWidget* tree);
// A click on the row's box: the view toggles it, then reports the click.
void clickBox(QTreeWidget* tree, QTreeWidgetItem* row);
// The mouse's press and release on the row's box in the shown tree.
void mouseOnBox(QTreeWidget* tree, QTreeWidgetItem* row);
// Space pressed on the tree with the row current: the view toggles the box
// and reports no click.
void spaceOnRow(QTreeWidget* tree, QTreeWidgetItem* row);
// Acts in turn on rows by their paths, the rows above each expanded first:
// a click on the box (clickBox), or by the path's ending a click on the name
// " (name)" (the view reports the click, the box left as it is), the mouse
// on the box " (mouse)", Space " (Space)", code toggling the row's tick
// " (code)", or "*" with the row current " (*)", waited for until every row
// below it is open. " (Space)" alone is the root's.
void actInTurn(QTreeWidget* tree, const QStringList& acts);

// A link cell of a region tree in the viewport: the row's part in the
// column, the row scrolled into view.
QRect linkCell(QTreeWidget* tree, QTreeWidgetItem* row, int column);
// The mouse's click on the link's text, as a hand clicks it.
void clickLink(QTreeWidget* tree, QTreeWidgetItem* row, int column);
// The columns and rows of a link under the mouse, for a suite's _data:
// "press" and "release" where they fall ("link" the link's text, "beyond"
// the cell past it, "other" another row's link), "doubleClick" whether a
// double click follows, "foot" whether the view's foot cuts the row, "opens"
// how often the link is to open.
void linkMouseData();
// A row of linkMouseData on the row's link in the column ("other" is the
// other row's link; with foot the tree is first made as high as ends halfway
// down the row): the cursor where it was pressed, how often the link opened
// (opened() counts it), and the row chosen, current and selected, as any
// press on it chooses it, and not opened.
void linkMouseRow(QTreeWidget* tree, QTreeWidgetItem* row, QTreeWidgetItem* other, int column,
                  const std::function<int()>& opened);

// Whether the row and every row below it that has sub-regions are open,
// their sub-regions read.
bool openBelow(QTreeWidgetItem* row);
// The region rows a tree holds below and with the row, placeholders left out.
int builtRows(QTreeWidgetItem* row);
// Whether the row and every row built below it show this tick.
bool allTicked(QTreeWidgetItem* row, int state);
// The regions of the file's table below the parent id ("-1": every region
// under the provinces), at every depth.
int regionsBelow(const QString& databaseFile, const QString& parentId);

// What a key on a shown tree cost, for the benchmarks to print: the rows the
// tree held afterwards, the time from the key to the first paint that shows
// the work whole, and the longest turn of the event loop meanwhile, in wall
// time and in the GUI thread's CPU time within that turn.
struct KeyFigures
{
    int rows = 0;
    qint64 lastPaintMs = 0;
    qint64 longestTurnMs = 0;
    qint64 longestTurnCpuMs = 0;
};
// The key pressed with the row current, then waited for until done says the
// work is over and the view has painted since.
KeyFigures keyOnRow(QTreeWidget* tree, QTreeWidgetItem* row, int key, const std::function<bool()>& done);
void printKeyFigures(const char* what, const KeyFigures& figures);
// `*` on the root (全国) of a page's region tree, then Space on it: both
// waited for and their figures printed under the page's name; the row fails
// unless every region of the database file was built and then ticked.
void openAndTickEveryRegion(QTreeWidget* tree, QTreeWidgetItem* root, const QString& databaseFile,
                            const QString& page);

} // namespace testkit

#endif
