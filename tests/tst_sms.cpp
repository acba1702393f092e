// The buyer-SMS pages: the rules page with its cards and rule editor, and
// the sent-SMS log with its record viewer: bodies, cards from rule lists,
// switches, template slots, the test message and its wait, the log's
// filters, dates, reset, resend and viewer, late list answers, buttons that
// wait for their answer, and the fill figures.
#include "HttpBase/networkcookie.h"
#include "SMSManage/SMSSendingDetails_Pop_LookInfo.h"
#include "SMSManage/SMSSendingSetting_POP_Set.h"
#include "SMSManage/smssendingdetails.h"
#include "SMSManage/smssendingsetting.h"
#include "control_base/cdateedit.h"
#include "control_base/ctablewidget.h"
#include "pagetable.h"
#include "public/clock.h"

#include "fillbench.h"
#include "listpages.h"
#include "modalanswerer.h"
#include "standinlogin.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using testkit::child;
using testkit::plainOf;
using TestKit::RecordedRequest;
using TestKit::ScriptedReply;
using ZORVA::gui::CTableWidget;
using ZORVA::SMSManage::SMSSendingDetails;
using ZORVA::SMSManage::SMSSendingSetting;
using ZORVA::trade::RichTextDelegate;

namespace {
const char kRules[] = "queryBasSendsmsRule";
const char kSave[] = "saveRuleBasSendsmsRule";
const char kTemplates[] = "smsModelDetailBasSendsmsRule";
const char kTest[] = "sendNoteBasSmsLogAction";
const char kShops[] = "queryShopInfo";
const char kLog[] = "getSendDetailBasSmsLogAction";
const char kResend[] = "buFasendBasSmsLogAction";
const QDateTime kNow(QDate(2024, 6, 15), QTime(10, 0));

// A rule as "id/templateId/type/status/content".
QJsonObject rule(const QString& fields)
{
    const QChar slash(QLatin1Char('/'));
    return QJsonObject{{"ID", fields.section(slash, 0, 0)},
                       {"TEMPLATE_ID", fields.section(slash, 1, 1)},
                       {"TEMPLATE_TYPE", fields.section(slash, 2, 2)},
                       {"STATUS", fields.section(slash, 3, 3)},
                       {"TEMPLATE_CONTENT", fields.section(slash, 4)}};
}

ScriptedReply ruleList(const QStringList& fieldLists)
{
    QJsonArray list;
    for (const QString& fields : fieldLists)
        list.append(rule(fields));
    return ScriptedReply::success(QJsonObject{{"RULELIST", list}});
}

// Templates as "id=text" entries.
ScriptedReply templates(const QStringList& entries)
{
    QJsonArray list;
    for (const QString& entry : entries) {
        const int at = entry.indexOf(QLatin1Char('='));
        list.append(QJsonObject{{"ID", entry.left(at)}, {"TEMPLATE_CONTENT", entry.mid(at + 1)}});
    }
    return ScriptedReply::success(QJsonObject{{"ITEMSLIST", list}});
}

QJsonObject logEntry(int n, const QJsonObject& changes = {})
{
    QJsonObject e{{"ID", QString::number(9000 + n)},
                  {"SHOP_ID", "3001"},
                  {"SHOP_NAME", "示例旗舰店"},
                  {"TID", QString::number(398700 + n)},
                  {"BUYER_NICK", QStringLiteral("买家%1").arg(n)},
                  {"PHONE", QStringLiteral("1380013%1").arg(n, 4, 10, QLatin1Char('0'))},
                  {"TYPE", QString::number(n % 5)},
                  {"MESSAGE", QStringLiteral("亲，您的宝贝已发出%1").arg(n)},
                  {"SMS_NUM", "1"},
                  {"STATUS", n % 2 ? "2" : "1"},
                  {"CREATED_TIME", QStringLiteral("2024-06-14 09:%1:00").arg(n % 60, 2, 10, QLatin1Char('0'))},
                  {"SPLIT_MERGE_FLAG", "0"}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        e.insert(it.key(), it.value());
    return e;
}

QJsonArray logEntries(int count)
{
    QJsonArray list;
    for (int n = 0; n < count; ++n)
        list.append(logEntry(n));
    return list;
}

ScriptedReply logList(const QJsonArray& list, const QJsonValue& pages = QJsonValue("1"))
{
    return ScriptedReply::success(
        QJsonObject{{"TOTALCOUNT", QString::number(list.size())}, {"TOTALPAGE", pages}, {"ITEMSLIST", list}});
}

struct CardNames {
    const char* switchButton;
    const char* message;
    const char* setButton;
    const char* picture;
    const char* off;
    const char* on;
};

const CardNames kCards[] = {
    {"m_pBtnUrgePaymentNew", "m_pLabelUrgePayment_Msg", "m_pBtnUrgePayment_Set", "m_pLabelUrgePayment_ico",
     ":/images/SMS_urge_payment.png", ":/images/SMS_urge_payment2.png"},
    {"m_pBtnDelivery", "m_pLabelDelivery_Msg", "m_pBtnDelivery_Set", "m_pLabelDelivery_ico",
     ":/images/SMS_delivery.png", ":/images/SMS_delivery2.png"},
    {"m_pBtnDispatch", "m_pLabelDispatch_Msg", "m_pBtnDispatch_Set", "m_pLabelDispatch_ico",
     ":/images/SMS_dispatch.png", ":/images/SMS_dispatch2.png"},
    {"m_pBtnSign", "m_pLabelSign_Msg", "m_pBtnSign_Set", "m_pLabelSign_ico", ":/images/SMS_The_sign.png",
     ":/images/SMS_The_sign2.png"},
    {"m_pBtnConfirmation", "m_pLabelConfirmation_Msg", "m_pBtnConfirmation_Set", "m_pLabelConfirmation_ico",
     ":/images/SMS_Confirmation.png", ":/images/SMS_Confirmation2.png"},
};

bool samePicture(const QLabel* label, const char* resource)
{
    // Premultiplied, as pixmaps keep them: clear pixels lose their colour.
    const QImage shown =
        label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage expected = QImage(QLatin1String(resource)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return !expected.isNull() && shown == expected;
}

// Receives page numbers as the main window does.
class PageNumbers : public QObject {
    Q_OBJECT
public:
    QList<int> numbers;
public slots:
    void recvChangePage(int index) { numbers << index; }
};
} // namespace

class TestSms : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // rules page
    void rulesFirstShow();
    void cardsFromRuleList_data();
    void cardsFromRuleList();
    void switchBodies_data();
    void switchBodies();
    void setButtonOpensItsOwnRule();
    void setRuleContent_data();
    void setRuleContent();
    void jumpToUnpaidTrades();
    void lastRuleListDecides();

    // rule editor
    void editorSlots_data();
    void editorSlots();
    void unfilledSlotsAndEmptyLists();
    void editorShowsTemplatesLiterally_data();
    void editorShowsTemplatesLiterally();
    void mobileNumbers_data();
    void mobileNumbers();
    void testAndSaveBodies_data();
    void testAndSaveBodies();
    void sendingWaitFollowsTheClock();
    void sendingWaitCountsForwardSteps_data();
    void sendingWaitCountsForwardSteps();
    void saveAnswers_data();
    void saveAnswers();

    // sent-SMS log
    void logFirstShowBody();
    void logAddressKeptFromConstruction();
    void logRows_data();
    void logRows();
    void logFilters();
    void logFieldsArriveIntact_data();
    void logFieldsArriveIntact();
    void dateCheck_data();
    void dateCheck();
    void resetAndLaterShowsSendWhatIsShown();
    void resend_data();
    void resend();
    void viewer_data();
    void viewer();
    void lastLogListDecides();

    // one click, one request
    void doubleClickSendsOnce_data();
    void doubleClickSendsOnce();

    void pageTableRows();
    void fillFigures();
    void screenshots();

private:
    SMSSendingSetting* shownRules(const QStringList& rules);
    SMSSendingSetting_POP_Set* shownEditor(const QString& type, const QString& ruleId, const QString& templateId,
                                           const QString& content, const ScriptedReply& list);
    SMSSendingDetails* shownLog(const QJsonArray& list, const QJsonValue& pages = QJsonValue("1"));
    void loginToStandin();

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QPointer<QWidget>> m_widgets;
};

void TestSms::init()
{
    ZORVA::setClockForTesting([] { return kNow; });
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_service->setReply(kRules, ruleList({}));
    m_service->setReply(kSave, ScriptedReply::success(QJsonObject{{"MSG", "保存成功"}}));
    m_service->setReply(kTemplates, templates({"1=模板一", "2=模板二", "3=模板三"}));
    m_service->setReply(kTest, ScriptedReply::success(QJsonObject{{"MSG", "测试短信已发送"}}));
    m_service->setReply(
        kShops,
        ScriptedReply::success(QJsonObject{{"SHOPLIST",
                                            QJsonArray{QJsonObject{{"ID", "3001"}, {"SHOPNAME", "示例旗舰店"}},
                                                       QJsonObject{{"ID", "3002"}, {"SHOPNAME", "示例杂货铺"}}}}}));
    m_service->setReply(kLog, logList({}));
    m_service->setReply(kResend, ScriptedReply::success(QJsonObject{{"MSG", "补发成功"}}));
}

void TestSms::cleanup()
{
    for (const QPointer<QWidget>& widget : qAsConst(m_widgets))
        delete widget.data();
    m_widgets.clear();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(window))
            delete window;
    delete m_boxes;
    delete m_env;
    delete m_service;
    ZORVA::setClockForTesting({});
    ZORVA::Cookie::CookieHolder::GetInstance()->clearCookies();
}

SMSSendingSetting* TestSms::shownRules(const QStringList& rules)
{
    m_service->setReply(kRules, ruleList(rules));
    auto* page = new SMSSendingSetting;
    m_widgets << page;
    page->resize(1100, 780);
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        qWarning("page not exposed");
    if (!TestKit::waitFor([&] { return m_service->count(kRules) >= 1; }, TestKit::kConditionWaitMs))
        qWarning("no rule query");
    // The cards are drawn in one go, each naming its rule: once one does the
    // list is on the page (a loaded machine may outlast any fixed pause).
    bool drawable = false;
    for (const QString& rule : rules) {
        const int type = rule.section(QLatin1Char('/'), 2, 2).toInt();
        drawable = drawable || (type >= 0 && type <= 4);
    }
    const auto drawn = [&] {
        if (!drawable)
            return true;
        for (const QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
            if (button->accessibleName().contains(QLatin1Char(',')))
                return true;
        }
        return false;
    };
    if (!TestKit::waitFor([&] { return drawn() && testkit::transfersDone(page); }, TestKit::kConditionWaitMs))
        qWarning("rule list not drawn");
    return page;
}

SMSSendingSetting_POP_Set* TestSms::shownEditor(const QString& type, const QString& ruleId, const QString& templateId,
                                                const QString& content, const ScriptedReply& list)
{
    m_service->setReply(kTemplates, list);
    const int asked = m_service->count(kTemplates);
    auto* editor = new SMSSendingSetting_POP_Set(type, ruleId, templateId, content, nullptr);
    m_widgets << editor;
    editor->setWindowModality(Qt::NonModal);
    editor->show();
    if (!TestKit::waitFor([&] { return m_service->count(kTemplates) > asked && testkit::transfersDone(editor); },
                         TestKit::kConditionWaitMs))
        qWarning("no template list");
    return editor;
}

SMSSendingDetails* TestSms::shownLog(const QJsonArray& list, const QJsonValue& pages)
{
    m_service->setReply(kLog, logList(list, pages));
    auto* page = new SMSSendingDetails;
    m_widgets << page;
    page->resize(1200, 700);
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        qWarning("page not exposed");
    auto* table = child<CTableWidget>(page, "sms_TableWidget");
    if (!TestKit::waitFor([&] {
            return m_service->count(kLog) >= 1 && table->rowCount() == list.size() && testkit::transfersDone(page);
        }, TestKit::kConditionWaitMs))
        qWarning("log not listed");
    return page;
}

// ---------------------------------------------------------------- rules page

void TestSms::rulesFirstShow()
{
    auto* page = new SMSSendingSetting;
    m_widgets << page;
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);
    // Before any answer, the form's cards.
    QCOMPARE(child<QPushButton>(page, "m_pBtnDelivery")->text(), QStringLiteral("已关闭  "));
    QCOMPARE(
        child<QLabel>(page, "m_pLabelSign_Msg")->text(),
        QStringLiteral("亲，您购买的宝贝已于{签收日期}签收，若有问题请咨询客服，如满意请给5星评价哦~{{店铺名称}}"));
    QCOMPARE(child<QLabel>(page, "label_40")->text(),
             QStringLiteral("温馨提示：使用本系统的“标记发货”，就能开启免费发送短信功能。"));
    page->show();
    QTRY_COMPARE(m_service->count(kRules), 1);
    QCOMPARE(m_service->last().path, QStringLiteral("/queryBasSendsmsRule.aspx"));
    QCOMPARE(m_service->last().body, QByteArray());
    page->hide();
    page->show();
    QTRY_COMPARE(m_service->count(kRules), 2);
}

void TestSms::cardsFromRuleList_data()
{
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QString>("states"); // per card: o on, c off
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("five rules, two off") << QStringList{"61/2102/0/1/催付文", "62/2104/1/1/发货文",
                                                        "63/2108/2/0/派送文", "64/2112/3/1/签收文",
                                                        "65/2114/4/0/关怀文"}
                                         << "oococ" << QStringList{"61,2102", "62,2104", "", "64,2112", ""}
                                         << QStringList{"催付文", "发货文", "", "签收文", ""};
    QTest::newRow("empty list") << QStringList{} << "ccccc" << QStringList{"", "", "", "", ""}
                                << QStringList{"", "", "", "", ""};
    QTest::newRow("later rule of a type decides")
        << QStringList{"61/1/0/1/前", "66/2/0/0/后", "67/3/1/1/发"} << "coccc" << QStringList{"", "67,3", "", "", ""}
        << QStringList{"", "发", "", "", ""};
    QTest::newRow("other types and states change nothing")
        << QStringList{"70/1/7/1/七", "71/2/1/x/不明", "72/3/2/1/派"} << "ccocc" << QStringList{"", "", "72,3", "", ""}
        << QStringList{"", "", "派", "", ""};
    QTest::newRow("content shown as text")
        << QStringList{"61/1/0/1/<b>{店铺名称}</b>&amp;"} << "occcc" << QStringList{"61,1", "", "", "", ""}
        << QStringList{"<b>{店铺名称}</b>&amp;", "", "", "", ""};
}

void TestSms::cardsFromRuleList()
{
    QFETCH(QStringList, rules);
    QFETCH(QString, states);
    QFETCH(QStringList, names);
    QFETCH(QStringList, messages);
    SMSSendingSetting* page = shownRules(rules);
    for (int type = 0; type < 5; ++type) {
        const CardNames& card = kCards[type];
        auto* switchButton = child<QPushButton>(page, card.switchButton);
        auto* message = child<QLabel>(page, card.message);
        auto* set = child<QPushButton>(page, card.setButton);
        auto* picture = child<QLabel>(page, card.picture);
        const QString at = QStringLiteral("card %1").arg(type);
        const bool on = states.at(type) == QLatin1Char('o');
        QVERIFY2(switchButton->text() == (on ? QStringLiteral("  已启用") : QStringLiteral("已关闭  ")),
                 qPrintable(at));
        QCOMPARE(switchButton->size(), QSize(78, 26));
        QCOMPARE(switchButton->accessibleName(), names.at(type));
        QCOMPARE(message->text(), messages.at(type));
        QCOMPARE(message->textFormat(), Qt::PlainText);
        QVERIFY2(set->isVisible() == on, qPrintable(at));
        QVERIFY2(samePicture(picture, on ? card.on : card.off), qPrintable(at));
        if (type == 0)
            QCOMPARE(child<QPushButton>(page, "m_pBtnUrgePayment")->isVisible(), on);
    }
}

void TestSms::switchBodies_data()
{
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<int>("card");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("redrawn");
    const ScriptedReply saved = ScriptedReply::success(QJsonObject{{"MSG", "保存成功"}});
    const QStringList five{"61/2102/0/1/催付文", "62/2104/1/1/发货文", "63/2108/2/0/派送文", "64//3/0/签收文"};
    QTest::newRow("off, with its template")
        << five << 0 << saved << QByteArray("templateType=0&status=0&id=61&templateId=2102") << "" << true;
    QTest::newRow("on again, the name back from the list")
        << five << 2 << saved << QByteArray("templateType=2&status=1&id=63&templateId=2108") << "" << true;
    QTest::newRow("on, no rule of the type")
        << five << 4 << saved << QByteArray("templateType=4&status=1") << "模板为空，请单击右边按钮去设置模板" << false;
    QTest::newRow("on, no comma: a rule without template")
        << five << 3 << saved << QByteArray("templateType=3&status=1&id=64&templateId=")
        << "模板为空，请单击右边按钮去设置模板" << true;
    QTest::newRow("an id holding a comma goes whole")
        << QStringList{"7,8/9/1/1/发货文"} << 1 << saved << QByteArray("templateType=1&status=0&id=7,8&templateId=9")
        << "" << true;
    QTest::newRow("refused") << five << 1 << ScriptedReply::error("短信余额不足")
                             << QByteArray("templateType=1&status=0&id=62&templateId=2104") << "短信余额不足" << true;
}

void TestSms::switchBodies()
{
    QFETCH(QStringList, rules);
    QFETCH(int, card);
    QFETCH(ScriptedReply, reply);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(bool, redrawn);
    SMSSendingSetting* page = shownRules(rules);
    auto* switchButton = child<QPushButton>(page, kCards[card].switchButton);
    const bool wasOn = switchButton->text().contains(QStringLiteral("已启用"));
    m_service->setReply(kSave, reply.delayed(100));
    switchButton->click();
    // The card changes at once, and the switch waits for the answer.
    QCOMPARE(switchButton->text().contains(QStringLiteral("已启用")), !wasOn);
    QVERIFY(!switchButton->isEnabled());
    QTRY_COMPARE(m_service->count(kSave), 1);
    QCOMPARE(m_service->requests(kSave).first().body, body);
    if (!message.isEmpty()) {
        QTRY_COMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
        QCOMPARE(m_boxes->last().text, message);
    }
    // Saved or refused, the cards are drawn again from the service.
    QTRY_COMPARE(m_service->count(kRules), 2);
    QTRY_VERIFY(switchButton->isEnabled());
    // A card no rule names keeps what the click made of it; the others are
    // drawn once the new list has come (it may come after the switch is back).
    QTRY_COMPARE(switchButton->text().contains(QStringLiteral("已启用")), redrawn ? wasOn : !wasOn);
}

void TestSms::setButtonOpensItsOwnRule()
{
    // Two rules with one text: each card opens its own.
    SMSSendingSetting* page = shownRules({"64/2110/3/1/同一段话", "61/2101/0/1/同一段话"});
    child<QPushButton>(page, "m_pBtnSign_Set")->click();
    QPointer<SMSSendingSetting_POP_Set> editor = takeDialog<SMSSendingSetting_POP_Set>();
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), QStringLiteral("选择签收提醒模板"));
    QTRY_COMPARE(m_service->count(kTemplates), 1);
    QCOMPARE(m_service->last().body, QByteArray("templateType=3"));
    child<QPushButton>(editor, "btn_OK")->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
    QCOMPARE(m_service->requests(kSave).first().field("id"), QStringLiteral("64"));
    QCOMPARE(m_service->requests(kSave).first().field("templateType"), QStringLiteral("3"));
    QTRY_VERIFY(!editor);

    // The delivery card's editor keeps its form's title; the others their own.
    const QStringList titles{"选择交易催付提醒模板", "选择发货提醒模板", "选择派送提醒模板", "选择签收提醒模板",
                             "选择交易关怀提醒模板"};
    SMSSendingSetting* fresh = new SMSSendingSetting;
    m_widgets << fresh; // before any answer every set button shows
    for (int type = 0; type < 5; ++type) {
        child<QPushButton>(fresh, kCards[type].setButton)->click();
        QPointer<SMSSendingSetting_POP_Set> opened = takeDialog<SMSSendingSetting_POP_Set>();
        QVERIFY(opened);
        QCOMPARE(opened->windowTitle(), titles.at(type));
        child<QPushButton>(opened, "btn_Cancel")->click();
        QTRY_VERIFY(!opened);
    }
}

void TestSms::setRuleContent_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("changed");
    QTest::newRow("a card's type") << "2"
                                   << "新的派送文" << true;
    QTest::newRow("empty content") << "2"
                                   << "" << false;
    QTest::newRow("another type") << "5"
                                  << "新的派送文" << false;
    QTest::newRow("a type that only begins like one") << "2x"
                                                      << "新的派送文" << false;
}

void TestSms::setRuleContent()
{
    QFETCH(QString, type);
    QFETCH(QString, content);
    QFETCH(bool, changed);
    SMSSendingSetting* page = shownRules({"63/2108/2/1/派送文"});
    page->SetRuleContent(type, QStringLiteral("2108"), content);
    QCOMPARE(child<QLabel>(page, "m_pLabelDispatch_Msg")->text(), changed ? content : QStringLiteral("派送文"));
}

void TestSms::jumpToUnpaidTrades()
{
    // Wired by the page table, as the main window wires it.
    const ZORVA::gui::PageEntry* entry = nullptr;
    for (const ZORVA::gui::PageEntry& row : ZORVA::gui::pageTable())
        if (row.code && QLatin1String(row.code) == QLatin1String("800"))
            entry = &row;
    QVERIFY(entry);
    QWidget* page = ZORVA::gui::createPage(*entry, ZORVA::gui::PageContext{});
    m_widgets << page;
    PageNumbers window;
    ZORVA::gui::wireEntryPage(&window, page, *entry);
    page->show();
    child<QPushButton>(page, "m_pBtnUrgePayment")->click();
    QCOMPARE(window.numbers, QList<int>{0x11F});
}

void TestSms::lastRuleListDecides()
{
    SMSSendingSetting* page = shownRules({"62/2104/1/1/发货文"});
    auto* delivery = child<QPushButton>(page, "m_pBtnDelivery");
    QCOMPARE(delivery->text(), QStringLiteral("  已启用"));
    // The first query's answer, with the rule on, comes after the second's:
    // it is held until the second's is shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->queueReply(kRules, ruleList({"62/2104/1/1/发货文"}).heldUntil([answer] { return *answer; }));
    m_service->queueReply(kRules, ruleList({"62/2104/1/0/发货文"}));
    page->hide();
    page->show();
    QTRY_COMPARE(m_service->count(kRules), 2);
    page->hide();
    page->show();
    QTRY_COMPARE(delivery->text(), QStringLiteral("已关闭  "));
    *answer = true;
    QTRY_VERIFY(testkit::transfersDone(page));  // the late answer is in and handled
    QCOMPARE(delivery->text(), QStringLiteral("已关闭  "));
}

// ---------------------------------------------------------------- rule editor

void TestSms::editorSlots_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<int>("checked");
    QTest::addColumn<QString>("preview");
    // Ordered by their ids as text: 1, 10, 2, 3, 9.
    QTest::newRow("current text at position 1") << "模板十"
                                                << "" << 2 << "模板十";
    QTest::newRow("current text at position 3 or beyond") << "模板三"
                                                          << "" << 1 << "模板一";
    QTest::newRow("no text, id in the list") << ""
                                             << "2" << 3 << "模板二";
    QTest::newRow("text before id") << "模板二"
                                    << "10" << 3 << "模板二";
    QTest::newRow("neither in the list") << "别的话"
                                         << "77" << 1 << "模板一";
}

void TestSms::editorSlots()
{
    QFETCH(QString, content);
    QFETCH(QString, templateId);
    QFETCH(int, checked);
    QFETCH(QString, preview);
    SMSSendingSetting_POP_Set* editor =
        shownEditor("1", "62", templateId, content,
                    templates({"2=模板二", "9=模板九", "1=模板一", "10=模板十", "3=模板三", "9=模板九（改）"}));
    QCOMPARE(m_service->requests(kTemplates).first().body, QByteArray("templateType=1"));
    QStringList ids;
    QStringList texts;
    for (int slot = 1; slot <= 3; ++slot) {
        ids << child<QRadioButton>(editor, qPrintable(QStringLiteral("radioButton_%1").arg(slot)))->accessibleName();
        texts << child<QLabel>(editor, qPrintable(QStringLiteral("radioButton_label_%1").arg(slot)))->text();
    }
    QCOMPARE(ids, (QStringList{"1", "10", "2"}));
    QCOMPARE(texts, (QStringList{"模板一", "模板十", "模板二"}));
    QVERIFY(child<QRadioButton>(editor, qPrintable(QStringLiteral("radioButton_%1").arg(checked)))->isChecked());
    QCOMPARE(child<QLabel>(editor, "radioButton_label_content")->text(), preview);
    QCOMPARE(editor->size(), QSize(750, 285));

    // Another slot chosen: the preview follows, and "确定" saves its id.
    QTest::mouseClick(child<QRadioButton>(editor, "radioButton_2"), Qt::LeftButton);
    QCOMPARE(child<QLabel>(editor, "radioButton_label_content")->text(), QStringLiteral("模板十"));
    child<QPushButton>(editor, "btn_OK")->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
    QCOMPARE(m_service->last().body, QByteArray("templateType=1&templateId=10&status=1&id=62"));
}

void TestSms::unfilledSlotsAndEmptyLists()
{
    // One template: the other slots keep the form's texts and, chosen, show
    // the rule's own text and save no template.
    SMSSendingSetting_POP_Set* editor = shownEditor("0", "61", "5", "规则原文", templates({"5=唯一模板"}));
    QCOMPARE(child<QRadioButton>(editor, "radioButton_1")->accessibleName(), QStringLiteral("5"));
    QVERIFY(child<QRadioButton>(editor, "radioButton_1")->isChecked());
    QCOMPARE(child<QLabel>(editor, "radioButton_label_2")->text(),
             QStringLiteral("亲，感谢您光临【{店铺名称}】，您拍下的订单宝贝已经准备就绪，就等您付款后第一时间发出，"
                            "祝亲购物愉快。如有打扰请见谅!"));
    QTest::mouseClick(child<QRadioButton>(editor, "radioButton_3"), Qt::LeftButton);
    QCOMPARE(child<QLabel>(editor, "radioButton_label_content")->text(), QStringLiteral("规则原文"));
    child<QPushButton>(editor, "btn_OK")->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
    QCOMPARE(m_service->last().body, QByteArray("templateType=0&templateId=&status=1&id=61"));

    // No template at all: nothing checked, the preview is the rule's text,
    // and that text is what a test message carries.
    SMSSendingSetting_POP_Set* empty = shownEditor("4", "", "", "现有关怀文", templates({}));
    for (const char* name : {"radioButton_1", "radioButton_2", "radioButton_3"})
        QVERIFY(!child<QRadioButton>(empty, name)->isChecked());
    QCOMPARE(child<QLabel>(empty, "radioButton_label_content")->text(), QStringLiteral("现有关怀文"));
    typeText(child<QLineEdit>(empty, "lineEdit_phoneNum"), "13800138000");
    child<QPushButton>(empty, "btn_SendSMS")->click();
    QTRY_COMPARE(m_service->count(kTest), 1);
    QCOMPARE(m_service->last().field("testContent"), QStringLiteral("现有关怀文"));
    child<QPushButton>(empty, "btn_OK")->click();
    QTRY_COMPARE(m_service->count(kSave), 2);
    QCOMPARE(m_service->last().body, QByteArray("templateType=4&templateId=&status=1"));
}

void TestSms::editorShowsTemplatesLiterally_data()
{
    addReservedValues();
}

void TestSms::editorShowsTemplatesLiterally()
{
    QFETCH(QString, value);
    SMSSendingSetting_POP_Set* editor =
        shownEditor("0", "61", "", value, templates({QStringLiteral("1=") + value, "2=别的"}));
    QCOMPARE(child<QLabel>(editor, "radioButton_label_1")->text(), value);
    QCOMPARE(child<QLabel>(editor, "radioButton_label_1")->textFormat(), Qt::PlainText);
    QCOMPARE(child<QLabel>(editor, "radioButton_label_content")->text(), value);
    QCOMPARE(child<QLabel>(editor, "radioButton_label_content")->textFormat(), Qt::PlainText);
    typeText(child<QLineEdit>(editor, "lineEdit_phoneNum"), "15800138000");
    child<QPushButton>(editor, "btn_SendSMS")->click();
    QTRY_COMPARE(m_service->count(kTest), 1);
    QCOMPARE(keysOf(m_service->last()), (QStringList{"testMobile", "testContent"}));
    QCOMPARE(m_service->last().field("testMobile"), QStringLiteral("15800138000"));
    QCOMPARE(m_service->last().field("testContent"), value);
}

void TestSms::mobileNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << ""
                           << "请输入手机号码！";
    QTest::newRow("ten digits") << "1380013800"
                                << "1380013800"
                                << "您输入的手机号码不合法，请重新输入！";
    QTest::newRow("a comma is no digit") << "1,123456789"
                                         << "13456789"
                                         << "您输入的手机号码不合法，请重新输入！";
    QTest::newRow("no 12") << "12345678901"
                           << "1345678901"
                           << "您输入的手机号码不合法，请重新输入！";
    QTest::newRow("eleven digits") << "17712345678"
                                   << "17712345678"
                                   << "";
    QTest::newRow("a twelfth digit") << "138001380001"
                                     << "13800138000"
                                     << "";
}

void TestSms::mobileNumbers()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, message);
    SMSSendingSetting_POP_Set* editor = shownEditor("0", "61", "1", "", templates({"1=模板一"}));
    auto* mobile = child<QLineEdit>(editor, "lineEdit_phoneNum");
    QCOMPARE(mobile->toolTip(), QStringLiteral("请输入手机号码"));
    typeText(mobile, typed);
    QCOMPARE(mobile->text(), kept);
    child<QPushButton>(editor, "btn_SendSMS")->click();
    if (message.isEmpty()) {
        QTRY_COMPARE(m_service->count(kTest), 1);
        QCOMPARE(m_service->last().body,
                 (QStringLiteral("testMobile=") + kept + QStringLiteral("&testContent=模板一")).toUtf8());
        return;
    }
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, message);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kTest), 0);
}

void TestSms::testAndSaveBodies_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("ruleId");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("with a rule") << "0"
                                 << "61" << QByteArray("templateType=0&templateId=2&status=1&id=61");
    QTest::newRow("without a rule") << "4"
                                    << "" << QByteArray("templateType=4&templateId=2&status=1");
}

void TestSms::testAndSaveBodies()
{
    QFETCH(QString, type);
    QFETCH(QString, ruleId);
    QFETCH(QByteArray, saved);
    SMSSendingSetting_POP_Set* editor =
        shownEditor(type, ruleId, "2", "", templates({"1=模板一", "2=亲&您好=【{店铺名称}】+1", "3=模板三"}));
    QVERIFY(child<QRadioButton>(editor, "radioButton_2")->isChecked());
    typeText(child<QLineEdit>(editor, "lineEdit_phoneNum"), "13800138000");
    child<QPushButton>(editor, "btn_SendSMS")->click();
    QTRY_COMPARE(m_service->count(kTest), 1);
    QCOMPARE(m_service->last().path, QStringLiteral("/sendNoteBasSmsLogAction.aspx"));
    QCOMPARE(m_service->last().body, QByteArray("testMobile=13800138000&testContent=亲%26您好%3D【{店铺名称}】%2B1"));
    QCOMPARE(m_service->last().field("testContent"), QStringLiteral("亲&您好=【{店铺名称}】+1"));
    child<QPushButton>(editor, "btn_OK")->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
    QCOMPARE(m_service->last().body, saved);
}

void TestSms::sendingWaitFollowsTheClock()
{
    SMSSendingSetting_POP_Set* editor = shownEditor("0", "61", "1", "", templates({"1=模板一"}));
    m_service->setReply(kTest, ScriptedReply::success(QJsonObject{{"MSG", "<b>已提交</b>"}}).delayed(100));
    auto* send = child<QPushButton>(editor, "btn_SendSMS");
    typeText(child<QLineEdit>(editor, "lineEdit_phoneNum"), "13800138000");
    send->click();
    QVERIFY(!send->isEnabled());
    QTRY_COMPARE(send->text(), QStringLiteral("发送中"));
    QVERIFY(send->isEnabled());
    QCOMPARE(tipShows(send->toolTip()), QStringLiteral("<b>已提交</b>"));

    // One single-shot timer of the dialog's own.
    const QList<QTimer*> timers = editor->findChildren<QTimer*>(QStringLiteral("sendingTimer"));
    QCOMPARE(timers.size(), 1);
    QTimer* timer = timers.first();
    QVERIFY(timer->isSingleShot());
    QVERIFY(timer->isActive());
    QCOMPARE(timer->parent(), editor);

    // The clock stands still: the button waits on, however often it looks.
    QSignalSpy looks(timer, &QTimer::timeout);
    QTRY_VERIFY(looks.count() >= 3);
    QCOMPARE(send->text(), QStringLiteral("发送中"));
    QVERIFY(timer->isActive());
    // Five seconds later by the program's clock: "发送" again at its next
    // look, not the many looks five seconds on the wall would take.
    looks.clear();
    ZORVA::setClockForTesting([] { return kNow.addSecs(5); });
    QTRY_COMPARE(send->text(), QStringLiteral("发送"));
    QCOMPARE(looks.count(), 1);
    QVERIFY(!timer->isActive());
}

void TestSms::sendingWaitCountsForwardSteps_data()
{
    QTest::addColumn<QList<int>>("clock");  // seconds from the reply, read in turn
    QTest::addColumn<bool>("over");
    QTest::newRow("five seconds on") << QList<int>{5} << true;
    QTest::newRow("four seconds on") << QList<int>{4} << false;
    QTest::newRow("set back an hour, eight seconds on") << QList<int>{-3600, -3592} << true;
    QTest::newRow("set back an hour, four seconds on") << QList<int>{-3600, -3596} << false;
    QTest::newRow("three on, set back, two on") << QList<int>{3, -3600, -3598} << true;
}

// "发送中" lasts five seconds of the clock's forward steps: a clock set back
// neither lengthens nor ends it.
void TestSms::sendingWaitCountsForwardSteps()
{
    QFETCH(QList<int>, clock);
    QFETCH(bool, over);
    QDateTime now = kNow;
    ZORVA::setClockForTesting([&now] { return now; });
    SMSSendingSetting_POP_Set* editor = shownEditor("0", "61", "1", "", templates({"1=模板一"}));
    auto* send = child<QPushButton>(editor, "btn_SendSMS");
    typeText(child<QLineEdit>(editor, "lineEdit_phoneNum"), "13800138000");
    send->click();
    QTRY_COMPARE(send->text(), QStringLiteral("发送中"));
    auto* timer = child<QTimer>(editor, "sendingTimer");
    QSignalSpy ticks(timer, &QTimer::timeout);
    // Each reading is looked at by a tick of its own.
    for (int seconds : clock) {
        now = kNow.addSecs(seconds);
        const int seen = ticks.count();
        QTRY_VERIFY(ticks.count() > seen + 1 || !timer->isActive());
    }
    if (over) {
        QTRY_COMPARE(send->text(), QStringLiteral("发送"));
        QVERIFY(!timer->isActive());
    } else {
        const int seen = ticks.count();
        QTRY_VERIFY(ticks.count() > seen + 2);
        QCOMPARE(send->text(), QStringLiteral("发送中"));
        QVERIFY(timer->isActive());
    }
    ZORVA::setClockForTesting([] { return kNow; });
}

void TestSms::saveAnswers_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("saved") << ScriptedReply::success(QJsonObject()) << "";
    QTest::newRow("refused") << ScriptedReply::error("规则不存在") << "规则不存在";
    QTest::newRow("no answer") << ScriptedReply::httpStatus(500) << "*";
}

// A save informs the page twice and closes; a failed one leaves the editor.
void TestSms::saveAnswers()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    m_service->setReply(kTemplates, templates({"2101=催付一", "2102=催付二"}));
    SMSSendingSetting* page = shownRules({"61/2101/0/1/催付一"});
    m_service->setReply(kSave, reply);
    child<QPushButton>(page, "m_pBtnUrgePayment_Set")->click();
    QPointer<SMSSendingSetting_POP_Set> editor = takeDialog<SMSSendingSetting_POP_Set>();
    QVERIFY(editor);
    QSignalSpy refreshed(editor.data(), &SMSSendingSetting_POP_Set::RefreshParentSignal);
    QTRY_VERIFY(child<QRadioButton>(editor, "radioButton_1")->isChecked());
    QTest::mouseClick(child<QRadioButton>(editor, "radioButton_2"), Qt::LeftButton);
    auto* ok = child<QPushButton>(editor, "btn_OK");
    ok->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
    QCOMPARE(m_service->requests(kSave).first().body, QByteArray("templateType=0&templateId=2102&status=1&id=61"));
    if (message.isEmpty()) {
        QTRY_VERIFY(!editor);
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(refreshed.first(), (QVariantList{"0", "催付二"}));
        QTRY_COMPARE(m_service->count(kRules), 2);
        return;
    }
    QTRY_COMPARE(m_boxes->count(), 1);
    if (message != QLatin1String("*"))
        QCOMPARE(m_boxes->last().text, message);
    QTRY_VERIFY(ok->isEnabled());
    QVERIFY(editor->isVisible());
    QVERIFY(child<QRadioButton>(editor, "radioButton_2")->isChecked());
    QCOMPARE(refreshed.count(), 0);
    QCOMPARE(child<QLabel>(page, "m_pLabelUrgePayment_Msg")->text(), QStringLiteral("催付一"));
}

// ---------------------------------------------------------------- sent-SMS log

void TestSms::logFirstShowBody()
{
    auto* page = new SMSSendingDetails;
    m_widgets << page;
    // Made, it asks for the shops only.
    QTRY_COMPARE(m_service->count(kShops), 1);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 1);
    page->show();
    QTRY_COMPARE(m_service->count(kLog), 1);
    const RecordedRequest request = m_service->last();
    QCOMPARE(request.target, QByteArray("/getSendDetailBasSmsLogAction.aspx?"));
    QCOMPARE(request.body,
             QByteArray("buyerNick=&endTime=2024-06-15&page=1&receiverMobile=&rows=50&sendStatus=&shopId=&"
                        "smsType=&sord=asc&startTime=&tids=&"));
}

void TestSms::logAddressKeptFromConstruction()
{
    auto* page = new SMSSendingDetails;
    m_widgets << page;
    QTRY_COMPARE(m_service->count(kShops), 1);
    TestKit::FakeService other;
    m_env->setConfig(QStringLiteral("url"), other.baseUrl());
    page->show();
    QTRY_COMPARE(m_service->count(kLog), 1);
    QVERIFY(other.waitForQuiet());
    QCOMPARE(other.count(), 0);
}

void TestSms::logRows_data()
{
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("state");
    QTest::newRow("urge payment, sent") << QJsonObject{{"TYPE", "0"}, {"STATUS", "1"}} << "交易催付"
                                        << "发送成功";
    QTest::newRow("care, failed") << QJsonObject{{"TYPE", "4"}, {"STATUS", "2"}} << "交易关怀"
                                  << "发送失败";
    QTest::newRow("type 5, state 0") << QJsonObject{{"TYPE", "5"}, {"STATUS", "0"}} << ""
                                     << "";
    QTest::newRow("numbers, not text") << QJsonObject{{"TYPE", 1}, {"STATUS", 1}} << ""
                                       << "";
}

void TestSms::logRows()
{
    QFETCH(QJsonObject, changes);
    QFETCH(QString, type);
    QFETCH(QString, state);
    SMSSendingDetails* page = shownLog({logEntry(1, changes), logEntry(2)});
    auto* table = child<CTableWidget>(page, "sms_TableWidget");
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers,
             (QStringList{"", "店铺名称", "交易号", "买家昵称", "手机号", "短信类型", "短信内容", "发送条数",
                          "发送状态", "发送时间"}));
    // The form makes the table with its header box.
    QVERIFY(table->headCheckable());
    QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("9001"));
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("398701"));
    QCOMPARE(table->item(0, 5)->text(), type);
    QCOMPARE(table->item(0, 8)->text(), state);
    QCOMPARE(table->item(0, 9)->text(), QStringLiteral("2024-06-14 09:01:00"));
    QCOMPARE(plainOf(table->item(0, 6)->data(RichTextDelegate::RichTextRole).toString()), QStringLiteral("查看详情"));
    QCOMPARE(tipShows(table->item(0, 6)->toolTip()), QStringLiteral("亲，您的宝贝已发出1"));
    QCOMPARE(table->currentRow(), 0);
}

void TestSms::logFilters()
{
    SMSSendingDetails* page = shownLog(logEntries(2), "0");
    // "TOTALPAGE" 0 is one page.
    bool onePage = false;
    for (QLabel* label : page->findChildren<QLabel*>())
        onePage = onePage || label->text() == QStringLiteral("共1页");
    QVERIFY(onePage);
    auto* shops = child<QComboBox>(page, "m_shopName_comboBox");
    QCOMPARE(shops->count(), 3);
    QCOMPARE(shops->itemText(0), QStringLiteral("全部"));
    shops->setCurrentIndex(2);
    child<QComboBox>(page, "m_SMSType_comboBox")->setCurrentIndex(1);
    child<QComboBox>(page, "m_SMSSendState_comboBox")->setCurrentIndex(2);
    auto* tid = child<QLineEdit>(page, "m_TradeID_lineEdit");
    typeText(tid, "12ab34");
    QCOMPARE(tid->text(), QStringLiteral("1234"));
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kLog), 2);
    const RecordedRequest request = m_service->last();
    QCOMPARE(request.field("shopId"), QStringLiteral("3002"));
    QCOMPARE(request.field("smsType"), QStringLiteral("1"));
    QCOMPARE(request.field("sendStatus"), QStringLiteral("2"));
    QCOMPARE(request.field("tids"), QStringLiteral("1234"));
    QCOMPARE(request.field("sord"), QStringLiteral("asc"));

    // An empty list: no row, and the footer says so.
    m_service->setReply(kLog, logList({}, "0"));
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(child<CTableWidget>(page, "sms_TableWidget")->rowCount(), 0);
    bool empty = false;
    for (QLabel* label : page->findChildren<QLabel*>())
        empty = empty || label->text() == QStringLiteral("无数据显示");
    QVERIFY(empty);
}

void TestSms::logFieldsArriveIntact_data()
{
    addReservedValues();
}

void TestSms::logFieldsArriveIntact()
{
    QFETCH(QString, value);
    SMSSendingDetails* page = shownLog({logEntry(0, {{"BUYER_NICK", value}, {"MESSAGE", value}})});
    auto* table = child<CTableWidget>(page, "sms_TableWidget");
    QCOMPARE(table->item(0, 3)->text(), value);
    QCOMPARE(tipShows(table->item(0, 3)->toolTip()), value);
    QCOMPARE(tipShows(table->item(0, 6)->toolTip()), value);
    child<QPushButton>(page, "m_MoreBtn")->click();
    child<QLineEdit>(page, "m_BuyerNick_lineEdit")->setText(value);
    child<QLineEdit>(page, "m_Telephone_lineEdit")->setText(value);
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kLog), 2);
    QCOMPARE(m_service->last().field("buyerNick"), value);
    QCOMPARE(m_service->last().field("receiverMobile"), value);
}

void TestSms::dateCheck_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("sentEnd");
    QTest::newRow("start after end") << "2024-06-10"
                                     << "2024-06-01"
                                     << "";
    QTest::newRow("same day") << "2024-06-10"
                              << "2024-06-10"
                              << "2024-06-10";
    QTest::newRow("in order") << "2024-06-01"
                              << "2024-06-10"
                              << "2024-06-10";
    QTest::newRow("no end: today") << "2024-06-01"
                                   << ""
                                   << "2024-06-15";
}

void TestSms::dateCheck()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, sentEnd);
    SMSSendingDetails* page = shownLog(logEntries(1));
    child<ZORVA::gui::CDateEdit>(page, "m_StartTime_lineEdit")->setText(start);
    child<ZORVA::gui::CDateEdit>(page, "m_EndTime_lineEdit")->setText(end);
    child<QPushButton>(page, "m_QueryBtn")->click();
    if (sentEnd.isEmpty()) {
        QTRY_COMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().text, QStringLiteral("开始时间不能大于结束时间,请重新填写。"));
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kLog), 1);
        return;
    }
    QTRY_COMPARE(m_service->count(kLog), 2);
    QCOMPARE(m_service->last().field("startTime"), start);
    QCOMPARE(m_service->last().field("endTime"), sentEnd);
}

void TestSms::resetAndLaterShowsSendWhatIsShown()
{
    SMSSendingDetails* page = shownLog(logEntries(3), "4");
    child<QLineEdit>(page, "m_BuyerNick_lineEdit")->setText("小鱼儿");
    child<QComboBox>(page, "m_SMSType_comboBox")->setCurrentIndex(3);
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kLog), 2);
    QCOMPARE(m_service->last().field("buyerNick"), QStringLiteral("小鱼儿"));
    page->findChild<QPushButton*>("m_nextBtn")->click();
    QTRY_COMPARE(m_service->count(kLog), 3);
    QCOMPARE(m_service->last().field("page"), QStringLiteral("2"));
    QCOMPARE(m_service->last().field("smsType"), QStringLiteral("3"));

    // Reset: the list follows the emptied filters, from page 1.
    child<QPushButton>(page, "m_ResetBtn")->click();
    QTRY_COMPARE(m_service->count(kLog), 4);
    QCOMPARE(child<QLineEdit>(page, "m_BuyerNick_lineEdit")->text(), QString());
    QCOMPARE(m_service->last().field("buyerNick"), QString());
    QCOMPARE(m_service->last().field("smsType"), QString());
    QCOMPARE(m_service->last().field("page"), QStringLiteral("1"));

    // Shown again after a search: the filters are emptied and so is the query.
    child<QLineEdit>(page, "m_Telephone_lineEdit")->setText("138");
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kLog), 5);
    QCOMPARE(m_service->last().field("receiverMobile"), QStringLiteral("138"));
    page->hide();
    page->show();
    QTRY_COMPARE(m_service->count(kLog), 6);
    QCOMPARE(child<QLineEdit>(page, "m_Telephone_lineEdit")->text(), QString());
    QCOMPARE(m_service->last().field("receiverMobile"), QString());
}

void TestSms::resend_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("listedAgain");
    QTest::newRow("rows 1 and 3") << QList<int>{1, 3} << ScriptedReply::success(QJsonObject{{"MSG", "补发成功"}})
                                  << "补发成功" << true;
    QTest::newRow("no message, no refresh")
        << QList<int>{0} << ScriptedReply::success(QJsonObject{{"MSG", ""}}) << "" << false;
    QTest::newRow("refused") << QList<int>{2} << ScriptedReply::error("余额不足") << "余额不足" << false;
    QTest::newRow("none ticked") << QList<int>{} << ScriptedReply() << "请选择要操作的交易！" << false;
}

void TestSms::resend()
{
    QFETCH(QList<int>, ticked);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    QFETCH(bool, listedAgain);
    SMSSendingDetails* page = shownLog(logEntries(4), "3");
    page->findChild<QPushButton*>("m_nextBtn")->click();
    QTRY_COMPARE(m_service->count(kLog), 2);
    QTRY_VERIFY(testkit::transfersDone(page));
    auto* table = child<CTableWidget>(page, "sms_TableWidget");
    for (int row : ticked)
        table->item(row, 0)->setCheckState(Qt::Checked);
    m_service->setReply(kResend, reply);
    child<QPushButton>(page, "m_reissueSMS_Btn")->click();
    if (!ticked.isEmpty()) {
        QTRY_COMPARE(m_service->count(kResend), 1);
        QStringList ids;
        for (int row : ticked)
            ids << QString::number(9000 + row);
        QCOMPARE(m_service->requests(kResend).first().body,
                 (QStringLiteral("smsLogId=") + ids.join(QLatin1Char(','))).toUtf8());
    }
    if (!message.isEmpty()) {
        QTRY_COMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
        QCOMPARE(m_boxes->last().text, message);
    }
    if (listedAgain)
        QTRY_COMPARE(m_service->count(kLog), 3);
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kLog), listedAgain ? 3 : 2);
    if (listedAgain)
        QCOMPARE(m_service->last().body, m_service->requests(kLog).at(1).body); // the same page again
    QCOMPARE(m_service->count(kResend), ticked.isEmpty() ? 0 : 1);

    // With nothing listed there is nothing to resend, and nothing is said.
    m_service->setReply(kLog, logList({}));
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(table->rowCount(), 0);
    const int boxes = m_boxes->count();
    child<QPushButton>(page, "m_reissueSMS_Btn")->click();
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_boxes->count(), boxes);
}

void TestSms::viewer_data()
{
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<bool>("contentEnabled");
    QTest::newRow("a message") << QJsonObject() << false;
    QTest::newRow("a message of markup") << QJsonObject{{"MESSAGE", "<b>粗体</b>&nbsp;<img src=x>"}} << false;
    QTest::newRow("no message, no phone") << QJsonObject{{"MESSAGE", ""}, {"PHONE", ""}} << true;
}

void TestSms::viewer()
{
    QFETCH(QJsonObject, changes);
    QFETCH(bool, contentEnabled);
    // Two entries with one id: each row opens its own.
    const QJsonObject entry = logEntry(5, changes);
    SMSSendingDetails* page = shownLog({logEntry(4, {{"ID", "9005"}}), entry});
    auto* table = child<CTableWidget>(page, "sms_TableWidget");
    QVERIFY(clickLink(table, 1, 6));
    QPointer<SMSSendingDetails_Pop_LookInfo> viewer = takeDialog<SMSSendingDetails_Pop_LookInfo>();
    QVERIFY(viewer);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("短信详情"));
    QCOMPARE(viewer->size(), QSize(417, 223));
    QCOMPARE(child<QLabel>(viewer, "m_label_phone")->text(), entry.value("PHONE").toString());
    QCOMPARE(child<QLabel>(viewer, "m_label_sendTime")->text(), entry.value("CREATED_TIME").toString());
    auto* content = child<QTextEdit>(viewer, "m_lineEdit_SendContent");
    QCOMPARE(content->toPlainText(), entry.value("MESSAGE").toString());
    QCOMPARE(content->isEnabled(), contentEnabled);
    QCOMPARE(m_service->count(), 2); // the viewer asks nothing
    child<QPushButton>(viewer, "m_pushButton_return")->click();
    QTRY_VERIFY(!viewer);

    // The other row, the other record.
    QVERIFY(clickLink(table, 0, 6));
    QPointer<SMSSendingDetails_Pop_LookInfo> first = takeDialog<SMSSendingDetails_Pop_LookInfo>();
    QVERIFY(first);
    QCOMPARE(child<QTextEdit>(first, "m_lineEdit_SendContent")->toPlainText(), QStringLiteral("亲，您的宝贝已发出4"));
    first->reject(); // Escape: gone as well
    QTRY_VERIFY(!first);
}

void TestSms::lastLogListDecides()
{
    SMSSendingDetails* page = shownLog(logEntries(3));
    auto* table = child<CTableWidget>(page, "sms_TableWidget");
    // The first query's answer is held until the second's is shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->queueReply(kLog, logList(logEntries(7)).heldUntil([answer] { return *answer; }));
    m_service->queueReply(kLog, logList(logEntries(2)));
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(m_service->count(kLog), 2);
    child<QPushButton>(page, "m_QueryBtn")->click();
    QTRY_COMPARE(table->rowCount(), 2);
    *answer = true;
    QTRY_VERIFY(testkit::transfersDone(page));  // the late answer is in and handled
    QCOMPARE(table->rowCount(), 2);
}

// ---------------------------------------------------------------- one click, one request

void TestSms::doubleClickSendsOnce_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("确定") << "ok";
    QTest::newRow("发送") << "send";
    QTest::newRow("补发短信") << "resend";
    QTest::newRow("a switch") << "switch";
}

void TestSms::doubleClickSendsOnce()
{
    QFETCH(QString, control);
    for (const char* action : {kSave, kTest, kResend})
        m_service->setReply(action, ScriptedReply::success(QJsonObject{{"MSG", "好"}}).delayed(300));
    QString action;
    // What the answer leads to: by then a second request would have come.
    std::function<bool()> answered;
    if (control == QLatin1String("resend")) {
        action = kResend;
        SMSSendingDetails* page = shownLog(logEntries(2));
        const int lists = m_service->count(kLog);
        answered = [this, lists] { return m_service->count(kLog) > lists; };
        child<CTableWidget>(page, "sms_TableWidget")->item(0, 0)->setCheckState(Qt::Checked);
        doubleClick(child<QPushButton>(page, "m_reissueSMS_Btn"));
    } else if (control == QLatin1String("switch")) {
        action = kSave;
        SMSSendingSetting* page = shownRules({"62/2104/1/1/发货文"});
        const int lists = m_service->count(kRules);
        answered = [this, lists] { return m_service->count(kRules) > lists; };
        doubleClick(child<QPushButton>(page, "m_pBtnDelivery"));
    } else {
        SMSSendingSetting_POP_Set* editor = shownEditor("0", "61", "1", "", templates({"1=模板一"}));
        typeText(child<QLineEdit>(editor, "lineEdit_phoneNum"), "13800138000");
        action = control == QLatin1String("ok") ? kSave : kTest;
        const QPointer<SMSSendingSetting_POP_Set> open(editor);
        if (control == QLatin1String("ok")) {
            answered = [open] { return open.isNull(); };  // saved: closed and gone
        } else {
            const QPointer<QPushButton> send = child<QPushButton>(editor, "btn_SendSMS");
            answered = [send] { return send && send->text() == QStringLiteral("发送中"); };
        }
        doubleClick(child<QPushButton>(editor, control == QLatin1String("ok") ? "btn_OK" : "btn_SendSMS"));
    }
    QTRY_COMPARE(m_service->count(action), 1);
    QTRY_VERIFY(answered());
    QCOMPARE(m_service->count(action), 1);
}

// ---------------------------------------------------------------- shell, figures and pictures

void TestSms::pageTableRows()
{
    QStringList built;
    for (const ZORVA::gui::PageEntry& entry : ZORVA::gui::pageTable()) {
        if (entry.top != 5)
            continue;
        QWidget* page = ZORVA::gui::createPage(entry, ZORVA::gui::PageContext{});
        m_widgets << page;
        built << QString::fromLatin1(entry.code) + QLatin1Char(' ') + QString::fromUtf8(entry.caption)
                + QLatin1Char(' ') + QString::fromLatin1(page->metaObject()->className());
    }
    QCOMPARE(built,
             (QStringList{"800 短信发送设置 ZORVA::SMSManage::SMSSendingSetting",
                          "801 短信发送明细 ZORVA::SMSManage::SMSSendingDetails"}));
}

void TestSms::fillFigures()
{
    QJsonArray list;
    for (int i = 0; i < 500; ++i)
        list.append(logEntry(i, {{"MESSAGE", QStringLiteral("亲，<%1>号包裹已发出，请注意查收&谢谢").arg(i)}}));
    const QJsonObject reply{{"RESULT", "success"},
                            {"DATA", QJsonObject{{"TOTALCOUNT", "500"}, {"TOTALPAGE", "1"}, {"ITEMSLIST", list}}}};
    SMSSendingDetails* page = shownLog({});
    auto* table = child<CTableWidget>(page, "sms_TableWidget");
    const auto fill = [&] {
        QMetaObject::invokeMethod(page, "LoadQueryConditionDataForSms", Q_ARG(QJsonObject, reply),
                                  Q_ARG(QString, QStringLiteral("getSendDetailBasSmsLogAction")));
    };
    testkit::printFillFigures("sent-SMS log fill of 500 messages with their link cells", fill, table->viewport());
    QBENCHMARK_ONCE
    {
        fill();
    }
    QCOMPARE(table->rowCount(), 500);
    QCOMPARE(tipShows(table->item(499, 6)->toolTip()), QStringLiteral("亲，<499>号包裹已发出，请注意查收&谢谢"));
    QVERIFY(clickLink(table, 499, 6));
    QPointer<SMSSendingDetails_Pop_LookInfo> viewer = takeDialog<SMSSendingDetails_Pop_LookInfo>();
    QVERIFY(viewer);
    QCOMPARE(child<QTextEdit>(viewer, "m_lineEdit_SendContent")->toPlainText(),
             QStringLiteral("亲，<499>号包裹已发出，请注意查收&谢谢"));
}

void TestSms::loginToStandin()
{
    QVERIFY(TestKit::logInToStandin(*m_service));
}

void TestSms::screenshots()
{
    loginToStandin();
    m_boxes->setEnabled(false);
    auto* rules = new SMSSendingSetting;
    m_widgets << rules;
    rules->resize(1200, 780);
    rules->show();
    QVERIFY(QTest::qWaitForWindowExposed(rules));
    QTRY_COMPARE(child<QPushButton>(rules, "m_pBtnUrgePaymentNew")->text(), QStringLiteral("  已启用"));
    QTest::qWait(100);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(rules, "sms_rules_page")));
    child<QPushButton>(rules, "m_pBtnDelivery_Set")->click();
    SMSSendingSetting_POP_Set* editor = takeDialog<SMSSendingSetting_POP_Set>();
    QVERIFY(editor);
    QTRY_COMPARE(child<QRadioButton>(editor, "radioButton_1")->accessibleName(), QStringLiteral("2104"));
    typeText(child<QLineEdit>(editor, "lineEdit_phoneNum"), "13800138000");
    child<QPushButton>(editor, "btn_SendSMS")->click();
    QTRY_COMPARE(child<QPushButton>(editor, "btn_SendSMS")->text(), QStringLiteral("发送中"));
    editor->move(rules->mapToGlobal(QPoint(220, 230)));
    QTest::qWait(100);
    QVERIFY(QFile::exists(screenshotWithDialog(rules, editor, "sms_rules_page_with_editor")));
    child<QPushButton>(editor, "btn_Cancel")->click();

    auto* log = new SMSSendingDetails;
    m_widgets << log;
    log->resize(1200, 720);
    log->show();
    QVERIFY(QTest::qWaitForWindowExposed(log));
    auto* table = child<CTableWidget>(log, "sms_TableWidget");
    QTRY_COMPARE(table->rowCount(), 50);
    table->item(2, 0)->setCheckState(Qt::Checked);
    QVERIFY(clickLink(table, 3, 6));
    SMSSendingDetails_Pop_LookInfo* viewer = takeDialog<SMSSendingDetails_Pop_LookInfo>();
    QVERIFY(viewer);
    viewer->move(log->mapToGlobal(QPoint(420, 200)));
    QTest::qWait(100);
    QVERIFY(QFile::exists(screenshotWithDialog(log, viewer, "sms_log_with_viewer")));
    viewer->close();
    // The stand-in's second page.
    log->findChild<QPushButton*>("m_nextBtn")->click();
    QTRY_COMPARE(m_service->count(kLog), 2);
    QCOMPARE(m_service->last().field("page"), QStringLiteral("2"));
    QTRY_COMPARE(table->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("90051"));
    m_boxes->setEnabled(true);
}

QTEST_MAIN(TestSms)
#include "tst_sms.moc"
