// A child program of tst_shell that is ended from outside, or ends while its
// picture work outlasts it.
//   programend --login signal | desktop
// The program itself (its entry, run from an installed copy): once the login
// face is on the screen it prints "shown <window id>" and waits for the
// signal the test sends; with "desktop" the desktop session ends then, as
// its manager ends a log-out (below).
//   programend --login released | outlasting
// The same; then a picture work of the login face is held by the kit's gate
// and the face's close button is pressed, and the program prints "quit" as
// its event loop ends. "released": the gate lets go at a line on stdin, the
// program's wait for its picture work lasting until then; "outlasting": the
// program waits 100 ms only, and the work is never let go.
//   programend --run <service address> [desktop]
// A session's main window with a print report on its way (its answer held by
// the test's service): prints "reporting" once the report is sent and
// "ending" when the window's close road begins, at the test's signal; with
// "desktop", when the desktop session ends, as its manager ends a log-out:
// a save that asks the program to commit, then the Die.
// In every way, once its application stands, the program writes one print-log
// row through each deliverable's store ("programend" as its waybill number,
// "program" and "library" as its courier), for the test to find in the file
// alone once the program has ended.
#include "control_base/TitleWidget.h"
#include "desktopend.h"
#include "desktopsession.h"
#include "picturegate.h"
#include "picturework.h"
#include "platformfakes.h"
#include "printerManage/printruns.h"
#include "printlog.h"
#include "public/DB/sqloperation.h"
#include "securitylibrary.h"
#include "startup.h"
#include "waits.h"
#include "widget.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QSqlRecord>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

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
void writeToTheStores()
{
    const QVariantList values{QStringLiteral("programend-program"), QStringLiteral("program"),
                              QStringLiteral("programend")};
    QList<QSqlRecord> rows;
    const int own = ZORVA::sql::sqlOperation::GetInstance()->exec(
        QStringLiteral("insert into t_printrecord (ID, COMPNAME, EXPRESSNUM) values (?, ?, ?)"), values, rows);
    ZORVA::Print::PrintLogRow row;
    row.courier = QStringLiteral("library");
    row.waybillNumber = QStringLiteral("programend");
    const int library = ZORVA::Print::PrintLog::write(row);
    if (own < 0 || library < 0)
        say("not written");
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
        std::printf("shown %llu\n", static_cast<unsigned long long>(face->winId()));
        std::fflush(stdout);
        if (std::strcmp(loginMode, "signal") == 0)
            return;
        if (std::strcmp(loginMode, "desktop") == 0) {
            QTimer::singleShot(0, [] {
                TestKit::DesktopSession::save(true);
                TestKit::DesktopSession::die();
            });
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
    qAddPreRoutine(watchTheLoginFace);
    return qMain(argc, argv);
}

int run(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ZORVA::startup::takeDesktopEnds();
    ZORVA::gui::Widget window(QStringLiteral("13800138000"));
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
    say("reporting");
    if (argc >= 4 && std::strcmp(argv[3], "desktop") == 0) {
        QTimer::singleShot(0, [] {
            TestKit::DesktopSession::save(true);
            TestKit::DesktopSession::die();
        });
    }
    return ZORVA::startup::runEventLoop();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 3 && std::strcmp(argv[1], "--login") == 0)
        return login(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--run") == 0)
        return run(argc, argv);
    std::fprintf(stderr, "usage: programend --login signal|desktop|released|outlasting\n"
                         "       programend --run <service address> [desktop]\n");
    return 2;
}
