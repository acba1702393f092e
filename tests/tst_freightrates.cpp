// Freight rates, page "600": the weight and price edits, the rate tree on a
// small region table (rates inherited down the tree, keys, links, checks,
// search), the page's requests and replies, the rate editor (rows from rate
// keys, ranges added, deleted and chained, checks, the text it saves, the
// question), saving and reading back, and what the tree shows afterwards.
#include "HttpBase/httpbase.h"
#include "HttpBase/networkcookie.h"
#include "priceManage/priceedits.h"
#include "priceManage/pricemanage.h"
#include "priceManage/pricetree.h"
#include "priceManage/setprice_cbs.h"
#include "control_base/ctablewidget.h"
#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "regiontable.h"
#include "standinlogin.h"
#include "storefaults.h"
#include "testenv.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using TestKit::RecordedRequest;
using TestKit::ScriptedReply;
using ZORVA::gui::LineEdit;
using ZORVA::gui::PriceManage;
using ZORVA::gui::PriceTree;
using ZORVA::gui::RangeEdit;
using ZORVA::gui::RegionTree;
using ZORVA::gui::SetPrice_CBS;
using testkit::child;
using testkit::childNames;
using testkit::clickBox;
using testkit::plainOf;
using testkit::rowAt;
using testkit::rowState;

namespace {

const char kNetSites[] = "queryNetSiteErpFreightrateAction";
const char kRates[] = "queryErpFreightrateAction";
const char kSave[] = "saveErpFreightrateAction";
const char kRead[] = "findByIdErpFreightrateAction";
const char kQuestion[] = "保存后，所选目的地的所有运价将全部被修改，你确定要保存吗？";
const char kNoNetwork[] = "没有设置快递网络，请先去基础设置->常用快递，<br>添加快递网络与站点！";

// Two provinces with cities and districts, one without sub-regions, and two
// regions whose parents point at each other.
const testkit::RegionRow kRegions[] = {
    {"33", "-1", "浙江省", "2", "zjs"},       {"44", "-1", "广东省", "2", "gds"},
    {"71", "-1", "台湾省", "2", "tws"},       {"3301", "33", "杭州市", "3", "hzs"},
    {"3302", "33", "宁波市", "3", "nbs"},     {"330106", "3301", "西湖区", "4", "xhq"},
    {"330102", "3301", "上城区", "4", "scq"}, {"4401", "44", "广州市", "3", "gzs"},
    {"4403", "44", "深圳市", "3", "szs"},     {"9901", "9902", "环一", "3", "hy"},
    {"9902", "9901", "环二", "3", "he"},
};

using Ranges = QList<QPair<QString, QString>>;

QJsonObject rateRecord(const QString& cityId, const QString& id, const QString& firstWeight, const QString& firstPrice,
                       const Ranges& continued)
{
    QJsonArray entries;
    for (const auto& entry : continued)
        entries.append(QJsonObject{{"WEIGHT", entry.first}, {"PRICE", entry.second}});
    return QJsonObject{{"CITYID", cityId},
                       {"ID", id},
                       {"FRISTWEIGHT", firstWeight},
                       {"FRISTPRICE", firstPrice},
                       {"COUTINUEINFO", entries}};
}

ScriptedReply ratesReply(const QJsonArray& list)
{
    return ScriptedReply::success(QJsonObject{{"FREIGHTRATELIST", list}});
}

// The page's usual list: a province rate with two ranges, a city's own rate.
QJsonArray provinceAndCity()
{
    return {rateRecord("33", "4002", "1.00", "6.00", {{"1.00公斤-5.00公斤", "2.00元/1.00公斤"}, {"5.00公斤以上", "1.50元/1.00公斤"}}),
            rateRecord("3301", "4003", "1.00", "5.00", {{"1.00公斤以上", "1.00元/1.00公斤"}})};
}

QJsonObject netRecord(const QString& name, const QString& site, const QString& expCoId, const QString& netId)
{
    return {{"EXP_NET_NAME", name}, {"SITEDESC", site}, {"EXPCOID", expCoId}, {"EXP_NET_ID", netId}};
}

ScriptedReply netsReply(const QJsonArray& list)
{
    return ScriptedReply::success(QJsonObject{{"EXPNETLIST", list}});
}

// A stored rate as the read-back gives it: ranges of min, max, freight, weight.
QJsonObject savedRate(const QString& firstWeight, const QString& firstFreight, const QList<QStringList>& ranges)
{
    QJsonArray list;
    for (const QStringList& r : ranges)
        list.append(QJsonObject{{"WEIGHTMIN", r.at(0)}, {"WEIGHTMAX", r.at(1)}, {"CONTINUEFREIGHT", r.at(2)},
                                {"CONTINUEWEIGHT", r.at(3)}});
    return {{"FIRSTWEIGHT", firstWeight}, {"FIRSTFREIGHT", firstFreight}, {"CONTINUEINTO", list}};
}

QJsonObject twoRangeRate()
{
    return savedRate("2.00", "9.00", {{"1.00", "3.00", "2.00", "1.00"}, {"3.00", "99999.00", "1.50", "1.00"}});
}

const char kTwoRangeText[] = "1.00公斤-3.00公斤,2.00元/1.00公斤;3.00公斤以上,1.50元/1.00公斤";

// What the row's three links show, as the view paints them.
QString shown(QTreeWidget*, QTreeWidgetItem* row)
{
    QStringList texts;
    for (int column = 1; column <= 3; ++column) {
        if (!RegionTree::hasLink(row, column))
            qFatal("no rate link");
        texts << row->text(column);
    }
    return texts.join(QLatin1Char('|'));
}

QString keyOf(QTreeWidgetItem* row)
{
    return row->data(0, Qt::UserRole).toString();
}

// Expands the rows down the path, so that its rows are loaded.
QTreeWidgetItem* openPath(QTreeWidget* tree, const QString& path)
{
    QStringList walked;
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        walked << name;
        tree->expandItem(rowAt(tree, walked.join(QLatin1Char('/'))));
    }
    return rowAt(tree, path);
}

// A hand on a rate link.
void clickRateLink(QTreeWidget* tree, QTreeWidgetItem* row, int column = 1)
{
    testkit::clickLink(tree, row, column);
}

QLineEdit* field(QWidget* edit, int index = 0)
{
    const QList<QLineEdit*> fields = edit->findChildren<QLineEdit*>();
    if (index >= fields.size())
        qFatal("no field %d", index);
    return fields.at(index);
}

// Typing over what the field holds.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

QTableWidget* tableOf(SetPrice_CBS* editor)
{
    return child<QTableWidget>(editor, "m_rangeTable");
}

RangeEdit* rangeAt(SetPrice_CBS* editor, int row, int column)
{
    return qobject_cast<RangeEdit*>(tableOf(editor)->cellWidget(row, column));
}

// A row of the editor: its range ("-" closed, "以上" open) and price pair,
// as "以上 3.00 | 2.00/1.00".
QString rowText(SetPrice_CBS* editor, int row)
{
    RangeEdit* range = rangeAt(editor, row, 2);
    RangeEdit* price = rangeAt(editor, row, 3);
    if (!range || !price)
        return QStringLiteral("?");
    const bool open = field(range, 1)->isHidden();
    QString text = open ? QStringLiteral("以上 %1").arg(range->leftText())
                        : QStringLiteral("- %1 %2").arg(range->leftText(), range->rightText());
    return text + QStringLiteral(" | %1/%2").arg(price->leftText(), price->rightText());
}

QStringList rowTexts(SetPrice_CBS* editor)
{
    QStringList rows;
    for (int row = 0; row < tableOf(editor)->rowCount(); ++row)
        rows << rowText(editor, row);
    return rows;
}

// New rates of one range: 1 kg for 8 yuan, then 2 yuan a kg.
void fillOneRange(SetPrice_CBS* editor)
{
    child<LineEdit>(editor, "m_firstWeightEdit")->setText(QStringLiteral("1"));
    child<LineEdit>(editor, "m_firstPriceEdit")->setText(QStringLiteral("8"));
    rangeAt(editor, 0, 3)->setLeftText(QStringLiteral("2"));
    rangeAt(editor, 0, 3)->setRightText(QStringLiteral("1"));
}

void clickLink(SetPrice_CBS* editor, const char* link)
{
    emit child<QLabel>(editor, "m_linkLabel")->linkActivated(QLatin1String(link));
}

// A tree to drive directly, over the fixture.
struct TreeBench
{
    QTreeWidget tree;
    QLineEdit edit;
    QListWidget hits;
    QPushButton search;
    PriceTree rates{&tree, nullptr};

    TreeBench()
    {
        tree.setColumnCount(4);
        rates.setSearchWidgets(&edit, &hits, &search);
        hits.hide();
    }
};

} // namespace

class TestFreightRates : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // the weight and price edits
    void typing_data();
    void typing();
    void programTexts();
    void changeReports_data();
    void changeReports();

    // the tree
    void treeRows_data();
    void treeRows();
    void checksAndCollectedIds();
    void searchShape();
    void replyValuesStayText();

    // the page
    void networkListToEntries();
    void emptyNetworkList();
    void listFailures_data();
    void listFailures();
    void setPriceOpensEditor_data();
    void setPriceOpensEditor();
    void linkTakesTheMouse_data();
    void linkTakesTheMouse();
    void lateListForThePreviousEntry();
    void regionsUnreadToldOncePerAction_data();
    void regionsUnreadToldOncePerAction();
    void searchOverUnreadSubRegions();
    void pageSizes();

    // the editor
    void rowsFromRateKeys_data();
    void rowsFromRateKeys();
    void destinationLine_data();
    void destinationLine();
    void addDeleteAndChaining();
    void savedText_data();
    void savedText();
    void checkOrder_data();
    void checkOrder();
    void question_data();
    void question();
    void editorWithoutRows();
    void regionNamePathStopsAtALoop();

    // saving and reading back
    void saveReadBackAndSignal_data();
    void saveReadBackAndSignal();
    void saveWaitsForItsAnswer();
    void saveAnswers_data();
    void saveAnswers();
    void closedWhileItsSaveIsOut_data();
    void closedWhileItsSaveIsOut();
    void onlySavedRowsChange();
    void savedForRegions();
    void savedRateText_data();
    void savedRateText();
    void rebuildWhileTheEditorIsOpen();
    void failedReloadAfterASave_data();
    void failedReloadAfterASave();
    void savedForAnotherNetwork();

    void treeBenchmark_data();
    void treeBenchmark();
    void benchOpenEveryRegion();
    void selectedRowLinksStayReadable();
    void screenshots();

private:
    PriceManage* shownPage();
    // Waits until the page's client has handed on this many replies.
    bool waitForReplies(int total);
    SetPrice_CBS* openedEditor(QWidget* page);
    SetPrice_CBS* newEditor(const QString& link);
    SetPrice_CBS* newEditor(const QStringList& ids);
    SetPrice_CBS* showEditor(SetPrice_CBS* editor);
    // Saves an editor opened on the page and waits for the rate list that
    // follows; the question, when one comes, is answered "确定".
    void saveAndReload(SetPrice_CBS* editor, bool question);

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QSignalSpy* m_replies = nullptr;
    QList<QPointer<QWidget>> m_widgets;
};

void TestFreightRates::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    // The benchmark, the screenshots and a lost page of the regions or their
    // index use the installed regions.
    const QByteArray test = QTest::currentTestFunction();
    if (test != "treeBenchmark" && test != "benchOpenEveryRegion" && test != "screenshots"
        && test != "regionsUnreadToldOncePerAction" && test != "searchOverUnreadSubRegions")
        testkit::writeRegions(m_env->path(QStringLiteral("DB/brova.db")), {std::begin(kRegions), std::end(kRegions)});
    m_service->setReply(kNetSites, netsReply({netRecord("中通快递", "西湖网点", "7", "1502")}));
    m_service->setReply(kRates, ratesReply(provinceAndCity()));
    m_service->setReply(kSave, ScriptedReply::success(QJsonObject{{"DATAID", "4010"}}));
    m_service->setReply(kRead, ScriptedReply::success(twoRangeRate()));
}

void TestFreightRates::cleanup()
{
    for (const QPointer<QWidget>& widget : qAsConst(m_widgets))
        delete widget.data();
    m_widgets.clear();
    delete m_replies;
    m_replies = nullptr;
    delete m_boxes;
    delete m_env;
    delete m_service;
    ZORVA::Cookie::CookieHolder::GetInstance()->clearCookies();
}

PriceManage* TestFreightRates::shownPage()
{
    auto* page = new PriceManage(nullptr);
    m_widgets.append(page);
    delete m_replies;
    m_replies = new QSignalSpy(page->findChild<ZORVA::Client::CHttpBase*>(QString(), Qt::FindDirectChildrenOnly),
                               &ZORVA::Client::CHttpBase::signReadDatas);
    page->resize(900, 600);
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        qWarning("page not exposed");
    return page;
}

bool TestFreightRates::waitForReplies(int total)
{
    return TestKit::waitFor([this, total] { return m_replies->count() >= total; }, TestKit::kConditionWaitMs);
}

SetPrice_CBS* TestFreightRates::openedEditor(QWidget* page)
{
    SetPrice_CBS* editor = nullptr;
    for (SetPrice_CBS* found : page->findChildren<SetPrice_CBS*>())
        if (found->isVisible())
            editor = found;
    if (editor)
        m_boxes->leaveOpen(editor);
    return editor;
}

SetPrice_CBS* TestFreightRates::newEditor(const QString& link)
{
    return showEditor(new SetPrice_CBS(QStringLiteral("7"), QStringLiteral("1001"), link, nullptr));
}

SetPrice_CBS* TestFreightRates::newEditor(const QStringList& ids)
{
    return showEditor(new SetPrice_CBS(QStringLiteral("7"), QStringLiteral("1001"), ids, nullptr));
}

SetPrice_CBS* TestFreightRates::showEditor(SetPrice_CBS* editor)
{
    m_widgets.append(editor);
    m_boxes->leaveOpen(editor);
    editor->show();
    return editor;
}

void TestFreightRates::saveAndReload(SetPrice_CBS* editor, bool question)
{
    const int lists = m_service->count(kRates);
    if (question)
        m_boxes->answerNext(QStringLiteral("确定"));
    child<QPushButton>(editor, "saveButton")->click();
    QVERIFY(TestKit::waitFor([&] { return m_service->count(kRates) > lists; }, TestKit::kConditionWaitMs));
}

// ---------------------------------------------------------------- the edits

void TestFreightRates::typing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("two decimals at most") << "123.456" << "123.45";
    QTest::newRow("a second point") << "1.2.3" << "1.23";
    QTest::newRow("a sign") << "-5" << "5";
    QTest::newRow("a letter") << "a1b" << "1";
    QTest::newRow("a ninth character") << "123456789" << "12345678";
    QTest::newRow("a lone point") << "." << ".";
    QTest::newRow("a point first") << ".5" << ".5";
    QTest::newRow("a point last") << "12." << "12.";
    QTest::newRow("largest with decimals") << "99999.99" << "99999.99";
}

// Every field of both edits takes the same numbers.
void TestFreightRates::typing()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    LineEdit single(QString(), nullptr);
    RangeEdit pair(0, QStringLiteral("/"), QString(), QString(), nullptr);
    RangeEdit closed(0, QStringLiteral("-"), QString(), QString(), nullptr);
    for (QLineEdit* edit : {field(&single), field(&pair, 0), field(&pair, 1), field(&closed, 1)}) {
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
        QCOMPARE(edit->size(), QSize(60, 20));
        QCOMPARE(edit->alignment(), Qt::AlignCenter);
    }
}

void TestFreightRates::programTexts()
{
    LineEdit single(QStringLiteral("123456789.5"), nullptr);
    QCOMPARE(single.text(), QStringLiteral("12345678"));
    single.setText(QStringLiteral("a-b"));
    QCOMPARE(single.text(), QStringLiteral("a-b"));
    RangeEdit range(3, QStringLiteral("-"), QStringLiteral("x"), QStringLiteral("1234567890"), nullptr);
    QCOMPARE(range.leftText(), QStringLiteral("x"));
    QCOMPARE(range.rightText(), QStringLiteral("12345678"));
    // The hidden field of an open range keeps what it was given.
    RangeEdit open(0, QStringLiteral("以上"), QStringLiteral("3"), QStringLiteral("7"), nullptr);
    QCOMPARE(open.rightText(), QStringLiteral("7"));
}

void TestFreightRates::changeReports_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("leftTyped");
    QTest::addColumn<bool>("rightShown");
    QTest::addColumn<bool>("reports");
    QTest::newRow("closed range") << "-" << false << true << true;
    QTest::newRow("open range") << "以上" << false << false << false;
    QTest::newRow("price pair") << "/" << true << true << false;
}

// Only a closed range's upper bound reports, typed or set, with its row.
void TestFreightRates::changeReports()
{
    QFETCH(QString, separator);
    QFETCH(bool, leftTyped);
    QFETCH(bool, rightShown);
    QFETCH(bool, reports);
    QWidget holder;
    auto* range = new RangeEdit(4, separator, QStringLiteral("1"), QString(), &holder);
    holder.show();
    QSignalSpy changes(range, &RangeEdit::notifyMaxWeightChanged);
    QCOMPARE(field(range, 0)->isEnabled(), leftTyped);
    QCOMPARE(field(range, 1)->isVisible(), rightShown);
    QCOMPARE(range->findChild<QLabel*>()->text(), separator);
    QTest::keyClicks(field(range, 1), QStringLiteral("3"));
    range->setRightText(QStringLiteral("4.5"));
    range->setLeftText(QStringLiteral("2"));
    if (reports) {
        QCOMPARE(changes.count(), 2);
        QCOMPARE(changes.at(0), (QVariantList{4, QStringLiteral("3")}));
        QCOMPARE(changes.at(1), (QVariantList{4, QStringLiteral("4.5")}));
    } else {
        QCOMPARE(changes.count(), 0);
    }

    LineEdit single(QStringLiteral("0.00"), nullptr);
    QSignalSpy texts(&single, &LineEdit::textChanged);
    typeInto(field(&single), QStringLiteral("1"));
    single.setText(QStringLiteral("2"));
    QCOMPARE(texts.count(), 2);
    QCOMPARE(texts.at(1).at(0).toString(), QStringLiteral("2"));
}

// ---------------------------------------------------------------- the tree

void TestFreightRates::treeRows_data()
{
    QTest::addColumn<QJsonArray>("list");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QString>("continuedTip");

    // Two national records, the later one counts; a province with two
    // ranges, a second record of it that does not count, and a city.
    const QJsonArray rates{rateRecord("10", "4000", "1.00", "9.00", {{"1以上", "4/1"}}),
                           rateRecord("33", "4002", "1.00", "6.00", {{"1-5", "2/1"}, {"5以上", "1.5/1"}}),
                           rateRecord("10", "4001", "1.00", "10.00", {{"1以上", "5/1"}}),
                           rateRecord("3301", "4003", "2.00", "5.00", {}),
                           rateRecord("33", "4099", "7", "7", {})};
    QTest::newRow("root: the national rate") << rates << "" << "10+4001+1.00+10.00+1以上,5/1"
                                             << "1.00公斤|10.00元|1以上,5/1" << "1以上,5/1";
    QTest::newRow("province: its own, two ranges")
        << rates << "浙江省" << "33+4002+1.00+6.00+1-5,2/1;5以上,1.5/1" << "1.00公斤|6.00元|1-5,2/1;5以上,1.5/1"
        << "1-5,2/1;<br>5以上,1.5/1";
    QTest::newRow("city: its province's, ID too") << rates << "浙江省/宁波市" << "3302+4002+1.00+6.00+1-5,2/1;5以上,1.5/1"
                                                  << "1.00公斤|6.00元|1-5,2/1;5以上,1.5/1" << "1-5,2/1;<br>5以上,1.5/1";
    QTest::newRow("city: its own, no ranges") << rates << "浙江省/杭州市" << "3301+4003+2.00+5.00+"
                                              << "2.00公斤|5.00元|设置" << "设置";
    QTest::newRow("district: its city's") << rates << "浙江省/杭州市/西湖区" << "330106+4003+2.00+5.00+"
                                           << "2.00公斤|5.00元|设置" << "设置";
    QTest::newRow("province: the national") << rates << "广东省/深圳市" << "4403+4001+1.00+10.00+1以上,5/1"
                                            << "1.00公斤|10.00元|1以上,5/1" << "1以上,5/1";

    const QJsonArray noNational{rateRecord("33", "4002", "1.00", "6.00", {{"1-5", "2/1"}})};
    QTest::newRow("no national rate: root") << noNational << "" << "10++++" << "设置|设置|设置" << "设置";
    QTest::newRow("no national rate: province") << noNational << "广东省" << "44++++" << "设置|设置|设置" << "设置";
    QTest::newRow("no national rate: city") << noNational << "浙江省/宁波市" << "3302+4002+1.00+6.00+1-5,2/1"
                                            << "1.00公斤|6.00元|1-5,2/1" << "1-5,2/1";
    QTest::newRow("values not strings") << QJsonArray{QJsonObject{{"CITYID", "33"}, {"FRISTWEIGHT", 1}, {"COUTINUEINFO", 2}}}
                                        << "浙江省" << "33++++" << "设置|设置|设置" << "设置";
}

void TestFreightRates::treeRows()
{
    QFETCH(QJsonArray, list);
    QFETCH(QString, path);
    QFETCH(QString, key);
    QFETCH(QString, shownText);
    QFETCH(QString, continuedTip);
    TreeBench bench;
    bench.rates.setPriceList(list, QStringLiteral("7"));
    QCOMPARE(bench.tree.topLevelItemCount(), 1);
    QVERIFY(rowAt(&bench.tree, QString())->isExpanded());
    QTreeWidgetItem* row = openPath(&bench.tree, path);
    QCOMPARE(keyOf(row), key);
    QCOMPARE(shown(&bench.tree, row), shownText);
    const QStringList texts = shownText.split(QLatin1Char('|'));
    QCOMPARE(row->toolTip(1), texts.at(0));
    QCOMPARE(row->toolTip(2), texts.at(1));
    QCOMPARE(row->toolTip(3), continuedTip);
    // Each link names the row by its id, and the id names this row.
    const long rowId = PriceTree::rowIdOf(row);
    QVERIFY(rowId > 0);
    QCOMPARE(bench.rates.rowOf(rowId), row);
    for (int column = 1; column <= 3; ++column)
        QCOMPARE(RegionTree::linkTarget(row, column), QStringLiteral("%1,%2").arg(rowId).arg(key));
    // A rebuild drops every id.
    bench.rates.initTree();
    QCOMPARE(bench.rates.rowOf(rowId), nullptr);
}

void TestFreightRates::checksAndCollectedIds()
{
    TreeBench bench;
    bench.rates.setPriceList(provinceAndCity(), QStringLiteral("7"));
    QTreeWidget* tree = &bench.tree;
    QTreeWidgetItem* root = rowAt(tree, QString());
    clickBox(tree, rowAt(tree, "浙江省"));
    QCOMPARE(rowState(root), 1);
    tree->expandItem(rowAt(tree, "浙江省"));
    QCOMPARE(rowState(rowAt(tree, "浙江省/杭州市")), 2);
    tree->expandItem(rowAt(tree, "广东省"));
    QCOMPARE(rowState(rowAt(tree, "广东省/广州市")), 0);
    clickBox(tree, rowAt(tree, "广东省/深圳市"));
    QCOMPARE(rowState(rowAt(tree, "广东省")), 1);
    QCOMPARE(bench.rates.getCheckedCityIds(root), (QStringList{"33", "4403"}));
    clickBox(tree, rowAt(tree, "广东省/广州市"));
    clickBox(tree, rowAt(tree, "台湾省"));
    QCOMPARE(rowState(rowAt(tree, "广东省")), 2);
    QCOMPARE(rowState(root), 2);
    // A click in a rate column changes no box.
    emit tree->itemClicked(rowAt(tree, "台湾省"), 2);
    QCOMPARE(rowState(rowAt(tree, "台湾省")), 2);
    clickBox(tree, root);
    QCOMPARE(rowState(rowAt(tree, "浙江省/宁波市")), 0);
}

// The picked region under its ancestors with all below it, each showing
// the rate it takes there.
void TestFreightRates::searchShape()
{
    TreeBench bench;
    bench.rates.setPriceList(provinceAndCity(), QStringLiteral("7"));
    bench.edit.setText(QStringLiteral("hz"));
    QCOMPARE(bench.hits.count(), 1);
    QCOMPARE(bench.hits.height(), 20);
    emit bench.hits.itemClicked(bench.hits.item(0));
    QCOMPARE(bench.edit.accessibleName(), QStringLiteral("3301"));
    bench.search.click();
    QTreeWidget* tree = &bench.tree;
    QCOMPARE(childNames(rowAt(tree, QString())), QStringList{"浙江省"});
    QCOMPARE(childNames(rowAt(tree, "浙江省")), QStringList{"杭州市"});
    QCOMPARE(childNames(rowAt(tree, "浙江省/杭州市")), (QStringList{"西湖区", "上城区"}));
    QVERIFY(rowAt(tree, "浙江省/杭州市")->isExpanded());
    QCOMPARE(shown(tree, rowAt(tree, QString())), QStringLiteral("设置|设置|设置"));
    QCOMPARE(shown(tree, rowAt(tree, "浙江省/杭州市/西湖区")), QStringLiteral("1.00公斤|5.00元|1.00公斤以上,1.00元/1.00公斤"));
    QCOMPARE(keyOf(rowAt(tree, "浙江省/杭州市/西湖区")).section('+', 1, 1), QStringLiteral("4003"));
    // "全国" brings the whole tree back.
    bench.edit.setText(QStringLiteral("全国"));
    bench.search.click();
    QCOMPARE(childNames(rowAt(tree, QString())), (QStringList{"浙江省", "广东省", "台湾省"}));
}

// Values from a reply are text in what the links show, in their tips and in
// their targets.
void TestFreightRates::replyValuesStayText()
{
    TreeBench bench;
    const QString id = QStringLiteral("<b>1</b>");
    const QString weight = QStringLiteral("1&amp;2");
    const QString price = QStringLiteral("<i>x</i>");
    const QString continued = QStringLiteral("a'b\"c,<img src=x>");
    bench.rates.setPriceList({rateRecord("33", id, weight, price, {{"a'b\"c", "<img src=x>"}})}, QStringLiteral("7"));
    QTreeWidgetItem* row = rowAt(&bench.tree, "浙江省");
    QCOMPARE(shown(&bench.tree, row), weight + "公斤|" + price + "元|" + continued);
    const QString key = QStringLiteral("33+%1+%2+%3+%4").arg(id, weight, price, continued);
    QCOMPARE(keyOf(row), key);
    QCOMPARE(RegionTree::linkTarget(row, 3), QStringLiteral("%1,%2").arg(PriceTree::rowIdOf(row)).arg(key));
    QCOMPARE(plainOf(row->toolTip(2)), price + "元");
    QCOMPARE(plainOf(row->toolTip(3)), continued);
}

// ---------------------------------------------------------------- the page

// Entries in reply order, the first current, one rate list asked for it;
// the entries' texts and data, and a refill back to the first entry.
void TestFreightRates::networkListToEntries()
{
    m_service->setReply(kNetSites, netsReply({netRecord("中通快递", "西湖网点", "7", "9"), netRecord("顺丰速运", "", "8", "1001"),
                                              QJsonObject{{"EXP_NET_NAME", "韵达快递"}, {"SITEDESC", "古荡"}},
                                              netRecord("EMS", "总部", "9&produceId=2", "3")}));
    PriceManage* page = shownPage();
    QVERIFY(waitForReplies(2));
    auto* combo = child<QComboBox>(page, "m_netCombo");
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i) + QLatin1Char('=') + combo->itemData(i).toString();
    QCOMPARE(entries, (QStringList{"中通快递-西湖网点=7+9", "顺丰速运-=8+1001", "韵达快递-古荡=+", "EMS-总部=9&produceId=2+3"}));
    QCOMPARE(combo->currentIndex(), 0);
    // One of each, and no other once the page has nothing more to send.
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kNetSites), 1);
    QCOMPARE(m_service->requests(kNetSites).first().body, QByteArray());
    QCOMPARE(m_service->count(kRates), 1);
    QCOMPARE(m_service->requests(kRates).first().path, QStringLiteral("/queryErpFreightrateAction.aspx"));
    QCOMPARE(m_service->requests(kRates).first().body, QByteArray("expCoId=7&produceId=1001"));
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QCOMPARE(shown(tree, rowAt(tree, "浙江省")), QStringLiteral("1.00公斤|6.00元|1.00公斤-5.00公斤,2.00元/1.00公斤;5.00公斤以上,1.50元/1.00公斤"));

    combo->setCurrentIndex(2);
    QVERIFY(waitForReplies(3));
    QCOMPARE(m_service->last().body, QByteArray("expCoId=&produceId=1001"));
    // A value keeps to its field.
    combo->setCurrentIndex(3);
    QVERIFY(waitForReplies(4));
    QCOMPARE(m_service->last().body, QByteArray("expCoId=9%26produceId%3D2&produceId=1001"));
    QCOMPARE(m_service->last().field("expCoId"), QStringLiteral("9&produceId=2"));
    page->recvRefreshPage();
    QVERIFY(waitForReplies(6));
    QCOMPARE(combo->currentIndex(), 0);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kRates), 4);
    QCOMPARE(m_service->requests(kRates).last().body, QByteArray("expCoId=7&produceId=1001"));
}

// No network: no rate list is asked for, the tree stays, and both ways into
// the editor say what is missing.
void TestFreightRates::emptyNetworkList()
{
    m_service->setReply(kNetSites, ScriptedReply::success(QJsonObject{{"EXPNETLIST", QJsonArray()}}));
    PriceManage* page = shownPage();
    QVERIFY(waitForReplies(1));
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QCOMPARE(child<QComboBox>(page, "m_netCombo")->count(), 0);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kRates), 0);
    QCOMPARE(childNames(rowAt(tree, QString())), (QStringList{"浙江省", "广东省", "台湾省"}));
    clickBox(tree, rowAt(tree, QString()));
    child<QPushButton>(page, "setPriceBtn")->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    clickRateLink(tree, rowAt(tree, "广东省"), 2);
    QTRY_COMPARE(m_boxes->count(), 2);
    for (const TestKit::ModalAnswerer::Box& box : m_boxes->boxes()) {
        QCOMPARE(box.title, QStringLiteral("信息提示"));
        QCOMPARE(box.text, QString::fromUtf8(kNoNetwork));
    }
    QVERIFY(!page->findChild<SetPrice_CBS*>());
}

void TestFreightRates::listFailures_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");  // empty: none
    QTest::newRow("networks: error") << kNetSites << ScriptedReply::error("网络出错") << "网络出错";
    QTest::newRow("networks: another word") << kNetSites << ScriptedReply::json(QJsonObject{{"RESULT", "fail"}})
                                            << "获取快递网络与站点失败，请稍后重试！";
    QTest::newRow("rates: error") << kRates << ScriptedReply::error("运价出错") << "运价出错";
    QTest::newRow("rates: another word") << kRates << ScriptedReply::json(QJsonObject{{"RESULT", "fail"}}) << "";
}

// A failed list leaves the combo and the tree as they were.
void TestFreightRates::listFailures()
{
    QFETCH(QString, action);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    PriceManage* page = shownPage();
    QVERIFY(waitForReplies(2));
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QTreeWidgetItem* root = rowAt(tree, QString());
    openPath(tree, "浙江省");
    clickBox(tree, rowAt(tree, "广东省"));
    m_service->setReply(action, reply);
    page->recvRefreshPage();
    QVERIFY(waitForReplies(action == QLatin1String(kRates) ? 4 : 3));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_boxes->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(child<QComboBox>(page, "m_netCombo")->count(), 1);
    QCOMPARE(rowAt(tree, QString()), root);
    QCOMPARE(rowState(rowAt(tree, "广东省")), 2);
    QCOMPARE(shown(tree, rowAt(tree, "浙江省/杭州市")), QStringLiteral("1.00公斤|5.00元|1.00公斤以上,1.00元/1.00公斤"));
}

void TestFreightRates::setPriceOpensEditor_data()
{
    QTest::addColumn<QString>("picked");   // the region searched for; empty: the whole tree
    QTest::addColumn<QStringList>("checked");  // acted on in turn, as actInTurn reads them
    QTest::addColumn<QStringList>("ids");  // empty: nothing opens
    QTest::addColumn<QString>("destination");
    QTest::newRow("nothing checked") << "" << QStringList() << QStringList() << "";
    QTest::newRow("everything") << "" << QStringList{"浙江省", "广东省", "台湾省"} << QStringList{"10"} << "目的地 : 全国";
    QTest::newRow("the whole country") << "" << QStringList{""} << QStringList{"10"} << "目的地 : 全国";
    QTest::newRow("a province and cities") << "" << QStringList{"广东省", "浙江省/宁波市", "浙江省/杭州市/上城区"}
                                           << QStringList{"330102", "3302", "44"} << "目的地 :  浙江省 杭州市 上城区";
    // A search shows its region's ancestors with that region alone below
    // them: what is ticked there is what goes.
    QTest::newRow("a searched city") << "4401" << QStringList{"广东省/广州市"} << QStringList{"4401"}
                                     << "目的地 :  广东省 广州市";
    QTest::newRow("a searched district") << "330106" << QStringList{"浙江省/杭州市/西湖区"} << QStringList{"330106"}
                                         << "目的地 :  浙江省 杭州市 西湖区";
    QTest::newRow("a searched city's district") << "3301" << QStringList{"浙江省/杭州市/上城区"}
                                                << QStringList{"330102"} << "目的地 :  浙江省 杭州市 上城区";
    QTest::newRow("a searched city, a district off") << "3301" << QStringList{"浙江省/杭州市", "浙江省/杭州市/西湖区"}
                                                     << QStringList{"330102"} << "目的地 :  浙江省 杭州市 上城区";
    QTest::newRow("a searched district's city ticked itself") << "330106" << QStringList{"浙江省/杭州市"}
                                                              << QStringList{"3301"} << "目的地 :  浙江省 杭州市";
    QTest::newRow("a searched city's province ticked, the city off and on")
        << "4401" << QStringList{"广东省", "广东省/广州市", "广东省/广州市"} << QStringList{"4401"}
        << "目的地 :  广东省 广州市";
    QTest::newRow("a searched city's province ticked, the city's name clicked")
        << "4401" << QStringList{"广东省", "广东省/广州市 (name)"} << QStringList{"44"} << "目的地 :  广东省";
    QTest::newRow("a city ticked, its province's name clicked")
        << "" << QStringList{"浙江省/宁波市", "浙江省 (name)"} << QStringList{"3302"} << "目的地 :  浙江省 宁波市";
    QTest::newRow("a searched city ticked, its province's name clicked")
        << "4401" << QStringList{"广东省/广州市", "广东省 (name)"} << QStringList{"4401"} << "目的地 :  广东省 广州市";
    QTest::newRow("a searched city's 全国 ticked itself") << "4401" << QStringList{""} << QStringList{"10"}
                                                          << "目的地 : 全国";
    // A tick made by the keyboard, the mouse on the box or code is followed
    // as a click is: the region left out never goes under another's tick.
    QTest::newRow("全国 ticked, a city left out with Space")
        << "" << QStringList{"", "广东省/广州市 (Space)"} << QStringList{"33", "4403", "71"} << "目的地 :  浙江省";
    QTest::newRow("全国 and a district left out with Space")
        << "" << QStringList{" (Space)", "浙江省/杭州市/西湖区 (Space)"} << QStringList{"330102", "3302", "44", "71"}
        << "目的地 :  浙江省 杭州市 上城区";
    QTest::newRow("全国 and a city left out with the mouse")
        << "" << QStringList{" (mouse)", "广东省/广州市 (mouse)"} << QStringList{"33", "4403", "71"} << "目的地 :  浙江省";
    QTest::newRow("全国 and a city left out by code")
        << "" << QStringList{" (code)", "浙江省/宁波市 (code)"} << QStringList{"3301", "44", "71"}
        << "目的地 :  浙江省 杭州市";
    QTest::newRow("a province ticked with Space, a city left out with the mouse")
        << "" << QStringList{"浙江省 (Space)", "浙江省/杭州市 (mouse)"} << QStringList{"3302"} << "目的地 :  浙江省 宁波市";
    QTest::newRow("a searched city ticked with Space") << "4401" << QStringList{"广东省/广州市 (Space)"}
                                                       << QStringList{"4401"} << "目的地 :  广东省 广州市";
    QTest::newRow("a searched city's province ticked with Space") << "4401" << QStringList{"广东省 (Space)"}
                                                                  << QStringList{"44"} << "目的地 :  广东省";
    QTest::newRow("a searched city's province ticked with Space, over the city's districts")
        << "3301" << QStringList{"浙江省 (Space)"} << QStringList{"33"} << "目的地 :  浙江省";
    QTest::newRow("a searched city's 全国 ticked, a district left out with Space")
        << "3301" << QStringList{"", "浙江省/杭州市/西湖区 (Space)"} << QStringList{"330102"}
        << "目的地 :  浙江省 杭州市 上城区";
    QTest::newRow("a searched district ticked with the mouse") << "330106" << QStringList{"浙江省/杭州市/西湖区 (mouse)"}
                                                               << QStringList{"330106"} << "目的地 :  浙江省 杭州市 西湖区";
    QTest::newRow("a searched city ticked by code") << "3301" << QStringList{"浙江省/杭州市 (code)"}
                                                    << QStringList{"3301"} << "目的地 :  浙江省 杭州市";
    // "*" opens every row below at once: what is ticked in them is what goes.
    QTest::newRow("* on 全国, a district ticked with Space")
        << "" << QStringList{" (*)", "浙江省/杭州市/西湖区 (Space)"} << QStringList{"330106"}
        << "目的地 :  浙江省 杭州市 西湖区";
    QTest::newRow("全国 ticked, * on it, a city left out with Space")
        << "" << QStringList{" (Space)", " (*)", "广东省/广州市 (Space)"} << QStringList{"33", "4403", "71"}
        << "目的地 :  浙江省";
    QTest::newRow("* on 全国, 全国 ticked with Space, a district left out with the mouse")
        << "" << QStringList{" (*)", " (Space)", "浙江省/杭州市/上城区 (mouse)"}
        << QStringList{"330106", "3302", "44", "71"} << "目的地 :  浙江省 杭州市 西湖区";
}

void TestFreightRates::setPriceOpensEditor()
{
    QFETCH(QString, picked);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, ids);
    QFETCH(QString, destination);
    PriceManage* page = shownPage();
    QVERIFY(waitForReplies(2));
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    if (picked.isEmpty()) {
        openPath(tree, "浙江省/杭州市");
    } else {
        RegionTree::Region region;
        QVERIFY(RegionTree::findRegion(picked, &region));
        QVERIFY(testkit::searchOnPage(page, region.name, picked));
    }
    testkit::actInTurn(tree, checked);
    const QStringList claimed = testkit::fullTicks(tree);
    child<QPushButton>(page, "setPriceBtn")->click();
    SetPrice_CBS* editor = openedEditor(page);
    if (ids.isEmpty()) {
        QVERIFY(!editor);
        QTRY_COMPARE(m_boxes->texts(), QStringList{"请选择添加运价的城市！"});
        QCOMPARE(claimed, QStringList());
        return;
    }
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), QStringLiteral("设置运价"));
    QCOMPARE(child<QLabel>(editor, "m_cityLabel")->text(), destination);
    QCOMPARE(editor->expCoId(), QStringLiteral("7"));
    QCOMPARE(rowTexts(editor), QStringList{"以上 0.00 | 0.00/0.00"});
    fillOneRange(editor);
    if (ids.size() > 1)
        m_boxes->answerNext(QStringLiteral("确定"));
    child<QPushButton>(editor, "saveButton")->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
    // One save, and no other once the page has nothing more to send.
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kSave), 1);
    const QJsonArray sent = QJsonDocument::fromJson(m_service->requests(kSave).first().field("freightrateJSON").toUtf8()).array();
    QStringList sentIds;
    for (const QJsonValue& destinationObject : sent)
        sentIds << destinationObject.toObject().value("CITYID").toString();
    QCOMPARE(sentIds, ids);
    // The boxes claimed what went, no more.
    QCOMPARE(claimed, ids);
}

void TestFreightRates::linkTakesTheMouse_data()
{
    testkit::linkMouseData();
}

// A rate link takes the mouse as a label's link did: a press and a release
// on its text open the editor once, a double click too, and the press goes
// on to choose the row, current and selected, as any press on the row does;
// the row is not opened.
void TestFreightRates::linkTakesTheMouse()
{
    PriceManage* page = shownPage();
    QVERIFY(waitForReplies(2));
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    tree->setCurrentItem(rowAt(tree, QString()));
    testkit::linkMouseRow(tree, rowAt(tree, "浙江省"), rowAt(tree, "广东省"), 1, [page] {
        int editors = 0;
        for (SetPrice_CBS* editor : page->findChildren<SetPrice_CBS*>())
            if (editor->isVisible())
                ++editors;
        return editors;
    });
}

// A rate list that answers the entry chosen before is dropped: the tree
// shows the rates of the entry chosen now.
void TestFreightRates::lateListForThePreviousEntry()
{
    m_service->setReply(kNetSites, netsReply({netRecord("中通快递", "西湖网点", "7", "1502"), netRecord("顺丰速运", "文三路", "8", "1001")}));
    // The first list is answered once the page has taken the second one, so
    // it comes late however busy the machine.
    m_service->queueReply(kRates, ratesReply({rateRecord("33", "1", "1.00", "7.00", {})}).heldUntil([this] {
        return m_replies && m_replies->count() >= 2;
    }));
    m_service->setReply(kRates, ratesReply({rateRecord("33", "2", "1.00", "12.00", {})}));
    PriceManage* page = shownPage();
    QTRY_COMPARE(m_service->count(kRates), 1);
    child<QComboBox>(page, "m_netCombo")->setCurrentIndex(1);
    QTRY_COMPARE(m_service->count(kRates), 2);
    QCOMPARE(m_service->requests(kRates).last().body, QByteArray("expCoId=8&produceId=1001"));
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    // Both lists have come, and been taken or dropped, once the client has
    // handed on three replies.
    QVERIFY(waitForReplies(2));
    QCOMPARE(shown(tree, rowAt(tree, "浙江省")), QStringLiteral("1.00公斤|12.00元|设置"));
    QVERIFY(waitForReplies(3));
    QCOMPARE(shown(tree, rowAt(tree, "浙江省")), QStringLiteral("1.00公斤|12.00元|设置"));
}

void TestFreightRates::regionsUnreadToldOncePerAction_data()
{
    QTest::addColumn<QString>("lost");
    QTest::addColumn<QString>("action");
    const char* const pages[][2] = {{"a page of the regions (no province)", "t_address"},
                                    {"a page of their index (some provinces' cities)", "t_address_pid"}};
    for (const auto& page : pages)
        for (const char* action : {"shown", "another network chosen", "shown again"})
            QTest::addRow("%s, %s", page[0], action) << page[1] << action;
}

// The regions with a page lost: the page says so once for each action, the
// tree built at its showing and again when the rates come being one.
void TestFreightRates::regionsUnreadToldOncePerAction()
{
    QFETCH(QString, lost);
    QFETCH(QString, action);
    m_service->setReply(kNetSites, netsReply({netRecord("中通快递", "西湖网点", "7", "1502"),
                                              netRecord("顺丰速运", "", "8", "1001")}));
    TestKit::DamagedPage damage(m_env->path(QStringLiteral("DB/brova.db")), lost);
    QVERIFY(damage.isDamaged());
    PriceManage* page = shownPage();
    QVERIFY(waitForReplies(2));
    if (action != QLatin1String("shown")) {
        QVERIFY(m_boxes->waitForBoxes(1));
        QCoreApplication::processEvents();
        m_boxes->clear();
        if (action == QLatin1String("shown again")) {
            page->hide();
            page->show();
            QVERIFY(waitForReplies(4));
        } else {
            QTest::keyClick(child<QComboBox>(page, "m_netCombo"), Qt::Key_Down);
            QVERIFY(waitForReplies(3));
        }
    }
    QVERIFY(m_boxes->waitForBoxes(1));
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("地区数据读取失败！")});
}

// A searched city whose districts a lost page of the index keeps unread:
// told once for the search, the city keeps its expander, and its expansion
// reads them again, told again while they stay unread.
void TestFreightRates::searchOverUnreadSubRegions()
{
    const QString file = m_env->path(QStringLiteral("DB/brova.db"));
    TestKit::DamagedPage damage(file, QStringLiteral("t_address_pid"));
    QVERIFY(damage.isDamaged());
    const QStringList cities = testkit::regionsWithSubRegionsUnread(file, QStringLiteral("3"));
    QVERIFY(!cities.isEmpty());
    const QString city = cities.first();
    QList<RegionTree::Region> chain;
    QVERIFY(RegionTree::lineage(city, &chain));
    QStringList path;
    for (const RegionTree::Region& region : qAsConst(chain))
        path << region.name;
    PriceManage* page = shownPage();
    QVERIFY(waitForReplies(2));
    if (!testkit::regionsWithSubRegionsUnread(file, QStringLiteral("2")).isEmpty()) {
        QVERIFY(m_boxes->waitForBoxes(1));
        QCoreApplication::processEvents();
        m_boxes->clear();
    }

    QVERIFY(testkit::searchOnPage(page, chain.last().name, city));
    QVERIFY(m_boxes->waitForBoxes(1));
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes->texts(), QStringList{RegionTree::readFailure()});
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QTreeWidgetItem* row = rowAt(tree, path.join(QLatin1Char('/')));
    QCOMPARE(row->childCount(), 0);
    QCOMPARE(row->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    QVERIFY(!row->isExpanded());

    tree->expandItem(row);
    QVERIFY(m_boxes->waitForBoxes(2));
    QCOMPARE(row->childCount(), 0);
    QCOMPARE(row->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    QVERIFY(!row->isExpanded());

    damage.restore();
    tree->expandItem(row);
    QStringList districts;
    for (const RegionTree::Region& region : RegionTree::children(city))
        districts << region.name;
    QVERIFY(!districts.isEmpty());
    QCOMPARE(childNames(row), districts);
    QVERIFY(row->isExpanded());
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes->count(), 2);
}

void TestFreightRates::pageSizes()
{
    PriceManage* page = shownPage();
    page->resize(820, 600);
    QTRY_COMPARE(child<QLabel>(page, "m_lineLabel")->width(), 800);
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QCOMPARE(tree->height(), 510);
    QCOMPARE(tree->columnCount(), 4);
    QStringList headers;
    for (int column = 0; column < 4; ++column) {
        headers << tree->headerItem()->text(column);
        QCOMPARE(tree->columnWidth(column), (tree->width() - 20) / 4);
    }
    QCOMPARE(headers, (QStringList{"目的地", "首重", "首重价格", "续重价格"}));
    auto* edit = child<QLineEdit>(page, "m_searchEdit");
    auto* hits = child<QListWidget>(page, "m_searchList");
    QCOMPARE(hits->width(), edit->width());
    QCOMPARE(hits->pos(), QPoint(edit->x(), edit->y() + edit->height()));
    // And smaller again.
    page->resize(640, 420);
    QTRY_COMPARE(page->size(), QSize(640, 420));
    QTRY_COMPARE(child<QLabel>(page, "m_lineLabel")->width(), 620);
    QCOMPARE(tree->height(), 330);

    SetPrice_CBS* editor = newEditor(QStringLiteral("1,33+1+1+1+"));
    QCOMPARE(editor->size(), QSize(650, 480));
    QCOMPARE(tableOf(editor)->size(), QSize(630, 350));
    QCOMPARE(tableOf(editor)->rowHeight(0), 35);
    QStringList columns;
    for (int column = 0; column < 5; ++column)
        columns << tableOf(editor)->horizontalHeaderItem(column)->text() + QLatin1Char('/')
                       + QString::number(tableOf(editor)->columnWidth(column));
    // The shared table stretches its last column over what is left.
    QCOMPARE(columns, (QStringList{"首重重量(公斤)/100", "首重价格(元)/100", "续重范围(公斤)/150", "续重价格(元/公斤)/150", "操作/130"}));
    // The shared table without its header box.
    auto* table = qobject_cast<ZORVA::gui::CTableWidget*>(tableOf(editor));
    QVERIFY(table);
    QVERIFY(!table->headCheckable());
}

// ---------------------------------------------------------------- the editor

void TestFreightRates::rowsFromRateKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("first");  // weight/price; empty without rows
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("as the page writes it after a save")
        << "3301+4003+1.00+5.00+1.00公斤-3.00公斤,2.00元/1.00公斤;3.00公斤以上,2.00元/1.00公斤" << "1.00/5.00"
        << QStringList{"- 1.00 3.00 | 2.00/1.00", "以上 3.00 | 2.00/1.00"};
    QTest::newRow("as the tree builds it") << "33+4002+1+6+1-5,2/1;5以上,1.5/1" << "1/6"
                                           << QStringList{"- 1 5 | 2/1", "以上 5 | 1.5/1"};
    QTest::newRow("no ranges") << "33+4002+1.00+6.00+" << "1.00/6.00" << QStringList{"以上 0.00 | 0.00/0.00"};
    QTest::newRow("no first weight or price") << "33++++1以上,1/1" << "0.00/0.00" << QStringList{"以上 1 | 1/1"};
    QTest::newRow("an open range first") << "33+1+1+2+2以上,1/1;2-5,3/1" << "1/2" << QStringList{"以上 2 | 1/1", "- 2 5 | 3/1"};
    QTest::newRow("bounds kept as given") << "33+1+1+2+2-3,1/1;4以上,1/1" << "1/2" << QStringList{"- 2 3 | 1/1", "以上 4 | 1/1"};
    QTest::newRow("an entry without a comma") << "33+1+1+2+abc" << "1/2" << QStringList{"以上 0.00 | 0.00/0.00"};
    QTest::newRow("a price without a slash") << "33+1+1+2+1以上,3元" << "1/2" << QStringList{"以上 1 | 3/"};
    QTest::newRow("three ranges") << "33+1+1+2+1-2,1/1;2-3,2/1;3以上,3/1" << "1/2"
                                  << QStringList{"- 1 2 | 1/1", "- 2 3 | 2/1", "以上 3 | 3/1"};
    QTest::newRow("fewer than five parts") << "33+1+1+2" << "" << QStringList();
}

// The first weight, its price and the links sit in the last row and span
// every row.
void TestFreightRates::rowsFromRateKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, first);
    QFETCH(QStringList, rows);
    SetPrice_CBS* editor = newEditor(QStringLiteral("5,") + key);
    QTableWidget* table = tableOf(editor);
    QCOMPARE(rowTexts(editor), rows);
    if (rows.isEmpty()) {
        QVERIFY(!editor->findChild<LineEdit*>());
        QVERIFY(!editor->findChild<QLabel*>(QStringLiteral("m_linkLabel")));
        return;
    }
    const int last = rows.size() - 1;
    auto* weight = child<LineEdit>(editor, "m_firstWeightEdit");
    auto* price = child<LineEdit>(editor, "m_firstPriceEdit");
    QCOMPARE(weight->text() + QLatin1Char('/') + price->text(), first);
    QCOMPARE(table->cellWidget(last, 0), weight);
    QCOMPARE(table->cellWidget(last, 1), price);
    QCOMPARE(table->cellWidget(last, 4), child<QLabel>(editor, "m_linkLabel"));
    for (int column : {0, 1, 4})
        QCOMPARE(table->rowSpan(0, column), rows.size());
    for (int row = 0; row < rows.size(); ++row)
        QCOMPARE(table->rowHeight(row), 35);
    // The spanning widgets cover their whole column.
    QTRY_COMPARE(weight->geometry().top(), table->visualRect(table->model()->index(0, 0)).top());
}

void TestFreightRates::destinationLine_data()
{
    QTest::addColumn<QStringList>("ids");   // new rates; empty: the link
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("line");
    QTest::newRow("the whole country") << QStringList{"10"} << "" << "目的地 : 全国";
    QTest::newRow("two regions: the first named") << QStringList{"330106", "44"} << "" << "目的地 :  浙江省 杭州市 西湖区";
    QTest::newRow("a row's rate") << QStringList() << "9,3302+4002+1+1+" << "目的地 :  浙江省 宁波市";
    QTest::newRow("the national rate's row") << QStringList() << "9,10+1+1+1+" << "目的地 : ";
    QTest::newRow("an unknown region") << QStringList() << "9,7777+1+1+1+" << "目的地 : ";
    QTest::newRow("no rate key") << QStringList() << "9," << "目的地 :";
}

void TestFreightRates::destinationLine()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, link);
    QFETCH(QString, line);
    SetPrice_CBS* editor = ids.isEmpty() ? newEditor(link) : newEditor(ids);
    QCOMPARE(child<QLabel>(editor, "m_cityLabel")->text(), line);
}

// Ranges are added and deleted above the open one; typing a bound moves the
// next lower bound only.
void TestFreightRates::addDeleteAndChaining()
{
    SetPrice_CBS* editor = newEditor(QStringList{"33"});
    auto* weight = child<LineEdit>(editor, "m_firstWeightEdit");
    QCOMPARE(rowTexts(editor), QStringList{"以上 0.00 | 0.00/0.00"});
    clickLink(editor, "delete");
    QCOMPARE(rowTexts(editor).size(), 1);
    clickLink(editor, "add");
    QCOMPARE(rowTexts(editor), (QStringList{"- 0.00 0.00 | 0.00/0.00", "以上 0.00 | 0.00/0.00"}));
    typeInto(field(weight), QStringLiteral("1"));
    QCOMPARE(rowTexts(editor), (QStringList{"- 1 0.00 | 0.00/0.00", "以上 0.00 | 0.00/0.00"}));
    typeInto(field(rangeAt(editor, 0, 2), 1), QStringLiteral("3"));
    QCOMPARE(rowTexts(editor), (QStringList{"- 1 3 | 0.00/0.00", "以上 3 | 0.00/0.00"}));
    clickLink(editor, "add");
    clickLink(editor, "add");
    QCOMPARE(rowTexts(editor), (QStringList{"- 1 3 | 0.00/0.00", "- 3 0.00 | 0.00/0.00", "- 3 0.00 | 0.00/0.00",
                                            "以上 3 | 0.00/0.00"}));
    typeInto(field(rangeAt(editor, 1, 2), 1), QStringLiteral("5"));
    typeInto(field(rangeAt(editor, 2, 2), 1), QStringLiteral("8"));
    QCOMPARE(rowTexts(editor), (QStringList{"- 1 3 | 0.00/0.00", "- 3 5 | 0.00/0.00", "- 5 8 | 0.00/0.00",
                                            "以上 8 | 0.00/0.00"}));
    // Row 0's bound moves row 1 and nothing below it.
    typeInto(field(rangeAt(editor, 0, 2), 1), QStringLiteral("4"));
    QCOMPARE(rowTexts(editor).mid(1, 2), (QStringList{"- 4 5 | 0.00/0.00", "- 5 8 | 0.00/0.00"}));
    QTableWidget* table = tableOf(editor);
    QCOMPARE(table->rowSpan(0, 0), 4);
    QCOMPARE(table->cellWidget(3, 0), weight);
    clickLink(editor, "delete");
    QCOMPARE(rowTexts(editor), (QStringList{"- 1 4 | 0.00/0.00", "- 4 5 | 0.00/0.00", "以上 5 | 0.00/0.00"}));
    QCOMPARE(table->rowSpan(0, 4), 3);
    clickLink(editor, "delete");
    clickLink(editor, "delete");
    QCOMPARE(rowTexts(editor), QStringList{"以上 1 | 0.00/0.00"});
    QCOMPARE(table->rowSpan(0, 0), 1);
    QCOMPARE(table->cellWidget(0, 4), child<QLabel>(editor, "m_linkLabel"));
    typeInto(field(weight), QStringLiteral("2"));
    QCOMPARE(rowTexts(editor), QStringList{"以上 2 | 0.00/0.00"});
}

void TestFreightRates::savedText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("ids");  // new rates; empty: the key's row
    QTest::addColumn<QString>("json");
    QTest::newRow("one destination")
        << "330106+1+1+8+1-3,2/1;3以上,1.5/1" << QStringList()
        << R"([{"CITYID":"330106","CONTINUEINTO":[{"CONTINUE_FREIGHT":2,"CONTINUE_WEIGHT":1,"WEIGHT_MAX":3,"WEIGHT_MIN":1},)"
           R"({"CONTINUE_FREIGHT":1.5,"CONTINUE_WEIGHT":1,"WEIGHT_MAX":"99999","WEIGHT_MIN":3}],"FIRST_FREIGHT":8,"FIRST_WEIGHT":1}])";
    const QString ranges = R"("CONTINUEINTO":[{"CONTINUE_FREIGHT":2,"CONTINUE_WEIGHT":0.5,"WEIGHT_MAX":"99999","WEIGHT_MIN":1.25}])";
    QTest::newRow("three destinations") << "x+x+1.25+6.5+1.25以上,2.00/0.5" << QStringList{"3301", "44", "10"}
                                        << QStringLiteral(R"([{"CITYID":"3301",%1,"FIRST_FREIGHT":6.5,"FIRST_WEIGHT":1.25},)"
                                                          R"({"CITYID":"44",%1,"FIRST_FREIGHT":6.5,"FIRST_WEIGHT":1.25},)"
                                                          R"({"CITYID":"10",%1,"FIRST_FREIGHT":6.5,"FIRST_WEIGHT":1.25}])")
                                               .arg(ranges);
    QTest::newRow("a row without a region") << "+1+1+8+1以上,2/1" << QStringList()
                                            << R"([{"CITYID":"","CONTINUEINTO":[{"CONTINUE_FREIGHT":2,"CONTINUE_WEIGHT":1,)"
                                               R"("WEIGHT_MAX":"99999","WEIGHT_MIN":1}],"FIRST_FREIGHT":8,"FIRST_WEIGHT":1}])";
}

// The text "freightrateJSON" carries, compact with its keys in order, and
// the body around it.
void TestFreightRates::savedText()
{
    QFETCH(QString, key);
    QFETCH(QStringList, ids);
    QFETCH(QString, json);
    SetPrice_CBS* editor = newEditor(QStringLiteral("5,") + key);
    if (!ids.isEmpty()) {
        // The same entries in a dialog for new rates.
        SetPrice_CBS* fresh = newEditor(ids);
        const QStringList parts = key.split('+');
        child<LineEdit>(fresh, "m_firstWeightEdit")->setText(parts.at(2));
        child<LineEdit>(fresh, "m_firstPriceEdit")->setText(parts.at(3));
        rangeAt(fresh, 0, 3)->setLeftText(rangeAt(editor, 0, 3)->leftText());
        rangeAt(fresh, 0, 3)->setRightText(rangeAt(editor, 0, 3)->rightText());
        editor = fresh;
        m_boxes->answerNext(QStringLiteral("确定"));
    }
    // The open range's upper field is never read.
    rangeAt(editor, tableOf(editor)->rowCount() - 1, 2)->setRightText(QStringLiteral("abc"));
    child<QPushButton>(editor, "saveButton")->click();
    QCOMPARE(editor->freightrateJSON(), json);
    QTRY_COMPARE(m_service->count(kSave), 1);
    const RecordedRequest request = m_service->requests(kSave).first();
    QCOMPARE(request.path, QStringLiteral("/saveErpFreightrateAction.aspx"));
    QCOMPARE(QString::fromUtf8(request.body), QStringLiteral("freightrateJSON=%1&expCoId=7&produceId=1001").arg(json));
    QCOMPARE(request.field("freightrateJSON"), json);
}

void TestFreightRates::checkOrder_data()
{
    const QString firstPrice = QStringLiteral("首重价格应输入大于0的数字！");
    const QString firstWeight = QStringLiteral("首重重量应输入大于0的数字！");
    const QString continued = QStringLiteral("续重价格应输入大于0的数字！");
    const QString range = QStringLiteral("续重范围应输入大于0且逐级递增的数字！");
    QTest::addColumn<QString>("entries");  // first weight + price + ranges, as a rate key's last parts
    QTest::addColumn<QString>("message");  // empty: saved
    QTest::newRow("price and weight 0: the price") << "0+0+1以上,1/1" << firstPrice;
    QTest::newRow("price no number") << "1+abc+1以上,1/1" << firstPrice;
    QTest::newRow("price a blank") << "1+ +1以上,1/1" << firstPrice;
    QTest::newRow("weight 0") << "0+5+1以上,1/1" << firstWeight;
    QTest::newRow("weight negative") << "-1+5+1以上,1/1" << firstWeight;
    QTest::newRow("continued price 0") << "1+5+1-3,0/1;3以上,1/1" << continued;
    QTest::newRow("weight unit 0") << "1+5+1以上,1/0" << continued;
    QTest::newRow("continued price before the range") << "1+5+2-1,0/1;1以上,1/1" << continued;
    QTest::newRow("first range not at the first weight") << "1+5+2-3,1/1;3以上,1/1" << range;
    QTest::newRow("a range of no width") << "1+5+1-1,1/1;1以上,1/1" << range;
    QTest::newRow("a range downwards") << "1+5+1-0.5,1/1;0.5以上,1/1" << range;
    QTest::newRow("a gap") << "1+5+1-3,1/1;4以上,1/1" << range;
    QTest::newRow("the open range not at the first weight") << "1+5+2以上,1/1" << range;
    QTest::newRow("a later row's price") << "1+5+1-3,1/1;3以上,0/1" << continued;
    QTest::newRow("1 and 1.00 are the same") << "1+5+1.00-3,1/1;3.0以上,1/1" << "";
    QTest::newRow("one open range") << "2.5+5+2.50以上,1/0.5" << "";
}

// The first failing check speaks, in the order of the entries; nothing is
// sent then.
void TestFreightRates::checkOrder()
{
    QFETCH(QString, entries);
    QFETCH(QString, message);
    SetPrice_CBS* editor = newEditor(QStringLiteral("5,330106+1+") + entries);
    child<QPushButton>(editor, "saveButton")->click();
    if (message.isEmpty()) {
        QTRY_COMPARE(m_service->count(kSave), 1);
        QCOMPARE(m_boxes->count(), 0);
        return;
    }
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, message);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kSave), 0);
    QVERIFY(editor->isVisible());
    QVERIFY(child<QPushButton>(editor, "saveButton")->isEnabled());
}

void TestFreightRates::question_data()
{
    QTest::addColumn<QStringList>("ids");  // new rates; empty: the link
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("answer");   // empty: no question
    QTest::addColumn<bool>("sent");
    const QString rate = QStringLiteral("+1+1+8+1以上,2/1");
    QTest::newRow("new rates, one region with sub-regions") << QStringList{"33"} << "" << "" << true;
    QTest::newRow("new rates, three regions") << QStringList{"330106", "330102", "4403"} << "" << "确定" << true;
    QTest::newRow("new rates, two regions, cancelled") << QStringList{"330106", "4403"} << "" << "取消" << false;
    QTest::newRow("a row with sub-regions") << QStringList() << "5,33" + rate << "确定" << true;
    QTest::newRow("a row with sub-regions, closed") << QStringList() << "5,3301" + rate << "*" << false;
    QTest::newRow("a row without sub-regions") << QStringList() << "5,330106" + rate << "" << true;
    QTest::newRow("the national row") << QStringList() << "5,10" + rate << "" << true;
    QTest::newRow("a row without a region") << QStringList() << "5," + rate << "" << true;
}

void TestFreightRates::question()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, link);
    QFETCH(QString, answer);
    QFETCH(bool, sent);
    SetPrice_CBS* editor = nullptr;
    if (ids.isEmpty()) {
        editor = newEditor(link);
    } else {
        editor = newEditor(ids);
        fillOneRange(editor);
    }
    // "*": the box is closed by its own close button.
    if (!answer.isEmpty() && answer != QLatin1String("*"))
        m_boxes->answerNext(answer);
    child<QPushButton>(editor, "saveButton")->click();
    if (!answer.isEmpty()) {
        QTRY_COMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().text, QString::fromUtf8(kQuestion));
    }
    if (sent) {
        QTRY_COMPARE(m_service->count(kSave), 1);
        if (answer.isEmpty())
            QCOMPARE(m_boxes->count(), 0);
        return;
    }
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kSave), 0);
    QVERIFY(editor->isVisible());
    // The next press checks and asks again.
    m_boxes->answerNext(QStringLiteral("确定"));
    child<QPushButton>(editor, "saveButton")->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
    QCOMPARE(m_boxes->count(), 2);
}

// A rate key the editor cannot read leaves it without rows; "保存" then
// refuses with the first check instead of reading edits that are not there.
void TestFreightRates::editorWithoutRows()
{
    for (const char* link : {"5,33+1+2", "5,", ""}) {
        m_boxes->clear();
        SetPrice_CBS* editor = newEditor(QLatin1String(link));
        QCOMPARE(tableOf(editor)->rowCount(), 0);
        child<QPushButton>(editor, "saveButton")->click();
        QTRY_COMPARE(m_boxes->texts(), QStringList{"首重价格应输入大于0的数字！"});
        QVERIFY(child<QPushButton>(editor, "saveButton")->isEnabled());
    }
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kSave), 0);
}

// Parents that point at each other: the names end where the walk meets a
// region again.
void TestFreightRates::regionNamePathStopsAtALoop()
{
    QCOMPARE(SetPrice_CBS::regionNamePath(QStringLiteral("9901")), QStringLiteral(" 环二 环一"));
    QCOMPARE(SetPrice_CBS::regionNamePath(QStringLiteral("330106")), QStringLiteral(" 浙江省 杭州市 西湖区"));
    QCOMPARE(SetPrice_CBS::regionNamePath(QStringLiteral("x'y")), QString());
    SetPrice_CBS* editor = newEditor(QStringLiteral("5,9902+1+1+8+1以上,2/1"));
    QCOMPARE(child<QLabel>(editor, "m_cityLabel")->text(), QStringLiteral("目的地 :  环一 环二"));
    // It has sub-regions (the other one), so the save asks.
    m_boxes->answerNext(QStringLiteral("确定"));
    child<QPushButton>(editor, "saveButton")->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
}

// ---------------------------------------------------------------- saving

void TestFreightRates::saveReadBackAndSignal_data()
{
    QTest::addColumn<QStringList>("ids");  // new rates; empty: the link
    QTest::addColumn<QString>("link");
    QTest::addColumn<long>("rowId");
    QTest::newRow("a row's rate") << QStringList() << "42,330106+4003+1+8+1以上,2/1" << 42L;
    QTest::newRow("a head that is no number") << QStringList() << "abc,330106+4003+1+8+1以上,2/1" << 0L;
    QTest::newRow("new rates") << QStringList{"330106"} << "" << 0L;
}

// The save, its read-back by the id it gave, the stored rate handed on as
// it came, and the dialog closed and gone.
void TestFreightRates::saveReadBackAndSignal()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, link);
    QFETCH(long, rowId);
    QPointer<SetPrice_CBS> editor;
    if (ids.isEmpty()) {
        editor = newEditor(link);
    } else {
        editor = newEditor(ids);
        fillOneRange(editor);
    }
    QSignalSpy stored(editor.data(), &SetPrice_CBS::notifyUpdatePriceInfo);
    QSignalSpy unread(editor.data(), &SetPrice_CBS::notifyPriceSavedUnread);
    child<QPushButton>(editor, "saveButton")->click();
    QTRY_COMPARE(stored.count(), 1);
    QCOMPARE(m_service->count(kSave), 1);
    QCOMPARE(m_service->count(kRead), 1);
    const RecordedRequest readBack = m_service->requests(kRead).first();
    QCOMPARE(readBack.path, QStringLiteral("/findByIdErpFreightrateAction.aspx"));
    QCOMPARE(readBack.body, QByteArray("id=4010"));
    QCOMPARE(stored.first().at(0).value<long>(), rowId);
    QCOMPARE(stored.first().at(1).toStringList(), ids);
    QCOMPARE(stored.first().at(2).toJsonObject(), twoRangeRate());
    QCOMPARE(unread.count(), 0);
    QTRY_VERIFY(editor.isNull());
}

// "保存" stays disabled from the send until the stored rate is in: two
// presses send one save.
void TestFreightRates::saveWaitsForItsAnswer()
{
    // The read-back is answered when the row lets it go.
    bool readAnswered = false;
    m_service->setReply(kRead, ScriptedReply::success(twoRangeRate()).heldUntil([&] { return readAnswered; }));
    QPointer<SetPrice_CBS> editor = newEditor(QStringLiteral("1,330106+1+1+8+1以上,2/1"));
    QSignalSpy stored(editor.data(), &SetPrice_CBS::notifyUpdatePriceInfo);
    auto* save = child<QPushButton>(editor, "saveButton");
    save->click();
    QVERIFY(!save->isEnabled());
    save->click();
    QTRY_COMPARE(m_service->count(kRead), 1);
    QVERIFY(!save->isEnabled());
    QCOMPARE(stored.count(), 0);
    readAnswered = true;
    QTRY_COMPARE(stored.count(), 1);
    QTRY_VERIFY(editor.isNull());
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kSave), 1);
}

void TestFreightRates::saveAnswers_data()
{
    QTest::addColumn<ScriptedReply>("saveReply");
    QTest::addColumn<ScriptedReply>("readReply");
    QTest::addColumn<QString>("message");  // empty: none; "*": the client's own
    QTest::addColumn<bool>("readBack");    // asked for
    QTest::addColumn<bool>("closed");      // the editor closed, the page built anew
    const ScriptedReply saved = ScriptedReply::success(QJsonObject{{"DATAID", "4010"}});
    const ScriptedReply good = ScriptedReply::success(twoRangeRate());
    QTest::newRow("save refused") << ScriptedReply::error("保存出错") << good << "保存出错" << false << false;
    QTest::newRow("save refused, its DATA a text")
        << ScriptedReply::json(QJsonObject{{"RESULT", "error"}, {"DATA", "数据有误"}}) << good << "数据有误" << false << false;
    QTest::newRow("save answered another word") << ScriptedReply::json(QJsonObject{{"RESULT", "fail"}}) << good << ""
                                                << false << false;
    QTest::newRow("save lost") << ScriptedReply::dropped() << good << "*" << false << false;
    QTest::newRow("saved without an id") << ScriptedReply::success(QJsonObject()) << good << "" << false << true;
    QTest::newRow("read-back refused") << saved << ScriptedReply::error("读取出错") << "读取出错" << true << true;
    QTest::newRow("read-back lost") << saved << ScriptedReply::dropped() << "*" << true << true;
    QTest::newRow("read-back empty") << saved << ScriptedReply::success(QJsonObject()) << "" << true << true;
    QTest::newRow("read-back another word") << saved << ScriptedReply::json(QJsonObject{{"RESULT", "fail"}}) << ""
                                            << true << true;
}

// A save that did not go through leaves the editor open to press again; one
// that did is never lost: whatever the read-back gives, the editor closes
// and the page builds its tree from a fresh list.
void TestFreightRates::saveAnswers()
{
    QFETCH(ScriptedReply, saveReply);
    QFETCH(ScriptedReply, readReply);
    QFETCH(QString, message);
    QFETCH(bool, readBack);
    QFETCH(bool, closed);
    PriceManage* page = shownPage();
    QVERIFY(waitForReplies(2));
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QTreeWidgetItem* root = rowAt(tree, QString());
    clickRateLink(tree, rowAt(tree, "浙江省"));
    QPointer<SetPrice_CBS> editor = openedEditor(page);
    QVERIFY(editor);
    m_service->setReply(kSave, saveReply);
    m_service->setReply(kRead, readReply);
    m_service->setReply(kRates, ratesReply({rateRecord("33", "4002", "3.00", "7.00", {})}));
    m_boxes->answerNext(QStringLiteral("确定"));
    child<QPushButton>(editor, "saveButton")->click();
    QTRY_VERIFY(m_service->count(kSave) >= 1);
    if (closed) {
        QTRY_VERIFY(editor.isNull());
        QTRY_COMPARE(shown(tree, rowAt(tree, "浙江省")), QStringLiteral("3.00公斤|7.00元|设置"));
        QVERIFY(rowAt(tree, QString()) != root);
    } else {
        QTRY_VERIFY(child<QPushButton>(editor, "saveButton")->isEnabled());
    }
    // Nothing more is on its way: a request or box that has not come will not.
    QVERIFY(m_service->waitForQuiet());
    if (!closed) {
        QVERIFY(editor->isVisible());
        QCOMPARE(m_service->count(kRates), 1);
        QCOMPARE(rowAt(tree, QString()), root);
    }
    QCOMPARE(m_service->count(kRead) > 0, readBack);
    QStringList texts = m_boxes->texts();
    QCOMPARE(texts.takeFirst(), QString::fromUtf8(kQuestion));
    if (message.isEmpty())
        QCOMPARE(texts, QStringList());
    else if (message == QLatin1String("*"))
        QCOMPARE(texts.size(), 1);
    else
        QCOMPARE(texts, QStringList{message});
}

void TestFreightRates::closedWhileItsSaveIsOut_data()
{
    QTest::addColumn<QString>("late");    // the answer still out when the editor is closed
    QTest::addColumn<QString>("closing");  // how: "取消", the title bar's close, or Esc
    QTest::newRow("save, 取消") << QString(kSave) << "取消";
    QTest::newRow("save, title bar") << QString(kSave) << "title";
    QTest::newRow("read-back, 取消") << QString(kRead) << "取消";
    QTest::newRow("read-back, Esc") << QString(kRead) << "esc";
}

// Closing the editor does not lose a save on its way: the stored rate
// reaches the row, and the editor goes once its answers are in.
void TestFreightRates::closedWhileItsSaveIsOut()
{
    QFETCH(QString, late);
    QFETCH(QString, closing);
    PriceManage* page = shownPage();
    QVERIFY(waitForReplies(2));
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    const QString before = shown(tree, rowAt(tree, "浙江省"));
    clickRateLink(tree, rowAt(tree, "浙江省"));
    QPointer<SetPrice_CBS> editor = openedEditor(page);
    QVERIFY(editor);
    m_service->setReply(late, (late == QLatin1String(kSave) ? ScriptedReply::success(QJsonObject{{"DATAID", "4010"}})
                                                            : ScriptedReply::success(twoRangeRate()))
                                  .delayed(300));
    m_boxes->answerNext(QStringLiteral("确定"));
    child<QPushButton>(editor, "saveButton")->click();
    QTRY_COMPARE(m_service->count(late), 1);
    if (closing == QLatin1String("取消"))
        child<QPushButton>(editor, "cancelButton")->click();
    else if (closing == QLatin1String("esc"))
        QTest::keyClick(editor, Qt::Key_Escape);
    else
        editor->close();
    QVERIFY(editor.isNull() || !editor->isVisible());
    QTRY_COMPARE(m_service->count(kRates), 2);
    QTRY_COMPARE(shown(tree, rowAt(tree, "浙江省")), QStringLiteral("2.00公斤|9.00元|") + QString::fromUtf8(kTwoRangeText));
    QVERIFY(shown(tree, rowAt(tree, "浙江省")) != before);
    QTRY_VERIFY(editor.isNull());
    QCOMPARE(m_service->count(kSave), 1);
    QCOMPARE(m_service->count(kRead), 1);
    QCOMPARE(m_boxes->texts(), QStringList{QString::fromUtf8(kQuestion)});
}

// A row's rate saved: that row and its loaded rows show it, the rest of the
// tree, its checks and its expansion stay; the next list builds it anew.
void TestFreightRates::onlySavedRowsChange()
{
    PriceManage* page = shownPage();
    QVERIFY(waitForReplies(2));
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QTreeWidgetItem* root = rowAt(tree, QString());
    openPath(tree, "浙江省/杭州市");
    clickBox(tree, rowAt(tree, "广东省"));
    clickBox(tree, rowAt(tree, "浙江省/宁波市"));
    const QString guangdong = shown(tree, rowAt(tree, "广东省"));
    clickRateLink(tree, rowAt(tree, "浙江省"), 3);
    SetPrice_CBS* editor = openedEditor(page);
    QVERIFY(editor);
    QCOMPARE(rowTexts(editor), (QStringList{"- 1.00 5.00 | 2.00/1.00", "以上 5.00 | 1.50/1.00"}));
    // The list after the save comes late; a province opened meanwhile
    // builds its rows from the rates it has.
    m_service->setReply(kRates, ratesReply(provinceAndCity()).delayed(300));
    saveAndReload(editor, true);
    tree->expandItem(rowAt(tree, "广东省"));
    QTRY_COMPARE(shown(tree, rowAt(tree, "浙江省")), QStringLiteral("2.00公斤|9.00元|") + QString::fromUtf8(kTwoRangeText));
    QCOMPARE(rowAt(tree, QString()), root);
    QTreeWidgetItem* zhejiang = rowAt(tree, "浙江省");
    QCOMPARE(keyOf(zhejiang), QStringLiteral("33+4002+2.00+9.00+") + QString::fromUtf8(kTwoRangeText));
    QCOMPARE(zhejiang->toolTip(1), QStringLiteral("2.00"));
    QCOMPARE(zhejiang->toolTip(2), QStringLiteral("9.00"));
    QCOMPARE(zhejiang->toolTip(3), QString::fromUtf8(kTwoRangeText).replace(";", ";<br>"));
    // Every loaded row below takes it, a city with a rate of its own too,
    // with the province's record ID.
    for (const char* path : {"浙江省/杭州市", "浙江省/宁波市", "浙江省/杭州市/西湖区"}) {
        QCOMPARE(shown(tree, rowAt(tree, path)), shown(tree, zhejiang));
        QCOMPARE(keyOf(rowAt(tree, path)).section('+', 1), keyOf(zhejiang).section('+', 1));
    }
    QCOMPARE(shown(tree, rowAt(tree, "广东省")), guangdong);
    QCOMPARE(shown(tree, rowAt(tree, QString())), QStringLiteral("设置|设置|设置"));
    QCOMPARE(rowState(rowAt(tree, "广东省")), 2);
    QCOMPARE(rowState(rowAt(tree, "广东省/深圳市")), 2);
    QCOMPARE(rowState(rowAt(tree, "浙江省/宁波市")), 2);
    QCOMPARE(rowState(rowAt(tree, "浙江省")), 1);
    QVERIFY(rowAt(tree, "浙江省/杭州市")->isExpanded());
    // The saved rate goes with the row's link from now on.
    clickRateLink(tree, rowAt(tree, "浙江省/杭州市/西湖区"));
    SetPrice_CBS* again = openedEditor(page);
    QVERIFY(again);
    QCOMPARE(rowTexts(again), (QStringList{"- 1.00 3.00 | 2.00/1.00", "以上 3.00 | 1.50/1.00"}));
    again->close();

    // The next list is no save's: the tree is built anew.
    m_service->setReply(kRates, ratesReply(provinceAndCity()));
    page->recvRefreshPage();
    QTRY_VERIFY(rowAt(tree, QString()) != root);
    QCOMPARE(shown(tree, rowAt(tree, "浙江省")), QStringLiteral("1.00公斤|6.00元|1.00公斤-5.00公斤,2.00元/1.00公斤;5.00公斤以上,1.50元/1.00公斤"));
}

// New rates: every row of a region saved for shows them, with its loaded
// rows; the root stands for the whole country.
void TestFreightRates::savedForRegions()
{
    PriceManage* page = shownPage();
    QVERIFY(waitForReplies(2));
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QTreeWidgetItem* root = rowAt(tree, QString());
    openPath(tree, "浙江省/杭州市");
    clickBox(tree, rowAt(tree, "浙江省/宁波市"));
    clickBox(tree, rowAt(tree, "台湾省"));
    const QString hangzhou = shown(tree, rowAt(tree, "浙江省/杭州市"));
    child<QPushButton>(page, "setPriceBtn")->click();
    SetPrice_CBS* editor = openedEditor(page);
    QVERIFY(editor);
    fillOneRange(editor);
    saveAndReload(editor, true);
    const QString saved = QStringLiteral("2.00公斤|9.00元|") + QString::fromUtf8(kTwoRangeText);
    QTRY_COMPARE(shown(tree, rowAt(tree, "台湾省")), saved);
    QCOMPARE(shown(tree, rowAt(tree, "浙江省/宁波市")), saved);
    QCOMPARE(shown(tree, rowAt(tree, "浙江省/杭州市")), hangzhou);
    QCOMPARE(shown(tree, rowAt(tree, "浙江省")), QStringLiteral("1.00公斤|6.00元|1.00公斤-5.00公斤,2.00元/1.00公斤;5.00公斤以上,1.50元/1.00公斤"));
    QCOMPARE(rowAt(tree, QString()), root);

    // The whole country.
    clickBox(tree, root);
    QCOMPARE(rowState(root), 2);
    child<QPushButton>(page, "setPriceBtn")->click();
    editor = openedEditor(page);
    QVERIFY(editor);
    QCOMPARE(child<QLabel>(editor, "m_cityLabel")->text(), QStringLiteral("目的地 : 全国"));
    fillOneRange(editor);
    m_service->setReply(kRead, ScriptedReply::success(savedRate("1.50", "7.00", {{"1.50", "99999.00", "3.00", "1.00"}})));
    saveAndReload(editor, false);
    const QString national = QStringLiteral("1.50公斤|7.00元|1.50公斤以上,3.00元/1.00公斤");
    QTRY_COMPARE(shown(tree, root), national);
    for (const char* path : {"浙江省", "浙江省/杭州市/上城区", "广东省", "台湾省"})
        QCOMPARE(shown(tree, rowAt(tree, path)), national);
    QCOMPARE(rowAt(tree, QString()), root);
    QCOMPARE(rowState(rowAt(tree, "浙江省/宁波市")), 2);
}

void TestFreightRates::savedRateText_data()
{
    QTest::addColumn<QJsonObject>("rate");
    QTest::addColumn<QString>("continued");  // empty object: nothing happens
    QTest::newRow("two ranges") << twoRangeRate() << QString::fromUtf8(kTwoRangeText);
    QTest::newRow("99999 is a closed range") << savedRate("1", "8", {{"3.00", "99999", "1.50", "1.00"}})
                                             << "3.00公斤-99999公斤,1.50元/1.00公斤";
    QTest::newRow("no ranges") << QJsonObject{{"FIRSTWEIGHT", "1"}, {"FIRSTFREIGHT", "8"}} << "";
    QTest::newRow("nothing") << QJsonObject() << "-";
}

// The continued text a stored rate gives; "99999.00" alone marks the open
// range.
void TestFreightRates::savedRateText()
{
    QFETCH(QJsonObject, rate);
    QFETCH(QString, continued);
    PriceManage* page = shownPage();
    QVERIFY(waitForReplies(2));
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QTreeWidgetItem* zhejiang = rowAt(tree, "浙江省");
    const QString before = shown(tree, zhejiang);
    QVERIFY(QMetaObject::invokeMethod(page, "recvUpdatePriceInfo", Q_ARG(long, PriceTree::rowIdOf(zhejiang)),
                                      Q_ARG(QStringList, QStringList()), Q_ARG(QJsonObject, rate)));
    if (continued == QLatin1String("-")) {
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kRates), 1);
        QCOMPARE(shown(tree, zhejiang), before);
        return;
    }
    QVERIFY(waitForReplies(3));
    QCOMPARE(zhejiang->text(3), continued);
    QCOMPARE(keyOf(zhejiang).section('+', 4), continued);
}

// The tree is built anew while the editor is open: the row it was opened
// from is gone, and the saved rate is never applied through its id; the
// tree is built from the list that follows the save.
void TestFreightRates::rebuildWhileTheEditorIsOpen()
{
    PriceManage* page = shownPage();
    QVERIFY(waitForReplies(2));
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QTreeWidgetItem* root = rowAt(tree, QString());
    clickRateLink(tree, rowAt(tree, "浙江省"));
    SetPrice_CBS* editor = openedEditor(page);
    QVERIFY(editor);
    page->recvRefreshPage();
    QVERIFY(waitForReplies(4));
    QVERIFY(rowAt(tree, QString()) != root);
    root = rowAt(tree, QString());
    m_service->setReply(kRates, ratesReply({rateRecord("33", "4002", "3.00", "7.00", {{"1以上", "1/1"}})}));
    saveAndReload(editor, true);
    QTRY_COMPARE(shown(tree, rowAt(tree, "浙江省")), QStringLiteral("3.00公斤|7.00元|1以上,1/1"));
    QVERIFY(rowAt(tree, QString()) != root);
    QCOMPARE(rowAt(tree, "浙江省")->toolTip(1), QStringLiteral("3.00公斤"));

    // A link whose row id names no row opens the editor all the same; its
    // save builds the tree anew too.
    root = rowAt(tree, QString());
    QVERIFY(QMetaObject::invokeMethod(page, "openTreeWidgetLink",
                                      Q_ARG(QString, QStringLiteral("999999,330106+1+1+8+1以上,2/1"))));
    editor = openedEditor(page);
    QVERIFY(editor);
    m_service->setReply(kRates, ratesReply({rateRecord("33", "4002", "4.00", "7.00", {})}));
    saveAndReload(editor, false);
    QTRY_COMPARE(shown(tree, rowAt(tree, "浙江省")), QStringLiteral("4.00公斤|7.00元|设置"));
    QVERIFY(rowAt(tree, QString()) != root);
}

void TestFreightRates::failedReloadAfterASave_data()
{
    QTest::addColumn<ScriptedReply>("reload");
    QTest::addColumn<QString>("message");  // "*": the client's own
    QTest::newRow("refused") << ScriptedReply::error("列表出错") << "列表出错";
    QTest::newRow("another word") << ScriptedReply::json(QJsonObject{{"RESULT", "fail"}}) << "";
    QTest::newRow("lost") << ScriptedReply::dropped() << "*";
}

// The list after a save does not come: the saved rate is dropped, and the
// next list builds the tree anew rather than painting it on the rows.
void TestFreightRates::failedReloadAfterASave()
{
    QFETCH(ScriptedReply, reload);
    QFETCH(QString, message);
    PriceManage* page = shownPage();
    QVERIFY(waitForReplies(2));
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    clickRateLink(tree, rowAt(tree, "浙江省"));
    SetPrice_CBS* editor = openedEditor(page);
    QVERIFY(editor);
    m_service->setReply(kRates, reload);
    saveAndReload(editor, true);
    QTRY_COMPARE(m_boxes->count(), message.isEmpty() ? 1 : 2);
    if (!message.isEmpty() && message != QLatin1String("*"))
        QCOMPARE(m_boxes->last().text, message);
    // The failed list is taken before the refresh asks again: one that came
    // after would be dropped as an answer to an earlier question.
    QVERIFY(m_service->waitForQuiet());
    QTreeWidgetItem* root = rowAt(tree, QString());
    m_service->setReply(kRates, ratesReply(provinceAndCity()));
    page->recvRefreshPage();
    QTRY_VERIFY(rowAt(tree, QString()) != root);
    QCOMPARE(shown(tree, rowAt(tree, "浙江省")), QStringLiteral("1.00公斤|6.00元|1.00公斤-5.00公斤,2.00元/1.00公斤;5.00公斤以上,1.50元/1.00公斤"));
}

// Rates saved for one network and a list of another arriving after: the
// list is shown as it is, not the saved rate on its rows.
void TestFreightRates::savedForAnotherNetwork()
{
    m_service->setReply(kNetSites, netsReply({netRecord("中通快递", "西湖网点", "7", "1502"), netRecord("顺丰速运", "文三路", "8", "1001")}));
    PriceManage* page = shownPage();
    QVERIFY(waitForReplies(2));
    child<QComboBox>(page, "m_netCombo")->setCurrentIndex(1);
    QVERIFY(waitForReplies(3));
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    clickBox(tree, rowAt(tree, "浙江省"));
    child<QPushButton>(page, "setPriceBtn")->click();
    SetPrice_CBS* editor = openedEditor(page);
    QVERIFY(editor);
    QCOMPARE(editor->expCoId(), QStringLiteral("8"));
    // A refresh meanwhile brings the combo back to the first network.
    page->recvRefreshPage();
    QVERIFY(waitForReplies(5));
    QCOMPARE(child<QComboBox>(page, "m_netCombo")->currentIndex(), 0);
    fillOneRange(editor);
    saveAndReload(editor, false);
    QCOMPARE(m_service->requests(kSave).first().field("expCoId"), QStringLiteral("8"));
    QCOMPARE(m_service->requests(kRates).last().body, QByteArray("expCoId=7&produceId=1001"));
    QVERIFY(waitForReplies(6));
    QCOMPARE(shown(tree, rowAt(tree, "浙江省")), QStringLiteral("1.00公斤|6.00元|1.00公斤-5.00公斤,2.00元/1.00公斤;5.00公斤以上,1.50元/1.00公斤"));
}

// ---------------------------------------------------------------- speed

void TestFreightRates::treeBenchmark_data()
{
    QTest::addColumn<bool>("expand");
    QTest::newRow("build the tree") << false;
    QTest::newRow("expand the largest province") << true;
}

// On the installed region table with a rate list of 400 records.
void TestFreightRates::treeBenchmark()
{
    QFETCH(bool, expand);
    using Region = ZORVA::gui::RegionTree::Region;
    QStringList ids;
    Region largest;
    int most = -1;
    const QList<Region> provinces = ZORVA::gui::RegionTree::provinces();
    for (const Region& province : provinces) {
        const QList<Region> cities = ZORVA::gui::RegionTree::children(province.id);
        if (cities.size() > most) {
            most = cities.size();
            largest = province;
        }
        ids << province.id;
        for (const Region& city : cities)
            ids << city.id;
    }
    QVERIFY(ids.size() >= 400);
    QJsonArray list;
    for (int i = 0; i < 400; ++i)
        list.append(rateRecord(ids.at(i), QString::number(5000 + i), "1.00", "6.00",
                               {{"1.00公斤-5.00公斤", "2.00元/1.00公斤"}, {"5.00公斤以上", "1.50元/1.00公斤"}}));
    TreeBench bench;
    bench.tree.resize(800, 500);
    bench.tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bench.tree));
    // Once first, as the page does at its first show: fonts and the rich
    // text of the links are set up then.
    bench.rates.setPriceList(list, QStringLiteral("7"));
    if (!expand) {
        QBENCHMARK {
            bench.rates.setPriceList(list, QStringLiteral("7"));
        }
        QVERIFY(bench.rates.root()->childCount() == provinces.size());
        return;
    }
    qInfo("largest province: %s, %d sub-regions", qPrintable(largest.name), most);
    QTreeWidgetItem* root = bench.rates.root();
    // Each round builds the province's row again, unloaded, and opens it.
    QBENCHMARK {
        bench.rates.addTreeChild(root, {largest});
        QTreeWidgetItem* row = root->child(root->childCount() - 1);
        bench.tree.expandItem(row);
        QCOMPARE(row->childCount(), most);
    }
}

// `*` on 全国 on the page with the installed regions: every region is built
// and painted, then ticked by Space on 全国.
void TestFreightRates::benchOpenEveryRegion()
{
    PriceManage* page = shownPage();
    QVERIFY(waitForReplies(2));
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QTreeWidgetItem* root = rowAt(tree, QString());
    testkit::openAndTickEveryRegion(tree, root, m_env->path(QStringLiteral("DB/brova.db")), QStringLiteral("我的运价"));
}

// ---------------------------------------------------------------- screenshots

// The README's walk on the stand-in: a nationwide rate with two ranges, then
// a province's rate edited to three ranges.
// The row just edited is the selected one: its links stay readable on the
// selection's colour.
void TestFreightRates::selectedRowLinksStayReadable()
{
    PriceManage* page = shownPage();
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QTreeWidgetItem* root = rowAt(tree, QString());
    QTRY_VERIFY(!root->text(1).isEmpty());
    const double plain = testkit::textContrast(tree->viewport(), testkit::linkCell(tree, root, 1));
    tree->setCurrentItem(root);
    QVERIFY(root->isSelected());
    TestKit::saveScreenshot(tree, QStringLiteral("freightrates_selected_row"));
    for (int column = 1; column <= 3; ++column) {
        const double selected = testkit::textContrast(tree->viewport(), testkit::linkCell(tree, root, column));
        QVERIFY2(selected >= 2.5 && selected >= plain * 0.75,
                 qPrintable(QStringLiteral("contrast %1 selected, %2 plain").arg(selected).arg(plain)));
    }
}

void TestFreightRates::screenshots()
{
    QVERIFY(TestKit::logInToStandin(*m_service));
    PriceManage* page = shownPage();
    page->resize(1000, 640);
    auto* tree = child<QTreeWidget>(page, "m_treeWidget");
    QTRY_COMPARE(shown(tree, rowAt(tree, "浙江省")),
                 QStringLiteral("1.00公斤|6.00元|1.00公斤-5.00公斤,2.00元/1.00公斤;5.00公斤以上,1.50元/1.00公斤"));
    QCOMPARE(child<QComboBox>(page, "m_netCombo")->currentText(), QStringLiteral("中通快递-杭州西湖网点"));

    // The whole country: 1 kg for 8 yuan, 2 yuan a kg up to 3 kg, then 1.5.
    clickBox(tree, rowAt(tree, QString()));
    child<QPushButton>(page, "setPriceBtn")->click();
    SetPrice_CBS* editor = openedEditor(page);
    QVERIFY(editor);
    typeInto(field(child<LineEdit>(editor, "m_firstWeightEdit")), QStringLiteral("1"));
    typeInto(field(child<LineEdit>(editor, "m_firstPriceEdit")), QStringLiteral("8"));
    clickLink(editor, "add");
    typeInto(field(rangeAt(editor, 0, 2), 1), QStringLiteral("3"));
    typeInto(field(rangeAt(editor, 0, 3), 0), QStringLiteral("2"));
    typeInto(field(rangeAt(editor, 0, 3), 1), QStringLiteral("1"));
    typeInto(field(rangeAt(editor, 1, 3), 0), QStringLiteral("1.5"));
    typeInto(field(rangeAt(editor, 1, 3), 1), QStringLiteral("1"));
    saveAndReload(editor, false);
    const QString national = QStringLiteral("1.00公斤|8.00元|") + QString::fromUtf8(kTwoRangeText);
    QTRY_COMPARE(shown(tree, rowAt(tree, QString())), national);

    // 浙江省's rate through its link, a third range added.
    tree->expandItem(rowAt(tree, "浙江省"));
    clickRateLink(tree, rowAt(tree, "浙江省"), 3);
    editor = openedEditor(page);
    QVERIFY(editor);
    clickLink(editor, "add");
    typeInto(field(rangeAt(editor, 1, 2), 1), QStringLiteral("10"));
    typeInto(field(rangeAt(editor, 1, 3), 0), QStringLiteral("1.8"));
    typeInto(field(rangeAt(editor, 1, 3), 1), QStringLiteral("1"));
    // The nationwide save reached the province's row too.
    QCOMPARE(rowTexts(editor), (QStringList{"- 1.00 3.00 | 2.00/1.00", "- 3.00 10 | 1.8/1", "以上 10 | 1.50/1.00"}));
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(editor, "freightrates_editor_three_ranges")));
    saveAndReload(editor, true);
    QCOMPARE(m_service->requests(kSave).last().field("expCoId"), QStringLiteral("7"));
    QVERIFY(waitForReplies(4));
    QCOMPARE(shown(tree, rowAt(tree, "浙江省")), national);
    QCOMPARE(shown(tree, rowAt(tree, "浙江省/杭州市")), national);
    QCOMPARE(shown(tree, rowAt(tree, "广东省")), national);
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(page, "freightrates_tree_after_save")));
}

QTEST_MAIN(TestFreightRates)
#include "tst_freightrates.moc"
