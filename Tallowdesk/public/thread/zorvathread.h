#ifndef ZORVA_ZORVATHREAD_H
#define ZORVA_ZORVATHREAD_H

#include <QThread>

namespace ZORVA {
namespace gui {

// Base of the program's worker threads: runs Progress() on the new thread
// inside a catch-all and reports the outcome once the thread has finished.
class ZorvaThread : public QThread
{
    Q_OBJECT
public:
    explicit ZorvaThread(QObject* parent = nullptr);

    void setAutoDelete(bool autoDelete);

signals:
    void failed(QString msg);
    void successed();

protected:
    void run() override;
    virtual bool Progress() = 0;
    virtual void afterRun();

private slots:
    void ThreadFinished();

private:
    bool m_autoDelete = false;
    bool m_result = false;
};

} // namespace gui
} // namespace ZORVA

#endif
