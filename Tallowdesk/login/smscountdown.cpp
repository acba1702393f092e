#include "smscountdown.h"

#include "public/clock.h"

#include <QPushButton>
#include <QTimer>

namespace ZORVA {
namespace gui {

int codeWaitLeft(const QDateTime& start)
{
    const qint64 passed = start.secsTo(currentDateTime());
    return static_cast<int>(qBound<qint64>(0, kCodeWaitSeconds - passed, kCodeWaitSeconds));
}

void showCodeWait(QPushButton* button, int secondsLeft)
{
    button->setText(secondsLeft > 0 ? QStringLiteral("重新发送(%1)").arg(secondsLeft)
                                    : QStringLiteral("获取短信验证码"));
    button->setEnabled(secondsLeft <= 0);
}

void startCodeWait(QTimer* timer, QDateTime& start, int& secondsLeft, QPushButton* button)
{
    secondsLeft = kCodeWaitSeconds;
    start = currentDateTime();
    showCodeWait(button, secondsLeft);
    timer->start(1000);
}

void tickCodeWait(QTimer* timer, const QDateTime& start, int& secondsLeft, QPushButton* button)
{
    secondsLeft = codeWaitLeft(start);
    if (secondsLeft <= 0)
        timer->stop();
    showCodeWait(button, secondsLeft);
}

void resetCodeWait(QTimer* timer, int& secondsLeft, QPushButton* button)
{
    timer->stop();
    secondsLeft = kCodeWaitSeconds;
    showCodeWait(button, 0);
}

} // namespace gui
} // namespace ZORVA
