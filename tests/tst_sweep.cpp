// The bad-reply sweep: every page of the main window's page table is shown
// and driven against the in-process service while one action's reply at a
// time is replaced by a bad one. Whatever comes back, the page must not crash
// or hang, must leave no waiting control disabled and no loading picture
// running, must tell the seller in words when it tells anything, and must
// write nothing to the local databases on a reply that confirmed nothing.
#include "HomePage/chomepage.h"
#include "HttpBase/formbody.h"
#include "HttpBase/securepost.h"
#include "httpserver.h"
#include "configexpresslist.h"
#include "configpackinglist.h"
#include "baseSet/MyExpress/addreceiverdialog.h"
#include "baseSet/MyExpress/batchareasetexpdlg.h"
#include "baseSet/MyExpress/setexpressarea.h"
#include "baseSet/MyExpress/singleareasetexpdlg.h"
#include "baseSet/checkout.h"
#include "control_base/servtypedialog.h"
#include "control_base/synctrade.h"
#include "createexpresslist.h"
#include "SMSManage/SMSSendingSetting_POP_Set.h"
#include "priceManage/setprice_cbs.h"
#include "commodity/addMaterial_cbs.h"
#include "commodity/modifybabyinfo.h"
#include "trade/assignexpress.h"
#include "pagetable.h"

#include "download/cgetshopinfo.h"
#include "public/DB/sqloperation.h"

#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMovie>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using TestKit::ScriptedReply;
using ZORVA::gui::PageEntry;

namespace {

enum BadReply {
    InvalidJson,
    EmptyBody,
    NoResult,
    DataAsString,
    NumbersForStrings,
    EmptyList,
    HugeList,
    KeysMissing,
    Http500,
    Dropped,
    LateReply,
};

struct BadReplyKind
{
    BadReply kind;
    const char* name;
    bool confirmsNothing;  // the databases must stay as they were
};

const BadReplyKind kKinds[] = {
    {InvalidJson, "invalid JSON", true},
    {EmptyBody, "empty body", true},
    {NoResult, "no RESULT", true},
    {DataAsString, "DATA a string", true},
    {NumbersForStrings, "numbers for strings", false},
    {EmptyList, "empty list", false},
    {HugeList, "10000 rows", false},
    {KeysMissing, "rows with keys missing", false},
    {Http500, "HTTP 500", true},
    {Dropped, "dropped connection", true},
    {LateReply, "reply after the next request", false},
};

const int kLateMs = 300;
// A step is done when no request is in flight and none was sent for this
// long and this many turns of the event loop.
const int kQuietMs = 15;
const int kQuietTurns = 3;
// A reply the service holds back fails the request after this long instead
// of the program's 30 s.
const int kTransferTimeoutMs = 5000;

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

SweepPart sweepPart()
{
    SweepPart part;
    const QString text = qEnvironmentVariable("TALLOWDESK_SWEEP_PART");
    if (text.isEmpty())
        return part;
    const QStringList numbers = text.split(QLatin1Char('/'));
    bool indexOk = false;
    bool countOk = false;
    const int index = numbers.value(0).toInt(&indexOk) - 1;
    const int count = numbers.value(1).toInt(&countOk);
    if (numbers.size() == 2 && indexOk && countOk && count > 0 && index >= 0 && index < count) {
        part.index = index;
        part.count = count;
    } else {
        part.valid = false;
    }
    return part;
}

// ---- the sample replies and what is made of them

QByteArray sampleReply(const QString& action)
{
    QFile file(QStringLiteral(STANDIN_REPLIES_DIR "/") + action + QStringLiteral(".json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList sampleActions()
{
    QStringList actions;
    const QStringList files = QDir(QStringLiteral(STANDIN_REPLIES_DIR)).entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString& file : files)
        if (!file.startsWith(QLatin1Char('_')))
            actions << file.chopped(5);
    return actions;
}

// Applies f to the first array found in value (depth first); true when one was.
bool changeFirstArray(QJsonValue& value, const std::function<QJsonArray(const QJsonArray&)>& f)
{
    if (value.isArray()) {
        value = f(value.toArray());
        return true;
    }
    if (!value.isObject())
        return false;
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        QJsonValue inner = it.value();
        if (changeFirstArray(inner, f)) {
            it.value() = inner;
            value = object;
            return true;
        }
    }
    return false;
}

QJsonValue stringsToNumbers(const QJsonValue& value)
{
    if (value.isString())
        return 7;
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray())
            out.append(stringsToNumbers(v));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(it.key(), stringsToNumbers(it.value()));
        return out;
    }
    return value;
}

// Every other key of an object, starting with the first or the second: rows
// made with both starts miss every key somewhere. Lists are kept, so the rows
// in them are still reached.
QJsonObject everyOtherKey(const QJsonObject& row, int start)
{
    QJsonObject out;
    int i = start;
    for (auto it = row.begin(); it != row.end(); ++it, ++i)
        if (i % 2 || it.value().isArray())
            out.insert(it.key(), it.value());
    return out;
}

// The bad reply of a kind made from an action's sample; false when the kind
// says nothing new for this sample (no list in it, for the list kinds).
bool badReply(BadReply kind, const QByteArray& sample, ScriptedReply* out)
{
    const QJsonObject reply = QJsonDocument::fromJson(sample).object();
    QJsonValue data = reply.value(QStringLiteral("DATA"));
    auto withData = [&reply](const QJsonValue& d) {
        QJsonObject r = reply;
        r.insert(QStringLiteral("DATA"), d);
        return ScriptedReply::json(r);
    };
    switch (kind) {
    case InvalidJson:
        *out = ScriptedReply::json(QByteArray("{\"RESULT\":\"success\",\"DATA\":{\"LIST\":[{\"ID\":"));
        return true;
    case EmptyBody:
        *out = ScriptedReply::json(QByteArray());
        return true;
    case NoResult: {
        QJsonObject r = reply;
        r.remove(QStringLiteral("RESULT"));
        *out = ScriptedReply::json(r);
        return true;
    }
    case DataAsString:
        *out = withData(QStringLiteral("x"));
        return true;
    case NumbersForStrings:
        *out = withData(stringsToNumbers(data));
        return true;
    case EmptyList:
        if (!changeFirstArray(data, [](const QJsonArray&) { return QJsonArray(); }))
            return false;
        *out = withData(data);
        return true;
    case HugeList:
        if (!changeFirstArray(data, [](const QJsonArray& rows) {
                QJsonArray many;
                const QJsonValue row = rows.isEmpty() ? QJsonValue(QJsonObject()) : rows.first();
                for (int i = 0; i < 10000; ++i)
                    many.append(row);
                return many;
            }))
            return false;
        *out = withData(data);
        return true;
    case KeysMissing: {
        bool rows = changeFirstArray(data, [](const QJsonArray& in) {
            QJsonArray outRows;
            for (int i = 0; i < in.size(); ++i)
                outRows.append(everyOtherKey(in.at(i).toObject(), i));
            return outRows;
        });
        if (data.isObject())
            data = everyOtherKey(data.toObject(), 0);
        else if (!rows)
            return false;
        *out = withData(data);
        return true;
    }
    case Http500:
        *out = ScriptedReply::httpStatus(500, "Internal Server Error");
        return true;
    case Dropped:
        *out = ScriptedReply::dropped();
        return true;
    case LateReply:
        *out = ScriptedReply::json(sample).delayed(kLateMs);
        return true;
    }
    return false;
}

// ---- the windows swept

// A window the sweep drives: a page of the main window's page table, a
// dialog of the program, or a window of the print library, each of which asks
// the web service for something.
struct Swept
{
    QString name;
    std::function<QWidget*()> make;
    unsigned wiring;  // PageWiring: how its first show and refresh are sent
};

const QVector<Swept>& sweptWindows()
{
    static const QVector<Swept> windows = [] {
        QVector<Swept> out;
        const QVector<PageEntry>& table = ZORVA::gui::pageTable();
        for (const PageEntry& entry : table) {
            if (!entry.create)
                continue;
            const QString className = QString::fromLatin1(entry.className);
            QString name = className.mid(className.lastIndexOf(QLatin1Char(':')) + 1);
            // A class behind two rows (one per kind) is told apart by its code.
            const auto sameClass = [&entry](const PageEntry& other) { return qstrcmp(other.className, entry.className) == 0; };
            if (std::count_if(table.begin(), table.end(), sameClass) > 1)
                name += QLatin1Char(' ') + QString::fromLatin1(entry.code);
            out.append({name,
                        [&entry] {
                            return ZORVA::gui::createPage(entry, ZORVA::gui::PageContext{QStringLiteral("13800000000")});
                        },
                        entry.wiring});
        }
        // The title bar's dialog, which asks for the shop list as it opens.
        out.append({QStringLiteral("SyncTrade"), [] { return new SyncTrade(nullptr); }, ZORVA::gui::NoWiring});
        out.append({QStringLiteral("CreateExpressList"), [] { return new ZORVA::Print::CreateExpressList; },
                    ZORVA::gui::NoWiring});
        out.append({QStringLiteral("ConfigExpressList"),
                    [] {
                        QJsonArray couriers;
                        return new ZORVA::Print::ConfigExpressList(couriers);
                    },
                    ZORVA::gui::NoWiring});
        out.append({QStringLiteral("ConfigPackingList"), [] { return new ZORVA::Print::ConfigPackingList; },
                    ZORVA::gui::NoWiring});
        // The courier settings page's second tab and its dialogs, each as
        // the page opens it: not modal here, so the answerer leaves it be.
        out.append({QStringLiteral("SetExpressArea"), [] { return new ZORVA::baseSet::SetExpressArea(nullptr); },
                    ZORVA::gui::NoWiring});
        out.append({QStringLiteral("servtypedialog"),
                    [] {
                        auto* dialog = new ZORVA::control_base::servtypedialog(nullptr);
                        dialog->setServiceInfo(QStringLiteral("8101"), QStringLiteral("在线支付"), 0);
                        return dialog;
                    },
                    ZORVA::gui::NoWiring});
        out.append({QStringLiteral("addreceiverdialog"),
                    [] {
                        auto* dialog = new ZORVA::MyExpress::addreceiverdialog(nullptr);
                        dialog->setModal(false);
                        dialog->PrepareAdd();
                        const char* const fields[][2] = {{"ExplineEdt", "圆通速递"},
                                                         {"PhonelineEdt", "13912345678"},
                                                         {"ReceiverlineEdt", "李师傅"},
                                                         {"SiteNamelineEdt", "西湖网点"}};
                        for (const auto& field : fields)
                            dialog->findChild<QLineEdit*>(QLatin1String(field[0]))->setText(QString::fromUtf8(field[1]));
                        return dialog;
                    },
                    ZORVA::gui::NoWiring});
        out.append({QStringLiteral("SingleAreaSetExpDlg"),
                    [] {
                        auto* dialog = new ZORVA::baseSet::SingleAreaSetExpDlg(nullptr, QStringLiteral("默认快递(西湖区)"));
                        dialog->setModal(false);
                        dialog->setAddressIds(QStringLiteral("330106,4"));
                        return dialog;
                    },
                    ZORVA::gui::NoWiring});
        out.append({QStringLiteral("BatchAreaSetExpDlg"),
                    [] {
                        auto* dialog = new ZORVA::baseSet::BatchAreaSetExpDlg(nullptr, QStringLiteral("330106,4;330102,4"));
                        dialog->setModal(false);
                        return dialog;
                    },
                    ZORVA::gui::NoWiring});
        // The pages' dialogs that ask the service, kept when closed so that
        // every button is tried, and without modality so that only their
        // boxes are answered.
        const auto keptOpen = [](QDialog* dialog) {
            dialog->setAttribute(Qt::WA_DeleteOnClose, false);
            dialog->setWindowModality(Qt::NonModal);
            return dialog;
        };
        out.append({QStringLiteral("ModifyBabyInfo"),
                    [keptOpen] {
                        auto* dialog = new ZORVA::commodity::ModifyBabyInfo(nullptr, QStringLiteral("88001,88002"), 1);
                        dialog->findChild<QLineEdit*>(QStringLiteral("m_valueEdit"))->setText(QStringLiteral("1.25"));
                        return keptOpen(dialog);
                    },
                    ZORVA::gui::NoWiring});
        // The balance page's withdrawal dialog, filled in so that "提交" sends.
        out.append({QStringLiteral("checkout"),
                    [keptOpen] {
                        auto* dialog = new ZORVA::baseSet::checkout(nullptr);
                        const char* const fields[][2] = {{"moneyedt", "200"}, {"passwordedt", "pw&1"}, {"checkedt", "123456"}};
                        for (const auto& field : fields)
                            dialog->findChild<QLineEdit*>(QLatin1String(field[0]))->setText(QString::fromUtf8(field[1]));
                        return keptOpen(dialog);
                    },
                    ZORVA::gui::NoWiring});
        out.append({QStringLiteral("AddMaterial_CBS"),
                    [keptOpen] { return keptOpen(new ZORVA::commodity::AddMaterial_CBS(nullptr)); },
                    ZORVA::gui::NoWiring});
        // The first courier choice, which asks for its list as it opens.
        out.append({QStringLiteral("SpecifyExpress"),
                    [] { return new ZORVA::SpecifyExpress({QStringLiteral("1501230000001001")}, nullptr); },
                    ZORVA::gui::NoWiring});
        // The rate editor of page "600", opened on a district's rate that
        // passes its checks, so "保存" saves and reads back.
        out.append({QStringLiteral("SetPrice_CBS"),
                    [keptOpen] {
                        return keptOpen(new ZORVA::gui::SetPrice_CBS(
                            QStringLiteral("7"), QStringLiteral("1001"),
                            QStringLiteral("1,330106+4003+1.00+5.00+1.00公斤-3.00公斤,2.00元/1.00公斤;3.00公斤以上,1.50元/1.00公斤"),
                            nullptr));
                    },
                    ZORVA::gui::NoWiring});
        out.append({QStringLiteral("SMSSendingSetting_POP_Set"),
                    [keptOpen] {
                        auto* dialog = new SMSSendingSetting_POP_Set(QStringLiteral("1"), QStringLiteral("62"),
                                                                     QStringLiteral("2104"), QString(), nullptr);
                        dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_phoneNum"))
                            ->setText(QStringLiteral("13800138000"));
                        return keptOpen(dialog);
                    },
                    ZORVA::gui::NoWiring});
        // The first home page, which asks for its counts as it is made and shown.
        out.append({QStringLiteral("CHomePage"), [] { return new ZORVA::HomePage::CHomePage(nullptr); },
                    ZORVA::gui::NoWiring});
        return out;
    }();
    return windows;
}

QByteArray databaseDigest(const QString& dir)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const char* name : {"user.data", "brova.db"}) {
        QFile file(dir + QStringLiteral("/DB/") + QLatin1String(name));
        if (file.open(QIODevice::ReadOnly))
            hash.addData(file.readAll());
    }
    return hash.result();
}

QString describe(QWidget* w)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// One page driven once: built, shown, its first show and refresh sent, then
// each of its visible buttons clicked once. Requests are recorded by the
// service; what the checks need is gathered on the way.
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
            if (total.elapsed() > 120000) {
                *failure = QStringLiteral("the page did not come to rest in two minutes");
                return false;
            }
            QTest::qWait(5);
            ++m_turnsSinceRequest;
        }
    }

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

} // namespace


class TestSweep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void badReplies_data();
    void badReplies();

    // pages that start afresh when chosen, and not when the window comes back
    void restoredWindowKeepsThePage_data();
    void restoredWindowKeepsThePage();

    // readers of outside bytes, with the inputs their fuzzers found
    void requestParser_data();
    void requestParser();
    void formValuesSurviveTheRoundTrip_data();
    void formValuesSurviveTheRoundTrip();

private:
    struct Baseline
    {
        QStringList actions;
        QStringList buttons;
    };
    Baseline baselineOf(const Swept& window);
    QHash<QString, Baseline> m_baselines;
};

void TestSweep::initTestCase()
{
    // Thousands of requests: their debug lines would bury the faults.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    ZORVA::Client::setTransferTimeout(kTransferTimeoutMs);
    QVERIFY(!sweptWindows().isEmpty());
    QVERIFY2(sweepPart().valid, "TALLOWDESK_SWEEP_PART is \"<part>/<parts>\", the part from 1");
}

// What a window does when every reply is its sample, learnt once: the
// actions it sends and the buttons whose click sends something.
TestSweep::Baseline TestSweep::baselineOf(const Swept& window)
{
    auto known = m_baselines.constFind(window.name);
    if (known != m_baselines.constEnd())
        return *known;
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    TestKit::ModalAnswerer boxes;
    for (const QString& action : sampleActions())
        service.setReply(action, ScriptedReply::json(sampleReply(action)));
    Baseline baseline;
    {
        PageRun run(window, &service, false);
        QString failure;
        if (!run.drive(QString(), &failure))
            qWarning("%s with sample replies: %s", qPrintable(window.name), qPrintable(failure));
        baseline.actions = run.actions();
        baseline.buttons = run.requestingButtons();
        qInfo("%s sends %s; buttons that send: %s", qPrintable(window.name),
              qPrintable(baseline.actions.join(QLatin1Char(' '))), qPrintable(baseline.buttons.join(QLatin1Char(' '))));
    }
    return *m_baselines.insert(window.name, baseline);
}

void TestSweep::badReplies_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("kind");
    const SweepPart part = sweepPart();
    const int kinds = int(sizeof kKinds / sizeof kKinds[0]);
    for (int w = 0; w < sweptWindows().size(); ++w)
        for (int k = 0; k < kinds; ++k)
            if ((w * kinds + k) % part.count == part.index)
                QTest::newRow(qPrintable(sweptWindows().at(w).name + QLatin1Char('/') + QLatin1String(kKinds[k].name)))
                    << w << k;
}

void TestSweep::badReplies()
{
    QFETCH(int, window);
    QFETCH(int, kind);
    const Swept& swept = sweptWindows().at(window);
    const BadReplyKind& bad = kKinds[kind];
    const Baseline baseline = baselineOf(swept);
    const QStringList& actions = baseline.actions;
    if (actions.isEmpty())
        QSKIP("sends nothing");

    QStringList faults;
    for (const QString& action : actions) {
        const QByteArray sample = sampleReply(action);
        ScriptedReply reply;
        if (!badReply(bad.kind, sample, &reply))
            continue;
        TestKit::FakeService service;
        TestKit::TestEnv env(service.baseUrl());
        TestKit::ModalAnswerer boxes;
        for (const QString& a : sampleActions())
            service.setReply(a, ScriptedReply::json(sampleReply(a)));
        if (bad.kind == LateReply)
            service.queueReply(action, reply);
        else
            service.setReply(action, reply);
        const QByteArray databases = databaseDigest(env.workDir());

        PageRun run(swept, &service, bad.kind == LateReply);
        QString failure;
        const QString where = action + QStringLiteral(": ");
        if (!run.drive(action, &failure, &baseline.buttons)) {
            faults << where + failure;
            continue;
        }
        // A loaded machine may still be handling the last reply, or the
        // answerer closing a modal window that reply opened.
        const auto dialogOpen = [&run] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top != run.page() && top->isVisible() && top->isWindow() && top->windowType() == Qt::Dialog)
                    return true;
            return false;
        };
        (void)QTest::qWaitFor(
            [&] { return run.stillWaiting().isEmpty() && !run.loadingShown() && !dialogOpen(); }, 3000);
        const QStringList waiting = run.stillWaiting();
        if (!waiting.isEmpty())
            faults << where + QStringLiteral("still disabled: ") + waiting.join(QStringLiteral(", "));
        if (run.loadingShown())
            faults << where + QStringLiteral("loading picture still running");
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != run.page() && top->isVisible() && top->isWindow() && top->windowType() == Qt::Dialog)
                faults << where + QStringLiteral("window left open: ") + describe(top);
        for (const TestKit::ModalAnswerer::Box& box : boxes.boxes())
            if (box.text.trimmed().isEmpty() && box.title.trimmed().isEmpty())
                faults << where + QStringLiteral("a message without words (%1)").arg(box.className);
        if (bad.confirmsNothing && databaseDigest(env.workDir()) != databases)
            faults << where + QStringLiteral("the local databases changed");
    }
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(QStringLiteral("\n   "))));
}

void TestSweep::restoredWindowKeepsThePage_data()
{
    QTest::addColumn<QByteArray>("code");
    // The pages that set their filters back, or ask the service again, as
    // they are chosen.
    for (const char* code : {"100", "107", "101", "102", "103", "200", "201", "202", "300", "302", "407", "406",
                             "800", "801", "913", "903", "600", "900", "901", "905", "912",
                             "ZORVA::HomePage::HomePageNew"}) {
        const auto& table = ZORVA::gui::pageTable();
        const auto entry = std::find_if(table.begin(), table.end(), [code](const PageEntry& e) {
            return qstrcmp(e.code, code) == 0 || qstrcmp(e.className, code) == 0;
        });
        QVERIFY2(entry != table.end() && entry->create, code);
        if (qstrcmp(code, entry->className) == 0)
            QTest::addRow("%s", code) << QByteArray(code);
        else
            QTest::addRow("%s %s", code, entry->className) << QByteArray(code);
    }
}

// Minimised and restored, the window shows the page as the user left it:
// the same filters, and nothing asked again.
void TestSweep::restoredWindowKeepsThePage()
{
    QFETCH(QByteArray, code);
    const auto& table = ZORVA::gui::pageTable();
    const PageEntry& entry = *std::find_if(table.begin(), table.end(), [&code](const PageEntry& e) {
        return (e.code && code == e.code) || code == e.className;
    });
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    TestKit::ModalAnswerer boxes;
    for (const QString& action : sampleActions())
        service.setReply(action, ScriptedReply::json(sampleReply(action)));
    auto* shops = ZORVA::LoadData::CGetShopInfo::GetInstance();
    shops->clearShops();
    shops->requestShopInfo();
    QTRY_VERIFY(shops->isLoaded());
    // The cache is process-wide: the later tests find it empty again.
    struct EmptiedAfter
    {
        ~EmptiedAfter() { ZORVA::LoadData::CGetShopInfo::GetInstance()->clearShops(); }
    } emptied;
    Q_UNUSED(emptied)
    // Two couriers in the print log, for the log page's choice.
    for (const char* company : {"中通快递", "圆通速递"})
        QVERIFY(ZORVA::sql::sqlOperation::GetInstance()->insert(QStringLiteral("t_printrecord"),
                                                                QStringList{"ID", "COMPNAME"},
                                                                QVariantList{QStringLiteral("1"), QString::fromUtf8(company)})
                >= 0);

    // Until the page has nothing out and has sent nothing for a while.
    const auto quiet = [&service](QWidget* page) {
        int seen = service.count();
        QElapsedTimer still;
        still.start();
        return QTest::qWaitFor(
            [&] {
                if (service.count() != seen || !testkit::transfersDone(page)) {
                    seen = service.count();
                    still.restart();
                    return false;
                }
                return still.elapsed() >= 300;
            },
            30000);
    };
    const std::unique_ptr<QWidget> page(
        ZORVA::gui::createPage(entry, ZORVA::gui::PageContext{QStringLiteral("13800000000")}));
    page->resize(1280, 800);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QVERIFY(quiet(page.get()));

    // The user's filters: each text box typed into, each choice moved on.
    for (QLineEdit* edit : page->findChildren<QLineEdit*>())
        if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly() && !edit->objectName().isEmpty()
            && !qobject_cast<QComboBox*>(edit->parentWidget()))
            edit->setText(QStringLiteral("7"));
    for (QComboBox* combo : page->findChildren<QComboBox*>())
        if (combo->isVisible() && combo->isEnabled() && combo->count() > 1)
            combo->setCurrentIndex(combo->count() - 1);
    QVERIFY(quiet(page.get()));
    const auto state = [&page] {
        QStringList out;
        for (QLineEdit* edit : page->findChildren<QLineEdit*>())
            out << edit->objectName() + QLatin1Char('=') + edit->text();
        for (QComboBox* combo : page->findChildren<QComboBox*>())
            out << combo->objectName() + QLatin1Char('=') + combo->currentText();
        return out;
    };
    const QStringList chosen = state();
    const int asked = service.count();

    page->showMinimized();
    QVERIFY(page->isMinimized());
    page->showNormal();
    QVERIFY(!page->isMinimized());
    QVERIFY(quiet(page.get()));
    QCOMPARE(state(), chosen);
    QCOMPARE(service.count(), asked);

    // Chosen again, it starts afresh.
    page->hide();
    page->show();
    QVERIFY(quiet(page.get()));
    QVERIFY(service.count() > asked || state() != chosen);
}

// Bytes as a client sends them, split in two reads at every place: the
// requests taken out, as "METHOD path fields", then "error <status>" when
// the reading stops.
void TestSweep::requestParser_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("taken");
    const QByteArray post = "POST /queryShopInfo.aspx HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                            "Cookie: s=1; shop = 3001\r\nContent-Length: 27\r\n\r\nshopId=3001&name=%E7%94%B2+";
    QTest::newRow("form post") << post << QStringList{"POST /queryShopInfo.aspx shopId=3001 name=\u7532 "};
    QTest::newRow("two in a row") << post + "GET /a.png?x=%41&y HTTP/1.1\r\n\r\n"
                                  << QStringList{"POST /queryShopInfo.aspx shopId=3001 name=\u7532 ", "GET /a.png x=A y="};
    QTest::newRow("chunked body")
        << QByteArray("POST /pcOut.aspx HTTP/1.1\r\nTransfer-Encoding: chunked\r\n"
                      "Content-Type: application/x-www-form-urlencoded\r\n\r\n3\r\na=1\r\n0\r\n\r\n")
        << QStringList{"POST /pcOut.aspx a=1"};
    QTest::newRow("not HTTP") << QByteArray("hello\r\n\r\n") << QStringList{"error 400"};
    QTest::newRow("good then bad") << post + "\x01\x02\r\n" << QStringList{"POST /queryShopInfo.aspx shopId=3001 name=\u7532 ", "error 400"};
    QTest::newRow("body over the limit") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 9999999\r\n\r\n")
                                         << QStringList{"error 413"};
    QTest::newRow("chunk over the limit")
        << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFF\r\n") + QByteArray(70000, 'a')
        << QStringList{"error 413"};
    QTest::newRow("half a request") << post.left(60) << QStringList();
}

void TestSweep::requestParser()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, taken);
    // Long inputs are split at fewer places.
    for (int split = 0; split <= bytes.size(); split += bytes.size() > 512 ? 997 : 1) {
        ZORVA::Server::HttpRequestParser parser(64 * 1024);
        QStringList got;
        parser.append(bytes.left(split));
        for (int part = 0; part < 2; ++part) {
            if (part == 1)
                parser.append(bytes.mid(split));
            ZORVA::Server::ParsedRequest request;
            for (bool more = true; more;) {
                switch (parser.next(request)) {
                case ZORVA::Server::HttpRequestParser::NeedMore:
                    more = false;
                    break;
                case ZORVA::Server::HttpRequestParser::Error:
                    got << QStringLiteral("error %1").arg(parser.errorStatus());
                    more = false;
                    part = 2;
                    break;
                case ZORVA::Server::HttpRequestParser::Request: {
                    QStringList line{QString::fromLatin1(request.method + ' ') + request.path};
                    for (const auto& f : request.fields)
                        line << f.first + QLatin1Char('=') + f.second;
                    got << line.join(QLatin1Char(' '));
                    break;
                }
                }
            }
        }
        QCOMPARE(got, taken);
    }
}

void TestSweep::formValuesSurviveTheRoundTrip_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("plain") << QByteArray("a=1&b=2");
    QTest::newRow("escaped") << QByteArray("a=%25%26%3D%2B&b=x+y");
    QTest::newRow("bare key and empty pairs") << QByteArray("&&a&=&b=");
    QTest::newRow("broken escapes") << QByteArray("a=%&b=%4&c=%zz&d=%%41");
    QTest::newRow("not UTF-8") << QByteArray("a=%FF%FE&b=\xc3");
}

// Every value a form decodes to goes out through the form helper and comes
// back the same.
void TestSweep::formValuesSurviveTheRoundTrip()
{
    QFETCH(QByteArray, body);
    ZORVA::Client::FormFields values;
    for (const auto& field : ZORVA::Client::decodeForm(body))
        values.append({QStringLiteral("k"), field.second});
    QVERIFY(!values.isEmpty());
    QCOMPARE(ZORVA::Client::decodeForm(ZORVA::Client::formBody(values).toUtf8()), values);
}

QTEST_MAIN(TestSweep)
#include "tst_sweep.moc"
