// Start-up, the main window with its page table, navigation frames and page
// numbers, and the frameless window handling.
#include "control_base/TitleWidget.h"
#include "control_base/cbuttonbase.h"
#include "control_base/cpushbutton.h"
#include "control_base/uicontrolmanage.h"
#include "control_base/cmessagebox.h"
#include "control_base/cprogressdialog.h"
#include "download/updatepubtemplate.h"
#include "expresslistedit.h"
#include "packinglistedit.h"
#include "login/loginview.h"
#include "login/menurights.h"
#include "pagetable.h"
#include "public/clock.h"
#include "public/config/roaming.h"
#include "public/log/debuglog.h"
#include "startup.h"
#include "widget.h"

#include "fakeservice.h"
#include "lockrefusal.h"
#include "modalanswerer.h"
#include "mouse.h"
#include "platformfakes.h"
#include "finders.h"
#include "testenv.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTranslator>
#include <QWindow>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace ZORVA;
using control_base_ui::UiControlManage;
using gui::MenuRightsMap;
using gui::PlaceholderPage;
using gui::Widget;
using TestKit::ScriptedReply;

Q_DECLARE_METATYPE(Widget::ResizeEdge)

namespace {

const int kDays = 24 * 3600;

MenuRightsMap rightsOf(const QStringList& codes)
{
    MenuRightsMap rights;
    for (const QString& code : codes)
        rights.insert(code, QStringList{QStringLiteral("菜单") + code, code.left(1) + QStringLiteral("00")});
    return rights;
}

QStackedWidget* pageStack(Widget* window)
{
    return window->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

UiControlManage* frameOf(Widget* window, int top)
{
    return qobject_cast<UiControlManage*>(pageStack(window)->widget(top));
}

QStackedWidget* subStack(UiControlManage* frame)
{
    return frame->findChild<QStackedWidget*>();
}

// The navigation texts top to bottom: items, group header, sub-items.
QStringList navigationTexts(UiControlManage* frame)
{
    QStringList texts;
    const auto buttons = frame->findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        texts << button->text();
    return texts;
}

QStringList stackClasses(UiControlManage* frame)
{
    QStringList names;
    QStackedWidget* stack = subStack(frame);
    for (int i = 0; i < stack->count(); ++i)
        names << stack->widget(i)->objectName();
    return names;
}

QString shownClass(Widget* window)
{
    QWidget* top = pageStack(window)->currentWidget();
    if (auto* frame = qobject_cast<UiControlManage*>(top)) {
        QWidget* page = subStack(frame)->currentWidget();
        return page ? page->objectName() : QString();
    }
    return top ? top->objectName() : QString();
}

QStringList checkedTexts(UiControlManage* frame)
{
    QStringList texts;
    const auto buttons = frame->findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        if (button->isChecked())
            texts << button->text();
    return texts;
}

QPushButton* buttonWithText(UiControlManage* frame, const QString& text)
{
    const auto buttons = frame->findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        if (button->text() == text)
            return button;
    return nullptr;
}

PlaceholderPage* placedPage(Widget* window, const QString& className)
{
    for (int top = 1; top <= 9; ++top) {
        if (auto* page = subStack(frameOf(window, top))->findChild<PlaceholderPage*>(className))
            return page;
    }
    return nullptr;
}

// What a page number may change, to see that an ignored one changed nothing.
QStringList windowState(Widget* window)
{
    QStringList state{QString::number(pageStack(window)->currentIndex())};
    for (int top = 1; top <= 9; ++top) {
        UiControlManage* frame = frameOf(window, top);
        state << QString::number(subStack(frame)->currentIndex()) + QLatin1Char(':')
                     + checkedTexts(frame).join(QLatin1Char(','));
    }
    return state;
}

QList<Widget*> mainWindows()
{
    return testkit::topLevelsOf<Widget>();
}

// What work writes to the standard error stream.
QByteArray standardErrorOf(const std::function<void()>& work)
{
    QTemporaryFile file;
    if (!file.open())
        return QByteArray("no temporary file");
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file.handle(), STDERR_FILENO);
    work();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    file.seek(0);
    return file.readAll();
}

// Qt reads the "ms" at the end of the stamp's format as minute and second.
const QDateTime kLogTime(QDate(2026, 3, 10), QTime(9, 35, 48, 250));
const char kLogStamp[] = "2026.03.10 09:35:48:3548 ";

QJsonArray nets(std::initializer_list<std::pair<const char*, const char*>> list)
{
    QJsonArray out;
    for (const auto& net : list)
        out.append(QJsonObject{{"NET_ID", net.first}, {"NET_NAME", QString::fromUtf8(net.second)}});
    return out;
}

const QStringList kPartial{"100", "101", "103", "200", "202", "300", "903", "905"};

// Pages that know nothing of the window, to check each wiring of the table.
class SignalPage : public QWidget
{
    Q_OBJECT
signals:
    void initializationPage();
    void notifyRefreshPage();
};

class SlotPage : public QWidget
{
    Q_OBJECT
public:
    explicit SlotPage(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
    int inits = 0;
    int refreshes = 0;
    QList<QJsonArray> lists;
signals:
    void notifyChangePage(int index);
    void sigSetWightChangePage(int index);
    void sigNotifyChangePage(int index);
    void loadTradeInfoFinished();
public slots:
    void initializationPage() { ++inits; }
    void recvRefreshPage() { ++refreshes; }
    void recvUpdateExpressInfo(QJsonArray& list) { lists << list; }
};

} // namespace

class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Start-up
    void logAgeDecision_data();
    void logAgeDecision();
    void oldErrorLogIsDeletedAtStart_data();
    void oldErrorLogIsDeletedAtStart();
    void preparesTheApplication();
    void secondInstanceIsRefused_data();
    void secondInstanceIsRefused();
    void anotherAccountStarts();
    void windowStopsItsTemplateRefresh();
    void deadInstanceDoesNotRefuse();
    void lockThatCannotBeMade_data();
    void lockThatCannotBeMade();
    void startWithoutFileLocks_data();
    void startWithoutFileLocks();
    void updaterStartsByAbsolutePath();
    void programReachesItsFirstWindow();
    void firstWindowLoadsOnlyWhatItShows_data();
    void firstWindowLoadsOnlyWhatItShows();
    void debugLogLines_data();
    void debugLogLines();
    void debugLogFatalAborts();
    void quitWhilePicturesDecode();
    void quitWhileDecodesOutlastTheWait();
    void closedWindowsHideBeforeThePictureWait_data();
    void closedWindowsHideBeforeThePictureWait();
    void outsideEndsTakeTheRoad_data();
    void outsideEndsTakeTheRoad();
    void refusedStartEndsWithItsStatus_data();
    void refusedStartEndsWithItsStatus();

    // Navigation frame
    void frameSelectsAndFolds();
    void emptyFrame();

    // Main window
    void rightsDecideTheFrames_data();
    void rightsDecideTheFrames();
    void pageNumbers_data();
    void pageNumbers();
    void tabReachesPageOutsideItsFrame();
    void pageAsksForPageThroughTheTable();
    void tableWiring_data();
    void tableWiring();
    void entryWiringFollowsThePage();
    void builtRowsMakeTheirPages();
    void titleBarRelays();
    void courierListBeforeTheBuild();
    void courierListAfterTheBuild();
    void windowWaitsForTheShopList();
    void companyChangeUnderAnOpenBox();  // before any quit(), which ends every later exec() of the run
    void closeWindowEndsTheProcess();
    void loadingBoxCloseSignsOut();
    void newTemplateEditors_data();
    void newTemplateEditors();
    void screenshot();

    // Frameless handling
    void edgeFinding_data();
    void edgeFinding();
    void edgeResizing_data();
    void edgeResizing();
    void paintsBorder();
    void maximiseToggle();
    void dragAndResizeWithTheMouse();

private:
    std::unique_ptr<Widget> newWindow();
    bool waitShown(Widget* window, int timeoutMs = TestKit::kConditionWaitMs);
    Widget* builtWindow(const QStringList& codes);  // kept for the whole run

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QMap<QString, std::shared_ptr<MenuRightsMap>> m_rights;
    QMap<QString, Widget*> m_windows;
    QList<int> m_exits;
    QTemporaryDir m_outsideHome;
    std::unique_ptr<startup::SingleInstanceGuard> m_outsideGuard;
};

void TestShell::initTestCase()
{
    // The loading dialog's closing waits are for people, not for tests.
    Widget::setLoadingDelayForTesting([](unsigned int) {});
    Widget::setProcessExitForTesting([this](int code) { m_exits << code; });
    gui::setPlaceholderPagesForTesting(true);

    // Another account's program runs on the machine for the whole run: its
    // lock is in its own home. The starts below, each with a home of their
    // own, are not refused by it.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(m_outsideHome.path()));
    m_outsideGuard = std::make_unique<startup::SingleInstanceGuard>();
    QVERIFY(m_outsideGuard->acquire());
    qputenv("HOME", home);
}

void TestShell::init()
{
    m_service = new TestKit::FakeService;
    m_service->useStandinReplies(QStringLiteral(STANDIN_REPLIES_DIR));
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_exits.clear();
}

void TestShell::cleanup()
{
    ZORVA::setClockForTesting({});
    // The service goes first: it awaits what is still asked of it, such as
    // the shop cache's ask of a window made without a login, whose refusal
    // raises a box while the answerer is still there.
    delete m_service;
    delete m_boxes;
    delete m_env;
}

void TestShell::cleanupTestCase()
{
    qDeleteAll(m_windows);
    m_outsideGuard.reset();
    Widget::setLoadingDelayForTesting({});
    Widget::setProcessExitForTesting({});
}

std::unique_ptr<Widget> TestShell::newWindow()
{
    return std::make_unique<Widget>(QStringLiteral("13812345678"));
}

bool TestShell::waitShown(Widget* window, int timeoutMs)
{
    return TestKit::waitFor([window] { return window->isVisible(); }, timeoutMs);
}

Widget* TestShell::builtWindow(const QStringList& codes)
{
    const QString key = codes.join(QLatin1Char(','));
    if (!m_windows.contains(key)) {
        auto rights = std::make_shared<MenuRightsMap>(rightsOf(codes));
        auto* window = new Widget(QStringLiteral("13812345678"));
        window->setRightMap(rights.get());
        if (!waitShown(window))
            qWarning() << "window not shown for" << key;
        m_rights.insert(key, rights);
        m_windows.insert(key, window);
    }
    return m_windows.value(key);
}

// --- Start-up ---------------------------------------------------------------

void TestShell::logAgeDecision_data()
{
    QTest::addColumn<int>("birth");  // seconds before now; -1 for none kept
    QTest::addColumn<int>("changed");
    QTest::addColumn<int>("modified");
    QTest::addColumn<bool>("expired");

    QTest::newRow("created 8 days ago, written yesterday") << 8 * kDays << 1 * kDays << 1 * kDays << true;
    QTest::newRow("created 6 days ago") << 6 * kDays << 1 * kDays << 1 * kDays << false;
    QTest::newRow("created exactly 7 days ago") << 7 * kDays << 0 << 0 << false;
    QTest::newRow("created 7 days and a second ago") << 7 * kDays + 1 << 0 << 0 << true;
    QTest::newRow("no birth: last write 8 days ago") << -1 << 8 * kDays << 8 * kDays << true;
    QTest::newRow("no birth: written yesterday") << -1 << 1 * kDays << 1 * kDays << false;
    QTest::newRow("no birth: older of the two times counts") << -1 << 1 * kDays << 9 * kDays << true;
    QTest::newRow("no birth: only a change time") << -1 << 9 * kDays << -1 << true;
    QTest::newRow("no time at all") << -1 << -1 << -1 << false;
}

void TestShell::logAgeDecision()
{
    QFETCH(int, birth);
    QFETCH(int, changed);
    QFETCH(int, modified);
    QFETCH(bool, expired);
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 30));
    auto ago = [&now](int seconds) { return seconds < 0 ? QDateTime() : now.addSecs(-seconds); };
    QCOMPARE(startup::errorLogExpired(ago(birth), ago(changed), ago(modified), now), expired);
}

void TestShell::oldErrorLogIsDeletedAtStart_data()
{
    QTest::addColumn<int>("daysLater");
    QTest::addColumn<bool>("kept");
    QTest::newRow("8 days on") << 8 << false;
    QTest::newRow("6 days on") << 6 << true;
}

void TestShell::oldErrorLogIsDeletedAtStart()
{
    QFETCH(int, daysLater);
    QFETCH(bool, kept);
    const QString log = m_env->roamingDir() + QStringLiteral("/LOG/error.log");
    QDir().mkpath(QFileInfo(log).path());
    QFile file(log);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("2026-03-01 10:00:00 request::http://127.0.0.1/x.aspx\r\n{}\n");
    file.close();
    const QDateTime later = QDateTime::currentDateTime().addDays(daysLater);
    ZORVA::setClockForTesting([later] { return later; });

    startup::cleanErrorLog();
    QCOMPARE(QFile::exists(log), kept);
    startup::cleanErrorLog();  // a missing log is no error
}

void TestShell::preparesTheApplication()
{
    static QTranslator translator;  // installed for the rest of the run, as in the program
    startup::prepareApplication(translator);

    QCOMPARE(QDir::currentPath(), QCoreApplication::applicationDirPath());
    QCOMPARE(QApplication::font().family(), QStringLiteral("Microsoft YaHei"));
    QCOMPARE(QApplication::font().pixelSize(), 12);
    QVERIFY(!QApplication::quitOnLastWindowClosed());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    const QString sheet = qApp->styleSheet();
    QVERIFY(sheet.contains(QStringLiteral("QTabBar::tab")));
    QVERIFY(sheet.contains(QStringLiteral("url(:/CheckBox04)")));
    QVERIFY(sheet.contains(QStringLiteral("url(:/images/down_arrow.png)")));
    for (const char* picture : {":/ZorvaTitle", ":/button03", ":/button04", ":/down_arrow", ":/images/down_arrow.png",
                                ":/CheckBox01", ":/CheckBox02", ":/CheckBox03", ":/CheckBox04"})
        QVERIFY2(!QPixmap(QString::fromLatin1(picture)).isNull(), picture);
}

void TestShell::windowStopsItsTemplateRefresh()
{
    // The courier list never comes: the refresh still waits when the
    // window goes, and goes with it.
    m_env->setConfig(QStringLiteral("expressList"), QStringLiteral("silentNets.aspx"));
    m_service->setReply(QStringLiteral("silentNets"), TestKit::ScriptedReply::silent());
    std::unique_ptr<Widget> window = newWindow();
    const QPointer<ZORVA::Update::UpdatePubTempThread> refresh =
        window->findChild<ZORVA::Update::UpdatePubTempThread*>();
    QVERIFY(refresh);
    QTRY_COMPARE(m_service->count(QStringLiteral("silentNets")), 1);
    QVERIFY(refresh->isRunning());
    window.reset();
    QVERIFY(!refresh);
}

void TestShell::secondInstanceIsRefused_data()
{
    QTest::addColumn<bool>("otherTemporaryFolder");
    QTest::newRow("same temporary folder") << false;
    QTest::newRow("another temporary folder") << true;
}

void TestShell::secondInstanceIsRefused()
{
    QFETCH(bool, otherTemporaryFolder);
    startup::SingleInstanceGuard first;
    QVERIFY(startup::claimSingleInstance(first));
    QCOMPARE(m_boxes->count(), 0);

    // The same account, whatever its temporary folder says.
    QTemporaryDir otherTmp;
    const QByteArray tmp = qgetenv("TMPDIR");
    if (otherTemporaryFolder)
        qputenv("TMPDIR", QFile::encodeName(otherTmp.path()));
    const auto restore = qScopeGuard([tmp] { qputenv("TMPDIR", tmp); });
    startup::SingleInstanceGuard second;
    QVERIFY(!second.acquire());
    QVERIFY(!startup::claimSingleInstance(second));
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("进程唯一"));
    QCOMPARE(m_boxes->last().text, QStringLiteral("服务已经启动！"));

    // Once the first lets go, the next start runs.
    first.release();
    QVERIFY(second.acquire());
    second.release();

    // The lock is in the account's own folder, and the account's alone.
    const QString lock = m_env->roamingDir() + QStringLiteral("/printServer.lock");
    QCOMPARE(TestKit::fileMode(lock), QStringLiteral("600"));
    QCOMPARE(TestKit::fileMode(m_env->roamingDir()), QStringLiteral("700"));
}

// A killed instance leaves its lock file; the lock went with the process.
void TestShell::deadInstanceDoesNotRefuse()
{
    if (qEnvironmentVariableIsSet("TALLOWDESK_INSTANCE_CHILD")) {
        // The child run: it claims in the parent's home and holds on until killed.
        qputenv("HOME", qgetenv("TALLOWDESK_INSTANCE_HOME"));
        startup::SingleInstanceGuard guard;
        std::printf("%s\n", guard.acquire() ? "claimed" : "refused");
        std::fflush(stdout);
        std::getchar();
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALLOWDESK_INSTANCE_CHILD"), QStringLiteral("1"));
    environment.insert(QStringLiteral("TALLOWDESK_INSTANCE_HOME"), m_env->homeDir());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("deadInstanceDoesNotRefuse")});
    QVERIFY(child.waitForStarted(TestKit::boundNow(TestKit::kWorkWaitMs)));
    // Its test log shares the stream: the answer is a line among others.
    QByteArray out;
    QVERIFY(TestKit::waitFor(
        [&] { return (out += child.readAllStandardOutput()).contains("claimed\n") || out.contains("refused\n"); },
        TestKit::kWorkWaitMs));
    QVERIFY2(out.contains("claimed\n"), out.constData());
    {
        startup::SingleInstanceGuard whileAlive;
        QVERIFY(!whileAlive.acquire());
    }
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(TestKit::boundNow(TestKit::kWorkWaitMs)));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFileInfo::exists(m_env->roamingDir() + QStringLiteral("/printServer.lock")));

    startup::SingleInstanceGuard guard;
    QVERIFY(startup::claimSingleInstance(guard));
    QCOMPARE(m_boxes->count(), 0);
    guard.release();
}

void TestShell::lockThatCannotBeMade_data()
{
    QTest::addColumn<bool>("homeSet");  // else HOME is not set: the home is the root folder
    QTest::newRow("a home the account cannot write") << true;
    QTest::newRow("no home") << false;
}

// No other copy runs, but the lock cannot be made: the seller is told so, and
// the log has the path and the cause.
void TestShell::lockThatCannotBeMade()
{
    QFETCH(bool, homeSet);
    QTemporaryDir top;
    QVERIFY(QFile::setPermissions(top.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                  | QFile::ReadOther | QFile::ExeOther));
    const QString unwritable = top.path() + QStringLiteral("/home");
    QVERIFY(QDir().mkdir(unwritable));
    QVERIFY(QFile::setPermissions(unwritable, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                                  | QFile::ExeOther));
    const QByteArray home = qgetenv("HOME");
    if (homeSet)
        qputenv("HOME", QFile::encodeName(unwritable));
    else
        qunsetenv("HOME");
    // Folder rights bind an account, not the administrator: a run as root
    // claims as an account without rights, for the claim only.
    const uid_t account = ::geteuid();
    const auto restore = qScopeGuard([home, account] {
        if (::geteuid() != account)
            QVERIFY(::seteuid(account) == 0);
        qputenv("HOME", home);
    });
    const QString lock = config::roamingFolder() + QStringLiteral("/printServer.lock");
    QVERIFY(lock.startsWith(homeSet ? unwritable : QStringLiteral("/")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^single instance: cannot make the lock file ")
                                                          + QRegularExpression::escape(lock)
                                                          + QStringLiteral(" : Permission denied$")));
    startup::SingleInstanceGuard guard;
    if (account == 0)
        QVERIFY(::seteuid(65534) == 0);
    QVERIFY(!startup::claimSingleInstance(guard));
    QVERIFY(!guard.heldElsewhere());
    QVERIFY(::seteuid(account) == 0);

    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("无法启动"));
    QCOMPARE(m_boxes->last().text, QStringLiteral("无法创建程序锁文件，请检查用户目录的权限！"));
    QVERIFY(!QFileInfo::exists(lock));
}

void TestShell::startWithoutFileLocks_data()
{
    QTest::addColumn<int>("error");  // what every flock gives
    QTest::addColumn<bool>("noLocks");
    QTest::newRow("a share without a lock manager (ENOLCK)") << int(ENOLCK) << true;
    QTest::newRow("locks not supported (EOPNOTSUPP)") << int(EOPNOTSUPP) << true;
    QTest::newRow("no lock on such a file (EINVAL)") << int(EINVAL) << true;
    QTest::newRow("held by another copy (EWOULDBLOCK)") << int(EWOULDBLOCK) << false;
}

// Where the roaming folder's file system takes no lock, the start is refused
// (neither the one-copy claim nor the stores hold there), and the seller is
// told so, not sent to the folder's rights; the log names the lock file.
void TestShell::startWithoutFileLocks()
{
    QFETCH(int, error);
    QFETCH(bool, noLocks);
    const QString lock = config::roamingFolder() + QStringLiteral("/printServer.lock");
    if (noLocks) {
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^single instance: cannot lock ")
                                                + QRegularExpression::escape(lock) + QStringLiteral(" : ")
                                                + QRegularExpression::escape(qt_error_string(error)) + QLatin1Char('$')));
    }
    startup::SingleInstanceGuard guard;
    TestKit::refuseLocks(error);
    const auto letGo = qScopeGuard([] { TestKit::refuseLocks(0); });
    QVERIFY(!startup::claimSingleInstance(guard));
    TestKit::refuseLocks(0);
    QCOMPARE(guard.takesNoLock(), noLocks);
    QCOMPARE(guard.heldElsewhere(), !noLocks);
    QCOMPARE(m_boxes->count(), 1);
    if (noLocks) {
        QCOMPARE(m_boxes->last().title, QStringLiteral("无法启动"));
        QCOMPARE(m_boxes->last().text, QStringLiteral("目录“%1”所在的文件系统不支持文件锁，程序无法启动！")
                                           .arg(QDir::toNativeSeparators(m_env->roamingDir())));
        QCOMPARE(startup::refusedStartStatus(guard), 1);
    } else {
        QCOMPARE(m_boxes->last().text, QStringLiteral("服务已经启动！"));
        QCOMPARE(startup::refusedStartStatus(guard), 0);
    }
    // With locks again, the start claims.
    QVERIFY(startup::claimSingleInstance(guard));
    QCOMPARE(m_boxes->count(), 1);
}

void TestShell::updaterStartsByAbsolutePath()
{
    TestKit::FakeLauncher launcher;
    platform::ProcessLauncher::setInstance(&launcher);
    startup::startUpdater();
    platform::ProcessLauncher::setInstance(nullptr);
    QCOMPARE(launcher.started(), QStringList{QCoreApplication::applicationDirPath() + QStringLiteral("/Upcrest.exe")});

    // Missing: logged, and start-up goes on.
    launcher.startResult = false;
    platform::ProcessLauncher::setInstance(&launcher);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("updater not started")));
    startup::startUpdater();
    platform::ProcessLauncher::setInstance(nullptr);
}

namespace {
// The installed program in the test's folder: a copy of it (it runs from its
// own folder) beside links to the rest of build/app, with the test's
// configuration and databases, so its run never writes to build/app.
QString installedCopy(const TestKit::TestEnv& env)
{
    const QString folder = env.path(QStringLiteral("installed"));
    QDir().mkpath(folder);
    const QFileInfoList entries = QDir(TestKit::TestEnv::appDir())
                                      .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QString there = folder + QLatin1Char('/') + entry.fileName();
        if (QFileInfo::exists(there) || QFileInfo(there).isSymLink())
            continue;
        if (entry.fileName() == QLatin1String("config.ini") || entry.fileName() == QLatin1String("DB"))
            QFile::link(env.path(entry.fileName()), there);
        else if (entry.fileName() == QLatin1String("Tallowdesk"))
            QFile::copy(entry.filePath(), there);
        else
            QFile::link(entry.filePath(), there);
    }
    return folder;
}

// Starts the program from the test's folder and waits for it to end at its
// first window; what it wrote to the error stream. exitCode is -1 when it
// crashed or did not end.
QByteArray runProgram(const TestKit::TestEnv& env, const QStringList& set, const QStringList& unset, int& exitCode)
{
    const QString installed = installedCopy(env);
    QProcess program;
    program.setWorkingDirectory(env.workDir());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALLOWDESK_BENCH_T0"),
                       QString::number(QDateTime::currentMSecsSinceEpoch() * 1000000LL));
    environment.insert(QStringLiteral("HOME"), env.homeDir());
    for (const QString& setting : set)
        environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    for (const QString& name : unset)
        environment.remove(name);
    program.setProcessEnvironment(environment);
    program.start(installed + QStringLiteral("/Tallowdesk"), QStringList());
    const bool ended = program.waitForFinished(TestKit::boundNow(TestKit::kWorkWaitMs));
    exitCode = ended && program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    return program.readAllStandardError();
}
} // namespace

void TestShell::programReachesItsFirstWindow()
{
    // What a killed print run left, buyers' data in its pages, goes at the start.
    for (const char* left : {"31/0.png", "20240506070809.txt"}) {
        const QString file = TestKit::pagePath(QLatin1String(left));
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
    }
    // So do the temporaries of picture copies a kill cut short, beside the
    // template pictures, the public templates' refreshed ones (in the
    // service's picture folder below the roaming folder) and the canvas's
    // copies; the pictures and the seller's files of other names stay.
    const QString templates = m_env->roamingDir() + QStringLiteral("/template/");
    const QString refreshed = m_env->roamingDir() + QStringLiteral("/templateimg/");
    const QString canvas = m_env->path(QStringLiteral("installed/source/20240506070809/"));
    const QStringList cut{templates + ".tallowdesk-save-a1B2c3D4", templates + "express/.tallowdesk-save-Zz9yX8w7",
                          refreshed + ".tallowdesk-save-R3fr3sh0", canvas + ".tallowdesk-save-q1w2e3R4"};
    const QStringList kept{templates + "1.png",           templates + "1.png.a1B2c3",      refreshed + "x.png",
                           refreshed + "x.png.backup",    refreshed + "photo.JPG.Backup",  refreshed + "notes.png.README",
                           refreshed + "logo.gif.orig12", canvas + "goods.jpeg",           canvas + "goods.jpeg.q1w2e3"};
    for (const QString& file : cut + kept) {
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
    }
    // Started from another folder, with no updater beside it.
    int exitCode = -1;
    const QByteArray errors = runProgram(*m_env, {}, {}, exitCode);
    QCOMPARE(exitCode, 0);
    QVERIFY(!QFileInfo::exists(TestKit::pagePath(QString())));
    for (const QString& file : cut)
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    for (const QString& file : kept)
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    // The probe's line shows the first window was exposed; its figure is
    // printed for the reader, never compared (scripts/bench-startup measures).
    const int probe = errors.indexOf("first-window-ms ");
    QVERIFY2(probe >= 0, errors.constData());
    qInfo("%s", errors.mid(probe, errors.indexOf('\n', probe) - probe).constData());
    QVERIFY2(errors.contains(QString(m_env->path("installed/Upcrest.exe")).toUtf8()), errors.constData());
}

void TestShell::anotherAccountStarts()
{
    // This account's program runs; another account, with the same temporary
    // folder and a home of its own, starts its program all the same.
    startup::SingleInstanceGuard mine;
    QVERIFY(startup::claimSingleInstance(mine));
    QTemporaryDir otherHome;
    int exitCode = -1;
    const QByteArray errors =
        runProgram(*m_env, {QStringLiteral("HOME=") + otherHome.path()}, {}, exitCode);
    QCOMPARE(exitCode, 0);
    // Past its claim: a refused start shows only its box and starts no updater.
    QVERIFY2(errors.contains(QString(m_env->path("installed/Upcrest.exe")).toUtf8()),
             errors.right(4000).constData());
    QVERIFY(QFileInfo::exists(otherHome.path() + QStringLiteral("/AppData/Roaming/Zorva/printServer.lock")));
    QCOMPARE(m_boxes->count(), 0);
}

void TestShell::firstWindowLoadsOnlyWhatItShows_data()
{
    QTest::addColumn<QByteArray>("library");
    QTest::newRow("OpenGL driver") << QByteArray("libGLX_mesa");
    QTest::newRow("web engine") << QByteArray("libQt5WebKit");
}

void TestShell::firstWindowLoadsOnlyWhatItShows()
{
    // The dynamic loader names every library it opens; the run ends at the
    // login window, so what it names was loaded for that window.
    QFETCH(QByteArray, library);
    int exitCode = -1;
    const QByteArray errors =
        runProgram(*m_env, {QStringLiteral("LD_DEBUG=files")}, {QStringLiteral("QT_XCB_GL_INTEGRATION")}, exitCode);
    QCOMPARE(exitCode, 0);
    const int probe = errors.indexOf("first-window-ms ");
    QVERIFY2(probe >= 0, errors.right(4000).constData());
    const int opened = errors.left(probe).indexOf("file=" + library);
    QVERIFY2(opened < 0, errors.mid(opened, errors.indexOf('\n', opened) - opened).constData());
}

void TestShell::debugLogLines_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("stream");  // after the stamp; empty for none
    QTest::addColumn<QString>("line");       // after the stamp

    QTest::newRow("debug, password masked")
        << int(QtDebugMsg) << QStringLiteral("content: userPhone=13800138000&password=s3cret")
        << QByteArray("Debug: %1content: userPhone=13800138000&password=*** \r\n")
        << QStringLiteral("content: userPhone=13800138000&password=***");
    QTest::newRow("warning in UTF-8, session masked")
        << int(QtWarningMsg) << QStringLiteral("登录失败 ati: f4ke-5e55ion")
        << QByteArray("Warning: %1登录失败 ati: *** \r\n")
        << QStringLiteral("登录失败 ati: ***");
    QTest::newRow("critical, cookie masked")
        << int(QtCriticalMsg) << QStringLiteral("Set-Cookie: ZSESSION=s1; Path=/")
        << QByteArray("Critical: %1Set-Cookie: ***; Path=/ \r\n") << QStringLiteral("Set-Cookie: ***; Path=/");
    QTest::newRow("information: the file only")
        << int(QtInfoMsg) << QStringLiteral("first-window-ms 12") << QByteArray()
        << QStringLiteral("first-window-ms 12");
}

void TestShell::debugLogLines()
{
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(QByteArray, stream);
    QFETCH(QString, line);
    ZORVA::setClockForTesting([] { return kLogTime; });
    const QString log = m_env->roamingDir() + QStringLiteral("/LOG/qDebug.log");
    QCOMPARE(ZORVA::debugLogPath(), log);
    QVERIFY(!QFileInfo::exists(QFileInfo(log).path()));

    const QByteArray written = standardErrorOf([&] {
        const QtMessageHandler previous = qInstallMessageHandler(ZORVA::debugLogHandler);
        for (int i = 0; i < 2; ++i) {
            switch (type) {
            case QtDebugMsg:
                qDebug().noquote() << message;
                break;
            case QtWarningMsg:
                qWarning().noquote() << message;
                break;
            case QtCriticalMsg:
                qCritical().noquote() << message;
                break;
            default:
                qInfo().noquote() << message;
            }
        }
        qInstallMessageHandler(previous);
    });

    const QByteArray stamp(kLogStamp);
    const QByteArray streamLine = stream.replace("%1", stamp);
    QCOMPARE(written, streamLine + streamLine);
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray fileLine = stamp + line.toUtf8() + '\n';
    QCOMPARE(file.readAll(), fileLine + fileLine);
}

void TestShell::debugLogFatalAborts()
{
    if (qEnvironmentVariableIsSet("TALLOWDESK_FATAL_CHILD")) {
        // The child run: nothing after the fatal message.
        ZORVA::setClockForTesting([] { return kLogTime; });
        qInstallMessageHandler(ZORVA::debugLogHandler);
        qFatal("signature failed: sign=0a1b2c");
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALLOWDESK_FATAL_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("debugLogFatalAborts")});
    QVERIFY(child.waitForFinished(TestKit::boundNow(TestKit::kWorkWaitMs)));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QByteArray errors = child.readAllStandardError();
    QVERIFY2(errors.contains(QByteArray("Fatal: ") + kLogStamp + "signature failed: sign=*** \r\n"),
             errors.constData());
}

namespace {
// A progressive JPEG of noise: each of its scans is read over the whole
// picture, so it decodes for a good while.
QByteArray noiseJpeg(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(width);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(92);
    return writer.write(picture) ? bytes : QByteArray();
}
} // namespace

// The child program that quits while pictures decode, started in its own
// folder with the suite's home.
void startPictureQuit(QProcess& child, const QString& folder, const QString& home, const QStringList& arguments)
{
    child.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The process's last turn waits for the picture works left running.
    environment.insert(QStringLiteral("TALLOWDESK_WIDE_EXIT"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/picturequit"), arguments);
}

// The program quits while the canvas decodes two of the seller's pictures:
// the picture threads end before Qt's global objects go, so the process
// never meets them gone, however long its exit takes; the works still
// running write no copy.
void TestShell::quitWhilePicturesDecode()
{
    const QString first = m_env->path(QStringLiteral("pictures/first.jpg"));
    const QString second = m_env->path(QStringLiteral("pictures/second.jpg"));
    m_env->writeFile(QStringLiteral("pictures/first.jpg"), noiseJpeg(2500, 2000));
    m_env->writeFile(QStringLiteral("pictures/second.jpg"), noiseJpeg(1500, 2200));
    QVERIFY(QFileInfo(first).size() > 0 && QFileInfo(second).size() > 0);
    QStringList crashes;
    for (int run = 0; run < 8; ++run) {
        const QString folder = m_env->path(QStringLiteral("quit%1").arg(run));
        QVERIFY(QDir().mkpath(folder));
        QProcess child;
        startPictureQuit(child, folder, m_env->homeDir(), {first, second});
        QVERIFY2(child.waitForStarted(), qPrintable(child.program()));
        QVERIFY(child.waitForFinished(TestKit::boundNow(TestKit::kWorkWaitMs)));
        const QByteArray out = child.readAllStandardOutput();
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            crashes << QStringLiteral("run %1: %2 %3 %4")
                           .arg(run)
                           .arg(child.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                                          : QStringLiteral("exit"))
                           .arg(child.exitCode())
                           .arg(QString::fromLocal8Bit(child.readAllStandardError().right(2000)));
            continue;
        }
        // It quit while a picture decoded, and nothing was copied after.
        const QRegularExpressionMatch said =
            QRegularExpression(QStringLiteral("decoding at quit: (\\d+) copies: (\\d+)")).match(QString::fromLatin1(out));
        QVERIFY2(said.hasMatch(), out.constData());
        QVERIFY2(said.captured(1).toInt() >= 1, out.constData());
        QCOMPARE(said.captured(2).toInt(), 0);
    }
    QVERIFY2(crashes.isEmpty(), qPrintable(QStringLiteral("%1 of 8 quits failed\n").arg(crashes.size())
                                           + crashes.join(QLatin1Char('\n'))));
}

// A packing run's two goods pictures still decoding when the program's wait
// for its picture works ends (the wait shortened, the decodes held until Qt's
// global objects have gone): the program ends at once with its own code,
// before Qt's global objects go, so no decode ever meets them gone.
void TestShell::quitWhileDecodesOutlastTheWait()
{
    m_env->writeFile(QStringLiteral("goods/first.jpg"), noiseJpeg(2500, 2000));
    m_env->writeFile(QStringLiteral("goods/second.jpg"), noiseJpeg(1500, 2200));
    const QString goods = m_env->path(QStringLiteral("goods"));
    const QStringList arguments{QStringLiteral("--packing"), TestKit::TestEnv::distDir() + QStringLiteral("/print_packing.json"),
                                QStringLiteral("./goods/first.jpg"), QStringLiteral("./goods/second.jpg")};
    QStringList failures;
    for (int run = 0; run < 8; ++run) {
        const QString folder = m_env->path(QStringLiteral("packing%1").arg(run));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/goods")));
        for (const QString& name : {QStringLiteral("first.jpg"), QStringLiteral("second.jpg")})
            QVERIFY(QFile::copy(goods + QLatin1Char('/') + name, folder + QStringLiteral("/goods/") + name));
        QProcess child;
        startPictureQuit(child, folder, m_env->homeDir(), arguments);
        QVERIFY2(child.waitForStarted(), qPrintable(child.program()));
        QVERIFY(child.waitForFinished(TestKit::boundNow(TestKit::kWorkWaitMs)));
        const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
        // Each run quit with a goods picture's decode under way.
        const QRegularExpressionMatch held =
            QRegularExpression(QStringLiteral("picturequit: (\\d+) picture works held at quit")).match(errors);
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !held.hasMatch()
            || held.captured(1).toInt() < 1)
            failures << QStringLiteral("run %1: %2 %3 %4")
                            .arg(run)
                            .arg(child.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                                           : QStringLiteral("exit"))
                            .arg(child.exitCode())
                            .arg(errors.right(2000));
    }
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 of 8 quits failed\n").arg(failures.size())
                                            + failures.join(QLatin1Char('\n'))));
}

namespace {
// Starts the child program that is ended from outside: its "--login" and
// "--start" rows run as the program, from an installed copy beside it, its
// "--run" rows in the test's folder.
void startProgramEnd(QProcess& child, const TestKit::TestEnv& env, const QStringList& arguments,
                     const QString& home = QString())
{
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/programend");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.isEmpty() ? env.homeDir() : home);
    if (arguments.value(0) == QLatin1String("--login") || arguments.value(0) == QLatin1String("--start")) {
        const QString copy = installedCopy(env) + QStringLiteral("/programend");
        if (!QFileInfo::exists(copy))
            QFile::copy(program, copy);
        program = copy;
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    child.setWorkingDirectory(env.workDir());
    child.setProcessEnvironment(environment);
    child.start(program, arguments);
}

// The user database programend writes: the roaming copy where there is one.
QString programStore(const TestKit::TestEnv& env)
{
    const QString roaming = env.roamingDir() + QStringLiteral("/DB/user.data");
    return QFileInfo::exists(roaming) ? roaming : env.path(QStringLiteral("DB/user.data"));
}

// The print-log rows programend wrote (their couriers), as the next open of
// its user database reads them. With fileAlone, read from a copy of the
// file alone, and the database's own folder holds no write-ahead part beside
// it. The first of what is wrong, else empty, in *problem.
QStringList writesOfProgramEnd(const TestKit::TestEnv& env, bool fileAlone, QString* problem)
{
    const QString file = programStore(env);
    for (const char* part : {"-wal", "-shm", "-journal"}) {
        if (fileAlone && QFileInfo::exists(file + QLatin1String(part))) {
            *problem = QStringLiteral("left beside the store: ") + file + QLatin1String(part);
            return {};
        }
    }
    QTemporaryDir copyDir;
    const QString copy = copyDir.filePath(QStringLiteral("user.data"));
    if (fileAlone && !QFile::copy(file, copy)) {
        *problem = QStringLiteral("no store to copy: ") + file;
        return {};
    }
    QStringList couriers;
    const QString name = QStringLiteral("storeCopy");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fileAlone ? copy : file);
        QSqlQuery query(db);
        if (!db.open()
            || !query.exec(QStringLiteral(
                "select COMPNAME from t_printrecord where EXPRESSNUM = 'programend' order by COMPNAME"))) {
            *problem = QStringLiteral("the copy does not read: ") + query.lastError().text();
        }
        while (query.next())
            couriers << query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(name);
    return couriers;
}

// What the child has printed so far holds the line.
bool childSaid(QProcess& child, QByteArray& out, const QByteArray& line)
{
    out += child.readAllStandardOutput();
    return out.startsWith(line) || out.contains('\n' + line);
}

// The X server itself, asked on a connection of its own: whether a window is
// on the screen (mapped), whatever the program that shows it believes.
class XServer
{
public:
    XServer()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
    }
    ~XServer() { xcb_disconnect(m_connection); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool connected() const { return xcb_connection_has_error(m_connection) == 0; }
    bool mapped(quint32 window) const
    {
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool shown = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
        std::free(reply);
        return shown;
    }

private:
    xcb_connection_t* m_connection;
};
} // namespace

void TestShell::closedWindowsHideBeforeThePictureWait_data()
{
    QTest::addColumn<bool>("outlasting");
    QTest::newRow("the work let go once the face has gone") << false;
    QTest::newRow("the work outlasting the wait") << true;
}

// The program's login face closed while a picture work of it runs (held by
// the kit's gate): every window is off the screen before the program waits
// for the work, and a work that outlasts the wait ends with the process,
// which ends with its event loop's code before Qt's global objects go.
void TestShell::closedWindowsHideBeforeThePictureWait()
{
    QFETCH(bool, outlasting);
    QProcess child;
    startProgramEnd(child, *m_env, {QStringLiteral("--login"), outlasting ? "outlasting" : "released"});
    QVERIFY2(child.waitForStarted(), qPrintable(child.program()));
    const auto stop = qScopeGuard([&child] {
        child.kill();
        child.waitForFinished();
    });
    QByteArray out;
    QVERIFY(TestKit::waitFor([&] { return childSaid(child, out, "shown ") || child.state() == QProcess::NotRunning; },
                            TestKit::kWorkWaitMs));
    const int shown = out.indexOf("shown ");
    QVERIFY2(shown >= 0, child.readAllStandardError().right(4000).constData());
    const quint32 face = out.mid(shown + 6, out.indexOf('\n', shown) - shown - 6).toUInt();
    QVERIFY(face);

    if (!outlasting) {
        const XServer x;
        QVERIFY(x.connected());
        QVERIFY(TestKit::waitFor([&] { return childSaid(child, out, "quit") || child.state() == QProcess::NotRunning; },
                                TestKit::kWorkWaitMs));
        QVERIFY2(childSaid(child, out, "quit"), child.readAllStandardError().right(4000).constData());
        // The program now waits for the held work: the face must be gone from
        // the screen meanwhile.
        const bool gone = TestKit::waitFor([&] { return !x.mapped(face) || child.state() == QProcess::NotRunning; },
                                          TestKit::kConditionWaitMs);
        const bool stillWaiting = child.state() == QProcess::Running;
        child.write("\n");
        QVERIFY2(gone && stillWaiting, "the closed login face stood on the screen while the program waited");
    }
    QVERIFY(TestKit::waitFor([&child] { return child.state() == QProcess::NotRunning; }, TestKit::kWorkWaitMs));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, child.readAllStandardError().right(4000).constData());
    // Its writes are in the store's own file, whatever way it ended.
    QString problem;
    const QStringList written = writesOfProgramEnd(*m_env, true, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(written, (QStringList{"library", "program"}));
}

void TestShell::outsideEndsTakeTheRoad_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("read");  // the user database read by another process meanwhile
    QTest::newRow("SIGTERM at the login face") << false << QStringLiteral("SIGTERM") << false;
    QTest::newRow("SIGINT at the login face") << false << QStringLiteral("SIGINT") << false;
    QTest::newRow("SIGTERM with a report on its way") << true << QStringLiteral("SIGTERM") << false;
    QTest::newRow("SIGINT with a report on its way") << true << QStringLiteral("SIGINT") << false;
    // A log-out as its manager ends it: a save that asks the program to
    // commit, then the Die.
    QTest::newRow("the desktop session's end at the login face") << false << QStringLiteral("desktop") << false;
    QTest::newRow("the desktop session's end with a report on its way") << true << QStringLiteral("desktop") << false;
    QTest::newRow("SIGTERM at the login face, the store read") << false << QStringLiteral("SIGTERM") << true;
    QTest::newRow("SIGTERM with a report on its way, the store read") << true << QStringLiteral("SIGTERM") << true;
    QTest::newRow("the desktop session's end at the login face, the store read")
        << false << QStringLiteral("desktop") << true;
    QTest::newRow("the desktop session's end with a report on its way, the store read")
        << true << QStringLiteral("desktop") << true;
    QTest::newRow("the close button with a report on its way") << true << QStringLiteral("close") << false;
    QTest::newRow("the window system's close with a report on its way") << true << QStringLiteral("wmclose") << false;
}

// SIGTERM (a shutdown without a session manager, a kill), SIGINT and the
// desktop session's end end the program by its road: at the login face it
// quits as the face's close does; with a session's main window the session
// ends at once, the label printed before is reported, the sign-out follows
// its answer, and the process ends with 0, a quit meanwhile or not. The
// close button and the window system's close take the same road. Every
// window, its information box included, is hidden before the stores settle;
// with a session's main window, every window but it, which says it is
// ending, from the road's start, while the report and the sign-out are
// awaited, a box shown meanwhile too.
// The end waits on no other process: with another one reading the user
// database, whose stores wait far longer than the row lasts for a lock, it
// ends all the same, and what stays in the log is there at the next open.
void TestShell::outsideEndsTakeTheRoad()
{
    QFETCH(bool, running);
    QFETCH(QString, way);
    QFETCH(bool, read);
    const QString report = QStringLiteral("doWayBillPrintPrintAction");
    // Shared with the service, which may ask after the row has returned.
    const auto answerReport = std::make_shared<bool>(false);
    const auto answerSignOut = std::make_shared<bool>(false);
    m_service->setReply(report, ScriptedReply::success(QJsonObject()).heldUntil([answerReport] { return *answerReport; }));
    m_service->setReply(QStringLiteral("pcOut"),
                        ScriptedReply::success(QJsonObject()).heldUntil([answerSignOut] { return *answerSignOut; }));
    QProcess child;
    const bool desktop = way == QLatin1String("desktop");
    QStringList arguments{QStringLiteral("--login"), desktop ? QStringLiteral("desktop") : QStringLiteral("signal")};
    // The offer is modal: it keeps the close button and the window system's
    // close away while it stands.
    const bool offered = way != QLatin1String("close") && way != QLatin1String("wmclose");
    if (running)
        arguments = QStringList{QStringLiteral("--run"), m_service->baseUrl()};
    if (running && !offered)
        arguments << QStringLiteral("nooffer");
    startProgramEnd(child, *m_env, arguments);
    QVERIFY2(child.waitForStarted(), qPrintable(child.program()));
    QProcess reader;
    const auto stop = qScopeGuard([&] {
        *answerReport = *answerSignOut = true;
        for (QProcess* process : {&child, &reader}) {
            process->kill();
            process->waitForFinished();
        }
    });
    QByteArray out;
    const QByteArray ready = running ? "reporting" : "shown ";
    QVERIFY(TestKit::waitFor([&] {
        return (childSaid(child, out, ready) && (!running || m_service->count(report) == 1))
               || child.state() == QProcess::NotRunning;
    }, TestKit::kWorkWaitMs));
    QVERIFY2(child.state() == QProcess::Running, child.readAllStandardError().right(4000).constData());

    // The reader's read began before the program's last writes: they cannot
    // go into the file while it lasts.
    QByteArray readerSaid;
    if (read) {
        startProgramEnd(reader, *m_env, {QStringLiteral("--read"), programStore(*m_env)});
        QVERIFY(TestKit::waitFor([&] {
            return childSaid(reader, readerSaid, "reading") || reader.state() == QProcess::NotRunning;
        }, TestKit::kWorkWaitMs));
        QVERIFY2(childSaid(reader, readerSaid, "reading"), reader.readAllStandardError().right(4000).constData());
    }
    child.write("write\n");
    QVERIFY(TestKit::waitFor([&] { return childSaid(child, out, "written") || child.state() == QProcess::NotRunning; },
                            TestKit::kWorkWaitMs));
    QVERIFY2(childSaid(child, out, "written"), child.readAllStandardError().right(4000).constData());

    // What the child shows now, as it answers the line "windows".
    int asked = 0;
    const auto shownNow = [&]() -> QString {
        child.write("windows\n");
        const QByteArray said = "windows: ";
        const int from = out.size();
        const auto answered = [&] {
            out += child.readAllStandardOutput();
            const int at = out.indexOf(said, from);
            return at >= 0 && out.indexOf('\n', at) >= 0;
        };
        if (!TestKit::waitFor([&] { return answered() || child.state() == QProcess::NotRunning; },
                             TestKit::kConditionWaitMs)
            || !answered())
            return QStringLiteral("no answer ") + QString::number(++asked);
        const int at = out.indexOf(said, from) + said.size();
        return QString::fromUtf8(out.mid(at, out.indexOf('\n', at) - at));
    };
    if (running) {
        const QString before = shownNow();
        QVERIFY2(before.contains(QLatin1String("ZORVA::gui::Widget"))
                     && before.contains(QLatin1String("ZORVA::gui::CMessageBox"))
                     && before.contains(QLatin1String("ZORVA::HomePage::HomePageActivity")) == offered,
                 qPrintable(before));
    }

    if (desktop)
        child.write("die\n");
    else if (way == QLatin1String("close") || way == QLatin1String("wmclose"))
        child.write(way.toLatin1() + '\n');
    else
        QCOMPARE(::kill(pid_t(child.processId()), way == QLatin1String("SIGINT") ? SIGINT : SIGTERM), 0);
    const QString coverOnly = QStringLiteral("ZORVA::gui::Widget (正在退出…)");
    if (running) {
        // The session ends at the signal; the sign-out waits for the report.
        QVERIFY2(TestKit::waitFor([&] { return childSaid(child, out, "ending") || child.state() == QProcess::NotRunning; },
                                 TestKit::kConditionWaitMs)
                     && childSaid(child, out, "ending"),
                 out.constData());
        // The box and the offer are gone from the road's start; a box shown
        // while the report is awaited goes too.
        QCOMPARE(shownNow(), coverOnly);
        child.write("box\n");
        QVERIFY(TestKit::waitFor([&] { return childSaid(child, out, "box shown") || child.state() == QProcess::NotRunning; },
                                TestKit::kConditionWaitMs));
        QCOMPARE(shownNow(), coverOnly);
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(QStringLiteral("pcOut")), 0);
        *answerReport = true;
        QTRY_COMPARE(m_service->count(QStringLiteral("pcOut")), 1);
        QVERIFY(m_service->askedBefore(report, QStringLiteral("pcOut")));
        QCOMPARE(shownNow(), coverOnly);
        *answerSignOut = true;
    }
    // The road's end, within its bound (one transfer time-out, then the
    // sign-out's wait), as the stores begin to settle; then the process ends
    // at once, never waiting for the reader. That wait is bounded as a
    // condition's, so that every row of this function, should each run it
    // out, still fails by its own name within the suite's time-out.
    QVERIFY(TestKit::waitFor([&] { return childSaid(child, out, "settling, shown: ") || child.state() == QProcess::NotRunning; },
                            TestKit::kWorkWaitMs));
    QVERIFY2(TestKit::waitFor([&child] { return child.state() == QProcess::NotRunning; }, TestKit::kConditionWaitMs),
             "the program's end waited on another process reading its store");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, child.readAllStandardError().right(4000).constData());
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(QStringLiteral("pcOut")), running ? 1 : 0);
    out += child.readAllStandardOutput();
    QVERIFY2(!out.contains("not written"), "the child's writes failed");
    const QByteArray settling = "settling, shown: ";
    const int at = out.indexOf(settling);
    QVERIFY2(at >= 0, out.constData());
    QCOMPARE(QString::fromUtf8(out.mid(at + settling.size(), out.indexOf('\n', at) - at - settling.size())),
             QString());

    if (read) {
        QCOMPARE(reader.state(), QProcess::Running);
        reader.write("\n");
        QVERIFY(TestKit::waitFor([&reader] { return reader.state() == QProcess::NotRunning; }, TestKit::kWorkWaitMs));
        QCOMPARE(reader.exitCode(), 0);
    }
    // Its writes are in the store's own file, though the process ended at
    // once; with the reader, the next open holds them.
    QString problem;
    const QStringList written = writesOfProgramEnd(*m_env, !read, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(written, (QStringList{"library", "library-late", "program", "program-late"}));
}

void TestShell::refusedStartEndsWithItsStatus_data()
{
    QTest::addColumn<QString>("locks");  // programend's
    // "file": the home is a file, no folder can be made in it; "roaming file":
    // a file stands where the roaming folder should be; else a folder's name
    // below the test's folder, made for the row
    QTest::addColumn<QString>("home");
    QTest::addColumn<bool>("anotherCopy");
    QTest::addColumn<QString>("text");  // the box's, %1 the roaming folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("log");  // a line of its log, %1 the roaming folder; empty: none looked for
    const QString noLocks = QStringLiteral("目录“%1”所在的文件系统不支持文件锁，程序无法启动！");
    const QString noLockFile = QStringLiteral("无法创建程序锁文件，请检查用户目录的权限！");
    const QString cannotMake = QStringLiteral("single instance: cannot make the lock file %1/printServer.lock : ");
    QTest::newRow("no file locks") << QStringLiteral("nolock") << QString() << false << noLocks << 1 << QString();
    QTest::newRow("no file locks, a home named like markup")
        << QStringLiteral("nolock") << QStringLiteral("<h1>big</h1>") << false << noLocks << 1 << QString();
    QTest::newRow("no folder can be made") << QStringLiteral("locks") << QStringLiteral("file") << false
                                           << noLockFile << 1 << cannotMake + qt_error_string(ENOTDIR);
    QTest::newRow("a file in the roaming folder's place") << QStringLiteral("locks") << QStringLiteral("roaming file")
                                                          << false << noLockFile << 1
                                                          << cannotMake + qt_error_string(ENOTDIR);
    QTest::newRow("another copy runs") << QStringLiteral("locks") << QString() << true
                                       << QStringLiteral("服务已经启动！") << 0 << QString();
}

// The program's own start, refused: it tells why and ends with a failure
// status, so a script that starts it sees the start failed; another copy
// already running is no failure. Its box shows the roaming folder's name as
// it stands, and its log names what stood in the way.
void TestShell::refusedStartEndsWithItsStatus()
{
    QFETCH(QString, locks);
    QFETCH(QString, home);
    QFETCH(bool, anotherCopy);
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(QString, log);
    QString homeDir = m_env->homeDir();
    if (home == QLatin1String("file")) {
        homeDir = m_env->path(QStringLiteral("homefile"));
        m_env->writeFile(QStringLiteral("homefile"), "not a folder");
    } else if (home == QLatin1String("roaming file")) {
        homeDir = m_env->path(QStringLiteral("roamingfile"));
        m_env->writeFile(QStringLiteral("roamingfile/AppData/Roaming/Zorva"), "not a folder");
    } else if (!home.isEmpty()) {
        homeDir = m_env->path(home);
        QVERIFY(QDir().mkpath(homeDir));
    }
    std::unique_ptr<startup::SingleInstanceGuard> running;
    if (anotherCopy) {
        const QByteArray own = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(homeDir));
        running = std::make_unique<startup::SingleInstanceGuard>();
        const bool held = running->acquire();
        qputenv("HOME", own);
        QVERIFY(held);
    }
    QProcess child;
    startProgramEnd(child, *m_env, {QStringLiteral("--start"), locks}, homeDir);
    QVERIFY2(child.waitForStarted(), qPrintable(child.program()));
    const auto stop = qScopeGuard([&child] {
        child.kill();
        child.waitForFinished();
    });
    QVERIFY(TestKit::waitFor([&child] { return child.state() == QProcess::NotRunning; }, TestKit::kWorkWaitMs));
    const QByteArray out = child.readAllStandardOutput();
    const QString errors = QString::fromUtf8(child.readAllStandardError());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == status, (out + errors.right(4000).toUtf8()).constData());
    const QString roaming = QDir::toNativeSeparators(homeDir + QStringLiteral("/AppData/Roaming/Zorva"));
    const QString told = text.contains(QLatin1String("%1")) ? text.arg(roaming) : text;
    const QString said = QString::fromUtf8(out);
    const QString box = said.section(QStringLiteral("box "), 1).section(QLatin1Char('\n'), 0, 0);
    QCOMPARE(box.section(QLatin1Char('|'), 1), told);
    // What a reader sees, not only the text the box was given.
    QCOMPARE(said.section(QStringLiteral("\nshows "), 1).section(QLatin1Char('\n'), 0, 0), told);
    if (!log.isEmpty()) {
        const QString line = log.arg(homeDir + QStringLiteral("/AppData/Roaming/Zorva"));
        QVERIFY2(errors.split(QLatin1Char('\n')).contains(line),
                 qPrintable(line + QStringLiteral(" not in:\n") + errors));
    }
}

// --- Navigation frame -------------------------------------------------------

void TestShell::frameSelectsAndFolds()
{
    QList<QWidget*> pages;
    for (const char* name : {"a", "b", "c", "online", "cash"}) {
        pages << new QWidget;
        pages.last()->setObjectName(QString::fromLatin1(name));
    }
    UiControlManage frame(pages, {"待处理交易", "未付款交易", "虚拟交易", "选快递"}, 1, nullptr);
    QStackedWidget* stack = subStack(&frame);
    QCOMPARE(navigationTexts(&frame), (QStringList{"  待处理交易", "  未付款交易", "  虚拟交易", "  选快递",
                                                    "    在线支付选快递", "    货到付款选快递"}));
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("a"));
    QCOMPARE(checkedTexts(&frame), QStringList{"  待处理交易"});

    // The header folds the group and leaves the page shown.
    QPushButton* header = buttonWithText(&frame, "  选快递");
    QPushButton* cash = buttonWithText(&frame, "    货到付款选快递");
    QVERIFY(cash->parentWidget()->isHidden());
    header->click();
    QVERIFY(!cash->parentWidget()->isHidden());
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("a"));

    cash->click();
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("cash"));
    QCOMPARE(checkedTexts(&frame), (QStringList{"  选快递", "    货到付款选快递"}));
    buttonWithText(&frame, "  虚拟交易")->click();
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("c"));
    QCOMPARE(checkedTexts(&frame), (QStringList{"  虚拟交易", "  选快递"}));
    header->click();
    QVERIFY(cash->parentWidget()->isHidden());
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("c"));

    // Numbers for another top page are ignored, tab included.
    QSignalSpy tabs(&frame, &UiControlManage::notifyChangeTabIndex);
    frame.recvChangePage(0x210);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("c"));
    QCOMPARE(tabs.count(), 0);
}

void TestShell::emptyFrame()
{
    UiControlManage frame({}, {}, 3, nullptr);
    QCOMPARE(navigationTexts(&frame), QStringList());
    QCOMPARE(subStack(&frame)->count(), 0);
    QSignalSpy tabs(&frame, &UiControlManage::notifyChangeTabIndex);
    frame.recvChangePage(0x301);
    QCOMPARE(tabs.count(), 0);
}

// --- Main window ------------------------------------------------------------

void TestShell::rightsDecideTheFrames_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("top");
    QTest::addColumn<QStringList>("navigation");
    QTest::addColumn<QStringList>("pages");

    const QStringList all;
    QTest::newRow("every page: trades") << all << 1
        << QStringList{"  待处理交易", "  未付款交易", "  虚拟交易", "  选快递", "    在线支付选快递", "    货到付款选快递"}
        << QStringList{"ZORVA::trade::PendingTrade_CBS", "ZORVA::trade::unpaidTrad", "ZORVA::trade::virtualTrade",
                       "ZORVA::trade::OnLinePaySelecExpress", "ZORVA::trade::cashondeliveryselexp"};
    QTest::newRow("every page: printing") << all << 2
        << QStringList{"  打印快递单", "  打印装箱单", "  电子面单设置", "  打印记录"}
        << QStringList{"ZORVA::Print::PrintExpress_CBS", "ZORVA::Print::PrintPack_CBS", "ZORVA::Print::ElecTempSet_CBS",
                       "ZORVA::Print::PrintRecord"};
    QTest::newRow("every page: shipping") << all << 3 << QStringList{"  扫描验货", "  发货同步"}
                                          << QStringList{"ZORVA::gui::SendScan", "ZORVA::gui::SendSync"};
    QTest::newRow("every page: items") << all << 4 << QStringList{"  宝贝设置", "  包材设置"}
                                       << QStringList{"ZORVA::commodity::babySet", "ZORVA::commodity::packageSet"};
    QTest::newRow("every page: sms") << all << 5 << QStringList{"  短信发送设置", "  短信发送明细"}
        << QStringList{"ZORVA::SMSManage::SMSSendingSetting", "ZORVA::SMSManage::SMSSendingDetails"};
    QTest::newRow("every page: freight") << all << 6 << QStringList{"  我的运价"}
                                         << QStringList{"ZORVA::gui::PriceManage"};
    QTest::newRow("every page: parcels") << all << 7
        << QStringList{"  在线支付包裹跟踪", "  货到付款包裹跟踪", "  包裹预警规则", "  交易查询", "  历史交易"}
        << QStringList{"ZORVA::Package::PackegetTailGui", "ZORVA::Package::PackegetTailGui",
                       "ZORVA::Package::PackageWarnRule", "ZORVA::packageManage::tradequery",
                       "ZORVA::packageManage::historytrade"};
    QTest::newRow("every page: rewards") << all << 8 << QStringList{"  提现设置", "  红包余额"}
        << QStringList{"ZORVA::withdrawal_ui::withdrawal", "ZORVA::baseSet::moneybalance"};
    QTest::newRow("every page: settings") << all << 9
        << QStringList{"  角色管理", "  员工管理", "  公司信息", "  店铺信息", "  常用快递"}
        << QStringList{"ZORVA::rolemanget_ui::rolemanget", "ZORVA::EmployManage_ui::QEmployManage",
                       "ZORVA::companyinfo_ui::companyinfo", "ZORVA::gui::ShopInfo_CBS", "ZORVA::baseSet::MyExpressTab"};

    QTest::newRow("partial: trades") << kPartial << 1
        << QStringList{"  待处理交易", "  虚拟交易", "  选快递", "    在线支付选快递", "    货到付款选快递"}
        << QStringList{"ZORVA::trade::PendingTrade_CBS", "ZORVA::trade::virtualTrade", "ZORVA::trade::cashondeliveryselexp"};
    QTest::newRow("partial: printing") << kPartial << 2 << QStringList{"  打印快递单", "  打印记录"}
        << QStringList{"ZORVA::Print::PrintExpress_CBS", "ZORVA::Print::PrintRecord"};
    QTest::newRow("partial: shipping") << kPartial << 3 << QStringList{"  扫描验货"} << QStringList{"ZORVA::gui::SendScan"};
    QTest::newRow("partial: no sms code") << kPartial << 5 << QStringList() << QStringList();
    QTest::newRow("partial: settings") << kPartial << 9 << QStringList{"  店铺信息", "  常用快递"}
        << QStringList{"ZORVA::gui::ShopInfo_CBS", "ZORVA::baseSet::MyExpressTab"};

    const QStringList only103{"103"};
    QTest::newRow("only 103: trades") << only103 << 1
        << QStringList{"  选快递", "    在线支付选快递", "    货到付款选快递"}
        << QStringList{"ZORVA::trade::cashondeliveryselexp"};
    QTest::newRow("only 103: printing") << only103 << 2 << QStringList() << QStringList();
    QTest::newRow("only 103: settings") << only103 << 9 << QStringList() << QStringList();
}

void TestShell::rightsDecideTheFrames()
{
    QFETCH(QStringList, codes);
    QFETCH(int, top);
    QFETCH(QStringList, navigation);
    QFETCH(QStringList, pages);

    Widget* window = builtWindow(codes);
    QVERIFY(window->isVisible());
    QVERIFY(window->isEnabled());
    QStackedWidget* stack = pageStack(window);
    QCOMPARE(stack->count(), 10);
    QCOMPARE(stack->widget(0)->objectName(), QStringLiteral("ZORVA::HomePage::HomePageNew"));
    UiControlManage* frame = frameOf(window, top);
    QVERIFY(frame);
    QCOMPARE(frame->topIndex(), top);
    QCOMPARE(navigationTexts(frame), navigation);
    QCOMPARE(stackClasses(frame), pages);
}

void TestShell::pageNumbers_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("top");         // page stack index afterwards; -1: the number is ignored
    QTest::addColumn<QString>("shown");   // class of the page shown
    QTest::addColumn<QString>("item");    // the checked navigation item
    QTest::addColumn<bool>("groupOpen");
    QTest::addColumn<QString>("tabPage"); // the page the tab reaches, empty for none
    QTest::addColumn<int>("tab");

    const QStringList all;
    QTest::newRow("home") << all << 0x00F << 0 << "ZORVA::HomePage::HomePageNew" << "" << false << "" << 0;
    QTest::newRow("pending, tab 0") << all << 0x100 << 1 << "ZORVA::trade::PendingTrade_CBS" << "  待处理交易"
                                    << false << "ZORVA::trade::PendingTrade_CBS" << 0;
    QTest::newRow("pending, tab 2") << all << 0x102 << 1 << "ZORVA::trade::PendingTrade_CBS" << "  待处理交易"
                                    << false << "ZORVA::trade::PendingTrade_CBS" << 2;
    QTest::newRow("unpaid") << all << 0x11F << 1 << "ZORVA::trade::unpaidTrad" << "  未付款交易" << false << "" << 0;
    QTest::newRow("virtual") << all << 0x12F << 1 << "ZORVA::trade::virtualTrade" << "  虚拟交易" << false << "" << 0;
    QTest::newRow("online courier choice") << all << 0x13F << 1 << "ZORVA::trade::OnLinePaySelecExpress"
                                           << "    在线支付选快递" << true << "" << 0;
    QTest::newRow("cash courier choice") << all << 0x14F << 1 << "ZORVA::trade::cashondeliveryselexp"
                                         << "    货到付款选快递" << true << "" << 0;
    QTest::newRow("waybills, tab 1") << all << 0x201 << 2 << "ZORVA::Print::PrintExpress_CBS" << "  打印快递单"
                                     << false << "ZORVA::Print::PrintExpress_CBS" << 1;
    QTest::newRow("waybills, tab kept") << all << 0x20F << 2 << "ZORVA::Print::PrintExpress_CBS" << "  打印快递单"
                                        << false << "" << 0;
    QTest::newRow("packing lists") << all << 0x21F << 2 << "ZORVA::Print::PrintPack_CBS" << "  打印装箱单" << false
                                   << "" << 0;
    QTest::newRow("shipping") << all << 0x31F << 3 << "ZORVA::gui::SendSync" << "  发货同步" << false << "" << 0;
    QTest::newRow("item settings, tab 0 to no one") << all << 0x400 << 4 << "ZORVA::commodity::babySet" << "  宝贝设置"
                                                    << false << "" << 0;
    QTest::newRow("sms settings") << all << 0x50F << 5 << "ZORVA::SMSManage::SMSSendingSetting" << "  短信发送设置"
                                  << false << "" << 0;
    QTest::newRow("shops") << all << 0x93F << 9 << "ZORVA::gui::ShopInfo_CBS" << "  店铺信息" << false << "" << 0;
    QTest::newRow("couriers, tab 1") << all << 0x941 << 9 << "ZORVA::baseSet::MyExpressTab" << "  常用快递" << false
                                     << "ZORVA::baseSet::MyExpressTab" << 1;
    QTest::newRow("top 15") << all << 0xF00 << -1 << "" << "" << false << "" << 0;

    // Fewer codes: the number still names the page it names with every code.
    QTest::newRow("partial: virtual") << kPartial << 0x12F << 1 << "ZORVA::trade::virtualTrade" << "  虚拟交易"
                                      << false << "" << 0;
    QTest::newRow("partial: cash courier choice")
        << kPartial << 0x14F << 1 << "ZORVA::trade::cashondeliveryselexp" << "    在线支付选快递" << true << "" << 0;
    QTest::newRow("partial: shops") << kPartial << 0x93F << 9 << "ZORVA::gui::ShopInfo_CBS" << "  店铺信息" << false
                                    << "" << 0;
    QTest::newRow("partial: couriers, tab 0") << kPartial << 0x940 << 9 << "ZORVA::baseSet::MyExpressTab"
                                              << "  常用快递" << false << "ZORVA::baseSet::MyExpressTab" << 0;
    QTest::newRow("partial: pending, tab 1") << kPartial << 0x101 << 1 << "ZORVA::trade::PendingTrade_CBS"
                                             << "  待处理交易" << false << "ZORVA::trade::PendingTrade_CBS" << 1;
    QTest::newRow("partial: waybills") << kPartial << 0x200 << 2 << "ZORVA::Print::PrintExpress_CBS" << "  打印快递单"
                                       << false << "ZORVA::Print::PrintExpress_CBS" << 0;

    // Pages the user lacks: nothing changes.
    QTest::newRow("partial: no unpaid page") << kPartial << 0x11F << -1 << "" << "" << false << "" << 0;
    QTest::newRow("partial: no online courier choice") << kPartial << 0x13F << -1 << "" << "" << false << "" << 0;
    QTest::newRow("partial: no packing lists") << kPartial << 0x21F << -1 << "" << "" << false << "" << 0;
    QTest::newRow("partial: no shipping page") << kPartial << 0x31F << -1 << "" << "" << false << "" << 0;
    QTest::newRow("partial: no sms page") << kPartial << 0x50F << -1 << "" << "" << false << "" << 0;
    QTest::newRow("only 103: cash courier choice")
        << QStringList{"103"} << 0x14F << 1 << "ZORVA::trade::cashondeliveryselexp" << "    在线支付选快递" << true
        << "" << 0;
    QTest::newRow("only 103: no online courier choice") << QStringList{"103"} << 0x13F << -1 << "" << "" << false
                                                        << "" << 0;
    QTest::newRow("only 103: no pending page") << QStringList{"103"} << 0x101 << -1 << "" << "" << false << "" << 0;
}

void TestShell::pageNumbers()
{
    QFETCH(QStringList, codes);
    QFETCH(int, number);
    QFETCH(int, top);
    QFETCH(QString, shown);
    QFETCH(QString, item);
    QFETCH(bool, groupOpen);
    QFETCH(QString, tabPage);
    QFETCH(int, tab);

    Widget* window = builtWindow(codes);
    QVERIFY(window->isVisible());
    // Start from the home page, every frame on its first page with no item
    // checked and the group closed, so each row shows what its number did.
    QVERIFY(QMetaObject::invokeMethod(window, "recvChangePage", Q_ARG(int, 0x00F)));
    QCOMPARE(pageStack(window)->currentIndex(), 0);
    for (int t = 1; t <= 9; ++t) {
        UiControlManage* frame = frameOf(window, t);
        const auto buttons = frame->findChildren<QPushButton*>();
        for (QPushButton* button : buttons)
            button->setChecked(false);
        subStack(frame)->setCurrentIndex(0);
    }
    QPushButton* header = buttonWithText(frameOf(window, 1), "  选快递");

    QMap<QString, int> tabsBefore;
    const auto placeholders = window->findChildren<PlaceholderPage*>();
    for (PlaceholderPage* page : placeholders)
        tabsBefore[page->objectName()] += page->receivedTabs().size();
    const QStringList before = windowState(window);

    QVERIFY(QMetaObject::invokeMethod(window, "recvChangePage", Q_ARG(int, number)));

    QMap<QString, int> tabsAfter;
    for (PlaceholderPage* page : placeholders)
        tabsAfter[page->objectName()] += page->receivedTabs().size();

    if (top < 0) {
        QCOMPARE(windowState(window), before);
        QCOMPARE(tabsAfter, tabsBefore);
        return;
    }
    QCOMPARE(pageStack(window)->currentIndex(), top);
    QCOMPARE(shownClass(window), shown);
    if (top > 0) {
        UiControlManage* frame = frameOf(window, top);
        const QStringList checked = checkedTexts(frame);
        QVERIFY2(checked.contains(item), qPrintable(checked.join('|')));
        QCOMPARE(checked.size(), groupOpen ? 2 : 1);  // the open group's header is checked too
        if (header && top == 1)
            QCOMPARE(header->isChecked(), groupOpen);
    }
    for (auto it = tabsAfter.constBegin(); it != tabsAfter.constEnd(); ++it) {
        const int delivered = it.value() - tabsBefore.value(it.key());
        QCOMPARE(delivered, it.key() == tabPage ? 1 : 0);
    }
    if (!tabPage.isEmpty())
        QCOMPARE(placedPage(window, tabPage)->receivedTabs().last(), tab);
}

void TestShell::tabReachesPageOutsideItsFrame()
{
    // Without "100" the pending-trades page exists outside the frame and still
    // takes the trades frame's tab.
    const QWidgetList existing = QApplication::allWidgets();
    const QSet<QWidget*> before(existing.begin(), existing.end());
    Widget* window = builtWindow({"101"});
    PlaceholderPage* pending = nullptr;
    const auto widgets = QApplication::allWidgets();
    for (QWidget* w : widgets) {
        if (!before.contains(w) && w->objectName() == QStringLiteral("ZORVA::trade::PendingTrade_CBS"))
            pending = qobject_cast<PlaceholderPage*>(w);
    }
    QVERIFY(pending);
    QVERIFY(!pending->parent());
    QVERIFY(!pending->isVisible());
    QVERIFY(QMetaObject::invokeMethod(window, "recvChangePage", Q_ARG(int, 0x122)));  // virtual trades, tab 2
    QCOMPARE(shownClass(window), QStringLiteral("ZORVA::trade::virtualTrade"));
    QCOMPARE(pending->receivedTabs(), QList<int>{2});
}

void TestShell::pageAsksForPageThroughTheTable()
{
    Widget* window = builtWindow(QStringList());
    auto* home = qobject_cast<PlaceholderPage*>(pageStack(window)->widget(0));
    QVERIFY(home);
    QSignalSpy titleTurns(window->findChild<CTitleWidget*>(), SIGNAL(turnPage(int)));
    emit home->notifyChangePage(0x941);
    QCOMPARE(titleTurns.count(), 1);
    QCOMPARE(titleTurns.first().first().toInt(), 9);
    QCOMPARE(shownClass(window), QStringLiteral("ZORVA::baseSet::MyExpressTab"));
    QVERIFY(QMetaObject::invokeMethod(window, "recvChangePage", Q_ARG(int, 0x00F)));
}

void TestShell::tableWiring_data()
{
    QTest::addColumn<unsigned>("wiring");
    QTest::newRow("init to signal") << unsigned(gui::InitToSignal);
    QTest::newRow("refresh to signal") << unsigned(gui::RefreshToSignal);
    QTest::newRow("init to slot") << unsigned(gui::InitToSlot);
    QTest::newRow("refresh to slot") << unsigned(gui::RefreshToSlot);
    QTest::newRow("courier list") << unsigned(gui::ExpressInfo);
    QTest::newRow("change page") << unsigned(gui::ChangePage);
    QTest::newRow("weight change page") << unsigned(gui::WeightChangePage);
    QTest::newRow("notify change page") << unsigned(gui::NotifyChangePage);
    QTest::newRow("trade info loaded") << unsigned(gui::TradeInfoLoaded);
}

void TestShell::tableWiring()
{
    QFETCH(unsigned, wiring);
    auto window = newWindow();
    SignalPage signalPage;
    SlotPage slotPage;
    const bool toSignals = wiring == gui::InitToSignal || wiring == gui::RefreshToSignal;
    gui::wirePage(window.get(), toSignals ? static_cast<QObject*>(&signalPage) : &slotPage, wiring);

    QSignalSpy inits(&signalPage, &SignalPage::initializationPage);
    QSignalSpy refreshes(&signalPage, &SignalPage::notifyRefreshPage);
    QSignalSpy windowRefreshes(window.get(), &Widget::notifyRefreshPage);
    QSignalSpy pageChanges(window.get(), &Widget::notifyPageChanged);

    switch (wiring) {
    case gui::InitToSignal:
        window->reLoginFinished();
        QCOMPARE(inits.count(), 1);
        break;
    case gui::RefreshToSignal:
        emit window->notifyRefreshPage();
        QCOMPARE(refreshes.count(), 1);
        break;
    case gui::InitToSlot:
        window->reLoginFinished();
        QCOMPARE(slotPage.inits, 1);
        break;
    case gui::RefreshToSlot:
        emit window->notifyRefreshPage();
        QCOMPARE(slotPage.refreshes, 1);
        break;
    case gui::ExpressInfo: {
        const QJsonArray list = nets({{"1502", "中通快递"}});
        QVERIFY(QMetaObject::invokeMethod(window.get(), "saveExpressInfo", Q_ARG(QJsonArray, list)));
        QCOMPARE(slotPage.lists, QList<QJsonArray>{list});
        break;
    }
    case gui::ChangePage:
        emit slotPage.notifyChangePage(0x31F);
        QCOMPARE(pageChanges.count(), 1);
        QCOMPARE(pageChanges.first().first().toInt(), 3);
        break;
    case gui::WeightChangePage:
        emit slotPage.sigSetWightChangePage(0x400);
        QCOMPARE(pageChanges.count(), 1);
        QCOMPARE(pageChanges.first().first().toInt(), 4);
        break;
    case gui::NotifyChangePage:
        emit slotPage.sigNotifyChangePage(0x400);
        QCOMPARE(pageChanges.count(), 1);
        break;
    case gui::TradeInfoLoaded:
        emit slotPage.loadTradeInfoFinished();
        QCOMPARE(windowRefreshes.count(), 1);
        break;
    default:
        QFAIL("unknown wiring");
    }
}

void TestShell::builtRowsMakeTheirPages()
{
    // Every row whose page is built makes that class, wired without a warning.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg && text.contains(QLatin1String("wirePage")))
            warnings << text;
    });
    auto window = newWindow();
    gui::setPlaceholderPagesForTesting(false);
    int built = 0;
    for (const gui::PageEntry& entry : gui::pageTable()) {
        if (!entry.create)
            continue;
        std::unique_ptr<QWidget> page(gui::createPage(entry, gui::PageContext{QStringLiteral("13812345678")}));
        QCOMPARE(QString::fromLatin1(page->metaObject()->className()), QString::fromLatin1(entry.className));
        gui::wireEntryPage(window.get(), page.get(), entry);
        ++built;
    }
    gui::setPlaceholderPagesForTesting(true);
    qInstallMessageHandler(previous);
    QVERIFY(built > 0);
    QCOMPARE(warnings, QStringList());
}

void TestShell::entryWiringFollowsThePage()
{
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Other threads may warn meanwhile; only connection reports count.
        if (type == QtWarningMsg && (text.contains(QLatin1String("connect")) || text.contains(QLatin1String("wirePage"))))
            warnings << text;
    });
    auto window = newWindow();
    const unsigned wiring = gui::RefreshToSlot | gui::ExpressInfo | gui::ChangePage;
    gui::setPlaceholderPagesForTesting(false);

    // A built page takes every wiring of its row.
    const gui::PageEntry built{9, "902", "公司信息", "SlotPage", &gui::makePage<SlotPage>, wiring, false, 0};
    std::unique_ptr<QWidget> page(gui::createPage(built, gui::PageContext{QStringLiteral("13812345678")}));
    auto* slotPage = qobject_cast<SlotPage*>(page.get());
    QVERIFY(slotPage);
    gui::wireEntryPage(window.get(), slotPage, built);

    // A placeholder takes what it carries, and nothing is reported missing.
    const gui::PageEntry pending{9, "902", "公司信息", "ZORVA::companyinfo_ui::companyinfo", nullptr, wiring, false, 0};
    std::unique_ptr<QWidget> stand(gui::createPage(pending, gui::PageContext()));
    auto* placeholder = qobject_cast<PlaceholderPage*>(stand.get());
    QVERIFY(placeholder);
    QCOMPARE(placeholder->objectName(), QStringLiteral("ZORVA::companyinfo_ui::companyinfo"));
    gui::wireEntryPage(window.get(), placeholder, pending);
    gui::setPlaceholderPagesForTesting(true);
    qInstallMessageHandler(previous);
    QCOMPARE(warnings, QStringList());

    emit window->notifyRefreshPage();
    QCOMPARE(slotPage->refreshes, 1);
    const QJsonArray list = nets({{"1001", "顺丰速运"}});
    QVERIFY(QMetaObject::invokeMethod(window.get(), "saveExpressInfo", Q_ARG(QJsonArray, list)));
    QCOMPARE(slotPage->lists, QList<QJsonArray>{list});
    QCOMPARE(placeholder->receivedLists(), QList<QJsonArray>{list});
    QSignalSpy pageChanges(window.get(), &Widget::notifyPageChanged);
    emit placeholder->notifyChangePage(0x31F);
    emit slotPage->notifyChangePage(0x400);
    QCOMPARE(pageChanges.count(), 2);
}

void TestShell::titleBarRelays()
{
    auto window = newWindow();
    auto* title = window->findChild<CTitleWidget*>();
    QVERIFY(title);
    QSignalSpy logOffs(window.get(), &Widget::logOff);
    QSignalSpy switches(window.get(), &Widget::switchCompany);
    QSignalSpy passwords(window.get(), &Widget::notifyPasswordModified);
    QSignalSpy refreshes(window.get(), &Widget::notifyRefreshPage);

    emit title->logOff();
    emit title->notifyPasswordModified(QStringLiteral("n3w-pass"));
    QCOMPARE(logOffs.count(), 1);
    QCOMPARE(passwords.count(), 1);
    // Left once, a window is left for good: a company switch after the log
    // off gives nothing; another window's gives its own.
    emit title->switchCompany();
    QCOMPARE(switches.count(), 0);
    auto other = newWindow();
    QSignalSpy otherSwitches(other.get(), &Widget::switchCompany);
    emit other->findChild<CTitleWidget*>()->switchCompany();
    QCOMPARE(otherSwitches.count(), 1);
    QCOMPARE(passwords.first().first().toString(), QStringLiteral("n3w-pass"));

    // A synchronisation reloads the shop list and refreshes the pages at once.
    QTRY_VERIFY(m_service->count("queryShopInfo") >= 1);
    const int shopRequests = m_service->count("queryShopInfo");
    emit title->notifySyncFinished();
    QCOMPARE(refreshes.count(), 1);
    QTRY_COMPARE(m_service->count("queryShopInfo"), shopRequests + 1);
}

void TestShell::courierListBeforeTheBuild()
{
    const QJsonArray list = nets({{"1502", "中通快递"}, {"1001", "顺丰速运"}});
    m_service->setReply("queryExpNetList", ScriptedReply::success(QJsonObject{{"LISTNET", list}}));
    // The build waits for the shop list, which comes once the courier list has.
    int arrived = 0;
    m_service->setReply("queryShopInfo", ScriptedReply::success(QJsonObject{{"SHOPLIST", QJsonArray()}})
                                             .heldUntil([&arrived] { return arrived > 0; }));
    MenuRightsMap rights;  // every page
    auto window = newWindow();
    QSignalSpy relayed(window.get(), &Widget::notifyUpdateExpressInfo);
    connect(window.get(), &Widget::notifyUpdateExpressInfo, this, [&arrived] { ++arrived; });
    window->setRightMap(&rights);
    QTRY_COMPARE(relayed.count(), 1);  // on arrival, no page to take it yet
    QVERIFY(!window->isVisible());
    QVERIFY(waitShown(window.get()));
    QCOMPARE(relayed.count(), 2);  // once more at the end of the build
    PlaceholderPage* printing = placedPage(window.get(), "ZORVA::Print::PrintExpress_CBS");
    QCOMPARE(printing->receivedLists(), QList<QJsonArray>{list});
}

void TestShell::courierListAfterTheBuild()
{
    const QJsonArray list = nets({{"1504", "韵达快递"}});
    // The courier list comes once the window is shown.
    QPointer<Widget> shown;
    m_service->setReply("queryExpNetList", ScriptedReply::success(QJsonObject{{"LISTNET", list}})
                                               .heldUntil([&shown] { return shown && shown->isVisible(); }));
    MenuRightsMap rights;
    auto window = newWindow();
    shown = window.get();
    QSignalSpy relayed(window.get(), &Widget::notifyUpdateExpressInfo);
    window->setRightMap(&rights);
    QVERIFY(waitShown(window.get()));
    QCOMPARE(relayed.count(), 0);
    PlaceholderPage* printing = placedPage(window.get(), "ZORVA::Print::PrintExpress_CBS");
    QTRY_COMPARE(printing->receivedLists(), QList<QJsonArray>{list});
    QCOMPARE(relayed.count(), 1);

    // An empty list is passed on as well.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "saveExpressInfo", Q_ARG(QJsonArray, QJsonArray())));
    QCOMPARE(printing->receivedLists(), (QList<QJsonArray>{list, QJsonArray()}));
}

void TestShell::windowWaitsForTheShopList()
{
    // No answer yet: the window waits, hidden and disabled.
    const auto answer = std::make_shared<bool>(false);
    const auto letGo = qScopeGuard([answer] { *answer = true; });
    m_service->setReply("queryShopInfo", ScriptedReply::success(QJsonObject{{"SHOPLIST", QJsonArray()}})
                                             .heldUntil([answer] { return *answer; }));
    MenuRightsMap rights;
    auto window = newWindow();
    window->setRightMap(&rights);
    QTest::qWait(1500);
    QVERIFY(!window->isVisible());
    QVERIFY(!window->isEnabled());
    QCOMPARE(pageStack(window.get())->count(), 0);

    // A reply that reports a failure still ends the wait.
    m_boxes->clear();
    m_service->setReply("queryShopInfo", ScriptedReply::error("公司已停用"));
    QVERIFY(QMetaObject::invokeMethod(window.get(), "recvRefreshPage"));
    QVERIFY(waitShown(window.get()));
    QCOMPARE(pageStack(window.get())->count(), 10);
}

namespace {
// Nothing has quit the application: a new event loop runs until told to end.
bool eventLoopsRun()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); });
    return loop.exec() == 7;
}
} // namespace

void TestShell::closeWindowEndsTheProcess()
{
    auto window = newWindow();
    window->show();
    auto* title = window->findChild<CTitleWidget*>();
    emit title->closeWin();
    QVERIFY(!window->isVisible());
    QCOMPARE(m_exits, QList<int>{0});
    // The road's own last close of the window is no quit: the road alone
    // ends the process.
    QVERIFY(eventLoopsRun());
}

// The loading box, shown while the main window is built, closed as the
// window system closes it: the session is signed out first, as the close
// button signs it out, and then the process ends.
void TestShell::loadingBoxCloseSignsOut()
{
    // The box stands until closed: the answerer leaves it alone.
    gui::CProgressDialog* loading = gui::CProgressDialog::instance();
    m_boxes->leaveOpen(loading);
    loading->show();
    // As the login face makes it, the box standing.
    auto window = newWindow();
    auto* title = window->findChild<CTitleWidget*>();
    QVERIFY(title);
    QVERIFY(TestKit::waitFor([loading] { return loading->windowHandle() && loading->windowHandle()->isExposed(); },
                            TestKit::kConditionWaitMs));
    QVERIFY(TestKit::waitFor([title] { return testkit::transfersDone(title); }, TestKit::kConditionWaitMs));
    m_service->clearRequests();
    QVERIFY(loading->windowHandle()->close());
    QTRY_COMPARE(m_exits, QList<int>{0});
    QCOMPARE(m_service->count(QStringLiteral("pcOut")), 1);
    QVERIFY(!loading->isVisible());
    QVERIFY(!window->isVisible());
    QVERIFY(eventLoopsRun());
}

void TestShell::companyChangeUnderAnOpenBox()
{
    // The old window's quick sync finds no shop: its box opens inside the
    // routing of the reply, by the title bar's web client.
    const QString noShop = QStringLiteral("当前公司没有绑定店铺！");
    m_service->setReply("queryShopInfo", ScriptedReply::success(QJsonObject{{"SHOPLIST", QJsonArray()}}));
    TestKit::FakeSecurityLibrary library;  // a session string, so the login face shows no box
    platform::SecurityLibrary::setInstance(&library);
    m_boxes->setEnabled(false);
    const auto restore = qScopeGuard([this] {
        platform::SecurityLibrary::setInstance(nullptr);
        m_boxes->setEnabled(true);
    });

    // While that box is open the new company's reply arrives; the user reads
    // the box and closes it afterwards. Other boxes are closed at once.
    gui::LoginView* login = nullptr;
    QPointer<gui::CMessageBox> box;
    bool boxSeen = false;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto* open = qobject_cast<gui::CMessageBox*>(QApplication::activeModalWidget());
        if (!open || open == box)
            return;
        if (boxSeen || !login || TestKit::ModalAnswerer::visibleText(open) != noShop) {
            open->reject();
            return;
        }
        box = open;
        boxSeen = true;
        login->recvLoadFinishedSignal(QStringLiteral("13800138000"),
                                      QJsonObject{{"COMP_NAME", "别的公司"}, {"ACC_PHONE", "13700000000"}});
        QTimer::singleShot(200, open, &QDialog::reject);
    });
    watcher.start(10);

    const QList<Widget*> before = mainWindows();
    gui::LoginView view;
    view.recvLoadFinishedSignal(QStringLiteral("13800138000"),
                                QJsonObject{{"COMP_NAME", "示例商贸有限公司"}, {"ACC_PHONE", "13811112222"}});
    QList<Widget*> made = mainWindows();
    for (Widget* window : before)
        made.removeAll(window);
    QCOMPARE(made.size(), 1);
    QPointer<Widget> old = made.first();
    bool freedUnderTheBox = false;
    connect(old, &QObject::destroyed, this, [&box, &freedUnderTheBox] { freedUnderTheBox = !box.isNull(); });

    login = &view;
    auto* title = old->findChild<CTitleWidget*>();
    QVERIFY(QMetaObject::invokeMethod(title, "syncLinkActivated", Q_ARG(QString, QStringLiteral("立即同步"))));
    QTRY_VERIFY(boxSeen);

    // The old window goes once the box has returned, never inside its loop.
    QTRY_VERIFY(old.isNull());
    QVERIFY(box.isNull());
    QVERIFY(!freedUnderTheBox);
    made = mainWindows();
    for (Widget* window : before)
        made.removeAll(window);
    QCOMPARE(made.size(), 1);
}

void TestShell::newTemplateEditors_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("title");
    QTest::newRow("waybill") << QByteArray("printExpressBtnClicked") << "ZORVA::Print::ExpressListEdit"
                             << QStringLiteral("编辑模版");
    QTest::newRow("packing list") << QByteArray("printPackingBtnBtnClicked") << "ZORVA::Print::PackingListEdit"
                                  << QStringLiteral("新建装箱单模板");
}

void TestShell::newTemplateEditors()
{
    QFETCH(QByteArray, slot);
    QFETCH(QString, className);
    QFETCH(QString, title);
    auto window = newWindow();
    QVERIFY(QMetaObject::invokeMethod(window.get(), slot.constData()));

    QList<Print::TemplateEditor*> editors;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* top : windows)
        if (auto* editor = qobject_cast<Print::TemplateEditor*>(top))
            editors << editor;
    QCOMPARE(editors.size(), 1);
    QPointer<Print::TemplateEditor> editor = editors.first();
    QCOMPARE(QString::fromLatin1(editor->metaObject()->className()), className);
    QCOMPARE(editor->windowTitle(), title);
    QCOMPARE(editor->m_mode, Print::TemplateEditor::NewMode);
    if (auto* waybill = qobject_cast<Print::ExpressListEdit*>(editor))
        QCOMPARE(waybill->m_templateType, Print::ExpressListEdit::UserTemplate);
    QVERIFY(!editor->parentWidget());
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->pos(), QPoint(100, 100));
    TestKit::saveScreenshot(editor, QStringLiteral("shell-new-") + QString::fromLatin1(slot));

    // Freed when the user closes it.
    editor->close();
    QTRY_VERIFY(editor.isNull());
}

void TestShell::screenshot()
{
    Widget* window = builtWindow(QStringList());
    window->setGeometry(0, 0, 1280, 750);
    QVERIFY(QMetaObject::invokeMethod(window, "recvChangePage", Q_ARG(int, 0x00F)));
    QTest::qWait(50);
    const QImage home = window->grab().toImage();
    QCOMPARE(home.size(), QSize(1280, 750));
    TestKit::saveScreenshot(window, QStringLiteral("shell-home"));
    QVERIFY(QMetaObject::invokeMethod(window, "recvChangePage", Q_ARG(int, 0x13F)));
    QTest::qWait(50);
    TestKit::saveScreenshot(window, QStringLiteral("shell-trades"));
    QVERIFY(QMetaObject::invokeMethod(window, "recvChangePage", Q_ARG(int, 0x00F)));
}

// --- Frameless handling -----------------------------------------------------

void TestShell::edgeFinding_data()
{
    QTest::addColumn<QPoint>("g");
    QTest::addColumn<Widget::ResizeEdge>("edge");
    QTest::addColumn<int>("cursor");
    // The window's pixels run from (100, 50) to (1379, 829).
    QTest::newRow("top-left corner") << QPoint(100, 50) << Widget::TopLeft << int(Qt::SizeFDiagCursor);
    QTest::newRow("top-left, inner end of both bands") << QPoint(102, 52) << Widget::TopLeft << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom-right") << QPoint(1379, 829) << Widget::BottomRight << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom-left") << QPoint(101, 828) << Widget::BottomLeft << int(Qt::SizeBDiagCursor);
    QTest::newRow("top-right") << QPoint(1377, 51) << Widget::TopRight << int(Qt::SizeBDiagCursor);
    QTest::newRow("left") << QPoint(100, 400) << Widget::Left << int(Qt::SizeHorCursor);
    QTest::newRow("right") << QPoint(1378, 400) << Widget::Right << int(Qt::SizeHorCursor);
    QTest::newRow("top") << QPoint(700, 52) << Widget::Top << int(Qt::SizeVerCursor);
    QTest::newRow("bottom") << QPoint(700, 827) << Widget::Bottom << int(Qt::SizeVerCursor);
    QTest::newRow("just inside the left band") << QPoint(103, 400) << Widget::None << int(Qt::ArrowCursor);
    QTest::newRow("just above the bottom band") << QPoint(700, 826) << Widget::None << int(Qt::ArrowCursor);
    QTest::newRow("inside") << QPoint(700, 400) << Widget::None << int(Qt::ArrowCursor);
}

void TestShell::edgeFinding()
{
    QFETCH(QPoint, g);
    QFETCH(Widget::ResizeEdge, edge);
    QFETCH(int, cursor);
    const Widget::ResizeEdge found = Widget::findEdge(g, QPoint(100, 50), QPoint(1379, 829));
    QCOMPARE(found, edge);
    QCOMPARE(int(Widget::edgeCursor(found)), cursor);
}

void TestShell::edgeResizing_data()
{
    QTest::addColumn<Widget::ResizeEdge>("edge");
    QTest::addColumn<QPoint>("g");
    QTest::addColumn<QRect>("expected");
    // From the pixels (100, 50) to (1499, 899), minimum 1280 x 750.
    const QRect r(QPoint(100, 50), QPoint(1499, 899));
    QTest::newRow("left out") << Widget::Left << QPoint(80, 300) << QRect(QPoint(80, 50), QPoint(1499, 899));
    QTest::newRow("left in, above the minimum") << Widget::Left << QPoint(218, 300)
                                                << QRect(QPoint(218, 50), QPoint(1499, 899));
    QTest::newRow("left stops at the minimum") << Widget::Left << QPoint(219, 300) << r;
    QTest::newRow("right") << Widget::Right << QPoint(1600, 300) << QRect(QPoint(100, 50), QPoint(1599, 899));
    QTest::newRow("top stops at the minimum") << Widget::Top << QPoint(700, 149) << r;
    QTest::newRow("top") << Widget::Top << QPoint(700, 148) << QRect(QPoint(100, 148), QPoint(1499, 899));
    QTest::newRow("bottom") << Widget::Bottom << QPoint(700, 951) << QRect(QPoint(100, 50), QPoint(1499, 950));
    QTest::newRow("top-left, one side held") << Widget::TopLeft << QPoint(300, 40)
                                             << QRect(QPoint(100, 40), QPoint(1499, 899));
    QTest::newRow("bottom-right") << Widget::BottomRight << QPoint(1401, 801)
                                  << QRect(QPoint(100, 50), QPoint(1400, 800));
    QTest::newRow("bottom-left has no width test") << Widget::BottomLeft << QPoint(400, 901)
                                                   << QRect(QPoint(400, 50), QPoint(1499, 900));
    QTest::newRow("top-right has no height test") << Widget::TopRight << QPoint(1501, 300)
                                                  << QRect(QPoint(100, 300), QPoint(1500, 899));
    QTest::newRow("none") << Widget::None << QPoint(0, 0) << r;
}

void TestShell::edgeResizing()
{
    QFETCH(Widget::ResizeEdge, edge);
    QFETCH(QPoint, g);
    QFETCH(QRect, expected);
    const QRect r(QPoint(100, 50), QPoint(1499, 899));
    QCOMPARE(Widget::resizedRect(edge, r, g, QSize(1280, 750)), expected);
}

void TestShell::paintsBorder()
{
    auto window = newWindow();
    window->setGeometry(10, 10, 1400, 800);
    const QImage image = window->grab().toImage();
    const QColor border(QStringLiteral("#D4D4D4"));
    QCOMPARE(image.pixelColor(0, 400), border);
    QCOMPARE(image.pixelColor(1399, 400), border);
    QCOMPARE(image.pixelColor(700, 799), border);
    QCOMPARE(image.pixelColor(0, 799), border);
    QVERIFY(image.pixelColor(700, 400) != border);

    // The title bar's strip follows the window's width.
    auto* title = window->findChild<CTitleWidget*>();
    int widest = 0;
    const auto labels = title->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (QLabel* label : labels)
        widest = qMax(widest, label->width());
    QCOMPARE(widest, 1400);
}

void TestShell::maximiseToggle()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect restored(available.width() / 14, available.height() / 6, 1280, 780);
    auto maxButtonLook = [](Widget* window) {
        return window->findChild<CPushButton*>(QStringLiteral("maxButton"))->grab().toImage();
    };

    auto first = newWindow();
    QCOMPARE(first->geometry(), available);
    QVERIFY(QMetaObject::invokeMethod(first.get(), "slotMaxWin"));
    QCOMPARE(first->geometry(), restored);
    const QImage restoredLook = maxButtonLook(first.get());
    first->setGeometry(50, 60, 1300, 760);
    QVERIFY(QMetaObject::invokeMethod(first.get(), "slotMaxWin"));
    QCOMPARE(first->geometry(), available);
    const QImage maximisedLook = maxButtonLook(first.get());
    QVERIFY(maximisedLook != restoredLook);
    QVERIFY(QMetaObject::invokeMethod(first.get(), "slotMaxWin"));
    QCOMPARE(first->geometry(), QRect(50, 60, 1300, 760));  // back where it was

    // The window of the next company starts maximised whatever the first one
    // did: its first click restores it and its button shows so.
    auto second = newWindow();
    QCOMPARE(second->geometry(), available);
    QVERIFY(QMetaObject::invokeMethod(second.get(), "slotMaxWin"));
    QCOMPARE(second->geometry(), restored);
    QCOMPARE(maxButtonLook(second.get()), restoredLook);
    QVERIFY(QMetaObject::invokeMethod(second.get(), "slotMaxWin"));
    QCOMPARE(second->geometry(), available);
    QCOMPARE(maxButtonLook(second.get()), maximisedLook);

    // The first window, still restored, is not moved by the second's clicks.
    QCOMPARE(first->geometry(), QRect(50, 60, 1300, 760));
    QVERIFY(QMetaObject::invokeMethod(first.get(), "slotMaxWin"));
    QCOMPARE(first->geometry(), available);
}

void TestShell::dragAndResizeWithTheMouse()
{
    using testkit::sendMouse;
    auto window = newWindow();
    window->setEnabled(true);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();

    // Maximised: moves neither drag nor resize nor set the cursor.
    QCOMPARE(window->geometry(), available);
    sendMouse(window.get(), QEvent::MouseMove, QPoint(0, 300), Qt::NoButton, Qt::NoButton);
    QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);

    QVERIFY(QMetaObject::invokeMethod(window.get(), "slotMaxWin"));  // restore
    QVERIFY(window->geometry() != available);
    window->setGeometry(100, 100, 1300, 780);
    QCOMPARE(window->geometry(), QRect(100, 100, 1300, 780));

    // Drag by the top strip.
    sendMouse(window.get(), QEvent::MouseMove, QPoint(400, 10), Qt::NoButton, Qt::NoButton);
    sendMouse(window.get(), QEvent::MouseButtonPress, QPoint(400, 10), Qt::LeftButton, Qt::LeftButton);
    sendMouse(window.get(), QEvent::MouseMove, QPoint(400, 10), QPoint(520, 140), Qt::NoButton, Qt::LeftButton);
    sendMouse(window.get(), QEvent::MouseButtonRelease, QPoint(400, 10), QPoint(520, 140), Qt::LeftButton,
              Qt::NoButton);
    QCOMPARE(window->pos(), QPoint(120, 130));

    // A press below the strip drags nothing.
    sendMouse(window.get(), QEvent::MouseButtonPress, QPoint(400, 30), Qt::LeftButton, Qt::LeftButton);
    sendMouse(window.get(), QEvent::MouseMove, QPoint(400, 30), QPoint(700, 400), Qt::NoButton, Qt::LeftButton);
    sendMouse(window.get(), QEvent::MouseButtonRelease, QPoint(400, 30), QPoint(700, 400), Qt::LeftButton,
              Qt::NoButton);
    QCOMPARE(window->pos(), QPoint(120, 130));

    // The right band, even in the top strip, resizes.
    const QPoint band(1299, 10);
    sendMouse(window.get(), QEvent::MouseMove, band, Qt::NoButton, Qt::NoButton);
    QCOMPARE(window->cursor().shape(), Qt::SizeHorCursor);
    sendMouse(window.get(), QEvent::MouseButtonPress, band, Qt::LeftButton, Qt::LeftButton);
    sendMouse(window.get(), QEvent::MouseMove, band, window->mapToGlobal(band) + QPoint(51, 0), Qt::NoButton,
              Qt::LeftButton);
    QCOMPARE(window->geometry(), QRect(120, 130, 1350, 780));
    QCOMPARE(window->pos(), QPoint(120, 130));
    sendMouse(window.get(), QEvent::MouseButtonRelease, band, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
