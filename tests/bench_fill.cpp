// Renders 500 filled waybills of the sample template, five times, and prints
// the median time and the peak resident memory. Not a test: it asserts only
// that every page was made.
#include "expresslistedit.h"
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
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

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

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

int toPdf(WaybillRenderer& renderer, const QJsonArray& trades, const QString& file)
{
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

int toImages(WaybillRenderer& renderer, const QJsonArray& trades, const QString& folder)
{
    int pages = 0;
    const QDateTime now = QDateTime::currentDateTime();
    for (const QJsonValue& trade : trades) {
        const QJsonObject object = trade.toObject();
        renderer.fill(object, now);
        if (!renderer.savePageImage(folder, object.value("ID").toString()).isEmpty())
            ++pages;
    }
    return pages;
}

// The hidden editor's run: one page image per trade under the working folder.
int throughEditor(const QJsonObject& templateObject, const QJsonArray& trades, const QString& folder)
{
    QDir().mkpath(folder);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    ZORVA::Print::ExpressListEdit editor(ZORVA::Print::TemplateEditor::RenderMode,
                                         ZORVA::Print::ExpressListEdit::UserTemplate);
    int pages = 0;
    QEventLoop loop;
    QObject::connect(&editor, &ZORVA::Print::ExpressListEdit::loadJsonObjectFinished, &loop, [&](QString&) {
        if (++pages == trades.size())
            loop.quit();
    });
    QJsonObject object = templateObject;
    QJsonArray list = trades;
    editor.loadJsonObject(object, list);
    if (pages < trades.size())
        loop.exec();
    QDir::setCurrent(previous);
    return pages;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = 500;
    const QString dist = QStringLiteral(BENCH_DIST_DIR);
    const QJsonObject templateObject = readJson(dist + "/print_express.json").object();
    const QJsonArray trades = makeTrades(readJson(dist + "/tradelist.config").array().at(0).toObject(), count);
    // A folder given on the command line keeps the output for a look.
    QTemporaryDir temporary;
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path());

    WaybillRenderer renderer;
    renderer.setTemplate(templateObject);
    QVector<double> pdfTimes;
    QVector<double> imageTimes;
    qint64 pdfBytes = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QString file = dir.filePath(QStringLiteral("run%1.pdf").arg(run));
        if (toPdf(renderer, trades, file) != count)
            return 1;
        pdfTimes.append(timer.nsecsElapsed() / 1e9);
        pdfBytes = QFileInfo(file).size();
    }
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (toImages(renderer, trades, dir.filePath(QStringLiteral("images%1").arg(run))) != count)
            return 1;
        imageTimes.append(timer.nsecsElapsed() / 1e9);
    }
    QVector<double> editorTimes;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (throughEditor(templateObject, trades, dir.filePath(QStringLiteral("editor%1").arg(run))) != count)
            return 1;
        editorTimes.append(timer.nsecsElapsed() / 1e9);
    }
    std::printf("waybills: %d, template %dx%d px\n", count, renderer.pageSize().width(), renderer.pageSize().height());
    std::printf("PDF through the renderer: median %.2f s of 5 runs, %lld bytes\n", median(pdfTimes),
                static_cast<long long>(pdfBytes));
    std::printf("page images through the renderer: median %.2f s of 5 runs\n", median(imageTimes));
    std::printf("page images through the hidden editor: median %.2f s of 5 runs\n", median(editorTimes));
    std::printf("peak resident memory: %ld MiB\n", peakRssMiB());
    return 0;
}
