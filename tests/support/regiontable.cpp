#include "regiontable.h"

#include "finders.h"
#include "storefaults.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>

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
    row->setData(0, Qt::CheckStateRole, rowState(row) == Qt::Checked ? int(Qt::Unchecked) : int(Qt::Checked));
    emit tree->itemClicked(row, 0);
}

void clickInTurn(QTreeWidget* tree, const QStringList& clicks)
{
    const QString onName = QStringLiteral(" (name)");
    for (const QString& click : clicks) {
        if (click.endsWith(onName))
            emit tree->itemClicked(rowAt(tree, click.chopped(onName.size())), 0);
        else
            clickBox(tree, rowAt(tree, click));
    }
}

} // namespace testkit
