// The parcels top page: which of its pages the rights build, the one face
// they share with the pages still to come, the page numbers that reach them,
// and their silence towards the web service.
#include "control_base/captionpage.h"
#include "control_base/uicontrolmanage.h"
#include "login/menurights.h"
#include "packageManage/historytrade.h"
#include "packageManage/packagewarnrule.h"
#include "packageManage/packegettailgui.h"
#include "packageManage/tradequery.h"
#include "pagetable.h"
#include "widget.h"

#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "standinlogin.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ZORVA;
using control_base_ui::UiControlManage;
using gui::CaptionPage;
using gui::MenuRightsMap;
using gui::Widget;

namespace {

const char kPhone[] = "13812345678";
const int kParcels = 7;
const QStringList kFiveCodes{"700", "701", "702", "703", "704"};

MenuRightsMap rightsOf(const QStringList& codes)
{
    MenuRightsMap rights;
    for (const QString& code : codes)
        rights.insert(code, QStringList{QStringLiteral("菜单") + code, code.left(1)});
    return rights;
}

QStackedWidget* pageStack(Widget* window)
{
    return window->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

UiControlManage* parcelFrame(Widget* window)
{
    return qobject_cast<UiControlManage*>(pageStack(window)->widget(kParcels));
}

QStackedWidget* subStack(UiControlManage* frame)
{
    return frame->findChild<QStackedWidget*>();
}

QList<QPushButton*> navigationButtons(UiControlManage* frame)
{
    return frame->findChildren<QPushButton*>();
}

QStringList navigationTexts(UiControlManage* frame)
{
    QStringList texts;
    for (QPushButton* button : navigationButtons(frame))
        texts << button->text();
    return texts;
}

QStringList checkedTexts(UiControlManage* frame)
{
    QStringList texts;
    for (QPushButton* button : navigationButtons(frame))
        if (button->isChecked())
            texts << button->text();
    return texts;
}

// The texts a reader sees on a widget and its children.
QStringList shownTexts(QWidget* widget)
{
    QStringList texts;
    const auto labels = widget->findChildren<QLabel*>();
    for (QLabel* label : labels)
        if (label->isVisibleTo(widget) && !label->text().isEmpty())
            texts << label->text();
    const auto buttons = widget->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons)
        if (button->isVisibleTo(widget) && !button->text().isEmpty())
            texts << button->text();
    return texts;
}

// A page as the table built it: its class, what its constructor kept, and
// what it shows.
QString describe(QWidget* page)
{
    QString text = QString::fromLatin1(page->metaObject()->className());
    if (auto* tracking = qobject_cast<Package::PackegetTailGui*>(page))
        text += QStringLiteral("(%1)").arg(tracking->kind());
    if (auto* history = qobject_cast<packageManage::historytrade*>(page))
        text += QStringLiteral("(%1)").arg(history->phone());
    return text + QLatin1Char(' ') + shownTexts(page).join(QLatin1Char('|'));
}

// The windows on screen, in the order Qt keeps them.
QStringList visibleWindows()
{
    QStringList windows;
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* top : tops)
        if (top->isVisible())
            windows << describe(top);
    return windows;
}

QStringList stackPages(UiControlManage* frame)
{
    QStringList pages;
    QStackedWidget* stack = subStack(frame);
    for (int i = 0; i < stack->count(); ++i)
        pages << describe(stack->widget(i));
    return pages;
}

QString shownParcelPage(Widget* window)
{
    if (pageStack(window)->currentIndex() != kParcels)
        return QString();
    QWidget* page = subStack(parcelFrame(window))->currentWidget();
    return page ? describe(page) : QString();
}

// What a page number may change on the window.
QStringList windowState(Widget* window)
{
    UiControlManage* frame = parcelFrame(window);
    return {QString::number(pageStack(window)->currentIndex()), QString::number(subStack(frame)->currentIndex()),
            checkedTexts(frame).join(QLatin1Char(','))};
}

const QString kOnline = QStringLiteral("ZORVA::Package::PackegetTailGui(0) 在线支付包裹跟踪");
const QString kCash = QStringLiteral("ZORVA::Package::PackegetTailGui(1) 货到付款包裹跟踪");
const QString kRules = QStringLiteral("ZORVA::Package::PackageWarnRule 包裹预警规则");
const QString kQuery = QStringLiteral("ZORVA::packageManage::tradequery 交易查询");
const QString kHistory = QStringLiteral("ZORVA::packageManage::historytrade(13812345678) 历史交易");

} // namespace

class TestParcels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void rightsDecideTheParcelPages_data();
    void rightsDecideTheParcelPages();
    void constructorsKeepTheirArguments_data();
    void constructorsKeepTheirArguments();
    void oneFaceShowsTheCaptionAlone_data();
    void oneFaceShowsTheCaptionAlone();
    void pageNumbers_data();
    void pageNumbers();
    void nothingIsSentOnTheParcelsPage();
    void demoAccountScreenshot();

private:
    // Kept for the whole run.
    Widget* builtWindow(const QStringList& codes, const QString& phone = QString::fromLatin1(kPhone));

    std::unique_ptr<TestKit::FakeService> m_service;
    std::unique_ptr<TestKit::TestEnv> m_env;
    std::unique_ptr<TestKit::ModalAnswerer> m_boxes;
    QMap<QString, std::shared_ptr<MenuRightsMap>> m_rights;
    QMap<QString, Widget*> m_windows;
};

void TestParcels::initTestCase()
{
    // The loading dialog's closing waits are for people, not for tests.
    Widget::setLoadingDelayForTesting([](unsigned int) {});
    m_service = std::make_unique<TestKit::FakeService>();
    m_service->useStandinReplies(QStringLiteral(STANDIN_REPLIES_DIR));
    m_env = std::make_unique<TestKit::TestEnv>(m_service->baseUrl());
    m_boxes = std::make_unique<TestKit::ModalAnswerer>();
}

void TestParcels::cleanupTestCase()
{
    qDeleteAll(m_windows);
    m_windows.clear();
    m_boxes.reset();
    m_env.reset();
    m_service.reset();
    Widget::setLoadingDelayForTesting({});
}

Widget* TestParcels::builtWindow(const QStringList& codes, const QString& phone)
{
    const QString key = phone + QLatin1Char(':') + codes.join(QLatin1Char(','));
    if (!m_windows.contains(key)) {
        auto rights = std::make_shared<MenuRightsMap>(rightsOf(codes));
        auto* window = new Widget(phone);
        window->setRightMap(rights.get());
        if (!TestKit::waitFor([window] { return window->isVisible(); }, TestKit::kConditionWaitMs))
            qWarning() << "window not shown for" << key;
        m_rights.insert(key, rights);
        m_windows.insert(key, window);
    }
    return m_windows.value(key);
}

void TestParcels::rightsDecideTheParcelPages_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("navigation");
    QTest::addColumn<QStringList>("pages");

    const QStringList every{"  在线支付包裹跟踪", "  货到付款包裹跟踪", "  包裹预警规则", "  交易查询", "  历史交易"};
    QTest::newRow("all five codes") << kFiveCodes << every << QStringList{kOnline, kCash, kRules, kQuery, kHistory};
    QTest::newRow("an empty map: every page") << QStringList() << every
                                              << QStringList{kOnline, kCash, kRules, kQuery, kHistory};
    QTest::newRow("cash on delivery and trade query") << QStringList{"701", "703"}
                                                      << QStringList{"  货到付款包裹跟踪", "  交易查询"}
                                                      << QStringList{kCash, kQuery};
    QTest::newRow("online payment and history") << QStringList{"704", "700"}
                                                << QStringList{"  在线支付包裹跟踪", "  历史交易"}
                                                << QStringList{kOnline, kHistory};
    QTest::newRow("warning rules alone") << QStringList{"702", "100"} << QStringList{"  包裹预警规则"}
                                         << QStringList{kRules};
    QTest::newRow("none of them") << QStringList{"304"} << QStringList() << QStringList();
}

void TestParcels::rightsDecideTheParcelPages()
{
    QFETCH(QStringList, codes);
    QFETCH(QStringList, navigation);
    QFETCH(QStringList, pages);

    Widget* window = builtWindow(codes);
    QVERIFY(window->isVisible());
    UiControlManage* frame = parcelFrame(window);
    QVERIFY(frame);
    QCOMPARE(frame->topIndex(), kParcels);
    QCOMPARE(navigationTexts(frame), navigation);
    QCOMPARE(stackPages(frame), pages);
}

void TestParcels::constructorsKeepTheirArguments_data()
{
    QTest::addColumn<QString>("made");
    QTest::addColumn<QString>("description");

    QTest::newRow("online payment") << "kind 0" << kOnline;
    QTest::newRow("cash on delivery") << "kind 1" << kCash;
    QTest::newRow("history of an account") << "phone 13812345678" << kHistory;
    QTest::newRow("history without a phone") << "phone " << "ZORVA::packageManage::historytrade() 历史交易";
}

void TestParcels::constructorsKeepTheirArguments()
{
    QFETCH(QString, made);
    QFETCH(QString, description);
    const QString argument = made.section(QLatin1Char(' '), 1);
    std::unique_ptr<QWidget> page;
    if (made.startsWith(QLatin1String("kind")))
        page.reset(new Package::PackegetTailGui(argument.toInt(), nullptr));
    else
        page.reset(new packageManage::historytrade(argument, nullptr));
    QCOMPARE(describe(page.get()), description);
}

void TestParcels::oneFaceShowsTheCaptionAlone_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("className");

    QTest::newRow("online tracking") << "700" << "在线支付包裹跟踪" << "ZORVA::Package::PackegetTailGui";
    QTest::newRow("cash tracking") << "701" << "货到付款包裹跟踪" << "ZORVA::Package::PackegetTailGui";
    QTest::newRow("warning rules") << "702" << "包裹预警规则" << "ZORVA::Package::PackageWarnRule";
    QTest::newRow("trade query") << "703" << "交易查询" << "ZORVA::packageManage::tradequery";
    QTest::newRow("history trades") << "704" << "历史交易" << "ZORVA::packageManage::historytrade";
    QTest::newRow("a page still to come") << "placeholder" << "我的运价" << "ZORVA::gui::PriceManage";
}

void TestParcels::oneFaceShowsTheCaptionAlone()
{
    QFETCH(QString, page);
    QFETCH(QString, caption);
    QFETCH(QString, className);

    std::unique_ptr<QWidget> made;
    if (page == QLatin1String("placeholder")) {
        made.reset(new gui::PlaceholderPage(className, caption));
    } else {
        for (const gui::PageEntry& entry : gui::pageTable())
            if (entry.code && page == QLatin1String(entry.code))
                made.reset(gui::createPage(entry, gui::PageContext{QString::fromLatin1(kPhone)}));
    }
    QVERIFY(made);
    QVERIFY(qobject_cast<CaptionPage*>(made.get()));
    QCOMPARE(qobject_cast<CaptionPage*>(made.get())->caption(), caption);

    // The main windows of earlier tests keep asking for their own pages'
    // data (the home page's counts): they go, and counting starts once the
    // service is quiet.
    qDeleteAll(m_windows);
    m_windows.clear();
    QVERIFY(m_service->waitForQuiet());
    const int requests = m_service->count();
    const int boxes = m_boxes->count();
    const QStringList before = visibleWindows();
    made->resize(1100, 650);
    made->show();
    QVERIFY(QTest::qWaitForWindowExposed(made.get()));

    // The caption and nothing else: no class name, no control.
    QCOMPARE(shownTexts(made.get()), QStringList{caption});
    const auto children = made->findChildren<QWidget*>();
    QCOMPARE(children.size(), 1);
    QVERIFY(!made->grab().toImage().isNull());

    // Shown, it asks the service nothing and opens nothing.
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), requests);
    QCOMPARE(m_boxes->count(), boxes);
    QStringList after = visibleWindows();
    QVERIFY(after.removeOne(describe(made.get())));
    QCOMPARE(after, before);
}

void TestParcels::pageNumbers_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("shown");  // empty: the number is ignored
    QTest::addColumn<QString>("item");   // the navigation item checked

    QTest::newRow("0x700 online tracking") << kFiveCodes << 0x700 << kOnline << "  在线支付包裹跟踪";
    QTest::newRow("0x710 cash tracking") << kFiveCodes << 0x710 << kCash << "  货到付款包裹跟踪";
    QTest::newRow("0x720 warning rules") << kFiveCodes << 0x720 << kRules << "  包裹预警规则";
    QTest::newRow("0x730 trade query") << kFiveCodes << 0x730 << kQuery << "  交易查询";
    QTest::newRow("0x740 history") << kFiveCodes << 0x740 << kHistory << "  历史交易";
    QTest::newRow("0x74F history, tab kept") << kFiveCodes << 0x74F << kHistory << "  历史交易";
    QTest::newRow("0x750 no sixth page") << kFiveCodes << 0x750 << "" << "";
    QTest::newRow("0x7F0 no such item") << kFiveCodes << 0x7F0 << "" << "";

    // Fewer codes: a number names the page it names with every code.
    const QStringList two{"700", "704"};
    QTest::newRow("two codes: 0x740 history") << two << 0x740 << kHistory << "  历史交易";
    QTest::newRow("two codes: 0x700 online tracking") << two << 0x700 << kOnline << "  在线支付包裹跟踪";
    QTest::newRow("two codes: 0x710 absent") << two << 0x710 << "" << "";
    QTest::newRow("two codes: 0x730 absent") << two << 0x730 << "" << "";
    QTest::newRow("no code: 0x700 absent") << QStringList{"304"} << 0x700 << "" << "";
}

void TestParcels::pageNumbers()
{
    QFETCH(QStringList, codes);
    QFETCH(int, number);
    QFETCH(QString, shown);
    QFETCH(QString, item);

    Widget* window = builtWindow(codes);
    QVERIFY(window->isVisible());
    // From the home page, the parcels frame on its last page, so that every
    // number that is followed changes something.
    QVERIFY(QMetaObject::invokeMethod(window, "recvChangePage", Q_ARG(int, 0x00F)));
    QCOMPARE(pageStack(window)->currentIndex(), 0);
    UiControlManage* frame = parcelFrame(window);
    subStack(frame)->setCurrentIndex(subStack(frame)->count() - 1);
    for (QPushButton* button : navigationButtons(frame))
        button->setChecked(false);
    const QStringList before = windowState(window);

    QVERIFY(QMetaObject::invokeMethod(window, "recvChangePage", Q_ARG(int, number)));

    if (shown.isEmpty()) {
        QCOMPARE(windowState(window), before);
        return;
    }
    QCOMPARE(pageStack(window)->currentIndex(), kParcels);
    QCOMPARE(shownParcelPage(window), shown);
    QCOMPARE(checkedTexts(frame), QStringList{item});
    QVERIFY(subStack(frame)->currentWidget()->isVisible());
}

void TestParcels::nothingIsSentOnTheParcelsPage()
{
    const MenuRightsMap rights = rightsOf(kFiveCodes);
    Widget window(QString::fromLatin1(kPhone));
    QSignalSpy relayed(&window, &Widget::notifyUpdateExpressInfo);
    window.setRightMap(&rights);
    // What the window itself asks for as it starts is over once it is shown
    // and the template refresh has handed over the courier-network list.
    QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), TestKit::kConditionWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(relayed.count() >= 1, TestKit::kConditionWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(testkit::transfersDone(&window), TestKit::kConditionWaitMs);
    const int requests = m_service->count();
    const int boxes = m_boxes->count();

    QVERIFY(QMetaObject::invokeMethod(&window, "recvChangePage", Q_ARG(int, 0x700)));
    QCOMPARE(shownParcelPage(&window), kOnline);
    UiControlManage* frame = parcelFrame(&window);
    QStringList visited;
    for (int round = 0; round < 2; ++round) {
        for (QPushButton* button : navigationButtons(frame)) {
            button->click();
            visited << shownParcelPage(&window);
        }
    }
    QCOMPARE(visited, (QStringList{kOnline, kCash, kRules, kQuery, kHistory, kOnline, kCash, kRules, kQuery, kHistory}));
    for (int number : {0x740, 0x700, 0x730, 0x710, 0x720}) {
        QVERIFY(QMetaObject::invokeMethod(&window, "recvChangePage", Q_ARG(int, number)));
        QVERIFY(subStack(frame)->currentWidget()->isVisible());
    }
    QCOMPARE(shownParcelPage(&window), kRules);

    QVERIFY(m_service->waitForQuiet());
    // The home page asks for its counts and offers each time it is shown; on a
    // loaded machine those asks can still arrive now, and they are not the
    // parcels page's.
    const QStringList homePageAsks{QStringLiteral("countAllAdvertAction"),
                                   QStringLiteral("getConsumeWayConsumeManageAction")};
    QStringList sent;
    const auto after = m_service->requests();
    for (int i = requests; i < after.size(); ++i)
        if (!homePageAsks.contains(after.at(i).action))
            sent << after.at(i).path;
    QCOMPARE(sent.join(QLatin1Char(' ')), QString());
    QCOMPARE(m_boxes->count(), boxes);
}

void TestParcels::demoAccountScreenshot()
{
    // The demo account's company, with the rights the stand-in gives it, as
    // the login hands them to the main window.
    QVERIFY(TestKit::logInToStandin(*m_service));
    QFile sample(QStringLiteral(STANDIN_REPLIES_DIR "/getCompUserInfoBs.json"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QJsonArray list =
        QJsonDocument::fromJson(sample.readAll()).object().value("DATA").toObject().value("LIST").toArray();
    QStringList codes;
    for (const QJsonValue& right : list)
        codes << right.toObject().value("MENU_ID").toString();
    for (const QString& code : kFiveCodes)
        QVERIFY2(codes.contains(code), qPrintable(code));

    const QString demoPhone = QStringLiteral("13800138000");
    Widget* window = builtWindow(codes, demoPhone);
    QVERIFY(window->isVisible());
    window->setGeometry(0, 0, 1280, 750);
    QCOMPARE(navigationTexts(parcelFrame(window)),
             (QStringList{"  在线支付包裹跟踪", "  货到付款包裹跟踪", "  包裹预警规则", "  交易查询", "  历史交易"}));
    const QStringList names{"online", "cash", "rules", "query", "history"};
    for (int item = 0; item < names.size(); ++item) {
        QVERIFY(QMetaObject::invokeMethod(window, "recvChangePage", Q_ARG(int, 0x70F | item << 4)));
        const QString history = QString(kHistory).replace(QLatin1String(kPhone), demoPhone);
        QCOMPARE(shownParcelPage(window), (QStringList{kOnline, kCash, kRules, kQuery, history}.at(item)));
        QTest::qWait(50);
        const QString path = TestKit::saveScreenshot(window, QStringLiteral("parcels-") + names.at(item));
        QCOMPARE(QImage(path).size(), QSize(1280, 750));
    }
    QVERIFY(QMetaObject::invokeMethod(window, "recvChangePage", Q_ARG(int, 0x00F)));
}

QTEST_MAIN(TestParcels)
#include "tst_parcels.moc"
