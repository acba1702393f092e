// The shops' sender addresses: the signed calls' exact bodies, the page's
// synchronisation chain, removals and their failures, and the address
// dialog's checks, requests and edit form.
#include "baseSet/addShopAddress.h"
#include "baseSet/addressManage.h"
#include "baseSet/addressresult.h"
#include "control_base/cmessagebox.h"
#include "HttpBase/restsign.h"
#include "HttpBase/securepost.h"
#include "public/clock.h"

#include "fakeservice.h"
#include "finders.h"
#include "firstgen.h"
#include "modalanswerer.h"
#include "storefaults.h"
#include "testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using FirstGen::MarketGateway;
using FirstGen::gatewayJson;
using TestKit::RecordedRequest;
using TestKit::ScriptedReply;
using ZORVA::gui::AddressManage;
using ZORVA::gui::AddShopAddress;

namespace {
const char kSearch[] = "taobao.logistics.address.search";
const char kRemove[] = "taobao.logistics.address.remove";
const char kAdd[] = "taobao.logistics.address.add";
const char kModify[] = "taobao.logistics.address.modify";

QJsonObject address(double contactId, const QString& name, bool sendDef = false)
{
    return {{"contact_id", contactId}, {"contact_name", name},   {"province", "浙江省"},
            {"city", "杭州市"},         {"country", "西湖区"},    {"addr", "文三路 90 号"},
            {"zip_code", "310012"},     {"phone", "0571-1"},     {"mobile_phone", ""},
            {"seller_company", "仓库"}, {"memo", ""},             {"area_id", 330106},
            {"send_def", sendDef},      {"get_def", false},      {"cancel_def", false},
            {"modify_date", "2015-03-01 09:30:00"}};
}

ScriptedReply searchReply(const QJsonArray& addresses)
{
    return gatewayJson({{"logistics_address_search_response",
                         QJsonObject{{"addresses", QJsonObject{{"address_result", addresses}}}}}});
}

ScriptedReply okReply(const char* key)
{
    return gatewayJson({{QLatin1String(key), QJsonObject{{"modify_date", "2015-03-02 10:15:20"}}}});
}

// The body the frame must send: the system fields in their order, the own
// fields after them, values as typed but for the form's own characters.
QByteArray expectedBody(const QString& method, const QString& session, const QString& timestamp,
                        const ZORVA::Client::FormFields& own)
{
    ZORVA::config::readConfig* config = ZORVA::config::readConfig::GetInstance();
    return ZORVA::Client::formBody(ZORVA::Client::signedRestFields(method, session, timestamp, own,
                                                                   config->readAppKey(), config->readAppSecret()))
        .toUtf8();
}

QStringList contactIds(QTableWidget* table)
{
    QStringList ids;
    for (int r = 1; r < table->rowCount(); ++r)
        ids << table->item(r, 1)->text();
    return ids;
}

QStringList storedIds()
{
    QStringList ids;
    for (const QVariantMap& row : FirstGen::rows("address_result"))
        ids << row.value("contact_id").toString();
    ids.sort();
    return ids;
}

// Each address as "id name": listed, in the list's order, and as a fresh
// read of the store gives them.
QStringList listedAddresses(QTableWidget* table)
{
    QStringList addresses;
    for (int r = 1; r < table->rowCount(); ++r)
        addresses << table->item(r, 1)->text() + QLatin1Char(' ') + table->item(r, 3)->text();
    return addresses;
}

QStringList storedAddresses()
{
    QStringList addresses;
    for (const QVariantMap& row : FirstGen::rows("address_result"))
        addresses << row.value("contact_id").toString() + QLatin1Char(' ') + row.value("contact_name").toString();
    return addresses;
}

bool storeAddress(double id, const QString& shop, bool sendDef = false)
{
    ZORVA::baseSet::AddressResultTable::storeAddresses({address(id, QStringLiteral("联系人"), sendDef)},
                                                       QStringLiteral("卖家") + shop);
    return true;
}
} // namespace

class TestShopAddress : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void searchAndRemoveBodies();
    void dialogBodies_data();
    void dialogBodies();
    void successKeyBeforeErrorText_data();
    void successKeyBeforeErrorText();
    void dialogChecks_data();
    void dialogChecks();
    void dialogRegionLists();
    void dialogSendsOncePerAnswer_data();
    void dialogSendsOncePerAnswer();
    void dialogFailuresShown_data();
    void dialogFailuresShown();
    void editFormWithVanishedCity();
    void closedDialogsGo();
    void dialogClosedWhileWaitingGoesAfterItsAnswer();
    void editFormScreenshot();

    void syncOfThreeSessionsInTurn();
    void restartMidSyncDropsTheEarlierRun();
    void droppedConnectionPassesOver();
    void searchFailureShownAsItReads();
    void syncWithShopsUnreadStoresNothing_data();
    void syncWithShopsUnreadStoresNothing();
    void removalsOverUnreadAddressesTellOnce();
    void syncNotStoredListsTheStore_data();
    void syncNotStoredListsTheStore();
    void removalNotWrittenKeepsTheAddress_data();
    void removalNotWrittenKeepsTheAddress();
    void searchErrorIsNeverARemoval();
    void twoRemovalsEachRemoveTheirOwnRow();
    void refusedRemovalShownLiterally();
    void droppedRemovalShown();
    void headerBoxTicksEveryRow();
    void setDefaultAndListByShop();
    void addWithoutShopAsksForOne();
    void pageGoesUnderItsBox();
    void pageAfterSyncScreenshot();
    void secretsStayOutOfTheLog();

private:
    AddressManage* makePage();
    AddShopAddress* makeDialog(bool editing);
    void fillDialog(AddShopAddress* dialog);
    void addShop(const QString& n);

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    MarketGateway* m_gateway = nullptr;
    TestKit::ModalAnswerer* m_answerer = nullptr;
    QList<QPointer<QWidget>> m_widgets;
};

void TestShopAddress::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_gateway = new MarketGateway(*m_service);
    m_answerer = new TestKit::ModalAnswerer;
    ZORVA::setClockForTesting([] { return QDateTime(QDate(2015, 3, 2), QTime(0, 5, 9)); });
}

void TestShopAddress::cleanup()
{
    for (const QPointer<QWidget>& w : qAsConst(m_widgets))
        delete w.data();
    m_widgets.clear();
    ZORVA::setClockForTesting({});
    delete m_answerer;
    delete m_gateway;
    delete m_env;
    delete m_service;
}

AddressManage* TestShopAddress::makePage()
{
    auto* page = new AddressManage;
    page->resize(1000, 600);
    page->show();
    m_widgets << page;
    return page;
}

AddShopAddress* TestShopAddress::makeDialog(bool editing)
{
    auto* dialog = editing ? new AddShopAddress(QStringLiteral("81000001"), QStringLiteral("tok-1"), nullptr)
                           : new AddShopAddress(QStringLiteral("tok-1"), nullptr);
    dialog->show();
    m_widgets << dialog;
    return dialog;
}

// Shop n: title "店n", seller "卖家n", token "tok-n".
void TestShopAddress::addShop(const QString& n)
{
    QVERIFY(FirstGen::addShop(QStringLiteral("7100000") + n, QStringLiteral("店") + n, QStringLiteral("卖家") + n));
    QVERIFY(FirstGen::addToken(n, QStringLiteral("卖家") + n, QStringLiteral("tok-") + n));
}

void TestShopAddress::fillDialog(AddShopAddress* dialog)
{
    testkit::child<QLineEdit>(dialog, "contactEdit")->setText(QStringLiteral("王芳"));
    testkit::child<QLineEdit>(dialog, "phoneEdit")->setText(QStringLiteral("0571-1"));
    testkit::child<QTextEdit>(dialog, "addrEdit")->setPlainText(QStringLiteral("文三路 90 号"));
    testkit::child<QLineEdit>(dialog, "zipEdit")->setText(QStringLiteral("310012"));
    testkit::child<QComboBox>(dialog, "provinceCombo")->setCurrentText(QStringLiteral("浙江省"));
    testkit::child<QComboBox>(dialog, "cityCombo")->setCurrentText(QStringLiteral("杭州市"));
}

// ---------------------------------------------------------------- the frame

void TestShopAddress::searchAndRemoveBodies()
{
    addShop("1");
    storeAddress(81000009, "1");
    m_gateway->setReply(kSearch, searchReply({}));
    m_gateway->setReply(kRemove, okReply("logistics_address_remove_response"));
    AddressManage* page = makePage();
    testkit::child<QPushButton>(page, "syncBtn")->click();
    QTRY_COMPARE(m_gateway->calls(kSearch).size(), 1);
    const RecordedRequest search = m_gateway->calls(kSearch).first();
    // The clock's five past midnight, hours 00 to 23.
    QCOMPARE(search.field("timestamp"), QStringLiteral("2015-03-02 00:05:09"));
    QCOMPARE(search.body, expectedBody(kSearch, "tok-1", "2015-03-02 00:05:09", {}));
    QVERIFY(search.body.startsWith("method=taobao.logistics.address.search&session=tok-1&timestamp=2015-03-02 00:05:09"
                                   "&format=json&app_key="));
    QVERIFY(search.body.endsWith("&sign_method=md5"));

    auto* table = testkit::child<QTableWidget>(page, "addressTable");
    QTRY_COMPARE(contactIds(table), QStringList{"81000009"});
    table->item(1, 0)->setCheckState(Qt::Checked);
    testkit::child<QPushButton>(page, "deleteBtn")->click();
    QTRY_COMPARE(m_gateway->calls(kRemove).size(), 1);
    const RecordedRequest remove = m_gateway->calls(kRemove).first();
    QCOMPARE(remove.body, expectedBody(kRemove, "tok-1", "2015-03-02 00:05:09", {{"contact_id", "81000009"}}));
    QVERIFY(remove.body.endsWith("&sign_method=md5&contact_id=81000009"));
    QTRY_COMPARE(contactIds(table), QStringList());
    QCOMPARE(m_gateway->badSignatures(), 0);
}

void TestShopAddress::dialogBodies_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("company");
    QTest::addColumn<bool>("district");
    QTest::addColumn<QStringList>("keys");
    const QStringList system{"method", "session", "timestamp", "format", "app_key", "v", "sign", "sign_method"};
    QTest::newRow("add, everything") << false << "周末 & 节假日=不收+件 100%" << "13800000001" << "仓&库" << true
                                     << system + QStringList{"addr", "cancel_def", "city", "contact_name", "country",
                                                             "get_def", "memo", "mobile_phone", "phone", "province",
                                                             "seller_company", "zip_code"};
    QTest::newRow("add, optional left out") << false << "" << "" << "" << false
                                            << system + QStringList{"addr", "cancel_def", "city", "contact_name",
                                                                    "get_def", "phone", "province", "zip_code"};
    QTest::newRow("modify carries the contact id") << true << "a&b" << "" << "" << true
                                                   << system + QStringList{"addr", "cancel_def", "city", "contact_id",
                                                                           "contact_name", "country", "get_def", "memo",
                                                                           "phone", "province", "zip_code"};
}

void TestShopAddress::dialogBodies()
{
    QFETCH(bool, editing);
    QFETCH(QString, memo);
    QFETCH(QString, mobile);
    QFETCH(QString, company);
    QFETCH(bool, district);
    QFETCH(QStringList, keys);
    const char* method = editing ? kModify : kAdd;
    m_gateway->setReply(method, okReply(editing ? "logistics_address_modify_response" : "logistics_address_add_response"));
    AddShopAddress* dialog = makeDialog(editing);
    fillDialog(dialog);
    testkit::child<QTextEdit>(dialog, "memoEdit")->setPlainText(memo);
    testkit::child<QLineEdit>(dialog, "mobileEdit")->setText(mobile);
    testkit::child<QLineEdit>(dialog, "companyEdit")->setText(company);
    if (district)
        testkit::child<QComboBox>(dialog, "countryCombo")->setCurrentText(QStringLiteral("西湖区"));
    testkit::child<QCheckBox>(dialog, "getDefCheck")->setChecked(true);
    QSignalSpy finished(dialog, &AddShopAddress::notifyAddAdressFinished);
    testkit::child<QPushButton>(dialog, "confirmBtn")->click();
    QPointer<AddShopAddress> open(dialog);
    QTRY_COMPARE(finished.count(), 1);
    // Closed on the answer, and gone.
    QTRY_VERIFY(!open);
    const RecordedRequest call = m_gateway->calls(method).value(0);
    QCOMPARE(call.keys(), keys);
    QCOMPARE(m_gateway->badSignatures(), 0);
    // Signed raw and decoded intact.
    QCOMPARE(call.field("memo"), memo);
    QCOMPARE(call.field("seller_company"), company);
    QCOMPARE(call.field("get_def"), QStringLiteral("true"));
    QCOMPARE(call.field("cancel_def"), QStringLiteral("false"));
    QCOMPARE(call.field("addr"), QStringLiteral("文三路 90 号"));
    QCOMPARE(call.field("city"), QStringLiteral("杭州市"));
    if (editing)
        QCOMPARE(call.field("contact_id"), QStringLiteral("81000001"));
    QCOMPARE(m_answerer->count(), 0);
}

void TestShopAddress::successKeyBeforeErrorText_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("success");
    QTest::newRow("error_response inside a success text")
        << QByteArray(R"({"logistics_address_add_response":{"memo":"no error_response here"}})") << true;
    QTest::newRow("the other success word") << QByteArray(R"({"logistics_address_modify_response":{}})") << true;
    QTest::newRow("success word inside an error text")
        << QByteArray(R"({"error_response":{"msg":"logistics_address_add_response","sub_msg":""}})") << false;
    QTest::newRow("no known key") << QByteArray(R"({"something_else":{}})") << false;
}

void TestShopAddress::successKeyBeforeErrorText()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, success);
    m_gateway->setReply(kAdd, ScriptedReply::json(body));
    AddShopAddress* dialog = makeDialog(false);
    fillDialog(dialog);
    QSignalSpy finished(dialog, &AddShopAddress::notifyAddAdressFinished);
    const QPointer<AddShopAddress> open(dialog);
    QPointer<QPushButton> confirm = testkit::child<QPushButton>(dialog, "confirmBtn");
    confirm->click();
    QTRY_VERIFY(!confirm || confirm->isEnabled());
    QTRY_COMPARE(finished.count(), success ? 1 : 0);
    // Closed on success, and gone.
    if (success)
        QTRY_VERIFY(!open);
    else
        QVERIFY(open && open->isVisible());
}

void TestShopAddress::dialogChecks_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("message");  // empty: sent
    const QString ok;
    QTest::newRow("company of 20") << QString(20, 'a') << "王芳" << "1" << "" << "" << "浙江省" << "杭州市" << ok;
    QTest::newRow("company of 20 Chinese") << QString(20, QChar(0x4ED3)) << "王芳" << "1" << "" << "" << "浙江省"
                                           << "杭州市" << ok;
    QTest::newRow("company of 21") << QString(21, 'a') << "" << "1" << "" << "" << "浙江省" << "杭州市"
                                   << "公司名称长能不能超过20字节!";
    QTest::newRow("company of 21 Chinese") << QString(21, QChar(0x4ED3)) << "" << "1" << "" << "" << "浙江省"
                                           << "杭州市" << "公司名称长能不能超过20字节!";
    QTest::newRow("contact of 21") << "" << QString(21, 'b') << "1" << "" << "" << "浙江省" << "杭州市"
                                   << "联系人姓名长度不可超过20个字节!";
    QTest::newRow("empty contact passes") << "" << "" << "1" << "" << "" << "浙江省" << "杭州市" << ok;
    QTest::newRow("no phone, no mobile") << "" << "王芳" << "" << "" << "" << "浙江省" << "杭州市"
                                         << "电话号码和手机号码必需有一个!";
    QTest::newRow("mobile only") << "" << "王芳" << "" << "13800000001" << "" << "浙江省" << "杭州市" << ok;
    QTest::newRow("mobile of 21 beside a phone") << "" << "王芳" << "1" << QString(21, '1') << "" << "浙江省"
                                                 << "杭州市" << "手机号码不能超过20位!";
    QTest::newRow("memo of 256") << "" << "王芳" << "1" << "" << QString(256, 'm') << "浙江省" << "杭州市" << ok;
    QTest::newRow("memo of 257") << "" << "王芳" << "1" << "" << QString(257, 'm') << "浙江省" << "杭州市"
                                 << "备注不能超过256字节!";
    QTest::newRow("no province") << "" << "王芳" << "1" << "" << "" << "请选择" << "请选择" << "必须选择省市区!";
    QTest::newRow("province without city") << "" << "王芳" << "1" << "" << "" << "浙江省" << "请选择"
                                           << "必须选择省市区!";
}

void TestShopAddress::dialogChecks()
{
    QFETCH(QString, company);
    QFETCH(QString, contact);
    QFETCH(QString, phone);
    QFETCH(QString, mobile);
    QFETCH(QString, memo);
    QFETCH(QString, province);
    QFETCH(QString, city);
    QFETCH(QString, message);
    m_gateway->setReply(kAdd, okReply("logistics_address_add_response"));
    AddShopAddress* dialog = makeDialog(false);
    fillDialog(dialog);
    testkit::child<QLineEdit>(dialog, "companyEdit")->setText(company);
    testkit::child<QLineEdit>(dialog, "contactEdit")->setText(contact);
    testkit::child<QLineEdit>(dialog, "phoneEdit")->setText(phone);
    testkit::child<QLineEdit>(dialog, "mobileEdit")->setText(mobile);
    testkit::child<QTextEdit>(dialog, "memoEdit")->setPlainText(memo);
    testkit::child<QComboBox>(dialog, "provinceCombo")->setCurrentText(province);
    testkit::child<QComboBox>(dialog, "cityCombo")->setCurrentText(city);
    QSignalSpy finished(dialog, &AddShopAddress::notifyAddAdressFinished);
    testkit::child<QPushButton>(dialog, "confirmBtn")->click();
    if (message.isEmpty()) {
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(m_gateway->calls(kAdd).size(), 1);
        QCOMPARE(m_gateway->calls(kAdd).first().field("contact_name"), contact);
        QCOMPARE(m_answerer->count(), 0);
    } else {
        QCOMPARE(m_answerer->count(), 1);
        QCOMPARE(m_answerer->last().title, QStringLiteral("信息提示"));
        QCOMPARE(m_answerer->last().text, message);
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(), 0);
        QVERIFY(dialog->isVisible());
    }
}

void TestShopAddress::dialogRegionLists()
{
    AddShopAddress* dialog = makeDialog(false);
    auto* province = testkit::child<QComboBox>(dialog, "provinceCombo");
    auto* city = testkit::child<QComboBox>(dialog, "cityCombo");
    auto* district = testkit::child<QComboBox>(dialog, "countryCombo");
    QCOMPARE(province->itemText(0), QStringLiteral("请选择"));
    QVERIFY(province->findText(QStringLiteral("浙江省")) > 0);
    province->setCurrentText(QStringLiteral("浙江省"));
    QVERIFY(city->findText(QStringLiteral("杭州市")) > 0);
    city->setCurrentText(QStringLiteral("杭州市"));
    QVERIFY(district->findText(QStringLiteral("西湖区")) > 0);
    province->setCurrentIndex(0);
    QCOMPARE(city->count(), 1);
    QCOMPARE(district->count(), 1);
    QCOMPARE(city->currentText(), QStringLiteral("请选择"));
}

void TestShopAddress::dialogSendsOncePerAnswer_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::newRow("refused") << FirstGen::gatewayError("Remote service error", "地址已存在").delayed(300);
    QTest::newRow("server error") << ScriptedReply::httpStatus(502).delayed(300);
    QTest::newRow("accepted") << okReply("logistics_address_add_response").delayed(300);
}

void TestShopAddress::dialogSendsOncePerAnswer()
{
    QFETCH(ScriptedReply, reply);
    m_gateway->setReply(kAdd, reply);
    AddShopAddress* dialog = makeDialog(false);
    fillDialog(dialog);
    QPointer<QPushButton> confirm = testkit::child<QPushButton>(dialog, "confirmBtn");
    confirm->click();
    QVERIFY(!confirm->isEnabled());
    confirm->click();
    // Enabled again, or gone with its dialog on success.
    QTRY_VERIFY(!confirm || confirm->isEnabled());
    QCOMPARE(m_gateway->calls(kAdd).size(), 1);
}

void TestShopAddress::dialogFailuresShown_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("shown");
    QTest::newRow("sub_msg first") << FirstGen::gatewayError("Remote service error", "<b>地址</b> & 已满")
                                   << "<b>地址</b> & 已满";
    QTest::newRow("quotes and ampersand") << FirstGen::gatewayError("x", "A&B \"满\"") << "A&B \"满\"";
    QTest::newRow("msg when no sub_msg") << FirstGen::gatewayError("Invalid arguments: addr") << "Invalid arguments: addr";
    QTest::newRow("dropped connection") << ScriptedReply::dropped() << "";
}

void TestShopAddress::dialogFailuresShown()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, shown);
    m_gateway->setReply(kAdd, reply);
    AddShopAddress* dialog = makeDialog(false);
    fillDialog(dialog);
    testkit::child<QPushButton>(dialog, "confirmBtn")->click();
    QVERIFY(m_answerer->waitForBoxes(1));
    QCOMPARE(m_answerer->last().title, QStringLiteral("信息提示"));
    if (shown.isEmpty())
        QVERIFY(!m_answerer->last().text.isEmpty());
    else
        QCOMPARE(testkit::autoTextOf(m_answerer->last().text), shown);
    QVERIFY(dialog->isVisible());
    QCOMPARE(testkit::child<QLineEdit>(dialog, "zipEdit")->text(), QStringLiteral("310012"));
}

void TestShopAddress::closedDialogsGo()
{
    addShop("1");
    storeAddress(81000001, "1");
    AddressManage* page = makePage();
    testkit::child<QComboBox>(page, "shopCombo")->setCurrentText(QStringLiteral("店1"));
    for (int round = 0; round < 5; ++round) {
        testkit::child<QPushButton>(page, "addBtn")->click();
        page->openLink(QStringLiteral("81000001+2"));
        const QList<AddShopAddress*> open = page->findChildren<AddShopAddress*>();
        QCOMPARE(open.size(), 2);
        for (AddShopAddress* dialog : open)
            testkit::child<QPushButton>(dialog, "closeBtn")->click();
        QTRY_COMPARE(page->findChildren<AddShopAddress*>().size(), 0);
    }
}

void TestShopAddress::dialogClosedWhileWaitingGoesAfterItsAnswer()
{
    m_gateway->setReply(kAdd, okReply("logistics_address_add_response").delayed(300));
    AddShopAddress* dialog = makeDialog(false);
    fillDialog(dialog);
    QSignalSpy finished(dialog, &AddShopAddress::notifyAddAdressFinished);
    const QPointer<AddShopAddress> open(dialog);
    testkit::child<QPushButton>(dialog, "confirmBtn")->click();
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Still there for its answer, which is handled, then gone.
    QVERIFY(open);
    QTRY_COMPARE(finished.count(), 1);
    QTRY_VERIFY(!open);
}

void TestShopAddress::editFormWithVanishedCity()
{
    addShop("1");
    QJsonObject stored = address(81000001, QStringLiteral("王芳"));
    stored.insert("city", "消失市");
    stored.insert("memo", "门卫 & 代收");
    stored.insert("get_def", true);
    ZORVA::baseSet::AddressResultTable::storeAddresses({stored}, QStringLiteral("卖家1"));
    AddShopAddress* dialog = makeDialog(true);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("编辑店铺地址"));
    QCOMPARE(testkit::child<QPushButton>(dialog, "confirmBtn")->text(), QStringLiteral("确定"));
    QCOMPARE(testkit::child<QLineEdit>(dialog, "contactEdit")->text(), QStringLiteral("王芳"));
    QCOMPARE(testkit::child<QTextEdit>(dialog, "memoEdit")->toPlainText(), QStringLiteral("门卫 & 代收"));
    QCOMPARE(testkit::child<QComboBox>(dialog, "provinceCombo")->currentText(), QStringLiteral("浙江省"));
    QCOMPARE(testkit::child<QComboBox>(dialog, "cityCombo")->currentText(), QStringLiteral("请选择"));
    QCOMPARE(testkit::child<QComboBox>(dialog, "countryCombo")->currentText(), QStringLiteral("请选择"));
    QVERIFY(testkit::child<QCheckBox>(dialog, "getDefCheck")->isChecked());
    QVERIFY(!testkit::child<QCheckBox>(dialog, "cancelDefCheck")->isChecked());
    testkit::child<QPushButton>(dialog, "confirmBtn")->click();
    QCOMPARE(m_answerer->last().text, QStringLiteral("必须选择省市区!"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);
}

void TestShopAddress::editFormScreenshot()
{
    addShop("1");
    const QJsonObject sample = QJsonDocument::fromJson([] {
                                   QFile f(QStringLiteral(STANDIN_REPLIES_DIR "/rest/taobao.logistics.address.search.json"));
                                   f.open(QIODevice::ReadOnly);
                                   return f.readAll();
                               }())
                                   .object();
    const QJsonArray addresses = sample.value("logistics_address_search_response")
                                     .toObject()
                                     .value("addresses")
                                     .toObject()
                                     .value("address_result")
                                     .toArray();
    QCOMPARE(addresses.size(), 3);
    ZORVA::baseSet::AddressResultTable::storeAddresses(addresses, QStringLiteral("卖家1"));
    AddShopAddress* dialog = makeDialog(true);
    QCOMPARE(testkit::child<QComboBox>(dialog, "countryCombo")->currentText(), QStringLiteral("西湖区"));
    QVERIFY(!TestKit::saveScreenshot(dialog, QStringLiteral("shopaddress-edit")).isEmpty());
}

// ---------------------------------------------------------------- the page

void TestShopAddress::syncOfThreeSessionsInTurn()
{
    for (const char* n : {"1", "2", "3"})
        addShop(QLatin1String(n));
    // Each search is asked only once the one before is answered and stored.
    QStringList storedWhenAsked;
    int next = 1;
    m_gateway->setMaker(kSearch, [&](const RecordedRequest&) {
        storedWhenAsked << storedIds().join(',');
        const int n = next++;
        return searchReply({address(81000000 + n, QStringLiteral("联系人"))}).delayed(50);
    });
    AddressManage* page = makePage();
    testkit::child<QPushButton>(page, "syncBtn")->click();
    auto* table = testkit::child<QTableWidget>(page, "addressTable");
    QTRY_COMPARE(contactIds(table), (QStringList{"81000001", "81000002", "81000003"}));
    QCOMPARE(storedWhenAsked, (QStringList{"", "81000001", "81000001,81000002"}));
    QStringList sessions;
    for (const RecordedRequest& call : m_gateway->calls(kSearch))
        sessions << call.field("session");
    QCOMPARE(sessions, (QStringList{"tok-1", "tok-2", "tok-3"}));
    QCOMPARE(FirstGen::rows("address_result", "contact_id=?", {"81000002"}).value(0).value("shop_name").toString(),
             QStringLiteral("店2"));
    QCOMPARE(m_answerer->count(), 0);
}

void TestShopAddress::restartMidSyncDropsTheEarlierRun()
{
    addShop("1");
    addShop("2");
    int call = 0;
    // The first run's answer comes late: it is held until the second run has
    // stored its own.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_gateway->setMaker(kSearch, [&](const RecordedRequest&) {
        ++call;
        if (call == 1)
            return searchReply({address(81000100, QStringLiteral("旧"))}).heldUntil([answer] { return *answer; });
        return searchReply({address(81000000 + call, QStringLiteral("新"))});
    });
    AddressManage* page = makePage();
    auto* sync = testkit::child<QPushButton>(page, "syncBtn");
    sync->click();
    QTRY_COMPARE(m_gateway->calls(kSearch).size(), 1);
    sync->click();
    QTRY_COMPARE(m_gateway->calls(kSearch).size(), 3);
    QTRY_COMPARE(storedIds(), (QStringList{"81000002", "81000003"}));
    *answer = true;
    // The late answer arrives, moves nothing and stores nothing.
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(m_gateway->calls(kSearch).size(), 3);
    QCOMPARE(storedIds(), (QStringList{"81000002", "81000003"}));
}

void TestShopAddress::droppedConnectionPassesOver()
{
    addShop("1");
    addShop("2");
    // Every try of the first shop's search loses its connection.
    m_gateway->setMaker(kSearch, [](const RecordedRequest& request) {
        return request.field("session") == QLatin1String("tok-1")
                   ? ScriptedReply::dropped()
                   : searchReply({address(81000002, QStringLiteral("乙"))});
    });
    AddressManage* page = makePage();
    testkit::child<QPushButton>(page, "syncBtn")->click();
    QVERIFY(m_answerer->waitForBoxes(1));
    QCOMPARE(m_answerer->last().title, QStringLiteral("信息提示"));
    QVERIFY(!m_answerer->last().text.isEmpty());
    auto* table = testkit::child<QTableWidget>(page, "addressTable");
    QTRY_COMPARE(contactIds(table), QStringList{"81000002"});
    QCOMPARE(m_gateway->calls(kSearch).last().field("session"), QStringLiteral("tok-2"));
}

void TestShopAddress::searchFailureShownAsItReads()
{
    // The transfer's error names the address, "&" and all.
    addShop("1");
    m_env->setConfig(QStringLiteral("apiUrl"), m_service->baseUrl() + QStringLiteral("/a&b/rest"));
    m_service->setReply(QStringLiteral("/a&b/rest"), ScriptedReply::httpStatus(502));
    AddressManage* page = makePage();
    testkit::child<QPushButton>(page, "syncBtn")->click();
    QVERIFY(m_answerer->waitForBoxes(1));
    const QString shown = testkit::autoTextOf(m_answerer->last().text);
    QVERIFY2(shown.contains(QStringLiteral("/a&b/rest")), qPrintable(shown));
}

// The shops cannot be read by the time a search's answer comes: the page says
// so, and no address is stored under a shop it could not name.
void TestShopAddress::syncWithShopsUnreadStoresNothing_data()
{
    QTest::addColumn<int>("shops");
    QTest::newRow("one shop") << 1;
    QTest::newRow("three shops") << 3;
}

// The shops lose a page once the press has read their authorisations: no
// address is stored under a shop unread, every shop is still asked, and each
// press says so once, however many shops meet the loss.
void TestShopAddress::syncWithShopsUnreadStoresNothing()
{
    QFETCH(int, shops);
    for (int n = 1; n <= shops; ++n)
        addShop(QString::number(n));
    TestKit::PageLostLater damage(m_env->path(QStringLiteral("DB/brova.db")), QStringLiteral("shop_info"),
                                  QStringLiteral("shop_desc"));
    m_gateway->setMaker(kSearch, [&](const RecordedRequest&) {
        damage.loseNow();
        return searchReply({address(81000001, QStringLiteral("联系人"))});
    });
    AddressManage* page = makePage();
    for (int press = 1; press <= 2; ++press) {
        m_answerer->clear();
        testkit::child<QPushButton>(page, "syncBtn")->click();
        QVERIFY(TestKit::waitFor(
            [&] { return m_gateway->calls(kSearch).size() == shops * press && testkit::transfersDone(page); },
            TestKit::kConditionWaitMs));
        QCoreApplication::processEvents();
        QVERIFY(damage.isDamaged());
        QCOMPARE(storedIds(), QStringList());
        QCOMPARE(m_answerer->texts(), QStringList{QStringLiteral("店铺信息读取失败！")});
    }
}

// Three addresses removed by one press while their table has lost a page:
// neither their removal nor the list's read reaches the store, and each press
// says both once. Before the second press the page is back, so the press
// finds its rows listed, and loses it again.
void TestShopAddress::removalsOverUnreadAddressesTellOnce()
{
    addShop("1");
    for (double id : {81000001.0, 81000002.0, 81000003.0})
        storeAddress(id, "1");
    TestKit::PageLostLater damage(m_env->path(QStringLiteral("DB/brova.db")), QStringLiteral("address_result"),
                                  QStringLiteral("memo"));
    m_gateway->setMaker(kRemove, [&](const RecordedRequest&) {
        damage.loseNow();
        return okReply("logistics_address_remove_response");
    });
    AddressManage* page = makePage();
    auto* table = testkit::child<QTableWidget>(page, "addressTable");
    auto* remove = testkit::child<QPushButton>(page, "deleteBtn");
    // The two boxes in either order: the second opens over the first.
    QStringList told{QStringLiteral("店铺地址删除失败！"), QStringLiteral("店铺地址读取失败！")};
    told.sort();
    for (int press = 1; press <= 2; ++press) {
        if (press == 2) {
            damage.restore();
            testkit::child<QPushButton>(page, "searchBtn")->click();
        }
        QCOMPARE(contactIds(table).mid(0, 3), (QStringList{"81000001", "81000002", "81000003"}));
        for (int r = 1; r <= 3; ++r)
            table->item(r, 0)->setCheckState(Qt::Checked);
        m_answerer->clear();
        remove->click();
        QVERIFY(TestKit::waitFor([&] { return remove->isEnabled(); }, TestKit::kConditionWaitMs));
        QCOMPARE(m_gateway->calls(kRemove).size(), 3 * press);
        QVERIFY(m_answerer->waitForBoxes(2));
        QCoreApplication::processEvents();
        QVERIFY(damage.isDamaged());
        QStringList texts = m_answerer->texts();
        texts.sort();
        QCOMPARE(texts, told);
        QCOMPARE(contactIds(table), QStringList());
    }
}

void TestShopAddress::syncNotStoredListsTheStore_data()
{
    QTest::addColumn<int>("cause");
    QTest::addColumn<int>("shops");
    QTest::newRow("full disk, one shop") << int(FirstGen::UnwrittenTable::FullDisk) << 1;
    QTest::newRow("full disk, three shops") << int(FirstGen::UnwrittenTable::FullDisk) << 3;
    QTest::newRow("insert refused, three shops") << int(FirstGen::UnwrittenTable::Refused) << 3;
}

// The store will not take the addresses a sync fetched: the press says so
// once, however many shops it fetched, and the list shows what the store
// holds, the stored address as it was, never the fetch as if it were stored.
void TestShopAddress::syncNotStoredListsTheStore()
{
    QFETCH(int, cause);
    QFETCH(int, shops);
    for (int n = 1; n <= shops; ++n)
        addShop(QString::number(n));
    storeAddress(81000001, "1");
    // Shop n's book: its address 8100000n under a new name.
    m_gateway->setMaker(kSearch, [](const RecordedRequest& request) {
        const int n = request.field("session").mid(4).toInt();
        return searchReply({address(81000000 + n, QStringLiteral("新联系人"))});
    });
    AddressManage* page = makePage();
    auto* table = testkit::child<QTableWidget>(page, "addressTable");
    QCOMPARE(listedAddresses(table), QStringList{QStringLiteral("81000001 联系人")});
    {
        const FirstGen::UnwrittenTable unwritten(FirstGen::UnwrittenTable::Cause(cause),
                                                 m_env->path(QStringLiteral("DB/brova.db")), QStringLiteral("insert"),
                                                 QStringLiteral("address_result"));
        testkit::child<QPushButton>(page, "syncBtn")->click();
        QVERIFY(TestKit::waitFor(
            [&] { return m_gateway->calls(kSearch).size() == shops && testkit::transfersDone(page); },
            TestKit::kConditionWaitMs));
        QCoreApplication::processEvents();
        QCOMPARE(m_answerer->texts(), QStringList{QStringLiteral("店铺地址保存失败！")});
    }
    QCOMPARE(storedAddresses(), QStringList{QStringLiteral("81000001 联系人")});
    QCOMPARE(listedAddresses(table), storedAddresses());
}

void TestShopAddress::removalNotWrittenKeepsTheAddress_data()
{
    QTest::addColumn<int>("cause");
    QTest::newRow("full disk") << int(FirstGen::UnwrittenTable::FullDisk);
    QTest::newRow("delete refused") << int(FirstGen::UnwrittenTable::Refused);
}

// The marketplace removed two addresses of one press, but the store will not
// let them go: the press says so once, and they stay listed as the store
// holds them.
void TestShopAddress::removalNotWrittenKeepsTheAddress()
{
    QFETCH(int, cause);
    addShop("1");
    for (double id : {81000001.0, 81000002.0, 81000003.0})
        storeAddress(id, "1");
    m_gateway->setReply(kRemove, okReply("logistics_address_remove_response"));
    AddressManage* page = makePage();
    auto* table = testkit::child<QTableWidget>(page, "addressTable");
    auto* remove = testkit::child<QPushButton>(page, "deleteBtn");
    table->item(1, 0)->setCheckState(Qt::Checked);
    table->item(3, 0)->setCheckState(Qt::Checked);
    {
        const FirstGen::UnwrittenTable unwritten(FirstGen::UnwrittenTable::Cause(cause),
                                                 m_env->path(QStringLiteral("DB/brova.db")), QStringLiteral("delete"),
                                                 QStringLiteral("address_result"));
        remove->click();
        QVERIFY(TestKit::waitFor([&] { return remove->isEnabled(); }, TestKit::kConditionWaitMs));
        QCOMPARE(m_gateway->calls(kRemove).size(), 2);
        QVERIFY(m_answerer->waitForBoxes(1));
        QCoreApplication::processEvents();
        QCOMPARE(m_answerer->texts(), QStringList{QStringLiteral("店铺地址删除失败！")});
    }
    QCOMPARE(storedIds(), (QStringList{"81000001", "81000002", "81000003"}));
    QCOMPARE(listedAddresses(table), storedAddresses());
}

void TestShopAddress::searchErrorIsNeverARemoval()
{
    addShop("1");
    addShop("2");
    storeAddress(81000009, "1");
    // The removal's answer is held until the sync has passed over its refusal.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_gateway->setReply(kRemove, okReply("logistics_address_remove_response").heldUntil([answer] { return *answer; }));
    m_gateway->queueReply(kSearch, FirstGen::gatewayError("Remote service error", "店铺已关闭"));
    m_gateway->setReply(kSearch, searchReply({address(81000002, QStringLiteral("乙"))}));
    AddressManage* page = makePage();
    auto* table = testkit::child<QTableWidget>(page, "addressTable");
    table->item(1, 0)->setCheckState(Qt::Checked);
    testkit::child<QPushButton>(page, "deleteBtn")->click();
    // A sync started after the removal: its refused search is passed over
    // silently, and the removal still lands on its own row.
    testkit::child<QPushButton>(page, "syncBtn")->click();
    QTRY_COMPARE(m_gateway->calls(kSearch).size(), 2);
    *answer = true;
    QTRY_COMPARE(storedIds(), QStringList{"81000002"});
    QTRY_VERIFY(testkit::child<QPushButton>(page, "deleteBtn")->isEnabled());
    QTRY_COMPARE(contactIds(table), QStringList{"81000002"});
    QCOMPARE(m_answerer->count(), 0);
    QCOMPARE(m_gateway->calls(kSearch).size(), 2);
}

void TestShopAddress::twoRemovalsEachRemoveTheirOwnRow()
{
    addShop("1");
    for (double id : {81000001.0, 81000002.0, 81000003.0})
        storeAddress(id, "1");
    // The first removal is answered last: it is held until the second's
    // answer has taken its row.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_gateway->setMaker(kRemove, [answer](const RecordedRequest& request) {
        const ScriptedReply ok = okReply("logistics_address_remove_response");
        return request.field("contact_id") == QLatin1String("81000001") ? ok.heldUntil([answer] { return *answer; })
                                                                         : ok;
    });
    AddressManage* page = makePage();
    auto* table = testkit::child<QTableWidget>(page, "addressTable");
    QCOMPARE(contactIds(table), (QStringList{"81000001", "81000002", "81000003"}));
    table->item(1, 0)->setCheckState(Qt::Checked);
    table->item(3, 0)->setCheckState(Qt::Checked);
    auto* remove = testkit::child<QPushButton>(page, "deleteBtn");
    remove->click();
    QVERIFY(!remove->isEnabled());
    QTRY_COMPARE(contactIds(table), (QStringList{"81000001", "81000002"}));
    *answer = true;
    QTRY_VERIFY(remove->isEnabled());
    QCOMPARE(m_gateway->calls(kRemove).size(), 2);
    QCOMPARE(contactIds(table), QStringList{"81000002"});
    QCOMPARE(storedIds(), QStringList{"81000002"});
    QCOMPARE(m_answerer->count(), 0);
}

void TestShopAddress::refusedRemovalShownLiterally()
{
    addShop("1");
    storeAddress(81000001, "1");
    m_gateway->setReply(kRemove, FirstGen::gatewayError("Remote service error", "<默认地址> 不能删除"));
    AddressManage* page = makePage();
    auto* table = testkit::child<QTableWidget>(page, "addressTable");
    table->item(1, 0)->setCheckState(Qt::Checked);
    testkit::child<QPushButton>(page, "deleteBtn")->click();
    QVERIFY(m_answerer->waitForBoxes(1));
    QCOMPARE(m_answerer->last().title, QStringLiteral("信息提示"));
    QCOMPARE(testkit::plainOf(m_answerer->last().text), QStringLiteral("删除店铺地址(81000001)失败！\n<默认地址> 不能删除"));
    QCOMPARE(contactIds(table), QStringList{"81000001"});
    QCOMPARE(storedIds(), QStringList{"81000001"});
}

void TestShopAddress::droppedRemovalShown()
{
    addShop("1");
    storeAddress(81000001, "1");
    m_gateway->setReply(kRemove, ScriptedReply::dropped());
    AddressManage* page = makePage();
    auto* table = testkit::child<QTableWidget>(page, "addressTable");
    table->item(1, 0)->setCheckState(Qt::Checked);
    testkit::child<QPushButton>(page, "deleteBtn")->click();
    QVERIFY(m_answerer->waitForBoxes(1));
    QVERIFY(m_answerer->last().text.startsWith(QStringLiteral("删除店铺地址(81000001)失败！<br>")));
    QVERIFY(m_answerer->last().text.size() > QStringLiteral("删除店铺地址(81000001)失败！<br>").size());
    QCOMPARE(storedIds(), QStringList{"81000001"});
    QVERIFY(testkit::child<QPushButton>(page, "deleteBtn")->isEnabled());
}

void TestShopAddress::headerBoxTicksEveryRow()
{
    addShop("1");
    storeAddress(81000001, "1");
    storeAddress(81000002, "1");
    AddressManage* page = makePage();
    auto* table = testkit::child<QTableWidget>(page, "addressTable");
    table->item(0, 0)->setCheckState(Qt::Checked);
    page->cellClicked(0, 0);
    QCOMPARE(table->item(1, 0)->checkState(), Qt::Checked);
    QCOMPARE(table->item(2, 0)->checkState(), Qt::Checked);
    table->item(0, 0)->setCheckState(Qt::Unchecked);
    page->cellClicked(0, 0);
    QCOMPARE(table->item(2, 0)->checkState(), Qt::Unchecked);
    // Nothing ticked: nothing sent, nothing shown.
    testkit::child<QPushButton>(page, "deleteBtn")->click();
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);
    QCOMPARE(m_answerer->count(), 0);
}

void TestShopAddress::setDefaultAndListByShop()
{
    addShop("1");
    addShop("2");
    storeAddress(81000001, "1", true);
    storeAddress(81000002, "1");
    storeAddress(81000003, "2", true);
    AddressManage* page = makePage();
    auto* table = testkit::child<QTableWidget>(page, "addressTable");
    auto* shops = testkit::child<QComboBox>(page, "shopCombo");
    QCOMPARE(shops->count(), 3);
    shops->setCurrentText(QStringLiteral("店1"));
    testkit::child<QPushButton>(page, "searchBtn")->click();
    QCOMPARE(contactIds(table), (QStringList{"81000001", "81000002"}));
    page->openLink(QStringLiteral("81000002+1"));
    QCOMPARE(contactIds(table), (QStringList{"81000001", "81000002"}));
    auto linkText = [table](int r) { return testkit::plainOf(qobject_cast<QLabel*>(table->cellWidget(r, 7))->text()); };
    QVERIFY(linkText(1).startsWith(QStringLiteral("设置默认")));
    QVERIFY(linkText(2).startsWith(QStringLiteral("默认地址")));
    QCOMPARE(FirstGen::rows("address_result", "contact_id=?", {"81000003"}).value(0).value("send_def").toString(),
             QStringLiteral("1"));
    // A link that is not two parts does nothing.
    page->openLink(QStringLiteral("81000001"));
    QCOMPARE(contactIds(table), (QStringList{"81000001", "81000002"}));
}

void TestShopAddress::addWithoutShopAsksForOne()
{
    AddressManage* page = makePage();
    testkit::child<QPushButton>(page, "addBtn")->click();
    QCOMPARE(m_answerer->last().text, QStringLiteral("请先选择店铺！"));
    QCOMPARE(page->findChildren<AddShopAddress*>().size(), 0);
}

void TestShopAddress::pageGoesUnderItsBox()
{
    // The page goes while its search failure is shown: the box goes with
    // it, and the chain is not carried on.
    addShop("1");
    addShop("2");
    m_gateway->setReply(kSearch, ScriptedReply::dropped());
    QPointer<AddressManage> page = makePage();
    m_answerer->setEnabled(false);
    bool boxSeen = false;
    int sent = 0;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (qobject_cast<ZORVA::gui::CMessageBox*>(QApplication::activeModalWidget()) && page) {
            boxSeen = true;
            sent = m_gateway->calls(kSearch).size();
            delete page.data();
        }
    });
    poll.start(10);
    testkit::child<QPushButton>(page, "syncBtn")->click();
    QTRY_VERIFY(boxSeen);
    QVERIFY(!page);
    QVERIFY(!QApplication::activeModalWidget());
    m_answerer->setEnabled(true);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_gateway->calls(kSearch).size(), sent);
}

void TestShopAddress::pageAfterSyncScreenshot()
{
    addShop("1");
    // The stand-in's own sample reply for the book.
    QFile f(QStringLiteral(STANDIN_REPLIES_DIR "/rest/taobao.logistics.address.search.json"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    m_gateway->setReply(kSearch, ScriptedReply::json(f.readAll()));
    AddressManage* page = makePage();
    page->resize(1100, 400);
    QCOMPARE(page->width(), 1100);
    testkit::child<QPushButton>(page, "syncBtn")->click();
    auto* table = testkit::child<QTableWidget>(page, "addressTable");
    QTRY_COMPARE(contactIds(table), (QStringList{"81000001", "81000002", "81000003"}));
    QCOMPARE(table->item(2, 4)->text(), QStringLiteral("0571-88880002"));
    QCOMPARE(table->item(1, 5)->text(), QStringLiteral("浙江省杭州市西湖区文三路 90 号 3 幢 201 室"));
    QVERIFY(!TestKit::saveScreenshot(page, QStringLiteral("shopaddress-page")).isEmpty());
}

void TestShopAddress::secretsStayOutOfTheLog()
{
    addShop("1");
    storeAddress(81000001, "1");
    m_gateway->setReply(kSearch, searchReply({address(81000001, QStringLiteral("王芳"))}));
    m_gateway->setReply(kModify, okReply("logistics_address_modify_response"));
    FirstGen::LogCapture log;
    AddressManage* page = makePage();
    testkit::child<QPushButton>(page, "syncBtn")->click();
    QTRY_COMPARE(m_gateway->calls(kSearch).size(), 1);
    page->openLink(QStringLiteral("81000001+2"));
    QPointer<AddShopAddress> dialog = page->findChild<AddShopAddress*>();
    QVERIFY(dialog);
    fillDialog(dialog);
    testkit::child<QPushButton>(dialog, "confirmBtn")->click();
    QTRY_VERIFY(!dialog);
    QTRY_COMPARE(m_gateway->calls(kSearch).size(), 2);
    const QString sign = m_gateway->calls(kModify).value(0).field("sign");
    QVERIFY(!sign.isEmpty());
    const QString all = FirstGen::LogCapture::captured().join('\n');
    QVERIFY(!all.isEmpty());
    for (const QString& secret : {QStringLiteral("tok-1"), sign, ZORVA::config::readConfig::GetInstance()->readAppSecret()})
        QVERIFY2(!all.contains(secret), qPrintable(secret));
    // Nor the people and places of the address book, in replies or bodies.
    for (const QString& personal : {QStringLiteral("王芳"), QStringLiteral("0571-1"), QStringLiteral("文三路"),
                                    QStringLiteral("%E7%8E%8B%E8%8A%B3")})
        QVERIFY2(!all.contains(personal), qPrintable(personal));
}

QTEST_MAIN(TestShopAddress)
#include "tst_shopaddress.moc"
