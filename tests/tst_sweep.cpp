// The bad-reply sweep: every page of the main window's page table is shown
// and driven against the in-process service while one action's reply at a
// time is replaced by a bad one. Whatever comes back, the page must not crash
// or hang, must leave no waiting control disabled and no loading picture
// running, must tell the seller in words when it tells anything, and must
// write nothing to the local databases on a reply that confirmed nothing.
// Markup in a reply's texts is shown as it stands, never rendered, in the
// windows and in the tips their choices show, and so is markup stored from a
// reply (the print library's templates); a count that lies makes no more rows
// than the list received; a number that is not finite places no widget out
// of reason (the sanitizer build also sees it cast to a whole number).
#include "HttpBase/formbody.h"
#include "HttpBase/securepost.h"
#include "httpserver.h"
#include "pagetable.h"

#include "download/cgetshopinfo.h"
#include "public/DB/sqloperation.h"
#include "trade/richtextdelegate.h"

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
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QMovie>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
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
    Markup,
    CountHuge,
    CountNegative,
    NumberInf,
    NumberNan,
    NumberOverflow,
    NumberMinusZero,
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
    {Markup, "markup in every text", false},
    {CountHuge, "counts of 2000000000", false},
    {CountNegative, "counts of -1", false},
    {NumberInf, "numbers inf", false},
    {NumberNan, "numbers nan", false},
    {NumberOverflow, "numbers 1e309", false},
    {NumberMinusZero, "numbers -0", false},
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

// The text put into every text of a reply: a tag, an entity and a picture
// of the test's own, each of which a widget reading rich text would render.
// Where it is shown, it is shown as it stands.
const QString kProbeMark = QStringLiteral("Zq7");
QString& probePicture()
{
    static QString path;
    return path;
}
QString probeTail()
{
    return QStringLiteral("&amp;<img src=\"%1\">").arg(QUrl::fromLocalFile(probePicture()).toString());
}
QString probeText()
{
    return QStringLiteral("<b>") + kProbeMark + QStringLiteral("</b>") + probeTail();
}

bool readsAsNumber(const QJsonValue& value)
{
    if (value.isDouble())
        return true;
    bool ok = false;
    value.toString().toDouble(&ok);
    return value.isString() && ok;
}

// Counts and page counts by their keys; accounts, counties and countries
// are not counts.
bool isCountKey(const QString& key)
{
    const QString k = key.toUpper();
    if (k.endsWith(QLatin1String("ACCOUNT")) || k.startsWith(QLatin1String("COUNTY"))
        || k.startsWith(QLatin1String("COUNTRY")))
        return false;
    return k.startsWith(QLatin1String("COUNT")) || k.endsWith(QLatin1String("COUNT"))
           || k.endsWith(QLatin1String("TOTALPAGE"));
}

// Each value at any depth that is neither an object nor a list is offered
// to f with its key (a list's items with the list's key); true when f
// changed one.
bool rewrite(QJsonValue& value, const QString& key, const std::function<bool(const QString&, QJsonValue*)>& f)
{
    bool changed = false;
    if (value.isArray()) {
        QJsonArray items = value.toArray();
        for (auto it = items.begin(); it != items.end(); ++it) {
            QJsonValue item = *it;
            if (rewrite(item, key, f)) {
                *it = item;
                changed = true;
            }
        }
        value = items;
    } else if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            QJsonValue inner = it.value();
            if (rewrite(inner, it.key(), f)) {
                it.value() = inner;
                changed = true;
            }
        }
        value = object;
    } else {
        changed = f(key, &value);
    }
    return changed;
}

int largestList(const QJsonValue& value)
{
    int most = 0;
    if (value.isArray()) {
        const QJsonArray items = value.toArray();
        most = items.size();
        for (const QJsonValue& item : items)
            most = qMax(most, largestList(item));
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            most = qMax(most, largestList(it.value()));
    }
    return most;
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
    case Markup:
    case CountHuge:
    case CountNegative:
    case NumberInf:
    case NumberNan:
    case NumberOverflow:
    case NumberMinusZero: {
        std::function<bool(const QString&, QJsonValue*)> f;
        if (kind == Markup) {
            // Numbers and the result stay, so the page takes the reply and
            // shows its texts.
            f = [](const QString& key, QJsonValue* v) {
                if (!v->isString() || readsAsNumber(*v) || key == QLatin1String("RESULT"))
                    return false;
                *v = probeText();
                return true;
            };
        } else if (kind == CountHuge || kind == CountNegative) {
            const double count = kind == CountHuge ? 2000000000.0 : -1.0;
            f = [count](const QString& key, QJsonValue* v) {
                if (!isCountKey(key) || !readsAsNumber(*v))
                    return false;
                *v = v->isDouble() ? QJsonValue(count) : QJsonValue(QString::number(count, 'f', 0));
                return true;
            };
        } else {
            // JSON has no such numbers: numbers become these strings too.
            const QString number = kind == NumberInf   ? QStringLiteral("inf")
                                   : kind == NumberNan ? QStringLiteral("nan")
                                   : kind == NumberOverflow ? QStringLiteral("1e309")
                                                            : QStringLiteral("-0");
            f = [number](const QString&, QJsonValue* v) {
                if (!readsAsNumber(*v))
                    return false;
                *v = number;
                return true;
            };
        }
        QJsonValue changed = reply;
        if (!rewrite(changed, QString(), f))
            return false;
        *out = ScriptedReply::json(changed.toObject());
        return true;
    }
    }
    return false;
}

// The windows a run leaves on screen: the page, and every other window shown.
QList<QWidget*> windowsOf(QWidget* page)
{
    QList<QWidget*> out{page};
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != page && top->isVisible())
            out << top;
    return out;
}

// A caption as a button or tab draws it: "&&" is one "&", a single "&"
// marks the key that follows.
QString withoutMnemonics(const QString& caption)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out += caption.at(i);
    }
    return out;
}

struct Shown
{
    QString where;
    QString text;
};

void cellsShown(QAbstractItemView* view, const QModelIndex& parent, int* budget, QVector<Shown>* out)
{
    QAbstractItemModel* model = view->model();
    const QString where = describe(view);
    for (int row = 0; row < model->rowCount(parent) && *budget > 0; ++row)
        for (int column = 0; column < model->columnCount(parent) && *budget > 0; ++column, --*budget) {
            const QModelIndex cell = model->index(row, column, parent);
            const QAbstractItemDelegate* delegate = view->itemDelegate(cell);
            if (delegate && delegate->inherits("ZORVA::trade::RichTextDelegate")
                && cell.data(ZORVA::trade::RichTextDelegate::RichTextRole).isValid())
                *out << Shown{where, testkit::plainOf(cell.data(ZORVA::trade::RichTextDelegate::RichTextRole).toString())};
            else
                *out << Shown{where, cell.data(Qt::DisplayRole).toString()};
            *out << Shown{where + QStringLiteral(" tool tip"), testkit::autoTextOf(cell.data(Qt::ToolTipRole).toString())};
            if (column == 0 && model->hasChildren(cell))
                cellsShown(view, cell, budget, out);
        }
}

// What each widget of a window shows a reader: labels by their format, tool
// tips as rich text when they read as such, captions without their key
// marks, cells as their delegate draws them.
QVector<Shown> shownTexts(QWidget* window)
{
    QVector<Shown> out;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    out << Shown{describe(window) + QStringLiteral(" title"), window->windowTitle()};
    for (QWidget* w : qAsConst(widgets)) {
        const QString where = describe(w);
        if (!w->toolTip().isEmpty())
            out << Shown{where + QStringLiteral(" tool tip"), testkit::autoTextOf(w->toolTip())};
        if (auto* label = qobject_cast<QLabel*>(w)) {
            out << Shown{where, testkit::labelTextOf(label)};
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            out << Shown{where, withoutMnemonics(button->text())};
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // A text longer than the box takes is cut at its end.
            const bool full = edit->text().size() == edit->maxLength();
            out << Shown{where, edit->text() + (full ? QString(QChar(0x2026)) : QString())};
        } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
            out << Shown{where, text->toPlainText()};
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            out << Shown{where, plain->toPlainText()};
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            out << Shown{where, withoutMnemonics(group->title())};
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                out << Shown{where, withoutMnemonics(tabs->tabText(i))}
                    << Shown{where + QStringLiteral(" tool tip"), testkit::autoTextOf(tabs->tabToolTip(i))};
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                out << Shown{where, combo->itemText(i)}
                    << Shown{where + QStringLiteral(" tool tip"),
                             testkit::autoTextOf(combo->itemData(i, Qt::ToolTipRole).toString())};
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (!view->model() || qobject_cast<QComboBox*>(view->parentWidget() ? view->parentWidget()->parentWidget() : nullptr))
                continue;
            if (auto* header = qobject_cast<QHeaderView*>(view)) {
                for (int i = 0; i < header->count(); ++i)
                    out << Shown{where, header->model()->headerData(i, header->orientation()).toString()};
                continue;
            }
            int budget = 2000;
            cellsShown(view, QModelIndex(), &budget, &out);
        }
    }
    return out;
}

// What a shown text does with the probe: empty when it shows it as it
// stands wherever it shows it (cut short at its end is as it stands).
QString probeFault(const QString& shown)
{
    const QString head = QStringLiteral("<b>") + kProbeMark + QStringLiteral("</b>");
    const QString tail = probeTail();
    for (int i = shown.indexOf(kProbeMark); i >= 0; i = shown.indexOf(kProbeMark, i + 1)) {
        const int start = i - 3;
        // An elided text may be cut inside the probe's own tags.
        const QString from = start < 0 ? QString() : shown.mid(start);
        const int ellipsis = from.indexOf(QChar(0x2026));
        if (ellipsis >= 0 && ellipsis < head.size() && head.startsWith(from.left(ellipsis)))
            continue;
        if (start < 0 || shown.mid(start, head.size()) != head)
            return QStringLiteral("rendered as rich text");
        // A line may break anywhere, and a long text may end in "…".
        QString after = shown.mid(start + head.size());
        after.remove(QRegularExpression(QStringLiteral("\\s")));
        const QString whole = QString(tail).remove(QLatin1Char(' '));
        if (after.startsWith(whole))
            continue;
        const QString cut = after.left(after.indexOf(QChar(0x2026)));
        if (after.contains(QChar(0x2026)) && whole.startsWith(cut))
            continue;
        return after.startsWith(QLatin1String("&amp;amp;")) ? QStringLiteral("escaped twice")
                                                           : QStringLiteral("not as it stands");
    }
    return QString();
}

QString excerpt(const QString& text)
{
    const int at = text.indexOf(kProbeMark);
    QString part = text.mid(qMax(0, at - 20), 60);
    part.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return part;
}

// Rows a window's lists and choices hold, by the widget.
QHash<QString, int> rowCounts(QWidget* page)
{
    QHash<QString, int> rows;
    for (QWidget* window : windowsOf(page)) {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        for (QWidget* w : qAsConst(widgets)) {
            int count = -1;
            if (auto* combo = qobject_cast<QComboBox*>(w))
                count = combo->count();
            else if (auto* view = qobject_cast<QAbstractItemView*>(w))
                if (view->model() && !qobject_cast<QHeaderView*>(view))
                    count = view->model()->rowCount();
            if (count >= 0)
                rows[describe(w)] = qMax(rows.value(describe(w)), count);
        }
    }
    return rows;
}

// No widget placed or sized out of all reason, as a number that is not
// finite would place it.
QStringList absurdGeometry(QWidget* page)
{
    const int far = 100000;
    QStringList out;
    for (QWidget* window : windowsOf(page)) {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* w : qAsConst(widgets)) {
            // What is not shown keeps the size its form gave it.
            if (!w->isVisible())
                continue;
            const QRect g = w->geometry();
            const QSize least = w->minimumSize();
            if (qAbs(g.x()) > far || qAbs(g.y()) > far || g.width() > far || g.height() > far || least.width() > far
                || least.height() > far)
                out << QStringLiteral("%1 at %2,%3 sized %4x%5, at least %6x%7")
                           .arg(describe(w))
                           .arg(g.x())
                           .arg(g.y())
                           .arg(g.width())
                           .arg(g.height())
                           .arg(least.width())
                           .arg(least.height());
        }
    }
    return out;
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
        QStringList placed;        // widgets placed out of reason already
    };
    Baseline baselineOf(const Swept& window);
    QHash<QString, int> sampleRows(const Swept& window);
    QHash<QString, Baseline> m_baselines;
    QHash<QString, QHash<QString, int>> m_sampleRows;
    QTemporaryDir m_files;
};

void TestSweep::initTestCase()
{
    // Thousands of requests: their debug lines would bury the faults.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    ZORVA::Client::setTransferTimeout(kTransferTimeoutMs);
    QVERIFY(!sweptWindows().isEmpty());
    QVERIFY2(sweepPart().valid, "TALLOWDESK_SWEEP_PART is \"<part>/<parts>\", the part from 1");
    // The picture the markup probe names: a widget reading the probe as rich
    // text would load and draw it.
    QVERIFY(m_files.isValid());
    probePicture() = m_files.filePath(QStringLiteral("probe.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(probePicture()));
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
    answerWithSamples(&service);
    Baseline baseline;
    {
        PageRun run(window, &service, false);
        QString failure;
        if (!run.drive(QString(), &failure))
            qWarning("%s with sample replies: %s", qPrintable(window.name), qPrintable(failure));
        baseline.actions = run.actions();
        baseline.buttons = run.requestingButtons();
        if (run.page()) {
            baseline.placed = absurdGeometry(run.page());
        }
        qInfo("%s sends %s; buttons that send: %s", qPrintable(window.name),
              qPrintable(baseline.actions.join(QLatin1Char(' '))), qPrintable(baseline.buttons.join(QLatin1Char(' '))));
    }
    return *m_baselines.insert(window.name, baseline);
}

// The shop list is process-wide and a page's bad reply may have filled it:
// runs that compare rows start from the sample's.
void loadSampleShops()
{
    auto* shops = ZORVA::LoadData::CGetShopInfo::GetInstance();
    shops->clearShops();
    shops->requestShopInfo();
    (void)TestKit::waitFor([shops] { return shops->isLoaded(); }, TestKit::kConditionWaitMs);
}

// The rows each list and choice of a window holds with sample replies.
QHash<QString, int> TestSweep::sampleRows(const Swept& window)
{
    auto known = m_sampleRows.constFind(window.name);
    if (known != m_sampleRows.constEnd())
        return *known;
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    TestKit::ModalAnswerer boxes;
    answerWithSamples(&service);
    loadSampleShops();
    PageRun run(window, &service, false);
    QString failure;
    QHash<QString, int> rows;
    const QStringList buttons = baselineOf(window).buttons;
    if (run.drive(QString(), &failure, &buttons))
        rows = rowCounts(run.page());
    return *m_sampleRows.insert(window.name, rows);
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
    // A window that shows texts stored from replies is also run with the
    // probe stored, every reply its sample: an empty action in the list.
    QStringList actions = baseline.actions;
    if (bad.kind == Markup && swept.showsStoredTexts)
        actions << QString();
    if (actions.isEmpty())
        QSKIP("sends nothing");

    const bool countsRows = bad.kind == CountHuge || bad.kind == CountNegative;
    const QHash<QString, int> sampled = countsRows ? sampleRows(swept) : QHash<QString, int>();
    QStringList faults;
    for (const QString& action : actions) {
        const bool stored = action.isEmpty();
        ScriptedReply reply;
        if (!stored && !badReply(bad.kind, sampleReply(action), &reply))
            continue;
        TestKit::FakeService service;
        TestKit::TestEnv env(service.baseUrl());
        TestKit::ModalAnswerer boxes;
        answerWithSamples(&service);
        if (countsRows)
            loadSampleShops();
        if (stored)
            storeTemplatesNamed(probeText());
        else if (bad.kind == LateReply)
            service.queueReply(action, reply);
        else
            service.setReply(action, reply);
        const QByteArray databases = databaseDigest(env.workDir());

        PageRun run(swept, &service, bad.kind == LateReply);
        QString failure;
        const QString where = (stored ? QStringLiteral("stored texts") : action) + QStringLiteral(": ");
        // With the probe stored, every button is tried, as with the samples.
        if (!run.drive(action, &failure, stored ? nullptr : &baseline.buttons)) {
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
        (void)TestKit::waitFor(
            [&] { return run.stillWaiting().isEmpty() && !run.loadingShown() && !dialogOpen(); },
            TestKit::kConditionWaitMs);
        const QStringList waiting = run.stillWaiting();
        if (!waiting.isEmpty())
            faults << where + QStringLiteral("still disabled: ") + waiting.join(QStringLiteral(", "));
        if (run.loadingShown())
            faults << where + QStringLiteral("loading picture still running");
        // Every button tried with the probe stored opens the windows a user
        // opens (a template's editor): only a reply's are faults.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!stored && top != run.page() && top->isVisible() && top->isWindow() && top->windowType() == Qt::Dialog)
                faults << where + QStringLiteral("window left open: ") + describe(top);
        for (const TestKit::ModalAnswerer::Box& box : boxes.boxes())
            if (box.text.trimmed().isEmpty() && box.title.trimmed().isEmpty() && !box.asks)
                faults << where + QStringLiteral("a message without words (%1)").arg(box.className);
        if (bad.confirmsNothing && databaseDigest(env.workDir()) != databases)
            faults << where + QStringLiteral("the local databases changed");
        if (bad.kind == Markup) {
            QVector<Shown> shown;
            const QList<QWidget*> windows = windowsOf(run.page());
            for (QWidget* w : windows)
                shown += shownTexts(w);
            // The tips its choices show, as the pointer goes down their lists.
            for (const QPointer<QWidget>& w : QList<QPointer<QWidget>>(windows.begin(), windows.end()))
                if (w)
                    for (const auto& tip : tipsOfChoices(w))
                        shown << Shown{tip.first, tip.second};
            for (const TestKit::ModalAnswerer::Box& box : boxes.boxes())
                shown << Shown{QStringLiteral("the box \"%1\"").arg(box.title), box.shown};
            for (const Shown& s : qAsConst(shown)) {
                const QString fault = probeFault(s.text);
                if (!fault.isEmpty())
                    faults << where + QStringLiteral("%1 shows \"%2\": %3").arg(s.where, excerpt(s.text), fault);
            }
        }
        if (countsRows) {
            const int listed = largestList(QJsonDocument::fromJson(reply.body).object());
            const QHash<QString, int> rows = rowCounts(run.page());
            for (auto it = rows.begin(); it != rows.end(); ++it)
                if (it.value() > qMax(listed, sampled.value(it.key())))
                    faults << where + QStringLiteral("%1 has %2 rows for a list of %3").arg(it.key()).arg(it.value()).arg(listed);
        }
        if (bad.kind == NumberInf || bad.kind == NumberNan || bad.kind == NumberOverflow || bad.kind == NumberMinusZero)
            for (const QString& placed : absurdGeometry(run.page()))
                if (!baseline.placed.contains(placed))
                    faults << where + placed;
    }
    faults.removeDuplicates();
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
    answerWithSamples(&service);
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
        return TestKit::waitFor(
            [&] {
                if (service.count() != seen || !testkit::transfersDone(page)) {
                    seen = service.count();
                    still.restart();
                    return false;
                }
                return still.elapsed() >= 300;
            },
            TestKit::kConditionWaitMs);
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
    QVERIFY(service.waitForQuiet());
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
                case ZORVA::Server::HttpRequestParser::Head:  // heads are not asked for here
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
