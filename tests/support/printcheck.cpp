#include "printcheck.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace TestKit {

QImage onWhite(const QImage& page)
{
    QImage flat(page.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, page);
    painter.end();
    return flat;
}

QString zbar(const QImage& page)
{
    const QImage flat = onWhite(page);
    QTemporaryDir dir;
    const QString file = dir.filePath("page.png");
    flat.save(file, "PNG");
    QProcess process;
    process.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), file});
    process.waitForFinished(TestKit::boundNow(kWorkWaitMs));
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QImage pdfPage(const QString& pdf, int dpi)
{
    QTemporaryDir dir;
    QProcess toPng;
    toPng.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), pdf, dir.filePath("page")});
    toPng.waitForFinished(TestKit::boundNow(kWorkWaitMs));
    return QImage(dir.filePath("page.png"));
}

QString pdfText(const QString& pdf)
{
    QProcess toText;
    toText.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    toText.waitForFinished(TestKit::boundNow(kWorkWaitMs));
    return QString::fromUtf8(toText.readAllStandardOutput());
}

bool hasRenamedLines(const QString& text, const QStringList& wanted)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    }
    QHash<QChar, QChar> names;
    QHash<QChar, QChar> back;
    auto renames = [&names, &back](const QString& want, const QStringRef& got) {
        QHash<QChar, QChar> n = names;
        QHash<QChar, QChar> b = back;
        for (int i = 0; i < want.size(); ++i) {
            const QChar w = want.at(i);
            const QChar g = got.at(i);
            if (n.value(w, g) != g || b.value(g, w) != w)
                return false;
            n.insert(w, g);
            b.insert(g, w);
        }
        names = n;
        back = b;
        return true;
    };
    int from = 0;
    for (const QString& want : wanted) {
        bool found = false;
        for (; from < lines.size() && !found; ++from) {
            for (int at = 0; at + want.size() <= lines.at(from).size() && !found; ++at)
                found = renames(want, lines.at(from).midRef(at, want.size()));
        }
        if (!found)
            return false;
    }
    return true;
}

QRect inkPixels(const QImage& page)
{
    const QImage flat = onWhite(page);
    QRect box;
    for (int y = 0; y < flat.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
        int left = -1;
        int right = -1;
        for (int x = 0; x < flat.width(); ++x) {
            if (qGray(line[x]) < 160) {
                if (left < 0)
                    left = x;
                right = x;
            }
        }
        if (left >= 0)
            box |= QRect(left, y, right - left + 1, 1);
    }
    return box;
}

QRectF inkBox(const QImage& page, qreal dotsPerMm)
{
    const QRect box = inkPixels(page);
    return QRectF(QPointF(box.left() / dotsPerMm, box.top() / dotsPerMm),
                  QPointF((box.right() + 1) / dotsPerMm, (box.bottom() + 1) / dotsPerMm));
}

QPointF inkCorner(const QImage& page, qreal dotsPerMm)
{
    return inkBox(page, dotsPerMm).topLeft();
}

PdfPages PdfPages::of(const QString& file)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    info.waitForFinished(TestKit::boundNow(kWorkWaitMs));
    PdfPages result;
    result.text = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)")).match(result.text);
    if (size.hasMatch())
        result.sizeMm = QSizeF(size.captured(1).toDouble() * 25.4 / 72, size.captured(2).toDouble() * 25.4 / 72);
    result.pages = QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(result.text).captured(1).toInt();
    return result;
}

PdfQueue::PdfQueue()
    : m_name(qEnvironmentVariable("TALLOWDESK_TEST_PRINTER"))
    , m_folder(qEnvironmentVariable("TALLOWDESK_TEST_PDF_DIR"))
{
}

QString PdfQueue::missing() const
{
    if (m_name.isEmpty() || m_folder.isEmpty())
        return QStringLiteral("TALLOWDESK_TEST_PRINTER and TALLOWDESK_TEST_PDF_DIR are not set (scripts/test sets them "
                              "when CUPS runs)");
    for (const char* tool : {"lpstat", "zbarimg", "pdftoppm"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
    return QString();
}

int PdfQueue::lastJob()
{
    int last = 0;
    for (const Job& job : jobs(QStringLiteral("all")))
        last = qMax(last, job.id);
    return last;
}

QList<PdfQueue::Job> PdfQueue::jobsSince(int before)
{
    QList<Job> since;
    for (const Job& job : jobs(QStringLiteral("all")))
        if (job.id > before)
            since << job;
    return since;
}

QString PdfQueue::waitForPage(int before, const QString& code, int timeoutMs, QStringList* seen) const
{
    return waitForJob(before, timeoutMs, [&](const QString& file) {
        // Thin bars need the finer dots to be read.
        const QStringList codes = zbar(pdfPage(file, 200)).split(QLatin1Char('\n'));
        if (seen)
            *seen << codes;
        return codes.contains(code);
    });
}

QString PdfQueue::waitForTitle(int before, const QString& title, int timeoutMs) const
{
    return waitForJob(before, timeoutMs,
                      [&](const QString& file) { return QFileInfo(file).fileName().startsWith(title); });
}

QString PdfQueue::waitForJob(int before, int timeoutMs, const std::function<bool(const QString&)>& matches) const
{
    QString found;
    QSet<int> looked;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        QSet<int> busy;
        for (const Job& job : jobs(QStringLiteral("not-completed")))
            busy.insert(job.id);
        for (const Job& job : jobsSince(before)) {
            if (job.queue != m_name || looked.contains(job.id) || busy.contains(job.id))
                continue;
            const QStringList pdfs = QDir(m_folder).entryList({QStringLiteral("*job_%1.pdf").arg(job.id)}, QDir::Files);
            if (pdfs.isEmpty())
                continue;
            looked.insert(job.id);
            const QString file = QDir(m_folder).filePath(pdfs.first());
            if (matches(file)) {
                found = file;
                loop.quit();
                return;
            }
        }
    });
    poll.start(250);
    QTimer::singleShot(TestKit::boundNow(timeoutMs), &loop, &QEventLoop::quit);
    loop.exec();
    return found;
}

QList<PdfQueue::Job> PdfQueue::jobs(const QString& which)
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-W"), which, QStringLiteral("-o")});
    lpstat.waitForFinished(kWorkWaitMs);
    QList<Job> found;
    const QRegularExpression line(QStringLiteral(R"(^(\S+)-(\d+)\s)"), QRegularExpression::MultilineOption);
    QRegularExpressionMatchIterator it = line.globalMatch(QString::fromUtf8(lpstat.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        found << Job{m.captured(1), m.captured(2).toInt()};
    }
    return found;
}

} // namespace TestKit
