#ifndef ZORVA_SMSCOUNTDOWN_H
#define ZORVA_SMSCOUNTDOWN_H

#include <QDateTime>

class QPushButton;
class QTimer;

namespace ZORVA {
namespace gui {

// The SMS-code buttons wait this long before a code may be asked again.
constexpr int kCodeWaitSeconds = 60;

// Seconds left of the wait that began at `start`, read from the program's
// clock, so a stalled event loop does not stretch it; never below 0.
int codeWaitLeft(const QDateTime& start);

// The registration and recovery faces' code button: "重新发送(n)" and
// disabled while seconds are left, else "获取短信验证码" and enabled.
void showCodeWait(QPushButton* button, int secondsLeft);

// The wait's three steps, shared by the faces that keep its timer, start
// time and seconds left: begin now, follow the clock on each tick, give up.
void startCodeWait(QTimer* timer, QDateTime& start, int& secondsLeft, QPushButton* button);
void tickCodeWait(QTimer* timer, const QDateTime& start, int& secondsLeft, QPushButton* button);
void resetCodeWait(QTimer* timer, int& secondsLeft, QPushButton* button);

} // namespace gui
} // namespace ZORVA

#endif
