#include "downloadthreads.h"

#include "control_base/cmessagebox.h"
#include "download/download.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace ZORVA {
namespace LoadData {

DownloadThreads::DownloadThreads(QObject* parent)
    : QObject(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &DownloadThreads::stopAll);
}

DownloadThreads::~DownloadThreads()
{
    stopAll();
}

DownLoad* DownloadThreads::start()
{
    auto* thread = new QThread(this);
    auto* downloader = new DownLoad(thread, nullptr);
    // Only this thread decides when a downloader goes, so it is never asked
    // to go twice.
    const QPointer<QThread> guard(thread);
    connect(downloader, &DownLoad::chainFinished, this, [this, guard] {
        if (guard)
            chainOver(guard);
    });
    connect(thread, &QThread::finished, this, [this, guard] {
        if (guard)
            threadFinished(guard);
    });
    m_runs.append({thread, downloader, false});
    thread->start(QThread::InheritPriority);
    return downloader;
}

void DownloadThreads::chainOver(QThread* thread)
{
    for (Run& run : m_runs) {
        if (run.thread == thread && !run.ending) {
            run.ending = true;
            // Deleted on its own thread, at the latest as the thread ends.
            run.downloader->deleteLater();
            thread->quit();
        }
    }
}

void DownloadThreads::threadFinished(QThread* thread)
{
    for (int i = 0; i < m_runs.size(); ++i) {
        if (m_runs.at(i).thread == thread) {
            m_runs.removeAt(i);
            thread->deleteLater();
            emit runFinished();
            return;
        }
    }
}

void DownloadThreads::stopAll()
{
    const QList<Run> runs = m_runs;
    m_runs.clear();
    for (const Run& run : runs) {
        if (!run.ending)
            run.downloader->deleteLater();
        run.thread->quit();
        run.thread->wait();
        delete run.thread;
    }
}

void showDownloadError(QWidget* page, const QString& error)
{
    // The gateway's text is shown as it stands, never read as markup. The
    // page may go while the box is open, and the box with it.
    QPointer<gui::CMessageBox> box = new gui::CMessageBox(
        QObject::tr("错误"), QObject::tr("错误信息：") + error.toHtmlEscaped() + QObject::tr("<br><br>请重新进行操作！"),
        0, page);
    box->exec();
    delete box.data();
}

} // namespace LoadData
} // namespace ZORVA
