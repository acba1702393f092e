#include "zorvathread.h"

namespace ZORVA {
namespace gui {

ZorvaThread::ZorvaThread(QObject* parent)
    : QThread(parent)
{
    connect(this, &QThread::finished, this, &ZorvaThread::ThreadFinished);
}

void ZorvaThread::setAutoDelete(bool autoDelete)
{
    m_autoDelete = autoDelete;
}

void ZorvaThread::run()
{
    m_result = false;
    try {
        m_result = Progress();
    } catch (...) {
        emit failed(tr("Unknown exception!"));
    }
}

void ZorvaThread::afterRun()
{
}

void ZorvaThread::ThreadFinished()
{
    if (m_result)
        emit successed();
    afterRun();
    if (m_autoDelete)
        deleteLater();
}

} // namespace gui
} // namespace ZORVA
