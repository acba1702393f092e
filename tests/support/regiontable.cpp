#include "regiontable.h"

#include "finders.h"
#include "guipausemeter.h"
#include "storefaults.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QtTest>

namespace testkit {

void writeRegions(const QString& databaseFile, const QVector<RegionRow>& rows)
{
    const QString name = QStringLiteral("regionFixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseFile);
        if (!db.open())
            qFatal("region fixture does not open");
        QSqlQuery query(db);
        query.exec(QStringLiteral("delete from t_address"));
        query.prepare(QStringLiteral("insert into t_address (id, p_id, name, lev, f_order) values (?, ?, ?, ?, ?)"));
        for (const RegionRow& row : rows) {
            for (const char* value : {row.id, row.parentId, row.name, row.level, row.searchKey})
                query.addBindValue(QString::fromUtf8(value));
            if (!query.exec())
                qFatal("region fixture: %s", qPrintable(query.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QStringList regionsWithSubRegionsUnread(const QString& databaseFile, const QString& level)
{
    QStringList unread;
    TestKit::detail::onOwnConnection(databaseFile, [&](QSqlQuery& query) {
        TestKit::detail::execOrDie(query, QStringLiteral("select id from t_address where lev=?"), {level});
        QStringList regions;
        while (query.next())
            regions << query.value(0).toString();
        for (const QString& id : qAsConst(regions)) {
            query.prepare(QStringLiteral("select * from t_address where p_id=?"));
            query.addBindValue(id);
            bool read = query.exec();
            while (read && query.next()) {
            }
            if (!read || query.lastError().isValid())
                unread << id;
            query.finish();
        }
    });
    return unread;
}

QTreeWidgetItem* rowAt(QTreeWidget* tree, const QString& path)
{
    QTreeWidgetItem* row = tree->topLevelItem(0);
    if (path.isEmpty())
        return row;
    for (const QString& name : path.split(QLatin1Char('/'))) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; row && i < row->childCount(); ++i)
            if (row->child(i)->text(0) == name)
                next = row->child(i);
        row = next;
    }
    if (!row)
        qFatal("no row %s", qPrintable(path));
    return row;
}

QStringList childNames(QTreeWidgetItem* row)
{
    QStringList names;
    for (int i = 0; i < row->childCount(); ++i)
        names << row->child(i)->text(0);
    return names;
}

int rowState(QTreeWidgetItem* row)
{
    return row->data(0, Qt::CheckStateRole).toInt();
}

namespace {
void collectFullTicks(QTreeWidgetItem* row, QStringList& ids)
{
    if (rowState(row) == Qt::Checked) {
        ids << row->data(0, Qt::UserRole).toString().section(QLatin1Char('+'), 0, 0);
        return;
    }
    for (int i = 0; i < row->childCount(); ++i)
        collectFullTicks(row->child(i), ids);
}

// The state a toggle of the row's box gives, as the view's two-state toggle.
int toggled(QTreeWidgetItem* row)
{
    return rowState(row) == Qt::Checked ? int(Qt::Unchecked) : int(Qt::Checked);
}
} // namespace

bool openBelow(QTreeWidgetItem* row)
{
    if (row->childCount() == 0)
        return true;
    if (!row->isExpanded() || !row->child(0)->data(0, Qt::UserRole).isValid())
        return false;
    for (int i = 0; i < row->childCount(); ++i)
        if (!openBelow(row->child(i)))
            return false;
    return true;
}

namespace {
void starOnRow(QTreeWidget* tree, QTreeWidgetItem* row)
{
    tree->scrollToItem(row);
    tree->setCurrentItem(row);
    QTest::keyClick(tree, Qt::Key_Asterisk);
    if (!TestKit::waitFor([row] { return openBelow(row); }, TestKit::kConditionWaitMs))
        qWarning("* did not open every row below %s", qPrintable(row->text(0)));
}
} // namespace

QStringList fullTicks(QTreeWidget* tree)
{
    QStringList ids;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        collectFullTicks(tree->topLevelItem(i), ids);
    return ids;
}

bool pickSearchHit(QLineEdit* edit, QListWidget* hits, const QString& text, const QString& id)
{
    edit->setText(text);
    for (int i = 0; i < hits->count(); ++i)
        if (hits->item(i)->data(Qt::UserRole).toString() == id) {
            emit hits->itemClicked(hits->item(i));
            return true;
        }
    return false;
}

bool searchOnPage(QWidget* page, const QString& text, const QString& id)
{
    if (!pickSearchHit(child<QLineEdit>(page, "m_searchEdit"), child<QListWidget>(page, "m_searchList"), text, id))
        return false;
    child<QPushButton>(page, "searchBtn")->click();
    return true;
}

void clickBox(QTreeWidget* tree, QTreeWidgetItem* row)
{
    row->setData(0, Qt::CheckStateRole, toggled(row));
    emit tree->itemClicked(row, 0);
}

void mouseOnBox(QTreeWidget* tree, QTreeWidgetItem* row)
{
    tree->scrollToItem(row);
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.rect = tree->visualItemRect(row);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

void spaceOnRow(QTreeWidget* tree, QTreeWidgetItem* row)
{
    tree->scrollToItem(row);
    tree->setCurrentItem(row);
    QTest::keyClick(tree, Qt::Key_Space);
}

void actInTurn(QTreeWidget* tree, const QStringList& acts)
{
    const QRegularExpression way(QStringLiteral(" \\((name|mouse|Space|code|\\*)\\)$"));
    for (const QString& act : acts) {
        const QRegularExpressionMatch ending = way.match(act);
        const QString path = ending.hasMatch() ? act.left(ending.capturedStart()) : act;
        QStringList above = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!above.isEmpty())
            above.removeLast();
        for (int depth = 1; depth <= above.size(); ++depth)
            tree->expandItem(rowAt(tree, above.mid(0, depth).join(QLatin1Char('/'))));
        QTreeWidgetItem* row = rowAt(tree, path);
        const QString by = ending.captured(1);
        if (by == QLatin1String("name"))
            emit tree->itemClicked(row, 0);
        else if (by == QLatin1String("mouse"))
            mouseOnBox(tree, row);
        else if (by == QLatin1String("Space"))
            spaceOnRow(tree, row);
        else if (by == QLatin1String("code"))
            row->setCheckState(0, Qt::CheckState(toggled(row)));
        else if (by == QLatin1String("*"))
            starOnRow(tree, row);
        else
            clickBox(tree, row);
    }
}

QRect linkCell(QTreeWidget* tree, QTreeWidgetItem* row, int column)
{
    tree->scrollToItem(row);
    const QRect line = tree->visualItemRect(row);
    const QHeaderView* header = tree->header();
    return QRect(header->sectionViewportPosition(column), line.top(), header->sectionSize(column), line.height());
}

void clickLink(QTreeWidget* tree, QTreeWidgetItem* row, int column)
{
    const QRect cell = linkCell(tree, row, column);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left() + 4, cell.center().y()));
}

void linkMouseData()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("release");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("foot");
    QTest::addColumn<int>("opens");
    QTest::newRow("a click on the link") << "link" << "link" << false << false << 1;
    QTest::newRow("pressed on the link, let go on another's") << "link" << "other" << false << false << 0;
    QTest::newRow("pressed beside the link, let go on it") << "beyond" << "link" << false << false << 0;
    QTest::newRow("the cell past the text") << "beyond" << "beyond" << false << false << 0;
    QTest::newRow("a double click on the link") << "link" << "link" << true << false << 1;
    QTest::newRow("a click on a link the view's foot cuts") << "link" << "link" << false << true << 1;
}

namespace {
Qt::CursorShape mouseOnLink(QTreeWidget* tree, QTreeWidgetItem* row, QTreeWidgetItem* other, int column,
                            const QString& press, const QString& release, bool doubleClick, bool foot)
{
    QWidget* viewport = tree->viewport();
    const QRect otherCell = linkCell(tree, other, column);
    QRect cell = linkCell(tree, row, column);
    if (foot) {
        // The view ends halfway down the row, which stays where it is.
        tree->setFixedHeight(tree->height() - viewport->height() + cell.center().y());
        cell.setBottom(viewport->height() - 1);
        if (tree->visualItemRect(row).top() != cell.top() || cell.height() < 4)
            qFatal("the row is not cut by the view's foot");
    }
    const int textWidth = tree->fontMetrics().horizontalAdvance(row->text(column));
    if (cell.width() < textWidth + 20 || (!foot && linkCell(tree, other, column) != otherCell))
        qFatal("the two links are not both in view, or no room past the text");
    const auto at = [&](const QString& where) {
        if (where == QLatin1String("beyond"))
            return QPoint(cell.left() + textWidth + 10, cell.center().y());
        if (where == QLatin1String("other"))
            return QPoint(otherCell.left() + 4, otherCell.center().y());
        return QPoint(cell.left() + 4, cell.center().y());
    };
    QTest::mouseMove(viewport, QPoint(1, 1));
    QTest::mouseMove(viewport, at(press));
    const Qt::CursorShape shape = viewport->cursor().shape();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(press));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(release));
    if (doubleClick) {
        // The second press of a double click comes as the double click.
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at(press));
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(release));
    }
    return shape;
}
} // namespace

void linkMouseRow(QTreeWidget* tree, QTreeWidgetItem* row, QTreeWidgetItem* other, int column,
                  const std::function<int()>& opened)
{
    QFETCH(QString, press);
    QFETCH(QString, release);
    QFETCH(bool, doubleClick);
    QFETCH(bool, foot);
    QFETCH(int, opens);
    QCOMPARE(mouseOnLink(tree, row, other, column, press, release, doubleClick, foot),
             press == QLatin1String("link") ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QCOMPARE(opened(), opens);
    QCOMPARE(tree->currentItem(), row);
    QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>{row});
    QVERIFY(!row->isExpanded());
}

int builtRows(QTreeWidgetItem* row)
{
    if (!row || (row->parent() && !row->data(0, Qt::UserRole).isValid()))
        return 0;
    int rows = 1;
    for (int i = 0; i < row->childCount(); ++i)
        rows += builtRows(row->child(i));
    return rows;
}

bool allTicked(QTreeWidgetItem* row, int state)
{
    if (rowState(row) != state)
        return false;
    for (int i = 0; i < row->childCount(); ++i)
        if (row->child(i)->data(0, Qt::UserRole).isValid() && !allTicked(row->child(i), state))
            return false;
    return true;
}

int regionsBelow(const QString& databaseFile, const QString& parentId)
{
    int count = 0;
    TestKit::detail::onOwnConnection(databaseFile, [&](QSqlQuery& query) {
        TestKit::detail::execOrDie(query,
                                   QStringLiteral("with recursive below(id) as (select id from t_address where p_id = ? "
                                                  "union select a.id from t_address a join below b on a.p_id = b.id) "
                                                  "select count(*) from below"),
                                   {parentId});
        if (query.next())
            count = query.value(0).toInt();
    });
    return count;
}

namespace {
// The time of the viewport's last paint on the clock.
class PaintClock : public QObject
{
public:
    PaintClock(QWidget* viewport, const QElapsedTimer& clock)
        : m_clock(clock)
    {
        viewport->installEventFilter(this);
    }
    qint64 last() const { return m_last; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_last = m_clock.elapsed();
        return false;
    }

private:
    const QElapsedTimer& m_clock;
    qint64 m_last = -1;
};
} // namespace

KeyFigures keyOnRow(QTreeWidget* tree, QTreeWidgetItem* row, int key, const std::function<bool()>& done)
{
    tree->scrollToItem(row);
    tree->setCurrentItem(row);
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    PaintClock paints(tree->viewport(), clock);
    KeyFigures figures;
    {
        TestKit::GuiPauseMeter meter;
        QTest::keyClick(tree, Qt::Key(key));
        // The loop turns as the program's own does, nothing slept between
        // turns: the figures are the tree's.
        qint64 doneAt = -1;
        QEventLoop loop;
        QTimer look;
        look.setInterval(5);
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (doneAt < 0 && done()) {
                // The first paint from here shows the work whole.
                doneAt = clock.elapsed();
                tree->viewport()->update();
            }
            if (doneAt >= 0 && paints.last() >= doneAt)
                loop.quit();
        });
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        look.start();
        bound.start(TestKit::kWorkWaitMs);
        loop.exec();
        if (!bound.isActive())
            qWarning("the tree's work did not end, or was never painted");
        const TestKit::GuiPauseMeter::Turn longest = meter.longest();
        figures.longestTurnMs = longest.wallMs;
        figures.longestTurnCpuMs = longest.cpuMs;
    }
    figures.lastPaintMs = paints.last();
    figures.rows = builtRows(tree->topLevelItem(0));
    return figures;
}

void printKeyFigures(const char* what, const KeyFigures& figures)
{
    qInfo("%s: %d rows, the last paint after %lld ms, the longest turn %lld ms (GUI thread CPU %lld ms)", what,
          figures.rows, static_cast<long long>(figures.lastPaintMs), static_cast<long long>(figures.longestTurnMs),
          static_cast<long long>(figures.longestTurnCpuMs));
}

void openAndTickEveryRegion(QTreeWidget* tree, QTreeWidgetItem* root, const QString& databaseFile,
                            const QString& page)
{
    const int every = 1 + regionsBelow(databaseFile, QStringLiteral("-1"));
    const KeyFigures opened = keyOnRow(tree, root, Qt::Key_Asterisk, [&] { return builtRows(root) == every; });
    printKeyFigures(qPrintable(page + QStringLiteral(", * on 全国")), opened);
    QCOMPARE(opened.rows, every);
    const KeyFigures ticked = keyOnRow(tree, root, Qt::Key_Space, [&] { return allTicked(root, Qt::Checked); });
    printKeyFigures(qPrintable(page + QStringLiteral(", Space on 全国 over every row")), ticked);
    QVERIFY(allTicked(root, Qt::Checked));
}

} // namespace testkit
