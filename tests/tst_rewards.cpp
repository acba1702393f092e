// The reward offers and their detail dialogs, and the forms of the home page,
// the balance page, the withdrawal dialog and the withdrawal-account page: the
// reply read into the four rows (an ended offer gone with the next reply),
// amounts kept as text inside their links, the links to their dialogs, popped
// up or lent to a page, the "不再显示" choice in config.ini, and each form's
// widgets as the pages reach them.
#include "HomePage/activitydetail.h"
#include "HomePage/addexpactivitydetail.h"
#include "HomePage/callandprintactdetail.h"
#include "HomePage/homepageactivity.h"
#include "HttpBase/httpbase.h"
#include "control_base/ctablewidget.h"

#include "fakeservice.h"
#include "finders.h"
#include "programfont.h"
#include "standinlogin.h"
#include "testenv.h"

#include "ui_checkout.h"
#include "ui_homepagenew.h"
#include "ui_moneybalance.h"
#include "ui_withdrawal.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using ZORVA::HomePage::ActivityDetail;
using ZORVA::HomePage::AddExpActivityDetail;
using ZORVA::HomePage::CallAndPrintActDetail;
using ZORVA::HomePage::HomePageActivity;
using testkit::child;

namespace {
const char kActivities[] = "getConsumeWayConsumeManageAction";
const QString kStart = QStringLiteral("2026-12-01 00:00:00");
const QString kEnd = QStringLiteral("2027-03-31 23:59:59");

QJsonObject service(const QString& kind, const QJsonValue& money, const QString& quota = QStringLiteral("20"),
                    const QString& start = kStart, const QString& end = kEnd)
{
    QJsonObject entry{{"CONSUME_SERVICE", kind},
                      {"CONSUME_QUOTA", quota},
                      {"EFFECTIVE_START_TIME", start},
                      {"EFFECTIVE_END_TIME", end}};
    if (!money.isUndefined())
        entry.insert(QStringLiteral("CONSUME_MONEY"), money);
    return entry;
}

QJsonObject period(const QJsonValue& number, const QString& amount, const QString& start = kStart,
                   const QString& end = kEnd)
{
    return QJsonObject{{"ORDER_PERIOD", number},
                       {"REBATE_FIXED_AMOUNT", amount},
                       {"EFFECTIVE_START_TIME", start},
                       {"EFFECTIVE_END_TIME", end}};
}

QByteArray reply(const QJsonObject& data)
{
    return QJsonDocument(QJsonObject{{"RESULT", "success"}, {"DATA", data}}).toJson(QJsonDocument::Compact);
}

// A reply offering everything: all three services and the three grades.
QJsonObject fullOffer()
{
    return QJsonObject{
        {"MAXMONEY", "20"},
        {"LIST", QJsonArray{service("1", "5.00"), service("2", "0.50", "10"), service("3", "5", "100")}},
        {"INVITALIST1", QJsonArray{period("1", "2"), period("2", "5"), period("3", "8"), period("4", "10")}},
        {"INVITALIST2", QJsonArray{period("1", "3"), period("2", "6"), period("3", "10"), period("4", "15")}},
        {"INVITALIST3", QJsonArray{period("2", "8"), period("3", "15"), period("4", "20")}},
    };
}

// Which of the four rows a dialog shows, as "1234" with "-" for a hidden row.
QString shownRows(HomePageActivity* activity)
{
    QString rows;
    const char* const boxes[] = {"groupBox", "groupBox_2", "groupBox_3", "groupBox_4"};
    for (int i = 0; i < 4; ++i)
        rows += child<QGroupBox>(activity, boxes[i])->isHidden() ? QLatin1Char('-') : QChar('1' + i);
    return rows;
}

QString plainText(QObject* root, const char* name)
{
    return testkit::plainOf(child<QLabel>(root, name)->text());
}

QStringList texts(QObject* root, const QStringList& names)
{
    QStringList out;
    for (const QString& name : names)
        out << child<QLabel>(root, name.toLatin1().constData())->text();
    return out;
}

// The amount cells of the invitation detail, column by column.
const QStringList kGradeCells{"label_3zm_2", "label_3zj_2", "label_3zhy_2", "label_3zy_2",
                              "label_4zm_2", "label_4zj_2", "label_4zhy_2", "label_4zy_2",
                              "label_gzm_2", "label_gzj_2", "label_gzhy_2", "label_gzy_2"};

// The detail dialog of a reward dialog that is on screen, or null.
ZORVA::gui::CBaseDialog* shownDetail(HomePageActivity* activity)
{
    const auto dialogs = activity->findChildren<ZORVA::gui::CBaseDialog*>();
    ZORVA::gui::CBaseDialog* shown = nullptr;
    for (ZORVA::gui::CBaseDialog* dialog : dialogs) {
        if (!dialog->isVisible())
            continue;
        if (shown)
            qFatal("two detail dialogs on screen");
        shown = dialog;
    }
    return shown;
}

void hideDetails(HomePageActivity* activity)
{
    const auto dialogs = activity->findChildren<ZORVA::gui::CBaseDialog*>();
    for (ZORVA::gui::CBaseDialog* dialog : dialogs)
        dialog->hide();
}

// Counts the events of one type a widget receives.
class EventCounter : public QObject
{
public:
    EventCounter(QObject* watched, QEvent::Type type)
        : m_type(type)
    {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};

// A link label clicked where its text starts, as a hand does.
void clickLink(QLabel* label)
{
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(6, label->height() / 2));
}

enum class Form { HomePage, Balance, Checkout, Withdrawal };

// A form built on an empty widget of the kind its class derives from.
template <class Record, class Base = QWidget>
std::unique_ptr<QWidget> formOn()
{
    auto widget = std::make_unique<Base>();
    Record().setupUi(widget.get());
    return widget;
}

std::unique_ptr<QWidget> buildForm(Form form)
{
    switch (form) {
    case Form::HomePage:
        return formOn<Ui_HomePageNew>();
    case Form::Balance:
        return formOn<Ui_moneybalance>();
    case Form::Checkout:
        return formOn<Ui_checkout, QDialog>();
    case Form::Withdrawal:
        return formOn<Ui_withdrawal>();
    }
    return nullptr;
}
} // namespace

Q_DECLARE_METATYPE(Form)

class TestRewards : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void replyRead_data();
    void replyRead();
    void laterReplyReplacesEarlier_data();
    void laterReplyReplacesEarlier();
    void amountsStayText_data();
    void amountsStayText();
    void standinReplyFillsFourRows();

    void linkOpensItsDialog_data();
    void linkOpensItsDialog();
    void oneClickOpensOnceAfterRefills();
    void closing_data();
    void closing();
    void lentRowsStillOpenDialogs();
    void detailOpensOverTheClickedWindow_data();
    void detailOpensOverTheClickedWindow();

    void invitationDetail_data();
    void invitationDetail();
    void perOrderDetail_data();
    void perOrderDetail();
    void collectorDetail();
    void detailsHideAndComeBack_data();
    void detailsHideAndComeBack();
    void diagonalAcrossTheCornerCell();

    void formWidgets_data();
    void formWidgets();
    void balanceTableFromTheForm();
    void balanceFormKeepsAGivenName();

    void screenshots();

private:
    HomePageActivity* makeActivity();
    QString activityFlag() const;
    QByteArray standinOffers();

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    QList<QPointer<QWidget>> m_widgets;
};

void TestRewards::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
}

void TestRewards::cleanup()
{
    for (const QPointer<QWidget>& widget : qAsConst(m_widgets))
        delete widget.data();
    m_widgets.clear();
    delete m_env;
    m_env = nullptr;
    delete m_service;
    m_service = nullptr;
}

HomePageActivity* TestRewards::makeActivity()
{
    auto* activity = new HomePageActivity(nullptr);
    m_widgets.append(activity);
    return activity;
}

// The stand-in's activity reply as the program fetches it after the login;
// empty when none came.
QByteArray TestRewards::standinOffers()
{
    if (!TestKit::logInToStandin(*m_service))
        return QByteArray();
    ZORVA::Client::CHttpBase client;
    QSignalSpy delivered(&client, &ZORVA::Client::CHttpBase::signReadDatas);
    client.startRequest(m_service->url(QLatin1String(kActivities)), QString(),
                        QStringLiteral("/getConsumeWayConsumeManageAction.aspx"));
    return delivered.wait(TestKit::boundNow(TestKit::kConditionWaitMs)) ? delivered.first().first().toByteArray() : QByteArray();
}

QString TestRewards::activityFlag() const
{
    return QSettings(m_env->path(QStringLiteral("config.ini")), QSettings::IniFormat)
        .value(QStringLiteral("Path/ActivityDlg"))
        .toString();
}

// ---------------------------------------------------------------- the reply

void TestRewards::replyRead_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("maxMoney");
    QTest::addColumn<QStringList>("grades");  // the three lists joined by "|"
    QTest::addColumn<QStringList>("times");   // invitation start and end
    QTest::addColumn<QStringList>("moneys");  // collector, courier call, printing

    const QStringList noTimes{QString(), QString()};
    const QStringList noGrades{QString(), QString(), QString()};

    QTest::newRow("everything on offer")
        << reply(fullOffer()) << "1234" << "20" << QStringList{"2|5|8|10", "3|6|10|15", "|8|15|20"}
        << QStringList{kStart, kEnd} << QStringList{"5", "0.5", "5"};

    QJsonObject noMerchant = fullOffer();
    noMerchant.insert(QStringLiteral("MAXMONEY"), QStringLiteral("0"));
    QTest::newRow("MAXMONEY 0 with invitations") << reply(noMerchant) << "-234" << "0" << noGrades << noTimes
                                                 << QStringList{"5", "0.5", "5"};

    QTest::newRow("periods 1 and 3 only")
        << reply({{"MAXMONEY", "15"}, {"INVITALIST2", QJsonArray{period("1", "3"), period("3", "10")}}}) << "1---"
        << "15" << QStringList{"", "3||10|", ""} << QStringList{kStart, kEnd} << QStringList{"", "", ""};

    QTest::newRow("period 5 takes no times")
        << reply({{"MAXMONEY", "15"},
                  {"INVITALIST1", QJsonArray{period("2", "6", "2026-01-01", "2026-02-01"),
                                             period("5", "99", "2030-01-01", "2030-02-01")}}})
        << "1---" << "15" << QStringList{"|6||", "", ""} << QStringList{"2026-01-01", "2026-02-01"}
        << QStringList{"", "", ""};

    QTest::newRow("times of the array read last")
        << reply({{"MAXMONEY", "15"},
                  {"INVITALIST3", QJsonArray{period("1", "9", "2026-03-01", "2026-04-01")}},
                  {"INVITALIST1", QJsonArray{period("1", "2", "2026-01-01", "2026-02-01")}},
                  {"INVITALIST2", QJsonArray{period("1", "3", "2026-02-01", "2026-03-01")}}})
        << "1---" << "15" << QStringList{"2|||", "3|||", "9|||"} << QStringList{"2026-03-01", "2026-04-01"}
        << QStringList{"", "", ""};

    QTest::newRow("0.50 per order and per collector")
        << reply({{"LIST", QJsonArray{service("1", "0.50"), service("2", "5.00"), service("3", "0.50")}}}) << "-234"
        << "" << noGrades << noTimes << QStringList{"0.50", "5", "0.5"};

    QTest::newRow("six significant digits")
        << reply({{"LIST", QJsonArray{service("1", "1234567"), service("2", "0.1234567"), service("3", "1234567")}}})
        << "-234" << "" << noGrades << noTimes << QStringList{"1234567", "0.123457", "1.23457e+06"};

    QTest::newRow("money that is no number")
        << reply({{"LIST", QJsonArray{service("1", "abc"), service("2", QJsonValue::Undefined), service("3", "abc")}}})
        << "-234" << "" << noGrades << noTimes << QStringList{"abc", "0", "0"};

    QTest::newRow("numbers where text is expected")
        << reply({{"MAXMONEY", 9},
                  {"LIST", QJsonArray{service("2", 5), service("3", 5)}},
                  {"INVITALIST1", QJsonArray{period(1, "2"), period("2", "5")}}})
        << "1-3-" << "" << QStringList{"|5||", "", ""} << QStringList{kStart, kEnd} << QStringList{"", "0", ""};

    QTest::newRow("two elements of one service")
        << reply({{"LIST", QJsonArray{service("1", "2", "10", "2026-01-01", "2026-02-01"),
                                      service("1", "3", "30", "2026-05-01", "2026-06-01")}}})
        << "---4" << "" << noGrades << noTimes << QStringList{"", "", "3"};

    QTest::newRow("another service") << reply({{"LIST", QJsonArray{service("7", "2")}}}) << "----" << "" << noGrades
                                     << noTimes << QStringList{"", "", ""};

    QTest::newRow("no DATA") << QByteArray(R"({"RESULT":"success"})") << "----" << "" << noGrades << noTimes
                             << QStringList{"", "", ""};
    QTest::newRow("no JSON") << QByteArray("<html>") << "----" << "" << noGrades << noTimes
                             << QStringList{"", "", ""};
    QTest::newRow("arrays of another type")
        << reply({{"MAXMONEY", "5"}, {"LIST", "1"}, {"INVITALIST1", QJsonObject{{"ORDER_PERIOD", "1"}}}}) << "----"
        << "5" << noGrades << noTimes << QStringList{"", "", ""};
}

void TestRewards::replyRead()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, rows);
    QFETCH(QString, maxMoney);
    QFETCH(QStringList, grades);
    QFETCH(QStringList, times);
    QFETCH(QStringList, moneys);

    HomePageActivity* activity = makeActivity();
    activity->setActivityData(data);

    QCOMPARE(shownRows(activity), rows);
    QCOMPARE(activity->maxMoney(), maxMoney);
    const zorva_inviteinfo_t& invite = activity->inviteInfo();
    const auto joined = [](const QStringList& list) {
        return list.isEmpty() ? QString() : list.join(QLatin1Char('|'));
    };
    QCOMPARE((QStringList{joined(invite.inviteList1), joined(invite.inviteList2), joined(invite.inviteList3)}),
             grades);
    for (const QStringList* list : {&invite.inviteList1, &invite.inviteList2, &invite.inviteList3})
        QVERIFY(list->isEmpty() || list->size() == 4);
    QCOMPARE((QStringList{invite.startTime, invite.endTime}), times);
    QCOMPARE((QStringList{activity->addExpInfo().money, activity->callInfo().money, activity->printInfo().money}),
             moneys);
    // What a shown row's amount link reads.
    if (rows.at(1) == QLatin1Char('2'))
        QCOMPARE(plainText(activity, "label_add2"), moneys.at(0));
    if (rows.at(2) == QLatin1Char('3'))
        QCOMPARE(plainText(activity, "label_call2"), moneys.at(1));
    if (rows.at(3) == QLatin1Char('4'))
        QCOMPARE(plainText(activity, "label_print2"), moneys.at(2));
    if (rows.at(0) == QLatin1Char('1'))
        QCOMPARE(plainText(activity, "label_apply2"), maxMoney);
}

void TestRewards::laterReplyReplacesEarlier_data()
{
    QTest::addColumn<QJsonObject>("later");
    QTest::addColumn<QString>("rows");

    QJsonObject withoutCall = fullOffer();
    withoutCall.insert(QStringLiteral("LIST"), QJsonArray{service("1", "5.00"), service("3", "5")});
    QTest::newRow("courier call ended") << withoutCall << "12-4";

    QJsonObject onlyInvitations = fullOffer();
    onlyInvitations.remove(QStringLiteral("LIST"));
    QTest::newRow("every service ended") << onlyInvitations << "1---";

    QJsonObject noInvitations = fullOffer();
    for (const char* key : {"INVITALIST1", "INVITALIST2", "INVITALIST3"})
        noInvitations.remove(QLatin1String(key));
    QTest::newRow("invitations ended") << noInvitations << "-234";

    QTest::newRow("nothing on offer") << QJsonObject{{"LIST", QJsonArray()}} << "----";
}

// The home page keeps one dialog for its life and fills it on every show: an
// offer that has ended must go, with its amounts and times.
void TestRewards::laterReplyReplacesEarlier()
{
    QFETCH(QJsonObject, later);
    QFETCH(QString, rows);

    HomePageActivity* activity = makeActivity();
    activity->setActivityData(reply(fullOffer()));
    QCOMPARE(shownRows(activity), QStringLiteral("1234"));
    activity->setActivityData(reply(later));
    QCOMPARE(shownRows(activity), rows);

    if (!rows.contains(QLatin1Char('2')))
        QCOMPARE(activity->addExpInfo().startTime, QString());
    if (!rows.contains(QLatin1Char('3')))
        QCOMPARE(activity->callInfo().money, QString());
    if (!rows.contains(QLatin1Char('4')))
        QCOMPARE(activity->printInfo().quota, QString());
    if (!rows.contains(QLatin1Char('1'))) {
        QCOMPARE(activity->inviteInfo().startTime, QString());
        QCOMPARE(activity->inviteInfo().endTime, QString());
    }
    // An ended offer's dialog shows nothing of the earlier reply either.
    if (!rows.contains(QLatin1Char('3'))) {
        emit child<QLabel>(activity, "label_call1")->linkActivated(QStringLiteral("3"));
        ZORVA::gui::CBaseDialog* detail = shownDetail(activity);
        QVERIFY(detail);
        QCOMPARE(child<QLabel>(detail, "label_money")->text(), QString());
        QCOMPARE(child<QLabel>(detail, "label_starTime")->text(), QString());
        detail->hide();
    }
}

void TestRewards::amountsStayText_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("shown");

    QTest::newRow("MAXMONEY") << QJsonObject{{"MAXMONEY", "<b>9</b>"}, {"INVITALIST1", QJsonArray{period("1", "2")}}}
                              << QByteArray("label_apply2") << "1" << "<b>9</b>";
    QTest::newRow("a link in MAXMONEY")
        << QJsonObject{{"MAXMONEY", "<a href='5'>x</a>"}, {"INVITALIST2", QJsonArray{period("1", "2")}}}
        << QByteArray("label_apply2") << "1" << "<a href='5'>x</a>";
    QTest::newRow("CONSUME_MONEY of a collector")
        << QJsonObject{{"LIST", QJsonArray{service("3", "5&nbsp;<i>x</i>")}}} << QByteArray("label_add2") << "2"
        << "5&nbsp;<i>x</i>";
}

// Amounts from the reply are shown as the text they are, inside a link to
// their own row's dialog.
void TestRewards::amountsStayText()
{
    QFETCH(QJsonObject, data);
    QFETCH(QByteArray, label);
    QFETCH(QString, link);
    QFETCH(QString, shown);

    HomePageActivity* activity = makeActivity();
    activity->setActivityData(reply(data));
    const QString html = child<QLabel>(activity, label.constData())->text();
    QCOMPARE(testkit::plainOf(html), shown);
    QCOMPARE(html.count(QStringLiteral("<a ")), 1);
    QVERIFY(html.startsWith(QStringLiteral("<a href ='%1' ").arg(link)));
}

// The stand-in's sample, as the README's run fetches it, offers all four.
void TestRewards::standinReplyFillsFourRows()
{
    const QByteArray offers = standinOffers();
    QVERIFY(!offers.isEmpty());
    HomePageActivity* activity = makeActivity();
    activity->setActivityData(offers);
    QCOMPARE(shownRows(activity), QStringLiteral("1234"));
    QCOMPARE(plainText(activity, "label_apply2"), QStringLiteral("20"));
    QCOMPARE(plainText(activity, "label_add2"), QStringLiteral("5"));
    QCOMPARE(plainText(activity, "label_call2"), QStringLiteral("0.5"));
    QCOMPARE(plainText(activity, "label_print2"), QStringLiteral("5"));
    for (const QStringList* list :
         {&activity->inviteInfo().inviteList1, &activity->inviteInfo().inviteList2, &activity->inviteInfo().inviteList3})
        QCOMPARE(list->size(), 4);
}

// ---------------------------------------------------------------- links and closing

void TestRewards::linkOpensItsDialog_data()
{
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QByteArray>("probe");  // a label of the dialog and what it shows
    QTest::addColumn<QString>("shows");

    QTest::newRow("1") << QByteArray("label_apply1") << "1" << "ZORVA::HomePage::ActivityDetail"
                       << QByteArray("label_gzm_2") << "--";
    QTest::newRow("2") << QByteArray("label_add3") << "2" << "ZORVA::HomePage::AddExpActivityDetail"
                       << QByteArray("label_money") << "5";
    QTest::newRow("3") << QByteArray("label_call2") << "3" << "ZORVA::HomePage::CallAndPrintActDetail"
                       << QByteArray("label_step1") << "1 每叫一单可赚取";
    QTest::newRow("4") << QByteArray("label_print1") << "4" << "ZORVA::HomePage::CallAndPrintActDetail"
                       << QByteArray("label_step1") << "1 每打一单可赚取";
    QTest::newRow("another id") << QByteArray("label_print1") << "5" << "" << QByteArray() << "";
    QTest::newRow("no id") << QByteArray("label_apply3") << "" << "" << QByteArray() << "";
}

void TestRewards::linkOpensItsDialog()
{
    QFETCH(QByteArray, label);
    QFETCH(QString, link);
    QFETCH(QString, className);
    QFETCH(QByteArray, probe);
    QFETCH(QString, shows);

    HomePageActivity* activity = makeActivity();
    activity->setActivityData(reply(fullOffer()));
    const auto before = activity->findChildren<ZORVA::gui::CBaseDialog*>();
    emit child<QLabel>(activity, label.constData())->linkActivated(link);
    ZORVA::gui::CBaseDialog* detail = shownDetail(activity);
    if (className.isEmpty()) {
        QVERIFY(!detail);
        return;
    }
    QVERIFY(detail);
    QCOMPARE(QString::fromLatin1(detail->metaObject()->className()), className);
    QVERIFY(detail->isModal());
    QCOMPARE(child<QLabel>(detail, probe.constData())->text(), shows);
    // The same dialog again for a second click, none made anew.
    detail->hide();
    emit child<QLabel>(activity, label.constData())->linkActivated(link);
    QCOMPARE(shownDetail(activity), detail);
    QCOMPARE(activity->findChildren<ZORVA::gui::CBaseDialog*>(), before);
}

// Each reply fills the rows again; a click still opens its dialog once.
void TestRewards::oneClickOpensOnceAfterRefills()
{
    // Each opening raises the dialog once.
    const auto raisesPerClick = [this](int fills) {
        HomePageActivity* activity = makeActivity();
        for (int i = 0; i < fills; ++i)
            activity->setActivityData(reply(fullOffer()));
        auto* detail = activity->findChild<AddExpActivityDetail*>();
        EventCounter raised(detail, QEvent::ZOrderChange);
        emit child<QLabel>(activity, "label_add2")->linkActivated(QStringLiteral("2"));
        detail->hide();
        return raised.count;
    };
    const int once = raisesPerClick(1);
    QVERIFY(once >= 1);
    QCOMPARE(raisesPerClick(3), once);
}

void TestRewards::closing_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<int>("emitted");

    QTest::newRow("知道了, ticked") << true << "button" << "0" << 1;
    QTest::newRow("知道了, not ticked") << false << "button" << "1" << 1;
    QTest::newRow("title bar, ticked") << true << "title" << "0" << 1;
    QTest::newRow("title bar, not ticked") << false << "title" << "1" << 1;
    QTest::newRow("Escape, ticked") << true << "escape" << "1" << 0;
}

// "不再显示" goes into config.ini only when the dialog closes ticked; the
// signal that lends the rows to the page comes with every close, not with
// Escape, which only hides.
void TestRewards::closing()
{
    QFETCH(bool, ticked);
    QFETCH(QString, way);
    QFETCH(QString, flag);
    QFETCH(int, emitted);

    QCOMPARE(activityFlag(), QStringLiteral("1"));
    HomePageActivity* activity = makeActivity();
    activity->setActivityData(reply(fullOffer()));
    QSignalSpy closed(activity, &HomePageActivity::NoShowActivityDlg);
    activity->show();
    child<QCheckBox>(activity, "checkBox")->setChecked(ticked);

    if (way == QLatin1String("button")) {
        child<QPushButton>(activity, "pushButton")->click();
    } else if (way == QLatin1String("title")) {
        QPushButton* close = nullptr;
        const auto buttons = activity->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
        for (QPushButton* button : buttons)
            if (button->styleSheet().contains(QLatin1String("btn_close.png")))
                close = button;
        QVERIFY(close);
        close->click();
    } else {
        QTest::keyClick(activity, Qt::Key_Escape);
    }

    QVERIFY(activity->isHidden());
    QCOMPARE(activityFlag(), flag);
    QCOMPARE(closed.count(), emitted);
    if (emitted)
        QCOMPARE(closed.first().first().toBool(), false);
    // Closed, not gone: the page fills it again later.
    QVERIFY(m_widgets.last());
}

// A page takes the rows over with the layout: the labels move, the dialog
// keeps opening their details and still paints, now empty.

// The offers' links and the detail dialog each opens.
const struct
{
    const char* label;
    const char* className;
} kDetailLinks[] = {{"label_apply1", "ZORVA::HomePage::ActivityDetail"},
                    {"label_add1", "ZORVA::HomePage::AddExpActivityDetail"},
                    {"label_call3", "ZORVA::HomePage::CallAndPrintActDetail"},
                    {"label_print1", "ZORVA::HomePage::CallAndPrintActDetail"}};

void TestRewards::lentRowsStillOpenDialogs()
{
    HomePageActivity* activity = makeActivity();
    activity->setActivityData(reply(fullOffer()));
    auto* page = new QGroupBox;
    m_widgets.append(page);
    activity->hideBottomButtons();
    page->setLayout(activity->getMainLayout());
    page->resize(406, 230);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));

    QCOMPARE(child<QLabel>(page, "label_add1")->parentWidget(), page->findChild<QGroupBox*>("groupBox_2"));
    QVERIFY(!activity->findChild<QLabel*>(QStringLiteral("label_add1")));
    QVERIFY(!activity->layout());
    QVERIFY(child<QCheckBox>(page, "checkBox")->isHidden());
    QVERIFY(child<QPushButton>(page, "pushButton")->isHidden());
    // The dialog base paints without a layout to place.
    QVERIFY(!activity->grab().isNull());

    const auto& rows = kDetailLinks;
    for (const auto& row : rows) {
        clickLink(child<QLabel>(page, row.label));
        ZORVA::gui::CBaseDialog* detail = shownDetail(activity);
        QVERIFY2(detail, row.label);
        QCOMPARE(detail->metaObject()->className(), row.className);
        detail->hide();
    }

    activity->setLinkEnabled(false);
    for (const auto& row : rows) {
        QLabel* label = child<QLabel>(page, row.label);
        QVERIFY(!label->isEnabled());
        clickLink(label);
        QVERIFY2(!shownDetail(activity), row.label);
    }
    for (const char* bullet : {"label_3", "label_4", "label_5", "label_6"})
        QVERIFY(child<QLabel>(page, bullet)->isEnabled());

    activity->setLinkEnabled(true);
    clickLink(child<QLabel>(page, "label_add1"));
    QVERIFY(shownDetail(activity));
    hideDetails(activity);
}

void TestRewards::detailOpensOverTheClickedWindow_data()
{
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("lent");

    const auto& rows = kDetailLinks;
    for (const auto& row : rows) {
        QTest::addRow("%s, lent to a page", row.label) << QByteArray(row.label) << row.className << true;
        QTest::addRow("%s, popped up", row.label) << QByteArray(row.label) << row.className << false;
    }
}

// A detail opens centred on the window whose row was clicked: the page that
// took the rows over, or the pop-up itself.
void TestRewards::detailOpensOverTheClickedWindow()
{
    QFETCH(QByteArray, label);
    QFETCH(QString, className);
    QFETCH(bool, lent);

    HomePageActivity* activity = makeActivity();
    activity->setActivityData(reply(fullOffer()));
    QWidget* window = activity;
    if (lent) {
        auto* page = new QWidget;
        m_widgets.append(page);
        auto* panel = new QGroupBox(page);
        activity->hideBottomButtons();
        panel->setLayout(activity->getMainLayout());
        panel->setGeometry(300, 280, 406, 230);
        page->setGeometry(20, 20, 700, 560);
        window = page;
    } else {
        activity->move(197, 185);
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->frameGeometry().center() != QPoint(0, 0));

    clickLink(child<QLabel>(window, label.constData()));
    ZORVA::gui::CBaseDialog* detail = shownDetail(activity);
    QVERIFY(detail);
    QCOMPARE(QString::fromLatin1(detail->metaObject()->className()), className);
    QCOMPARE(detail->frameGeometry().center(), window->frameGeometry().center());
    hideDetails(activity);
}

// ---------------------------------------------------------------- the detail dialogs

void TestRewards::invitationDetail_data()
{
    QTest::addColumn<QList<QStringList>>("first");   // a fill before, or none
    QTest::addColumn<QList<QStringList>>("lists");   // the three lists
    QTest::addColumn<QStringList>("cells");          // the twelve cells, column by column

    const QStringList dashes{"--", "--", "--", "--"};
    const QStringList form{"奖励元", "奖励元", "奖励元", "奖励元"};
    QTest::newRow("three empty lists") << QList<QStringList>() << QList<QStringList>{{}, {}, {}}
                                       << dashes + dashes + dashes;
    QTest::newRow("empty entry, 30, 12.50")
        << QList<QStringList>() << QList<QStringList>{{"", "30", "12.50", "0"}, {}, {"1", "", "", ""}}
        << QStringList{"--", "奖励30元", "奖励12.50元", "奖励0元"} + dashes
               + QStringList{"奖励1元", "--", "--", "--"};
    QTest::newRow("five entries")
        << QList<QStringList>() << QList<QStringList>{{}, {"1", "2", "3", "4", "5"}, {}}
        << dashes + QStringList{"奖励1元", "奖励2元", "奖励3元", "奖励4元"} + dashes;
    QTest::newRow("short list keeps the cells below")
        << QList<QStringList>() << QList<QStringList>{{"7"}, {"7", "8"}, {}}
        << QStringList{"奖励7元"} + form.mid(1) + QStringList{"奖励7元", "奖励8元"} + form.mid(2) + dashes;
    QTest::newRow("empty refill after a full one")
        << QList<QStringList>{{"1", "2", "3", "4"}, {"1", "2", "3", "4"}, {"1", "2", "3", "4"}}
        << QList<QStringList>{{}, {"5", "6", "7", "8"}, {}}
        << dashes + QStringList{"奖励5元", "奖励6元", "奖励7元", "奖励8元"} + dashes;
    QTest::newRow("amount as text") << QList<QStringList>() << QList<QStringList>{{"<b>3</b>"}, {}, {}}
                                    << QStringList{"奖励<b>3</b>元"} + form.mid(1) + dashes + dashes;
}

void TestRewards::invitationDetail()
{
    QFETCH(QList<QStringList>, first);
    QFETCH(QList<QStringList>, lists);
    QFETCH(QStringList, cells);

    ActivityDetail detail(nullptr);
    QCOMPARE(detail.size(), QSize(510, 540));
    QCOMPARE(detail.windowTitle(), QStringLiteral("活动详情"));
    if (!first.isEmpty())
        detail.setActivityInfo({first.at(0), first.at(1), first.at(2), QStringLiteral("a"), QStringLiteral("b")});
    detail.setActivityInfo({lists.at(0), lists.at(1), lists.at(2), kStart, kEnd});
    QCOMPARE(texts(&detail, kGradeCells), cells);
    QCOMPARE(child<QLabel>(&detail, "label_starTime")->text(), kStart);
    QCOMPARE(child<QLabel>(&detail, "label_endTime")->text(), kEnd);
    for (const QString& name : kGradeCells)
        QCOMPARE(child<QLabel>(&detail, name.toLatin1().constData())->textFormat(), Qt::PlainText);
}

void TestRewards::perOrderDetail_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("shown");  // step 1 to unit, rules 2 and 3, start, end

    QTest::newRow("3") << "3"
                       << QStringList{"1 每叫一单可赚取", "0.5", "毛钱，每天限额", "10", "元",
                                      "2 只有叫快递成功，并收派员取件成功后方可获得奖励",
                                      "3 重复叫快递，只奖励一次", kStart, kEnd};
    QTest::newRow("4") << "4"
                       << QStringList{"1 每打一单可赚取", "0.5", "分钱，每天限额", "10", "元",
                                      "2 打印的快递单当天必须通知取件了才可获取打印奖励",
                                      "3 订单重复打单，只奖励一次", kStart, kEnd};
    const QStringList form{"1 每叫一单可赚取", "23.00", "元，每天限额", "23.00", "元",
                           "2 只有叫快递成功，并收派员取件成功后方可获得奖励", "3 重复叫快递，只奖励一次",
                           "2015-07-01 12：00：00", "2015-07-01 12：00：00"};
    QTest::newRow("another kind") << "5" << form;
    QTest::newRow("kind in another case of text") << " 3" << form;
}

void TestRewards::perOrderDetail()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, shown);

    CallAndPrintActDetail detail(kind, nullptr);
    QCOMPARE(detail.size(), QSize(410, 318));
    detail.setActivityInfo({QStringLiteral("0.5"), QStringLiteral("10"), kStart, kEnd});
    QCOMPARE(texts(&detail, {"label_step1", "label_money", "label_step1_1", "label_maxMoney", "label_step1_2",
                             "label_step2", "label_step3", "label_starTime", "label_endTime"}),
             shown);
}

void TestRewards::collectorDetail()
{
    AddExpActivityDetail detail(nullptr);
    detail.setActivityInfo({QStringLiteral("<b>12.50</b>"), QStringLiteral("100"), kStart, kEnd});
    QCOMPARE(texts(&detail, {"label_21", "label_money", "label_23", "label_starTime", "label_endTime"}),
             (QStringList{"1 每邀请一个收派员注册，可赚", "<b>12.50</b>", "元，邀请越多，红包越多，没有上限", kStart,
                          kEnd}));
    QCOMPARE(child<QLabel>(&detail, "label_money")->textFormat(), Qt::PlainText);
    // The quota is shown nowhere.
    const auto labels = detail.findChildren<QLabel*>();
    for (QLabel* label : labels)
        QVERIFY2(!label->text().contains(QLatin1String("100")), qPrintable(label->objectName()));
}

void TestRewards::detailsHideAndComeBack_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("ActivityDetail") << 0;
    QTest::newRow("AddExpActivityDetail") << 1;
    QTest::newRow("CallAndPrintActDetail") << 2;
}

// The title bar's close button hides a detail dialog; the same object is
// filled and shown again later.
void TestRewards::detailsHideAndComeBack()
{
    QFETCH(int, which);
    QPointer<ZORVA::gui::CBaseDialog> detail;
    std::function<void(const QString&)> fill;
    if (which == 0) {
        auto* dialog = new ActivityDetail(nullptr);
        fill = [dialog](const QString& start) { dialog->setActivityInfo({{}, {}, {}, start, kEnd}); };
        detail = dialog;
    } else if (which == 1) {
        auto* dialog = new AddExpActivityDetail(nullptr);
        fill = [dialog](const QString& start) { dialog->setActivityInfo({"5", "1", start, kEnd}); };
        detail = dialog;
    } else {
        auto* dialog = new CallAndPrintActDetail(QStringLiteral("4"), nullptr);
        fill = [dialog](const QString& start) { dialog->setActivityInfo({"5", "1", start, kEnd}); };
        detail = dialog;
    }
    m_widgets.append(detail.data());
    QCOMPARE(detail->windowTitle(), QStringLiteral("活动详情"));
    fill(QStringLiteral("first"));
    detail->show();
    QVERIFY(detail->isModal());

    QPushButton* close = nullptr;
    const auto buttons = detail->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (QPushButton* button : buttons)
        if (button->styleSheet().contains(QLatin1String("btn_close.png")))
            close = button;
    QVERIFY(close);
    QVERIFY(close->isVisibleTo(detail));
    QSignalSpy rejected(detail.data(), &QDialog::rejected);
    close->click();
    QVERIFY(detail);
    QVERIFY(detail->isHidden());
    QCOMPARE(rejected.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(detail);

    fill(QStringLiteral("second"));
    detail->show();
    QVERIFY(detail->isVisible());
    QCOMPARE(child<QLabel>(detail.data(), "label_starTime")->text(), QStringLiteral("second"));
    detail->hide();
}

// The corner cell of the reward table is split by a line from its top-left
// corner, over the cell's own background.
void TestRewards::diagonalAcrossTheCornerCell()
{
    ActivityDetail detail(nullptr);
    detail.setActivityInfo({{"1", "2", "3", "4"}, {}, {}, kStart, kEnd});
    detail.show();
    QVERIFY(QTest::qWaitForWindowExposed(&detail));
    const QImage image = detail.grab().toImage();
    const QPoint corner = child<QLabel>(&detail, "label_hHead_2")->mapTo(&detail, QPoint(0, 0));
    const QColor line(QStringLiteral("#079cb3"));
    const auto at = [&](int dx, int dy) { return QColor(image.pixel(corner + QPoint(dx, dy))); };
    for (int x : {10, 50, 90})
        QCOMPARE(at(x, x * 54 / 100), line);
    // Off the line: the cells' own colours.
    QVERIFY(at(80, 10) != line);
    QVERIFY(at(10, 40) != line);
    detail.hide();
}

// ---------------------------------------------------------------- the forms

void TestRewards::formWidgets_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QVariantMap>("properties");

    const auto fixed = [](int w, int h) {
        return QVariantMap{{"minimumSize", QSize(w, h)}, {"maximumSize", QSize(w, h)}};
    };
    const auto with = [](QVariantMap map, const char* key, const QVariant& value) {
        map.insert(QLatin1String(key), value);
        return map;
    };
    const int most = QWIDGETSIZE_MAX;

    // The home page.
    QTest::newRow("home: top") << Form::HomePage << QByteArray("HomePageNew") << "QWidget"
                               << QVariantMap{{"size", QSize(1181, 780)}, {"windowTitle", "Form"}};
    const struct
    {
        const char* count;
        const char* caption;
        const char* text;
    } todo[] = {{"label_OnLineDealData", "label_OnLineDeal", "在线支付待处理"},
                {"label_cashDealData", "label_cashDeal", "货到付款处理"},
                {"label_onlinePrintData", "label_onlinePrint", "在线支付快递单打印"},
                {"label_cashPrintData", "label_cashPrint", "货到付款快递单打印"},
                {"label_BoxPrintData", "label_BoxPrint", "装箱单打印"},
                {"label_sendGoodData", "label_sendGood", "发货同步"}};
    for (const auto& row : todo) {
        const bool fixedWidth = QByteArray(row.count) == "label_sendGoodData";
        QTest::newRow(row.count) << Form::HomePage << QByteArray(row.count) << "QLabel"
                                 << QVariantMap{{"text", "0"},
                                                {"minimumSize", QSize(fixedWidth ? 144 : 0, 21)},
                                                {"maximumSize", QSize(fixedWidth ? 144 : most, 21)},
                                                {"alignment", int(Qt::AlignCenter)}};
        QTest::newRow(row.caption) << Form::HomePage << QByteArray(row.caption) << "QLabel"
                                   << with(with(fixed(144, 25), "text", QString::fromUtf8(row.text)), "styleSheet",
                                           QString::fromUtf8("font: 75 12pt  \"微软雅黑\";"));
    }
    QTest::newRow("home: first count") << Form::HomePage << QByteArray("label_OnLineDealData") << "QLabel"
                                       << QVariantMap{{"styleSheet", QString::fromUtf8(
                                                                         "font: 75 14pt \"华文宋体\";\ncolor: rgb(7, 156, 179);")}};
    QTest::newRow("home: activity slot")
        << Form::HomePage << QByteArray("groupBox_activity") << "QGroupBox"
        << QVariantMap{{"title", ""},
                       {"minimumSize", QSize(300, 0)},
                       {"styleSheet", "QGroupBox {\nborder-width:0px;\nborder-style:solid;\n}"}};
    QTest::newRow("home: line beside the slot") << Form::HomePage << QByteArray("line_activity") << "QFrame"
                                                << QVariantMap{{"frameShape", int(QFrame::VLine)}};
    QTest::newRow("home: notice 4") << Form::HomePage << QByteArray("label_25") << "QLabel"
                                    << QVariantMap{{"text", "4 去掉了快递对账等允余的功能，突出了重点功能。"},
                                                   {"styleSheet", QString::fromUtf8("font: 9pt \"微软雅黑\";")}};
    QTest::newRow("home: notice 6") << Form::HomePage << QByteArray("label_31") << "QLabel"
                                    << QVariantMap{{"text", "6.因优化了产品流程，私有模板需要重新设置，请谅解。"}};
    QTest::newRow("home: guide box") << Form::HomePage << QByteArray("groupBox") << "QGroupBox"
                                     << QVariantMap{{"minimumSize", QSize(0, 73)}, {"maximumSize", QSize(most, 73)}};
    QTest::newRow("home: add shop") << Form::HomePage << QByteArray("label_AddShop") << "QLabel"
                                    << QVariantMap{{"text", "添加店铺"},
                                                   {"minimumSize", QSize(54, 15)},
                                                   {"styleSheet", "color: rgb(7, 156, 179);"}};
    QTest::newRow("home: print waybills")
        << Form::HomePage << QByteArray("label_SetExpModel") << "QLabel"
        << QVariantMap{{"text", "打印快递单"}, {"minimumSize", QSize(81, 20)}, {"maximumSize", QSize(85, 25)}};
    QTest::newRow("home: print packing lists")
        << Form::HomePage << QByteArray("label_SetBoxModel") << "QLabel"
        << QVariantMap{{"text", "打印装箱单"}, {"minimumSize", QSize(85, 20)}, {"maximumSize", QSize(90, 21)}};
    QTest::newRow("home: SMS") << Form::HomePage << QByteArray("label_message") << "QLabel"
                               << QVariantMap{{"text", "启用短信发送设置"}, {"minimumSize", QSize(95, 15)}};
    QTest::newRow("home: start")
        << Form::HomePage << QByteArray("label_starDeal") << "QLabel"
        << with(with(fixed(91, 31), "text", "开始处理 >>"), "styleSheet",
                "background-color: rgb(7, 156, 179);\ncolor: rgb(255, 255, 255);");
    QTest::newRow("home: arrow") << Form::HomePage << QByteArray("label_11") << "QLabel"
                                 << with(fixed(34, 72), "styleSheet",
                                         "background-image: url(:/images/news-img4.png);");
    QTest::newRow("home: orders") << Form::HomePage << QByteArray("label_Order") << "QLabel"
                                  << with(fixed(51, 21), "text", "订单量");
    QTest::newRow("home: sales") << Form::HomePage << QByteArray("label_sale") << "QLabel"
                                 << with(fixed(51, 21), "text", "销售额");
    QTest::newRow("home: statistics") << Form::HomePage << QByteArray("label_8") << "QLabel"
                                      << QVariantMap{{"text", "经营统计"}, {"maximumSize", QSize(most, most)}};

    // The balance page.
    QTest::newRow("balance: top") << Form::Balance << QByteArray("moneybalance") << "QWidget"
                                  << QVariantMap{{"size", QSize(683, 544)}, {"windowTitle", "Form"}};
    QTest::newRow("balance: time") << Form::Balance << QByteArray("label_2") << "QLabel"
                                   << QVariantMap{{"text", "时间"},
                                                  {"minimumSize", QSize(30, 0)},
                                                  {"maximumSize", QSize(30, most)},
                                                  {"alignment", int(Qt::AlignRight | Qt::AlignVCenter)}};
    QTest::newRow("balance: gap") << Form::Balance << QByteArray("label_3") << "QLabel"
                                  << QVariantMap{{"text", ""}, {"maximumSize", QSize(6, most)}};
    for (const char* date : {"startdateEdit", "enddateEdit"})
        QTest::newRow(date) << Form::Balance << QByteArray(date) << "ZORVA::gui::CDateEdit"
                            << QVariantMap{{"placeholderText", ""},
                                           {"minimumSize", QSize(110, 25)},
                                           {"maximumSize", QSize(110, most)}};
    QTest::newRow("balance: dash") << Form::Balance << QByteArray("label") << "QLabel"
                                   << QVariantMap{{"text", "-"}, {"alignment", int(Qt::AlignCenter)}};
    QTest::newRow("balance: query") << Form::Balance << QByteArray("queryBtn") << "QPushButton"
                                    << with(with(fixed(55, 25), "text", "查询"), "styleSheet", "");
    QTest::newRow("balance: withdraw") << Form::Balance << QByteArray("checkoutBtn") << "QPushButton"
                                       << with(fixed(75, 25), "text", "提现申请");
    QTest::newRow("balance: total") << Form::Balance << QByteArray("moneylbl") << "QLabel"
                                    << QVariantMap{{"text", "TextLabel"},
                                                   {"maximumSize", QSize(130, most)},
                                                   {"alignment", int(Qt::AlignLeft | Qt::AlignVCenter)}};
    QTest::newRow("balance: table") << Form::Balance << QByteArray("balanceTableWidget") << "ZORVA::gui::CTableWidget"
                                    << QVariantMap{{"columnCount", 5}};
    QTest::newRow("balance: line") << Form::Balance << QByteArray("line") << "QFrame"
                                   << QVariantMap{{"frameShape", int(QFrame::HLine)}};

    // The withdrawal dialog.
    QTest::newRow("checkout: top")
        << Form::Checkout << QByteArray("checkout") << "QDialog"
        << with(with(fixed(400, 240), "size", QSize(400, 240)), "windowTitle", "提现申请");
    const struct
    {
        const char* name;
        const char* className;
        const char* text;        // text or placeholder
        QPoint at;
        QSize size;
    } checkout[] = {{"label", "QLabel", "提现金额", {60, 57}, {60, 15}},
                    {"moneyedt", "QLineEdit", "只能输入100的整数倍", {110, 50}, {220, 30}},
                    {"label_2", "QLabel", "提取密码", {60, 102}, {60, 15}},
                    {"passwordedt", "QLineEdit", "请输入提现密码", {110, 95}, {220, 30}},
                    {"label_3", "QLabel", "验证码", {70, 147}, {60, 15}},
                    {"checkedt", "QLineEdit", "请输入验证码", {110, 140}, {100, 30}},
                    {"getChkBtn", "QPushButton", "获取验证码", {220, 140}, {110, 30}},
                    {"submitBtn", "QPushButton", "提交", {180, 190}, {55, 25}}};
    for (const auto& row : checkout) {
        const bool field = QByteArray(row.className) == "QLineEdit";
        QVariantMap expected = fixed(row.size.width(), row.size.height());
        expected.insert(field ? QStringLiteral("placeholderText") : QStringLiteral("text"), QString::fromUtf8(row.text));
        expected.insert(QStringLiteral("pos"), row.at);
        if (field)
            expected.insert(QStringLiteral("text"), QString());
        QTest::newRow(row.name) << Form::Checkout << QByteArray(row.name) << row.className << expected;
    }

    // The withdrawal-account page.
    QTest::newRow("withdrawal: top") << Form::Withdrawal << QByteArray("withdrawal") << "QWidget"
                                     << QVariantMap{{"size", QSize(859, 707)}, {"windowTitle", "Form"}};
    const QString box = QStringLiteral("QGroupBox {\nborder-width:0px;\nborder-style:solid;\n}");
    QTest::newRow("withdrawal: bound account")
        << Form::Withdrawal << QByteArray("groupBox_motiy") << "QGroupBox"
        << QVariantMap{{"minimumSize", QSize(0, 68)}, {"maximumSize", QSize(most, 68)}, {"styleSheet", box},
                       {"title", ""}};
    QTest::newRow("withdrawal: editor") << Form::Withdrawal << QByteArray("groupBox_drawCash") << "QGroupBox"
                                        << QVariantMap{{"maximumSize", QSize(most, 150)}, {"styleSheet", box}};
    QTest::newRow("withdrawal: activities")
        << Form::Withdrawal << QByteArray("groupBox_activty") << "QGroupBox"
        << with(with(fixed(406, 230), "styleSheet", box), "title", "");
    QTest::newRow("withdrawal: mobile shown") << Form::Withdrawal << QByteArray("label_6") << "QLabel"
                                              << with(fixed(130, 25), "text", "手机号码");
    QTest::newRow("withdrawal: account shown") << Form::Withdrawal << QByteArray("label_7") << "QLabel"
                                               << with(fixed(330, 25), "text", "支付宝");
    QTest::newRow("withdrawal: mobile caption")
        << Form::Withdrawal << QByteArray("label_8") << "QLabel"
        << QVariantMap{{"text", "手机号码："},
                       {"minimumSize", QSize(72, 0)},
                       {"maximumSize", QSize(72, 16)},
                       {"sizeIncrement", QSize(72, 0)},
                       {"alignment", int(Qt::AlignRight | Qt::AlignVCenter)}};
    QTest::newRow("withdrawal: account caption") << Form::Withdrawal << QByteArray("label_9") << "QLabel"
                                                 << with(fixed(72, 16), "text", "支付宝账号：");
    QTest::newRow("withdrawal: mobile") << Form::Withdrawal << QByteArray("lineEdit") << "QLineEdit"
                                        << with(with(fixed(130, 25), "maxLength", 11), "text", "");
    QTest::newRow("withdrawal: code") << Form::Withdrawal << QByteArray("lineEdit_2") << "QLineEdit"
                                      << with(fixed(130, 25), "maxLength", 32767);
    QTest::newRow("withdrawal: password") << Form::Withdrawal << QByteArray("lineEdit_3") << "QLineEdit"
                                          << with(with(fixed(130, 25), "maxLength", 30), "echoMode",
                                                  int(QLineEdit::Normal));
    QTest::newRow("withdrawal: payee") << Form::Withdrawal << QByteArray("lineEdit_4") << "QLineEdit"
                                       << with(fixed(130, 25), "maxLength", 32767);
    QTest::newRow("withdrawal: hint") << Form::Withdrawal << QByteArray("label_5") << "QLabel"
                                      << QVariantMap{{"text", "请填写用于和红包余额绑定的手机号"},
                                                     {"maximumSize", QSize(192, most)}};
    QTest::newRow("withdrawal: code button") << Form::Withdrawal << QByteArray("pushButton") << "QPushButton"
                                             << with(fixed(93, 25), "text", "获取验证码");
    QTest::newRow("withdrawal: submit") << Form::Withdrawal << QByteArray("pushButton_2") << "QPushButton"
                                        << with(fixed(55, 25), "text", "提交");
    QTest::newRow("withdrawal: rule heading")
        << Form::Withdrawal << QByteArray("label_10") << "QLabel"
        << QVariantMap{{"text", "领取规则"}, {"styleSheet", "font: 85 12pt \"微软雅黑\";\ncolor:rgb(255, 97, 6);"}};
    QTest::newRow("withdrawal: rule")
        << Form::Withdrawal << QByteArray("label_call1") << "QLabel"
        << QVariantMap{{"text", "<html><head/><body><p>金额满100元才可以提现</p></body></html>"}};
    QTest::newRow("withdrawal: bullet") << Form::Withdrawal << QByteArray("label_11") << "QLabel"
                                        << QVariantMap{{"text", "●"}, {"maximumSize", QSize(16, most)}};
}

void TestRewards::formWidgets()
{
    QFETCH(Form, form);
    QFETCH(QByteArray, name);
    QFETCH(QString, className);
    QFETCH(QVariantMap, properties);

    const std::unique_ptr<QWidget> top = buildForm(form);
    QWidget* widget = top->objectName() == QLatin1String(name) ? top.get() : top->findChild<QWidget*>(name);
    QVERIFY2(widget, name.constData());
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        QVariant actual = widget->property(it.key().toLatin1().constData());
        QVERIFY2(actual.isValid(), qPrintable(it.key()));
        if (it.value().type() == QVariant::Int && actual.canConvert<int>())
            actual = actual.toInt();
        QVERIFY2(actual == it.value(), qPrintable(QStringLiteral("%1: %2 is not %3")
                                                       .arg(it.key(), actual.toString(), it.value().toString())));
    }
}

void TestRewards::balanceTableFromTheForm()
{
    const std::unique_ptr<QWidget> page = buildForm(Form::Balance);
    auto* table = child<ZORVA::gui::CTableWidget>(page.get(), "balanceTableWidget");
    QCOMPARE(table->parentWidget(), page.get());
    QVERIFY(table->headCheckable());
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers << table->horizontalHeaderItem(column)->text();
    QCOMPARE(headers, (QStringList{"日期", "备注", "红包收入", "红包支出", "红包余额"}));
    // The page appends its paging bar to the form's own layout.
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    QVERIFY(layout);
    QCOMPARE(layout->objectName(), QStringLiteral("verticalLayout"));
    QCOMPARE(layout->indexOf(table), layout->count() - 1);
}

void TestRewards::balanceFormKeepsAGivenName()
{
    QWidget page;
    page.setObjectName(QStringLiteral("balancePage"));
    Ui_moneybalance().setupUi(&page);
    QCOMPARE(page.objectName(), QStringLiteral("balancePage"));
    QVERIFY(page.findChild<ZORVA::gui::CTableWidget*>(QStringLiteral("balanceTableWidget")));
}

// ---------------------------------------------------------------- screenshots

void TestRewards::screenshots()
{
    const TestKit::ProgramFont font;

    const QByteArray offers = standinOffers();
    QVERIFY(!offers.isEmpty());
    HomePageActivity* activity = makeActivity();
    activity->setActivityData(offers);
    activity->show();
    QVERIFY(QTest::qWaitForWindowExposed(activity));
    TestKit::saveScreenshot(activity, QStringLiteral("rewards-activity"));

    const struct
    {
        const char* label;
        const char* link;
        const char* file;
    } details[] = {{"label_apply1", "1", "rewards-detail-invitation"},
                   {"label_add1", "2", "rewards-detail-collector"},
                   {"label_call1", "3", "rewards-detail-call"},
                   {"label_print1", "4", "rewards-detail-print"}};
    for (const auto& detail : details) {
        emit child<QLabel>(activity, detail.label)->linkActivated(QString::fromLatin1(detail.link));
        ZORVA::gui::CBaseDialog* shown = shownDetail(activity);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        TestKit::saveScreenshot(shown, QString::fromLatin1(detail.file));
        shown->hide();
    }
    activity->hide();

    const struct
    {
        Form form;
        const char* file;
    } forms[] = {{Form::HomePage, "rewards-form-home"},
                 {Form::Balance, "rewards-form-balance"},
                 {Form::Checkout, "rewards-form-checkout"},
                 {Form::Withdrawal, "rewards-form-withdrawal"}};
    for (const auto& form : forms) {
        const std::unique_ptr<QWidget> widget = buildForm(form.form);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        TestKit::saveScreenshot(widget.get(), QString::fromLatin1(form.file));
    }
}

QTEST_MAIN(TestRewards)
#include "tst_rewards.moc"
