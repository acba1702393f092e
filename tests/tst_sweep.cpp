// The bad-reply sweep: every page of the main window's page table is shown
// and driven against the in-process service while one action's reply at a
// time is replaced by a bad one. Whatever comes back, the page must not crash
// or hang, must leave no waiting control disabled and no loading picture
// running, must tell the seller in words when it tells anything, and must
// write nothing to the local databases on a reply that confirmed nothing.
#include "HttpBase/formbody.h"
#include "HttpBase/securepost.h"
#include "httpserver.h"
#include "pagetable.h"

#include "download/cgetshopinfo.h"
#include "public/DB/sqloperation.h"

#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "testenv.h"
#include "sweepkit.h"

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
using namespace Sweep;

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
