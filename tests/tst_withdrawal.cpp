// The reward balance page, its withdrawal dialog and the withdrawal-account
// page against the in-process service: the bodies they send (secrets intact
// on the wire, never in the debug stream), the list and its paging bar, one
// request per click, the SMS-code waits driven by the clock, the account in
// its two modes, and the reward offers shown on the account page.
#include "HomePage/homepageactivity.h"
#include "HttpBase/httpbase.h"
#include "baseSet/checkout.h"
#include "baseSet/moneybalance.h"
#include "baseSet/withdrawal/withdrawal.h"
#include "control_base/cdateedit.h"
#include "control_base/ctablewidget.h"
#include "public/clock.h"

#include "debugcapture.h"
#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "programfont.h"
#include "standinlogin.h"
#include "testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <algorithm>

using TestKit::ScriptedReply;
using ZORVA::baseSet::checkout;
using ZORVA::baseSet::moneybalance;
using ZORVA::withdrawal_ui::withdrawal;
using testkit::child;

namespace {
const char kList[] = "getCompConsumeDetailConsumeManageAction";
const char kCode[] = "verificationCode";
const char kWithdraw[] = "consumeWithdrawalsConsumeManageAction";
const char kAccount[] = "getCompConsumeAccountConsumeManageAction";
const char kActivities[] = "getConsumeWayConsumeManageAction";
const char kCreate[] = "createConsumeAccountConsumeManageAction";
const char kUpdate[] = "updateConsumeAccountConsumeManageAction";

QJsonObject movement(int i)
{
    return QJsonObject{{"CREATED", QStringLiteral("2026-12-07 10:%1:00").arg(i % 60, 2, 10, QChar('0'))},
                       {"REMARK", QStringLiteral("打印快递单奖励")},
                       {"IN_CONSUME", "0.50"},
                       {"OUT_CONSUME", ""},
                       {"CONSUME_MONEY", QStringLiteral("%1.00").arg(100 + i)}};
}

ScriptedReply movements(int rows, const QString& pages, const QString& total, const QString& money = "560.00")
{
    QJsonArray list;
    for (int i = 0; i < rows; ++i)
        list.append(movement(i));
    return ScriptedReply::success(
        QJsonObject{{"TOTALMONEY", money}, {"TOTALPAGE", pages}, {"TOTALCOUNT", total}, {"LIST", list}});
}

ScriptedReply account(const QString& id, const QString& mobile, const QString& payee)
{
    QJsonArray list;
    if (!id.isEmpty())
        list.append(QJsonObject{{"ID", id},
                                {"REG_MOBILE", mobile},
                                {"ALIPAY_ACCOUNT", payee},
                                {"WITHDRAW_PASSWORD", "Secret-Stored-77"},
                                {"CONSUME_MONEY", "560.00"}});
    return ScriptedReply::success(QJsonObject{{"LIST", list}});
}

// The clock the waits read, moved by hand.
struct ManualClock
{
    ManualClock()
    {
        ZORVA::setClockForTesting([this] { return now; });
    }
    ~ManualClock() { ZORVA::setClockForTesting({}); }
    QDateTime now = QDateTime(QDate(2026, 12, 7), QTime(10, 0));
};

QWidget* pagingBar(QWidget* page)
{
    return child<QWidget>(page, "widget");
}

QString footer(QWidget* page)
{
    return child<QLabel>(pagingBar(page), "label_2")->text();
}

QString pageField(QWidget* page)
{
    return child<QLineEdit>(pagingBar(page), "page_lineEdit")->text();
}

void typeInto(QLineEdit* field, const QString& text)
{
    field->clear();
    QTest::keyClicks(field, text);
}
} // namespace

class TestWithdrawal : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // the balance page
    void balanceListed();
    void balanceAmountsStayText();
    void searchBodies_data();
    void searchBodies();
    void searchFromAPageFurtherOn();
    void supersededListDropped();
    void withdrawalListsPageOneOnce();

    // the withdrawal dialog
    void amountTyping_data();
    void amountTyping();
    void inputChecks_data();
    void inputChecks();
    void withdrawalBody();
    void withdrawalFailsAndStays();
    void oneWithdrawalPerClick_data();
    void oneWithdrawalPerClick();
    void codeRefusedForMissingAccount();
    void codeWaitFollowsTheClock_data();
    void codeWaitFollowsTheClock();
    void openingAgainEndsTheWait();
    void codeClickedTwiceSendsOnce_data();
    void codeClickedTwiceSendsOnce();
    void codeWaitOutlastsNoClockSetBack_data();
    void codeWaitOutlastsNoClockSetBack();

    // the withdrawal-account page
    void accountModes_data();
    void accountModes();
    void changeEmptiesThePassword();
    void accountFieldShowsItsStart();
    void createThenUpdate();
    void savingFailsAndStays();
    void codeRequest();
    void mobilePattern_data();
    void mobilePattern();
    void accountCodeWait();
    void accountReplyDuringASave();
    void accountShownAsPlainText();
    void offersOnTheAccountPage();
    void accountSecretsStayOffTheLog();

    void newcomerWithdraws();

private:
    template <class Page>
    Page* make();
    checkout* openCheckout(moneybalance* page);
    // The dialog, or the account page ready to ask for a code; its code button.
    QWidget* codeAsker(bool dialog, QPushButton** button);
    void waitForAccount(withdrawal* page);

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QPointer<QWidget>> m_widgets;
};

void TestWithdrawal::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_service->setReply(kList, movements(3, "1", "3"));
    m_service->setReply(kCode, ScriptedReply::success(QJsonObject{{"MSG", "验证码已发送"}}));
    m_service->setReply(kAccount, account("7001", "13800138000", "zhangwei@example.com"));
    m_service->setReply(kActivities, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray()}}));
    m_service->setReply(kCreate, ScriptedReply::success(QJsonObject{{"MSG", "保存成功"}}));
    m_service->setReply(kUpdate, ScriptedReply::success(QJsonObject{{"MSG", "保存成功"}}));
}

void TestWithdrawal::cleanup()
{
    for (const QPointer<QWidget>& widget : qAsConst(m_widgets))
        delete widget.data();
    m_widgets.clear();
    delete m_boxes;
    m_boxes = nullptr;
    delete m_env;
    m_env = nullptr;
    delete m_service;
    m_service = nullptr;
}

template <class Page>
Page* TestWithdrawal::make()
{
    auto* page = new Page(nullptr);
    m_widgets.append(page);
    page->resize(900, 700);
    page->show();
    return page;
}

void TestWithdrawal::waitForAccount(withdrawal* page)
{
    QTRY_COMPARE(child<QLabel>(page, "label_6")->text(), QStringLiteral("13800138000"));
    QCOMPARE(child<QPushButton>(page, "pushButton_2")->text(), QStringLiteral("修改"));
}

checkout* TestWithdrawal::openCheckout(moneybalance* page)
{
    // The dialog is the page's to fill in; its own boxes are answered.
    auto* dialog = page->findChild<checkout*>();
    m_boxes->leaveOpen(dialog);
    child<QPushButton>(page, "checkoutBtn")->click();
    if (!dialog->isVisible())
        qFatal("the withdrawal dialog did not open");
    return dialog;
}

// ---------------------------------------------------------------- the balance page

void TestWithdrawal::balanceListed()
{
    moneybalance* page = make<moneybalance>();
    auto* table = child<ZORVA::gui::CTableWidget>(page, "balanceTableWidget");
    QTRY_COMPARE(table->rowCount(), 3);
    QCOMPARE(m_service->count(kList), 1);
    QCOMPARE(m_service->last().body, QByteArray("page=1&rows=50&startTime=&endTime="));
    QVERIFY(!table->headCheckable());
    QCOMPARE(table->columnCount(), 5);
    const QJsonObject first = movement(0);
    const char* const keys[] = {"CREATED", "REMARK", "IN_CONSUME", "OUT_CONSUME", "CONSUME_MONEY"};
    for (int column = 0; column < 5; ++column) {
        QCOMPARE(table->item(0, column)->text(), first.value(QLatin1String(keys[column])).toString());
        QCOMPARE(testkit::plainOf(table->item(0, column)->toolTip()), table->item(0, column)->text());
    }
    QCOMPARE(table->columnWidth(1), 300);
    QCOMPARE(child<QLabel>(page, "moneylbl")->text(), QStringLiteral(" 当前总额：<a>560.00</a>元"));
    QCOMPARE(footer(page), QStringLiteral("1-3   共3条"));

    // An empty list still gives the total and the footer.
    m_service->setReply(kList, movements(0, "0", "0", "0.00"));
    page->hide();
    page->show();
    QTRY_COMPARE(table->rowCount(), 0);
    QCOMPARE(footer(page), QStringLiteral("无数据显示"));
    QCOMPARE(child<QLabel>(page, "moneylbl")->text(), QStringLiteral(" 当前总额：<a>0.00</a>元"));
    QCOMPARE(m_service->count(kList), 2);
}

void TestWithdrawal::balanceAmountsStayText()
{
    QJsonObject entry = movement(0);
    entry.insert(QStringLiteral("REMARK"), QStringLiteral("<b>奖励</b>"));
    m_service->setReply(kList, ScriptedReply::success(QJsonObject{{"TOTALMONEY", "<img src=x>9"},
                                                                  {"TOTALPAGE", "1"},
                                                                  {"TOTALCOUNT", "1"},
                                                                  {"LIST", QJsonArray{entry}}}));
    moneybalance* page = make<moneybalance>();
    auto* table = child<ZORVA::gui::CTableWidget>(page, "balanceTableWidget");
    QTRY_COMPARE(table->rowCount(), 1);
    QCOMPARE(testkit::plainOf(child<QLabel>(page, "moneylbl")->text()), QStringLiteral("当前总额：<img src=x>9元"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("<b>奖励</b>"));
    QCOMPARE(testkit::plainOf(table->item(0, 1)->toolTip()), QStringLiteral("<b>奖励</b>"));
}

void TestWithdrawal::searchBodies_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("sent");

    QTest::newRow("a range") << "2026-12-01" << "2026-12-07" << true;
    QTest::newRow("one day") << "2026-12-07" << "2026-12-07" << true;
    QTest::newRow("no end") << "2026-12-07" << "" << true;
    QTest::newRow("no start") << "" << "2026-12-07" << true;
    QTest::newRow("neither") << "" << "" << true;
    QTest::newRow("end before start") << "2026-12-07" << "2026-12-01" << false;
    QTest::newRow("end before start, another month") << "2026-12-01" << "2026-11-30" << false;
}

void TestWithdrawal::searchBodies()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, sent);

    moneybalance* page = make<moneybalance>();
    QTRY_COMPARE(child<ZORVA::gui::CTableWidget>(page, "balanceTableWidget")->rowCount(), 3);
    child<ZORVA::gui::CDateEdit>(page, "startdateEdit")->setText(start);
    child<ZORVA::gui::CDateEdit>(page, "enddateEdit")->setText(end);
    child<QPushButton>(page, "queryBtn")->click();
    if (!sent) {
        QVERIFY(m_boxes->waitForBoxes(1));
        QCOMPARE(m_boxes->last().text, QStringLiteral("开始时间不能大于结束时间,请重新填写。"));
        QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
        QCOMPARE(m_service->count(kList), 1);
        return;
    }
    QTRY_COMPARE(m_service->count(kList), 2);
    QCOMPARE(m_service->last().body, QStringLiteral("page=1&rows=50&startTime=%1&endTime=%2").arg(start, end).toUtf8());
    QCOMPARE(m_boxes->count(), 0);

    // Paging keeps the range of the search; showing the page again drops it.
    m_service->setReply(kList, movements(50, "3", "120"));
    child<QPushButton>(page, "queryBtn")->click();
    QTRY_COMPARE(footer(page), QStringLiteral("1-50   共120条"));
    child<QPushButton>(pagingBar(page), "m_nextBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 4);
    QCOMPARE(m_service->last().body, QStringLiteral("page=2&rows=50&startTime=%1&endTime=%2").arg(start, end).toUtf8());
    page->hide();
    page->show();
    QTRY_COMPARE(m_service->count(kList), 5);
    QCOMPARE(m_service->last().body, QByteArray("page=1&rows=50&startTime=&endTime="));
    QVERIFY(child<ZORVA::gui::CDateEdit>(page, "startdateEdit")->text().isEmpty());
    QVERIFY(child<ZORVA::gui::CDateEdit>(page, "enddateEdit")->text().isEmpty());
}

// A search from the third page asks for page 1, and the paging bar and the
// footer say page 1.
void TestWithdrawal::searchFromAPageFurtherOn()
{
    m_service->setReply(kList, movements(50, "5", "230"));
    moneybalance* page = make<moneybalance>();
    QTRY_COMPARE(footer(page), QStringLiteral("1-50   共230条"));
    for (int i = 0; i < 2; ++i)
        child<QPushButton>(pagingBar(page), "m_nextBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 3);
    QTRY_COMPARE(footer(page), QStringLiteral("101-150   共230条"));
    QCOMPARE(pageField(page), QStringLiteral("3"));

    child<ZORVA::gui::CDateEdit>(page, "startdateEdit")->setText(QStringLiteral("2026-12-01"));
    child<QPushButton>(page, "queryBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 4);
    QCOMPARE(m_service->last().field(QStringLiteral("page")), QStringLiteral("1"));
    QTRY_COMPARE(footer(page), QStringLiteral("1-50   共230条"));
    QCOMPARE(pageField(page), QStringLiteral("1"));
    // The next page after the search is the second.
    child<QPushButton>(pagingBar(page), "m_nextBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 5);
    QCOMPARE(m_service->last().field(QStringLiteral("page")), QStringLiteral("2"));
    QCOMPARE(m_service->last().field(QStringLiteral("startTime")), QStringLiteral("2026-12-01"));
}

// A slow answer to an earlier list is not shown over the latest one.
void TestWithdrawal::supersededListDropped()
{
    moneybalance* page = make<moneybalance>();
    auto* table = child<ZORVA::gui::CTableWidget>(page, "balanceTableWidget");
    QTRY_COMPARE(table->rowCount(), 3);
    QSignalSpy delivered(page->findChild<ZORVA::Client::CHttpBase*>(), &ZORVA::Client::CHttpBase::signReadDatas);
    // The earlier list is held until the later one is shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    // Each query has its own answer, whichever of the two the service takes in first.
    const ScriptedReply earlier = movements(7, "1", "7").heldUntil([answer] { return *answer; });
    const ScriptedReply later = movements(2, "1", "2");
    m_service->setReplyMaker(kList, [earlier, later](const TestKit::RecordedRequest& request) {
        return request.field(QStringLiteral("startTime")) == QLatin1String("2026-12-01") ? earlier : later;
    });
    child<ZORVA::gui::CDateEdit>(page, "startdateEdit")->setText(QStringLiteral("2026-12-01"));
    child<QPushButton>(page, "queryBtn")->click();
    child<ZORVA::gui::CDateEdit>(page, "startdateEdit")->setText(QStringLiteral("2026-12-05"));
    child<QPushButton>(page, "queryBtn")->click();
    QTRY_COMPARE(table->rowCount(), 2);
    *answer = true;
    // The slow answer came too, and changed nothing.
    QTRY_COMPARE(delivered.count(), 2);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(footer(page), QStringLiteral("1-2   共2条"));
}

// After a withdrawal the list is asked for once: page 1 at the first size.
void TestWithdrawal::withdrawalListsPageOneOnce()
{
    m_service->setReply(kList, movements(50, "5", "230"));
    moneybalance* page = make<moneybalance>();
    QTRY_COMPARE(m_service->count(kList), 1);
    QTRY_VERIFY(testkit::transfersDone(page));
    child<QComboBox>(pagingBar(page), "count_comboBox")->setCurrentText(QStringLiteral("100"));
    QTRY_COMPARE(m_service->count(kList), 2);
    // "下一页" knows the page count once the answer is in.
    QTRY_VERIFY(testkit::transfersDone(page));
    child<QPushButton>(pagingBar(page), "m_nextBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 3);
    QCOMPARE(m_service->last().body, QByteArray("page=2&rows=100&startTime=&endTime="));

    checkout* dialog = openCheckout(page);
    m_service->setReply(kWithdraw, ScriptedReply::success(QJsonObject{{"MSG", "ok"}}));
    typeInto(child<QLineEdit>(dialog, "moneyedt"), QStringLiteral("200"));
    typeInto(child<QLineEdit>(dialog, "passwordedt"), QStringLiteral("pw-1234"));
    typeInto(child<QLineEdit>(dialog, "checkedt"), QStringLiteral("123456"));
    QSignalSpy succeeded(dialog, &checkout::SuccChkout);
    child<QPushButton>(dialog, "submitBtn")->click();
    QTRY_COMPARE(succeeded.count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("提现成功"));
    QVERIFY(dialog->isHidden());
    QTRY_COMPARE(m_service->count(kList), 4);
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kList), 4);
    QCOMPARE(m_service->last().body, QByteArray("page=1&rows=50&startTime=&endTime="));
    QCOMPARE(pageField(page), QStringLiteral("1"));
    QCOMPARE(child<QComboBox>(pagingBar(page), "count_comboBox")->currentText(), QStringLiteral("50"));
}

// ---------------------------------------------------------------- the withdrawal dialog

void TestWithdrawal::amountTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("amount");

    QTest::newRow("100") << "100" << "100";
    QTest::newRow("1200") << "1200" << "1200";
    QTest::newRow("10100") << "10100" << "10100";
    QTest::newRow("150") << "150" << "150";
    QTest::newRow("a leading zero") << "0100" << "100";
    QTest::newRow("letters and signs") << "1a0-0.5" << "1005";
    QTest::newRow("fourteen digits at most") << "1234567890123456" << "12345678901234";
}

void TestWithdrawal::amountTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, amount);

    checkout dialog(nullptr);
    auto* field = child<QLineEdit>(&dialog, "moneyedt");
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), amount);

    auto* code = child<QLineEdit>(&dialog, "checkedt");
    QTest::keyClicks(code, QStringLiteral("12a34567"));
    QCOMPARE(code->text(), QStringLiteral("123456"));
    auto* password = child<QLineEdit>(&dialog, "passwordedt");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QTest::keyClicks(password, QString(31, QLatin1Char('p')));
    QCOMPARE(password->text().size(), 30);
    QCOMPARE(dialog.size(), QSize(400, 240));
}

void TestWithdrawal::inputChecks_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");  // empty: sent

    QTest::newRow("10") << "10" << "pw" << "123456" << "提现金额应为100的整数倍";
    QTest::newRow("150") << "150" << "pw" << "123456" << "提现金额应为100的整数倍";
    QTest::newRow("no amount") << "" << "pw" << "123456" << "提现金额应为100的整数倍";
    QTest::newRow("no password") << "100" << "" << "123456" << "请输入密码";
    QTest::newRow("no code") << "100" << "pw" << "" << "请输入验证码";
    QTest::newRow("five digits") << "100" << "pw" << "12345" << "验证码应为6位";
    QTest::newRow("first fault wins") << "150" << "" << "" << "提现金额应为100的整数倍";
    QTest::newRow("100") << "100" << "pw" << "123456" << "";
    QTest::newRow("9900, 30 characters") << "9900" << QString(30, QLatin1Char('p')) << "654321" << "";
    QTest::newRow("10100") << "10100" << "pw" << "123456" << "";
}

void TestWithdrawal::inputChecks()
{
    QFETCH(QString, amount);
    QFETCH(QString, password);
    QFETCH(QString, code);
    QFETCH(QString, message);

    m_service->setReply(kWithdraw, ScriptedReply::error(QStringLiteral("余额不足")));
    checkout dialog(nullptr);
    m_boxes->leaveOpen(&dialog);
    dialog.show();
    child<QLineEdit>(&dialog, "moneyedt")->setText(amount);
    child<QLineEdit>(&dialog, "passwordedt")->setText(password);
    child<QLineEdit>(&dialog, "checkedt")->setText(code);
    QString found;
    QCOMPARE(dialog.findInputError(found), !message.isEmpty());
    QCOMPARE(found, message);
    child<QPushButton>(&dialog, "submitBtn")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    if (message.isEmpty()) {
        QCOMPARE(m_service->count(kWithdraw), 1);
        QCOMPARE(m_boxes->last().text, QStringLiteral("余额不足"));
    } else {
        QCOMPARE(m_boxes->last().text, message);
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kWithdraw), 0);
    }
}

// The values arrive as typed, the surrounding blanks off, with "&", "+" and
// "%" intact; neither the password nor the code reaches the debug stream.
void TestWithdrawal::withdrawalBody()
{
    m_service->setReply(kWithdraw, ScriptedReply::success(QJsonObject{{"MSG", "ok"}}).delayed(50));
    checkout dialog(nullptr);
    m_boxes->leaveOpen(&dialog);
    dialog.show();
    TestKit::DebugCapture log;
    child<QLineEdit>(&dialog, "moneyedt")->setText(QStringLiteral("300"));
    child<QLineEdit>(&dialog, "passwordedt")->setText(QStringLiteral(" ab&cd+%=密 "));
    child<QLineEdit>(&dialog, "checkedt")->setText(QStringLiteral("864209"));
    QSignalSpy succeeded(&dialog, &checkout::SuccChkout);
    child<QPushButton>(&dialog, "submitBtn")->click();
    QTRY_COMPARE(succeeded.count(), 1);
    QVERIFY(dialog.isHidden());

    const TestKit::RecordedRequest request = m_service->last();
    QCOMPARE(request.keys(), (QStringList{"money", "verCode", "password"}));
    QCOMPARE(request.field(QStringLiteral("money")), QStringLiteral("300"));
    QCOMPARE(request.field(QStringLiteral("verCode")), QStringLiteral("864209"));
    QCOMPARE(request.field(QStringLiteral("password")), QStringLiteral("ab&cd+%=密"));
    const QString logged = log.text();
    QVERIFY(logged.contains(QLatin1String(kWithdraw)));
    QVERIFY2(!logged.contains(QStringLiteral("ab&cd")) && !logged.contains(QStringLiteral("ab%26cd")), qPrintable(logged));
    QVERIFY(!logged.contains(QStringLiteral("864209")));
}

void TestWithdrawal::withdrawalFailsAndStays()
{
    m_service->setReply(kWithdraw, ScriptedReply::error(QStringLiteral("<i>余额不足</i>")));
    checkout dialog(nullptr);
    m_boxes->leaveOpen(&dialog);
    dialog.show();
    QSignalSpy succeeded(&dialog, &checkout::SuccChkout);
    child<QLineEdit>(&dialog, "moneyedt")->setText(QStringLiteral("300"));
    child<QLineEdit>(&dialog, "passwordedt")->setText(QStringLiteral("pw"));
    child<QLineEdit>(&dialog, "checkedt")->setText(QStringLiteral("864209"));
    child<QPushButton>(&dialog, "submitBtn")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(testkit::plainOf(m_boxes->last().text), QStringLiteral("<i>余额不足</i>"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(succeeded.count(), 0);
    QCOMPARE(child<QLineEdit>(&dialog, "moneyedt")->text(), QStringLiteral("300"));
    QTRY_VERIFY(child<QPushButton>(&dialog, "submitBtn")->isEnabled());
}

void TestWithdrawal::oneWithdrawalPerClick_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("boxes");

    QTest::newRow("answered") << ScriptedReply::success(QJsonObject{{"MSG", "ok"}}).delayed(300) << 1;
    QTest::newRow("refused") << ScriptedReply::error(QStringLiteral("余额不足")).delayed(300) << 1;
    QTest::newRow("server fault") << ScriptedReply::httpStatus(500).delayed(300) << 1;
    QTest::newRow("not JSON") << ScriptedReply::raw("<html>", "text/html").delayed(300) << 0;
}

// "提交" waits for its answer: clicks meanwhile send nothing, and any end of
// the request gives the button back.
void TestWithdrawal::oneWithdrawalPerClick()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, boxes);

    m_service->setReply(kWithdraw, reply);
    checkout dialog(nullptr);
    m_boxes->leaveOpen(&dialog);
    dialog.show();
    child<QLineEdit>(&dialog, "moneyedt")->setText(QStringLiteral("300"));
    child<QLineEdit>(&dialog, "passwordedt")->setText(QStringLiteral("pw"));
    child<QLineEdit>(&dialog, "checkedt")->setText(QStringLiteral("864209"));
    auto* submit = child<QPushButton>(&dialog, "submitBtn");
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(submit, Qt::LeftButton);
    QVERIFY(!submit->isEnabled());
    QTRY_VERIFY(submit->isEnabled());
    QCOMPARE(m_service->count(kWithdraw), 1);
    if (boxes)
        QVERIFY(m_boxes->waitForBoxes(boxes));
}

// No withdrawal account yet: the service says so and no wait begins; any
// other refusal still starts it.
void TestWithdrawal::codeRefusedForMissingAccount()
{
    checkout dialog(nullptr);
    m_boxes->leaveOpen(&dialog);
    dialog.show();
    auto* button = child<QPushButton>(&dialog, "getChkBtn");
    m_service->setReply(kCode, ScriptedReply::error(QStringLiteral("请先到【提现设置】设置提现账号")));
    button->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("请先到【提现设置】设置提现账号"));
    QCOMPARE(m_service->last().body, QByteArray("flag=4"));
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("获取验证码"));
    QVERIFY(!dialog.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly)->isActive());

    m_service->setReply(kCode, ScriptedReply::error(QStringLiteral("发送太频繁")));
    button->click();
    QVERIFY(m_boxes->waitForBoxes(2));
    QTRY_VERIFY(!button->isEnabled());
    QVERIFY(dialog.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly)->isActive());
}

void TestWithdrawal::codeWaitFollowsTheClock_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("at once") << 0 << "获取验证码" << false;
    QTest::newRow("1 s") << 1 << "60s后重发" << false;
    QTest::newRow("2 s") << 2 << "59s后重发" << false;
    QTest::newRow("60 s") << 60 << "1s后重发" << false;
    QTest::newRow("61 s") << 61 << "获取验证码" << true;
    QTest::newRow("an hour") << 3600 << "获取验证码" << true;
}

// The wait reads the clock at every tick: a tick late or missed never
// stretches it.
void TestWithdrawal::codeWaitFollowsTheClock()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QFETCH(bool, enabled);

    ManualClock clock;
    checkout dialog(nullptr);
    m_boxes->leaveOpen(&dialog);
    dialog.show();
    auto* button = child<QPushButton>(&dialog, "getChkBtn");
    auto* timer = dialog.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    button->click();
    QTRY_VERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(!button->isEnabled());
    if (seconds) {
        clock.now = clock.now.addSecs(seconds);
        dialog.TimerUpdate();
    }
    QCOMPARE(button->text(), text);
    QCOMPARE(button->isEnabled(), enabled);
    QCOMPARE(timer->isActive(), !enabled);
    // No second code while the button waits.
    QCOMPARE(m_service->count(kCode), 1);
}

void TestWithdrawal::openingAgainEndsTheWait()
{
    ManualClock clock;
    moneybalance* page = make<moneybalance>();
    checkout* dialog = openCheckout(page);
    auto* button = child<QPushButton>(dialog, "getChkBtn");
    button->click();
    QTRY_VERIFY(dialog->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly)->isActive());
    clock.now = clock.now.addSecs(5);
    dialog->TimerUpdate();
    QCOMPARE(button->text(), QStringLiteral("56s后重发"));
    child<QLineEdit>(dialog, "moneyedt")->setText(QStringLiteral("300"));
    child<QLineEdit>(dialog, "passwordedt")->setText(QStringLiteral("pw"));
    child<QLineEdit>(dialog, "checkedt")->setText(QStringLiteral("123456"));
    dialog->hide();

    child<QPushButton>(page, "checkoutBtn")->click();
    QVERIFY(dialog->isVisible());
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("获取验证码"));
    QVERIFY(!dialog->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly)->isActive());
    for (const char* field : {"moneyedt", "passwordedt", "checkedt"})
        QVERIFY(child<QLineEdit>(dialog, field)->text().isEmpty());
    QCOMPARE(page->findChildren<checkout*>().size(), 1);
    dialog->hide();
}

QWidget* TestWithdrawal::codeAsker(bool dialog, QPushButton** button)
{
    if (dialog) {
        auto* asker = new checkout(nullptr);
        m_widgets.append(asker);
        m_boxes->leaveOpen(asker);
        asker->show();
        *button = child<QPushButton>(asker, "getChkBtn");
        return asker;
    }
    m_service->setReply(kAccount, account(QString(), QString(), QString()));
    withdrawal* page = make<withdrawal>();
    if (!TestKit::waitFor([&] { return child<QPushButton>(page, "pushButton_2")->text() == QStringLiteral("提交"); },
                         TestKit::kConditionWaitMs))
        qWarning("the account page is not editing");
    child<QLineEdit>(page, "lineEdit")->setText(QStringLiteral("13912345678"));
    *button = child<QPushButton>(page, "pushButton");
    return page;
}

void TestWithdrawal::codeClickedTwiceSendsOnce_data()
{
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("failed");
    const ScriptedReply sent = ScriptedReply::success(QJsonObject{{"MSG", "验证码已发送"}}).delayed(200);
    const ScriptedReply broken = ScriptedReply::httpStatus(500).delayed(200);
    QTest::newRow("withdrawal dialog") << true << sent << false;
    QTest::newRow("withdrawal dialog, a transfer failure") << true << broken << true;
    QTest::newRow("account page") << false << sent << false;
    QTest::newRow("account page, a transfer failure") << false << broken << true;
}

// A double click asks for one SMS code: the button waits from the click until
// the answer or the failure; after a failure a code may be asked again.
void TestWithdrawal::codeClickedTwiceSendsOnce()
{
    QFETCH(bool, dialog);
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, failed);
    m_service->setReply(kCode, reply);
    QPushButton* button = nullptr;
    QWidget* asker = codeAsker(dialog, &button);
    button->click();
    button->click();
    QTRY_COMPARE(m_service->count(kCode), 1);
    QTRY_VERIFY(testkit::transfersDone(asker));
    auto* timer = asker->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(timer->isActive(), !failed);
    QCOMPARE(m_service->count(kCode), 1);
    // Waiting for a new code, or free to ask again.
    button->click();
    if (failed)
        QTRY_COMPARE(m_service->count(kCode), 2);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kCode), failed ? 2 : 1);
}

void TestWithdrawal::codeWaitOutlastsNoClockSetBack_data()
{
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<int>("wait");  // forward seconds until the button is free
    QTest::addColumn<QString>("atFive");
    QTest::newRow("withdrawal dialog") << true << 61 << "56s后重发";
    QTest::newRow("account page") << false << 60 << "获取验证码(54)";
}

// The waits count the clock's forward steps: a clock set back an hour does
// not add an hour to them.
void TestWithdrawal::codeWaitOutlastsNoClockSetBack()
{
    QFETCH(bool, dialog);
    QFETCH(int, wait);
    QFETCH(QString, atFive);
    ManualClock clock;
    QPushButton* button = nullptr;
    QWidget* asker = codeAsker(dialog, &button);
    auto* timer = asker->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    const auto tick = [&] {
        QVERIFY(QMetaObject::invokeMethod(asker, dialog ? "TimerUpdate" : "TimerOutWr1"));
    };
    button->click();
    QTRY_VERIFY(timer->isActive());
    clock.now = clock.now.addSecs(5);
    tick();
    QCOMPARE(button->text(), atFive);
    clock.now = clock.now.addSecs(-3600);
    tick();
    QCOMPARE(button->text(), atFive);
    clock.now = clock.now.addSecs(wait - 6);
    tick();
    QVERIFY(timer->isActive());
    clock.now = clock.now.addSecs(1);
    tick();
    QVERIFY(!timer->isActive());
    QCOMPARE(button->text(), QStringLiteral("获取验证码"));
    QVERIFY(button->isEnabled());
}

// ---------------------------------------------------------------- the withdrawal-account page

void TestWithdrawal::accountModes_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QStringList>("fields");  // mobile, password, payee
    QTest::addColumn<QString>("message");

    QTest::newRow("an account") << account("7001", "13800138000", "zhangwei@example.com") << false
                                << QStringList{"13800138000", "", "zhangwei@example.com"} << "";
    QTest::newRow("none") << account(QString(), QString(), QString()) << true << QStringList{"", "", ""} << "";
    QTest::newRow("no mobile") << account("7002", "", "pay@example.com") << true
                               << QStringList{"", "", "pay@example.com"} << "";
    QTest::newRow("refused") << ScriptedReply::error(QStringLiteral("未登录")) << true << QStringList{"", "", ""}
                             << "未登录";
}

void TestWithdrawal::accountModes()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, editing);
    QFETCH(QStringList, fields);
    QFETCH(QString, message);

    m_service->setReply(kAccount, reply);
    withdrawal* page = make<withdrawal>();
    QTRY_COMPARE(m_service->count(kAccount), 1);
    auto* submit = child<QPushButton>(page, "pushButton_2");
    QTRY_COMPARE(submit->text(), editing ? QStringLiteral("提交") : QStringLiteral("修改"));
    QTRY_COMPARE((QStringList{child<QLineEdit>(page, "lineEdit")->text(), child<QLineEdit>(page, "lineEdit_3")->text(),
                              child<QLineEdit>(page, "lineEdit_4")->text()}),
                 fields);
    if (!message.isEmpty()) {
        QVERIFY(m_boxes->waitForBoxes(1));
        QCOMPARE(m_boxes->last().text, message);
    }
    QCOMPARE(child<QGroupBox>(page, "groupBox_drawCash")->isHidden(), !editing);
    QCOMPARE(child<QGroupBox>(page, "groupBox_motiy")->isHidden(), editing);
    QCOMPARE((QStringList{child<QLineEdit>(page, "lineEdit")->text(), child<QLineEdit>(page, "lineEdit_3")->text(),
                          child<QLineEdit>(page, "lineEdit_4")->text()}),
             fields);
    if (!editing) {
        QCOMPARE(child<QLabel>(page, "label_6")->text(), fields.at(0));
        QCOMPARE(child<QLabel>(page, "label_7")->text(), fields.at(2));
    }
    // The stored password shows nowhere on the page.
    for (QLineEdit* edit : page->findChildren<QLineEdit*>())
        QVERIFY(!edit->text().contains(QLatin1String("Secret-Stored")));
    for (QLabel* label : page->findChildren<QLabel*>())
        QVERIFY(!label->text().contains(QLatin1String("Secret-Stored")));
    QCOMPARE(child<QLineEdit>(page, "lineEdit_3")->echoMode(), QLineEdit::Password);
}

void TestWithdrawal::changeEmptiesThePassword()
{
    withdrawal* page = make<withdrawal>();
    auto* submit = child<QPushButton>(page, "pushButton_2");
    waitForAccount(page);
    child<QLineEdit>(page, "lineEdit_3")->setText(QStringLiteral("left over"));
    submit->click();
    QCOMPARE(submit->text(), QStringLiteral("提交"));
    QVERIFY(child<QLineEdit>(page, "lineEdit_3")->text().isEmpty());
    QVERIFY(!child<QGroupBox>(page, "groupBox_drawCash")->isHidden());
    QCOMPARE(child<QLineEdit>(page, "lineEdit")->text(), QStringLiteral("13800138000"));
    QCOMPARE(child<QLineEdit>(page, "lineEdit_4")->text(), QStringLiteral("zhangwei@example.com"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kCreate) + m_service->count(kUpdate), 0);
}

// The account to change shows from its first letter, however long it is.
void TestWithdrawal::accountFieldShowsItsStart()
{
    const QString payee = QStringLiteral("zhang.wei.of.a.very.long.shop.name@payments.example.com");
    m_service->setReply(kAccount, account("7001", "13800138000", payee));
    withdrawal* page = make<withdrawal>();
    waitForAccount(page);
    child<QPushButton>(page, "pushButton_2")->click();
    auto* field = child<QLineEdit>(page, "lineEdit_4");
    QCOMPARE(field->text(), payee);
    // The cursor at the start: the field draws from there.
    QCOMPARE(field->cursorPosition(), 0);
}

// A company without an account creates one; the page then reads it back, so
// the next save changes that account instead of creating another.
void TestWithdrawal::createThenUpdate()
{
    m_service->setReply(kAccount, account(QString(), QString(), QString()));
    withdrawal* page = make<withdrawal>();
    auto* submit = child<QPushButton>(page, "pushButton_2");
    QTRY_COMPARE(m_service->count(kAccount), 1);
    QTRY_COMPARE(submit->text(), QStringLiteral("提交"));
    const auto fill = [page](const QString& password) {
        child<QLineEdit>(page, "lineEdit")->setText(QStringLiteral("13912345678"));
        child<QLineEdit>(page, "lineEdit_2")->setText(QStringLiteral("246810"));
        child<QLineEdit>(page, "lineEdit_3")->setText(password);
        child<QLineEdit>(page, "lineEdit_4")->setText(QStringLiteral("li+na@example.com"));
    };
    fill(QStringLiteral("ab&cd+%"));
    // The read-back is held until the row has seen the button still waiting.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReply(kAccount,
                        account("7003", "13912345678", "li+na@example.com").heldUntil([answer] { return *answer; }));
    submit->click();
    QVERIFY(!submit->isEnabled());
    QTRY_COMPARE(m_service->count(kCreate), 1);
    const TestKit::RecordedRequest created = m_service->requests(kCreate).first();
    QCOMPARE(created.keys(), (QStringList{"mobile", "verCode", "password", "alipayAccount"}));
    QCOMPARE(created.field(QStringLiteral("password")), QStringLiteral("ab&cd+%"));
    QCOMPARE(created.field(QStringLiteral("alipayAccount")), QStringLiteral("li+na@example.com"));
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("提交成功"));
    QCOMPARE(submit->text(), QStringLiteral("修改"));
    // Nothing more is saved until the new account is read back.
    QVERIFY(!submit->isEnabled());
    QTRY_COMPARE(m_service->count(kAccount), 2);
    QVERIFY(!submit->isEnabled());
    *answer = true;
    QTRY_VERIFY(submit->isEnabled());
    QCOMPARE(child<QLabel>(page, "label_6")->text(), QStringLiteral("13912345678"));

    submit->click();
    fill(QStringLiteral("new-pass"));
    submit->click();
    QTRY_COMPARE(m_service->count(kUpdate), 1);
    QCOMPARE(m_service->count(kCreate), 1);
    const TestKit::RecordedRequest updated = m_service->requests(kUpdate).first();
    QCOMPARE(updated.keys(), (QStringList{"mobile", "verCode", "password", "alipayAccount", "id"}));
    QCOMPARE(updated.field(QStringLiteral("id")), QStringLiteral("7003"));
    QCOMPARE(updated.field(QStringLiteral("password")), QStringLiteral("new-pass"));
}

void TestWithdrawal::savingFailsAndStays()
{
    m_service->setReply(kUpdate, ScriptedReply::error(QStringLiteral("验证码错误")));
    withdrawal* page = make<withdrawal>();
    auto* submit = child<QPushButton>(page, "pushButton_2");
    waitForAccount(page);
    submit->click();
    child<QLineEdit>(page, "lineEdit_2")->setText(QStringLiteral("111111"));
    child<QLineEdit>(page, "lineEdit_3")->setText(QStringLiteral("pw"));
    submit->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("验证码错误"));
    QCOMPARE(submit->text(), QStringLiteral("提交"));
    QVERIFY(submit->isEnabled());
    QCOMPARE(child<QLineEdit>(page, "lineEdit_3")->text(), QStringLiteral("pw"));
    QCOMPARE(m_service->requests(kUpdate).first().field(QStringLiteral("id")), QStringLiteral("7001"));

    // A save that failed on the way may be sent again.
    m_service->setReply(kUpdate, ScriptedReply::httpStatus(500).delayed(300));
    submit->click();
    QVERIFY(!submit->isEnabled());
    QTRY_VERIFY(submit->isEnabled());
    QCOMPARE(m_service->count(kUpdate), 2);
}

void TestWithdrawal::codeRequest()
{
    m_service->setReply(kAccount, account(QString(), QString(), QString()));
    withdrawal* page = make<withdrawal>();
    auto* button = child<QPushButton>(page, "pushButton");
    QTRY_COMPARE(child<QPushButton>(page, "pushButton_2")->text(), QStringLiteral("提交"));
    auto* mobile = child<QLineEdit>(page, "lineEdit");
    QTest::keyClicks(mobile, QStringLiteral("1391234a56789012"));
    QCOMPARE(mobile->text(), QStringLiteral("13912345678"));
    button->click();
    QTRY_COMPARE(m_service->count(kCode), 1);
    QCOMPARE(m_service->last().body, QByteArray("phone=13912345678&flag=3"));
    QTRY_VERIFY(page->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly)->isActive());
    QCOMPARE(button->text(), QStringLiteral("获取验证码"));
    QVERIFY(button->isEnabled());

    // A refused code shows why and the wait starts all the same.
    m_service->setReply(kCode, ScriptedReply::error(QStringLiteral("手机号已被使用")));
    withdrawal* other = make<withdrawal>();
    QTRY_COMPARE(child<QPushButton>(other, "pushButton_2")->text(), QStringLiteral("提交"));
    child<QLineEdit>(other, "lineEdit")->setText(QStringLiteral("13912345678"));
    child<QPushButton>(other, "pushButton")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("手机号已被使用"));
    QTRY_VERIFY(other->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly)->isActive());
}

void TestWithdrawal::mobilePattern_data()
{
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("message");

    QTest::newRow("13") << "13912345678" << "";
    QTest::newRow("14") << "14712345678" << "";
    QTest::newRow("15") << "15012345678" << "";
    QTest::newRow("17") << "17712345678" << "";
    QTest::newRow("18") << "18812345678" << "";
    QTest::newRow("16") << "16612345678" << "输入手机号格式错误，请重新输入！";
    QTest::newRow("19") << "19912345678" << "输入手机号格式错误，请重新输入！";
    QTest::newRow("12") << "12912345678" << "输入手机号格式错误，请重新输入！";
    QTest::newRow("ten digits") << "1391234567" << "输入手机号格式错误，请重新输入！";
    QTest::newRow("empty") << "" << "手机号码不能为空！";
}

// The code request and the save refuse the same mobiles with the same words.
void TestWithdrawal::mobilePattern()
{
    QFETCH(QString, mobile);
    QFETCH(QString, message);

    m_service->setReply(kAccount, account(QString(), QString(), QString()));
    withdrawal* page = make<withdrawal>();
    QTRY_COMPARE(child<QPushButton>(page, "pushButton_2")->text(), QStringLiteral("提交"));
    child<QLineEdit>(page, "lineEdit")->setText(mobile);
    child<QLineEdit>(page, "lineEdit_2")->setText(QStringLiteral("123456"));
    child<QLineEdit>(page, "lineEdit_3")->setText(QStringLiteral("pw"));
    child<QLineEdit>(page, "lineEdit_4")->setText(QStringLiteral("pay@example.com"));

    child<QPushButton>(page, "pushButton")->click();
    child<QPushButton>(page, "pushButton_2")->click();
    if (message.isEmpty()) {
        QTRY_COMPARE(m_service->count(kCode), 1);
        QTRY_COMPARE(m_service->count(kCreate), 1);
        QCOMPARE(m_service->requests(kCreate).first().field(QStringLiteral("mobile")), mobile);
        return;
    }
    QVERIFY(m_boxes->waitForBoxes(2));
    QCOMPARE(m_boxes->boxes().at(0).text, message);
    QCOMPARE(m_boxes->boxes().at(1).text, message);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kCode) + m_service->count(kCreate), 0);
}

void TestWithdrawal::accountCodeWait()
{
    ManualClock clock;
    m_service->setReply(kAccount, account(QString(), QString(), QString()));
    withdrawal* page = make<withdrawal>();
    auto* button = child<QPushButton>(page, "pushButton");
    QTRY_COMPARE(child<QPushButton>(page, "pushButton_2")->text(), QStringLiteral("提交"));
    child<QLineEdit>(page, "lineEdit")->setText(QStringLiteral("13912345678"));
    button->click();
    auto* timer = page->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    QTRY_VERIFY(timer->isActive());

    const struct
    {
        int seconds;
        const char* text;
    } ticks[] = {{1, "获取验证码(58)"}, {2, "获取验证码(57)"}, {59, "获取验证码(0)"}, {60, "获取验证码"}};
    const QDateTime start = clock.now;
    for (const auto& tick : ticks) {
        clock.now = start.addSecs(tick.seconds);
        QMetaObject::invokeMethod(page, "TimerOutWr1");
        QCOMPARE(button->text(), QString::fromUtf8(tick.text));
        QVERIFY(button->isEnabled());
        // Clicks while it counts send nothing.
        button->click();
    }
    QVERIFY(!timer->isActive());
    QTRY_COMPARE(m_service->count(kCode), 2);

    // A save ends the wait at once.
    QTRY_VERIFY(timer->isActive());
    clock.now = clock.now.addSecs(3);
    QMetaObject::invokeMethod(page, "TimerOutWr1");
    QCOMPARE(button->text(), QStringLiteral("获取验证码(56)"));
    child<QLineEdit>(page, "lineEdit_2")->setText(QStringLiteral("123456"));
    child<QLineEdit>(page, "lineEdit_3")->setText(QStringLiteral("pw"));
    child<QLineEdit>(page, "lineEdit_4")->setText(QStringLiteral("pay@example.com"));
    child<QPushButton>(page, "pushButton_2")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(button->text(), QStringLiteral("获取验证码"));
    QVERIFY(!timer->isActive());
}

// The page shown again while a save is out reads the account again: its
// answer leaves the form and the button to the save.
void TestWithdrawal::accountReplyDuringASave()
{
    m_service->setReply(kAccount, account(QString(), QString(), QString()));
    m_service->setReply(kCreate, ScriptedReply::silent());
    withdrawal* page = make<withdrawal>();
    auto* submit = child<QPushButton>(page, "pushButton_2");
    QTRY_COMPARE(submit->text(), QStringLiteral("提交"));
    const QStringList typed{"13912345678", "123456", "pw", "pay@example.com"};
    const char* const fields[] = {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4"};
    for (int i = 0; i < 4; ++i)
        child<QLineEdit>(page, fields[i])->setText(typed.at(i));
    submit->click();
    QTRY_COMPARE(m_service->count(kCreate), 1);
    QVERIFY(!submit->isEnabled());

    // An account without a mobile: the page would empty its form for it.
    m_service->setReply(kAccount, account("7002", QString(), QString()));
    auto* client = page->findChild<ZORVA::Client::CHttpBase*>();
    QSignalSpy replies(client, &ZORVA::Client::CHttpBase::signReadDatas);
    page->hide();
    page->show();
    QTRY_VERIFY(std::any_of(replies.cbegin(), replies.cend(),
                            [](const QList<QVariant>& args) { return args.at(0).toByteArray().contains("7002"); }));
    QVERIFY(!submit->isEnabled());
    QCOMPARE(submit->text(), QStringLiteral("提交"));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(child<QLineEdit>(page, fields[i])->text(), typed.at(i));
    QCOMPARE(m_service->count(kCreate) + m_service->count(kUpdate), 1);
}

// The account's mobile and payee are the service's texts: shown as they are,
// never as rich text (a picture it names is not loaded).
void TestWithdrawal::accountShownAsPlainText()
{
    QImage tall(40, 300, QImage::Format_RGB32);
    tall.fill(Qt::red);
    QVERIFY(tall.save(m_env->path(QStringLiteral("tall.png"))));
    const QStringList payees{QStringLiteral("<img src='%1'>").arg(m_env->path(QStringLiteral("tall.png"))),
                             QStringLiteral("<b>pay</b><br><br><br>&amp;more")};
    withdrawal* page = nullptr;
    for (const QString& payee : payees) {
        m_service->setReply(kAccount, account("7001", "13800138000", payee));
        if (page) {
            page->hide();
            page->show();
        } else {
            page = make<withdrawal>();
        }
        auto* label = child<QLabel>(page, "label_7");
        QTRY_COMPARE(label->text(), payee);
        // One line of text, not a picture or four lines.
        QVERIFY2(label->sizeHint().height() < 2 * label->fontMetrics().height(), qPrintable(payee));
        // The mobile's label reads its text the same way.
        QCOMPARE(child<QLabel>(page, "label_6")->textFormat(), label->textFormat());
    }
}

// The offers are shown on the page, not clickable, by one dialog for the
// page's life whose rows the page keeps and refills.
void TestWithdrawal::offersOnTheAccountPage()
{
    const QJsonObject collector{{"CONSUME_SERVICE", "3"}, {"CONSUME_MONEY", "5"}};
    m_service->setReply(kActivities, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{collector}}}));
    withdrawal* page = make<withdrawal>();
    auto* box = child<QGroupBox>(page, "groupBox_activty");
    QTRY_VERIFY(box->layout());
    QTRY_COMPARE(testkit::plainOf(child<QLabel>(box, "label_add2")->text()), QStringLiteral("5"));
    QVERIFY(child<QCheckBox>(box, "checkBox")->isHidden());
    for (const char* name : {"label_apply1", "label_add1", "label_add2", "label_call3", "label_print2"})
        QVERIFY2(!child<QLabel>(box, name)->isEnabled(), name);
    QVERIFY(child<QGroupBox>(box, "groupBox")->isHidden());
    QLabel* link = child<QLabel>(box, "label_add1");
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(6, link->height() / 2));
    for (QDialog* dialog : page->findChildren<QDialog*>())
        QVERIFY2(!dialog->isVisible(), dialog->metaObject()->className());

    // Only the invitations of one grade: nothing is installed or changed.
    m_service->setReply(kActivities, ScriptedReply::success(QJsonObject{
                                         {"MAXMONEY", "9"},
                                         {"INVITALIST1", QJsonArray{QJsonObject{{"ORDER_PERIOD", "1"}}}}}));
    page->hide();
    page->show();
    QTRY_COMPARE(m_service->count(kActivities), 2);
    QTRY_VERIFY(testkit::transfersDone(page));
    QCOMPARE(testkit::plainOf(child<QLabel>(box, "label_add2")->text()), QStringLiteral("5"));

    const QJsonObject later{{"CONSUME_SERVICE", "3"}, {"CONSUME_MONEY", "7"}};
    m_service->setReply(kActivities, ScriptedReply::success(QJsonObject{{"LIST", QJsonArray{later}}}));
    for (int i = 0; i < 3; ++i) {
        page->hide();
        page->show();
    }
    QTRY_COMPARE(testkit::plainOf(child<QLabel>(box, "label_add2")->text()), QStringLiteral("7"));
    QCOMPARE(page->findChildren<ZORVA::HomePage::HomePageActivity*>().size(), 1);
    QCOMPARE(m_boxes->count(), 0);

    // A failed answer says so.
    m_service->setReply(kActivities, ScriptedReply::error(QStringLiteral("维护中")));
    page->hide();
    page->show();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("连接失败:维护中"));
}

void TestWithdrawal::accountSecretsStayOffTheLog()
{
    TestKit::DebugCapture log;
    withdrawal* page = make<withdrawal>();
    auto* submit = child<QPushButton>(page, "pushButton_2");
    waitForAccount(page);
    submit->click();
    child<QLineEdit>(page, "lineEdit_2")->setText(QStringLiteral("975318"));
    child<QLineEdit>(page, "lineEdit_3")->setText(QStringLiteral("Pw&Sure+42"));
    submit->click();
    QTRY_COMPARE(m_service->count(kUpdate), 1);
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_service->last().field(QStringLiteral("password")), QStringLiteral("Pw&Sure+42"));
    const QString logged = log.text();
    QVERIFY(logged.contains(QLatin1String(kUpdate)));
    QVERIFY(logged.contains(QLatin1String(kAccount)));
    for (const char* secret : {"975318", "Pw&Sure", "Pw%26Sure", "Secret-Stored-77"})
        QVERIFY2(!logged.contains(QLatin1String(secret)), secret);
}

// ---------------------------------------------------------------- the README's run

void TestWithdrawal::newcomerWithdraws()
{
    const TestKit::ProgramFont font;
    ManualClock clock;
    QVERIFY(TestKit::logInToStandin(*m_service));

    moneybalance* balance = make<moneybalance>();
    balance->resize(1000, 700);
    auto* table = child<ZORVA::gui::CTableWidget>(balance, "balanceTableWidget");
    QTRY_COMPARE(table->rowCount(), 50);
    QCOMPARE(footer(balance), QStringLiteral("1-50   共60条"));
    child<QPushButton>(pagingBar(balance), "m_nextBtn")->click();
    QTRY_COMPARE(table->rowCount(), 10);
    checkout* dialog = openCheckout(balance);
    child<QPushButton>(dialog, "getChkBtn")->click();
    QTRY_VERIFY(dialog->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly)->isActive());
    clock.now = clock.now.addSecs(18);
    dialog->TimerUpdate();
    QCOMPARE(child<QPushButton>(dialog, "getChkBtn")->text(), QStringLiteral("43s后重发"));
    typeInto(child<QLineEdit>(dialog, "moneyedt"), QStringLiteral("200"));
    typeInto(child<QLineEdit>(dialog, "passwordedt"), QStringLiteral("demo1234"));
    typeInto(child<QLineEdit>(dialog, "checkedt"), QStringLiteral("123456"));
    TestKit::saveScreenshot(balance, QStringLiteral("withdrawal-balance"));
    TestKit::saveScreenshot(dialog, QStringLiteral("withdrawal-dialog"));
    child<QPushButton>(dialog, "submitBtn")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("提现成功"));
    QTRY_COMPARE(table->rowCount(), 50);

    withdrawal* account = make<withdrawal>();
    auto* submit = child<QPushButton>(account, "pushButton_2");
    waitForAccount(account);
    auto* box = child<QGroupBox>(account, "groupBox_activty");
    QTRY_VERIFY(box->layout());
    TestKit::saveScreenshot(account, QStringLiteral("withdrawal-account-shown"));
    submit->click();
    child<QLineEdit>(account, "lineEdit")->setText(QStringLiteral("13912345678"));
    child<QPushButton>(account, "pushButton")->click();
    QTRY_VERIFY(account->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly)->isActive());
    clock.now = clock.now.addSecs(9);
    QMetaObject::invokeMethod(account, "TimerOutWr1");
    child<QLineEdit>(account, "lineEdit_2")->setText(QStringLiteral("123456"));
    child<QLineEdit>(account, "lineEdit_3")->setText(QStringLiteral("demo1234"));
    child<QLineEdit>(account, "lineEdit_4")->setText(QStringLiteral("li.na@example.com"));
    TestKit::saveScreenshot(account, QStringLiteral("withdrawal-account-edit"));
    submit->click();
    QVERIFY(m_boxes->waitForBoxes(2));
    QCOMPARE(m_boxes->last().text, QStringLiteral("提交成功"));
    QCOMPARE(m_service->requests(kUpdate).first().field(QStringLiteral("id")), QStringLiteral("7001"));
    QTRY_COMPARE(submit->text(), QStringLiteral("修改"));
}

QTEST_MAIN(TestWithdrawal)
#include "tst_withdrawal.moc"
