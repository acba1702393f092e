// The roles page with its side panel and the role dialog with its rights
// tree: listing, the role in focus, changing and deleting, the tick rules,
// the rights a role is saved with and the dialog's failures.
#include "HttpBase/networkcookie.h"
#include "standinlogin.h"
#include "baseSet/RoleManget/roleadd.h"
#include "baseSet/roleinfotree.h"
#include "baseSet/rolemanget.h"
#include "control_base/ctablewidget.h"
#include "control_base/floatingwidgetbase.h"

#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "testenv.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

using TestKit::RecordedRequest;
using TestKit::ScriptedReply;
using ZORVA::RoleAdd_ui::RoleAdd;
using ZORVA::gui::CTableWidget;
using ZORVA::rolemanget_ui::roleinfotree;
using ZORVA::rolemanget_ui::rolemanget;

namespace {
const char kRoles[] = "findAllBasRole";
const char kRoleMenus[] = "findRoleInfoBasRole";
const char kDelete[] = "delRoleInfoBasRole";
const char kMenus[] = "findAllMenuBasUser";
const char kSave[] = "saveRoleInfoBasRole";

QJsonObject role(const QString& id, const QString& name)
{
    QJsonObject r{{"ROLE_NAME", name}, {"CREATE_USERNAME", "张伟"}, {"CREATED_TIME", "2024-03-02 10:15:00"},
                  {"COMP_ID", "2001"}, {"ROLE_FLAG", "1"}};
    if (!id.isNull())
        r.insert("ROLE_ID", id);
    return r;
}

ScriptedReply listOf(const QJsonArray& roles, const QJsonValue& count = QJsonValue())
{
    return ScriptedReply::success(QJsonObject{
        {"TOTALCOUNT", count.isNull() ? QJsonValue(QString::number(roles.size())) : count}, {"ORDERLIST", roles}});
}

const QJsonArray kThreeRoles{role("31", "打单员"), role("32", "发货员"), role("33", "客服主管")};

// A menu list of "id/parent" or "id/parent/name" texts; the name is the id
// unless given.
ScriptedReply menus(const QStringList& entries)
{
    QJsonArray list;
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char('/'));
        list.append(QJsonObject{{"MENUID", parts.at(0)}, {"PARENTID", parts.at(1)}, {"MENUNAME", parts.value(2, parts.at(0))}});
    }
    return ScriptedReply::success(QJsonObject{{"ORDERLIST", list}});
}

const QStringList kTwoLevels{"1/0", "100/1", "101/1", "102/1", "2/0", "200/2"};
const QStringList kThreeLevels{"1/0", "100/1", "1001/100", "1002/100", "101/1", "2/0"};

template <typename T>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

QStringList treeTexts(const QTreeWidget* tree)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        out << QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0);
    }
    return out;
}

// Each item as "<text>=<C|P|U>", depth first.
QString ticks(const QTreeWidget* tree)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
        const Qt::CheckState state = (*it)->checkState(0);
        out << (*it)->text(0) + QLatin1Char('=')
                   + (state == Qt::Checked ? "C" : state == Qt::PartiallyChecked ? "P" : "U");
    }
    return out.join(QLatin1Char(' '));
}

QTreeWidgetItem* itemOf(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        qFatal("no item %s", qPrintable(text));
    return found.first();
}

QString rowText(const QTableWidget* table, int row)
{
    QStringList cells;
    for (int column = 1; column < table->columnCount(); ++column)
        cells << (table->item(row, column) ? table->item(row, column)->text() : QStringLiteral("-"));
    return cells.join(QLatin1Char('|'));
}
} // namespace

class TestRoles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // the roles page
    void listAndRoleInFocus();
    void listsThatFillNoRows_data();
    void listsThatFillNoRows();
    void entriesWithoutIdAndShortLists();
    void filterStaysOneValue();
    void lateRightsAreDropped();
    void panelTreeLeavesOutOrphans();
    void changeNeedsOneTick_data();
    void changeNeedsOneTick();
    void changeOpensTheRoleWhenItsRightsAreIn();
    void changeClickedTwiceOpensOne();
    void deleteAsksThenSends_data();
    void deleteAsksThenSends();
    void nameCheckSeesTheListedRows();

    // the role dialog
    void tickRules_data();
    void tickRules();
    void rightsOfTheRoleTicked_data();
    void rightsOfTheRoleTicked();
    void saveBody_data();
    void saveBody();
    void refusedInput_data();
    void refusedInput();
    void failedMenuList_data();
    void failedMenuList();
    void failedRoleRead_data();
    void failedRoleRead();
    void saveWaitsForItsAnswer_data();
    void saveWaitsForItsAnswer();

    void screenshots();

private:
    rolemanget* shownPage(const QJsonArray& roles);
    RoleAdd* addDialog(const QStringList& menuList, rolemanget* page = nullptr);
    RoleAdd* changeDialog(const QStringList& menuList, const QStringList& roleMenus, const QString& name = "打单员",
                          const QString& id = "31");

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QPointer<QWidget>> m_widgets;
};

void TestRoles::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_service->setReply(kRoles, listOf({}));
    m_service->setReply(kRoleMenus, menus({"1/0/审单", "100/1/待处理交易"}));
    m_service->setReply(kDelete, ScriptedReply::success(QJsonObject{{"MSG", "删除成功"}}));
    m_service->setReply(kMenus, menus(kTwoLevels));
    m_service->setReply(kSave, ScriptedReply::success(QJsonObject{{"MSG", "保存成功"}}));
}

void TestRoles::cleanup()
{
    for (const QPointer<QWidget>& widget : qAsConst(m_widgets))
        delete widget.data();
    m_widgets.clear();
    delete m_boxes;
    delete m_env;
    delete m_service;
    ZORVA::Cookie::CookieHolder::GetInstance()->clearCookies();
}

rolemanget* TestRoles::shownPage(const QJsonArray& roles)
{
    m_service->setReply(kRoles, listOf(roles));
    auto* page = new rolemanget;
    m_widgets << page;
    page->resize(1100, 700);
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        qWarning("page not exposed");
    if (!TestKit::waitFor([&] { return m_service->count(kRoles) >= 1; }, TestKit::kConditionWaitMs))
        qWarning("no list query");
    auto* table = child<CTableWidget>(page, "tableWidget");
    if (!roles.isEmpty() && !TestKit::waitFor([&] { return table->item(0, 1) && m_service->count(kRoleMenus) >= 1; },
                                             TestKit::kConditionWaitMs))
        qWarning("list not shown");
    return page;
}

// ---------------------------------------------------------------- the roles page

void TestRoles::listAndRoleInFocus()
{
    rolemanget* page = shownPage(kThreeRoles);
    QCOMPARE(m_service->requests(kRoles).first().body, QByteArray("roleName="));
    auto* table = child<CTableWidget>(page, "tableWidget");
    QCOMPARE(table->rowCount(), 3);
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers << table->horizontalHeaderItem(column)->text();
    QCOMPARE(headers, (QStringList{"", "角色名称", "创建人", "创建时间"}));
    QCOMPARE(rowText(table, 2), QStringLiteral("客服主管|张伟|2024-03-02 10:15:00"));
    QCOMPARE(table->item(1, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(table->item(1, 0)->text(), QString());
    QVERIFY(!child<QPushButton>(page, "pushButton_2")->isVisible());

    // Row 0 in focus: its rights asked for and shown under its name.
    QCOMPARE(table->currentRow(), 0);
    QTRY_COMPARE(m_service->count(kRoleMenus), 1);
    QCOMPARE(m_service->requests(kRoleMenus).first().body, QByteArray("roleId=31"));
    auto* panel = child<roleinfotree>(page, "roleinfotree");
    QCOMPARE(child<QLabel>(panel, "label_3")->text(), QStringLiteral("打单员"));
    QTRY_COMPARE(treeTexts(panel->m_tree), (QStringList{"审单", "  待处理交易"}));
    QVERIFY(panel->m_tree->topLevelItem(0)->isExpanded());
    QCOMPARE(panel->m_tree->topLevelItem(0)->data(0, Qt::CheckStateRole), QVariant());

    // A click on another role; a list again unticks the header.
    table->cellClicked(2, 1);
    QTRY_COMPARE(m_service->count(kRoleMenus), 2);
    QCOMPARE(m_service->requests(kRoleMenus).last().body, QByteArray("roleId=33"));
    QCOMPARE(child<QLabel>(panel, "label_3")->text(), QStringLiteral("客服主管"));
    table->setHeadChecked(true);
    child<QPushButton>(page, "pushButton_1")->click();
    QTRY_COMPARE(m_service->count(kRoleMenus), 3);
    QVERIFY(!table->headChecked());
    QCOMPARE(m_service->requests(kRoleMenus).last().body, QByteArray("roleId=31"));
}

void TestRoles::listsThatFillNoRows_data()
{
    QTest::addColumn<ScriptedReply>("second");
    QTest::newRow("none found") << listOf({});
    QTest::newRow("a count of \"0\" with roles") << listOf(kThreeRoles, "0");
    QTest::newRow("a numeric count") << listOf(kThreeRoles, 3);
    QTest::newRow("an error") << ScriptedReply::error("查询失败");
}

// The rows the query blanked stay blank; the panel keeps its role, and the
// blank rows count as nothing ticked.
void TestRoles::listsThatFillNoRows()
{
    QFETCH(ScriptedReply, second);
    rolemanget* page = shownPage(kThreeRoles);
    auto* table = child<CTableWidget>(page, "tableWidget");
    auto* panel = child<roleinfotree>(page, "roleinfotree");
    QTRY_COMPARE(panel->m_tree->topLevelItemCount(), 1);
    m_service->setReply(kRoles, second);
    child<QPushButton>(page, "pushButton_1")->click();
    QTRY_COMPARE(m_service->count(kRoles), 2);
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(table->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(rowText(table, row), QStringLiteral("-|-|-"));
        QVERIFY(!table->item(row, 0));
    }
    QCOMPARE(child<QLabel>(panel, "label_3")->text(), QStringLiteral("打单员"));
    QCOMPARE(panel->m_tree->topLevelItemCount(), 1);
    table->cellClicked(1, 0);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kRoleMenus), 1);
    child<QPushButton>(page, "pushButton_4")->click();
    QTRY_COMPARE(m_boxes->last().text, QStringLiteral("请选择要修改的数据！"));
    child<QPushButton>(page, "pushButton_5")->click();
    QTRY_COMPARE(m_boxes->last().text, QStringLiteral("请选择要删除的数据！"));
}

// An entry without "ROLE_ID" fills no row and the rows after it move up,
// each keeping its own id; a count beyond the list fills what is there.
void TestRoles::entriesWithoutIdAndShortLists()
{
    rolemanget* page = shownPage({role("31", "打单员"), role(QString(), "无编号"), role("33", "客服主管")});
    auto* table = child<CTableWidget>(page, "tableWidget");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(rowText(table, 1), QStringLiteral("客服主管|张伟|2024-03-02 10:15:00"));
    table->item(1, 0)->setCheckState(Qt::Checked);
    m_boxes->answerNext(QStringLiteral("是"));
    child<QPushButton>(page, "pushButton_5")->click();
    QTRY_COMPARE(m_service->count(kDelete), 1);
    QCOMPARE(m_service->requests(kDelete).first().body, QByteArray("roleIds=33"));

    m_service->setReply(kRoles, listOf({role("32", "发货员")}, "5"));
    child<QPushButton>(page, "pushButton_1")->click();
    QTRY_COMPARE(table->rowCount(), 1);
    QCOMPARE(rowText(table, 0), QStringLiteral("发货员|张伟|2024-03-02 10:15:00"));
}

void TestRoles::filterStaysOneValue()
{
    rolemanget* page = shownPage(kThreeRoles);
    child<QLineEdit>(page, "lineEdit")->setText(QStringLiteral("主管&roleId=9"));
    child<QPushButton>(page, "pushButton_1")->click();
    QTRY_COMPARE(m_service->count(kRoles), 2);
    const RecordedRequest request = m_service->requests(kRoles).last();
    QCOMPARE(request.keys(), QStringList{"roleName"});
    QCOMPARE(request.field("roleName"), QStringLiteral("主管&roleId=9"));
    // Showing the page again empties the filter.
    page->hide();
    page->show();
    QTRY_COMPARE(m_service->count(kRoles), 3);
    QCOMPARE(m_service->requests(kRoles).last().body, QByteArray("roleName="));
    QCOMPARE(child<QLineEdit>(page, "lineEdit")->text(), QString());
}

// The panel shows the rights of the role in focus, whichever answer comes last.
void TestRoles::lateRightsAreDropped()
{
    // The first role's rights are held until the second's are shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->queueReply(kRoleMenus,
                          menus({"1/0/审单", "100/1/打单员的权限"}).heldUntil([answer] { return *answer; }));
    m_service->setReply(kRoleMenus, menus({"3/0/发货", "300/3/发货员的权限"}));
    rolemanget* page = shownPage(kThreeRoles);
    auto* table = child<CTableWidget>(page, "tableWidget");
    auto* panel = child<roleinfotree>(page, "roleinfotree");
    table->cellClicked(1, 1);
    QTRY_COMPARE(treeTexts(panel->m_tree), (QStringList{"发货", "  发货员的权限"}));
    *answer = true;
    // The late answer has come, and changed nothing.
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(m_service->count(kRoleMenus), 2);
    QCOMPARE(treeTexts(panel->m_tree), (QStringList{"发货", "  发货员的权限"}));
    QCOMPARE(child<QLabel>(panel, "label_3")->text(), QStringLiteral("发货员"));
}

void TestRoles::panelTreeLeavesOutOrphans()
{
    m_service->setReply(kRoleMenus, menus({"1/0/审单", "300/3/扫描验货", "3/0/发货", "301/300/明细", "100/1/待处理交易",
                                           "1/0/审单二", "101/1/虚拟交易"}));
    rolemanget* page = shownPage(kThreeRoles);
    auto* panel = child<roleinfotree>(page, "roleinfotree");
    QTRY_COMPARE(treeTexts(panel->m_tree),
                 (QStringList{"审单", "  待处理交易", "发货", "审单二", "  虚拟交易"}));
}

void TestRoles::changeNeedsOneTick_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QString>("message");
    QTest::newRow("none") << QList<int>{} << "请选择要修改的数据！";
    QTest::newRow("two") << QList<int>{0, 2} << "请选择单条数据进行修改！";
}

void TestRoles::changeNeedsOneTick()
{
    QFETCH(QList<int>, ticked);
    QFETCH(QString, message);
    rolemanget* page = shownPage(kThreeRoles);
    auto* table = child<CTableWidget>(page, "tableWidget");
    for (int row : ticked)
        table->item(row, 0)->setCheckState(Qt::Checked);
    m_service->clearRequests();
    child<QPushButton>(page, "pushButton_4")->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, message);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);
    QVERIFY(page->findChildren<RoleAdd*>().isEmpty());
}

// Changing, the dialog stays hidden until the role's rights are ticked.
void TestRoles::changeOpensTheRoleWhenItsRightsAreIn()
{
    rolemanget* page = shownPage(kThreeRoles);
    auto* table = child<CTableWidget>(page, "tableWidget");
    QTRY_COMPARE(m_service->count(kRoleMenus), 1);
    // The role's rights, asked once the menus are in, are held until the row
    // has seen the dialog still hidden.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReply(kMenus, menus(kTwoLevels).delayed(200));
    m_service->setReply(kRoleMenus, menus({"1/0", "101/1"}).heldUntil([answer] { return *answer; }));
    table->item(1, 0)->setCheckState(Qt::Checked);
    child<QPushButton>(page, "pushButton_4")->click();
    QPointer<RoleAdd> dialog = page->findChild<RoleAdd*>();
    QVERIFY(dialog);
    dialog->setWindowModality(Qt::NonModal);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("修改角色"));
    QCOMPARE(child<QLineEdit>(dialog, "lineEdit")->text(), QStringLiteral("发货员"));
    QVERIFY(!dialog->isVisible());
    QTRY_COMPARE(m_service->count(kMenus), 1);
    QTRY_COMPARE(m_service->count(kRoleMenus), 2);
    QCOMPARE(m_service->requests(kRoleMenus).last().body, QByteArray("roleId=32"));
    QVERIFY(!dialog->isVisible());
    *answer = true;
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(ticks(child<QTreeWidget>(dialog, "treeWidget")), QStringLiteral("1=P 100=U 101=C 102=U 2=U 200=U"));

    // Saved: the page lists again, and the dialog goes.
    child<QPushButton>(dialog, "pushButton")->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
    QTRY_VERIFY(!dialog);
    QTRY_COMPARE(m_service->count(kRoles), 2);
}

// The change dialog shows itself only after two round trips: a second click
// meanwhile opens no second dialog for the role.
void TestRoles::changeClickedTwiceOpensOne()
{
    rolemanget* page = shownPage(kThreeRoles);
    auto* table = child<CTableWidget>(page, "tableWidget");
    QTRY_COMPARE(m_service->count(kRoleMenus), 1);
    m_service->setReply(kMenus, menus(kTwoLevels).delayed(200));
    m_service->setReply(kRoleMenus, menus({"1/0", "101/1"}));
    table->item(1, 0)->setCheckState(Qt::Checked);
    auto* change = child<QPushButton>(page, "pushButton_4");
    change->click();
    change->click();
    // Without modality, so that only message boxes are answered.
    for (RoleAdd* dialog : page->findChildren<RoleAdd*>())
        dialog->setWindowModality(Qt::NonModal);
    QTRY_VERIFY(page->findChild<RoleAdd*>() && page->findChild<RoleAdd*>()->isVisible());
    QTRY_COMPARE(m_service->count(kRoleMenus), 2);
    QTRY_VERIFY(testkit::transfersDone(page));  // the late menus are in and handled
    QCOMPARE(page->findChildren<RoleAdd*>().size(), 1);
    QCOMPARE(m_service->count(kMenus), 1);
    QCOMPARE(m_service->count(kRoleMenus), 2);

    // Once it is shown, the next click opens the next one.
    change->click();
    QCOMPARE(page->findChildren<RoleAdd*>().size(), 2);
    for (RoleAdd* dialog : page->findChildren<RoleAdd*>())
        dialog->setWindowModality(Qt::NonModal);
    QTRY_COMPARE(m_service->count(kMenus), 2);
}

void TestRoles::deleteAsksThenSends_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("deletes");
    QTest::addColumn<int>("lists");
    QTest::newRow("yes") << "是" << ScriptedReply::success(QJsonObject{{"MSG", "删除成功"}}) << 1 << 2;
    QTest::newRow("yes, refused") << "是" << ScriptedReply::error("角色已被使用") << 1 << 1;
    QTest::newRow("yes, a transfer failure") << "是" << ScriptedReply::httpStatus(500) << 1 << 1;
    QTest::newRow("no") << "否" << ScriptedReply::success(QJsonObject{}) << 0 << 1;
}

void TestRoles::deleteAsksThenSends()
{
    QFETCH(QString, answer);
    QFETCH(ScriptedReply, reply);
    QFETCH(int, deletes);
    QFETCH(int, lists);
    // The delete's answer is held until the row has seen the button waiting.
    const auto answered = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answered] { *answered = true; });
    m_service->setReply(kDelete, reply.heldUntil([answered] { return *answered; }));
    rolemanget* page = shownPage(kThreeRoles);
    auto* table = child<CTableWidget>(page, "tableWidget");
    for (int row = 0; row < 3; ++row)
        table->item(row, 0)->setCheckState(Qt::Checked);
    auto* button = child<QPushButton>(page, "pushButton_5");
    m_boxes->answerNext(answer);
    button->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->boxes().first().text, QStringLiteral("是否要删除所选的信息？"));
    QCOMPARE(m_boxes->boxes().first().answer, answer);
    if (deletes) {
        QTRY_COMPARE(m_service->count(kDelete), 1);
        QCOMPARE(m_service->requests(kDelete).first().body, QByteArray("roleIds=31,32,33"));
        // One confirmation, one delete: the button waits for the answer.
        QVERIFY(!button->isEnabled());
        *answered = true;
        QTRY_VERIFY(button->isEnabled());
    }
    QTRY_COMPARE(m_service->count(kRoles), lists);
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kDelete), deletes);
    QCOMPARE(m_service->count(kRoles), lists);
}

// The name check of a new role sees only the rows listed now.
void TestRoles::nameCheckSeesTheListedRows()
{
    rolemanget* page = shownPage(kThreeRoles);
    QVERIFY(page->isRoleNameExist(QStringLiteral("发货员")));
    QVERIFY(!page->isRoleNameExist(QStringLiteral("发货")));
    QVERIFY(!page->isRoleNameExist(QString()));
    RoleAdd* dialog = addDialog(kTwoLevels, page);
    itemOf(child<QTreeWidget>(dialog, "treeWidget"), "100")->setCheckState(0, Qt::Checked);
    child<QLineEdit>(dialog, "lineEdit")->setText(QStringLiteral("发货员"));
    child<QPushButton>(dialog, "pushButton")->click();
    QTRY_COMPARE(m_boxes->last().text, QStringLiteral("角色名称已经存在！"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kSave), 0);

    // Listed under a filter that hides it, the name passes: the service decides.
    m_service->setReply(kRoles, listOf({role("33", "客服主管")}));
    child<QPushButton>(page, "pushButton_1")->click();
    QTRY_COMPARE(child<CTableWidget>(page, "tableWidget")->rowCount(), 1);
    child<QPushButton>(dialog, "pushButton")->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
}

// ---------------------------------------------------------------- the role dialog

RoleAdd* TestRoles::addDialog(const QStringList& menuList, rolemanget* page)
{
    m_service->setReply(kMenus, menus(menuList));
    const int asked = m_service->count(kMenus);
    auto* dialog = new RoleAdd(page, QString(), QString());
    m_widgets << dialog;
    // Without modality, so that only its message boxes are answered.
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    auto* tree = child<QTreeWidget>(dialog, "treeWidget");
    if (!TestKit::waitFor([&] { return m_service->count(kMenus) > asked && tree->topLevelItemCount() > 0; },
                         TestKit::kConditionWaitMs))
        qWarning("menus not shown");
    return dialog;
}

RoleAdd* TestRoles::changeDialog(const QStringList& menuList, const QStringList& roleMenus, const QString& name,
                                 const QString& id)
{
    m_service->setReply(kMenus, menus(menuList));
    m_service->setReply(kRoleMenus, menus(roleMenus));
    auto* dialog = new RoleAdd(nullptr, name, id);
    m_widgets << dialog;
    dialog->setWindowModality(Qt::NonModal);
    if (!TestKit::waitFor([&] { return dialog->isVisible(); }, TestKit::kConditionWaitMs))
        qWarning("the dialog did not show itself");
    return dialog;
}

void TestRoles::tickRules_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("steps");  // "<id>+" ticks, "<id>-" unticks, as a click does
    QTest::addColumn<QString>("result");
    QTest::newRow("two levels: all three ticked")
        << kTwoLevels << QStringList{"100+", "101+", "102+"} << "1=C 100=C 101=C 102=C 2=U 200=U";
    QTest::newRow("two levels: one of three unticked again")
        << kTwoLevels << QStringList{"100+", "101+", "102+", "101-"} << "1=P 100=C 101=U 102=C 2=U 200=U";
    QTest::newRow("two levels: all unticked again")
        << kTwoLevels << QStringList{"100+", "101+", "100-", "101-"} << "1=U 100=U 101=U 102=U 2=U 200=U";
    QTest::newRow("two levels: a top menu ticks all below")
        << kTwoLevels << QStringList{"1+"} << "1=C 100=C 101=C 102=C 2=U 200=U";
    QTest::newRow("two levels: a top menu unticks all below")
        << kTwoLevels << QStringList{"1+", "2+", "1-"} << "1=U 100=U 101=U 102=U 2=C 200=C";
    QTest::newRow("two levels: a partly ticked menu clicked")
        << kTwoLevels << QStringList{"100+", "1+"} << "1=C 100=C 101=C 102=C 2=U 200=U";
    QTest::newRow("two levels: the only child")
        << kTwoLevels << QStringList{"200+"} << "1=U 100=U 101=U 102=U 2=C 200=C";
    QTest::newRow("three levels: one deep")
        << kThreeLevels << QStringList{"1001+"} << "1=P 100=P 1001=C 1002=U 101=U 2=U";
    QTest::newRow("three levels: a whole branch")
        << kThreeLevels << QStringList{"1001+", "1002+"} << "1=P 100=C 1001=C 1002=C 101=U 2=U";
    QTest::newRow("three levels: everything below")
        << kThreeLevels << QStringList{"1001+", "1002+", "101+"} << "1=C 100=C 1001=C 1002=C 101=C 2=U";
    QTest::newRow("three levels: the last ticked direct child unticked, a deep tick kept")
        << kThreeLevels << QStringList{"1001+", "101+", "101-"} << "1=P 100=P 1001=C 1002=U 101=U 2=U";
    QTest::newRow("three levels: one deep unticked under a ticked menu")
        << kThreeLevels << QStringList{"1+", "1002-"} << "1=P 100=P 1001=C 1002=U 101=C 2=U";
    QTest::newRow("three levels: a branch unticked")
        << kThreeLevels << QStringList{"1+", "100-"} << "1=P 100=U 1001=U 1002=U 101=C 2=U";
    QTest::newRow("three levels: a partly ticked branch clicked")
        << kThreeLevels << QStringList{"1001+", "100+"} << "1=P 100=C 1001=C 1002=C 101=U 2=U";
}

void TestRoles::tickRules()
{
    QFETCH(QStringList, tree);
    QFETCH(QStringList, steps);
    QFETCH(QString, result);
    RoleAdd* dialog = addDialog(tree);
    auto* widget = child<QTreeWidget>(dialog, "treeWidget");
    QCOMPARE(ticks(widget).count(QStringLiteral("=U")), tree.size());
    for (const QString& step : steps) {
        QTreeWidgetItem* item = itemOf(widget, step.chopped(1));
        QVERIFY(item->flags().testFlag(Qt::ItemIsUserCheckable));
        QVERIFY(!item->flags().testFlag(Qt::ItemIsUserTristate));
        item->setCheckState(0, step.endsWith(QLatin1Char('+')) ? Qt::Checked : Qt::Unchecked);
    }
    QCOMPARE(ticks(widget), result);
}

void TestRoles::rightsOfTheRoleTicked_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("roleMenus");
    QTest::addColumn<QString>("result");
    QTest::newRow("100 and 101 under 1, 1 itself listed")
        << kTwoLevels << QStringList{"1/0", "100/1", "101/1"} << "1=P 100=C 101=C 102=U 2=U 200=U";
    QTest::newRow("every menu under 1") << kTwoLevels << QStringList{"100/1", "101/1", "102/1"}
                                        << "1=C 100=C 101=C 102=C 2=U 200=U";
    QTest::newRow("a menu with menus under it") << kThreeLevels << QStringList{"1/0", "100/1"}
                                                << "1=P 100=C 1001=C 1002=C 101=U 2=U";
    QTest::newRow("top menus without children, 11 among them")
        << QStringList{"10/0", "11/0", "12/0", "120/12"} << QStringList{"10/0", "11/0", "12/0"}
        << "10=U 11=U 12=C 120=C";
    QTest::newRow("an id no longer in the tree") << kTwoLevels << QStringList{"1/0", "109/1", "200/2"}
                                                 << "1=U 100=U 101=U 102=U 2=C 200=C";
    QTest::newRow("no rights") << kTwoLevels << QStringList{} << "1=U 100=U 101=U 102=U 2=U 200=U";
}

void TestRoles::rightsOfTheRoleTicked()
{
    QFETCH(QStringList, tree);
    QFETCH(QStringList, roleMenus);
    QFETCH(QString, result);
    RoleAdd* dialog = changeDialog(tree, roleMenus);
    QVERIFY(dialog->isVisible());
    QCOMPARE(m_service->requests(kMenus).first().body, QByteArray());
    QCOMPARE(m_service->requests(kRoleMenus).first().body, QByteArray("roleId=31"));
    QCOMPARE(ticks(child<QTreeWidget>(dialog, "treeWidget")), result);
}

void TestRoles::saveBody_data()
{
    QTest::addColumn<QString>("roleId");
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menuIds");
    QTest::newRow("changed: 100 and 101 under 1")
        << "31" << kTwoLevels << QStringList{"100", "101"} << "打单员" << "0,1,100,101,";
    QTest::newRow("added, partly ticked menus")
        << "" << kTwoLevels << QStringList{"102", "200"} << "质检员" << "0,1,102,0,2,200,";
    QTest::newRow("a name holding another field") << "" << kTwoLevels << QStringList{"1"} << "a&roleId=9"
                                                  << "0,1,100,101,102,";
    QTest::newRow("11 and above go without 0") << "" << QStringList{"11/0", "110/11", "12/0", "120/12"}
                                               << QStringList{"110", "120"} << "x" << "11,110,12,120,";
    QTest::newRow("three levels") << "" << kThreeLevels << QStringList{"1002"} << "x" << "0,1,100,1002,";
    QTest::newRow("a repeated id is saved once")
        << "" << QStringList{"1/0", "100/1", "100/1/again"} << QStringList{"1"} << "x" << "0,1,100,";
}

void TestRoles::saveBody()
{
    QFETCH(QString, roleId);
    QFETCH(QStringList, tree);
    QFETCH(QStringList, ticked);
    QFETCH(QString, name);
    QFETCH(QString, menuIds);
    RoleAdd* dialog = roleId.isEmpty() ? addDialog(tree) : changeDialog(tree, {}, name, roleId);
    auto* widget = child<QTreeWidget>(dialog, "treeWidget");
    for (const QString& id : ticked)
        itemOf(widget, id)->setCheckState(0, Qt::Checked);
    child<QLineEdit>(dialog, "lineEdit")->setText(name);
    QSignalSpy closesearch(dialog, &RoleAdd::closesearch);
    child<QPushButton>(dialog, "pushButton")->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
    const RecordedRequest save = m_service->last();
    QStringList keys{"menuIds", "roleName"};
    if (!roleId.isEmpty())
        keys << "roleId";
    QCOMPARE(save.keys(), keys);
    QCOMPARE(save.field("menuIds"), menuIds);
    QCOMPARE(save.field("roleName"), name);
    QCOMPARE(save.field("roleId"), roleId);
    QTRY_COMPARE(closesearch.count(), 1);
}

void TestRoles::refusedInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << "" << QStringList{"100"} << "角色名称不能为空！";
    QTest::newRow("nothing ticked") << "质检员" << QStringList{} << "请选择角色权限！";
}

void TestRoles::refusedInput()
{
    QFETCH(QString, name);
    QFETCH(QStringList, ticked);
    QFETCH(QString, message);
    RoleAdd* dialog = addDialog(kTwoLevels);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("添加角色"));
    QCOMPARE(dialog->size(), QSize(639, 483));
    QCOMPARE(child<QTreeWidget>(dialog, "treeWidget")->headerItem()->text(0), QStringLiteral("权限信息"));
    for (const QString& id : ticked)
        itemOf(child<QTreeWidget>(dialog, "treeWidget"), id)->setCheckState(0, Qt::Checked);
    child<QLineEdit>(dialog, "lineEdit")->setText(name);
    child<QPushButton>(dialog, "pushButton")->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, message);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kSave), 0);
    QVERIFY(dialog->isVisible());
}

void TestRoles::failedMenuList_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("changing, refused") << true << ScriptedReply::error("没有菜单权限") << "没有菜单权限";
    QTest::newRow("changing, refused without words") << true << ScriptedReply::json(QByteArray(R"({"RESULT":"error"})"))
                                                     << "读取菜单列表失败！";
    QTest::newRow("changing, a transfer failure") << true << ScriptedReply::httpStatus(500) << "*";
    QTest::newRow("adding, refused") << false << ScriptedReply::error("没有菜单权限") << "";
}

// A menu list that fails says so; a change dialog then goes instead of
// waiting hidden for ever. Adding, the tree stays empty.
void TestRoles::failedMenuList()
{
    QFETCH(bool, change);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    m_service->setReply(kMenus, reply);
    QPointer<RoleAdd> dialog = new RoleAdd(nullptr, change ? QStringLiteral("打单员") : QString(),
                                           change ? QStringLiteral("31") : QString());
    m_widgets << dialog.data();
    dialog->setWindowModality(Qt::NonModal);
    if (!change)
        dialog->show();
    QTRY_COMPARE(m_service->count(kMenus), 1);
    if (change) {
        QTRY_VERIFY(!dialog);
        QCOMPARE(m_boxes->count(), 1);
        if (message != QLatin1String("*"))
            QCOMPARE(m_boxes->last().text, message);
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kRoleMenus), 0);
        return;
    }
    QTRY_VERIFY(testkit::transfersDone(dialog));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_boxes->count(), 0);
    QVERIFY(dialog->isVisible());
    QCOMPARE(child<QTreeWidget>(dialog, "treeWidget")->topLevelItemCount(), 0);
    child<QLineEdit>(dialog, "lineEdit")->setText(QStringLiteral("质检员"));
    child<QPushButton>(dialog, "pushButton")->click();
    QTRY_COMPARE(m_boxes->last().text, QStringLiteral("请选择角色权限！"));
}

void TestRoles::failedRoleRead_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::newRow("refused") << ScriptedReply::error("角色不存在");
    QTest::newRow("a transfer failure") << ScriptedReply::httpStatus(500);
}

// The role's rights that cannot be read leave the change dialog shown with
// nothing ticked.
void TestRoles::failedRoleRead()
{
    QFETCH(ScriptedReply, reply);
    m_service->setReply(kRoleMenus, reply);
    QPointer<RoleAdd> dialog = new RoleAdd(nullptr, QStringLiteral("打单员"), QStringLiteral("31"));
    m_widgets << dialog.data();
    dialog->setWindowModality(Qt::NonModal);
    QTRY_COMPARE(m_service->count(kRoleMenus), 1);
    QTRY_VERIFY(dialog && dialog->isVisible());
    QCOMPARE(ticks(child<QTreeWidget>(dialog, "treeWidget")), QStringLiteral("1=U 100=U 101=U 102=U 2=U 200=U"));
}

void TestRoles::saveWaitsForItsAnswer_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved") << ScriptedReply::success(QJsonObject{{"MSG", "保存成功"}}).delayed(200) << true;
    QTest::newRow("refused") << ScriptedReply::error("角色名称重复").delayed(200) << false;
    QTest::newRow("a transfer failure") << ScriptedReply::httpStatus(500) << false;
}

void TestRoles::saveWaitsForItsAnswer()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, saved);
    m_service->setReply(kSave, reply);
    QPointer<RoleAdd> dialog = addDialog(kTwoLevels);
    QSignalSpy closesearch(dialog.data(), &RoleAdd::closesearch);
    itemOf(child<QTreeWidget>(dialog, "treeWidget"), "100")->setCheckState(0, Qt::Checked);
    child<QLineEdit>(dialog, "lineEdit")->setText(QStringLiteral("质检员"));
    auto* ok = child<QPushButton>(dialog, "pushButton");
    ok->click();
    QVERIFY(!ok->isEnabled());
    ok->click();
    if (saved) {
        QTRY_VERIFY(!dialog);  // closed, and gone
        QCOMPARE(closesearch.count(), 1);
    } else {
        QTRY_VERIFY(ok->isEnabled());
        QVERIFY(m_service->waitForQuiet());
        QVERIFY(dialog->isVisible());
        QCOMPARE(child<QLineEdit>(dialog, "lineEdit")->text(), QStringLiteral("质检员"));
        QCOMPARE(closesearch.count(), 0);
        // "取消" closes it, and it goes.
        child<QPushButton>(dialog, "pushButton_2")->click();
        QTRY_VERIFY(!dialog);
    }
    QCOMPARE(m_service->count(kSave), 1);
}

// ---------------------------------------------------------------- screenshots

// With the stand-in: the roles page with its panel open, and a role added
// with a partly ticked menu.
void TestRoles::screenshots()
{
    QVERIFY(TestKit::logInToStandin(*m_service));
    auto* page = new rolemanget;
    m_widgets << page;
    page->resize(1200, 720);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* table = child<CTableWidget>(page, "tableWidget");
    QTRY_VERIFY(table->rowCount() == 3 && table->item(2, 1));
    child<ZORVA::gui::FloatingWidgetBase>(page, "m_floatWidget")->findChild<QPushButton*>()->click();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualItemRect(table->item(2, 1)).center());
    auto* panel = child<roleinfotree>(page, "roleinfotree");
    QTRY_COMPARE(child<QLabel>(panel, "label_3")->text(), QStringLiteral("客服主管"));
    QTRY_COMPARE(panel->m_tree->topLevelItemCount(), 3);
    QTest::qWait(50);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(page, "roles_panel")));

    m_boxes->setEnabled(false);
    child<QPushButton>(page, "pushButton_3")->click();
    QPointer<RoleAdd> dialog = page->findChild<RoleAdd*>();
    QVERIFY(dialog);
    dialog->setWindowModality(Qt::NonModal);
    auto* tree = child<QTreeWidget>(dialog, "treeWidget");
    QTRY_COMPARE(tree->topLevelItemCount(), 9);
    child<QLineEdit>(dialog, "lineEdit")->setText(QStringLiteral("质检员"));
    itemOf(tree, QStringLiteral("扫描验货"))->setCheckState(0, Qt::Checked);
    itemOf(tree, QStringLiteral("打印"))->setCheckState(0, Qt::Checked);
    itemOf(tree, QStringLiteral("打印记录"))->setCheckState(0, Qt::Unchecked);
    QCOMPARE(itemOf(tree, QStringLiteral("发货"))->checkState(0), Qt::PartiallyChecked);
    QCOMPARE(itemOf(tree, QStringLiteral("打印"))->checkState(0), Qt::PartiallyChecked);
    QTest::qWait(50);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(dialog, "roles_dialog_add")));
    child<QPushButton>(dialog, "pushButton")->click();
    QTRY_VERIFY(!dialog);
    QCOMPARE(m_service->requests(kSave).last().field("menuIds"), QStringLiteral("0,2,200,201,210,0,3,300,"));
    QTRY_COMPARE(m_service->count(kRoles), 2);

    // Changed: the stand-in answers 发货员's own rights. The list query
    // blanks the rows until its reply refills them.
    QTRY_VERIFY(table->item(1, 0) && table->item(1, 1));
    table->item(1, 0)->setCheckState(Qt::Checked);
    child<QPushButton>(page, "pushButton_4")->click();
    QPointer<RoleAdd> changing = page->findChild<RoleAdd*>();
    QVERIFY(changing);
    changing->setWindowModality(Qt::NonModal);
    QTRY_VERIFY(changing->isVisible());
    QCOMPARE(itemOf(child<QTreeWidget>(changing, "treeWidget"), QStringLiteral("发货"))->checkState(0), Qt::Checked);
    QCOMPARE(itemOf(child<QTreeWidget>(changing, "treeWidget"), QStringLiteral("打印"))->checkState(0),
             Qt::PartiallyChecked);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(changing, "roles_dialog_change")));
    child<QPushButton>(changing, "pushButton_2")->click();
    QTRY_VERIFY(!changing);
    m_boxes->setEnabled(true);
}

QTEST_MAIN(TestRoles)
#include "tst_roles.moc"
