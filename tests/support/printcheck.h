#ifndef TESTKIT_PRINTCHECK_H
#define TESTKIT_PRINTCHECK_H

// Looking at what was printed: pages flattened onto white, codes read with
// zbarimg, PDF pages rasterised with pdftoppm and measured with pdfinfo, and
// the CUPS PDF queue that scripts/test sets up.
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

namespace TestKit {

// The page on white paper: a transparent ground would read as black.
QImage onWhite(const QImage& page);

// The codes zbarimg reads on the page, one per line.
QString zbar(const QImage& page);

// The PDF's first page as a picture of the given resolution (null on failure).
QImage pdfPage(const QString& pdf, int dpi);

// Text in a PDF, as pdftotext finds it, laid out as on the page.
QString pdfText(const QString& pdf);

// Whether the lines, in their order, stand within lines of a PDF's text
// under one consistent renaming of characters: the queue's PDF writer keeps
// the glyphs but gives them codes of its own (its first glyph even reads as
// a space), so the same glyph always reads as the same other character.
bool hasRenamedLines(const QString& text, const QStringList& wanted);

// Where the ink starts on a page (flattened onto white), in millimetres.
QPointF inkCorner(const QImage& page, qreal dotsPerMm);

// The box around all ink on a page (flattened onto white), in its pixels.
QRect inkPixels(const QImage& page);

// The box around all ink on a page (flattened onto white), in millimetres:
// from the first inked dot's edge to the last inked dot's far edge.
QRectF inkBox(const QImage& page, qreal dotsPerMm);

// "Page size: w x h pts" and the page count of a PDF, through pdfinfo.
struct PdfPages
{
    QSizeF sizeMm;
    int pages = 0;
    QString text;

    static PdfPages of(const QString& file);
};

// The CUPS PDF queue that scripts/test sets up. Its jobs land as PDF files
// "...job_<id>.pdf" in its folder. Other suites print to it at the same time,
// so a test knows its job by the codes its page shows.
class PdfQueue
{
public:
    struct Job
    {
        QString queue;
        int id;
    };

    PdfQueue();
    QString name() const { return m_name; }
    QString folder() const { return m_folder; }
    // Empty when the queue can be used, else why not.
    QString missing() const;

    // CUPS numbers jobs across all its queues: the jobs above the highest id
    // seen before a print came after it.
    static int lastJob();
    static QList<Job> jobsSince(int before);

    // The PDF of the first job on this queue after job before whose page
    // shows code, once CUPS has finished it; empty after timeoutMs. The codes
    // of every finished job looked at on the way go to seen. Jobs of one queue
    // finish in order, so every job sent before that one has been looked at.
    QString waitForPage(int before, const QString& code, int timeoutMs, QStringList* seen = nullptr) const;

    // The PDF of the first job on this queue after job before whose file name
    // starts with title (the printer's document name), once CUPS has finished
    // it; empty after timeoutMs. For pages whose codes are too fine for the
    // look waitForPage takes.
    QString waitForTitle(int before, const QString& title, int timeoutMs) const;

private:
    // The first finished job file after before for which matches is true.
    QString waitForJob(int before, int timeoutMs, const std::function<bool(const QString&)>& matches) const;

    // The jobs of "which" (all, not-completed) on every queue.
    static QList<Job> jobs(const QString& which);

    QString m_name;
    QString m_folder;
};

} // namespace TestKit

#endif
