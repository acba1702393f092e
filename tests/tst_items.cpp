// The items page with its edit box and batch dialog, and the packing-materials
// page with its edit box and add dialog: bodies, rows, link cells, the checks
// of each form, answers and failures, late list answers, the first page of a
// new search, buttons that wait for their answer, and the fill figures.
#include "HttpBase/formbody.h"
#include "HttpBase/networkcookie.h"
#include "commodity/addMaterial_cbs.h"
#include "commodity/babyset.h"
#include "commodity/modifybabyinfo.h"
#include "commodity/packageset.h"
#include "control_base/ctablewidget.h"
#include "download/cgetshopinfo.h"
#include "pagetable.h"
#include "trade/richtextdelegate.h"

#include "listpages.h"

#include "appwatch.h"
#include "fakeservice.h"
#include "fillbench.h"
#include "finders.h"
#include "modalanswerer.h"
#include "standinlogin.h"
#include "testenv.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using testkit::child;
using testkit::plainOf;
using TestKit::RecordedRequest;
using TestKit::ScriptedReply;
using ZORVA::commodity::AddMaterial_CBS;
using ZORVA::commodity::babySet;
using ZORVA::commodity::ModifyBabyInfo;
using ZORVA::commodity::packageSet;
using ZORVA::gui::CTableWidget;
using ZORVA::trade::RichTextDelegate;

namespace {
const char kQuery[] = "queryItemShopItem";
const char kPull[] = "pullItemsShopItem";
const char kUpdate[] = "updateItemTitleShopItem";
const char kMaterials[] = "queryMaterialsFenyeShopMaterials";
const char kDelete[] = "deleteMaterialsShopMaterials";
const char kSetDefault[] = "setDefPackagingAction";
const char kNameWeight[] = "updateObjsShopMaterials";
const char kSize[] = "updateShopforLWHShopMaterials";
const char kCode[] = "getNumShopMaterials";
const char kAdd[] = "addMaterialShopMaterials";

QJsonObject item(int n, const QJsonObject& changes = {})
{
    QJsonObject i{{"ID", QString::number(880 + n)},
                  {"TITLE", QStringLiteral("宝贝%1").arg(n)},
                  {"OUTER_ID", QStringLiteral("OX-%1").arg(n)},
                  {"APPROVE_STATUS", n % 2 ? "instock" : "onsale"},
                  {"ITEM_WEIGHT", "0.25"},
                  {"ITEM_SHORT_TITLE", QStringLiteral("简称%1").arg(n)}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        i.insert(it.key(), it.value());
    return i;
}

QJsonArray items(int count)
{
    QJsonArray list;
    for (int n = 0; n < count; ++n)
        list.append(item(n));
    return list;
}

ScriptedReply itemList(const QJsonArray& list, int pages = 1)
{
    return ScriptedReply::success(QJsonObject{
        {"TOTALCOUNT", QString::number(list.size())}, {"TOTALPAGE", QString::number(pages)}, {"EXPLIST", list}});
}

QJsonObject material(int id, const QJsonObject& changes = {})
{
    QJsonObject m{{"ID", QString::number(id)},
                  {"MATERIAL_NAME", QStringLiteral("纸箱%1").arg(id)},
                  {"MATERIAL_NUMBER", QStringLiteral("ZX-%1").arg(id)},
                  {"MATERIAL_WEIGHT", "0.12"},
                  {"MATERIAL_LENGTH", "30"},
                  {"MATERIAL_WIDTH", "20"},
                  {"MATERIAL_HEIGHT", "10"},
                  {"MATERIAL_SORT", "纸箱类"},
                  {"REMARK", "常用"},
                  {"IS_DEFAULT", "0"}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

ScriptedReply materialList(const QJsonArray& list, int pages = 1)
{
    return ScriptedReply::success(QJsonObject{
        {"TOTALCOUNT", QString::number(list.size())}, {"TOTALPAGE", QString::number(pages)}, {"MATERIALSLIST", list}});
}

QJsonArray materials(const QList<int>& ids)
{
    QJsonArray list;
    for (int id : ids)
        list.append(material(id));
    return list;
}

QString footer(QWidget* page)
{
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral("共")) && label->text().contains(QStringLiteral("条"))
            && !label->text().contains(QLatin1Char('<')))
            return label->text();
    return QString();
}

// Nothing of the program is on its way to the service, twice running, but
// the request the row leaves unanswered.
bool quietBut(TestKit::FakeService* service, const QString& unanswered)
{
    const QString path = TestKit::FakeService::pathOf(unanswered);
    int quiet = 0;
    return TestKit::waitFor(
        [&] {
            bool others = false;
            for (QNetworkReply* reply : TestKit::AppWatch::instance()->transfersTo(service->port()))
                others = others || reply->url().path() != path;
            quiet = others ? 0 : quiet + 1;
            return quiet >= 2;
        },
        TestKit::kConditionWaitMs);
}
} // namespace

class TestItems : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // items page
    void itemsFirstShowBody();
    void itemRows();
    void itemsSearchFieldsArriveIntact_data();
    void itemsSearchFieldsArriveIntact();
    void itemValuesShownAndEdited_data();
    void itemValuesShownAndEdited();
    void itemLinkCells_data();
    void itemLinkCells();
    void shortNameEditorChecks();
    void weightValidator_data();
    void weightValidator();
    void noShopSendsNothing();
    void pullThenPaging_data();
    void pullThenPaging();
    void itemReplies_data();
    void itemReplies();
    void batchBodies_data();
    void batchBodies();
    void batchValuesArriveIntact_data();
    void batchValuesArriveIntact();
    void batchChecksAndAnswers_data();
    void batchChecksAndAnswers();
    void searchAndResetStartOnPageOne_data();
    void searchAndResetStartOnPageOne();
    void lastListRequestDecides_data();
    void lastListRequestDecides();

    // packing materials
    void materialsFirstShowBody_data();
    void materialsFirstShowBody();
    void materialRows();
    void materialValuesArriveIntact_data();
    void materialValuesArriveIntact();
    void materialEditBox_data();
    void materialEditBox();
    void materialEditChecks_data();
    void materialEditChecks();
    void deleteRules();
    void changeFailures_data();
    void changeFailures();
    void addDialogChecks_data();
    void addDialogChecks();
    void addDialogBodyAndAnswers_data();
    void addDialogBodyAndAnswers();
    void addDialogValuesArriveIntact_data();
    void addDialogValuesArriveIntact();

    // one click, one request
    void doubleClickSendsOnce_data();
    void doubleClickSendsOnce();

    void pageTableRows();
    void fillFigures();
    void screenshots();

private:
    babySet* shownItems(const QJsonArray& list, int pages = 1);
    packageSet* shownMaterials(const QJsonArray& list, int pages = 1);
    void loginToStandin();
    void fillShopCache(const QJsonArray& shops);

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QPointer<QWidget>> m_widgets;
};

void TestItems::fillShopCache(const QJsonArray& shops)
{
    // The cache is process-wide: filled from a service of its own.
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    service.setReply("queryShopInfo", ScriptedReply::success(QJsonObject{{"SHOPLIST", shops}}));
    auto* cache = ZORVA::LoadData::CGetShopInfo::GetInstance();
    cache->clearShops();
    cache->requestShopInfo();
    QTRY_VERIFY(cache->isLoaded());
}

void TestItems::initTestCase()
{
    fillShopCache(QJsonArray{QJsonObject{{"ID", "3001"}, {"SHOPNAME", "示例旗舰店"}},
                             QJsonObject{{"ID", "3002"}, {"SHOPNAME", "示例杂货铺"}}});
    QCOMPARE(ZORVA::LoadData::CGetShopInfo::GetInstance()->getShopNames().size(), 2);
}

void TestItems::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_service->setReply(kQuery, itemList({}));
    m_service->setReply(kPull, ScriptedReply::success(QJsonObject{{"MSG", "同步完成"}}));
    m_service->setReply(kUpdate, ScriptedReply::success(QJsonObject{{"MSG", "修改成功"}}));
    m_service->setReply(kMaterials, materialList({}));
    for (const char* action : {kDelete, kSetDefault, kNameWeight, kSize, kAdd})
        m_service->setReply(action, ScriptedReply::success(QJsonObject{{"MSG", "成功"}}));
    m_service->setReply(kCode, ScriptedReply::success(QJsonObject{{"ID", "BC0001"}}));
}

void TestItems::cleanup()
{
    for (const QPointer<QWidget>& widget : qAsConst(m_widgets))
        delete widget.data();
    m_widgets.clear();
    // Dialogs made by the pages' clicks and left open.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(window))
            delete window;
    delete m_boxes;
    delete m_env;
    delete m_service;
    ZORVA::Cookie::CookieHolder::GetInstance()->clearCookies();
}

babySet* TestItems::shownItems(const QJsonArray& list, int pages)
{
    m_service->setReply(kQuery, itemList(list, pages));
    auto* page = new babySet;
    m_widgets << page;
    // Its edit box is answered by the test, not the box answerer.
    child<QDialog>(page, "m_editBox")->setWindowModality(Qt::NonModal);
    page->resize(1000, 650);
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        qWarning("page not exposed");
    auto* table = child<CTableWidget>(page, "morewidget");
    if (!TestKit::waitFor([&] { return m_service->count(kQuery) >= 1 && table->rowCount() == list.size(); },
                         TestKit::kConditionWaitMs))
        qWarning("items not listed");
    if (!m_service->waitForQuiet())
        qWarning("the page's first answers not in");
    return page;
}

packageSet* TestItems::shownMaterials(const QJsonArray& list, int pages)
{
    m_service->setReply(kMaterials, materialList(list, pages));
    auto* page = new packageSet;
    m_widgets << page;
    child<QDialog>(page, "m_pEditBox")->setWindowModality(Qt::NonModal);
    page->resize(1000, 650);
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        qWarning("page not exposed");
    auto* table = child<CTableWidget>(page, "morewidget");
    if (!TestKit::waitFor([&] { return m_service->count(kMaterials) >= 1 && table->rowCount() == list.size(); },
                         TestKit::kConditionWaitMs))
        qWarning("materials not listed");
    if (!m_service->waitForQuiet())
        qWarning("the page's first answers not in");
    return page;
}

// ---------------------------------------------------------------- items page

void TestItems::itemsFirstShowBody()
{
    auto* page = new babySet;
    m_widgets << page;
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0); // the constructor sends nothing
    page->show();
    QTRY_COMPARE(m_service->count(kQuery), 1);
    const RecordedRequest request = m_service->requests(kQuery).first();
    QCOMPARE(request.path, QStringLiteral("/queryItemShopItem.aspx"));
    QCOMPARE(request.body,
             QByteArray("shopIds=3001&title=&outerId=&approveStatus=&minWeight=&maxWeight=&page=1&rows=50&"));

    // The state filter sends its value; another shop its id.
    child<QPushButton>(page, "moreBtn")->click();
    child<QComboBox>(page, "babyStatusCombox")->setCurrentIndex(2);
    child<QComboBox>(page, "shopNameCombox")->setCurrentIndex(1);
    child<QLineEdit>(page, "babyMinWeightEdit")->setText("1.25");
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kQuery), 2);
    QCOMPARE(
        m_service->last().body,
        QByteArray("shopIds=3002&title=&outerId=&approveStatus=instock&minWeight=1.25&maxWeight=&page=1&rows=50&"));

    // Shown again: the first shop, the other filters as they were.
    page->hide();
    page->show();
    QTRY_COMPARE(m_service->count(kQuery), 3);
    QCOMPARE(m_service->last().field("shopIds"), QStringLiteral("3001"));
    QCOMPARE(m_service->last().field("approveStatus"), QStringLiteral("instock"));
}

void TestItems::itemRows()
{
    const QJsonArray list{item(0, {{"ITEM_WEIGHT", ""}}), item(1, {{"ITEM_SHORT_TITLE", ""}}),
                          item(2, {{"APPROVE_STATUS", "whatever"}, {"ITEM_WEIGHT", 3}})};
    babySet* page = shownItems(list);
    auto* table = child<CTableWidget>(page, "morewidget");
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"", "宝贝名称", "商家编码", "宝贝状态", "宝贝重量", "宝贝简称"}));
    // The form makes the table with its header box.
    QVERIFY(table->headCheckable());
    QCOMPARE(table->columnWidth(0), 25);
    QCOMPARE(table->columnWidth(1), (page->width() - 50) / 5);

    QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("880"));
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("宝贝0"));
    QCOMPARE(table->item(0, 1)->foreground().color(), QColor(85, 85, 85));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("在售"));
    QCOMPARE(table->item(1, 3)->text(), QStringLiteral("仓库"));
    QCOMPARE(table->item(2, 3)->text(), QStringLiteral("仓库"));
    // Missing values are links that say so; a number is no text.
    QCOMPARE(plainOf(table->item(0, 4)->data(RichTextDelegate::RichTextRole).toString()), QStringLiteral("未设置"));
    QCOMPARE(plainOf(table->item(1, 5)->data(RichTextDelegate::RichTextRole).toString()), QStringLiteral("未设置"));
    QCOMPARE(plainOf(table->item(2, 4)->data(RichTextDelegate::RichTextRole).toString()), QStringLiteral("未设置"));
    QCOMPARE(table->item(1, 4)->toolTip(), QStringLiteral("0.25"));
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(plainOf(child<QLabel>(page, "m_BabyCount_label_4")->text()), QStringLiteral("共 3 条交易"));
    QCOMPARE(footer(page), QStringLiteral("1-3   共3条"));

    // Clearing one row's box clears the header's; a new list starts clear.
    table->setHeadChecked(true);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualItemRect(table->item(1, 0)).center());
    table->item(1, 0)->setCheckState(Qt::Unchecked);
    emit table->cellClicked(1, 0);
    QVERIFY(!table->headChecked());
    table->item(2, 0)->setCheckState(Qt::Checked);
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kQuery), 2);
    QTRY_COMPARE(table->item(2, 0)->checkState(), Qt::Unchecked);

    // A list without items empties the table; the footer says so.
    m_service->setReply(kQuery, ScriptedReply::success(QJsonObject{{"TOTALCOUNT", "0"}, {"TOTALPAGE", "0"}}));
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(table->rowCount(), 0);
    QCOMPARE(plainOf(child<QLabel>(page, "m_BabyCount_label_4")->text()), QStringLiteral("共 0 条交易"));
}

void TestItems::itemsSearchFieldsArriveIntact_data()
{
    addReservedValues();
}

void TestItems::itemsSearchFieldsArriveIntact()
{
    QFETCH(QString, value);
    babySet* page = shownItems({});
    child<QLineEdit>(page, "babyNameEdit")->setText(value);
    child<QLineEdit>(page, "sellNumEdit")->setText(value + QStringLiteral("-2"));
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kQuery), 2);
    const RecordedRequest request = m_service->last();
    QCOMPARE(request.field("title"), value);
    QCOMPARE(request.field("outerId"), value + QStringLiteral("-2"));
    QCOMPARE(keysOf(request),
             (QStringList{"shopIds", "title", "outerId", "approveStatus", "minWeight", "maxWeight", "page", "rows"}));
}

void TestItems::itemValuesShownAndEdited_data()
{
    addReservedValues();
}

// A value from the list is shown as it stands, opens its editor whole and is
// saved whole.
void TestItems::itemValuesShownAndEdited()
{
    QFETCH(QString, value);
    babySet* page =
        shownItems({item(0), item(1, {{"TITLE", value}, {"OUTER_ID", value}, {"ITEM_SHORT_TITLE", value}})});
    auto* table = child<CTableWidget>(page, "morewidget");
    QCOMPARE(table->item(1, 1)->text(), value);
    QCOMPARE(tipShows(table->item(1, 1)->toolTip()), value);
    QCOMPARE(table->item(1, 2)->text(), value);
    QCOMPARE(plainOf(table->item(1, 5)->data(RichTextDelegate::RichTextRole).toString()), value);
    QCOMPARE(tipShows(table->item(1, 5)->toolTip()), value);

    QVERIFY(clickLink(table, 1, 5));
    auto* edit = child<QLineEdit>(page, "m_shortNameEdit");
    QTRY_VERIFY(edit->isVisible());
    QCOMPARE(edit->text(), value);
    child<QPushButton>(page, "boxOkBtn")->click();
    QTRY_COMPARE(m_service->count(kUpdate), 1);
    const RecordedRequest saved = m_service->requests(kUpdate).last();
    QCOMPARE(keysOf(saved), (QStringList{"itemIds", "property", "pvalue"}));
    QCOMPARE(saved.field("itemIds"), QStringLiteral("881"));
    QCOMPARE(saved.field("property"), QStringLiteral("ITEM_SHORT_TITLE"));
    QCOMPARE(saved.field("pvalue"), value);
}

void TestItems::itemLinkCells_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("sent");
    QTest::newRow("weight not set") << 4 << ""
                                    << ""
                                    << "1.5"
                                    << "ITEM_WEIGHT"
                                    << "1.5";
    QTest::newRow("weight") << 4 << "12.50"
                            << "12.50"
                            << ""
                            << "ITEM_WEIGHT"
                            << "12.50";
    QTest::newRow("weight cleared") << 4 << "0.25"
                                    << "0.25"
                                    << "\b\b\b\b"
                                    << "ITEM_WEIGHT"
                                    << "";
    QTest::newRow("short name not set opens empty") << 5 << ""
                                                    << ""
                                                    << "新名"
                                                    << "ITEM_SHORT_TITLE"
                                                    << "新名";
    QTest::newRow("short name with plus") << 5 << "A+B+C"
                                          << "A+B+C"
                                          << ""
                                          << "ITEM_SHORT_TITLE"
                                          << "A+B+C";
    QTest::newRow("short name of markup") << 5 << "<i>x</i>"
                                          << "<i>x</i>"
                                          << ""
                                          << "ITEM_SHORT_TITLE"
                                          << "<i>x</i>";
    QTest::newRow("short name that reads 未设置") << 5 << "未设置"
                                                  << "未设置"
                                                  << ""
                                                  << "ITEM_SHORT_TITLE"
                                                  << "未设置";
}

void TestItems::itemLinkCells()
{
    QFETCH(int, column);
    QFETCH(QString, stored);
    QFETCH(QString, opened);
    QFETCH(QString, typed);
    QFETCH(QString, property);
    QFETCH(QString, sent);
    const char* key = column == 4 ? "ITEM_WEIGHT" : "ITEM_SHORT_TITLE";
    babySet* page = shownItems({item(0), item(1), item(2, {{QLatin1String(key), stored}})});
    auto* table = child<CTableWidget>(page, "morewidget");
    QVERIFY(clickLink(table, 2, column));
    auto* box = child<QDialog>(page, "m_editBox");
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->size(), QSize(240, 50));
    QLineEdit* edit = child<QLineEdit>(page, column == 4 ? "m_weightEdit" : "m_shortNameEdit");
    QLineEdit* other = child<QLineEdit>(page, column == 4 ? "m_shortNameEdit" : "m_weightEdit");
    QVERIFY(edit->isVisible());
    QVERIFY(!other->isVisible());
    QCOMPARE(edit->text(), opened);
    edit->end(false);
    typeText(edit, typed);
    child<QPushButton>(page, "boxOkBtn")->click();
    QTRY_COMPARE(m_service->count(kUpdate), 1);
    QVERIFY(!box->isVisible());
    const RecordedRequest saved = m_service->requests(kUpdate).last();
    QCOMPARE(saved.field("itemIds"), QStringLiteral("882"));
    QCOMPARE(saved.field("property"), property);
    QCOMPARE(saved.field("pvalue"), sent);
    // The list comes again, on the same search and page.
    QTRY_COMPARE(m_service->count(kQuery), 2);
    QCOMPARE(m_service->requests(kQuery).last().body, m_service->requests(kQuery).first().body);

    // Cancelled, the box comes back with the list's value, not the one typed.
    QVERIFY(clickLink(table, 2, column));
    QTRY_VERIFY(box->isVisible());
    typeText(edit, "9");
    child<QPushButton>(page, "boxCancelBtn")->click();
    QVERIFY(!box->isVisible());
    QVERIFY(clickLink(table, 2, column));
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(edit->text(), opened);
}

void TestItems::shortNameEditorChecks()
{
    babySet* page = shownItems({item(0)});
    auto* table = child<CTableWidget>(page, "morewidget");
    QVERIFY(clickLink(table, 0, 5));
    auto* edit = child<QLineEdit>(page, "m_shortNameEdit");
    QTRY_VERIFY(edit->isVisible());
    edit->clear();
    typeText(edit, QStringLiteral("一二三四五六七八九"));
    QCOMPARE(edit->text(), QStringLiteral("一二三四五六七八"));
    edit->clear();
    child<QPushButton>(page, "boxOkBtn")->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, QStringLiteral("宝贝简称不能为空或超过8个汉字！"));
    QVERIFY(child<QDialog>(page, "m_editBox")->isVisible());
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kUpdate), 0);
}

void TestItems::weightValidator_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("five digits") << "12345"
                                 << "12345";
    QTest::newRow("a sixth digit") << "123456"
                                   << "12345";
    QTest::newRow("two decimals") << "12345.67"
                                  << "12345.67";
    QTest::newRow("a third decimal") << "1.234"
                                     << "1.23";
    QTest::newRow("one decimal, unfinished") << "1.5"
                                             << "1.5";
    QTest::newRow("letters and signs") << "a-1,2b"
                                       << "12";
    QTest::newRow("a second point") << "1.2.3"
                                    << "1.23";
}

// Every weight and size field takes the same input: the filters and editor of
// the items page, the batch dialog, the materials page's filters and box, and
// the add dialog's weight and size fields.
void TestItems::weightValidator()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    auto* items = new babySet;
    auto* materialsPage = new packageSet;
    auto* batch = new ModifyBabyInfo(nullptr, QStringLiteral("1"), 1);
    auto* add = new AddMaterial_CBS(nullptr);
    m_widgets << items << materialsPage << batch << add;
    const QList<QLineEdit*> fields{child<QLineEdit>(items, "babyMinWeightEdit"),
                                   child<QLineEdit>(items, "babyMaxWeightEdit"),
                                   child<QLineEdit>(items, "m_weightEdit"),
                                   child<QLineEdit>(batch, "m_valueEdit"),
                                   child<QLineEdit>(materialsPage, "m_MinWeight_lineEdit"),
                                   child<QLineEdit>(materialsPage, "m_MaxWeight_lineEdit"),
                                   child<QLineEdit>(materialsPage, "m_pValueEdit"),
                                   child<QLineEdit>(materialsPage, "m_pWidthEdit"),
                                   child<QLineEdit>(materialsPage, "m_pHeightEdit"),
                                   child<QLineEdit>(add, "weightEdit"),
                                   child<QLineEdit>(add, "lengthEdit"),
                                   child<QLineEdit>(add, "widthEdit"),
                                   child<QLineEdit>(add, "heightEdit")};
    for (QLineEdit* field : fields) {
        typeText(field, typed);
        QVERIFY2(field->text() == kept, qPrintable(field->objectName() + QStringLiteral(": ") + field->text()));
    }
}

void TestItems::noShopSendsNothing()
{
    fillShopCache({});
    auto* page = new babySet;
    m_widgets << page;
    page->show();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, QStringLiteral("请添先加店铺！"));
    for (const char* name : {"m_QueryBtn", "m_ResetBtn", "syncGoods"})
        child<QPushButton>(page, name)->click();
    QTRY_COMPARE(m_boxes->count(), 4);
    // Nor does a new page size send anything before a search.
    auto* sizes = page->findChild<QComboBox*>("count_comboBox");
    QVERIFY(sizes);
    sizes->setCurrentIndex(1);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);
    fillShopCache(QJsonArray{QJsonObject{{"ID", "3001"}, {"SHOPNAME", "示例旗舰店"}},
                             QJsonObject{{"ID", "3002"}, {"SHOPNAME", "示例杂货铺"}}});
}

void TestItems::pullThenPaging_data()
{
    QTest::addColumn<ScriptedReply>("pullReply");
    QTest::addColumn<QString>("message");
    QTest::newRow("pulled") << ScriptedReply::success(QJsonObject{{"MSG", "同步完成，共12个"}}) << "同步完成，共12个";
    QTest::newRow("refused") << ScriptedReply::error("店铺授权已过期") << "店铺授权已过期";
    QTest::newRow("no answer") << ScriptedReply::httpStatus(500) << "";
}

// The pull goes with its own body; paging afterwards lists the last search.
void TestItems::pullThenPaging()
{
    QFETCH(ScriptedReply, pullReply);
    QFETCH(QString, message);
    babySet* page = shownItems(items(3), 4);
    child<QComboBox>(page, "babyStatusCombox")->setCurrentIndex(1);
    child<QLineEdit>(page, "babyNameEdit")->setText("T恤");
    m_service->setReply(kPull, pullReply);
    auto* pull = child<QPushButton>(page, "syncGoods");
    pull->click();
    QVERIFY(!pull->isEnabled());
    QTRY_COMPARE(m_service->count(kPull), 1);
    QCOMPARE(m_service->requests(kPull).first().body, QByteArray("shopId=3001&type=onsale&page=1&rows=50&"));
    QTRY_VERIFY(pull->isEnabled());
    const bool pulled = message == QStringLiteral("同步完成，共12个");
    if (!message.isEmpty()) {
        QTRY_COMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().title, pulled ? QStringLiteral("提示信息") : QStringLiteral("信息提示"));
        QCOMPARE(m_boxes->last().text, message);
    }
    // After its box, a successful pull lists the shop again with the filters.
    QTRY_COMPARE(m_service->count(kQuery), pulled ? 2 : 1);
    const int lists = m_service->count(kQuery);

    auto* next = page->findChild<QPushButton*>("m_nextBtn");
    QVERIFY(next);
    next->click();
    QTRY_COMPARE(m_service->count(kQuery), lists + 1);
    const RecordedRequest paged = m_service->last();
    QCOMPARE(paged.path, QStringLiteral("/queryItemShopItem.aspx"));
    QCOMPARE(paged.field("shopIds"), QStringLiteral("3001"));
    QCOMPARE(paged.field("title"), pulled ? QStringLiteral("T恤") : QString());
    QCOMPARE(paged.field("page"), QStringLiteral("2"));
}

void TestItems::itemReplies_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("listedAgain");
    QTest::newRow("saved") << ScriptedReply::success(QJsonObject()) << "" << true;
    QTest::newRow("refused") << ScriptedReply::error("重量超出范围") << "重量超出范围" << false;
    QTest::newRow("refused with markup") << ScriptedReply::error("<b>不行</b>") << "<b>不行</b>" << false;
    QTest::newRow("another word") << ScriptedReply::json(QByteArray(R"({"RESULT":"fail","DATA":{}})")) << "" << false;
    QTest::newRow("no answer") << ScriptedReply::httpStatus(502) << "*" << false;
}

// A change's answer: saved lists again; refused says why and keeps the list.
void TestItems::itemReplies()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    QFETCH(bool, listedAgain);
    babySet* page = shownItems(items(2));
    m_service->setReply(kUpdate, reply.delayed(100));
    auto* table = child<CTableWidget>(page, "morewidget");
    QVERIFY(clickLink(table, 1, 4));
    auto* save = child<QPushButton>(page, "boxOkBtn");
    QTRY_VERIFY(save->isVisible());
    save->click();
    QVERIFY(!save->isEnabled());
    QTRY_VERIFY(save->isEnabled());
    if (message == QLatin1String("*")) {
        QTRY_COMPARE(m_boxes->count(), 1);
    } else if (!message.isEmpty()) {
        QTRY_COMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
        QCOMPARE(tipShows(m_boxes->last().text), message);
    }
    if (listedAgain)
        QTRY_COMPARE(m_service->count(kQuery), 2);
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kQuery), listedAgain ? 2 : 1);
    QCOMPARE(table->rowCount(), 2);
}

void TestItems::batchBodies_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("title");
    QTest::newRow("short names") << 0 << "夏季款"
                                 << QByteArray("&itemIds=880,882,883&property=ITEM_SHORT_TITLE&pvalue=夏季款")
                                 << "宝贝简称批量设置";
    QTest::newRow("short names with signs")
        << 0 << "a&b=c+d" << QByteArray("&itemIds=880,882,883&property=ITEM_SHORT_TITLE&pvalue=a%26b%3Dc%2Bd")
        << "宝贝简称批量设置";
    QTest::newRow("weights, one decimal as typed")
        << 1 << "1.5" << QByteArray("&itemIds=880,882,883&property=ITEM_WEIGHT&pvalue=1.5") << "宝贝重量批量设置";
}

void TestItems::batchBodies()
{
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(QByteArray, body);
    QFETCH(QString, title);
    babySet* page = shownItems(items(5));
    auto* table = child<CTableWidget>(page, "morewidget");
    for (int row : {0, 2, 3})
        table->item(row, 0)->setCheckState(Qt::Checked);
    child<QPushButton>(page, mode == 0 ? "modifyShortNames" : "modifyWeights")->click();
    QPointer<ModifyBabyInfo> dialog = takeDialog<ModifyBabyInfo>(page);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(dialog->size(), QSize(370, 180));
    QSignalSpy saved(dialog.data(), &ModifyBabyInfo::sendSaveFinished);
    typeText(child<QLineEdit>(dialog, "m_valueEdit"), typed);
    child<QPushButton>(dialog, "saveButton")->click();
    QTRY_COMPARE(m_service->count(kUpdate), 1);
    QCOMPARE(m_service->requests(kUpdate).first().body, body);
    // Saved: the page lists again, and the dialog is gone.
    QTRY_VERIFY(!dialog);
    QCOMPARE(saved.count(), 1);
    QTRY_COMPARE(m_service->count(kQuery), 2);
}

void TestItems::batchChecksAndAnswers_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("short names, empty") << 0 << ScriptedReply() << "宝贝简称为空或超过8个汉字！";
    QTest::newRow("weights, empty") << 1 << ScriptedReply() << "宝贝数量为空或格式不正确！";
    QTest::newRow("short names, refused") << 0 << ScriptedReply::error("简称含敏感词") << "简称含敏感词";
    QTest::newRow("short names, another word")
        << 0 << ScriptedReply::json(QByteArray(R"({"RESULT":"fail"})")) << "批量修改简称失败！";
    QTest::newRow("weights, another word")
        << 1 << ScriptedReply::json(QByteArray(R"({"RESULT":"fail"})")) << "批量修改重量失败！";
}

void TestItems::batchChecksAndAnswers()
{
    QFETCH(int, mode);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    babySet* page = shownItems(items(3));
    // Nothing ticked: no dialog.
    child<QPushButton>(page, mode == 0 ? "modifyShortNames" : "modifyWeights")->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("请选择要修改的宝贝"));
    QVERIFY(page->findChildren<ModifyBabyInfo*>().isEmpty());
    m_boxes->clear();

    child<CTableWidget>(page, "morewidget")->item(1, 0)->setCheckState(Qt::Checked);
    child<QPushButton>(page, mode == 0 ? "modifyShortNames" : "modifyWeights")->click();
    QPointer<ModifyBabyInfo> dialog = takeDialog<ModifyBabyInfo>(page);
    QVERIFY(dialog);
    const bool typedNothing = reply.body.isEmpty();
    if (!typedNothing) {
        m_service->setReply(kUpdate, reply);
        typeText(child<QLineEdit>(dialog, "m_valueEdit"), mode == 0 ? "新简称" : "2.00");
    }
    child<QPushButton>(dialog, "saveButton")->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, message);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kUpdate), typedNothing ? 0 : 1);
    QVERIFY(dialog && dialog->isVisible());
    QTRY_VERIFY(child<QPushButton>(dialog, "saveButton")->isEnabled());
    QCOMPARE(m_service->count(kQuery), 1);
    // Closed without saving, it goes.
    child<QPushButton>(dialog, "cancelButton")->click();
    QTRY_VERIFY(!dialog);
}

void TestItems::searchAndResetStartOnPageOne_data()
{
    QTest::addColumn<QString>("pageKind");
    QTest::addColumn<QString>("button");
    QTest::newRow("items, search") << "items"
                                   << "m_QueryBtn";
    QTest::newRow("items, reset") << "items"
                                  << "m_ResetBtn";
    QTest::newRow("materials, search") << "materials"
                                       << "m_QueryBtn";
    QTest::newRow("materials, reset") << "materials"
                                      << "m_ResetBtn";
}

void TestItems::searchAndResetStartOnPageOne()
{
    QFETCH(QString, pageKind);
    QFETCH(QString, button);
    const bool itemsPage = pageKind == QLatin1String("items");
    QWidget* page = itemsPage ? static_cast<QWidget*>(shownItems(items(3), 5))
                              : static_cast<QWidget*>(shownMaterials(materials({1, 2, 3}), 5));
    const QString action = itemsPage ? kQuery : kMaterials;
    auto* next = page->findChild<QPushButton*>("m_nextBtn");
    QVERIFY(next);
    next->click();
    QTRY_COMPARE(m_service->count(action), 2);
    next->click();
    QTRY_COMPARE(m_service->count(action), 3);
    QCOMPARE(m_service->last().field("page"), QStringLiteral("3"));
    auto* sizes = page->findChild<QComboBox*>("count_comboBox");
    sizes->setCurrentIndex(1); // a size change starts on page 1 by itself
    QTRY_COMPARE(m_service->count(action), 4);
    next->click();
    QTRY_COMPARE(m_service->count(action), 5);
    QCOMPARE(m_service->last().field("page"), QStringLiteral("2"));

    child<QPushButton>(page, button.toLatin1().constData())->click();
    QTRY_COMPARE(m_service->count(action), 6);
    QCOMPARE(m_service->last().field("page"), QStringLiteral("1"));
    QCOMPARE(m_service->last().field("rows"), QStringLiteral("100"));
    QCOMPARE(page->findChild<QLineEdit*>("page_lineEdit")->text(), QStringLiteral("1"));
}

void TestItems::lastListRequestDecides_data()
{
    QTest::addColumn<QString>("pageKind");
    QTest::newRow("items") << "items";
    QTest::newRow("materials") << "materials";
}

void TestItems::lastListRequestDecides()
{
    QFETCH(QString, pageKind);
    const bool itemsPage = pageKind == QLatin1String("items");
    QWidget* page = itemsPage ? static_cast<QWidget*>(shownItems(items(3)))
                              : static_cast<QWidget*>(shownMaterials(materials({1, 2, 3})));
    const QString action = itemsPage ? kQuery : kMaterials;
    auto* table = child<CTableWidget>(page, "morewidget");
    // The first search's answer comes after the second's: it is held until
    // the second's is shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    const auto held = [answer] { return *answer; };
    if (itemsPage) {
        m_service->queueReply(action, itemList(items(7)).heldUntil(held));
        m_service->queueReply(action, itemList(items(2)));
    } else {
        m_service->queueReply(action, materialList(materials({1, 2, 3, 4, 5, 6, 7})).heldUntil(held));
        m_service->queueReply(action, materialList(materials({8, 9})));
    }
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(action), 2);
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(table->rowCount(), 2);
    *answer = true;
    QTRY_VERIFY(testkit::transfersDone(page));  // the late answer is in and handled
    QCOMPARE(table->rowCount(), 2);
}

// ---------------------------------------------------------------- packing materials

void TestItems::materialsFirstShowBody_data()
{
    QTest::addColumn<int>("sort");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("all sorts") << 0 << QByteArray("materialName=&minWeiht=&maxWeiht=&materialNumber=&page=1&rows=50&");
    QTest::newRow("cartons")
        << 2 << QByteArray("materialName=&minWeiht=&maxWeiht=&materialSort=纸箱类&materialNumber=&page=1&rows=50&");
}

void TestItems::materialsFirstShowBody()
{
    QFETCH(int, sort);
    QFETCH(QByteArray, body);
    auto* page = new packageSet;
    m_widgets << page;
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);
    page->show();
    QTRY_COMPARE(m_service->count(kMaterials), 1);
    QCOMPARE(m_service->last().path, QStringLiteral("/queryMaterialsFenyeShopMaterials.aspx"));
    QCOMPARE(m_service->last().body, QByteArray("materialName=&minWeiht=&maxWeiht=&materialNumber=&page=1&rows=50&"));
    auto* sorts = child<QComboBox>(page, "m_packageType_comboBox");
    QCOMPARE(sorts->count(), 4);
    sorts->setCurrentIndex(sort);
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kMaterials), 2);
    QCOMPARE(m_service->last().body, body);
}

void TestItems::materialRows()
{
    const QJsonArray list{material(12), material(15, {{"IS_DEFAULT", "1"}}), material(16, {{"IS_DEFAULT", ""}}),
                          material(17, {{"REMARK", "<i>易碎</i>"}})};
    packageSet* page = shownMaterials(list);
    auto* table = child<CTableWidget>(page, "morewidget");
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(
        headers,
        (QStringList{"", "包材名称", "包材编码", "重量（kg）", "尺寸（长*宽*高）cm³", "包装分类", "备注", "操作"}));
    QVERIFY(table->headCheckable());
    QCOMPARE(table->columnWidth(1), (page->width() - 50) / 7);
    QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("12+0"));
    QCOMPARE(table->item(1, 0)->data(Qt::UserRole).toString(), QStringLiteral("15+1"));
    const auto rich = [&](int row, int column) {
        return plainOf(table->item(row, column)->data(RichTextDelegate::RichTextRole).toString()).trimmed();
    };
    QCOMPARE(rich(0, 1), QStringLiteral("纸箱12"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("ZX-12"));
    QCOMPARE(rich(0, 3), QStringLiteral("0.12"));
    QCOMPARE(rich(0, 4), QStringLiteral("30*20*10"));
    QCOMPARE(table->item(0, 5)->text(), QStringLiteral("纸箱类"));
    QCOMPARE(rich(0, 7), QStringLiteral("设为默认包材"));
    QVERIFY(linkPoint(table, 0, 7).x() >= 0);
    QCOMPARE(rich(1, 7), QStringLiteral("默认包材"));
    QCOMPARE(linkPoint(table, 1, 7).x(), -1); // no link on the default
    QCOMPARE(rich(2, 7), QStringLiteral("默认包材"));
    QCOMPARE(table->item(3, 6)->text(), QStringLiteral("<i>易碎</i>"));
    QCOMPARE(tipShows(table->item(3, 6)->toolTip()), QStringLiteral("<i>易碎</i>"));
    QCOMPARE(plainOf(child<QLabel>(page, "m_PackageCount_label_4")->text()), QStringLiteral("共 4 条包材"));
    QCOMPARE(table->currentRow(), 0);
}

void TestItems::materialValuesArriveIntact_data()
{
    addReservedValues();
}

void TestItems::materialValuesArriveIntact()
{
    QFETCH(QString, value);
    packageSet* page = shownMaterials({material(12, {{"MATERIAL_NAME", value}, {"MATERIAL_NUMBER", value}})});
    auto* table = child<CTableWidget>(page, "morewidget");
    QCOMPARE(plainOf(table->item(0, 1)->data(RichTextDelegate::RichTextRole).toString()).trimmed(), value);
    QCOMPARE(table->item(0, 2)->text(), value);

    child<QLineEdit>(page, "m_PackageName_lineEdit")->setText(value);
    child<QLineEdit>(page, "m_PackageEncod_lineEdit")->setText(value);
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kMaterials), 2);
    QCOMPARE(m_service->last().field("materialName"), value);
    QCOMPARE(m_service->last().field("materialNumber"), value);
    QTRY_COMPARE(table->rowCount(), 1);

    QVERIFY(clickLink(table, 0, 1));
    auto* edit = child<QLineEdit>(page, "m_pValueEdit");
    QTRY_VERIFY(edit->isVisible());
    QCOMPARE(edit->text(), value);
    child<QPushButton>(page, "boxOkBtn")->click();
    QTRY_COMPARE(m_service->count(kNameWeight), 1);
    QCOMPARE(keysOf(m_service->requests(kNameWeight).first()), (QStringList{"id", "flag", "value"}));
    QCOMPARE(m_service->requests(kNameWeight).first().field("value"), value);
}

void TestItems::materialEditBox_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QSize>("boxSize");
    QTest::newRow("name") << 1 << "加厚" << kNameWeight << QByteArray("id=15&flag=2&value=纸箱15加厚")
                          << QSize(240, 50);
    QTest::newRow("weight") << 3 << "\b5" << kNameWeight << QByteArray("id=15&flag=1&value=0.15") << QSize(240, 50);
    QTest::newRow("size") << 4 << "5" << kSize
                          << QByteArray("id=15&materialLength=305&materialWidth=20&materialHeight=10")
                          << QSize(270, 120);
}

void TestItems::materialEditBox()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, action);
    QFETCH(QByteArray, body);
    QFETCH(QSize, boxSize);
    packageSet* page = shownMaterials({material(12), material(15)});
    auto* table = child<CTableWidget>(page, "morewidget");
    QVERIFY(clickLink(table, 1, column));
    auto* box = child<QDialog>(page, "m_pEditBox");
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->size(), boxSize);
    auto* value = child<QLineEdit>(page, "m_pValueEdit");
    QCOMPARE(child<QLineEdit>(page, "m_pWidthEdit")->isVisible(), column == 4);
    if (column == 4) {
        QCOMPARE(value->text(), QStringLiteral("30"));
        QCOMPARE(child<QLineEdit>(page, "m_pWidthEdit")->text(), QStringLiteral("20"));
        QCOMPARE(child<QLineEdit>(page, "m_pHeightEdit")->text(), QStringLiteral("10"));
    }
    value->end(false);
    typeText(value, typed);
    child<QPushButton>(page, "boxOkBtn")->click();
    QTRY_COMPARE(m_service->count(action), 1);
    QCOMPARE(m_service->requests(action).first().body, body);
    QVERIFY(!box->isVisible());
    QTRY_COMPARE(m_service->count(kMaterials), 2);

    // The set-default link sends at once, without asking.
    QVERIFY(clickLink(table, 0, 7));
    QTRY_COMPARE(m_service->count(kSetDefault), 1);
    QCOMPARE(m_service->requests(kSetDefault).first().body, QByteArray("ids=12"));
    QCOMPARE(m_boxes->count(), 0);
    QTRY_COMPARE(m_service->count(kMaterials), 3);
}

void TestItems::materialEditChecks_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("message");
    QTest::newRow("name") << 1 << "m_pValueEdit"
                          << "包材名称不能为空！";
    QTest::newRow("weight") << 3 << "m_pValueEdit"
                            << "包材重量不能为空！";
    QTest::newRow("length") << 4 << "m_pValueEdit"
                            << "包材长度不能为空！";
    QTest::newRow("width") << 4 << "m_pWidthEdit"
                           << "包材宽度不能为空！";
    QTest::newRow("height") << 4 << "m_pHeightEdit"
                            << "包材高度不能为空！";
}

void TestItems::materialEditChecks()
{
    QFETCH(int, column);
    QFETCH(QString, emptied);
    QFETCH(QString, message);
    packageSet* page = shownMaterials({material(12)});
    QVERIFY(clickLink(child<CTableWidget>(page, "morewidget"), 0, column));
    auto* box = child<QDialog>(page, "m_pEditBox");
    QTRY_VERIFY(box->isVisible());
    child<QLineEdit>(page, emptied.toLatin1().constData())->clear();
    child<QPushButton>(page, "boxOkBtn")->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, message);
    QVERIFY(box->isVisible());
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kNameWeight) + m_service->count(kSize), 0);
}

void TestItems::deleteRules()
{
    packageSet* page = shownMaterials(
        {material(12), material(13, {{"IS_DEFAULT", "1"}}), material(15), material(16, {{"IS_DEFAULT", ""}})});
    auto* table = child<CTableWidget>(page, "morewidget");
    auto* remove = child<QPushButton>(page, "m_DeletePackageBtn");
    remove->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("请选择要删除的包材！"));

    // Three ticked, the default among them: nothing goes, the ticks stay.
    for (int row : {0, 1, 2})
        table->item(row, 0)->setCheckState(Qt::Checked);
    remove->click();
    QTRY_COMPARE(m_boxes->count(), 2);
    QCOMPARE(m_boxes->last().text, QStringLiteral("默认包材不能被删除，请重新选择！"));
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Checked);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kDelete), 0);

    table->item(1, 0)->setCheckState(Qt::Unchecked);
    remove->click();
    QTRY_COMPARE(m_service->count(kDelete), 1);
    QCOMPARE(m_service->requests(kDelete).first().body, QByteArray("ids=12,15"));
    QTRY_COMPARE(m_service->count(kMaterials), 2);
    QTRY_VERIFY(remove->isEnabled());

    // A default without its flag text is deleted like any other.
    QTRY_COMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
    table->item(3, 0)->setCheckState(Qt::Checked);
    remove->click();
    QTRY_COMPARE(m_service->count(kDelete), 2);
    QCOMPARE(m_service->requests(kDelete).last().body, QByteArray("ids=16"));
}

void TestItems::batchValuesArriveIntact_data()
{
    addReservedValues();
}

void TestItems::batchValuesArriveIntact()
{
    QFETCH(QString, value);
    auto* dialog = new ModifyBabyInfo(nullptr, QStringLiteral("880,881"), 0);
    m_widgets << dialog;
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    typeText(child<QLineEdit>(dialog, "m_valueEdit"), value);
    QCOMPARE(child<QLineEdit>(dialog, "m_valueEdit")->text(), value);
    child<QPushButton>(dialog, "saveButton")->click();
    QTRY_COMPARE(m_service->count(kUpdate), 1);
    const RecordedRequest saved = m_service->requests(kUpdate).first();
    QVERIFY(saved.body.startsWith("&itemIds=880,881&property=ITEM_SHORT_TITLE&pvalue="));
    QCOMPARE(saved.field("pvalue"), value);
}

void TestItems::changeFailures_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    const ScriptedReply otherWord = ScriptedReply::json(QByteArray(R"({"RESULT":"fail","DATA":{"MSG":"x"}})"));
    QTest::newRow("delete, another word") << "delete" << otherWord << "删除包材失败！";
    QTest::newRow("default, another word") << "default" << otherWord << "设置默认包材失败！";
    QTest::newRow("name, another word") << "name" << otherWord << "保存失败！";
    QTest::newRow("size, another word") << "size" << otherWord << "保存失败！";
    QTest::newRow("delete, refused") << "delete" << ScriptedReply::error("包材已被使用") << "包材已被使用";
    QTest::newRow("default, refused") << "default" << ScriptedReply::error("<b>忙</b>") << "<b>忙</b>";
    QTest::newRow("size, refused") << "size" << ScriptedReply::error("尺寸不合理") << "尺寸不合理";
}

void TestItems::changeFailures()
{
    QFETCH(QString, change);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    packageSet* page = shownMaterials({material(12), material(15)});
    auto* table = child<CTableWidget>(page, "morewidget");
    QString action;
    if (change == QLatin1String("delete")) {
        action = kDelete;
        m_service->setReply(action, reply);
        table->item(1, 0)->setCheckState(Qt::Checked);
        child<QPushButton>(page, "m_DeletePackageBtn")->click();
    } else if (change == QLatin1String("default")) {
        action = kSetDefault;
        m_service->setReply(action, reply);
        QVERIFY(clickLink(table, 1, 7));
    } else {
        action = change == QLatin1String("name") ? kNameWeight : kSize;
        m_service->setReply(action, reply);
        QVERIFY(clickLink(table, 1, change == QLatin1String("name") ? 1 : 4));
        QTRY_VERIFY(child<QDialog>(page, "m_pEditBox")->isVisible());
        child<QPushButton>(page, "boxOkBtn")->click();
    }
    QTRY_COMPARE(m_service->count(action), 1);
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(tipShows(m_boxes->last().text), message);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kMaterials), 1);
    QCOMPARE(table->rowCount(), 2);
}

void TestItems::addDialogChecks_data()
{
    // name, code, weight, length, width, height, message
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message");
    QTest::newRow("all empty") << QStringList{"", "", "", "", "", ""} << "包材名称不能为空！";
    QTest::newRow("no code yet") << QStringList{"  ", "", "1", "1", "1", "1"} << "包材编码不能为空！";
    QTest::newRow("code of 20") << QStringList{"箱", "12345678901234567890", "1", "1", "1", "1"}
                                << "包材编码长度只能小于20！";
    QTest::newRow("no weight") << QStringList{"箱", "BC1", "", "1", "1", "1"} << "包材重量不能为空或格式不正确！";
    QTest::newRow("no length") << QStringList{"箱", "BC1", "1", "", "1", "1"} << "长度不能为空或格式不正确！";
    QTest::newRow("no width") << QStringList{"箱", "BC1", "1", "1", "", "1"} << "宽度不能为空或格式不正确！";
    QTest::newRow("no height") << QStringList{"箱", "BC1", "1", "1", "1", ""} << "高度不能为空或格式不正确！";
    QTest::newRow("code of 19 passes") << QStringList{"箱", "1234567890123456789", "1", "1", "1", "1"} << "";
}

void TestItems::addDialogChecks()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    m_service->setReply(kCode, ScriptedReply::silent());
    auto* dialog = new AddMaterial_CBS(nullptr);
    m_widgets << dialog;
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    QTRY_COMPARE(m_service->count(kCode), 1);
    const char* names[] = {"nameEdit", "codeEdit", "weightEdit", "lengthEdit", "widthEdit", "heightEdit"};
    for (int i = 0; i < 6; ++i)
        child<QLineEdit>(dialog, names[i])->setText(fields.at(i));
    child<QPushButton>(dialog, "saveButton")->click();
    if (message.isEmpty()) {
        QTRY_COMPARE(m_service->count(kAdd), 1);
        QCOMPARE(m_service->last().field("materialNumber"), fields.at(1));
        return;
    }
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, message);
    QVERIFY(quietBut(m_service, kCode));
    QCOMPARE(m_service->count(kAdd), 0);
    QVERIFY(dialog->isVisible());
}

void TestItems::addDialogBodyAndAnswers_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("added") << ScriptedReply::success(QJsonObject()) << "";
    QTest::newRow("refused") << ScriptedReply::error("编码重复") << "编码重复";
    QTest::newRow("another word") << ScriptedReply::json(QByteArray(R"({"RESULT":"fail"})")) << "添加包材失败！";
}

void TestItems::addDialogBodyAndAnswers()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    packageSet* page = shownMaterials({material(12)});
    m_service->setReply(kAdd, reply);
    child<QPushButton>(page, "m_AddPackageBtn")->click();
    QPointer<AddMaterial_CBS> dialog = takeDialog<AddMaterial_CBS>(page);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("添加包装材料"));
    QCOMPARE(dialog->size(), QSize(370, 350));
    QSignalSpy added(dialog.data(), &AddMaterial_CBS::sendAddMaterialFinished);
    auto* code = child<QLineEdit>(dialog, "codeEdit");
    QVERIFY(!code->isEnabled());
    QTRY_COMPARE(code->text(), QStringLiteral("BC0001"));
    QCOMPARE(m_service->requests(kCode).first().body, QByteArray());
    child<QLineEdit>(dialog, "nameEdit")->setText("新纸箱");
    child<QComboBox>(dialog, "sortBox")->setCurrentIndex(1);
    typeText(child<QLineEdit>(dialog, "weightEdit"), "0.25");
    typeText(child<QLineEdit>(dialog, "lengthEdit"), "30");
    typeText(child<QLineEdit>(dialog, "widthEdit"), "20");
    typeText(child<QLineEdit>(dialog, "heightEdit"), "10");
    child<QPushButton>(dialog, "saveButton")->click();
    QTRY_COMPARE(m_service->count(kAdd), 1);
    QCOMPARE(m_service->requests(kAdd).first().body,
             QByteArray("materialName=新纸箱&materialNumber=BC0001&materialSort=纸箱类&materialWeight=0.25"
                        "&materialLength=30&materialWidth=20&materialHeight=10&remark="));
    if (message.isEmpty()) {
        QTRY_VERIFY(!dialog);
        QCOMPARE(added.count(), 1);
        QTRY_COMPARE(m_service->count(kMaterials), 2);
        return;
    }
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, message);
    QVERIFY(dialog->isVisible());
    QCOMPARE(child<QLineEdit>(dialog, "nameEdit")->text(), QStringLiteral("新纸箱"));
    QCOMPARE(added.count(), 0);
    QCOMPARE(m_service->count(kMaterials), 1);
    // Cancel closes it, and it goes.
    child<QPushButton>(dialog, "cancelButton")->click();
    QTRY_VERIFY(!dialog);
}

void TestItems::addDialogValuesArriveIntact_data()
{
    addReservedValues();
}

void TestItems::addDialogValuesArriveIntact()
{
    QFETCH(QString, value);
    auto* dialog = new AddMaterial_CBS(nullptr);
    m_widgets << dialog;
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    QTRY_COMPARE(child<QLineEdit>(dialog, "codeEdit")->text(), QStringLiteral("BC0001"));
    child<QLineEdit>(dialog, "nameEdit")->setText(value);
    child<QPlainTextEdit>(dialog, "remarkEdit")->setPlainText(value + QStringLiteral("\n第二行"));
    for (const char* name : {"weightEdit", "lengthEdit", "widthEdit", "heightEdit"})
        child<QLineEdit>(dialog, name)->setText("1");
    child<QPushButton>(dialog, "saveButton")->click();
    QTRY_COMPARE(m_service->count(kAdd), 1);
    QCOMPARE(m_service->last().field("materialName"), value);
    QCOMPARE(m_service->last().field("remark"), value + QStringLiteral("\n第二行"));
    QCOMPARE(keysOf(m_service->last()),
             (QStringList{"materialName", "materialNumber", "materialSort", "materialWeight", "materialLength",
                          "materialWidth", "materialHeight", "remark"}));
}

// ---------------------------------------------------------------- one click, one request

void TestItems::doubleClickSendsOnce_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("batch 保存") << "batch";
    QTest::newRow("add 保存") << "add";
    QTest::newRow("删除") << "delete";
    QTest::newRow("设为默认包材") << "default";
    QTest::newRow("同步平台商品") << "pull";
}

void TestItems::doubleClickSendsOnce()
{
    QFETCH(QString, control);
    for (const char* action : {kUpdate, kAdd, kDelete, kSetDefault, kPull})
        m_service->setReply(action, ScriptedReply::success(QJsonObject{{"MSG", "好"}}).delayed(300));
    QString action;
    // Each saves, then lists again once its reply is in.
    const char* list = kMaterials;
    int lists = 0;
    if (control == QLatin1String("batch") || control == QLatin1String("pull")) {
        babySet* page = shownItems(items(3));
        list = kQuery;
        lists = m_service->count(list);
        if (control == QLatin1String("pull")) {
            action = kPull;
            doubleClick(child<QPushButton>(page, "syncGoods"));
        } else {
            action = kUpdate;
            child<CTableWidget>(page, "morewidget")->item(0, 0)->setCheckState(Qt::Checked);
            child<QPushButton>(page, "modifyWeights")->click();
            ModifyBabyInfo* dialog = takeDialog<ModifyBabyInfo>(page);
            typeText(child<QLineEdit>(dialog, "m_valueEdit"), "2");
            doubleClick(child<QPushButton>(dialog, "saveButton"));
        }
    } else {
        packageSet* page = shownMaterials({material(12), material(15)});
        lists = m_service->count(list);
        auto* table = child<CTableWidget>(page, "morewidget");
        if (control == QLatin1String("add")) {
            action = kAdd;
            child<QPushButton>(page, "m_AddPackageBtn")->click();
            AddMaterial_CBS* dialog = takeDialog<AddMaterial_CBS>(page);
            QTRY_COMPARE(child<QLineEdit>(dialog, "codeEdit")->text(), QStringLiteral("BC0001"));
            for (const char* name : {"nameEdit", "weightEdit", "lengthEdit", "widthEdit", "heightEdit"})
                child<QLineEdit>(dialog, name)->setText("1");
            doubleClick(child<QPushButton>(dialog, "saveButton"));
        } else if (control == QLatin1String("delete")) {
            action = kDelete;
            table->item(1, 0)->setCheckState(Qt::Checked);
            doubleClick(child<QPushButton>(page, "m_DeletePackageBtn"));
        } else {
            action = kSetDefault;
            const QPoint point = linkPoint(table, 1, 7);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, point);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        }
    }
    QTRY_COMPARE(m_service->count(action), 1);
    // The list that follows the reply is in: a second save would have come
    // before it.
    QTRY_COMPARE(m_service->count(list), lists + 1);
    QCOMPARE(m_service->count(action), 1);
}

// ---------------------------------------------------------------- shell, figures and pictures

void TestItems::pageTableRows()
{
    QStringList built;
    for (const ZORVA::gui::PageEntry& entry : ZORVA::gui::pageTable()) {
        if (entry.top != 4)
            continue;
        QWidget* page = ZORVA::gui::createPage(entry, ZORVA::gui::PageContext{});
        m_widgets << page;
        built << QString::fromLatin1(entry.code) + QLatin1Char(' ') + QString::fromUtf8(entry.caption)
                + QLatin1Char(' ') + QString::fromLatin1(page->metaObject()->className());
    }
    QCOMPARE(built,
             (QStringList{"407 宝贝设置 ZORVA::commodity::babySet", "406 包材设置 ZORVA::commodity::packageSet"}));
}

void TestItems::fillFigures()
{
    QJsonArray list;
    for (int i = 0; i < 500; ++i)
        list.append(item(i,
                         {{"ITEM_WEIGHT", i % 3 ? QStringLiteral("%1.50").arg(i) : QString()},
                          {"ITEM_SHORT_TITLE", i % 4 ? QStringLiteral("简称<%1>").arg(i) : QString()}}));
    QJsonObject data{{"TOTALCOUNT", "500"}, {"TOTALPAGE", "1"}, {"EXPLIST", list}};
    babySet* page = shownItems({});
    auto* table = child<CTableWidget>(page, "morewidget");
    testkit::printFillFigures(
        "items page fill of 500 items with two link cells each", [&] { page->loadBabyInfo(data); }, table->viewport());
    QBENCHMARK_ONCE
    {
        page->loadBabyInfo(data);
    }
    QCOMPARE(table->rowCount(), 500);
    QCOMPARE(plainOf(table->item(499, 5)->data(RichTextDelegate::RichTextRole).toString()),
             QStringLiteral("简称<499>"));
    QVERIFY(clickLink(table, 499, 5));
    QTRY_COMPARE(child<QLineEdit>(page, "m_shortNameEdit")->text(), QStringLiteral("简称<499>"));
}

void TestItems::loginToStandin()
{
    QVERIFY(TestKit::logInToStandin(*m_service));
}

void TestItems::screenshots()
{
    loginToStandin();
    m_boxes->setEnabled(false);
    auto* items = new babySet;
    m_widgets << items;
    child<QDialog>(items, "m_editBox")->setWindowModality(Qt::NonModal);
    items->resize(1100, 700);
    items->show();
    QVERIFY(QTest::qWaitForWindowExposed(items));
    auto* table = child<CTableWidget>(items, "morewidget");
    QTRY_COMPARE(table->rowCount(), 12);
    table->item(1, 0)->setCheckState(Qt::Checked);
    QCursor::setPos(items->mapToGlobal(QPoint(700, 200)));
    QVERIFY(clickLink(table, 4, 4));
    auto* box = child<QDialog>(items, "m_editBox");
    QTRY_VERIFY(box->isVisible());
    box->move(items->mapToGlobal(table->geometry().topLeft() + table->visualItemRect(table->item(4, 4)).bottomLeft()
                                 + QPoint(0, 32)));
    typeText(child<QLineEdit>(items, "m_weightEdit"), "0.45");
    QTest::qWait(100);
    QVERIFY(QFile::exists(screenshotWithDialog(items, box, "items_page_with_edit_box")));
    child<QPushButton>(items, "boxOkBtn")->click();
    QTRY_COMPARE(m_service->count(kUpdate), 1);
    QCOMPARE(m_service->requests(kUpdate).first().body, QByteArray("itemIds=88005&property=ITEM_WEIGHT&pvalue=0.45"));

    auto* materialsPage = new packageSet;
    m_widgets << materialsPage;
    materialsPage->resize(1100, 700);
    materialsPage->show();
    QVERIFY(QTest::qWaitForWindowExposed(materialsPage));
    QTRY_COMPARE(child<CTableWidget>(materialsPage, "morewidget")->rowCount(), 12);
    child<QPushButton>(materialsPage, "m_AddPackageBtn")->click();
    AddMaterial_CBS* dialog = takeDialog<AddMaterial_CBS>(materialsPage);
    QTRY_COMPARE(child<QLineEdit>(dialog, "codeEdit")->text(), QStringLiteral("BC202406150013"));
    child<QLineEdit>(dialog, "nameEdit")->setText("加厚飞机盒");
    child<QComboBox>(dialog, "sortBox")->setCurrentIndex(1);
    for (const auto& field : {std::make_pair("weightEdit", "0.10"), std::make_pair("lengthEdit", "28"),
                              std::make_pair("widthEdit", "20"), std::make_pair("heightEdit", "8")})
        typeText(child<QLineEdit>(dialog, field.first), field.second);
    child<QPlainTextEdit>(dialog, "remarkEdit")->setPlainText("服饰专用");
    dialog->move(materialsPage->mapToGlobal(QPoint(360, 150)));
    QTest::qWait(100);
    QVERIFY(QFile::exists(screenshotWithDialog(materialsPage, dialog, "materials_page_with_add_dialog")));
    child<QPushButton>(dialog, "saveButton")->click();
    QTRY_COMPARE(m_service->count(kAdd), 1);
    QTRY_COMPARE(m_service->count(kMaterials), 2);
    m_boxes->setEnabled(true);
}

QTEST_MAIN(TestItems)
#include "tst_items.moc"
