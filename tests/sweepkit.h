// The sweep's kit: the windows it drives, the sample replies, and one run
// of a window against the in-process service. Shared by the sweep's suites.
#ifndef TESTS_SWEEPKIT_H
#define TESTS_SWEEPKIT_H

#include "pagetable.h"
#include "fakeservice.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMovie>
#include <QNetworkReply>
#include <QPair>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <QtTest>

#include <functional>

namespace Sweep {

// A step is done when no request is in flight and none was sent for this
// long and this many turns of the event loop.
constexpr int kQuietMs = 15;
constexpr int kQuietTurns = 3;
// The requests' transfer time-out: the held-back replies come within it,
// however loaded the machine.
constexpr int kTransferTimeoutMs = TestKit::kConditionWaitMs;


// The sweep runs in parts that CTest runs side by side: with
// TALLOWDESK_SWEEP_PART=k/n, rows k, k+n, k+2n ... (counting from 1) of the
// window-and-kind table are swept; without it, every row. Rows are taken by
// their number, so a window added to the table joins a part by itself.
struct SweepPart
{
    int index = 0;  // from 0
    int count = 1;
    bool valid = true;
};
SweepPart sweepPart();

QByteArray sampleReply(const QString& action);
QStringList sampleActions();
// Every action answered with its sample reply.
void answerWithSamples(TestKit::FakeService* service);

// ---- the windows swept

// A window the sweep drives: a page of the main window's page table, a
// dialog of the program, or a window of the print library, each of which asks
// the web service for something or shows what other windows stored from it.
struct Swept
{
    QString name;
    std::function<QWidget*()> make;
    unsigned wiring;  // PageWiring: how its first show and refresh are sent
    // It shows texts that came in replies by way of the local databases (the
    // print library's templates): the markup probe is stored there too.
    bool showsStoredTexts = false;
    // What its creator and its user do once it is up, before its buttons are
    // tried (the print-run window: its batch rendered, its run started).
    std::function<void(QWidget*)> begin = nullptr;
};
const QVector<Swept>& sweptWindows();

// Stores a public template, a waybill template of the sample courier and a
// packing-list template under this name, each its default, as the template
// refresh and the template pages store them from replies.
void storeTemplatesNamed(const QString& name);

// The tips a window shows as a pointer goes down each of its choices' lists,
// highlighting one entry after another: what each shows, by its box.
QVector<QPair<QString, QString>> tipsOfChoices(QWidget* window);
QByteArray databaseDigest(const QString& dir);
QString describe(QWidget* w);

class PageRun
{
public:
    PageRun(const Swept& window, TestKit::FakeService* service, bool twice)
        : m_window(window)
        , m_service(service)
        , m_twice(twice)
    {
    }

    ~PageRun() { delete m_page.data(); }

    // Drives the page; false with the reason when it hangs or goes. Only
    // the buttons named are clicked, or all of them without a list.
    bool drive(const QString& watchedAction, QString* failure, const QStringList* buttonsToClick = nullptr)
    {
        if (!open(watchedAction, failure))
            return false;
        return clickAll(failure, buttonsToClick);
    }

    // The first half of drive: the page built, shown, and its first show and
    // refresh sent, each step settled. A suite that clicks in its own way
    // goes on from here.
    bool open(const QString& watchedAction, QString* failure)
    {
        m_watchedPath = TestKit::FakeService::pathOf(watchedAction);
        QObject::connect(m_service, &TestKit::FakeService::requestReceived, m_service,
                         [this](const QString& path) { onRequest(path); });
        m_page = m_window.make();
        m_page->resize(1280, 800);
        takeSnapshot();
        m_page->show();
        if (!settle(failure))
            return false;
        for (const auto& step : {std::make_pair(unsigned(ZORVA::gui::InitToSignal), SIGNAL(initializationPage())),
                                 std::make_pair(unsigned(ZORVA::gui::InitToSlot), SLOT(initializationPage())),
                                 std::make_pair(unsigned(ZORVA::gui::RefreshToSignal), SIGNAL(notifyRefreshPage())),
                                 std::make_pair(unsigned(ZORVA::gui::RefreshToSlot), SLOT(recvRefreshPage()))}) {
            if (!(m_window.wiring & step.first))
                continue;
            const QByteArray member = QByteArray(step.second + 1).split('(').first();
            for (int i = 0; i < (m_twice ? 2 : 1); ++i) {
                takeSnapshot();
                QMetaObject::invokeMethod(m_page, member.constData());
            }
            if (!settle(failure))
                return false;
        }
        if (m_window.begin) {
            takeSnapshot();
            m_window.begin(m_page);
            if (!m_page) {
                *failure = QStringLiteral("the window went as it began");
                return false;
            }
            if (!settle(failure))
                return false;
        }
        return true;
    }

private:
    bool clickAll(QString* failure, const QStringList* buttonsToClick)
    {
        // Each button the page shows, once, in the order the page holds them.
        const QList<QAbstractButton*> buttons = m_page->findChildren<QAbstractButton*>();
        QList<QPointer<QAbstractButton>> targets;
        // A button with a menu only opens it; its entries are not the page's main road.
        for (QAbstractButton* b : buttons)
            if (auto* push = qobject_cast<QPushButton*>(b))
                if (!push->objectName().isEmpty() && !push->menu()
                    && (!buttonsToClick || buttonsToClick->contains(push->objectName())))
                    targets << b;
        for (const QPointer<QAbstractButton>& b : qAsConst(targets)) {
            if (!m_page)
                break;
            if (!b || !b->isVisible() || !b->isEnabled())
                continue;
            const QString name = b->objectName();
            const int before = m_service->count();
            for (int i = 0; i < (m_twice ? 2 : 1) && b && b->isEnabled(); ++i) {
                takeSnapshot();
                b->click();
            }
            if (!settle(failure))
                return false;
            if (m_service->count() > before)
                m_requesting << name;
            // A button that closed a dialog: the other buttons are still to be tried.
            if (m_page && !m_page->isVisible())
                m_page->show();
        }
        // Each list the page shows: its second row clicked, then its first,
        // so a reply about the second row may come after the first is chosen.
        const QList<QAbstractItemView*> views = m_page ? m_page->findChildren<QAbstractItemView*>() : QList<QAbstractItemView*>();
        QList<QPointer<QAbstractItemView>> lists;
        for (QAbstractItemView* v : views)
            if (!qobject_cast<QHeaderView*>(v) && !v->objectName().isEmpty())
                lists << v;
        for (const QPointer<QAbstractItemView>& v : qAsConst(lists)) {
            for (int row : {1, 0}) {
                if (!m_page || !v || !v->isVisible() || !v->model() || v->model()->rowCount() <= row)
                    break;
                const QModelIndex cell = v->model()->index(row, qMin(1, v->model()->columnCount() - 1));
                v->scrollTo(cell);
                takeSnapshot();
                QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(cell).center());
            }
            if (!settle(failure))
                return false;
        }
        if (!m_page) {
            *failure = QStringLiteral("the page was deleted");
            return false;
        }
        return true;
    }

public:
    QWidget* page() const { return m_page; }
    QStringList actions() const { return m_actions; }
    QStringList requestingButtons() const { return m_requesting; }  // clicks that sent something

    bool loadingShown() const
    {
        for (QLabel* label : m_page->findChildren<QLabel*>())
            if (label->isVisible() && label->movie() && label->movie()->state() == QMovie::Running)
                return true;
        return false;
    }

    // Controls that the page disabled when it sent the watched action and
    // that are still disabled now. A button whose caption changed since is
    // counting down a wait of its own (an SMS code's), not waiting for a reply.
    QStringList stillWaiting() const
    {
        QStringList out;
        for (const QPointer<QWidget>& w : m_waited) {
            if (!w || !w->isVisible() || w->isEnabled())
                continue;
            const auto* button = qobject_cast<const QAbstractButton*>(w.data());
            if (button && button->text() != m_waitedCaptions.value(w.data()))
                continue;
            out << describe(w);
        }
        out.removeDuplicates();
        return out;
    }

private:
    void takeSnapshot()
    {
        m_enabled.clear();
        if (!m_page)
            return;
        for (QAbstractButton* b : m_page->findChildren<QAbstractButton*>())
            if (b->isEnabled())
                m_enabled << b;
    }

    void onRequest(const QString& path)
    {
        const QString action = path.mid(1).section(QLatin1Char('.'), 0, 0);
        if (!m_actions.contains(action) && path.endsWith(QLatin1String(".aspx")))
            m_actions << action;
        m_lastRequest.restart();
        m_turnsSinceRequest = 0;
        if (path != m_watchedPath)
            return;
        for (const QPointer<QWidget>& w : qAsConst(m_enabled)) {
            if (!w || w->isEnabled())
                continue;
            m_waited << w;
            if (const auto* button = qobject_cast<const QAbstractButton*>(w.data()))
                m_waitedCaptions.insert(w.data(), button->text());
        }
    }

    // Requests sent and not yet answered, by any window on screen.
    static bool requestInFlight()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QNetworkReply* reply : top->findChildren<QNetworkReply*>())
                if (!reply->isFinished())
                    return true;
        return false;
    }

public:
    // Waits until no request is in flight and the page has sent nothing for
    // the quiet time, over a few turns of the event loop, so a loaded machine
    // still sends what a reply or a zero timer starts. A page that keeps
    // asking has hung; one that is only slow (10,000 rows under the
    // sanitizers) is waited for.
    bool settle(QString* failure)
    {
        const int before = m_service->count();
        QElapsedTimer total;
        total.start();
        m_lastRequest.restart();
        m_turnsSinceRequest = 0;
        for (;;) {
            if (requestInFlight()) {
                m_lastRequest.restart();
                m_turnsSinceRequest = 0;
            } else if (m_lastRequest.elapsed() >= kQuietMs && m_turnsSinceRequest >= kQuietTurns) {
                return true;
            }
            if (m_service->count() - before > 100) {
                *failure = QStringLiteral("the page kept sending requests (%1 in one step)").arg(m_service->count() - before);
                return false;
            }
            if (total.elapsed() > TestKit::kWorkWaitMs) {
                *failure = QStringLiteral("the page did not come to rest in %1 s").arg(TestKit::kWorkWaitMs / 1000);
                return false;
            }
            QTest::qWait(5);
            ++m_turnsSinceRequest;
        }
    }

private:

    const Swept& m_window;
    TestKit::FakeService* m_service;
    bool m_twice;
    QPointer<QWidget> m_page;
    QString m_watchedPath;
    QList<QPointer<QWidget>> m_enabled;
    QList<QPointer<QWidget>> m_waited;
    QHash<const QWidget*, QString> m_waitedCaptions;
    QStringList m_actions;
    QStringList m_requesting;
    QElapsedTimer m_lastRequest;
    int m_turnsSinceRequest = 0;
};


} // namespace Sweep

#endif
