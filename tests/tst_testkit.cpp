// The test kit itself, where a fault in it would mislead every later suite.
#include "HttpBase/httpbase.h"
#include "HttpBase/securepost.h"

#include "appwatch.h"
#include "fakeservice.h"
#include "modalanswerer.h"
#include "testenv.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <functional>
#include <QVBoxLayout>
#include <QElapsedTimer>
#include <QtTest>

#include <cstdio>
#include <memory>

using namespace TestKit;

class TestKitSuite : public QObject
{
    Q_OBJECT

private slots:
    void recordsEveryPartOfARequest();
    void quietSeesLateRequests_data();
    void quietSeesLateRequests();
    void rowsFitTheWatchdog();
    void scriptedReplies_data();
    void scriptedReplies();
    void queuedReplyGoesFirstThenPersistentOne();
    void delayedReplyWaits();
    void timedOutReplyEndsItsTransfer_data();
    void timedOutReplyEndsItsTransfer();
    void unscriptedActionGetsJsonError();
    void modalAnswererClosesAndRecords();
    void modalAnswererClicksQueuedCaption();
    void modalAnswererFollowsQueuedLink();
    void requestLeftInFlight_data();
    void requestLeftInFlight();
    void watchedBoxes_data();
    void watchedBoxes();
    void testEnvGivesFreshFolderAndRestores();
    void screenshotWritesPng();
    void printsOnlyToItsOwnQueue_data();
    void printsOnlyToItsOwnQueue();
    void conditionWaitEndsByTheClock();
    void benchFailingWait();

private:
    QNetworkReply* post(QNetworkAccessManager& manager, const QUrl& url, const QByteArray& body);
};

QNetworkReply* TestKitSuite::post(QNetworkAccessManager& manager, const QUrl& url, const QByteArray& body)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = manager.post(request, body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(TestKit::boundNow(kConditionWaitMs));
    return reply;
}

void TestKitSuite::quietSeesLateRequests_data()
{
    QTest::addColumn<bool>("worker");  // sent by a manager of a worker thread
    QTest::addColumn<int>("lateMs");   // after the first one's answer
    for (const int late : {60, 300}) {
        QTest::addRow("GUI thread, %d ms late", late) << false << late;
        QTest::addRow("worker thread, %d ms late", late) << true << late;
    }
}

// "Nothing more was sent" is looked at where the service takes requests in:
// a second request a little after the first one's answer, from any thread,
// is in before the service counts as quiet.
void TestKitSuite::quietSeesLateRequests()
{
    QFETCH(bool, worker);
    QFETCH(int, lateMs);
    FakeService service;
    service.setJson(QStringLiteral("save"), R"({"RESULT":"success"})");
    QThread thread;
    QObject sender;
    if (worker) {
        sender.moveToThread(&thread);
        thread.start();
    }
    const auto send = [&service](QObject* owner) {
        auto* manager = new QNetworkAccessManager(owner);
        QNetworkRequest request(service.url(QStringLiteral("save")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        manager->post(request, QByteArray("n=2"));
    };
    QNetworkAccessManager manager;
    QNetworkReply* first = post(manager, service.url(QStringLiteral("save")), "n=1");
    first->deleteLater();
    QVERIFY(first->isFinished());
    QTimer::singleShot(lateMs, &sender, [&sender, send] { send(&sender); });

    QVERIFY(service.waitForQuiet());
    const int seen = service.count(QStringLiteral("save"));
    if (worker) {
        QMetaObject::invokeMethod(&sender, [&sender] { qDeleteAll(sender.children()); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    QCOMPARE(seen, 2);
}

void TestKitSuite::recordsEveryPartOfARequest()
{
    FakeService service;
    QNetworkAccessManager manager;
    manager.cookieJar()->setCookiesFromUrl({QNetworkCookie("SID", "abc")}, service.url("x"));
    const QByteArray body = "a=1&b=%26%3D%2B%25&c=中文 空格&d=";
    QNetworkReply* reply = post(manager, service.url(QStringLiteral("queryShopInfo")), body);
    reply->deleteLater();

    QCOMPARE(service.count(), 1);
    const RecordedRequest r = service.last();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path, QStringLiteral("/queryShopInfo.aspx"));
    QCOMPARE(r.action, QStringLiteral("queryShopInfo"));
    QCOMPARE(r.body, body);
    QCOMPARE(r.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(r.header("Content-Length").toInt(), body.size());
    QCOMPARE(r.cookies.value("SID"), QStringLiteral("abc"));
    QCOMPARE(r.keys(), (QStringList{"a", "b", "c", "d"}));
    QCOMPARE(r.field("b"), QStringLiteral("&=+%"));
    QCOMPARE(r.field("c"), QStringLiteral("中文 空格"));
    QCOMPARE(r.field("d"), QString());
}

void TestKitSuite::scriptedReplies_data()
{
    QTest::addColumn<ScriptedReply>("scripted");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("json") << ScriptedReply::json(QByteArray("{\"RESULT\":\"success\"}"))
                          << int(QNetworkReply::NoError) << 200 << QByteArray("{\"RESULT\":\"success\"}");
    QTest::newRow("success helper") << ScriptedReply::success(QJsonObject{{"N", 1}}) << int(QNetworkReply::NoError)
                                    << 200 << QByteArray("{\"DATA\":{\"N\":1},\"RESULT\":\"success\"}");
    QTest::newRow("http 500") << ScriptedReply::httpStatus(500, "boom")
                              << int(QNetworkReply::InternalServerError) << 500 << QByteArray("boom");
    QTest::newRow("dropped") << ScriptedReply::dropped() << int(QNetworkReply::RemoteHostClosedError) << 0
                             << QByteArray();
}

void TestKitSuite::scriptedReplies()
{
    QFETCH(ScriptedReply, scripted);
    QFETCH(int, error);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    FakeService service;
    service.setReply(QStringLiteral("act"), scripted);
    QNetworkAccessManager manager;
    QNetworkReply* reply = post(manager, service.url(QStringLiteral("act")), "x=1");
    QVERIFY(reply->isFinished());
    QCOMPARE(int(reply->error()), error);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    QCOMPARE(reply->readAll(), body);
    reply->deleteLater();
}

void TestKitSuite::queuedReplyGoesFirstThenPersistentOne()
{
    FakeService service;
    service.setJson(QStringLiteral("act"), "{\"n\":\"always\"}");
    service.queueReply(QStringLiteral("act"), ScriptedReply::json(QByteArray("{\"n\":\"once\"}")));
    QNetworkAccessManager manager;
    QByteArray bodies;
    for (int i = 0; i < 2; ++i) {
        QNetworkReply* reply = post(manager, service.url(QStringLiteral("act")), "x");
        bodies += reply->readAll();
        reply->deleteLater();
    }
    QCOMPARE(bodies, QByteArray("{\"n\":\"once\"}{\"n\":\"always\"}"));
}

void TestKitSuite::delayedReplyWaits()
{
    FakeService service;
    service.setReply(QStringLiteral("slow"), ScriptedReply::json(QByteArray("{}")).delayed(300));
    QNetworkAccessManager manager;
    QElapsedTimer timer;
    timer.start();
    QNetworkReply* reply = post(manager, service.url(QStringLiteral("slow")), "x");
    QVERIFY(reply->isFinished());
    QVERIFY(timer.elapsed() >= 280);
    QCOMPARE(reply->readAll(), QByteArray("{}"));
    reply->deleteLater();
}

void TestKitSuite::timedOutReplyEndsItsTransfer_data()
{
    QTest::addColumn<int>("timeoutMs");  // the request's transfer time-out; 0: none
    QTest::newRow("with a time-out") << kWorkWaitMs;
    QTest::newRow("without one") << 0;
}

// The service has the request, then the client's transfer ends as its
// time-out ends it, long before the time-out's time; a transfer without one
// is left waiting.
void TestKitSuite::timedOutReplyEndsItsTransfer()
{
    QFETCH(int, timeoutMs);
    FakeService service;
    service.setReply(QStringLiteral("act"), ScriptedReply::timedOut());
    QNetworkAccessManager manager;
    QNetworkRequest request(service.url(QStringLiteral("act")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(timeoutMs);
    std::unique_ptr<QNetworkReply> reply(manager.post(request, "x=1"));
    QVERIFY(service.waitForRequests(1));
    if (timeoutMs > 0) {
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        QCOMPARE(ZORVA::Client::transferFailureText(reply.get()), QStringLiteral("服务器响应超时，请稍后重试！"));
    } else {
        // The end is handed over at the next turn: none comes.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!reply->isFinished());
    }
    QCOMPARE(service.count(), 1);
}

void TestKitSuite::unscriptedActionGetsJsonError()
{
    FakeService service;
    QNetworkAccessManager manager;
    QNetworkReply* reply = post(manager, service.url(QStringLiteral("nothing")), "x");
    const QJsonObject obj = QJsonDocument::fromJson(reply->readAll()).object();
    QCOMPARE(obj.value("RESULT").toString(), QStringLiteral("error"));
    reply->deleteLater();
}

// A box of a title and a text, whose "是" accepts it.
static void fillBox(QDialog* dialog, const QString& title, const QString& text)
{
    dialog->setWindowTitle(title);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(title));  // a title label is left out of the text
    layout->addWidget(new QLabel(text));
    auto* buttons = new QDialogButtonBox;
    QPushButton* yes = buttons->addButton(QStringLiteral("是"), QDialogButtonBox::AcceptRole);
    QObject::connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);
    layout->addWidget(buttons);
}

static QDialog* makeBox(const QString& title, const QString& text)
{
    auto* dialog = new QDialog;
    fillBox(dialog, title, text);
    return dialog;
}

void TestKitSuite::modalAnswererClosesAndRecords()
{
    ModalAnswerer answerer;
    QScopedPointer<QDialog> first(makeBox(QStringLiteral("信息提示"), QStringLiteral("第一条")));
    QScopedPointer<QDialog> second(makeBox(QStringLiteral("提示"), QStringLiteral("第二条")));
    QCOMPARE(first->exec(), int(QDialog::Rejected));
    QCOMPARE(second->exec(), int(QDialog::Rejected));
    QCOMPARE(answerer.count(), 2);
    QCOMPARE(answerer.boxes().at(0).title, QStringLiteral("信息提示"));
    QCOMPARE(answerer.boxes().at(0).text, QStringLiteral("第一条"));
    QCOMPARE(answerer.last().text, QStringLiteral("第二条"));
}

void TestKitSuite::modalAnswererClicksQueuedCaption()
{
    ModalAnswerer answerer;
    answerer.answerNext(QStringLiteral("是"));
    QScopedPointer<QDialog> box(makeBox(QStringLiteral("确认"), QStringLiteral("确定吗？")));
    QCOMPARE(box->exec(), int(QDialog::Accepted));
    QCOMPARE(answerer.last().answer, QStringLiteral("是"));
    // The queue is used up: the next box is closed.
    QScopedPointer<QDialog> again(makeBox(QStringLiteral("确认"), QStringLiteral("再问")));
    QCOMPARE(again->exec(), int(QDialog::Rejected));
}

void TestKitSuite::modalAnswererFollowsQueuedLink()
{
    ModalAnswerer answerer;
    answerer.answerNext(QStringLiteral("不想通知，继续"));
    QScopedPointer<QDialog> box(makeBox(QStringLiteral("通知取件"), QStringLiteral("要通知吗？")));
    auto* link = new QLabel(QStringLiteral("<a href ='NO' style='color:#767676;'>不想通知，继续</a>"), box.data());
    box->layout()->addWidget(link);
    QString followed;
    QObject::connect(link, &QLabel::linkActivated, box.data(), [&](const QString& target) {
        followed = target;
        box->done(7);
    });
    QCOMPARE(box->exec(), 7);
    QCOMPARE(followed, QStringLiteral("NO"));
    QCOMPARE(answerer.last().answer, QStringLiteral("不想通知，继续"));
}

void TestKitSuite::testEnvGivesFreshFolderAndRestores()
{
    const QString cwd = QDir::currentPath();
    const QByteArray home = qgetenv("HOME");
    QString work;
    {
        TestEnv env(QStringLiteral("http://127.0.0.1:1234"));
        work = env.workDir();
        QCOMPARE(QDir::currentPath(), QDir(work).canonicalPath().isEmpty() ? work : QDir(work).canonicalPath());
        QCOMPARE(QDir::homePath(), env.homeDir());
        QSettings settings(QStringLiteral("./config.ini"), QSettings::IniFormat);
        QCOMPARE(settings.value("Path/url").toString(), QStringLiteral("http://127.0.0.1:1234"));
        QVERIFY(!settings.value("Path/publicTemplate").toString().isEmpty());
        for (const char* db : {"DB/user.data", "DB/brova.db"}) {
            QVERIFY(QFileInfo(QString::fromLatin1(db)).isWritable());
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kit"));
            db.setDatabaseName(QStringLiteral("./DB/user.data"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("insert into t_template(template_id) values ('x')")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("kit"));
    }
    QCOMPARE(QDir::currentPath(), cwd);
    QCOMPARE(qgetenv("HOME"), home);
    QVERIFY(!QFileInfo::exists(work));
}

void TestKitSuite::screenshotWritesPng()
{
    QLabel label(QStringLiteral("截图"));
    label.resize(120, 40);
    const QString file = saveScreenshot(&label, QStringLiteral("testkit-label"));
    QImage image(file);
    QCOMPARE(image.size(), label.size() * label.devicePixelRatioF());
}

// Three tests run in a child process, the kit's watch installed as in every
// suite: the first ends with a request of a client that outlives it (as the
// program's shop cache does) still on its way; the second meets its end; the
// third shows the run goes on.
class LeftInFlight : public QObject
{
    Q_OBJECT
public:
    explicit LeftInFlight(const QString& server)
        : m_server(server)
    {
    }

private slots:
    void leavesARequest();
    void meetsItsEnd();
    void goesOn();

private:
    const QString m_server;
    ZORVA::Client::CHttpBase m_client;
    QString m_endedIn;  // the test that ran when the request ended
};

void LeftInFlight::leavesARequest()
{
    const auto ended = [this] { m_endedIn = QString::fromLatin1(QTest::currentTestFunction()); };
    connect(&m_client, &ZORVA::Client::CHttpBase::signReadDatas, this, ended);
    connect(&m_client, &ZORVA::Client::CHttpBase::signRequestFailed, this, ended);
    if (m_server == QLatin1String("gone at once")) {
        // A server that goes with the test, its connections cut.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        m_client.startRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/queryShopInfo.aspx").arg(server.serverPort())),
                              QString(), QStringLiteral("queryShopInfo"));
        QTRY_VERIFY(server.hasPendingConnections());
        QTcpSocket* socket = server.nextPendingConnection();
        QTRY_VERIFY(socket->bytesAvailable() > 0);
        return;
    }
    FakeService service;
    service.setReply(QStringLiteral("queryShopInfo"),
                     m_server == QLatin1String("never answered")
                         ? ScriptedReply::silent()
                         : ScriptedReply::success(QJsonObject()).heldUntil([] { return false; }));
    m_client.startRequest(service.url(QStringLiteral("queryShopInfo")), QString(), QStringLiteral("queryShopInfo"));
    QVERIFY(service.waitForRequests(1));
}

void LeftInFlight::meetsItsEnd()
{
    QTRY_VERIFY(!m_endedIn.isEmpty());
    qInfo("ended in %s", qPrintable(m_endedIn));
}

void LeftInFlight::goesOn()
{
    QVERIFY(!QApplication::activeModalWidget());
}

void TestKitSuite::requestLeftInFlight_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QStringList>("failed");
    QTest::addColumn<QString>("endedIn");
    // The failure meets the next test: its box fails that test, by name, and
    // the run goes on.
    QTest::newRow("server gone at once") << "gone at once" << QStringList{"meetsItsEnd"} << "meetsItsEnd";
    // The fake service answers before it goes: nothing reaches the next test.
    QTest::newRow("held reply") << "held" << QStringList() << "leavesARequest";
    // A request never to be answered ends as the service goes, in the test
    // that left it: its box fails that one.
    QTest::newRow("never answered") << "never answered" << QStringList{"leavesARequest"} << "leavesARequest";
}

namespace {
// A run of this suite's own child suites, as its output tells it.
struct ChildRun
{
    bool ended = false;  // false: held past the bound, and killed
    int exitCode = -1;
    QString log;
    QStringList passed;  // the test functions, the start and end left out
    QStringList failed;
    QString reported;  // what the failures said
};

// The child suite the variable picks, the rows the arguments name.
ChildRun runChild(const QString& variable, const QString& value, const QStringList& arguments = QStringList(),
                  int boundMs = kWorkWaitMs, const QStringList& settings = QStringList())
{
    qRegisterMetaType<QProcess::ExitStatus>();
    ChildRun run;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, value);
    for (const QString& setting : settings)
        environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QSignalSpy finished(&child, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    child.start(QCoreApplication::applicationFilePath(), arguments);
    run.ended = finished.wait(TestKit::boundNow(boundMs));
    if (!run.ended) {
        child.kill();
        child.waitForFinished(TestKit::boundNow(kWorkWaitMs));
    }
    run.exitCode = child.exitCode();
    run.log = QString::fromUtf8(child.readAll());
    static const QRegularExpression result(QStringLiteral(R"(^(PASS|FAIL!)\s+: \w+::(\w+)\([^)]*\)\s*(.*)$)"));
    for (const QString& line : run.log.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = result.match(line);
        if (!match.hasMatch() || match.captured(2) == QLatin1String("initTestCase")
            || match.captured(2) == QLatin1String("cleanupTestCase"))
            continue;
        if (match.captured(1) == QLatin1String("PASS")) {
            run.passed << match.captured(2);
        } else {
            run.failed << match.captured(2);
            run.reported += match.captured(3);
        }
    }
    return run;
}
} // namespace

// Each wait of a row gets a share of what is left of the function's time,
// so rows that all run out their waits (a minute each) fail by name under a
// watchdog of 20 s, and the suite goes on with its next function.
void TestKitSuite::rowsFitTheWatchdog()
{
    const ChildRun run = runChild(QStringLiteral("TESTKIT_ROWS_AND_WATCHDOG"), QStringLiteral("1"), {},
                                  kConditionWaitMs, {QStringLiteral("QTEST_FUNCTION_TIMEOUT=20000")});
    QVERIFY2(run.ended, qPrintable(QStringLiteral("the run was held:\n") + run.log));
    QCOMPARE(run.failed, QStringList() << "everyRowRunsOut" << "everyRowRunsOut" << "everyRowRunsOut" << "everyRowRunsOut");
    QCOMPARE(run.passed, QStringList{QStringLiteral("after")});
    QCOMPARE(run.exitCode, 4);
}

void TestKitSuite::requestLeftInFlight()
{
    QFETCH(QString, server);
    QFETCH(QStringList, failed);
    QFETCH(QString, endedIn);
    const ChildRun run = runChild(QStringLiteral("TESTKIT_LEFT_IN_FLIGHT"), server);
    QVERIFY2(run.ended, qPrintable(QStringLiteral("the run was held:\n") + run.log));
    QVERIFY2(run.failed == failed, qPrintable(run.log));
    QCOMPARE(run.passed.size() + run.failed.size(), 3);
    QCOMPARE(run.exitCode, failed.size());
    QVERIFY2(run.log.contains(QStringLiteral("ended in ") + endedIn), qPrintable(run.log));
    // The box is named: the client's title and what failed.
    if (!failed.isEmpty())
        QVERIFY2(run.reported.contains(QStringLiteral("a modal window was left with nobody to answer it: \"信息提示\"")),
                 qPrintable(run.log));
}

// Run in a child process under a short watchdog: every row of a function
// runs out its wait, and a function follows.
class RowsAndWatchdog : public QObject
{
    Q_OBJECT

private slots:
    void everyRowRunsOut_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 1; row <= 4; ++row)
            QTest::addRow("row %d", row) << row;
    }
    void everyRowRunsOut()
    {
        const int never = 0;
        QTRY_VERIFY(never == 1);
    }
    void after() { QVERIFY(true); }
};

// Run in a child process, the kit's watch installed as in every suite:
// boxes the answerer answers only after the GUI thread was held past the
// watch's grace, boxes nobody answers, and boxes its answer does not end.
class WatchedBoxes : public QObject
{
    Q_OBJECT

private slots:
    void answeredLate_data();
    void answeredLate();
    void answeredAgain();
    void askedForever();
    void leftUnanswered_data();
    void leftUnanswered();
    void answeredButStays_data();
    void answeredButStays();
};

namespace {
// A box that will not be closed, as one busy with its work may refuse.
class RefusingBox : public QDialog
{
public:
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};
} // namespace

void WatchedBoxes::answeredLate_data()
{
    QTest::addColumn<bool>("beneath");  // under another box, answered first
    // The answerer's first turn comes after the watch's.
    QTest::newRow("alone") << false;
    // The turn that answers the upper box is the one in which the watch looks
    // at this one.
    QTest::newRow("beneath another") << true;
}

void WatchedBoxes::answeredLate()
{
    QFETCH(bool, beneath);
    ModalAnswerer answerer;
    answerer.setEnabled(false);  // its turns start once the boxes stand
    QScopedPointer<QDialog> lower(makeBox(QStringLiteral("信息提示"), QStringLiteral("先来的")));
    QScopedPointer<QDialog> upper(makeBox(QStringLiteral("信息提示"), QStringLiteral("后来的")));
    // The GUI thread held past the grace, as a loaded machine holds it.
    const auto hold = [&answerer, beneath] {
        if (beneath)
            answerer.setEnabled(true);
        QTest::qSleep(AppWatch::kGraceMs + 200);
        if (!beneath)
            answerer.setEnabled(true);
    };
    if (beneath) {
        QTimer::singleShot(0, upper.data(), [&upper, hold] {
            QTimer::singleShot(0, upper.data(), hold);
            upper->exec();
        });
    } else {
        QTimer::singleShot(0, lower.data(), hold);
    }
    QCOMPARE(lower->exec(), int(QDialog::Rejected));
    QCOMPARE(answerer.count(), beneath ? 2 : 1);
}

// A short run of the same box, each opened again once the code beneath it
// has had its turn of the loop: each one a box of its own, answered.
void WatchedBoxes::answeredAgain()
{
    ModalAnswerer answerer;
    int boxes = 0;
    for (; boxes < AppWatch::kAskedAgainLimit - 1; ++boxes) {
        QScopedPointer<QDialog> box(makeBox(QStringLiteral("信息提示"), QStringLiteral("又来一个")));
        QCOMPARE(box->exec(), int(QDialog::Rejected));
        // A queued call, as a reply's, reaches the code beneath before the next.
        QMetaObject::invokeMethod(this, [] {}, Qt::QueuedConnection);
        QCoreApplication::sendPostedEvents();
    }
    QCOMPARE(answerer.count(), boxes);
}

// Asked again after each answer, a turn of the loop between, as a page that
// asks once more whatever the answer, while the row waits for something
// else: the row's wait ends once the watch names the question.
void WatchedBoxes::askedForever()
{
    ModalAnswerer answerer;
    QObject asker;
    std::function<void()> ask;
    ask = [&ask, &asker] {
        QScopedPointer<QDialog> box(makeBox(QStringLiteral("信息提示"), QStringLiteral("又来一个")));
        box->exec();
        QTimer::singleShot(0, &asker, ask);
    };
    QTimer::singleShot(0, &asker, ask);
    QVERIFY(TestKit::waitFor([&answerer] { return answerer.count() < 0; }, kWorkWaitMs));
}

void WatchedBoxes::leftUnanswered_data()
{
    QTest::addColumn<QString>("answerer");
    QTest::newRow("no answerer") << "none";
    QTest::newRow("answerer disabled") << "disabled";
    // Its answer's click opens the box: its next turn comes only after it.
    QTest::newRow("opened by the answer") << "answering";
}

void WatchedBoxes::leftUnanswered()
{
    QFETCH(QString, answerer);
    std::unique_ptr<ModalAnswerer> boxes;
    if (answerer != QLatin1String("none"))
        boxes = std::make_unique<ModalAnswerer>();
    if (answerer == QLatin1String("disabled"))
        boxes->setEnabled(false);
    QScopedPointer<QDialog> left(makeBox(QStringLiteral("无人应答"), QStringLiteral("没有人回答的框")));
    if (answerer == QLatin1String("answering")) {
        boxes->answerNext(QStringLiteral("是"));
        QScopedPointer<QDialog> asking(makeBox(QStringLiteral("确认"), QStringLiteral("打开下一个吗？")));
        connect(asking->findChild<QPushButton*>(), &QPushButton::clicked, left.data(), [&left] { left->exec(); });
        asking->exec();
    } else {
        left->exec();
    }
}

void WatchedBoxes::answeredButStays_data()
{
    QTest::addColumn<QString>("box");
    // Its answer opens it again, a new box each time, until it is closed.
    QTest::newRow("opened again by each answer") << "again";
    QTest::newRow("refuses its rejection") << "refusing";
    QTest::newRow("left open by its answer's click") << "clicked";
}

void WatchedBoxes::answeredButStays()
{
    QFETCH(QString, box);
    ModalAnswerer answerer;
    const QString title = QStringLiteral("不肯走");
    const QString text = QStringLiteral("回答了还在的框");
    if (box == QLatin1String("again")) {
        answerer.answerBoxesWith({QStringLiteral("QDialog")}, {QStringLiteral("是")});
        for (;;) {
            QScopedPointer<QDialog> again(makeBox(title, text));
            if (again->exec() != QDialog::Accepted)
                break;
        }
    } else if (box == QLatin1String("refusing")) {
        RefusingBox refusing;
        fillBox(&refusing, title, text);
        refusing.exec();
    } else {
        answerer.answerNext(QStringLiteral("是"));
        QScopedPointer<QDialog> clicked(makeBox(title, text));
        clicked->findChild<QPushButton*>()->disconnect(clicked.data());
        clicked->exec();
    }
}

void TestKitSuite::watchedBoxes_data()
{
    QTest::addColumn<QString>("row");   // the child's row
    QTest::addColumn<QString>("left");  // what its failure says; empty: it passes
    QTest::newRow("answered late, alone") << "answeredLate:alone" << "";
    QTest::newRow("answered late, beneath another") << "answeredLate:beneath another" << "";
    QTest::newRow("a short run of one box, the loop turned between") << "answeredAgain" << "";
    const QString askedAgain = QStringLiteral("a modal window is asked again after each answer (%1 times in a row): ")
                                   .arg(AppWatch::kAskedAgainLimit);
    QTest::newRow("asked again after each answer, the loop turned between")
        << "askedForever" << askedAgain + QStringLiteral("\"信息提示\" 又来一个");
    const QString left = QStringLiteral("a modal window was left with nobody to answer it: \"无人应答\" 没有人回答的框");
    QTest::newRow("no answerer") << "leftUnanswered:no answerer" << left;
    QTest::newRow("answerer disabled") << "leftUnanswered:answerer disabled" << left;
    QTest::newRow("opened by the answer") << "leftUnanswered:opened by the answer" << left;
    const QString stays = QStringLiteral("\"不肯走\" 回答了还在的框");
    QTest::newRow("opened again by each answer") << "answeredButStays:opened again by each answer"
                                                 << askedAgain + stays;
    QTest::newRow("refuses its rejection") << "answeredButStays:refuses its rejection"
                                           << "a modal window stays open after its answer: " + stays;
    QTest::newRow("left open by its answer's click") << "answeredButStays:left open by its answer's click"
                                                     << "a modal window stays open after its answer: " + stays;
}

// A box the answerer answers never fails its row, however late its turn; one
// nobody answers, one its answer does not end, or one asked again and again,
// fails it once by name, and the run goes on: its row's waits (the work
// bound) end with the failure, well within the bound the run is given here.
void TestKitSuite::watchedBoxes()
{
    QFETCH(QString, row);
    QFETCH(QString, left);
    const ChildRun run =
        runChild(QStringLiteral("TESTKIT_WATCHED_BOXES"), QStringLiteral("1"), {row}, kConditionWaitMs);
    QVERIFY2(run.ended, qPrintable(QStringLiteral("the run was held:\n") + run.log));
    const QString function = row.section(QLatin1Char(':'), 0, 0);
    if (left.isEmpty()) {
        QVERIFY2(run.failed.isEmpty() && run.passed == QStringList{function}, qPrintable(run.log));
    } else {
        // The wait the failure ended fails the row too.
        QStringList failed = run.failed;
        failed.removeDuplicates();
        QVERIFY2(run.passed.isEmpty() && failed == QStringList{function}, qPrintable(run.log));
        QVERIFY2(run.reported.contains(left), qPrintable(run.log));
        QVERIFY2(run.log.count(QStringLiteral("a modal window ")) == 1, qPrintable(run.log));
    }
}

namespace {
// A CUPS queue of another checkout (or anyone's), empty when there is none.
QString anotherQueue()
{
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        if (name != ownPrintQueue())
            return name;
    return QString();
}
} // namespace

// A suite started however the caller likes: where "the default printer"
// takes a print, whatever the environment said.
void TestKitSuite::printsOnlyToItsOwnQueue_data()
{
    QTest::addColumn<QStringList>("set");  // NAME=value, as the caller started the run
    QTest::addColumn<bool>("userDefault");  // the user chose another queue as the default

    const QString other = anotherQueue().isEmpty() ? QStringLiteral("TallowdeskPDF-00000000") : anotherQueue();
    QTest::newRow("bare run") << QStringList() << false;
    QTest::newRow("the user's default") << QStringList() << true;
    QTest::newRow("PRINTER of another") << QStringList{"PRINTER=" + other} << false;
    QTest::newRow("LPDEST of another") << QStringList{"LPDEST=" + other} << false;
}

void TestKitSuite::printsOnlyToItsOwnQueue()
{
    QFETCH(QStringList, set);
    QFETCH(bool, userDefault);
    TestEnv env;
    const QString other = anotherQueue();
    if (userDefault) {
        if (other.isEmpty())
            QSKIP("CUPS has no queue but this checkout's to be chosen as the default");
        env.writeFile(QStringLiteral("home/.cups/lpoptions"), "Default " + other.toUtf8() + '\n');
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"PRINTER", "LPDEST", "TALLOWDESK_TEST_PRINTER", "TALLOWDESK_TEST_PDF_DIR"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("HOME"), env.homeDir());
    environment.insert(QStringLiteral("TESTKIT_PRINT_PROBE"), QStringLiteral("1"));
    for (const QString& setting : set)
        environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(TestKit::boundNow(kWorkWaitMs)));
    QCOMPARE(child.exitCode(), 0);
    const QString printer = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    // This checkout's queue, or none at all when it has not been made.
    QVERIFY2(printer == QLatin1String("default: ") + ownPrintQueue() || printer == QLatin1String("default:"),
             qPrintable(printer));
}

namespace {
// Every turn of the event loop is busy a long while, as on a loaded machine,
// while the busy timer stands.
class BusyTurns
{
public:
    BusyTurns()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ++m_turns;
            QTest::qSleep(200);
        });
        m_timer.start();
    }
    int turns() const { return m_turns; }
    void stop() { m_timer.stop(); }

private:
    QTimer m_timer;
    int m_turns = 0;
};
} // namespace

// A wait on a condition waits: a condition that comes true only once a
// timer has fired three times, a real while after the wait began, is met
// within the kit's bound however slow the machine (a wait that never waited
// would turn the loop once at most, and see one firing at most). And it is
// bounded by the clock, not by a count of turns: with every turn of the loop
// held 200 ms, a second's wait looks at its condition a handful of times
// before it fails (a wait counting 50 ms steps would look twenty times and
// more, and pass).
void TestKitSuite::conditionWaitEndsByTheClock()
{
    {
        QTimer ticker;
        ticker.setInterval(100);
        int ticks = 0;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start();
        QTRY_VERIFY(ticks >= 3);
    }
    BusyTurns busy;
    int looks = 0;
    QEXPECT_FAIL("", "the bound passes before the condition's twentieth look", Continue);
    QTRY_VERIFY_WITH_TIMEOUT(++looks >= 20, 1000);
}

// How long the kit's failing wait of a second lasts while every turn of the
// loop is held 200 ms: its bound, and at most the turn under way past it.
void TestKitSuite::benchFailingWait()
{
    BusyTurns busy;
    const int bound = 1000;
    int looks = 0;
    QElapsedTimer clock;
    clock.start();
    QEXPECT_FAIL("", "nothing meets the condition", Continue);
    QTRY_VERIFY_WITH_TIMEOUT(++looks < 0, bound);
    const qint64 waited = clock.elapsed();
    busy.stop();
    std::printf("the kit's failing wait of %d ms ended after %lld ms, over %d busy turns and %d looks\n", bound,
                static_cast<long long>(waited), busy.turns(), looks);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Where a print to the default printer goes, for printsOnlyToItsOwnQueue.
    if (qEnvironmentVariableIsSet("TESTKIT_PRINT_PROBE")) {
        const QPrinter printer;
        std::printf("default: %s\n", qPrintable(printer.printerName()));
        return 0;
    }
    QTEST_SET_MAIN_SOURCE_PATH
    const QString leftInFlight = qEnvironmentVariable("TESTKIT_LEFT_IN_FLIGHT");
    if (!leftInFlight.isEmpty()) {
        LeftInFlight suite(leftInFlight);
        return QTest::qExec(&suite, argc, argv);
    }
    if (qEnvironmentVariableIsSet("TESTKIT_ROWS_AND_WATCHDOG")) {
        RowsAndWatchdog suite;
        return QTest::qExec(&suite, argc, argv);
    }
    if (qEnvironmentVariableIsSet("TESTKIT_WATCHED_BOXES")) {
        WatchedBoxes suite;
        return QTest::qExec(&suite, argc, argv);
    }
    TestKitSuite suite;
    return QTest::qExec(&suite, argc, argv);
}
#include "tst_testkit.moc"
