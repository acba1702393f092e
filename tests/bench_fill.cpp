// Fills the sample waybill template with many trades one way per process, so
// a whole process can be timed beside another program:
//   bench_fill pdf|images|editor [trades] [folder]
// pdf: one PDF of every page through the renderer; images: a page image per
// trade through the renderer; editor: the print-run window's own run, its
// hidden editor writing a page image per trade, with the longest time the
// event loop did not turn while it rendered. Not a test: it asserts only that every page was made.
#include "expresslistedit.h"
#include "public/openglsetting.h"
#include "quirefold.h"
#include "waybillrenderer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QGraphicsView>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

using ZORVA::Print::WaybillRenderer;

namespace {

QJsonDocument readJson(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll());
}

QJsonArray makeTrades(const QJsonObject& base, int count)
{
    QJsonArray trades;
    for (int i = 0; i < count; ++i) {
        QJsonObject trade = base;
        trade.insert("ID", QString::number(20000 + i));
        trade.insert("TRADEIDS", QString::number(3000000000000000LL + i));
        trade.insert("EXPEWAYBILLNUM", QString::number(731200000000LL + i));
        trade.insert("CUSTOMERNAME", QStringLiteral("收件人%1").arg(i));
        trade.insert("ADDRESSNAME", QStringLiteral("文三路%1号").arg(i % 400 + 1));
        trades.append(trade);
    }
    return trades;
}

long peakRssMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

int toPdf(const QJsonObject& templateObject, const QJsonArray& trades, const QString& file)
{
    WaybillRenderer renderer;
    renderer.setTemplate(templateObject);
    QPdfWriter writer(file);
    writer.setResolution(qRound(renderer.pixelPerCmX() * 2.54));
    const QSize page = renderer.pageSize();
    writer.setPageLayout(QPageLayout(
        QPageSize(QSizeF(page.width() / renderer.pixelPerCmX() * 10, page.height() / renderer.pixelPerCmY() * 10),
                  QPageSize::Millimeter),
        QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    int pages = 0;
    const QDateTime now = QDateTime::currentDateTime();
    for (const QJsonValue& trade : trades) {
        if (pages > 0)
            writer.newPage();
        renderer.fill(trade.toObject(), now);
        renderer.paint(&painter);
        ++pages;
    }
    painter.end();
    return pages;
}

int toImages(const QJsonObject& templateObject, const QJsonArray& trades, const QString& folder)
{
    // Page images go below the home's roaming folder: the folder's, here.
    qputenv("HOME", QFile::encodeName(folder));
    WaybillRenderer renderer;
    renderer.setTemplate(templateObject);
    int pages = 0;
    const QDateTime now = QDateTime::currentDateTime();
    for (const QJsonValue& trade : trades) {
        const QJsonObject object = trade.toObject();
        renderer.fill(object, now);
        if (!renderer.savePageImage(object.value("ID").toString()).isEmpty())
            ++pages;
    }
    return pages;
}

// Marks the turn of the event loop in which the window is first exposed: its
// first paint is the window's opening rather than rendering.
class FirstExpose : public QObject
{
public:
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose)
            seen = true;
        return QObject::eventFilter(watched, event);
    }
};

// Marks the paint of the page display once the first page is in it.
class PagePaint : public QObject
{
public:
    bool armed = false;
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (armed && event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// The print-run window renders the batch as a page opens it, shown: its
// hidden editor writes the page images below the working folder. A 0 ms timer
// marks every turn of the event loop; a gap between two turns is a stall.
// The opening runs from the click (the turn that makes the window) to the
// turn that paints the first page; its longest turn, the constructor's and
// the turn of the window's first paint are given on their own. The stall
// while it renders is the longest of the turns after that, up to the last
// trade's report.
struct WindowRun
{
    int pages = 0;
    double constructorMs = 0;
    double firstPaintTurnMs = 0;
    double longestOpeningTurnMs = 0;
    double firstPageMs = 0;
    int openingTurns = 0;
    double longestStallMs = 0;
};

WindowRun throughEditor(const QJsonObject& templateObject, const QJsonArray& trades, const QString& folder)
{
    QDir().mkpath(folder);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    qputenv("HOME", QFile::encodeName(folder));  // where the page images go
    WindowRun run;
    QEventLoop loop;
    QElapsedTimer sinceTurn;
    QElapsedTimer sinceClick;
    qint64 longestOpening = 0;
    qint64 longest = 0;
    FirstExpose expose;
    PagePaint pagePaint;
    bool firstPaintTaken = false;
    bool opened = false;
    QPointer<ZORVA::Print::QuireFold> window;
    QPointer<ZORVA::Print::ExpressListEdit> editor;
    QSet<QString> rendered;
    // The hidden editor may be made after the constructor: it is looked for
    // at every turn, long before it can have rendered a trade.
    const auto watchEditor = [&] {
        if (editor || !window)
            return;
        editor = window->findChild<ZORVA::Print::ExpressListEdit*>();
        if (!editor)
            return;
        QObject::connect(editor, &ZORVA::Print::ExpressListEdit::loadJsonObjectFinished, &loop,
                         [&](const QString& id) {
                             rendered.insert(id);
                             pagePaint.armed = true;
                             run.pages = rendered.size();
                             if (run.pages == trades.size())
                                 loop.quit();
                         });
    };
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const qint64 gap = sinceTurn.nsecsElapsed();
        if (!sinceClick.isValid()) {
            // Before the click.
        } else if (!opened) {
            ++run.openingTurns;
            longestOpening = qMax(longestOpening, gap);
            if (expose.seen && !firstPaintTaken) {
                firstPaintTaken = true;
                run.firstPaintTurnMs = gap / 1e6;
            }
            if (pagePaint.painted) {
                opened = true;
                run.firstPageMs = sinceClick.nsecsElapsed() / 1e6;
            }
        } else {
            longest = qMax(longest, gap);
        }
        watchEditor();
        sinceTurn.restart();
    });
    QTimer::singleShot(0, [&] {
        sinceClick.start();
        QElapsedTimer built;
        built.start();
        QJsonObject object = templateObject;
        QJsonArray list = trades;
        window = new ZORVA::Print::QuireFold(object, list, ZORVA::Print::TitleView::PaperWaybill);
        window->winId();  // makes the native window, to be watched before it shows
        window->windowHandle()->installEventFilter(&expose);
        if (auto* view = window->findChild<QGraphicsView*>(QStringLiteral("m_view")))
            view->viewport()->installEventFilter(&pagePaint);
        window->show();
        run.constructorMs = built.nsecsElapsed() / 1e6;
        watchEditor();
        // The gap the next turn measures is the click's whole turn.
    });
    sinceTurn.start();
    turns.start();
    loop.exec();
    turns.stop();
    run.longestOpeningTurnMs = longestOpening / 1e6;
    run.longestStallMs = longest / 1e6;
    delete window.data();
    QDir::setCurrent(previous);
    return run;
}

int usage()
{
    std::fprintf(stderr, "usage: bench_fill pdf|images|editor [trades] [folder]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own GL setting, so a run under X draws as the program does.
    ZORVA::startup::keepWindowsOffOpenGl();
    if (argc < 2)
        return usage();
    const QByteArray mode = argv[1];
    bool ok = true;
    const int count = argc > 2 ? QByteArray(argv[2]).toInt(&ok) : 500;
    if (!ok || count < 1 || (mode != "pdf" && mode != "images" && mode != "editor"))
        return usage();
    QApplication app(argc, argv);
    const QString dist = QStringLiteral(BENCH_DIST_DIR);
    const QJsonObject templateObject = readJson(dist + "/print_express.json").object();
    const QJsonArray trades = makeTrades(readJson(dist + "/tradelist.config").array().at(0).toObject(), count);
    // A folder given on the command line keeps the output for a look.
    QTemporaryDir temporary;
    const QDir dir(argc > 3 ? QString::fromLocal8Bit(argv[3]) : temporary.path());

    QElapsedTimer timer;
    timer.start();
    int pages = 0;
    if (mode == "pdf") {
        const QString file = dir.filePath(QStringLiteral("waybills.pdf"));
        pages = toPdf(templateObject, trades, file);
        std::printf("PDF through the renderer: %d waybills in %.2f s, %lld bytes\n", pages, timer.nsecsElapsed() / 1e9,
                    static_cast<long long>(QFileInfo(file).size()));
    } else if (mode == "images") {
        pages = toImages(templateObject, trades, dir.path());
        std::printf("page images through the renderer: %d in %.2f s\n", pages, timer.nsecsElapsed() / 1e9);
    } else {
        // The first window pays what a process pays once (fonts, cursors, the
        // image readers, the print system); a second one opens as a window
        // does in a program that has been running for a while.
        const WindowRun first = throughEditor(templateObject, trades, dir.filePath(QStringLiteral("first")));
        std::printf("page images through the hidden editor: %d in %.2f s\n", first.pages, timer.nsecsElapsed() / 1e9);
        const WindowRun second = throughEditor(templateObject, trades, dir.filePath(QStringLiteral("second")));
        pages = qMin(first.pages, second.pages);
        const auto report = [](const char* which, const WindowRun& run) {
            std::printf("%s print-run window: constructor %.1f ms, turn of its first paint %.1f ms, "
                        "longest event-loop stall while it renders %.1f ms\n",
                        which, run.constructorMs, run.firstPaintTurnMs, run.longestStallMs);
            std::printf("  opening: first page shown %.1f ms after the click, in %d turns, the longest %.1f ms\n",
                        run.firstPageMs, run.openingTurns, run.longestOpeningTurnMs);
        };
        report("first", first);
        report("second", second);
    }
    std::printf("peak resident memory: %ld MiB\n", peakRssMiB());
    return pages == count ? 0 : 1;
}
