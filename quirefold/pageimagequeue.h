#ifndef ZORVA_PRINT_PAGEIMAGEQUEUE_H
#define ZORVA_PRINT_PAGEIMAGEQUEUE_H

#include "quirefold_global.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <deque>

template <typename T> class QFutureWatcher;

namespace ZORVA {
namespace Print {

// Writes the page images of a run on worker threads, so the run's event loop
// goes on painting the next trade while a page is encoded. Each page is
// reported once it is on disk, in the order the pages were handed in.
class QUIREFOLD_EXPORT PageImageQueue : public QObject
{
    Q_OBJECT
public:
    explicit PageImageQueue(QObject* parent = nullptr);
    // Waits for the pages in hand and removes them, as drop does.
    ~PageImageQueue() override;

    // Writes the page to file (a page file PageImages gave) and reports it as tradeId's.
    void add(const QString& tradeId, const QImage& page, const QString& file);
    // Pages handed in and not yet reported.
    int pending() const { return int(m_pages.size()); }
    // How many pages may be in hand before a run waits for one.
    int capacity() const;
    // Waits for the pages in hand, removes their files (and their trade
    // folders left empty) and reports none of them.
    void drop();

signals:
    // ok: false when the file could not be written.
    void written(QString tradeId, bool ok);

private:
    void reportFinished();

    struct Page
    {
        QString tradeId;
        QString file;
        QFutureWatcher<bool>* watcher;
    };
    std::deque<Page> m_pages;
};

} // namespace Print
} // namespace ZORVA

#endif
