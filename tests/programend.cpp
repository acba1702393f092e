// A child program of tst_shell that is ended from outside, or ends while its
// picture work outlasts it.
//   programend --login signal | desktop
// The program itself (its entry, run from an installed copy): once the login
// face is on the screen, with an information box over it, it prints
// "shown <window id>" and takes the test's lines on stdin (below); the test
// then sends a signal, or with "desktop" the line "die": the desktop session
// ends, as its manager ends a log-out (a save that asks the program to
// commit, then the Die).
//   programend --login released | outlasting
// The same without the box and the lines; then a picture work of the login
// face is held by the kit's gate and the face's close button is pressed, and
// the program prints "quit" as its event loop ends. "released": the gate
// lets go at a line on stdin, the program's wait for its picture work
// lasting until then; "outlasting": the program waits 100 ms only, and the
// work is never let go.
//   programend --run <service address> [nooffer]
// A session's main window, with an information box and the "红包" offer
// (which, modal, keeps the window system's close away: not with "nooffer")
// over it, and a print report on its way (its answer held by the test's
// service): prints "reporting" once the report is sent and takes the test's
// lines; "ending" when the window's close road begins, at the test's signal,
// or at the line "die", "close" (its close button pressed) or "wmclose"
// (closed as the window system closes it).
// In every way, once its application stands, the program writes one print-log
// row through each deliverable's store ("programend" as its waybill number,
// "program" and "library" as its courier), for the test to find in the file
// alone once the program has ended.
// The test's lines: "write" writes one more row through each store
// ("program-late", "library-late") and answers "written"; "die" ends the
// desktop session; "box" shows one more information box and answers "box
// shown"; "windows" answers "windows: " and the windows it shows, the main
// window with "(<its cover's words>)" while it says it is ending. As its stores settle at the end, the program prints
// "settling, shown: " and the windows it still shows.
// Its stores wait for another process's locks far longer than any row lasts,
// so an end that waits on a reader never ends within the row.
//   programend --start nolock | locks
// The program's start (its entry, run from an installed copy), with every
// file lock refused as a share without a lock manager refuses it ("nolock"),
// or as the system gives them ("locks"): a box the start shows is answered,
// and printed as "box <title>|<text>", then what its label shows a reader as
// "shows <text>" (its line breaks written "\n"); should the login face come
// instead, it prints "started" and ends with 3. The start's own exit status
// is the child's.
//   programend --read <store>
// Another process reading the store: prints "reading" once its read is
// under way, and ends the read and itself at a line on stdin.
#include "control_base/TitleWidget.h"
#include "control_base/cmessagebox.h"
#include "desktopend.h"
#include "HomePage/homepageactivity.h"
#include "HttpBase/networkcookie.h"
#include "desktopsession.h"
#include "lockrefusal.h"
#include "login/menurights.h"
#include "pagetable.h"
#include "picturegate.h"
#include "picturework.h"
#include "platformfakes.h"
#include "printerManage/printruns.h"
#include "printlog.h"
#include "printstores.h"
#include "public/DB/sqloperation.h"
#include "securitylibrary.h"
#include "startup.h"
#include "waits.h"
#include "widget.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

const char* loginMode = "";
TestKit::PictureGate* gate = nullptr;

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

QWidget* shownLoginFace()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("ZORVA::gui::LoginView") && window->isVisible() && window->windowHandle()
            && window->windowHandle()->isExposed())
            return window;
    }
    return nullptr;
}

// Written through the program's store and through the print library's, each
// with connections of its own.
void writeToTheStores(const QString& suffix = QString())
{
    const QVariantList values{QStringLiteral("programend-program") + suffix, QStringLiteral("program") + suffix,
                              QStringLiteral("programend")};
    QList<QSqlRecord> rows;
    const int own = ZORVA::sql::sqlOperation::GetInstance()->exec(
        QStringLiteral("insert into t_printrecord (ID, COMPNAME, EXPRESSNUM) values (?, ?, ?)"), values, rows);
    ZORVA::Print::PrintLogRow row;
    row.courier = QStringLiteral("library") + suffix;
    row.waybillNumber = QStringLiteral("programend");
    const int library = ZORVA::Print::PrintLog::write(row);
    if (own < 0 || library < 0)
        say("not written");
}

// No store gives up on another process's lock within a row.
void storesWaitLong()
{
    const int day = 24 * 3600 * 1000;
    ZORVA::sql::setBusyTimeoutForTesting(day);
    ZORVA::Print::setPrintStoresBusyTimeoutForTesting(day);
}

// What the program still shows as its stores settle.
void tellShownAtTheSettle()
{
    ZORVA::startup::setSettleGateForTesting([] {
        QStringList shown;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                shown << QString::fromLatin1(window->metaObject()->className()) + QLatin1Char(' ')
                             + window->windowTitle();
        }
        std::printf("settling, shown: %s\n", qPrintable(shown.join(QStringLiteral(", "))));
        std::fflush(stdout);
    });
}

// An information box over the window, standing as the end comes.
void showABox(QWidget* window)
{
    auto* box = new ZORVA::gui::CMessageBox(QStringLiteral("信息提示"), QStringLiteral("programend"), 0, window);
    box->setModal(false);
    box->show();
}

ZORVA::gui::Widget* mainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<ZORVA::gui::Widget*>(window))
            return main;
    }
    return nullptr;
}

// The windows shown, by class; the main window with its cover's words while
// the cover is up.
QString shownWindows()
{
    QStringList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QString entry = QString::fromLatin1(window->metaObject()->className());
        const auto* cover = window->findChild<QLabel*>(QStringLiteral("m_endingWord"));
        if (cover && cover->isVisible())
            entry += QStringLiteral(" (") + cover->text() + QLatin1Char(')');
        shown << entry;
    }
    return shown.join(QStringLiteral(", "));
}

// The test's lines, each taken in the GUI thread. Read from the descriptor,
// not through stdin's stream: the end's flush of every stream would wait
// for the stream's lock while this read holds it.
void takeTheTestsLines()
{
    std::thread([] {
        QByteArray taken;
        char bytes[256];
        ssize_t got = 0;
        while ((got = ::read(STDIN_FILENO, bytes, sizeof bytes)) > 0 || (got < 0 && errno == EINTR)) {
            taken.append(bytes, int(qMax<ssize_t>(got, 0)));
            for (int end = taken.indexOf('\n'); end >= 0; end = taken.indexOf('\n')) {
                const QString command = QString::fromLatin1(taken.left(end));
                taken.remove(0, end + 1);
                QMetaObject::invokeMethod(qApp, [command] {
                    if (command == QLatin1String("write")) {
                        writeToTheStores(QStringLiteral("-late"));
                        say("written");
                    } else if (command == QLatin1String("die")) {
                        TestKit::DesktopSession::save(true);
                        TestKit::DesktopSession::die();
                    } else if (command == QLatin1String("close")) {
                        if (auto* title = mainWindow() ? mainWindow()->findChild<CTitleWidget*>() : nullptr)
                            if (auto* button = title->findChild<QPushButton*>(QStringLiteral("closeButton")))
                                button->click();
                    } else if (command == QLatin1String("wmclose")) {
                        if (mainWindow() && mainWindow()->windowHandle())
                            mainWindow()->windowHandle()->close();
                    } else if (command == QLatin1String("box")) {
                        if (mainWindow())
                            showABox(mainWindow());
                        say("box shown");
                    } else if (command == QLatin1String("windows")) {
                        std::printf("windows: %s\n", qPrintable(shownWindows()));
                        std::fflush(stdout);
                    }
                }, Qt::QueuedConnection);
            }
        }
    }).detach();
}

// Runs as the program's application is made, before its event loop.
void watchTheLoginFace()
{
    auto* look = new QTimer(qApp);
    QObject::connect(look, &QTimer::timeout, qApp, [look] {
        QWidget* face = shownLoginFace();
        if (!face)
            return;
        look->stop();
        writeToTheStores();
        const bool ended = std::strcmp(loginMode, "signal") == 0 || std::strcmp(loginMode, "desktop") == 0;
        if (ended)
            showABox(face);
        std::printf("shown %llu\n", static_cast<unsigned long long>(face->winId()));
        std::fflush(stdout);
        if (ended) {
            takeTheTestsLines();
            return;
        }
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { say("quit"); });
        ZORVA::Print::pictureWork(face, [] { return ZORVA::Print::DecodedPicture(); },
                                  [](const ZORVA::Print::DecodedPicture&) {});
        // Closed once the work stands in the gate, as a long decode would.
        auto* held = new QTimer(qApp);
        QObject::connect(held, &QTimer::timeout, face, [held, face] {
            if (gate->entered() < 1)
                return;
            held->stop();
            if (auto* close = face->findChild<QPushButton*>(QStringLiteral("m_closeButton")))
                close->click();
        });
        held->start(10);
    });
    look->start(20);
}

int login(int argc, char* argv[])
{
    loginMode = argv[2];
    // No security library: no box over the login face.
    static TestKit::FakeSecurityLibrary library;
    ZORVA::platform::SecurityLibrary::setInstance(&library);
    if (std::strcmp(loginMode, "signal") != 0 && std::strcmp(loginMode, "desktop") != 0) {
        gate = new TestKit::PictureGate;
        const bool outlasting = std::strcmp(loginMode, "outlasting") == 0;
        ZORVA::Print::setPictureClosingWaitForTesting(outlasting ? 100 : TestKit::kWorkWaitMs);
        if (!outlasting) {
            std::thread([] {
                std::string line;
                std::getline(std::cin, line);
                gate->release();
            }).detach();
        }
    }
    storesWaitLong();
    tellShownAtTheSettle();
    qAddPreRoutine(watchTheLoginFace);
    return qMain(argc, argv);
}

// What a box's label shows a reader: the text its document renders where the
// label reads its text as markup, else the text as it stands.
QString shownText(const QMessageBox* box)
{
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return QStringLiteral("(no label)");
    if (const auto* rendered = label->findChild<QTextDocument*>())
        return rendered->toPlainText();
    return label->text();
}

// Runs as the program's application is made: answers the start's box.
void answerTheStartsBox()
{
    auto* look = new QTimer(qApp);
    QObject::connect(look, &QTimer::timeout, qApp, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::printf("box %s|%s\nshows %s\n", qPrintable(box->windowTitle()), qPrintable(box->text()),
                        qPrintable(shownText(box).replace(QLatin1Char('\n'), QLatin1String("\\n"))));
            std::fflush(stdout);
            box->accept();
        } else if (shownLoginFace()) {
            say("started");
            std::_Exit(3);
        }
    });
    look->start(20);
}

int start(int argc, char* argv[])
{
    if (std::strcmp(argv[2], "nolock") == 0)
        TestKit::refuseLocks(ENOLCK);
    qAddPreRoutine(answerTheStartsBox);
    return qMain(argc, argv);
}

// Logs the demo account in at the service, as the login face does, so the
// session's requests are answered; false when no session came.
bool logIn(const QString& base)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(base + QStringLiteral("/loginSystemBs.aspx")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = manager.post(request, QByteArray("userPhone=13800138000&password=demo1234"));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    QList<QNetworkCookie> cookies = reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
    delete reply;
    for (QNetworkCookie& cookie : cookies)
        cookie.setDomain(QStringLiteral("127.0.0.1"));
    ZORVA::Cookie::CookieHolder::GetInstance()->setAllCookies(cookies);
    return !cookies.isEmpty();
}

int run(int argc, char* argv[])
{
    storesWaitLong();
    tellShownAtTheSettle();
    QApplication app(argc, argv);
    ZORVA::startup::takeDesktopEnds();
    if (!logIn(QString::fromLocal8Bit(argv[2])))
        return 2;
    // Pages stand in for the real ones; the window shows once the shop list is in.
    ZORVA::gui::setPlaceholderPagesForTesting(true);
    ZORVA::gui::Widget::setLoadingDelayForTesting([](unsigned int) {});
    ZORVA::gui::Widget window(QStringLiteral("13800138000"));
    ZORVA::gui::MenuRightsMap rights;
    window.setRightMap(&rights);
    auto* title = window.findChild<CTitleWidget*>();
    if (!title)
        return 2;
    QObject::connect(title, &CTitleWidget::closeStarted, [] { say("ending"); });

    // A label printed: its report on its way holds the runs, as a page's does.
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QString::fromLocal8Bit(argv[2]) + QStringLiteral("/doWayBillPrintPrintAction.aspx")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    const int hold = ZORVA::Print::PrintRuns::instance()->reportOnItsWay(&manager);
    QNetworkReply* reply = manager.post(request, QByteArray("ids=88004&flag=1"));
    QObject::connect(reply, &QNetworkReply::finished, [reply, hold] {
        reply->deleteLater();
        ZORVA::Print::PrintRuns::instance()->release(hold);
    });
    writeToTheStores();
    // Once the window shows: a box over it, and the offer as a page shows it,
    // over the pages, which the end disables.
    auto* look = new QTimer(qApp);
    const bool offered = argc < 4 || std::strcmp(argv[3], "nooffer") != 0;
    QObject::connect(look, &QTimer::timeout, &window, [look, &window, offered] {
        if (!window.isVisible() || !window.isEnabled())
            return;
        look->stop();
        showABox(&window);
        if (offered) {
            auto* offer = new ZORVA::HomePage::HomePageActivity(window.findChild<QStackedWidget*>());
            offer->show();
        }
        say("reporting");
        takeTheTestsLines();
    });
    look->start(20);
    return ZORVA::startup::runEventLoop();
}

int readTheStore(const char* file)
{
    bool reading = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(QString::fromLocal8Bit(file));
        QSqlQuery query(db);
        // The read holds the log's frames it sees until it ends.
        if (db.open() && db.transaction() && query.exec(QStringLiteral("select count(*) from t_printrecord"))
            && query.next()) {
            reading = true;
            say("reading");
            std::string line;
            std::getline(std::cin, line);
        }
        query.finish();
        if (reading)
            db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    return reading ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 3 && std::strcmp(argv[1], "--read") == 0) {
        int one = 1;
        QCoreApplication app(one, argv);
        return readTheStore(argv[2]);
    }
    if (argc >= 3 && std::strcmp(argv[1], "--login") == 0)
        return login(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--run") == 0)
        return run(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--start") == 0)
        return start(argc, argv);
    std::fprintf(stderr, "usage: programend --login signal|desktop|released|outlasting\n"
                         "       programend --run <service address> [nooffer]\n"
                         "       programend --start nolock|locks\n"
                         "       programend --read <store>\n");
    return 2;
}
