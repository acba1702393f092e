#ifndef ZORVA_LOADDATA_DOWNLOADTHREADS_H
#define ZORVA_LOADDATA_DOWNLOADTHREADS_H

#include <QList>
#include <QObject>

class QThread;
class QWidget;

namespace ZORVA {
namespace LoadData {

class DownLoad;

// The downloaders a page starts, each on a thread of its own. A downloader
// and its thread go when its chain is over; whatever still runs when the page
// goes, or the program quits, is stopped and waited for.
class DownloadThreads : public QObject
{
    Q_OBJECT
public:
    explicit DownloadThreads(QObject* parent);
    ~DownloadThreads() override;

    // A new downloader on a new, started thread. Connect its signals, then
    // start its chain with a queued call.
    DownLoad* start();
    int running() const { return m_runs.size(); }
    void stopAll();

signals:
    // A downloader and its thread are gone; running() counts one less.
    void runFinished();

private:
    struct Run
    {
        QThread* thread;
        DownLoad* downloader;
        bool ending;  // its downloader already goes
    };
    void chainOver(QThread* thread);
    void threadFinished(QThread* thread);

    QList<Run> m_runs;
};

// The message box of a download's error, "错误", on the page that started it.
void showDownloadError(QWidget* page, const QString& error);

} // namespace LoadData
} // namespace ZORVA

#endif
