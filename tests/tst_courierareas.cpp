// The couriers by area, the second tab of "常用快递": the region tree on a
// small region table (loading, checks, checked areas, search, rules shown
// down the tree), the page's rules and links, and the two area dialogs.
#include "HttpBase/networkcookie.h"
#include "standinlogin.h"
#include "baseSet/MyExpress/batchareasetexpdlg.h"
#include "baseSet/MyExpress/expareatree.h"
#include "baseSet/MyExpress/myexpresstab.h"
#include "baseSet/MyExpress/setexpressarea.h"
#include "baseSet/MyExpress/singleareasetexpdlg.h"
#include "fakeservice.h"
#include "public/DB/sqloperation.h"
#include "finders.h"
#include "modalanswerer.h"
#include "regiontable.h"
#include "storefaults.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using TestKit::RecordedRequest;
using TestKit::ScriptedReply;
using ZORVA::baseSet::BatchAreaSetExpDlg;
using ZORVA::baseSet::ExpAreaTree;
using ZORVA::baseSet::MyExpressTab;
using ZORVA::baseSet::SetExpressArea;
using ZORVA::baseSet::SingleAreaSetExpDlg;
using testkit::child;
using testkit::childNames;
using testkit::clickBox;
using testkit::rowAt;
using testkit::rowState;
using testkit::plainOf;

namespace {
const char kRules[] = "getExpAreaRulesSetExpress";
const char kNets[] = "queryExpNetErpFreightrateAction";
const char kRates[] = "findFTByAreaErpFreightrateAction";
const char kSave[] = "addOrUpdateExpAreaRuleSetExpress";
const char kQuestion[] = "保存后，所选目的地的所有快递将全部被修改，你确定要保存吗？";

// A small region table: two provinces with cities and districts, one
// without sub-areas, names with "'" and "%", and two regions whose parents
// point at each other.
const testkit::RegionRow kRegions[] = {
    {"33", "-1", "浙江省", "2", "zjs"},      {"44", "-1", "广东省", "2", "gds"},
    {"71", "-1", "台湾省", "2", "tws"},      {"3301", "33", "杭州市", "3", "hzs"},
    {"3302", "33", "宁波市", "3", "nbs"},    {"3303", "33", "温州市", "3", "wzs"},
    {"330106", "3301", "西湖区", "4", "xhq"}, {"330102", "3301", "上城区", "4", "scq"},
    {"330107", "3301", "100%镇", "4", "bfz"}, {"4401", "44", "广州市", "3", "gzs"},
    {"4403", "44", "深圳市", "3", "szs"},    {"4405", "44", "sz新区", "3", "xq"},
    {"4406", "44", "东方'明珠", "3", "dfmz"}, {"9901", "9902", "环一", "3", "hy"},
    {"9902", "9901", "环二", "3", "he"},
};

// What the row's two links show, as the view paints them.
QString shown(QTreeWidget*, QTreeWidgetItem* row)
{
    return row->text(1) + QLatin1Char('|') + row->text(2);
}

QMap<QString, zorva_exparea_t> rulesOf(const QList<QStringList>& list)
{
    QMap<QString, zorva_exparea_t> rules;
    for (const QStringList& r : list)
        rules.insert(r.at(0), zorva_exparea_t{r.at(0), r.at(1), QString(), r.at(2), QString()});
    return rules;
}

QJsonObject ruleEntry(const QString& id, const QString& first, const QString& second)
{
    return QJsonObject{{"ADDRESS_ID", id},
                       {"FIRST_EXP_ID", "1"},
                       {"FIRST_EXP_NAME", first},
                       {"SECOND_EXP_ID", "2"},
                       {"SECOND_EXP_NAME", second}};
}

ScriptedReply rulesReply(const QJsonArray& list)
{
    return ScriptedReply::success(QJsonObject{{"LIST", list}});
}

ScriptedReply netsReply(const QList<QPair<QString, QString>>& nets)
{
    QJsonArray list;
    for (const auto& net : nets)
        list.append(QJsonObject{{"EXP_NET_ID", net.first}, {"EXP_NET_NAME", net.second}});
    return ScriptedReply::success(QJsonObject{{"EXPNETLIST", list}});
}

// Acts on the next modal window of the class once it shows, from a timer
// of its own: the window a click of the answerer opened could not be
// answered by the answerer, whose timer is still inside that click.
void onModal(QObject* owner, const char* className, const std::function<void(QWidget*)>& act)
{
    auto* timer = new QTimer(owner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, className, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || qstrcmp(modal->metaObject()->className(), className) != 0)
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

void clickCaption(QWidget* window, const QString& caption)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->text() == caption && button->isVisible()) {
            button->click();
            return;
        }
    qFatal("no button %s", qPrintable(caption));
}

// What one run of an area dialog met: its caption and the question's text.
struct DialogRun
{
    QString title;
    QString caption;
    QString question;
};

// Answers the next area dialog, once ready() holds, with the button, and
// its question, when one comes, with "确定". The owner takes the timers.
void answerAreaDialog(QObject* owner, const char* className, const QString& button,
                      const std::function<bool()>& ready, DialogRun* run)
{
    onModal(owner, className, [owner, button, ready, run](QWidget* dialog) {
        run->title = dialog->windowTitle();
        if (QLabel* caption = dialog->findChild<QLabel*>(QStringLiteral("lab_area")))
            run->caption = caption->text();
        if (!TestKit::waitFor(ready, TestKit::kConditionWaitMs))
            qWarning("the dialog's requests did not come");
        onModal(owner, "ZORVA::gui::CMessageBox", [run](QWidget* box) {
            run->question = TestKit::ModalAnswerer::visibleText(box);
            clickCaption(box, QStringLiteral("确定"));
        });
        clickCaption(dialog, button);
    });
}

// A tree to drive directly, over the fixture.
struct TreeBench
{
    QTreeWidget tree;
    QLineEdit edit;
    QListWidget hits;
    QPushButton search;
    ExpAreaTree areas{&tree, nullptr};

    TreeBench()
    {
        tree.setColumnCount(3);
        areas.setSearchWidgets(&edit, &hits, &search);
        hits.hide();
    }
};
} // namespace

class TestCourierAreas : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // the tree
    void rootAndProvinces();
    void childrenLoadedOnce();
    void checksReachUnloadedRows();
    void checksRunUpToTheRoot();
    void clickOnTheNameRepeatsTheState();
    void realClickOnAPartlyCheckedBox();
    void checkedIdsInTreeOrder();
    void areaLevel_data();
    void areaLevel();
    void searchHits_data();
    void searchHits();
    void searchRebuildsAroundThePick();
    void searchStopsAtALoop();
    void rulesInheritedWithPrompts();
    void namesStayTextDownTheTree();
    void nationalRuleAfterARebuild_data();
    void nationalRuleAfterARebuild();
    void starOpensARowAtATurn();
    void starEndsWithItsTree_data();
    void starEndsWithItsTree();
    void starReadsTwoStatementsARow();
    void linkTakesTheMouse_data();
    void linkTakesTheMouse();

    // the page
    void eachPageBuildsItsTree();
    void showBuildsOnceAsksEachTime();
    void rulesReplies();
    void rulesReachAnEmptyTree();
    void unreadCitiesStandForNoRow();
    void pageShrinks();
    void tabTakesItsWindowsSize();
    void linkToCaptionAndAreaText_data();
    void linkToCaptionAndAreaText();
    void batchToAreaText_data();
    void batchToAreaText();

    // the dialogs
    void singleBodies_data();
    void singleBodies();
    void comboOrderAndRates();
    void rateTipsStayText_data();
    void rateTipsStayText();
    void singleSaveAnswers_data();
    void singleSaveAnswers();
    void batchBodies_data();
    void batchBodies();
    void batchSaveWaits();

    void benchOpenEveryRegion();
    void selectedRowLinksStayReadable();
    void screenshots();

private:
    SetExpressArea* shownPage();
    // The area dialog has its courier list, and its rates when it asks.
    std::function<bool()> dialogReady(bool rates);

    QObject* m_scripts = nullptr;  // the timers of onModal

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QWidget*> m_widgets;
};

void TestCourierAreas::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_scripts = new QObject;
    // The screenshots, the bench, a lost page of the region index and the
    // statements a province's rows cost are on the installed regions.
    if (!QStringList{"screenshots", "unreadCitiesStandForNoRow", "benchOpenEveryRegion", "starReadsTwoStatementsARow"}
             .contains(QLatin1String(QTest::currentTestFunction())))
        testkit::writeRegions(m_env->path(QStringLiteral("DB/brova.db")), {std::begin(kRegions), std::end(kRegions)});
    m_service->setReply(kRules, rulesReply({}));
    m_service->setReply(kNets, netsReply({{"1502", "中通快递"}, {"1001", "顺丰速运"}}));
    m_service->setReply(kRates, ScriptedReply::success(QJsonObject{{"FREIGHTRATELIST", QJsonArray()}}));
    m_service->setReply(kSave, ScriptedReply::success(QJsonObject()));
}

void TestCourierAreas::cleanup()
{
    qDeleteAll(m_widgets);
    m_widgets.clear();
    delete m_scripts;
    delete m_boxes;
    delete m_env;
    delete m_service;
    ZORVA::Cookie::CookieHolder::GetInstance()->clearCookies();
    ExpAreaTree::setOpenSliceForTesting(20);
}

// ---------------------------------------------------------------- the tree

void TestCourierAreas::rootAndProvinces()
{
    TreeBench bench;
    bench.areas.initTree();
    QCOMPARE(bench.tree.topLevelItemCount(), 1);
    QTreeWidgetItem* root = rowAt(&bench.tree, QString());
    QCOMPARE(root->text(0), QStringLiteral("全国"));
    QCOMPARE(root->toolTip(0), QStringLiteral("全国"));
    QCOMPARE(root->data(0, Qt::UserRole).toString(), QStringLiteral("10"));
    QCOMPARE(rowState(root), 0);
    QVERIFY(root->isExpanded());
    QCOMPARE(childNames(root), (QStringList{"浙江省", "广东省", "台湾省"}));
    QTreeWidgetItem* zhejiang = rowAt(&bench.tree, "浙江省");
    QCOMPARE(zhejiang->data(0, Qt::UserRole).toString(), QStringLiteral("33"));
    QCOMPARE(zhejiang->toolTip(0), QStringLiteral("浙江省"));
    // One placeholder holding the id; none for a province without sub-areas.
    QCOMPARE(zhejiang->childCount(), 1);
    QCOMPARE(zhejiang->child(0)->text(0), QStringLiteral("33"));
    QVERIFY(!zhejiang->child(0)->data(0, Qt::UserRole).isValid());
    QCOMPARE(rowAt(&bench.tree, "台湾省")->childCount(), 0);
    QCOMPARE(ExpAreaTree::linkTarget(zhejiang, 1), QStringLiteral("1+浙江省+33"));
    QCOMPARE(ExpAreaTree::linkTarget(zhejiang, 2), QStringLiteral("2+浙江省+33"));
    QCOMPARE(shown(&bench.tree, zhejiang), QStringLiteral("设置默认快递|设置备选快递"));
    QCOMPARE(shown(&bench.tree, root), QStringLiteral("设置默认快递|设置备选快递"));
}

void TestCourierAreas::childrenLoadedOnce()
{
    TreeBench bench;
    bench.areas.initTree();
    QTreeWidgetItem* zhejiang = rowAt(&bench.tree, "浙江省");
    bench.tree.expandItem(zhejiang);
    QCOMPARE(childNames(zhejiang), (QStringList{"杭州市", "宁波市", "温州市"}));
    QCOMPARE(rowAt(&bench.tree, "浙江省/杭州市")->childCount(), 1);
    QCOMPARE(rowAt(&bench.tree, "浙江省/宁波市")->childCount(), 0);
    bench.tree.collapseItem(zhejiang);
    bench.tree.expandItem(zhejiang);
    QCOMPARE(childNames(zhejiang), (QStringList{"杭州市", "宁波市", "温州市"}));
    QTreeWidgetItem* hangzhou = rowAt(&bench.tree, "浙江省/杭州市");
    bench.tree.expandItem(hangzhou);
    QCOMPARE(childNames(hangzhou), (QStringList{"西湖区", "上城区", "100%镇"}));
    bench.tree.collapseItem(hangzhou);
    bench.tree.expandItem(hangzhou);
    QCOMPARE(hangzhou->childCount(), 3);
}

void TestCourierAreas::checksReachUnloadedRows()
{
    TreeBench bench;
    bench.areas.initTree();
    QTreeWidgetItem* zhejiang = rowAt(&bench.tree, "浙江省");
    clickBox(&bench.tree, zhejiang);
    QCOMPARE(rowState(zhejiang), 2);
    QCOMPARE(rowState(rowAt(&bench.tree, QString())), 1);
    bench.tree.expandItem(zhejiang);
    for (const char* city : {"杭州市", "宁波市", "温州市"})
        QCOMPARE(rowState(rowAt(&bench.tree, QStringLiteral("浙江省/") + QString::fromUtf8(city))), 2);
    bench.tree.expandItem(rowAt(&bench.tree, "浙江省/杭州市"));
    QCOMPARE(rowState(rowAt(&bench.tree, "浙江省/杭州市/西湖区")), 2);
    QTreeWidgetItem* guangdong = rowAt(&bench.tree, "广东省");
    bench.tree.expandItem(guangdong);
    QCOMPARE(rowState(rowAt(&bench.tree, "广东省/广州市")), 0);
}

void TestCourierAreas::checksRunUpToTheRoot()
{
    TreeBench bench;
    bench.areas.initTree();
    QTreeWidgetItem* root = rowAt(&bench.tree, QString());
    QTreeWidgetItem* guangdong = rowAt(&bench.tree, "广东省");
    bench.tree.expandItem(guangdong);
    const QStringList cities{"广州市", "深圳市", "sz新区", "东方'明珠"};
    for (const QString& city : cities) {
        QCOMPARE(rowState(guangdong), city == cities.first() ? 0 : 1);
        clickBox(&bench.tree, rowAt(&bench.tree, "广东省/" + city));
    }
    QCOMPARE(rowState(guangdong), 2);
    QCOMPARE(rowState(root), 1);
    clickBox(&bench.tree, rowAt(&bench.tree, "广东省/深圳市"));
    QCOMPARE(rowState(guangdong), 1);
    QCOMPARE(rowState(root), 1);
    clickBox(&bench.tree, rowAt(&bench.tree, "广东省/深圳市"));
    clickBox(&bench.tree, rowAt(&bench.tree, "浙江省"));
    QCOMPARE(rowState(root), 1);
    clickBox(&bench.tree, rowAt(&bench.tree, "台湾省"));
    QCOMPARE(rowState(root), 2);
    // Unchecking the root clears everything loaded.
    clickBox(&bench.tree, root);
    QCOMPARE(rowState(guangdong), 0);
    QCOMPARE(rowState(rowAt(&bench.tree, "广东省/sz新区")), 0);
    // A click in a link column changes no box.
    emit bench.tree.itemClicked(guangdong, 1);
    QCOMPARE(rowState(guangdong), 0);
}

void TestCourierAreas::clickOnTheNameRepeatsTheState()
{
    TreeBench bench;
    bench.areas.initTree();
    QTreeWidgetItem* zhejiang = rowAt(&bench.tree, "浙江省");
    bench.tree.expandItem(zhejiang);
    clickBox(&bench.tree, zhejiang);
    {
        // A row below that disagrees: the tree follows every tick it hears of.
        const QSignalBlocker unheard(bench.tree.model());
        rowAt(&bench.tree, "浙江省/宁波市")->setData(0, Qt::CheckStateRole, 0);
    }
    emit bench.tree.itemClicked(zhejiang, 0);
    QCOMPARE(rowState(zhejiang), 2);
    QCOMPARE(rowState(rowAt(&bench.tree, "浙江省/宁波市")), 2);
}

// The view's own toggle: a partly checked box becomes checked, and so do
// the rows below it.
void TestCourierAreas::realClickOnAPartlyCheckedBox()
{
    TreeBench bench;
    bench.tree.resize(500, 400);
    bench.tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bench.tree));
    bench.areas.initTree();
    QTreeWidgetItem* zhejiang = rowAt(&bench.tree, "浙江省");
    bench.tree.expandItem(zhejiang);
    clickBox(&bench.tree, rowAt(&bench.tree, "浙江省/宁波市"));
    QCOMPARE(rowState(zhejiang), 1);
    testkit::mouseOnBox(&bench.tree, zhejiang);
    QCOMPARE(rowState(zhejiang), 2);
    QCOMPARE(rowState(rowAt(&bench.tree, "浙江省/杭州市")), 2);
    QCOMPARE(rowState(rowAt(&bench.tree, QString())), 1);
    testkit::mouseOnBox(&bench.tree, zhejiang);
    QCOMPARE(rowState(zhejiang), 0);
    QCOMPARE(rowState(rowAt(&bench.tree, "浙江省/宁波市")), 0);
}

void TestCourierAreas::checkedIdsInTreeOrder()
{
    TreeBench bench;
    bench.areas.initTree();
    QTreeWidgetItem* root = rowAt(&bench.tree, QString());
    bench.tree.expandItem(rowAt(&bench.tree, "浙江省"));
    clickBox(&bench.tree, rowAt(&bench.tree, "广东省"));
    clickBox(&bench.tree, rowAt(&bench.tree, "浙江省/温州市"));
    clickBox(&bench.tree, rowAt(&bench.tree, "浙江省/杭州市"));
    QCOMPARE(bench.areas.getCheckedCityIds(root), (QStringList{"3301", "3303", "44"}));
    // Part of a city: its checked districts.
    bench.tree.expandItem(rowAt(&bench.tree, "浙江省/杭州市"));
    clickBox(&bench.tree, rowAt(&bench.tree, "浙江省/杭州市/上城区"));
    QCOMPARE(bench.areas.getCheckedCityIds(root), (QStringList{"330106", "330107", "3303", "44"}));
    QCOMPARE(bench.areas.getCheckedCityIds(rowAt(&bench.tree, "台湾省")), QStringList());
}

void TestCourierAreas::areaLevel_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("level");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("whole country") << "10" << "2";
    QTest::newRow("province") << "33" << "2";
    QTest::newRow("city") << "3301" << "3";
    QTest::newRow("district") << "330106" << "4";
    QTest::newRow("three characters") << "330" << "";
}

void TestCourierAreas::areaLevel()
{
    QFETCH(QString, id);
    QFETCH(QString, level);
    QCOMPARE(ExpAreaTree::getAreaLevel(id), level);
}

void TestCourierAreas::searchHits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("hits");
    QTest::newRow("search key") << "hz" << QStringList{"杭州市"};
    QTest::newRow("search key before names") << "sz" << QStringList{"深圳市"};
    QTest::newRow("name") << "西湖" << QStringList{"西湖区"};
    QTest::newRow("a quote") << "'" << QStringList{"东方'明珠"};
    QTest::newRow("a percent sign is a character") << "%" << QStringList{"100%镇"};
    QTest::newRow("so is an underscore") << "_" << QStringList();
    QTest::newRow("nothing") << "qqq" << QStringList();
    QTest::newRow("empty") << "" << QStringList();
}

void TestCourierAreas::searchHits()
{
    QFETCH(QString, text);
    QFETCH(QStringList, hits);
    TreeBench bench;
    bench.edit.setText(QStringLiteral("s"));
    bench.edit.setText(text);
    QStringList names;
    for (int i = 0; i < bench.hits.count(); ++i)
        names << bench.hits.item(i)->text();
    QCOMPARE(names, hits);
    QCOMPARE(bench.hits.isHidden(), hits.isEmpty());
    if (!hits.isEmpty())
        QCOMPARE(bench.hits.height(), 20 * hits.size());
}

// Picking a hit keeps its id; the search shows the picked area under its
// ancestors with everything below it, whatever the edit shows by then.
void TestCourierAreas::searchRebuildsAroundThePick()
{
    TreeBench bench;
    bench.areas.initTree();
    bench.areas.setRules(rulesOf({{"33", "中通快递", ""}}));
    bench.areas.updateTreeExp();
    clickBox(&bench.tree, rowAt(&bench.tree, "广东省"));
    bench.edit.setText(QStringLiteral("z"));
    QVERIFY(bench.hits.count() > 2);
    QListWidgetItem* hit = bench.hits.findItems(QStringLiteral("杭州市"), Qt::MatchExactly).value(0);
    QVERIFY(hit);
    emit bench.hits.itemClicked(hit);
    QCOMPARE(bench.edit.text(), QStringLiteral("杭州市"));
    QCOMPARE(bench.edit.accessibleName(), QStringLiteral("3301"));
    QCOMPARE(bench.hits.count(), 0);
    QVERIFY(bench.hits.isHidden());

    bench.edit.setText(QStringLiteral("宁波"));
    bench.search.click();
    QCOMPARE(bench.tree.topLevelItemCount(), 1);
    QTreeWidgetItem* root = rowAt(&bench.tree, QString());
    QCOMPARE(childNames(root), QStringList{"浙江省"});
    QCOMPARE(childNames(rowAt(&bench.tree, "浙江省")), QStringList{"杭州市"});
    QTreeWidgetItem* hangzhou = rowAt(&bench.tree, "浙江省/杭州市");
    QCOMPARE(childNames(hangzhou), (QStringList{"西湖区", "上城区", "100%镇"}));
    for (QTreeWidgetItem* row : {root, rowAt(&bench.tree, "浙江省"), hangzhou}) {
        QVERIFY(row->isExpanded());
        QCOMPARE(rowState(row), 0);
    }
    QCOMPARE(rowAt(&bench.tree, "浙江省/杭州市/西湖区")->data(0, Qt::UserRole).toString(), QStringLiteral("330106"));
    // Expanding the new rows shows the rules held on them.
    QCOMPARE(shown(&bench.tree, rowAt(&bench.tree, "浙江省")), QStringLiteral("中通快递|设置备选快递"));
    QCOMPARE(shown(&bench.tree, rowAt(&bench.tree, "浙江省/杭州市/西湖区")), QStringLiteral("中通快递|设置备选快递"));

    // "全国", or nothing, brings the whole tree back.
    bench.edit.setText(QStringLiteral("全国"));
    bench.search.click();
    QCOMPARE(childNames(rowAt(&bench.tree, QString())), (QStringList{"浙江省", "广东省", "台湾省"}));
    QCOMPARE(rowState(rowAt(&bench.tree, "广东省")), 0);

    // An id the table lacks changes nothing.
    bench.edit.setText(QStringLiteral("杭州"));
    bench.edit.setAccessibleName(QStringLiteral("7777"));
    bench.search.click();
    QCOMPARE(childNames(rowAt(&bench.tree, QString())), (QStringList{"浙江省", "广东省", "台湾省"}));
}

// Parents that point at each other never reach the top: the search ends
// with an empty tree, and rules that come then have no row to go to.
void TestCourierAreas::searchStopsAtALoop()
{
    TreeBench bench;
    bench.areas.initTree();
    bench.edit.setText(QStringLiteral("环"));
    QCOMPARE(bench.hits.count(), 2);
    emit bench.hits.itemClicked(bench.hits.item(0));
    QCOMPARE(bench.edit.accessibleName(), QStringLiteral("9901"));
    bench.search.click();
    QCOMPARE(bench.tree.topLevelItemCount(), 0);
    QCOMPARE(bench.areas.addTreeParent(QStringLiteral("9902")), nullptr);
    QCOMPARE(bench.tree.topLevelItemCount(), 0);
    bench.areas.setRules(rulesOf({{"10", "中通快递", "顺丰速运"}}));
    bench.areas.updateTreeExp();
    QCOMPARE(bench.tree.topLevelItemCount(), 0);
}

// A row without a rule shows its parent's couriers; an empty name shows
// the prompt, and so do the rows below that take it.
void TestCourierAreas::rulesInheritedWithPrompts()
{
    TreeBench bench;
    bench.areas.initTree();
    bench.areas.setRules(rulesOf({{"33", "中通快递", ""}, {"3301", "韵达快递", "顺丰速运"}}));
    bench.areas.updateTreeExp();
    QTreeWidget* tree = &bench.tree;
    QCOMPARE(shown(tree, rowAt(tree, QString())), QStringLiteral("设置默认快递|设置备选快递"));
    QCOMPARE(shown(tree, rowAt(tree, "浙江省")), QStringLiteral("中通快递|设置备选快递"));
    QCOMPARE(shown(tree, rowAt(tree, "广东省")), QStringLiteral("设置默认快递|设置备选快递"));
    tree->expandItem(rowAt(tree, "浙江省"));
    QCOMPARE(shown(tree, rowAt(tree, "浙江省/杭州市")), QStringLiteral("韵达快递|顺丰速运"));
    QCOMPARE(shown(tree, rowAt(tree, "浙江省/宁波市")), QStringLiteral("中通快递|设置备选快递"));
    tree->expandItem(rowAt(tree, "浙江省/杭州市"));
    QCOMPARE(shown(tree, rowAt(tree, "浙江省/杭州市/西湖区")), QStringLiteral("韵达快递|顺丰速运"));
    // The links keep the row's own area.
    QCOMPARE(ExpAreaTree::linkTarget(rowAt(tree, "浙江省/杭州市/西湖区"), 2), QStringLiteral("2+西湖区+330106"));

    // A national rule reaches every row without one of its own.
    bench.areas.setRules(rulesOf({{"10", "EMS", "申通快递"}, {"3301", "韵达快递", ""}}));
    bench.areas.updateTreeExp();
    QCOMPARE(shown(tree, rowAt(tree, QString())), QStringLiteral("EMS|申通快递"));
    QCOMPARE(shown(tree, rowAt(tree, "台湾省")), QStringLiteral("EMS|申通快递"));
    QCOMPARE(shown(tree, rowAt(tree, "浙江省/宁波市")), QStringLiteral("EMS|申通快递"));
    QCOMPARE(shown(tree, rowAt(tree, "浙江省/杭州市/上城区")), QStringLiteral("韵达快递|设置备选快递"));
}

// Names from the web service stay text in the links, and a row below takes
// the names, not the markup around them.
void TestCourierAreas::namesStayTextDownTheTree()
{
    TreeBench bench;
    bench.areas.initTree();
    bench.tree.expandItem(rowAt(&bench.tree, "广东省"));
    bench.areas.setRules(rulesOf({{"44", "<i>圆通</i> & 'x'", "a<b"}}));
    bench.areas.updateTreeExp();
    for (const char* path : {"广东省", "广东省/深圳市", "广东省/东方'明珠"})
        QCOMPARE(shown(&bench.tree, rowAt(&bench.tree, path)), QStringLiteral("<i>圆通</i> & 'x'|a<b"));
}

void TestCourierAreas::nationalRuleAfterARebuild_data()
{
    QTest::addColumn<QString>("search");  // the text searched
    QTest::addColumn<QString>("picked");  // the hit picked before; empty for none
    QTest::addColumn<QStringList>("rows");  // path=shown
    QTest::newRow("全国") << "全国" << ""
                        << QStringList{"=EMS|申通快递", "台湾省=EMS|申通快递", "浙江省=中通快递|设置备选快递"};
    QTest::newRow("nothing") << "" << ""
                             << QStringList{"=EMS|申通快递", "广东省=EMS|申通快递", "浙江省=中通快递|设置备选快递"};
    QTest::newRow("a city of a province without a rule")
        << "深圳" << "4403" << QStringList{"=EMS|申通快递", "广东省=EMS|申通快递", "广东省/深圳市=EMS|申通快递"};
    QTest::newRow("a district of a province with a rule")
        << "西湖" << "330106"
        << QStringList{"=EMS|申通快递", "浙江省=中通快递|设置备选快递", "浙江省/杭州市/西湖区=中通快递|设置备选快递"};
}

// The rules held are shown again on every tree a search builds, the
// national one on the root and the rows that take it.
void TestCourierAreas::nationalRuleAfterARebuild()
{
    QFETCH(QString, search);
    QFETCH(QString, picked);
    QFETCH(QStringList, rows);
    TreeBench bench;
    bench.areas.initTree();
    bench.areas.setRules(rulesOf({{"10", "EMS", "申通快递"}, {"33", "中通快递", ""}}));
    bench.areas.updateTreeExp();
    QCOMPARE(shown(&bench.tree, rowAt(&bench.tree, QString())), QStringLiteral("EMS|申通快递"));
    // A rebuilt tree has a new root; its address may be the old one's, so the
    // old root is marked instead.
    const int marker = Qt::UserRole + 99;
    rowAt(&bench.tree, QString())->setData(0, marker, true);
    if (picked.isEmpty())
        bench.edit.setText(search);
    else
        QVERIFY(testkit::pickSearchHit(&bench.edit, &bench.hits, search, picked));
    bench.search.click();
    QVERIFY(rowAt(&bench.tree, QString()));
    QVERIFY(!rowAt(&bench.tree, QString())->data(0, marker).toBool());
    for (const QString& row : rows) {
        const QString path = row.section(QLatin1Char('='), 0, 0);
        QCOMPARE(path + QLatin1Char('=') + shown(&bench.tree, rowAt(&bench.tree, path)), row);
    }
}

// "*" opens the rows below a turn at a time (one row a turn here): the
// window answers meanwhile, and a tick made then reaches the rows opened
// after it.
void TestCourierAreas::starOpensARowAtATurn()
{
    ExpAreaTree::setOpenSliceForTesting(0);
    TreeBench bench;
    bench.areas.initTree();
    bench.tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bench.tree));
    QTreeWidget* tree = &bench.tree;
    QTreeWidgetItem* root = rowAt(tree, QString());
    tree->setCurrentItem(root);
    QTest::keyClick(tree, Qt::Key_Asterisk);
    // Nothing is opened inside the key's own turn.
    QVERIFY(!rowAt(tree, "浙江省")->isExpanded());
    QVERIFY(TestKit::waitFor([&] { return rowAt(tree, "浙江省")->isExpanded(); }, TestKit::kConditionWaitMs));
    QVERIFY(!testkit::openBelow(root));
    testkit::spaceOnRow(tree, rowAt(tree, "广东省"));
    QVERIFY(TestKit::waitFor([&] { return testkit::openBelow(root); }, TestKit::kConditionWaitMs));
    QVERIFY(rowAt(tree, "浙江省/杭州市")->isExpanded());
    QCOMPARE(childNames(rowAt(tree, "浙江省/杭州市")), (QStringList{"西湖区", "上城区", "100%镇"}));
    QVERIFY(testkit::allTicked(rowAt(tree, "广东省"), Qt::Checked));
    QCOMPARE(testkit::fullTicks(tree), QStringList{"44"});
    // The rows below show their couriers as an expansion by hand shows them.
    QCOMPARE(shown(tree, rowAt(tree, "浙江省/杭州市/西湖区")), QStringLiteral("设置默认快递|设置备选快递"));
    // "*" on a row below opens only what is below it.
    bench.areas.initTree();
    tree->setCurrentItem(rowAt(tree, "浙江省"));
    QTest::keyClick(tree, Qt::Key_Asterisk);
    QVERIFY(TestKit::waitFor([&] { return testkit::openBelow(rowAt(tree, "浙江省")); }, TestKit::kConditionWaitMs));
    QCoreApplication::processEvents();
    QVERIFY(!rowAt(tree, "广东省")->isExpanded());
}

void TestCourierAreas::starEndsWithItsTree_data()
{
    QTest::addColumn<QString>("rebuild");
    QTest::newRow("the whole tree again") << "initTree";
    QTest::newRow("a search") << "search";
}

// The tree built anew while "*" is still opening rows: nothing of the new
// tree is opened by it.
void TestCourierAreas::starEndsWithItsTree()
{
    QFETCH(QString, rebuild);
    ExpAreaTree::setOpenSliceForTesting(0);
    TreeBench bench;
    bench.areas.initTree();
    QTreeWidget* tree = &bench.tree;
    tree->setCurrentItem(rowAt(tree, QString()));
    QTest::keyClick(tree, Qt::Key_Asterisk);
    QVERIFY(TestKit::waitFor([&] { return rowAt(tree, "浙江省")->isExpanded(); }, TestKit::kConditionWaitMs));
    if (rebuild == QLatin1String("initTree")) {
        bench.areas.initTree();
    } else {
        QVERIFY(testkit::pickSearchHit(&bench.edit, &bench.hits, QStringLiteral("gds"), QStringLiteral("44")));
        bench.search.click();
    }
    QTreeWidgetItem* root = rowAt(tree, QString());
    QStringList openBefore;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->isExpanded())
            openBefore << root->child(i)->text(0);
    // Turns enough for every row the old "*" had still to open.
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    QStringList openAfter;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->isExpanded())
            openAfter << root->child(i)->text(0);
    QCOMPARE(openAfter, openBefore);
    if (rebuild == QLatin1String("initTree"))
        QCOMPARE(openAfter, QStringList());
}

// "*" on a province of the installed regions reads each opened row's
// sub-regions in one statement and whether they have their own in one
// more, not a statement for each row it builds.
void TestCourierAreas::starReadsTwoStatementsARow()
{
    TreeBench bench;
    bench.areas.initTree();
    QTreeWidget* tree = &bench.tree;
    QTreeWidgetItem* zhejiang = rowAt(tree, "浙江省");
    tree->setCurrentItem(zhejiang);
    const int before = ZORVA::sql::sqlDatabaseHolder::statementsRun();
    QTest::keyClick(tree, Qt::Key_Asterisk);
    QVERIFY(TestKit::waitFor([&] { return testkit::openBelow(zhejiang); }, TestKit::kConditionWaitMs));
    const int statements = ZORVA::sql::sqlDatabaseHolder::statementsRun() - before;
    int opened = 0;
    std::function<void(QTreeWidgetItem*)> count = [&](QTreeWidgetItem* row) {
        if (row->childCount() == 0)
            return;
        ++opened;
        for (int i = 0; i < row->childCount(); ++i)
            count(row->child(i));
    };
    count(zhejiang);
    const int built = testkit::builtRows(zhejiang) - 1;
    QVERIFY2(built > 3 * opened, "too few rows for the check");
    QVERIFY2(statements <= 2 * opened,
             qPrintable(QStringLiteral("%1 statements for %2 rows opened, %3 built").arg(statements).arg(opened).arg(built)));
}

void TestCourierAreas::linkTakesTheMouse_data()
{
    testkit::linkMouseData();
}

// A painted link takes the mouse as a label's link did: a press and a
// release on its text open its dialog once, a double click too, and the
// press goes on to choose the row, current and selected, as any press on
// the row does; the row is not opened.
void TestCourierAreas::linkTakesTheMouse()
{
    QFETCH(int, opens);
    SetExpressArea* page = shownPage();
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    tree->setCurrentItem(rowAt(tree, QString()));
    // The dialog runs inside the release; the answerer closes it.
    testkit::linkMouseRow(tree, rowAt(tree, "浙江省"), rowAt(tree, "广东省"), 1, [this] {
        int dialogs = 0;
        for (const TestKit::ModalAnswerer::Box& box : m_boxes->boxes())
            if (box.className == QLatin1String("ZORVA::baseSet::SingleAreaSetExpDlg"))
                ++dialogs;
        return dialogs;
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_boxes->count(), opens);
}

// ---------------------------------------------------------------- the page

SetExpressArea* TestCourierAreas::shownPage()
{
    auto* page = new SetExpressArea(nullptr);
    m_widgets.append(page);
    page->resize(900, 600);
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        qWarning("page not exposed");
    if (!TestKit::waitFor([&] { return m_service->count(kRules) >= 1; }, TestKit::kConditionWaitMs))
        qWarning("no rules request");
    if (!TestKit::waitFor([&] { return testkit::transfersDone(page); }, TestKit::kConditionWaitMs))
        qWarning("rules unanswered");
    return page;
}

std::function<bool()> TestCourierAreas::dialogReady(bool rates)
{
    const int nets = m_service->count(kNets) + 1;
    const int rateCount = m_service->count(kRates) + (rates ? 1 : 0);
    return [this, nets, rateCount] { return m_service->count(kNets) >= nets && m_service->count(kRates) >= rateCount; };
}

// The tree is the page's own: a page made after another (a company switch
// makes a new one) builds its tree too.
void TestCourierAreas::eachPageBuildsItsTree()
{
    SetExpressArea* first = shownPage();
    QCOMPARE(child<QTreeWidget>(first, "m_treeWidget")->topLevelItemCount(), 1);
    SetExpressArea* second = shownPage();
    auto* tree = child<QTreeWidget>(second, "m_treeWidget");
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(childNames(rowAt(tree, QString())), (QStringList{"浙江省", "广东省", "台湾省"}));
    QCOMPARE(tree->headerItem()->text(0), QStringLiteral("目的地"));
    QCOMPARE(tree->headerItem()->text(1), QStringLiteral("默认快递"));
    QCOMPARE(tree->headerItem()->text(2), QStringLiteral("备选快递"));
}

void TestCourierAreas::showBuildsOnceAsksEachTime()
{
    m_service->setReply(kRules, rulesReply({ruleEntry("33", "中通快递", "顺丰速运")}));
    SetExpressArea* page = shownPage();
    QCOMPARE(m_service->count(kRules), 1);
    const RecordedRequest request = m_service->requests(kRules).first();
    QCOMPARE(request.path, QStringLiteral("/getExpAreaRulesSetExpress.aspx"));
    QCOMPARE(request.body, QByteArray());
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QTRY_COMPARE(shown(tree, rowAt(tree, "浙江省")), QStringLiteral("中通快递|顺丰速运"));
    QTreeWidgetItem* root = rowAt(tree, QString());
    clickBox(tree, rowAt(tree, "广东省"));
    page->hide();
    page->show();
    QTRY_COMPARE(m_service->count(kRules), 2);
    QCOMPARE(rowAt(tree, QString()), root);
    QCOMPARE(rowState(rowAt(tree, "广东省")), 2);
}

// A page of the region index lost: a province whose cities cannot be read
// has no row below it standing for them (its id as a placeholder); the
// failure is told once, and the province's expansion reads its cities again,
// as "*" does for every such row, told once for them all.
void TestCourierAreas::unreadCitiesStandForNoRow()
{
    const QString file = m_env->path(QStringLiteral("DB/brova.db"));
    TestKit::DamagedPage damage(file, QStringLiteral("t_address_pid"));
    QVERIFY(damage.isDamaged());
    const QStringList unread = testkit::regionsWithSubRegionsUnread(file, QStringLiteral("2"));
    QVERIFY(!unread.isEmpty());
    SetExpressArea* page = shownPage();
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QTreeWidgetItem* root = rowAt(tree, QString());
    QTreeWidgetItem* province = nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* row = root->child(i);
        if (!unread.contains(ExpAreaTree::regionId(row)))
            continue;
        QCOMPARE(row->childCount(), 0);
        province = row;
    }
    QVERIFY(province);
    QTRY_COMPARE(m_boxes->texts(), QStringList{QStringLiteral("地区数据读取失败！")});

    // Expanded, it is read again: still unread, still no row, told again.
    tree->expandItem(province);
    QCOMPARE(province->childCount(), 0);
    QVERIFY(!province->isExpanded());
    QTRY_COMPARE(m_boxes->count(), 2);

    // "*" reads every unread row again, and tells it once for them all.
    tree->setCurrentItem(root);
    QTest::keyClick(tree, Qt::Key_Asterisk);
    QVERIFY(m_boxes->waitForBoxes(3));
    QVERIFY(TestKit::waitFor([&] { return testkit::openBelow(root); }, TestKit::kConditionWaitMs));
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes->count(), 3);
    QCOMPARE(province->childCount(), 0);
    QVERIFY(!province->isExpanded());

    damage.restore();
    tree->expandItem(province);
    QVERIFY(province->childCount() > 0);
    QVERIFY(!ExpAreaTree::isPlaceholder(province->child(0)));
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes->count(), 3);
}

void TestCourierAreas::rulesReplies()
{
    m_service->setReply(kRules, ScriptedReply::error("数据错误"));
    SetExpressArea* page = shownPage();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("连接失败:数据错误"));
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));

    m_service->setReply(kRules, ScriptedReply::json(QJsonObject{{"RESULT", "fail"}}));
    page->hide();
    page->show();
    QTRY_COMPARE(m_boxes->count(), 2);
    QCOMPARE(m_boxes->last().text, QStringLiteral("连接失败:"));

    // Two rules of one area: the later one counts.
    m_service->setReply(kRules, rulesReply({ruleEntry("44", "中通快递", ""), ruleEntry("44", "韵达快递", "EMS")}));
    page->hide();
    page->show();
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QTRY_COMPARE(shown(tree, rowAt(tree, "广东省")), QStringLiteral("韵达快递|EMS"));
    QCOMPARE(m_boxes->count(), 2);
}

void TestCourierAreas::rulesReachAnEmptyTree()
{
    SetExpressArea* page = shownPage();
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    auto* edit = child<QLineEdit>(page, "m_searchEdit");
    edit->setText(QStringLiteral("环二"));
    emit child<QListWidget>(page, "m_searchList")->itemClicked(child<QListWidget>(page, "m_searchList")->item(0));
    QCOMPARE(edit->accessibleName(), QStringLiteral("9902"));
    child<QPushButton>(page, "searchBtn")->click();
    QCOMPARE(tree->topLevelItemCount(), 0);
    m_service->setReply(kRules, rulesReply({ruleEntry("10", "中通快递", "顺丰速运")}));
    page->hide();
    page->show();
    QTRY_COMPARE(m_service->count(kRules), 2);
    // Whatever the rules' answer leads to has had its turns once the service
    // stays quiet.
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(tree->topLevelItemCount(), 0);
    // The batch button has no root to look at: no box or dialog, neither
    // inside the click nor told a turn later.
    child<QPushButton>(page, "setBachExpBtn")->click();
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_boxes->count(), 0);
    QVERIFY(!QApplication::activeModalWidget());
}

// The separator and the tree follow the page's size both ways: the page
// can be made smaller again.
void TestCourierAreas::pageShrinks()
{
    SetExpressArea* page = shownPage();
    auto* line = child<QLabel>(page, "m_lineLabel");
    QTRY_COMPARE(line->width(), 880);
    for (const QSize& size : {QSize(700, 450), QSize(600, 400), QSize(1000, 620)}) {
        page->resize(size);
        QTRY_COMPARE(page->size(), size);
        QTRY_COMPARE(line->width(), size.width() - 20);
        QCOMPARE(child<QTreeWidget>(page, "m_treeWidget")->height(), size.height() - 90);
    }
}

// The tab in a window laid out as the main window holds its pages: each
// size the window is given, smaller or larger, is the size it gets, however
// often it is asked; the page's last size sets no minimum.
void TestCourierAreas::tabTakesItsWindowsSize()
{
    auto* window = new QWidget;
    m_widgets.append(window);
    auto* stack = new QStackedWidget;
    auto* tab = new MyExpressTab(stack);
    stack->addWidget(tab);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack);
    tab->recvChangeTabIndex(1);
    window->resize(1100, 640);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* page = tab->findChild<SetExpressArea*>();
    QVERIFY(page);
    auto* line = child<QLabel>(page, "m_lineLabel");
    QTRY_COMPARE(line->width(), page->width() - 20);
    for (const QSize& size : {QSize(600, 400), QSize(600, 400), QSize(600, 400), QSize(1000, 620), QSize(600, 400)}) {
        window->resize(size);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(window->size(), size);
        QCOMPARE(tab->size(), size);
        QTRY_COMPARE(line->width(), page->width() - 20);
        QCOMPARE(child<QTreeWidget>(page, "m_treeWidget")->height(), page->height() - 90);
        QVERIFY(page->width() < size.width());
    }
}

void TestCourierAreas::linkToCaptionAndAreaText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("body");      // of the save; empty when cancelled
    QTest::addColumn<bool>("question");
    QTest::newRow("root, default") << "" << 1 << "默认快递(全国)"
                                   << "firstExpId=&firstExpName=&addressIds=10,2&expType=0" << true;
    QTest::newRow("city, backup") << "浙江省/杭州市" << 2 << "备选快递(杭州市)"
                                  << "secondExpId=&secondExpName=&addressIds=3301,3&expType=1" << true;
    QTest::newRow("district, default") << "浙江省/杭州市/100%镇" << 1 << "默认快递(100%镇)"
                                       << "firstExpId=&firstExpName=&addressIds=330107,4&expType=0" << false;
    QTest::newRow("a quote in the name") << "广东省/东方'明珠" << 2 << "备选快递(东方'明珠)"
                                         << "secondExpId=&secondExpName=&addressIds=4406,3&expType=1" << true;
    QTest::newRow("cancelled") << "广东省" << 1 << "默认快递(广东省)" << "" << false;
}

// A click on a courier link opens the one-area dialog for that row; a save
// asks for the rules again, a cancel does not.
void TestCourierAreas::linkToCaptionAndAreaText()
{
    QFETCH(QString, path);
    QFETCH(int, column);
    QFETCH(QString, caption);
    QFETCH(QString, body);
    QFETCH(bool, question);
    SetExpressArea* page = shownPage();
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    tree->expandItem(rowAt(tree, "浙江省"));
    tree->expandItem(rowAt(tree, "浙江省/杭州市"));
    tree->expandItem(rowAt(tree, "广东省"));
    QTreeWidgetItem* row = rowAt(tree, path);
    // The dialog's exec() runs inside the click; the boxes it opens are
    // answered by the script.
    m_boxes->setEnabled(false);
    DialogRun run;
    answerAreaDialog(m_scripts, "ZORVA::baseSet::SingleAreaSetExpDlg",
                     body.isEmpty() ? QStringLiteral("取消") : QStringLiteral("保存"), dialogReady(true), &run);
    // The link under the pointer, as a hand clicks it.
    testkit::clickLink(tree, row, column);
    QCOMPARE(run.title, QStringLiteral("设置快递"));
    QCOMPARE(run.caption, caption);
    QVERIFY(!page->findChild<SingleAreaSetExpDlg*>());
    QCOMPARE(m_service->count(kRates), 1);
    QCOMPARE(m_service->requests(kRates).first().body,
             QStringLiteral("addrIds=%1").arg(row->data(0, Qt::UserRole).toString()).toUtf8());
    QCOMPARE(run.question, question ? QString::fromUtf8(kQuestion) : QString());
    if (body.isEmpty()) {
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kSave), 0);
        QCOMPARE(m_service->count(kRules), 1);
        return;
    }
    QCOMPARE(m_service->count(kSave), 1);
    QCOMPARE(QString::fromUtf8(m_service->requests(kSave).first().body), body);
    QTRY_COMPARE(m_service->count(kRules), 2);
}

void TestCourierAreas::batchToAreaText_data()
{
    QTest::addColumn<QString>("picked");  // the area searched for; empty: the whole tree
    QTest::addColumn<QStringList>("checked");  // acted on in turn, as actInTurn reads them
    QTest::addColumn<QString>("areas");  // empty: nothing checked
    QTest::addColumn<bool>("question");
    QTest::newRow("nothing checked") << "" << QStringList() << "" << false;
    QTest::newRow("everything") << "" << QStringList{""} << "10,2" << true;
    QTest::newRow("cities and a province")
        << "" << QStringList{"浙江省/杭州市", "浙江省/温州市", "广东省"} << "3301,3;3303,3;44,2" << true;
    QTest::newRow("districts only") << "" << QStringList{"浙江省/杭州市/西湖区", "浙江省/杭州市/100%镇"}
                                    << "330106,4;330107,4" << false;
    // A search shows its area's ancestors with that area alone below them:
    // what is ticked there is what goes.
    QTest::newRow("a searched city") << "4401" << QStringList{"广东省/广州市"} << "4401,3" << true;
    QTest::newRow("a searched district") << "330106" << QStringList{"浙江省/杭州市/西湖区"} << "330106,4" << false;
    QTest::newRow("a searched city, a district off")
        << "3301" << QStringList{"浙江省/杭州市", "浙江省/杭州市/西湖区"} << "330102,4;330107,4" << false;
    QTest::newRow("a searched district's city ticked itself") << "330106" << QStringList{"浙江省/杭州市"} << "3301,3"
                                                              << true;
    QTest::newRow("a searched city's province ticked, the city's name clicked")
        << "4401" << QStringList{"广东省", "广东省/广州市 (name)"} << "44,2" << true;
    QTest::newRow("a city ticked, its province's name clicked")
        << "" << QStringList{"浙江省/宁波市", "浙江省 (name)"} << "3302,3" << true;
    QTest::newRow("a searched city ticked, its province's name clicked")
        << "4401" << QStringList{"广东省/广州市", "广东省 (name)"} << "4401,3" << true;
    QTest::newRow("a searched city's 全国 ticked itself") << "4401" << QStringList{""} << "10,2" << true;
    // A tick made by the keyboard, the mouse on the box or code is followed
    // as a click is: the area left out never goes under another's tick.
    QTest::newRow("全国 ticked, a city left out with Space")
        << "" << QStringList{"", "广东省/广州市 (Space)"} << "33,2;4403,3;4405,3;4406,3;71,2" << true;
    QTest::newRow("全国 and a district left out with Space")
        << "" << QStringList{" (Space)", "浙江省/杭州市/西湖区 (Space)"} << "330102,4;330107,4;3302,3;3303,3;44,2;71,2"
        << true;
    QTest::newRow("全国 and a city left out with the mouse")
        << "" << QStringList{" (mouse)", "浙江省/宁波市 (mouse)"} << "3301,3;3303,3;44,2;71,2" << true;
    QTest::newRow("全国 and a city left out by code")
        << "" << QStringList{" (code)", "广东省/深圳市 (code)"} << "33,2;4401,3;4405,3;4406,3;71,2" << true;
    QTest::newRow("a province ticked with Space, a city left out with the mouse")
        << "" << QStringList{"浙江省 (Space)", "浙江省/杭州市 (mouse)"} << "3302,3;3303,3" << true;
    QTest::newRow("a searched city ticked with Space") << "4401" << QStringList{"广东省/广州市 (Space)"} << "4401,3"
                                                       << true;
    QTest::newRow("a searched city's province ticked with Space") << "4401" << QStringList{"广东省 (Space)"} << "44,2"
                                                                  << true;
    QTest::newRow("a searched city's province ticked with Space, over the city's districts")
        << "3301" << QStringList{"浙江省 (Space)"} << "33,2" << true;
    QTest::newRow("a searched city's 全国 ticked, a district left out with Space")
        << "3301" << QStringList{"", "浙江省/杭州市/西湖区 (Space)"} << "330102,4;330107,4" << false;
    QTest::newRow("a searched district ticked with the mouse")
        << "330106" << QStringList{"浙江省/杭州市/西湖区 (mouse)"} << "330106,4" << false;
    QTest::newRow("a searched city ticked by code") << "3301" << QStringList{"浙江省/杭州市 (code)"} << "3301,3" << true;
    // "*" opens every row below at once: what is ticked in them is what goes.
    QTest::newRow("* on 全国, a district ticked with Space")
        << "" << QStringList{" (*)", "浙江省/杭州市/西湖区 (Space)"} << "330106,4" << false;
    QTest::newRow("全国 ticked, * on it, a city left out with Space")
        << "" << QStringList{" (Space)", " (*)", "广东省/广州市 (Space)"} << "33,2;4403,3;4405,3;4406,3;71,2" << true;
    QTest::newRow("* on 全国, 全国 ticked with Space, a district left out with the mouse")
        << "" << QStringList{" (*)", " (Space)", "浙江省/杭州市/上城区 (mouse)"}
        << "330106,4;330107,4;3302,3;3303,3;44,2;71,2" << true;
}

void TestCourierAreas::batchToAreaText()
{
    QFETCH(QString, picked);
    QFETCH(QStringList, checked);
    QFETCH(QString, areas);
    QFETCH(bool, question);
    SetExpressArea* page = shownPage();
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    if (picked.isEmpty()) {
        tree->expandItem(rowAt(tree, "浙江省"));
        tree->expandItem(rowAt(tree, "浙江省/杭州市"));
    } else {
        ExpAreaTree::Region region;
        QVERIFY(ExpAreaTree::findRegion(picked, &region));
        QVERIFY(testkit::searchOnPage(page, region.name, picked));
    }
    testkit::actInTurn(tree, checked);
    QStringList ids;
    for (const QString& area : areas.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        ids << area.section(QLatin1Char(','), 0, 0);
    const QStringList claimed = testkit::fullTicks(tree);
    if (areas.isEmpty()) {
        child<QPushButton>(page, "setBachExpBtn")->click();
        QTRY_COMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().text, QStringLiteral("请选择设置快递分区的城市！"));
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kNets), 0);
        QCOMPARE(claimed, ids);
        return;
    }
    m_boxes->setEnabled(false);
    DialogRun run;
    answerAreaDialog(m_scripts, "ZORVA::baseSet::BatchAreaSetExpDlg", QStringLiteral("保存"), dialogReady(false), &run);
    child<QPushButton>(page, "setBachExpBtn")->click();
    QCOMPARE(run.title, QStringLiteral("设置快递"));
    QVERIFY(!page->findChild<BatchAreaSetExpDlg*>());
    QCOMPARE(m_service->count(kSave), 1);
    QCOMPARE(QString::fromUtf8(m_service->requests(kSave).first().body),
             QStringLiteral("firstExpId=&firstExpName=&secondExpId=&secondExpName=&addressIds=%1&expType=").arg(areas));
    QCOMPARE(run.question, question ? QString::fromUtf8(kQuestion) : QString());
    QTRY_COMPARE(m_service->count(kRules), 2);
    // One save, and no other once the page has nothing more to send.
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kSave), 1);
    // The boxes claimed what went, no more.
    QCOMPARE(claimed, ids);
}

// ---------------------------------------------------------------- the dialogs

void TestCourierAreas::singleBodies_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("network");  // picked by its id; empty for "全部"
    QTest::addColumn<QString>("answer");   // to the question; empty when none comes
    QTest::addColumn<QString>("body");     // empty: nothing sent
    QTest::newRow("default, city, 全部") << "默认快递(杭州市)" << "3301,3" << "" << "确定"
                                       << "firstExpId=&firstExpName=&addressIds=3301,3&expType=0";
    QTest::newRow("backup, city, picked") << "备选快递(杭州市)" << "3301,3" << "1001" << "确定"
                                          << "secondExpId=1001&secondExpName=顺丰速运&addressIds=3301,3&expType=1";
    QTest::newRow("default whatever the name") << "默认快递(备选区)" << "3301,3" << "1502" << "确定"
                                               << "firstExpId=1502&firstExpName=中通快递&addressIds=3301,3&expType=0";
    QTest::newRow("province, cancelled") << "默认快递(浙江省)" << "33,2" << "1502" << "取消" << "";
    QTest::newRow("district at once") << "备选快递(西湖区)" << "330106,4" << "1502" << ""
                                      << "secondExpId=1502&secondExpName=中通快递&addressIds=330106,4&expType=1";
}

void TestCourierAreas::singleBodies()
{
    QFETCH(QString, caption);
    QFETCH(QString, area);
    QFETCH(QString, network);
    QFETCH(QString, answer);
    QFETCH(QString, body);
    SingleAreaSetExpDlg dialog(nullptr, caption);
    dialog.setAddressIds(area);
    QCOMPARE(child<QLabel>(&dialog, "lab_area")->text(), caption);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("设置快递"));
    QTRY_COMPARE(m_service->count(kRates), 1);
    QCOMPARE(m_service->requests(kRates).first().body, QStringLiteral("addrIds=%1").arg(area.section(',', 0, 0)).toUtf8());
    auto* combo = child<QComboBox>(&dialog, "comboBox");
    QTRY_COMPARE(combo->count(), 3);
    QCOMPARE(combo->currentText(), QStringLiteral("全部"));
    combo->setCurrentIndex(network.isEmpty() ? 0 : combo->findData(network));
    if (!answer.isEmpty())
        m_boxes->answerNext(answer);
    child<QPushButton>(&dialog, "pBtn_save")->click();
    if (!answer.isEmpty()) {
        QTRY_COMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().text, QString::fromUtf8(kQuestion));
    }
    if (body.isEmpty()) {
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kSave), 0);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        return;
    }
    QTRY_COMPARE(m_service->count(kSave), 1);
    QCOMPARE(QString::fromUtf8(m_service->requests(kSave).first().body), body);
    QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
    if (answer.isEmpty())
        QCOMPARE(m_boxes->count(), 0);
}

void TestCourierAreas::comboOrderAndRates()
{
    m_service->setReply(kNets, netsReply({{"2", "网络2"}, {"10", "旧名10"}, {"1", "网络1"}, {"10", "网络10"}}));
    auto continued = [](const QList<QPair<QString, QString>>& ranges) {
        QJsonArray list;
        for (const auto& r : ranges)
            list.append(QJsonObject{{"WEIGHT", r.first}, {"PRICE", r.second}});
        return list;
    };
    m_service->setReply(kRates, ScriptedReply::success(QJsonObject{
                                    {"FREIGHTRATELIST",
                                     QJsonArray{QJsonObject{{"CITYID", "33"},
                                                            {"EXPNETNAME", "中通快递"},
                                                            {"PRODUCE", "1-2天"},
                                                            {"SITENAME", "西湖网点"},
                                                            {"FRISTINFO", "1公斤6元"},
                                                            {"COUTINUEINFO", continued({{"1", "5"}, {"2", "8"}})}},
                                                QJsonObject{{"SITENAME", "古荡分部"}, {"COUTINUEINFO", QJsonArray()}}}}}));
    SingleAreaSetExpDlg dialog(nullptr, QStringLiteral("默认快递(浙江省)"));
    dialog.setAddressIds(QStringLiteral("33,2"));
    auto* combo = child<QComboBox>(&dialog, "comboBox");
    QTRY_COMPARE(combo->count(), 4);
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i) + QLatin1Char('/') + combo->itemData(i).toString();
    QCOMPARE(entries, (QStringList{"全部/", "网络1/1", "网络10/10", "网络2/2"}));

    auto* table = child<QTableWidget>(&dialog, "tableWidget");
    QTRY_COMPARE(table->rowCount(), 2);
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"合作站点", "所属快递网络", "快递时效", "首重资费", "续重资费"}));
    QStringList cells;
    for (int c = 0; c < 5; ++c)
        cells << table->item(0, c)->text();
    QCOMPARE(cells, (QStringList{"西湖网点", "中通快递", "1-2天", "1公斤6元", "1(5);2(8);"}));
    QCOMPARE(table->item(0, 4)->toolTip(), QStringLiteral("1(5);2(8);"));
    QCOMPARE(table->item(1, 4)->text(), QString());

    // An empty list leaves the headers and no rows; a missing network list
    // leaves "全部".
    m_service->setReply(kRates, ScriptedReply::success(QJsonObject{{"FREIGHTRATELIST", QJsonArray()}}));
    m_service->setReply(kNets, ScriptedReply::success(QJsonObject()));
    SingleAreaSetExpDlg empty(nullptr, QStringLiteral("备选快递(浙江省)"));
    empty.setAddressIds(QStringLiteral("33,2"));
    QTRY_COMPARE(m_service->count(kRates), 2);
    QTRY_COMPARE(child<QComboBox>(&empty, "comboBox")->count(), 1);
    // The table looks the same before the list: it is looked at once the list is in.
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(child<QTableWidget>(&empty, "tableWidget")->rowCount(), 0);
    QCOMPARE(child<QTableWidget>(&empty, "tableWidget")->columnCount(), 5);
}

void TestCourierAreas::rateTipsStayText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("column");
    QTest::newRow("site") << "SITENAME" << 0;
    QTest::newRow("network") << "EXPNETNAME" << 1;
    QTest::newRow("delivery time") << "PRODUCE" << 2;
    QTest::newRow("first weight") << "FRISTINFO" << 3;
}

// The rates' texts from the web service are shown, in the cells and their
// tool tips, as they came.
void TestCourierAreas::rateTipsStayText()
{
    QFETCH(QString, key);
    QFETCH(int, column);
    const QString text = QStringLiteral("<b>西湖</b> &amp; <i>网点</i>");
    m_service->setReply(kRates, ScriptedReply::success(QJsonObject{
                                    {"FREIGHTRATELIST", QJsonArray{QJsonObject{{key, text}}}}}));
    SingleAreaSetExpDlg dialog(nullptr, QStringLiteral("默认快递(浙江省)"));
    dialog.setAddressIds(QStringLiteral("33,2"));
    auto* table = child<QTableWidget>(&dialog, "tableWidget");
    QTRY_COMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, column)->text(), text);
    QCOMPARE(plainOf(table->item(0, column)->toolTip()), text);
}

void TestCourierAreas::singleSaveAnswers_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");  // empty: saved
    QTest::newRow("saved") << ScriptedReply::success(QJsonObject()) << "";
    QTest::newRow("refused") << ScriptedReply::error("网络不存在") << "连接失败:网络不存在";
    QTest::newRow("lost in transport") << ScriptedReply::dropped() << "*";
}

// 保存 waits for its answer; only a confirmed save ends the dialog.
void TestCourierAreas::singleSaveAnswers()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    m_service->setReply(kSave, reply);
    SingleAreaSetExpDlg dialog(nullptr, QStringLiteral("默认快递(西湖区)"));
    dialog.setAddressIds(QStringLiteral("330106,4"));
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    auto* save = child<QPushButton>(&dialog, "pBtn_save");
    save->click();
    QVERIFY(!save->isEnabled());
    save->click();
    QTRY_VERIFY(m_service->count(kSave) >= 1);
    QTRY_VERIFY(save->isEnabled());
    QVERIFY(m_service->waitForQuiet());
    // Qt itself sends a post again once when its connection drops.
    if (message != QLatin1String("*"))
        QCOMPARE(m_service->count(kSave), 1);
    if (message.isEmpty()) {
        QCOMPARE(accepted.count(), 1);
        return;
    }
    QTRY_COMPARE(m_boxes->count(), 1);
    if (message != QLatin1String("*"))
        QCOMPARE(m_boxes->last().text, message);
    QCOMPARE(accepted.count(), 0);
    // And it may be pressed again.
    m_service->setReply(kSave, ScriptedReply::success(QJsonObject()));
    save->click();
    QTRY_COMPARE(accepted.count(), 1);
}

void TestCourierAreas::batchBodies_data()
{
    QTest::addColumn<QString>("areas");
    QTest::addColumn<QString>("first");   // network id; empty for "全部"
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("answer");  // to the question; empty when none comes
    QTest::addColumn<QString>("body");    // empty: nothing sent
    QTest::newRow("全部 in both") << "3301,3;44,2" << "" << "" << "确定"
                                << "firstExpId=&firstExpName=&secondExpId=&secondExpName=&addressIds=3301,3;44,2&expType=";
    QTest::newRow("default only") << "330106,4;330102,4" << "1502" << "" << ""
                                  << "firstExpId=1502&firstExpName=中通快递&secondExpId=&secondExpName="
                                     "&addressIds=330106,4;330102,4&expType=";
    QTest::newRow("both") << "330106,4;3302,3" << "1502" << "1001" << "确定"
                          << "firstExpId=1502&firstExpName=中通快递&secondExpId=1001&secondExpName=顺丰速运"
                             "&addressIds=330106,4;3302,3&expType=";
    QTest::newRow("whole country, cancelled") << "10,2" << "1502" << "" << "取消" << "";
}

void TestCourierAreas::batchBodies()
{
    QFETCH(QString, areas);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, answer);
    QFETCH(QString, body);
    BatchAreaSetExpDlg dialog(nullptr, areas);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("设置快递"));
    QCOMPARE(dialog.size(), QSize(322, 174));
    auto* firstBox = child<QComboBox>(&dialog, "cBox_firstExp");
    auto* secondBox = child<QComboBox>(&dialog, "cBox_secExp");
    QTRY_COMPARE(firstBox->count(), 3);
    QCOMPARE(secondBox->count(), 3);
    QCOMPARE(firstBox->currentText(), QStringLiteral("全部"));
    firstBox->setCurrentIndex(first.isEmpty() ? 0 : firstBox->findData(first));
    secondBox->setCurrentIndex(second.isEmpty() ? 0 : secondBox->findData(second));
    if (!answer.isEmpty())
        m_boxes->answerNext(answer);
    child<QPushButton>(&dialog, "pBtn_save")->click();
    if (!answer.isEmpty()) {
        QTRY_COMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().text, QString::fromUtf8(kQuestion));
    }
    if (body.isEmpty()) {
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kSave), 0);
        return;
    }
    QTRY_COMPARE(m_service->count(kSave), 1);
    QCOMPARE(QString::fromUtf8(m_service->requests(kSave).first().body), body);
    QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kRates), 0);
}

void TestCourierAreas::batchSaveWaits()
{
    m_service->setReply(kSave, ScriptedReply::error("保存出错"));
    BatchAreaSetExpDlg dialog(nullptr, QStringLiteral("330106,4"));
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    auto* save = child<QPushButton>(&dialog, "pBtn_save");
    save->click();
    QVERIFY(!save->isEnabled());
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("连接失败:保存出错"));
    QTRY_VERIFY(save->isEnabled());
    m_service->setReply(kSave, ScriptedReply::dropped());
    save->click();
    QTRY_COMPARE(m_boxes->count(), 2);
    QTRY_VERIFY(save->isEnabled());
    QCOMPARE(accepted.count(), 0);
    QVERIFY(m_service->count(kSave) >= 2);
}

// `*` on 全国 on the page with the installed regions: every region is built
// and painted, then ticked by Space on 全国.
void TestCourierAreas::benchOpenEveryRegion()
{
    SetExpressArea* page = shownPage();
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QTreeWidgetItem* root = rowAt(tree, QString());
    testkit::openAndTickEveryRegion(tree, root, m_env->path(QStringLiteral("DB/brova.db")), QStringLiteral("快递分区设置"));
}

// The row just set is the selected one: its links stay readable on the
// selection's colour.
void TestCourierAreas::selectedRowLinksStayReadable()
{
    m_service->setReply(kRules, rulesReply({ruleEntry("33", "中通快递", "顺丰速运")}));
    SetExpressArea* page = shownPage();
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QTreeWidgetItem* zhejiang = rowAt(tree, "浙江省");
    QTRY_COMPARE(shown(tree, zhejiang), QStringLiteral("中通快递|顺丰速运"));
    const double plain = testkit::textContrast(tree->viewport(), testkit::linkCell(tree, zhejiang, 1));
    tree->setCurrentItem(zhejiang);
    QVERIFY(zhejiang->isSelected());
    TestKit::saveScreenshot(tree, QStringLiteral("courierareas_selected_row"));
    for (int column = 1; column <= 2; ++column) {
        const double selected = testkit::textContrast(tree->viewport(), testkit::linkCell(tree, zhejiang, column));
        QVERIFY2(selected >= 2.5 && selected >= plain * 0.75,
                 qPrintable(QStringLiteral("contrast %1 selected, %2 plain").arg(selected).arg(plain)));
    }
}

// ---------------------------------------------------------------- screenshots

void TestCourierAreas::screenshots()
{
    QVERIFY(TestKit::logInToStandin(*m_service));
    auto* page = new SetExpressArea(nullptr);
    m_widgets.append(page);
    page->resize(1100, 640);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QTreeWidgetItem* zhejiang = rowAt(tree, "浙江省");
    QTRY_COMPARE(shown(tree, zhejiang), QStringLiteral("中通快递|顺丰速运"));
    tree->expandItem(zhejiang);
    tree->expandItem(rowAt(tree, "浙江省/杭州市"));
    QCOMPARE(shown(tree, rowAt(tree, "浙江省/杭州市")), QStringLiteral("韵达快递|设置备选快递"));
    QCOMPARE(shown(tree, rowAt(tree, "浙江省/宁波市")), QStringLiteral("中通快递|顺丰速运"));
    clickBox(tree, rowAt(tree, "浙江省/宁波市"));
    tree->scrollToItem(zhejiang, QAbstractItemView::PositionAtTop);
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(page, "courierareas_tree")));

    // A province's couriers set through its link: the dialog with the
    // sites' rates, then saved.
    QTreeWidgetItem* guangdong = rowAt(tree, "广东省");
    auto* dialog = new SingleAreaSetExpDlg(page, QStringLiteral("默认快递(浙江省)"));
    dialog->setModal(false);
    dialog->setAddressIds(QStringLiteral("33,2"));
    dialog->show();
    QTRY_COMPARE(child<QTableWidget>(dialog, "tableWidget")->rowCount(), 3);
    QTRY_VERIFY(child<QComboBox>(dialog, "comboBox")->count() > 1);
    child<QComboBox>(dialog, "comboBox")->setCurrentIndex(child<QComboBox>(dialog, "comboBox")->findText("圆通速递"));
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(dialog, "courierareas_single_dialog")));
    delete dialog;

    const int rules = m_service->count(kRules);
    m_boxes->setEnabled(false);
    DialogRun run;
    answerAreaDialog(m_scripts, "ZORVA::baseSet::SingleAreaSetExpDlg", QStringLiteral("保存"), dialogReady(true), &run);
    testkit::clickLink(tree, guangdong, 1);
    QCOMPARE(run.caption, QStringLiteral("默认快递(广东省)"));
    QCOMPARE(m_service->count(kSave), 1);
    QCOMPARE(m_service->requests(kSave).first().field("addressIds"), QStringLiteral("44,2"));
    QTRY_COMPARE(m_service->count(kRules), rules + 1);
}

QTEST_MAIN(TestCourierAreas)
#include "tst_courierareas.moc"
