#include "pageimagequeue.h"

#include "pageimages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace ZORVA {
namespace Print {

PageImageQueue::PageImageQueue(QObject* parent) : QObject(parent) {}

PageImageQueue::~PageImageQueue()
{
    drop();
}

namespace {

// A few threads keep up with the painting of a run; more would only take
// turns from the window's own thread on a busy machine.
QThreadPool* writers()
{
    static QThreadPool* pool = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(qBound(1, QThread::idealThreadCount() - 1, 3));
        return threads;
    }();
    return pool;
}

} // namespace

int PageImageQueue::capacity() const
{
    return writers()->maxThreadCount() + 1;
}

void PageImageQueue::add(const QString& tradeId, const QImage& page, const QString& file)
{
    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, &PageImageQueue::reportFinished);
    m_pages.push_back({tradeId, file, watcher});
    watcher->setFuture(QtConcurrent::run(writers(), [page, file] { return PageImages::save(page, file); }));
}

void PageImageQueue::reportFinished()
{
    // A receiver may drop the queue or free it.
    QPointer<PageImageQueue> self(this);
    while (self && !m_pages.empty() && m_pages.front().watcher->future().isFinished()) {
        const Page page = m_pages.front();
        m_pages.pop_front();
        const bool ok = page.watcher->future().result();
        page.watcher->deleteLater();
        emit written(page.tradeId, ok);
    }
}

void PageImageQueue::drop()
{
    std::deque<Page> pages;
    pages.swap(m_pages);
    for (const Page& page : pages) {
        page.watcher->disconnect(this);
        page.watcher->waitForFinished();
        QFile::remove(page.file);
        QDir().rmdir(QFileInfo(page.file).path());
        delete page.watcher;
    }
}

} // namespace Print
} // namespace ZORVA
