// The title bar: page buttons, account menu, sign-out, window buttons, the
// shop synchronisation line, and the small widgets and dialogs beside it.
#include "control_base/TitleWidget.h"
#include "control_base/aboutdlg.h"
#include "control_base/cmessagebox.h"
#include "control_base/cpushbutton.h"
#include "control_base/cstateswidget.h"
#include "control_base/imagewidget.h"
#include "control_base/modifypassword.h"
#include "control_base/synctrade.h"
#include "control_base/toolbutton.h"
#include "control_base/webviewdialog.h"
#include "control_base/webviewlibrary.h"
#include "helpopener.h"
#include "public/clock.h"

#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "mouse.h"
#include "testenv.h"
#include "urlcatcher.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QWebElement>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

#include <memory>

using TestKit::ScriptedReply;

namespace {

const QString kPhone = QStringLiteral("13812345678");
const QDateTime kNow(QDate(2015, 6, 8), QTime(10, 30, 0));

const QStringList kPictures{
    ":/icon-1home-active",  ":/icon-2trade-active", ":/icon-3print-active", ":/icon-4send-active",
    ":/icon-5product-active", ":/icon-9msg-active", ":/icon-7fee-activing", ":/icon-8pack-active",
    ":/icon-packet-active", ":/icon-10set-active"};
const QStringList kCaptions{"首页", "审单", "打印", "发货", "商品", "短信", "运费", "包裹", "红包", "基础"};

const QString kNeverText = QStringLiteral(
    "&nbsp;<font color=#ffffff>您还未进行同步</font>&nbsp;&nbsp;<a href='立即同步' "
    "style='text-decoration:none;color:#35a6c5;'>立即同步</a>&nbsp;&nbsp;<a href='高级同步' "
    "style='text-decoration:none;color:#35a6c5;'>高级同步</a>");

QString lockedText(const QString& time)
{
    return QStringLiteral("&nbsp;<font color=#ffffff>%1</font>&nbsp;&nbsp;<font color=#35a6c5>立即同步</font>"
                          "&nbsp;&nbsp;<a href='高级同步' style='text-decoration:none;color:#35a6c5;'>高级同步</a>")
        .arg(time);
}

QString openText(const QString& time)
{
    return QStringLiteral("&nbsp;<font color=#ffffff>%1</font>&nbsp;&nbsp;<a href='立即同步' "
                          "style='text-decoration:none;color:#35a6c5;'>立即同步</a>&nbsp;&nbsp;<a href='高级同步' "
                          "style='text-decoration:none;color:#35a6c5;'>高级同步</a>")
        .arg(time);
}

const QString kExpiredTail = QStringLiteral("店铺<font color=red>授权过期，无法同步，请先授权！</font>");
const QString kUnknownTail = QStringLiteral("店铺<font color=red>由于未知原因，同步失败！</font>");

// A summary as the title bar hands it to the box: marked as rich text.
QString richBox(const QString& markup)
{
    return QStringLiteral("<qt>") + markup + QStringLiteral("</qt>");
}

// The message a box showed its reader, its title left out.
QString messageShown(const TestKit::ModalAnswerer::Box& box)
{
    return box.shown.section(QLatin1Char('\n'), 1);
}

QString doneLine(const QString& shop, const QString& rest)
{
    return shop + QStringLiteral("店铺<font color=#1ab395>同步完成，共同步") + rest + QStringLiteral("</font>");
}

QJsonObject shop(const QString& id, const QString& name, const QString& expires)
{
    return QJsonObject{{"ID", id},           {"SHOPNAME", name},      {"SHOPSHORTNAME", ""},
                       {"SELLERNICK", "n"}, {"PLATFORMID", "13"},   {"R2_EXPIRES_TIME", expires},
                       {"EXPIRES_FLAG", "0"}};
}

const QString kLive = QStringLiteral("2016-01-01 00:00:00");
const QString kDead = QStringLiteral("2015-06-01 00:00:00");

// Each shop's pull answered by its own reply: the pulls go out together over
// several connections and may reach the service in either order.
void answerPullsByShop(TestKit::FakeService* service, const QHash<QString, ScriptedReply>& byShop,
                       const ScriptedReply& otherwise = ScriptedReply::error(QStringLiteral("unknown shop")))
{
    service->setReplyMaker(QStringLiteral("pullTradesOrderProcessMainAction"),
                           [byShop, otherwise](const TestKit::RecordedRequest& request) {
                               return byShop.value(request.field(QStringLiteral("shopId")), otherwise);
                           });
}

ScriptedReply shopList(const QJsonArray& shops)
{
    return ScriptedReply::success(QJsonObject{{"SHOPLIST", shops}});
}

ScriptedReply pullSuccess(const QString& message)
{
    return ScriptedReply::success(QJsonObject{{"MSG", message}});
}

class FakeHelp : public ZORVA::platform::HelpOpener
{
public:
    QStringList opened;
    bool openHelp(const QString& file) override
    {
        opened << file;
        return true;
    }
};

QList<webViewDialog*> webViews()
{
    return testkit::topLevelsOf<webViewDialog>();
}

QRgb bottomPixel(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    return image.pixel(image.width() / 2, image.height() - 3);
}

// Whether each button shows the gradient, against its own plain picture.
QVector<bool> lit(const QList<ToolButton*>& buttons, const QList<QRgb>& plain)
{
    QVector<bool> result;
    for (int i = 0; i < buttons.size(); ++i)
        result << (bottomPixel(buttons.at(i)) != plain.at(i));
    return result;
}

} // namespace

Q_DECLARE_METATYPE(QList<ScriptedReply>)

class TitleBarSuite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // shop synchronisation
    void quickSyncPullsLiveShopsAndLocks();
    void pullFormKeepsValuesApart();
    void summaryTexts_data();
    void summaryTexts();
    void summaryShowsItsWords_data();
    void summaryShowsItsWords();
    void quickSyncIgnoredWhileRunOpen();
    void lostPullCountsAsFailure_data();
    void lostPullCountsAsFailure();
    void shopListOutcomes_data();
    void shopListOutcomes();
    void advancedSyncDialogReport();

    // sign-out
    void closeSignsOutThenCloses_data();
    void closeSignsOutThenCloses();

    // page buttons and window buttons
    void pageButtons_data();
    void pageButtons();
    void recvPageChangedIgnoresUnknown_data();
    void recvPageChangedIgnoresUnknown();
    void maximiseSetsStripWidth();
    void mouseMovePassesOn();

    // account menu
    void accountText_data();
    void accountText();
    void menuToggles();
    void menuEntries();
    void helpOpener();
    void aboutFromMenuShowsVersion();
    void versionFile_data();
    void versionFile();

    // links
    void recommendedAppsOpenWebView();
    void questionnaireReplies();

    // the widgets beside the title bar
    void toolButtonPressAndSize();
    void toolButtonGradient();
    void hoveredButtonKeepsItsCaption();
    void statesAndImageWidgets();
    void aboutBox_data();
    void aboutBox();
    void webViewKeepsLinksInside_data();
    void webViewKeepsLinksInside();
    void webViewRefusesLocalAddress();

    void screenshots();

private:
    CTitleWidget* makeTitle();
    QLabel* syncLabel(CTitleWidget* title) { return title->findChild<QLabel*>("syncLabel"); }
    QTimer* syncTimer(CTitleWidget* title) { return title->findChild<QTimer*>("syncTimer"); }
    void quickSync(CTitleWidget* title) { emit syncLabel(title)->linkActivated(QStringLiteral("立即同步")); }
    static void closeWebViews();

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    FakeHelp* m_help = nullptr;
    QList<CTitleWidget*> m_titles;
};

void TitleBarSuite::initTestCase()
{
    qRegisterMetaType<ScriptedReply>();
    // The suite runs from its own folder; the library is beside the program.
    ZORVA::webview::setFolderForTesting(QStringLiteral(TESTKIT_APP_DIR));
}

void TitleBarSuite::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_help = new FakeHelp;
    ZORVA::platform::HelpOpener::setInstance(m_help);
    ZORVA::setClockForTesting([] { return kNow; });
}

void TitleBarSuite::cleanup()
{
    qDeleteAll(m_titles);
    m_titles.clear();
    closeWebViews();
    ZORVA::setClockForTesting({});
    ZORVA::platform::HelpOpener::setInstance(nullptr);
    delete m_help;
    delete m_boxes;
    delete m_env;
    delete m_service;
}

void TitleBarSuite::closeWebViews()
{
    qDeleteAll(webViews());
}

CTitleWidget* TitleBarSuite::makeTitle()
{
    auto* title = new CTitleWidget(kPictures, kCaptions, kPhone, nullptr);
    m_titles << title;
    return title;
}

// ---- shop synchronisation --------------------------------------------------

void TitleBarSuite::quickSyncPullsLiveShopsAndLocks()
{
    m_service->setReply("queryShopInfo", shopList({shop("11", "甲店", kLive), shop("12", "乙店", kDead),
                                                   shop("13", "丙店", kLive)}));
    // The second live shop's pull is held until the first's success is in.
    const auto firstIn = std::make_shared<bool>(false);
    answerPullsByShop(m_service, {{"11", pullSuccess("甲店同步了3条")},
                                  {"13", pullSuccess("丙店同步了5条").heldUntil([firstIn] { return *firstIn; })}});
    CTitleWidget* title = makeTitle();
    QSignalSpy finished(title, &CTitleWidget::notifySyncFinished);
    connect(title, &CTitleWidget::notifySyncFinished, this, [firstIn] { *firstIn = true; });
    QCOMPARE(syncLabel(title)->text(), kNeverText);

    quickSync(title);
    QVERIFY(m_boxes->waitForBoxes(1));

    const auto lists = m_service->requests("queryShopInfo");
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists.first().method, QByteArray("POST"));
    QCOMPARE(lists.first().body, QByteArray());
    const auto pulls = m_service->requests("pullTradesOrderProcessMainAction");
    QCOMPARE(pulls.size(), 2);
    QStringList bodies;
    for (const auto& pull : pulls) {
        QCOMPARE(pull.path, QStringLiteral("/pullTradesOrderProcessMainAction.aspx"));
        bodies << QString::fromUtf8(pull.body);
    }
    bodies.sort();
    QCOMPARE(bodies, (QStringList{"shopId=11&optype=times&start=2015-06-01 00:00:00&end=2015-06-08 23:59:59",
                                  "shopId=13&optype=times&start=2015-06-01 00:00:00&end=2015-06-08 23:59:59"}));

    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, richBox(QStringLiteral("乙店") + kExpiredTail + "<br>" + doneLine("甲店", "3条")
                                           + "<br>" + doneLine("丙店", "5条")));
    QCOMPARE(finished.count(), 2);

    // Locked for five minutes after the last success, then open again.
    QCOMPARE(syncLabel(title)->text(), lockedText("2015-06-08 10:30:00"));
    QTimer* timer = syncTimer(title);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 300000);
    timer->setInterval(1);
    QTRY_VERIFY(!timer->isActive());
    QCOMPARE(syncLabel(title)->text(), openText("2015-06-08 10:30:00"));
    QCOMPARE(finished.count(), 2);
}

void TitleBarSuite::pullFormKeepsValuesApart()
{
    m_service->setReply("queryShopInfo", shopList({shop("9&start=1+1%", "甲店", kLive)}));
    m_service->setReply("pullTradesOrderProcessMainAction", pullSuccess("甲店同步了1条"));
    CTitleWidget* title = makeTitle();
    quickSync(title);
    QVERIFY(m_boxes->waitForBoxes(1));
    const auto pull = m_service->last();
    QCOMPARE(pull.body,
             QByteArray("shopId=9%26start%3D1%2B1%25&optype=times&start=2015-06-01 00:00:00&end=2015-06-08 23:59:59"));
    QCOMPARE(pull.field("shopId"), QStringLiteral("9&start=1+1%"));
    QCOMPARE(pull.field("start"), QStringLiteral("2015-06-01 00:00:00"));
}

void TitleBarSuite::summaryTexts_data()
{
    QTest::addColumn<QJsonArray>("shops");
    QTest::addColumn<QList<ScriptedReply>>("replies");  // for the live shops in turn, in the order they come back
    QTest::addColumn<QString>("summary");
    QTest::addColumn<int>("refreshes");

    const QByteArray fail("{\"RESULT\":\"fail\",\"DATA\":{\"MSG\":\"?\"}}");
    QTest::newRow("success text without 同步了")
        << QJsonArray{shop("1", "甲店", kLive)} << QList<ScriptedReply>{pullSuccess("甲店已是最新")}
        << "甲店已是最新</font>" << 1;
    QTest::newRow("success and error")
        << QJsonArray{shop("1", "甲店", kLive), shop("2", "乙店", kLive)}
        << QList<ScriptedReply>{pullSuccess("甲店同步了1条"), ScriptedReply::error("乙店授权失败").delayed(150)}
        << doneLine("甲店", "1条") + "<br>乙店授权失败" << 1;
    QTest::newRow("only failures without reason")
        << QJsonArray{shop("1", "甲店", kLive), shop("2", "乙店", kLive)}
        << QList<ScriptedReply>{ScriptedReply::json(fail), ScriptedReply::json(fail)}
        << "<br>甲店、乙店" + kUnknownTail << 0;
    QTest::newRow("success text lacking its shop name")
        << QJsonArray{shop("1", "甲店", kLive), shop("2", "乙店", kLive)}
        << QList<ScriptedReply>{pullSuccess("同步了2条"), ScriptedReply::json(fail).delayed(150)}
        << doneLine("", "2条") + "<br>甲店、乙店" + kUnknownTail << 1;
    QTest::newRow("every shop accounted for by count")
        << QJsonArray{shop("1", "甲店", kLive), shop("2", "乙店", kLive)}
        << QList<ScriptedReply>{pullSuccess("同步了1条"), ScriptedReply::error("失败").delayed(150)}
        << doneLine("", "1条") + "<br>失败" << 1;
    // Names and messages from the reply are text, not markup.
    QTest::newRow("reply text escaped")
        << QJsonArray{shop("1", "<i>旧店</i>", kDead), shop("2", "A&B", kLive), shop("3", "<b>C</b>", kLive)}
        << QList<ScriptedReply>{ScriptedReply::error("A&B <失败>"), ScriptedReply::json(fail).delayed(150)}
        << "&lt;i&gt;旧店&lt;/i&gt;" + kExpiredTail + "<br>A&amp;B &lt;失败&gt;<br>&lt;b&gt;C&lt;/b&gt;" + kUnknownTail
        << 0;
}

void TitleBarSuite::summaryTexts()
{
    QFETCH(QJsonArray, shops);
    QFETCH(QList<ScriptedReply>, replies);
    QFETCH(QString, summary);
    QFETCH(int, refreshes);
    m_service->setReply("queryShopInfo", shopList(shops));
    QHash<QString, ScriptedReply> byShop;
    for (const QJsonValue& value : qAsConst(shops))
        if (value.toObject().value("R2_EXPIRES_TIME").toString() == kLive)
            byShop.insert(value.toObject().value("ID").toString(), replies.value(byShop.size()));
    QCOMPARE(byShop.size(), replies.size());
    answerPullsByShop(m_service, byShop);
    CTitleWidget* title = makeTitle();
    QSignalSpy finished(title, &CTitleWidget::notifySyncFinished);

    quickSync(title);
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_service->count("pullTradesOrderProcessMainAction"), replies.size());
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, richBox(summary));
    QCOMPARE(finished.count(), refreshes);
    QCOMPARE(syncLabel(title)->text(), refreshes ? lockedText("2015-06-08 10:30:00") : kNeverText);

    // The run is over: the lists are empty and the next run starts afresh.
    m_service->clearReplies();
    m_service->setReply("queryShopInfo", shopList({shop("1", "甲店", kLive)}));
    m_service->setReply("pullTradesOrderProcessMainAction", pullSuccess("甲店同步了9条"));
    quickSync(title);
    QVERIFY(m_boxes->waitForBoxes(2));
    QCOMPARE(m_boxes->last().text, richBox(doneLine("甲店", "9条")));
}

void TitleBarSuite::summaryShowsItsWords_data()
{
    QTest::addColumn<QList<ScriptedReply>>("replies");  // for 甲店 and then 乙店, in the order they come back
    QTest::addColumn<QString>("shown");
    const QByteArray fail("{\"RESULT\":\"fail\",\"DATA\":{\"MSG\":\"?\"}}");
    QTest::newRow("a lone error message") << QList<ScriptedReply>{ScriptedReply::error("甲店 A&B 授权失败")}
                                          << "甲店 A&B 授权失败";
    QTest::newRow("a lone success message without 同步了") << QList<ScriptedReply>{pullSuccess("甲店已是最新")}
                                                          << "甲店已是最新";
    QTest::newRow("a lone message over two lines")
        << QList<ScriptedReply>{pullSuccess("甲店\n同步了<b>1</b>条")} << "甲店 店铺同步完成，共同步<b>1</b>条";
    QTest::newRow("messages in markup")
        << QList<ScriptedReply>{pullSuccess("甲店同步了<b>1</b>条"), ScriptedReply::error("乙店 &amp; <i>x</i>").delayed(150)}
        << "甲店店铺同步完成，共同步<b>1</b>条\n乙店 &amp; <i>x</i>";
    QTest::newRow("an error, then a shop without a reason")
        << QList<ScriptedReply>{ScriptedReply::error("甲店 A&B 授权失败"), ScriptedReply::json(fail).delayed(150)}
        << "甲店 A&B 授权失败\n乙店店铺由于未知原因，同步失败！";
}

// The summary shows the words of the replies as they stand, whichever
// message comes first.
void TitleBarSuite::summaryShowsItsWords()
{
    QFETCH(QList<ScriptedReply>, replies);
    QFETCH(QString, shown);
    const QJsonArray shops{shop("1", "甲店", kLive), shop("2", "乙店", kLive)};
    m_service->setReply("queryShopInfo", shopList(replies.size() == 1 ? QJsonArray{shops.first()} : shops));
    answerPullsByShop(m_service, {{"1", replies.value(0)}, {"2", replies.value(1)}});
    CTitleWidget* title = makeTitle();
    quickSync(title);
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(messageShown(m_boxes->last()), shown);
}

void TitleBarSuite::quickSyncIgnoredWhileRunOpen()
{
    m_service->setReply("queryShopInfo", shopList({shop("1", "甲店", kLive), shop("2", "乙店", kLive)}).delayed(100));
    // The second pull is held until the row has asked once more.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    answerPullsByShop(m_service, {{"1", pullSuccess("甲店同步了1条")},
                                  {"2", pullSuccess("乙店同步了2条").heldUntil([answer] { return *answer; })}});
    CTitleWidget* title = makeTitle();

    quickSync(title);
    quickSync(title);  // before the shop list is back
    QTRY_COMPARE(m_service->count("pullTradesOrderProcessMainAction"), 2);
    QTRY_COMPARE(syncLabel(title)->text(), lockedText("2015-06-08 10:30:00"));
    syncTimer(title)->setInterval(1);  // open the line while the second pull is out
    QTRY_COMPARE(syncLabel(title)->text(), openText("2015-06-08 10:30:00"));
    quickSync(title);  // one reply still open
    *answer = true;
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, richBox(doneLine("甲店", "1条") + "<br>" + doneLine("乙店", "2条")));
    QCOMPARE(m_service->count("queryShopInfo"), 1);
    QCOMPARE(m_service->count("pullTradesOrderProcessMainAction"), 2);

    // Once the summary is shown the link works again.
    quickSync(title);
    QTRY_COMPARE(m_service->count("queryShopInfo"), 2);
}

void TitleBarSuite::lostPullCountsAsFailure_data()
{
    QTest::addColumn<ScriptedReply>("lost");
    QTest::addColumn<int>("clientBoxes");  // boxes the client itself shows
    QTest::newRow("http error") << ScriptedReply::httpStatus(500) << 1;
    QTest::newRow("dropped") << ScriptedReply::dropped() << 1;
    QTest::newRow("not json") << ScriptedReply::raw("<html>", "text/html") << 0;
    QTest::newRow("expire") << ScriptedReply::json(QByteArray("{\"RESULT\":\"expire\"}")) << 1;
}

void TitleBarSuite::lostPullCountsAsFailure()
{
    QFETCH(ScriptedReply, lost);
    QFETCH(int, clientBoxes);
    m_service->setReply("queryShopInfo", shopList({shop("1", "甲店", kLive), shop("2", "乙店", kLive)}));
    // The second shop's pull is lost; a resend meets the same.
    answerPullsByShop(m_service, {{"1", pullSuccess("甲店同步了3条")}, {"2", lost.delayed(150)}});
    CTitleWidget* title = makeTitle();

    QSignalSpy finished(title, &CTitleWidget::notifySyncFinished);

    quickSync(title);
    QVERIFY(m_boxes->waitForBoxes(clientBoxes + 1));
    QCOMPARE(m_boxes->last().text, richBox(doneLine("甲店", "3条") + "<br>乙店" + kUnknownTail));
    QCOMPARE(finished.count(), 1);

    m_service->clearReplies();
    m_service->setReply("queryShopInfo", shopList({}));
    quickSync(title);
    QTRY_COMPARE(m_service->count("queryShopInfo"), 2);
}

void TitleBarSuite::shopListOutcomes_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("box");  // what it shows; empty: the client's own box, text not checked
    const QString expired = QStringLiteral("店铺授权过期，无法同步，请先授权！");
    QTest::newRow("empty shop list") << shopList({}) << "当前公司没有绑定店铺！";
    QTest::newRow("all expired") << shopList({shop("1", "甲店", kDead), shop("2", "乙店", kDead)})
                                 << "甲店、乙店" + expired;
    QTest::newRow("expiry not a time") << shopList({shop("1", "甲店", "")}) << "甲店" + expired;
    // The box reads its text's format from the first line.
    QTest::newRow("expired name over two lines") << shopList({shop("1", "旧\n<i>店</i>", kDead)})
                                                 << "旧 <i>店</i>" + expired;
    QTest::newRow("error") << ScriptedReply::error("公司<不存在>") << "公司<不存在>";
    QTest::newRow("other result") << ScriptedReply::json(QByteArray("{\"RESULT\":\"fail\"}")) << "同步失败！";
    QTest::newRow("transfer failed") << ScriptedReply::httpStatus(502) << "";
}

void TitleBarSuite::shopListOutcomes()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, box);
    m_service->setReply("queryShopInfo", reply);
    CTitleWidget* title = makeTitle();
    QSignalSpy finished(title, &CTitleWidget::notifySyncFinished);

    quickSync(title);
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    if (!box.isEmpty())
        QCOMPARE(messageShown(m_boxes->last()), box);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_service->count("pullTradesOrderProcessMainAction"), 0);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(syncLabel(title)->text(), kNeverText);
    QVERIFY(!syncTimer(title)->isActive());

    // Nothing is left open: the link sends again.
    quickSync(title);
    QTRY_COMPARE(m_service->count("queryShopInfo"), 2);
}

void TitleBarSuite::advancedSyncDialogReport()
{
    CTitleWidget* title = makeTitle();
    QSignalSpy finished(title, &CTitleWidget::notifySyncFinished);
    m_boxes->setEnabled(false);
    m_service->setReply("queryShopInfo", shopList({shop("3001", "甲店", kLive)}));

    emit syncLabel(title)->linkActivated(QStringLiteral("高级同步"));
    QList<SyncTrade*> dialogs = title->findChildren<SyncTrade*>();
    QCOMPARE(dialogs.size(), 1);
    QPointer<SyncTrade> first = dialogs.first();
    QVERIFY(first->isVisible());

    emit first->notifySyncFinished(QString(), 4);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(syncLabel(title)->text(), kNeverText);

    emit first->notifySyncFinished(QStringLiteral("2015-06-08 09:00:00"), 7);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(syncLabel(title)->text(), openText("2015-06-08 09:00:00"));

    // Every use opens a dialog of its own.
    emit syncLabel(title)->linkActivated(QStringLiteral("高级同步"));
    QCOMPARE(title->findChildren<SyncTrade*>().size(), 2);
    // Each dialog asks for its shop list and for nothing else; the first is
    // closed only once its request is in, so closing cannot cut it off.
    QTRY_COMPARE(m_service->count("queryShopInfo"), 2);
    first->close();
    QTRY_VERIFY(first.isNull());
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 2);
}

// ---- sign-out --------------------------------------------------------------

void TitleBarSuite::closeSignsOutThenCloses_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("boxes");
    // How long the close waits for the sign-out: the rows answered at once
    // wait far longer than any load can hold the answer back, so the answer
    // decides; the rows about the wait hold their answer past it.
    QTest::addColumn<int>("wait");
    const int answerDecides = 600000;
    QTest::newRow("service up") << ScriptedReply::json(QByteArray("{\"RESULT\":\"success\"}")) << 0 << answerDecides;
    QTest::newRow("reply not json") << ScriptedReply::raw("bye", "text/plain") << 0 << answerDecides;
    QTest::newRow("service down") << ScriptedReply::httpStatus(503) << 1 << answerDecides;
    QTest::newRow("no answer") << ScriptedReply::json(QByteArray("{}")).delayed(600000) << 0 << 300;
    QTest::newRow("answer after the wait") << ScriptedReply::json(QByteArray("{}")).delayed(600) << 0 << 300;
}

void TitleBarSuite::closeSignsOutThenCloses()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, boxes);
    QFETCH(int, wait);
    m_service->setReply("pcOut", reply);
    CTitleWidget* title = makeTitle();
    QCOMPARE(title->signOutWait(), 5000);
    title->setSignOutWait(wait);
    QSignalSpy closed(title, &CTitleWidget::closeWin);

    CPushButton* close = title->findChild<CPushButton*>("closeButton");
    QVERIFY(close);
    testkit::click(close);
    testkit::click(close);  // a second click while signing out sends nothing more
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(m_boxes->count(), boxes);
    if (boxes)
        QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    // A late answer is in and handled (the silent one is given up on), and
    // the close is not told again.
    if (reply.delayMs < 600000) {
        QTRY_VERIFY(testkit::transfersDone(title));
        QVERIFY(m_service->waitForQuiet());
    }
    QCOMPARE(closed.count(), 1);
    const auto requests = m_service->requests("pcOut");
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QByteArray("POST"));
    QCOMPARE(requests.first().body, QByteArray("userPhone=13812345678"));
}

// ---- page and window buttons ---------------------------------------------

void TitleBarSuite::pageButtons_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("byPageNumber");
    for (int i : {0, 3, 9}) {
        QTest::addRow("click %d", i) << i << false;
        QTest::addRow("page number %d", i) << i << true;
    }
}

void TitleBarSuite::pageButtons()
{
    QFETCH(int, index);
    QFETCH(bool, byPageNumber);
    CTitleWidget* title = makeTitle();
    const QList<ToolButton*> buttons = title->findChildren<ToolButton*>();
    QCOMPARE(buttons.size(), 10);
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(buttons.at(i)->text(), kCaptions.at(i));
        QCOMPARE(buttons.at(i)->size(), QSize(60, 65));
    }
    QList<QRgb> plain;
    for (ToolButton* button : buttons)
        plain << bottomPixel(button);
    QVector<bool> only(buttons.size(), false);

    QSignalSpy pages(title, qOverload<int>(&CTitleWidget::turnPage));
    title->turnPage(QStringLiteral("0"));
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.takeFirst().at(0).toInt(), 0);
    only[0] = true;
    QCOMPARE(lit(buttons, plain), only);
    only[0] = false;
    const int other = index == 0 ? 5 : 0;

    if (other != 0)
        title->turnPage(QString::number(other));
    pages.clear();
    if (byPageNumber)
        title->recvPageChanged(index);
    else
        QTest::mousePress(buttons.at(index), Qt::LeftButton);
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.first().at(0).toInt(), index);
    only[index] = true;
    QCOMPARE(lit(buttons, plain), only);
}

void TitleBarSuite::recvPageChangedIgnoresUnknown_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("15") << 15;
    QTest::newRow("12") << 12;
    QTest::newRow("10") << 10;
    QTest::newRow("-1") << -1;
}

void TitleBarSuite::recvPageChangedIgnoresUnknown()
{
    QFETCH(int, page);
    CTitleWidget* title = makeTitle();
    title->turnPage(QStringLiteral("2"));
    const QList<ToolButton*> buttons = title->findChildren<ToolButton*>();
    QList<QRgb> before;
    for (ToolButton* button : buttons)
        before << bottomPixel(button);
    QSignalSpy pages(title, qOverload<int>(&CTitleWidget::turnPage));
    title->recvPageChanged(page);
    QCOMPARE(pages.count(), 0);
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(bottomPixel(buttons.at(i)), before.at(i));
}

void TitleBarSuite::maximiseSetsStripWidth()
{
    CTitleWidget* title = makeTitle();
    title->resize(1280, 80);
    QLabel* strip = title->findChild<QLabel*>("backgroundStrip");
    QVERIFY(strip);
    QCOMPARE(strip->size(), QSize(400, 300));
    title->setBackgroundWidth(1400);
    QCOMPARE(strip->width(), 1400);

    QSignalSpy maxed(title, &CTitleWidget::MaxWin);
    QSignalSpy minimised(title, &CTitleWidget::showMin);
    CPushButton* max = title->findChild<CPushButton*>("maxButton");
    testkit::click(max);
    QCOMPARE(maxed.count(), 1);
    QCOMPARE(strip->width(), QGuiApplication::primaryScreen()->geometry().width());
    testkit::click(max);
    QCOMPARE(maxed.count(), 2);
    QCOMPARE(strip->width(), 950);
    testkit::click(title->findChild<CPushButton*>("minButton"));
    QCOMPARE(minimised.count(), 1);

    // The window hands the picture of its new state.
    const QImage before = max->grab().toImage();
    title->setMaxButtonPicture(QStringLiteral(":/PI_Restore_max"));
    QVERIFY(max->grab().toImage() != before);
}

void TitleBarSuite::mouseMovePassesOn()
{
    CTitleWidget* title = makeTitle();
    QVERIFY(title->hasMouseTracking());
    title->setCursor(Qt::PointingHandCursor);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    move.accept();
    QApplication::sendEvent(title, &move);
    QVERIFY(!move.isAccepted());  // the main window gets it
    QCOMPARE(title->cursor().shape(), Qt::ArrowCursor);
}

// ---- account menu ---------------------------------------------------------

void TitleBarSuite::accountText_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("shown");
    QTest::newRow("11 digits") << "13812345678" << "138****5678";
    QTest::newRow("short") << "13812" << "138****";
}

void TitleBarSuite::accountText()
{
    QFETCH(QString, phone);
    QFETCH(QString, shown);
    auto* title = new CTitleWidget(kPictures, kCaptions, phone, nullptr);
    m_titles << title;
    auto* account = title->findChild<QPushButton*>("accountButton");
    QCOMPARE(account->text(), shown + QStringLiteral("  ˅"));
}

void TitleBarSuite::menuToggles()
{
    CTitleWidget* title = makeTitle();
    title->show();
    auto* account = title->findChild<QPushButton*>("accountButton");
    auto* menu = title->findChild<QDialog*>("accountMenu");
    QVERIFY(menu && !menu->isVisible());
    QCOMPARE(menu->windowTitle(), QStringLiteral("切换公司"));
    QCOMPARE(menu->windowFlags() & (Qt::Dialog | Qt::FramelessWindowHint), Qt::Dialog | Qt::FramelessWindowHint);
    QStringList entries;
    const auto buttons = menu->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        entries << button->text();
        QCOMPARE(button->size(), QSize(80, 30));
    }
    QCOMPARE(entries, (QStringList{"退出登录", "切换公司", "修改密码", "使用帮助", "关于"}));

    testkit::click(account);
    QVERIFY(menu->isVisible());
    QCOMPARE(account->text(), QStringLiteral("138****5678  ˄"));
    QCOMPARE(menu->pos(), account->mapToGlobal(QPoint(0, 0)) + QPoint(-10, 20));
    testkit::click(account);
    QVERIFY(!menu->isVisible());
    QCOMPARE(account->text(), QStringLiteral("138****5678  ˅"));

    // A resize puts the menu under the account button, shown or not.
    title->resize(title->width() + 100, title->height());
    QCOMPARE(menu->pos(), account->mapToGlobal(QPoint(0, 0)) + QPoint(-10, 50));
}

void TitleBarSuite::menuEntries()
{
    CTitleWidget* title = makeTitle();
    title->show();
    auto* account = title->findChild<QPushButton*>("accountButton");
    auto* menu = title->findChild<QDialog*>("accountMenu");
    auto entry = [menu](const QString& text) {
        const auto buttons = menu->findChildren<QPushButton*>();
        for (QPushButton* button : buttons)
            if (button->text() == text)
                return button;
        return static_cast<QPushButton*>(nullptr);
    };
    QSignalSpy loggedOff(title, &CTitleWidget::logOff);
    QSignalSpy switched(title, &CTitleWidget::switchCompany);
    QSignalSpy passwords(title, &CTitleWidget::notifyPasswordModified);

    auto open = [&] {
        testkit::click(account);
        QVERIFY(menu->isVisible());
    };
    auto closedAgain = [&] {
        QVERIFY(!menu->isVisible());
        QCOMPARE(account->text(), QStringLiteral("138****5678  ˅"));
    };

    open();
    testkit::click(entry("退出登录"));
    closedAgain();
    QCOMPARE(loggedOff.count(), 1);

    open();
    testkit::click(entry("切换公司"));
    closedAgain();
    QCOMPARE(switched.count(), 1);

    m_boxes->setEnabled(false);
    open();
    testkit::click(entry("修改密码"));
    closedAgain();
    QList<ModifyPassword*> dialogs = title->findChildren<ModifyPassword*>();
    QCOMPARE(dialogs.size(), 1);
    QVERIFY(dialogs.first()->isVisible());
    QCOMPARE(dialogs.first()->windowTitle(), QStringLiteral("修改密码"));
    emit dialogs.first()->notifyPasswordModified(QStringLiteral("新密码&1"));
    QCOMPARE(passwords.count(), 1);
    QCOMPARE(passwords.first().at(0).toString(), QStringLiteral("新密码&1"));
    dialogs.first()->close();
    m_boxes->setEnabled(true);

    open();
    testkit::click(entry("使用帮助"));
    closedAgain();
    QCOMPARE(m_help->opened, QStringList{"ZorvaHelp.chm"});

    // None of these talks to the service.
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);
}

void TitleBarSuite::helpOpener()
{
    TestKit::UrlCatcher catcher({QStringLiteral("file")});
    ZORVA::platform::LinuxHelpOpener opener;

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("help file missing"));
    QVERIFY(!opener.openHelp(m_env->path("ZorvaHelp.chm")));
    QVERIFY(catcher.opened.isEmpty());

    m_env->writeFile("ZorvaHelp.chm", "help");
    QVERIFY(opener.openHelp(m_env->path("ZorvaHelp.chm")));
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(QDir(m_env->workDir()).absoluteFilePath("ZorvaHelp.chm"))});

    // A bare name is the program folder's file.
    QCOMPARE(ZORVA::platform::HelpOpener::helpPath("ZorvaHelp.chm"),
             QCoreApplication::applicationDirPath() + QStringLiteral("/ZorvaHelp.chm"));
}

void TitleBarSuite::aboutFromMenuShowsVersion()
{
    m_env->writeFile("version.xml", "<update><plugin><name>T</name><num>4.5.6</num></plugin></update>");
    CTitleWidget* title = makeTitle();
    title->show();
    testkit::click(title->findChild<QPushButton*>("accountButton"));
    const auto buttons = title->findChild<QDialog*>("accountMenu")->findChildren<QPushButton*>();
    testkit::click(buttons.last());
    QCOMPARE(m_boxes->count(), 1);  // answered inside the click, while it ran
    QCOMPARE(m_boxes->last().className, QStringLiteral("AboutDlg"));
    QCOMPARE(m_boxes->last().title, QStringLiteral("关于LumetaShopwarden"));
    QVERIFY(m_boxes->last().text.contains(QStringLiteral("系统版本：4.5.6")));
    QVERIFY(title->findChildren<AboutDlg*>().isEmpty());
}

void TitleBarSuite::versionFile_data()
{
    QTest::addColumn<QByteArray>("xml");  // empty: no file
    QTest::addColumn<QString>("version");
    QTest::newRow("installation's file") << QByteArray() << "1.0.0";
    QTest::newRow("num in plugin") << QByteArray("<update><plugin><name>x</name><num>2.3.1</num></plugin></update>")
                                   << "2.3.1";
    QTest::newRow("num outside plugin") << QByteArray("<update><num>9.9</num><plugin><name>x</name></plugin></update>")
                                        << "";
    QTest::newRow("num after plugin") << QByteArray("<update><plugin><name/></plugin><num>9.9</num></update>") << "";
    QTest::newRow("second plugin") << QByteArray("<update><plugin/><plugin><num>3.0</num></plugin></update>") << "3.0";
    QTest::newRow("first num wins") << QByteArray("<plugin><num>1</num><num>2</num></plugin>") << "1";
    QTest::newRow("broken") << QByteArray("<update><plugin><na") << "";
    QTest::newRow("missing file") << QByteArray("-") << "";
}

void TitleBarSuite::versionFile()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, version);
    if (xml.isEmpty())
        QVERIFY(QFile::copy(TestKit::TestEnv::distDir() + "/version.xml", m_env->path("version.xml")));
    else if (xml != "-")
        m_env->writeFile("version.xml", xml);
    QCOMPARE(CTitleWidget::getVersionNum(), version);
}

// ---- links ----------------------------------------------------------------

void TitleBarSuite::recommendedAppsOpenWebView()
{
    m_service->setReply("/application/index.jsp", ScriptedReply::raw("<html><body>apps</body></html>", "text/html"));
    CTitleWidget* title = makeTitle();
    QLabel* app = title->findChild<QLabel*>("appLink");
    QVERIFY(!title->findChild<QLabel*>("questionnaireLink")->isVisibleTo(title));
    QVERIFY(app->isVisibleTo(title));
    QCOMPARE(app->width(), 50);
    emit app->linkActivated(QStringLiteral("推荐应用"));

    QCOMPARE(webViews().size(), 1);
    webViewDialog* view = webViews().first();
    QVERIFY(!view->parent());
    QCOMPARE(view->windowTitle(), QStringLiteral("推荐应用"));
    QCOMPARE(view->size(), QSize(900, 700));
    QVERIFY(!view->isModal());
    QTRY_COMPARE(m_service->count("/application/index.jsp"), 1);
    QCOMPARE(m_service->last().method, QByteArray("GET"));
}

void TitleBarSuite::questionnaireReplies()
{
    m_service->setReply("/q.html", ScriptedReply::raw("<html><body>q</body></html>", "text/html"));
    CTitleWidget* title = makeTitle();
    QLabel* link = title->findChild<QLabel*>("questionnaireLink");
    m_boxes->setEnabled(false);

    m_service->setReply("getQuestionnaireURLBasUser",
                        ScriptedReply::success(QJsonObject{{"URL", m_service->url("/q.html").toString()}}));
    emit link->linkActivated(QStringLiteral("问卷调查"));
    QTRY_COMPARE(m_service->count("/q.html"), 1);
    const auto asked = m_service->requests("getQuestionnaireURLBasUser");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().body, QByteArray());
    QCOMPARE(webViews().size(), 1);
    webViewDialog* view = webViews().first();
    QCOMPARE(view->windowTitle(), QStringLiteral("问卷调查"));
    QCOMPARE(view->size(), QSize(900, 700));
    QVERIFY(view->isModal());
    closeWebViews();
    m_boxes->setEnabled(true);

    // Only web addresses are opened.
    m_service->setReply("getQuestionnaireURLBasUser", ScriptedReply::success(QJsonObject{{"URL", "file:///etc/hosts"}}));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("questionnaire address refused"));
    emit link->linkActivated(QStringLiteral("问卷调查"));
    QTRY_COMPARE(m_service->count("getQuestionnaireURLBasUser"), 2);
    QTRY_VERIFY(testkit::transfersDone(title));
    QVERIFY(webViews().isEmpty());

    m_service->setReply("getQuestionnaireURLBasUser", ScriptedReply::error("暂无问卷"));
    emit link->linkActivated(QStringLiteral("问卷调查"));
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, QStringLiteral("暂无问卷"));

    m_service->setReply("getQuestionnaireURLBasUser", ScriptedReply::json(QByteArray("{\"RESULT\":\"fail\"}")));
    emit link->linkActivated(QStringLiteral("问卷调查"));
    QTRY_COMPARE(m_service->count("getQuestionnaireURLBasUser"), 4);
    QTRY_VERIFY(testkit::transfersDone(title));
    QVERIFY(m_service->waitForQuiet());  // and no box comes
    QCOMPARE(m_boxes->count(), 1);

}

// ---- widgets beside the title bar ------------------------------------------

void TitleBarSuite::toolButtonPressAndSize()
{
    QImage picture(60, 40, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QVERIFY(picture.save(m_env->path("page.png")));
    ToolButton button(m_env->path("page.png"), nullptr);
    QCOMPARE(button.size(), QSize(80, 65));
    QCOMPARE(button.iconSize(), QSize(60, 40));
    QCOMPARE(button.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(button.objectName(), QStringLiteral("transparentToolButton"));
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(button.font().bold());
    QCOMPARE(button.palette().color(QPalette::Active, QPalette::ButtonText), QColor("#FFFFFF"));

    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().at(0).toBool(), false);
    QVERIFY(!button.isDown());
    QTest::mouseRelease(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QTest::mousePress(&button, Qt::RightButton);
    QTest::mouseRelease(&button, Qt::RightButton);
    QCOMPARE(clicked.count(), 1);
}

void TitleBarSuite::toolButtonGradient()
{
    QWidget back;
    back.setAutoFillBackground(true);
    QPalette green = back.palette();
    green.setColor(QPalette::Window, QColor("#2a979a"));
    back.setPalette(green);
    auto* hovered = new ToolButton(":/icon-1home-active", &back);
    auto* current = new ToolButton(":/icon-2trade-active", &back);
    auto* plain = new ToolButton(":/icon-3print-active", &back);
    hovered->move(0, 0);
    current->move(70, 0);
    plain->move(140, 0);
    back.resize(220, 70);
    const QList<ToolButton*> buttons{hovered, current, plain};
    QList<QRgb> before;
    for (ToolButton* button : buttons)
        before << bottomPixel(button);

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(hovered, &enter);
    current->setMousePress(true);
    QCOMPARE(lit(buttons, before), (QVector<bool>{true, true, false}));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(hovered, &leave);
    QApplication::sendEvent(current, &leave);
    QCOMPARE(lit(buttons, before), (QVector<bool>{false, true, false}));
    current->setMousePress(false);
    QCOMPARE(lit(buttons, before), (QVector<bool>{false, false, false}));
}

// Under the pointer the white picture and caption stay on the bar's colour,
// not on a light raised panel.
void TitleBarSuite::hoveredButtonKeepsItsCaption()
{
    QWidget back;
    back.setAutoFillBackground(true);
    QPalette green = back.palette();
    green.setColor(QPalette::Window, QColor("#2a979a"));
    back.setPalette(green);
    auto* button = new ToolButton(":/icon-1home-active", &back);
    button->setText(QStringLiteral("首页"));
    back.resize(button->size());
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back));
    button->setAttribute(Qt::WA_UnderMouse, true);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    const QImage image = button->grab().toImage();
    TestKit::saveScreenshot(button, QStringLiteral("titlebar_hovered_button"));
    int light = 0;
    int all = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            light += pixel.red() > 225 && pixel.green() > 225 && pixel.blue() > 225;
            ++all;
        }
    }
    // White strokes of the picture and the caption are a small part; a
    // light panel behind them makes most of the button white.
    QVERIFY2(light * 100 < all * 35, qPrintable(QStringLiteral("%1 of %2 pixels near white").arg(light).arg(all)));
}

void TitleBarSuite::statesAndImageWidgets()
{
    CStatesWidget states(nullptr);
    QStringList texts;
    for (QLabel* label : states.findChildren<QLabel*>())
        texts << label->text();
    QCOMPARE(texts, (QStringList{"Hello!", "Connect ok!", "you address"}));
    QCOMPARE(states.palette().color(QPalette::Window), QColor("#FF2A979A"));

    imageWidget strip(nullptr);
    strip.show();
    strip.resize(300, 40);
    QCOMPARE(strip.palette().brush(QPalette::Window).texture().size(), QSize(300, 40));
    QVERIFY(strip.autoFillBackground());
}

void TitleBarSuite::aboutBox_data()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("empty") << "";
    QTest::newRow("number") << "1.0.0";
}

void TitleBarSuite::aboutBox()
{
    QFETCH(QString, version);
    AboutDlg about(nullptr);
    about.setVersion(version);
    QCOMPARE(about.windowTitle(), QStringLiteral("关于LumetaShopwarden"));
    QCOMPARE(about.size(), QSize(340, 220));
    QCOMPARE(about.findChild<QLabel*>("label_version")->text(), QStringLiteral("系统版本：") + version);
    QCOMPARE(about.findChild<QLabel*>("label_2")->text(), QStringLiteral("LumetaShopwarden"));
    QVERIFY(!about.findChild<QLabel*>("label")->pixmap(Qt::ReturnByValue).isNull());
    about.show();
    QVERIFY(about.isVisible());
    testkit::click(about.findChild<QPushButton*>("pushButton"));
    QVERIFY(!about.isVisible());
}

void TitleBarSuite::webViewKeepsLinksInside_data()
{
    QTest::addColumn<QString>("page");      // "web": served by the service; "local": a file
    QTest::addColumn<QString>("link");      // id of the link clicked
    QTest::addColumn<bool>("followed");
    QTest::newRow("web link asking for a new window") << "web" << "two" << true;
    QTest::newRow("file link of a local page") << "local" << "two" << false;
    QTest::newRow("resource link of a local page") << "local" << "qrc" << false;
}

// A link that asks for a new window opens in the same view; only web
// addresses are followed, never a local file or a resource of the program.
void TitleBarSuite::webViewKeepsLinksInside()
{
    QFETCH(QString, page);
    QFETCH(QString, link);
    QFETCH(bool, followed);
    const QByteArray html = "<html><body><a id='two' href='two.html' target='_blank'>two</a> "
                            "<a id='qrc' href='qrc:/images/style.qss'>qrc</a></body></html>";
    const QByteArray second = "<html><body>second</body></html>";
    m_service->setReply("/pages/one.html", TestKit::ScriptedReply::raw(html, "text/html; charset=utf-8"));
    m_service->setReply("/pages/two.html", TestKit::ScriptedReply::raw(second, "text/html; charset=utf-8"));
    m_env->writeFile("pages/one.html", html);
    m_env->writeFile("pages/two.html", second);
    const QUrl web = m_service->url("/pages/one.html");
    const QUrl local = QUrl::fromLocalFile(m_env->path("pages/one.html"));
    const QUrl one = page == QLatin1String("web") ? web : local;

    auto* view = new webViewDialog(nullptr, web.toString());
    view->setAttribute(Qt::WA_DeleteOnClose);
    // An ordinary top-level window with minimise, maximise and close buttons.
    const Qt::WindowFlags flags = view->windowFlags();
    QCOMPARE(view->windowType(), Qt::Window);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint) && flags.testFlag(Qt::WindowMinimizeButtonHint)
            && flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::FramelessWindowHint));
    view->show();
    QWebView* webView = view->findChild<QWebView*>("m_webView");
    QVERIFY(webView);
    QTRY_COMPARE(webView->url(), web);
    if (one != web)
        webView->load(one);
    QTRY_COMPARE(webView->url(), one);
    QTRY_VERIFY(webView->page()->mainFrame()->toPlainText().contains("two"));

    QSignalSpy started(webView, &QWebView::loadStarted);
    const QRect area = webView->page()->mainFrame()->findFirstElement("#" + link).geometry();
    QTest::mouseClick(webView, Qt::LeftButton, Qt::NoModifier, area.center());
    if (followed) {
        QTRY_COMPARE(webView->url(), one.resolved(QUrl("two.html")));
        QTRY_VERIFY(webView->page()->mainFrame()->toPlainText().contains("second"));
    } else {
        QTest::qWait(100);
        QCOMPARE(started.count(), 0);
        QCOMPARE(webView->url(), one);
        QVERIFY(!webView->page()->mainFrame()->toPlainText().contains("second"));
    }
    QCOMPARE(webViews().size(), 1);

    // A page that fails leaves the dialog open.
    QSignalSpy finished(webView, &QWebView::loadFinished);
    webView->load(m_service->url("/pages/missing.html"));
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(view->isVisible());
}

void TitleBarSuite::webViewRefusesLocalAddress()
{
    m_env->writeFile("pages/one.html", "<html><body>local</body></html>");
    const QUrl address = QUrl::fromLocalFile(m_env->path("pages/one.html"));
    auto* view = new webViewDialog(nullptr, address.toString());
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
    QWebView* webView = view->findChild<QWebView*>("m_webView");
    QTest::qWait(100);
    QVERIFY(webView->url() != address);
    QVERIFY(!webView->page()->mainFrame()->toPlainText().contains("local"));
}

void TitleBarSuite::screenshots()
{
    CTitleWidget* title = makeTitle();
    title->turnPage(QStringLiteral("0"));
    title->resize(1280, title->sizeHint().height());
    title->setBackgroundWidth(1280);
    title->show();
    QVERIFY(QTest::qWaitForWindowExposed(title));
    const QString bar = TestKit::saveScreenshot(title, "titlebar");
    QVERIFY(QFileInfo(bar).size() > 0);

    // The menu is a window of its own; put both in one picture.
    auto* account = title->findChild<QPushButton*>("accountButton");
    testkit::click(account);
    auto* menu = title->findChild<QDialog*>("accountMenu");
    QVERIFY(menu->isVisible());
    QPixmap both(1280, title->height() + menu->height() + 30);
    both.fill(Qt::white);
    {
        QPainter painter(&both);
        painter.drawPixmap(0, 0, title->grab());
        painter.drawPixmap(menu->pos() - title->mapToGlobal(QPoint(0, 0)), menu->grab());
    }
    QLabel composed;
    composed.setPixmap(both);
    composed.resize(both.size());
    TestKit::saveScreenshot(&composed, "titlebar_menu");

    m_boxes->setEnabled(false);
    QVERIFY(QFile::copy(TestKit::TestEnv::distDir() + "/version.xml", m_env->path("version.xml")));
    AboutDlg about(nullptr);
    about.setVersion(CTitleWidget::getVersionNum());
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    TestKit::saveScreenshot(&about, "titlebar_about");
}

QTEST_MAIN(TitleBarSuite)
#include "tst_titlebar.moc"
