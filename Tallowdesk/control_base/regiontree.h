#ifndef ZORVA_GUI_REGIONTREE_H
#define ZORVA_GUI_REGIONTREE_H

#include "control_base/firstlistpage.h"

#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <QSet>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class QAbstractButton;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPoint;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace ZORVA {
namespace gui {

// The destination tree of the settings pages, read from the region table:
// one root "全国" (id "10") over the provinces, each region's sub-regions
// loaded the first time its row is expanded; three-state check boxes that
// the tree passes down to the loaded rows and up to the root; the checked
// regions in tree order; and a search by search key or name that rebuilds
// the tree around the region picked from the hit list.
//
// A tick selects what the seller ticked, however the box was toggled (a
// click, the keyboard, code through the row): the rows below and above
// follow every change of a tick. A search's chain (the root among it) shows
// only part of each row's sub-regions: its rows are never wholly ticked by
// the rows they show, only by the seller's own tick of them, which then
// stands for the whole region (the root's for "10").
//
// A row holds its name as column-0 text and tool tip, its check state
// (0, 1, 2) under Qt::CheckStateRole, under Qt::UserRole a key that
// starts with its region id, up to the first "+" when a page adds more,
// and under Qt::UserRole + 64 the tree's mark of a search's chain.
// A row whose sub-regions are not loaded yet has one placeholder child whose
// only text is the row's region id; one whose sub-regions could not be read
// has no child, only the expander, and its expansion reads them again. What
// else a row shows (its key and the links of the other columns) is the
// page's: decorateRow.
//
// A row's sub-regions are read in one statement when it is expanded, and
// whether they have sub-regions of their own in one more; links are painted
// by the view, not held as a widget per cell. The view's "*" (every row
// below the current one opened) is done a few rows a turn, so the window
// answers while every region of the country is built.
class RegionTree : public QObject
{
    Q_OBJECT
public:
    struct Region
    {
        QString id;
        QString parentId;
        QString name;
    };

    // What a screen says when the regions could not be read.
    static QString readFailure();

    static const char kRootId[];     // "10", the whole country
    static const char kNoParent[];   // "-1", the parent of the top regions

    // Takes the tree's expansions, clicks and changes of a tick.
    RegionTree(QTreeWidget* tree, QObject* parent);
    ~RegionTree() override;

    // The edit whose text is searched, the list that shows the hits and the
    // button that searches; the edit's accessible name keeps the id of the
    // hit picked last.
    void setSearchWidgets(QLineEdit* edit, QListWidget* hits, QAbstractButton* button);

    QTreeWidget* tree() const { return m_tree; }
    // For the page's resize: the separator line as wide as the page but 20
    // pixels, the tree as high as the page but 90 and its columns of equal
    // width, measured once the page's layout has placed it; the hit list
    // under the search edit, as wide.
    void fitToPage(QWidget* page, QWidget* line);
    QTreeWidgetItem* root() const;

    // An action of the page begins (its showing, a choice of the user): the
    // regions' failure is told once for it, though the replies it waits for
    // build the tree again. An expansion and a search are actions of their own.
    void beginAction();
    // Clears the tree and builds the root with the provinces, then expands
    // the root; false, the tree left empty and the failure told, when the
    // provinces could not be read.
    bool initTree();
    // One row per region under parent, each with a placeholder child when
    // it has sub-regions (the expander alone when they could not be read);
    // new rows are checked when parent is.
    void addTreeChild(QTreeWidgetItem* parent, const QList<Region>& regions);
    // One row per region under parent with all its descendants, unchecked;
    // a row whose sub-regions could not be read keeps the expander alone.
    void addTreeChildAll(QTreeWidgetItem* parent, const QList<Region>& regions);
    // The row of a region built with its chain of ancestors under a new
    // root, each of them showing part of its sub-regions; null when the
    // region or an ancestor is missing or the chain loops. Nothing is built then.
    QTreeWidgetItem* addTreeParent(const QString& id);

    void setChildCheckState(QTreeWidgetItem* item, int state);
    // The state of item and each row above it from the rows below it; a row
    // of a search's chain keeps a full tick only when it had one.
    void updateParentCheckState(QTreeWidgetItem* item);
    // The checked regions below parent in tree order: a checked row stands
    // for everything below it, a partly checked one for its checked rows.
    QStringList getCheckedCityIds(QTreeWidgetItem* parent) const;
    // What the seller ticked, as the pages send it: "10" for the wholly
    // ticked root, else the checked regions below it; none when nothing is.
    QStringList tickedRegions() const;

    // A cell of the row shows the text as a link: plain text in the links'
    // colour, whose click chooses the row and reports the target through
    // linkActivated; the tip is the cell's own, shown as the view shows tips.
    static void setLink(QTreeWidgetItem* row, int column, const QString& target, const QString& text,
                        const QString& tip = QString());
    static bool hasLink(const QTreeWidgetItem* row, int column);
    static QString linkTarget(const QTreeWidgetItem* row, int column);
    // The link under a point of the view's viewport: its target, empty where
    // the point is on no link's text.
    QString linkAt(const QPoint& point) const;

    static int checkState(const QTreeWidgetItem* row);
    static QString regionId(const QTreeWidgetItem* row);
    static bool isPlaceholder(const QTreeWidgetItem* row);

    // Region reads; every value goes to the statement bound. A read that
    // fails gives nothing and sets read false (it is never set true).
    static QList<Region> provinces(bool* read = nullptr);
    static QList<Region> children(const QString& id, bool* read = nullptr);
    static bool findRegion(const QString& id, Region* region, bool* read = nullptr);
    // The region and its ancestors, topmost first, as far as the table links
    // them: the walk stops at an id without a row, at an id met before and
    // after a bound no real chain reaches. True when it reached the top ("-1").
    static bool lineage(const QString& id, QList<Region>* chain, bool* read = nullptr);
    // Regions whose search key holds the text, else those whose name does.
    static QList<Region> search(const QString& text, bool* read = nullptr);
    // How long a turn of "*" opens rows (20 ms unless set); one row a turn at 0.
    static void setOpenSliceForTesting(int milliseconds);

    // Which of the regions have sub-regions, in one read.
    static QSet<QString> withSubRegions(const QStringList& ids, bool* read = nullptr);

signals:
    // A link of a row's widgets was clicked.
    void linkActivated(const QString& link);

public slots:
    void treeItemExpanded(QTreeWidgetItem* item);
    void treeItemClicked(QTreeWidgetItem* item, int column);
    void searchTextChanged(const QString& text);
    void listItemClicked(QListWidgetItem* item);
    void searchBtn_clicked();

protected:
    // Called once for each row built, after it is in the tree with its
    // name, check state and the region id as key: the page sets the key it
    // keeps and fills the other columns. The root comes as region "10".
    virtual void decorateRow(QTreeWidgetItem* row, const Region& region) = 0;
    // After an expansion, with the sub-regions loaded where they were due.
    virtual void rowExpanded(QTreeWidgetItem* row);
    // After the tree has dropped every row, before any is built again.
    virtual void treeCleared();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearTree();
    // The cell's row made current and selected, as a press of the view's
    // own on it does.
    void chooseRow(const QModelIndex& index);
    // A row's tick changed, by the view or by code: the rows below and
    // above follow, unless the change is the tree's own passing of ticks.
    void tickChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);
    // The rows below take the row's full or empty tick; those above their
    // state from the rows below them.
    void followTick(QTreeWidgetItem* row);
    QTreeWidgetItem* rowOfIndex(const QModelIndex& index) const;
    QModelIndex indexOfRow(const QTreeWidgetItem* row) const;
    // Says, once for the action under way, that regions could not be read.
    void tellUnread();
    // The row's sub-regions could not be read: told, and read again when it is expanded.
    void markUnread(QTreeWidgetItem* row);
    QTreeWidgetItem* buildRow(QTreeWidgetItem* parent, const Region& region, int state);
    // New rows put under parent in one insertion, then decorated.
    void attachRows(QTreeWidgetItem* parent, const QList<QTreeWidgetItem*>& rows, const QList<Region>& regions);
    // Rows of the regions under parent, each with a placeholder where it has
    // sub-regions; the placeholder given becomes the first of them.
    void addRows(QTreeWidgetItem* parent, const QList<Region>& regions, QTreeWidgetItem* placeholder);
    void fillRow(QTreeWidgetItem* row, const Region& region, int state);
    // "*": the row and every row below it opened, a slice a turn.
    void openAllBelow(QTreeWidgetItem* row);
    void openSlice();
    QTreeWidgetItem* buildRoot();
    void addSubtree(QTreeWidgetItem* parent, const QList<Region>& regions, QStringList& built);
    // Expands the row and every row below it that shows sub-regions.
    void expandBuilt(QTreeWidgetItem* row);

    QTreeWidget* m_tree;
    // Compared only: events of the viewport may come while the tree goes.
    QWidget* m_viewport;
    bool m_passingTicks = false;
    FirstListPage::ActionTells m_tells;
    QPointer<QLineEdit> m_searchEdit;
    QPointer<QListWidget> m_searchList;
    // The link a press of the mouse began on: a release on it reports it.
    QPersistentModelIndex m_pressedLink;
    // Rows "*" has still to open, the next first.
    QList<QPersistentModelIndex> m_toOpen;
    QTimer* m_openTimer;
    bool m_openingAll = false;
};

} // namespace gui
} // namespace ZORVA

#endif
