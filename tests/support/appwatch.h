#ifndef TESTKIT_APPWATCH_H
#define TESTKIT_APPWATCH_H

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>

class QNetworkReply;
class QTimer;
class QWidget;

namespace TestKit {

// What every suite watches from the application's start (its own startup
// function installs it):
// - the transfers of the network managers on the GUI thread, so a fake
//   service waits for what is still on its way to it before it goes, and no
//   request of one test fails inside the next;
// - modal windows that run a loop of their own with nobody to answer them:
//   such a window would hold the suite until QtTest's watchdog. Once it has
//   waited a moment (a test's own answering timer comes first), while no
//   ModalAnswerer has taken it or will at its turn, it is closed and the
//   running test fails, naming the window's title and text.
class AppWatch : public QObject
{
    Q_OBJECT
public:
    static void install();
    static AppWatch* instance();  // null until installed

    // The transfers still on their way to a server of this machine on that port.
    QList<QNetworkReply*> transfersTo(quint16 port);
    // How long a modal window nobody will answer waits before it is closed.
    static constexpr int kGraceMs = 2000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit AppWatch(QObject* parent = nullptr);
    void lookAtModals();

    struct Shown
    {
        QPointer<QWidget> window;
        int loopLevel = 0;  // the loop level it showed at: its own loop runs above it
        QElapsedTimer since;
    };

    QList<QPointer<QObject>> m_replies;  // children born to network managers
    QList<Shown> m_modals;
    QTimer* m_timer = nullptr;
};

} // namespace TestKit

#endif
