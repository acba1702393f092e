#include "regiontree.h"

#include "control_base/cmessagebox.h"
#include "control_base/firstlistpage.h"
#include "public/db/sqloperationS.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSet>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

namespace ZORVA {
namespace gui {

const char RegionTree::kRootId[] = "10";
const char RegionTree::kNoParent[] = "-1";

namespace {

const char kTable[] = "t_address";
// Deeper than any chain of the region table: a longer walk up is a loop.
const int kMaxDepth = 32;
// Set on a row that shows only part of its sub-regions: a search's chain.
const int kSearchChainRole = Qt::UserRole + 64;
// A cell's link target.
const int kLinkRole = Qt::UserRole + 65;
// How long one turn of "*" goes on opening rows, at most one row's more.
int openSliceMs = 20;
const QColor kLinkColour(0x07, 0x9c, 0xb3);

// Where a link's text lies in its cell: from the cell's left edge, as wide
// as the text, as a label filling the cell would show it.
QRect linkTextRect(const QRect& cell, const QFont& font, const QString& text)
{
    const int width = qMin(QFontMetrics(font).horizontalAdvance(text), cell.width());
    return QRect(cell.left(), cell.top(), width, cell.height());
}

// Paints a cell that holds a link: the row's background and selection as
// any cell's, the text plain in the links' colour, without an underline.
class LinkCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!index.data(kLinkRole).isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QString text = cell.text;
        cell.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        painter->save();
        painter->setFont(cell.font);
        painter->setPen(kLinkColour);
        painter->setClipRect(option.rect);
        painter->drawText(linkTextRect(option.rect, cell.font, text),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter->restore();
    }
};

bool onSearchChain(const QTreeWidgetItem* row)
{
    return row->data(0, kSearchChainRole).toBool();
}

// None, and read set false, when the table could not be read.
QList<RegionTree::Region> selectRegions(const QString& condition, const QVariantList& values, bool* read)
{
    QList<QSqlRecord> rows;
    if (sql::sqlOperationS::GetInstance()->select(QLatin1String(kTable), condition, values, rows) < 0) {
        if (read)
            *read = false;
        return {};
    }
    QList<RegionTree::Region> regions;
    regions.reserve(rows.size());
    for (const QSqlRecord& row : qAsConst(rows))
        regions.append({row.value(QStringLiteral("id")).toString(), row.value(QStringLiteral("p_id")).toString(),
                        row.value(QStringLiteral("name")).toString()});
    return regions;
}

// The typed text as a "like" pattern that matches it anywhere, its own
// wildcards taken as plain characters.
QString containsPattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace

QString RegionTree::readFailure()
{
    return QStringLiteral("地区数据读取失败！");
}

RegionTree::RegionTree(QTreeWidget* tree, QObject* parent)
    : QObject(parent)
    , m_tree(tree)
    , m_viewport(tree->viewport())
{
    // One line a row: the view need not measure every row above a new one.
    m_tree->setUniformRowHeights(true);
    m_tree->setItemDelegate(new LinkCellDelegate(m_tree));
    // The hand over a link, and its click.
    m_viewport->setMouseTracking(true);
    m_viewport->installEventFilter(this);
    // "*", before the view opens everything below in one turn.
    m_tree->installEventFilter(this);
    m_openTimer = new QTimer(this);
    m_openTimer->setSingleShot(true);
    m_openTimer->setInterval(0);
    connect(m_openTimer, &QTimer::timeout, this, &RegionTree::openSlice);
    connect(m_tree, &QTreeWidget::itemExpanded, this, &RegionTree::treeItemExpanded);
    connect(m_tree, &QTreeWidget::itemClicked, this, &RegionTree::treeItemClicked);
    // Space and code toggle a box without a click: the change itself is followed.
    connect(m_tree->model(), &QAbstractItemModel::dataChanged, this, &RegionTree::tickChanged);
}

RegionTree::~RegionTree() = default;

void RegionTree::setSearchWidgets(QLineEdit* edit, QListWidget* hits, QAbstractButton* button)
{
    m_searchEdit = edit;
    m_searchList = hits;
    connect(edit, &QLineEdit::textChanged, this, &RegionTree::searchTextChanged);
    connect(hits, &QListWidget::itemClicked, this, &RegionTree::listItemClicked);
    connect(button, &QAbstractButton::clicked, this, &RegionTree::searchBtn_clicked);
}

void RegionTree::fitToPage(QWidget* page, QWidget* line)
{
    line->setFixedSize(qMax(0, page->width() - 20), 1);
    m_tree->setFixedHeight(qMax(0, page->height() - 90));
    if (QLayout* layout = page->layout())
        layout->activate();
    const int columns = m_tree->columnCount();
    for (int column = 0; column < columns; ++column)
        m_tree->setColumnWidth(column, (m_tree->width() - 20) / columns);
    if (m_searchEdit && m_searchList) {
        m_searchList->setFixedWidth(m_searchEdit->width());
        m_searchList->move(m_searchEdit->x(), m_searchEdit->y() + m_searchEdit->height());
        m_searchList->raise();
    }
}

QTreeWidgetItem* RegionTree::root() const
{
    return m_tree->topLevelItemCount() > 0 ? m_tree->topLevelItem(0) : nullptr;
}

void RegionTree::setLink(QTreeWidgetItem* row, int column, const QString& target, const QString& text,
                         const QString& tip)
{
    row->setData(column, kLinkRole, target);
    row->setData(column, Qt::DisplayRole, text);
    row->setData(column, Qt::ToolTipRole, tip);
}

bool RegionTree::hasLink(const QTreeWidgetItem* row, int column)
{
    return row && row->data(column, kLinkRole).isValid();
}

QString RegionTree::linkTarget(const QTreeWidgetItem* row, int column)
{
    return row ? row->data(column, kLinkRole).toString() : QString();
}

QString RegionTree::linkAt(const QPoint& point) const
{
    const QModelIndex index = m_tree->indexAt(point);
    const QVariant target = index.data(kLinkRole);
    if (!target.isValid())
        return QString();
    const QRect text = linkTextRect(m_tree->visualRect(index), m_tree->font(), index.data(Qt::DisplayRole).toString());
    return text.contains(point) ? target.toString() : QString();
}

bool RegionTree::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Asterisk) {
        const QModelIndex current = m_tree->currentIndex();
        if (!current.isValid())
            return false;
        openAllBelow(rowOfIndex(current.sibling(current.row(), 0)));
        return true;
    }
    if (watched != m_viewport)
        return QObject::eventFilter(watched, event);
    auto* viewport = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (move->buttons() == Qt::NoButton) {
            if (linkAt(move->pos()).isEmpty())
                viewport->unsetCursor();
            else
                viewport->setCursor(Qt::PointingHandCursor);
        }
        break;
    }
    case QEvent::Leave:
        viewport->unsetCursor();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A press on a link is the link's, yet chooses its row as the
        // view's own press would, as a label's press went on to the view.
        // A double click is one click: its second half opens nothing again,
        // neither the link nor the row.
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton || linkAt(press->pos()).isEmpty())
            break;
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressedLink = m_tree->indexAt(press->pos());
            chooseRow(m_pressedLink);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() != Qt::LeftButton || !m_pressedLink.isValid())
            break;
        const bool same = m_tree->indexAt(release->pos()) == m_pressedLink;
        const QString target = linkAt(release->pos());
        m_pressedLink = QPersistentModelIndex();
        // What the link opens may run a loop of its own: nothing of this
        // is touched after it.
        if (same && !target.isEmpty())
            emit linkActivated(target);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void RegionTree::chooseRow(const QModelIndex& index)
{
    // Current and selected as the view's selection mode has it; not
    // scrolled, as the view's press does not: the release must meet the
    // link where it was pressed.
    const bool autoScroll = m_tree->hasAutoScroll();
    m_tree->setAutoScroll(false);
    m_tree->setCurrentIndex(index);
    m_tree->setAutoScroll(autoScroll);
}

int RegionTree::checkState(const QTreeWidgetItem* row)
{
    return row ? row->data(0, Qt::CheckStateRole).toInt() : 0;
}

QString RegionTree::regionId(const QTreeWidgetItem* row)
{
    return row ? row->data(0, Qt::UserRole).toString().section(QLatin1Char('+'), 0, 0) : QString();
}

bool RegionTree::isPlaceholder(const QTreeWidgetItem* row)
{
    return row && row->parent() && !row->data(0, Qt::UserRole).isValid()
           && row->text(0) == regionId(row->parent());
}

QList<RegionTree::Region> RegionTree::provinces(bool* read)
{
    return selectRegions(QStringLiteral("lev = ?"), {QStringLiteral("2")}, read);
}

QList<RegionTree::Region> RegionTree::children(const QString& id, bool* read)
{
    return selectRegions(QStringLiteral("p_id = ?"), {id}, read);
}

bool RegionTree::findRegion(const QString& id, Region* region, bool* read)
{
    const QList<Region> found = selectRegions(QStringLiteral("id = ?"), {id}, read);
    if (found.isEmpty())
        return false;
    *region = found.first();
    return true;
}

QSet<QString> RegionTree::withSubRegions(const QStringList& ids, bool* read)
{
    QSet<QString> parents;
    QList<QSqlRecord> rows;
    if (sql::sqlOperationS::GetInstance()->selectIn(QLatin1String(kTable), QStringLiteral("p_id"), ids, QString(), rows)
        < 0) {
        if (read)
            *read = false;
        return parents;
    }
    for (const QSqlRecord& row : qAsConst(rows))
        parents.insert(row.value(QStringLiteral("p_id")).toString());
    return parents;
}

QList<RegionTree::Region> RegionTree::search(const QString& text, bool* read)
{
    const QString pattern = containsPattern(text);
    bool keyRead = true;
    QList<Region> hits = selectRegions(QStringLiteral("f_order like ? escape '\\'"), {pattern}, &keyRead);
    // Names are searched only when no key held the text, not when the keys went unread.
    if (!keyRead) {
        if (read)
            *read = false;
        return hits;
    }
    if (hits.isEmpty())
        hits = selectRegions(QStringLiteral("name like ? escape '\\'"), {pattern}, read);
    return hits;
}

void RegionTree::beginAction()
{
    m_tells.begin();
}

void RegionTree::tellUnread()
{
    // Told once the action's rows are on the screen, once for the whole action.
    m_tells.tellLater(m_tree->window(), readFailure());
}

void RegionTree::fillRow(QTreeWidgetItem* row, const Region& region, int state)
{
    // A row in the tree changes: no tick of the seller's.
    const QScopedValueRollback<bool> passing(m_passingTicks, true);
    row->setText(0, region.name);
    row->setData(0, Qt::CheckStateRole, state);
    row->setData(0, Qt::ToolTipRole, CMessageBox::plainText(region.name));
    row->setData(0, Qt::UserRole, region.id);
}

void RegionTree::attachRows(QTreeWidgetItem* parent, const QList<QTreeWidgetItem*>& rows, const QList<Region>& regions)
{
    if (parent)
        parent->addChildren(rows);
    else
        m_tree->addTopLevelItems(rows);
    for (int i = 0; i < rows.size(); ++i)
        decorateRow(rows.at(i), regions.at(i));
}

QTreeWidgetItem* RegionTree::buildRow(QTreeWidgetItem* parent, const Region& region, int state)
{
    auto* row = new QTreeWidgetItem;
    fillRow(row, region, state);
    attachRows(parent, {row}, {region});
    return row;
}

QTreeWidgetItem* RegionTree::buildRoot()
{
    return buildRow(nullptr, Region{QLatin1String(kRootId), QLatin1String(kNoParent), QStringLiteral("全国")}, 0);
}

void RegionTree::clearTree()
{
    // What "*" had still to open went with the rows.
    m_openTimer->stop();
    m_toOpen.clear();
    m_tree->clear();
    treeCleared();
}

void RegionTree::openAllBelow(QTreeWidgetItem* row)
{
    if (!row)
        return;
    if (m_toOpen.isEmpty())
        beginAction();
    m_toOpen << QPersistentModelIndex(indexOfRow(row));
    m_openTimer->start();
}

void RegionTree::setOpenSliceForTesting(int milliseconds)
{
    openSliceMs = milliseconds;
}

void RegionTree::openSlice()
{
    if (m_toOpen.isEmpty())
        return;
    QElapsedTimer slice;
    slice.start();
    const QScopedValueRollback<bool> opening(m_openingAll, true);
    // One row at least, however busy the machine.
    do {
        QTreeWidgetItem* row = rowOfIndex(m_toOpen.takeFirst());
        if (!row)
            continue;
        // Its sub-regions are read as the seller's own expansion reads them;
        // the view lays its rows out once, after the slice, not after each.
        const QModelIndex index = indexOfRow(row);
        m_tree->expandRecursively(index, 0);
        for (int i = 0; i < row->childCount(); ++i) {
            const QTreeWidgetItem* child = row->child(i);
            if (!isPlaceholder(child)
                && (child->childCount() > 0 || child->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator))
                m_toOpen << QPersistentModelIndex(m_tree->model()->index(i, 0, index));
        }
    } while (!m_toOpen.isEmpty() && slice.elapsed() < openSliceMs);
    if (!m_toOpen.isEmpty())
        m_openTimer->start();
}

void RegionTree::treeCleared()
{
}

bool RegionTree::initTree()
{
    bool read = true;
    const QList<Region> regions = provinces(&read);
    clearTree();
    if (!read) {
        // No root with nothing below it, as if the country had no regions.
        tellUnread();
        return false;
    }
    QTreeWidgetItem* top = buildRoot();
    if (!regions.isEmpty())
        addTreeChild(top, regions);
    m_tree->expandItem(top);
    return true;
}

void RegionTree::addTreeChild(QTreeWidgetItem* parent, const QList<Region>& regions)
{
    addRows(parent, regions, nullptr);
}

void RegionTree::addRows(QTreeWidgetItem* parent, const QList<Region>& regions, QTreeWidgetItem* placeholder)
{
    if (regions.isEmpty())
        return;
    const int state = checkState(parent) == Qt::Checked ? Qt::Checked : Qt::Unchecked;
    QStringList ids;
    ids.reserve(regions.size());
    for (const Region& region : regions)
        ids << region.id;
    bool allRead = true;
    const QSet<QString> parents = withSubRegions(ids, &allRead);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(regions.size());
    for (const Region& region : regions) {
        // The placeholder becomes the first row: a row taken out of the tree
        // costs the view a look at every row it keeps open.
        QTreeWidgetItem* row = rows.isEmpty() && placeholder ? placeholder : new QTreeWidgetItem;
        fillRow(row, region, state);
        rows << row;
        // Where the one read failed, each row's is tried alone: only the
        // rows that cannot be read go without their sub-regions.
        bool read = true;
        const bool below = allRead ? parents.contains(region.id) : !children(region.id, &read).isEmpty();
        if (below)
            row->addChild(new QTreeWidgetItem(QStringList{region.id}));
        if (!read)
            markUnread(row);
    }
    if (placeholder) {
        parent->addChildren(rows.mid(1));
        for (int i = 0; i < rows.size(); ++i)
            decorateRow(rows.at(i), regions.at(i));
    } else {
        attachRows(parent, rows, regions);
    }
}

void RegionTree::markUnread(QTreeWidgetItem* row)
{
    // No row stands for sub-regions not read; the expander stays, and the
    // row's expansion reads them again.
    row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    tellUnread();
}

void RegionTree::addTreeChildAll(QTreeWidgetItem* parent, const QList<Region>& regions)
{
    QStringList built;
    for (QTreeWidgetItem* up = parent; up; up = up->parent())
        built << regionId(up);
    addSubtree(parent, regions, built);
}

// built holds the regions on the way down, so a loop in the table ends.
void RegionTree::addSubtree(QTreeWidgetItem* parent, const QList<Region>& regions, QStringList& built)
{
    for (const Region& region : regions) {
        if (built.contains(region.id) || built.size() > kMaxDepth)
            continue;
        QTreeWidgetItem* row = buildRow(parent, region, Qt::Unchecked);
        bool read = true;
        const QList<Region> below = children(region.id, &read);
        if (!read)
            markUnread(row);
        if (below.isEmpty())
            continue;
        built << region.id;
        addSubtree(row, below, built);
        built.removeLast();
    }
}

bool RegionTree::lineage(const QString& id, QList<Region>* chain, bool* read)
{
    QSet<QString> seen;
    QString next = id;
    while (next != QLatin1String(kNoParent)) {
        Region region;
        if (seen.contains(next) || chain->size() >= kMaxDepth || !findRegion(next, &region, read))
            return false;
        seen.insert(next);
        chain->prepend(region);
        next = region.parentId;
    }
    return true;
}

QTreeWidgetItem* RegionTree::addTreeParent(const QString& id)
{
    // The chain is read first and built only when it reaches the top.
    QList<Region> chain;
    bool read = true;
    if (!lineage(id, &chain, &read)) {
        if (!read)
            tellUnread();
        qDebug() << "RegionTree::addTreeParent: no chain to the top from" << id;
        return nullptr;
    }
    QTreeWidgetItem* row = buildRoot();
    row->setData(0, kSearchChainRole, true);
    for (const Region& region : qAsConst(chain)) {
        row = buildRow(row, region, Qt::Unchecked);
        row->setData(0, kSearchChainRole, true);
    }
    return row;
}

void RegionTree::treeItemExpanded(QTreeWidgetItem* item)
{
    qDebug() << "RegionTree::treeItemExpanded:" << item;
    if (!item)
        return;
    const bool unread = item->childCount() == 0 && item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
    if (item->childCount() == 0 && !unread) {
        qDebug() << "RegionTree::treeItemExpanded no child!";
        return;
    }
    if (unread || isPlaceholder(item->child(0))) {
        // Only the user expands a row whose sub-regions are still to be read;
        // "*" is one action however many rows it opens.
        if (!m_openingAll)
            beginAction();
        bool read = true;
        const QList<Region> regions = children(regionId(item), &read);
        if (!read) {
            delete item->takeChild(0);
            markUnread(item);
            m_tree->collapseItem(item);
            return;
        }
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
        addRows(item, regions, unread ? nullptr : item->child(0));
    }
    rowExpanded(item);
}

void RegionTree::rowExpanded(QTreeWidgetItem*)
{
}

void RegionTree::treeItemClicked(QTreeWidgetItem* item, int column)
{
    qDebug() << "treeItemClicked:" << column;
    if (!item || column != 0)
        return;
    // A click on the box comes after its change, followed already: passing
    // the same ticks again changes nothing. A click on the name repeats the
    // row's tick below it.
    followTick(item);
}

void RegionTree::tickChanged(const QModelIndex& topLeft, const QModelIndex&, const QVector<int>& roles)
{
    // A tree reports one cell a change; other roles (keys, tips) are no tick.
    if (m_passingTicks || topLeft.column() != 0 || !roles.contains(Qt::CheckStateRole))
        return;
    if (QTreeWidgetItem* row = rowOfIndex(topLeft))
        followTick(row);
}

QModelIndex RegionTree::indexOfRow(const QTreeWidgetItem* row) const
{
    if (!row)
        return QModelIndex();
    const QTreeWidgetItem* parent = row->parent();
    if (!parent)
        return m_tree->model()->index(m_tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(row)), 0);
    return m_tree->model()->index(parent->indexOfChild(const_cast<QTreeWidgetItem*>(row)), 0, indexOfRow(parent));
}

QTreeWidgetItem* RegionTree::rowOfIndex(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    if (!index.parent().isValid())
        return m_tree->topLevelItem(index.row());
    QTreeWidgetItem* parent = rowOfIndex(index.parent());
    return parent ? parent->child(index.row()) : nullptr;
}

void RegionTree::followTick(QTreeWidgetItem* row)
{
    // A partial tick is no state to pass down: it would clear the ticks below.
    if (row->childCount() > 0 && checkState(row) != Qt::PartiallyChecked)
        setChildCheckState(row, checkState(row));
    if (row->parent())
        updateParentCheckState(row->parent());
}

void RegionTree::setChildCheckState(QTreeWidgetItem* item, int state)
{
    const QScopedValueRollback<bool> passing(m_passingTicks, true);
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        child->setData(0, Qt::CheckStateRole, state);
        if (child->childCount() > 0)
            setChildCheckState(child, state);
    }
}

void RegionTree::updateParentCheckState(QTreeWidgetItem* item)
{
    const QScopedValueRollback<bool> passing(m_passingTicks, true);
    for (QTreeWidgetItem* row = item; row; row = row->parent()) {
        int state = Qt::Unchecked;
        bool allChecked = true;
        for (int i = 0; i < row->childCount(); ++i) {
            switch (checkState(row->child(i))) {
            case Qt::Checked:
                state = Qt::PartiallyChecked;
                break;
            case Qt::PartiallyChecked:
                state = Qt::PartiallyChecked;
                allChecked = false;
                break;
            default:
                allChecked = false;
                break;
            }
        }
        // A row that shows part of its sub-regions is wholly ticked only by
        // the seller's own tick of it, never by the rows it shows.
        if (allChecked && (!onSearchChain(row) || checkState(row) == Qt::Checked))
            state = Qt::Checked;
        row->setData(0, Qt::CheckStateRole, state);
    }
}

QStringList RegionTree::getCheckedCityIds(QTreeWidgetItem* parent) const
{
    QStringList ids;
    if (!parent)
        return ids;
    for (int i = 0; i < parent->childCount(); ++i) {
        const QTreeWidgetItem* child = parent->child(i);
        if (isPlaceholder(child))
            continue;
        switch (checkState(child)) {
        case Qt::Checked:
            ids << regionId(child);
            break;
        case Qt::PartiallyChecked:
            ids << getCheckedCityIds(parent->child(i));
            break;
        default:
            break;
        }
    }
    return ids;
}

QStringList RegionTree::tickedRegions() const
{
    QTreeWidgetItem* top = root();
    switch (checkState(top)) {
    case Qt::Checked:
        return {QLatin1String(kRootId)};
    case Qt::PartiallyChecked:
        return getCheckedCityIds(top);
    default:
        return {};
    }
}

void RegionTree::searchTextChanged(const QString& text)
{
    if (!m_searchList)
        return;
    m_searchList->clear();
    m_searchList->hide();
    if (text.isEmpty())
        return;
    bool read = true;
    const QList<Region> hits = search(text, &read);
    // Each key typed searches: a tip at the edit, not a box per key, says
    // that no hit is shown for want of the regions.
    if (!read && m_searchEdit)
        QToolTip::showText(m_searchEdit->mapToGlobal(QPoint(0, m_searchEdit->height())), readFailure(),
                           m_searchEdit);
    for (const Region& hit : hits) {
        auto* entry = new QListWidgetItem(hit.name);
        entry->setData(Qt::UserRole, hit.id);
        m_searchList->addItem(entry);
        m_searchList->setFixedHeight(20 * m_searchList->count());
    }
    if (!hits.isEmpty())
        m_searchList->show();
}

void RegionTree::listItemClicked(QListWidgetItem* item)
{
    if (!item || !m_searchEdit || !m_searchList)
        return;
    // Setting the text searches again and replaces the entries, this one too.
    const QString name = item->text();
    const QString id = item->data(Qt::UserRole).toString();
    m_searchEdit->setText(name);
    m_searchEdit->setAccessibleName(id);
    m_searchList->clear();
    m_searchList->hide();
}

void RegionTree::searchBtn_clicked()
{
    if (!m_searchEdit)
        return;
    beginAction();
    const QString text = m_searchEdit->text();
    if (text.isEmpty() || text == QStringLiteral("全国")) {
        initTree();
        return;
    }
    // The area of the hit picked last, whatever the edit shows by now.
    Region picked;
    bool read = true;
    if (!findRegion(m_searchEdit->accessibleName(), &picked, &read)) {
        if (!read)
            tellUnread();
        return;
    }
    clearTree();
    QTreeWidgetItem* parent = addTreeParent(picked.parentId);
    if (!parent)
        return;
    addTreeChildAll(parent, {picked});
    expandBuilt(root());
}

void RegionTree::expandBuilt(QTreeWidgetItem* row)
{
    // A row without shown sub-regions stays folded: one that went unread
    // is read again only when the user expands it.
    if (row->childCount() == 0)
        return;
    m_tree->expandItem(row);
    for (int i = 0; i < row->childCount(); ++i)
        expandBuilt(row->child(i));
}

} // namespace gui
} // namespace ZORVA
