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
// - modal windows that run a loop of their own and would hold the suite until
//   QtTest's watchdog: one nobody will answer, once it has waited a moment (a
//   test's own answering timer comes first) while no ModalAnswerer has taken
//   it or will at its turn; one an answerer answered that stays on top, or
//   comes back (the same title and text, opened again before the code
//   beneath it turned the loop), a moment after the answer. It is closed (or
//   hidden, when it refuses) and the running test fails, naming the window's
//   title and text.
class AppWatch : public QObject
{
    Q_OBJECT
public:
    static void install();
    static AppWatch* instance();  // null until installed

    // The transfers still on their way to a server of this machine on that port.
    QList<QNetworkReply*> transfersTo(quint16 port);
    // How long a modal window nobody will answer waits before it is closed,
    // and how long one answered may stand on top while the loop turns.
    static constexpr int kGraceMs = 2000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit AppWatch(QObject* parent = nullptr);
    void lookAtModals();
    void fail(QWidget* window, const QString& what);

    struct Shown
    {
        QPointer<QWidget> window;
        int loopLevel = 0;  // the loop level it showed at: its own loop runs above it
        QElapsedTimer since;
        QString box;  // its title and text when shown
        // How long it stood on top, the loop turning, since an answerer
        // answered it or the box it came back as; -1: not answered.
        int standsAnswered = -1;
    };
    // A box an answerer answered, gone at a loop level: one like it shown
    // there before that level turns the loop again comes back as it.
    struct Gone
    {
        QString box;
        int loopLevel = -1;
        int standsAnswered = -1;
    };

    QList<QPointer<QObject>> m_replies;  // children born to network managers
    QList<Shown> m_modals;
    Gone m_gone;
    QTimer* m_timer = nullptr;
    QElapsedTimer m_lastLook;
};

} // namespace TestKit

#endif
