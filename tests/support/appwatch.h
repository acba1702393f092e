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
//   it or will at its turn; one an answerer answered that stays on top a
//   moment after the answer; a question asked again and again: the same box
//   (its class, title and text) shown again after each answer, with or
//   without a turn of the loop between, kAskedAgainLimit times in a row
//   within one row. It is closed (or hidden, when it refuses) and the running
//   test fails once, naming the window's title and text; the kit's waits end
//   on a failed row, so the row ends and the suite goes on. A question asked
//   again is refused from then on in that row (closed as it shows).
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
    // How often in a row one box may be asked again in a row before it is a
    // question asked forever: a page asks a few times (one box a failed
    // request), never a hundred.
    static constexpr int kAskedAgainLimit = 100;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit AppWatch(QObject* parent = nullptr);
    void lookAtModals();
    void fail(QWidget* window, const QString& what);
    void countAsked(QWidget* window, const QString& box);
    void report(QWidget* window, const QString& what);
    void refuse(QWidget* window);

    struct Shown
    {
        QPointer<QWidget> window;
        int loopLevel = 0;  // the loop level it showed at: its own loop runs above it
        QElapsedTimer since;
        QString box;  // its title and text when shown
        // How long it stood on top, the loop turning, since an answerer
        // answered it; -1: not answered.
        int standsAnswered = -1;
    };
    // The box shown last and how often in a row, within one row of a test.
    struct Asked
    {
        QString box;  // its class, title and text
        QByteArray row;
        int times = 0;
        bool named = false;
    };

    QList<QPointer<QObject>> m_replies;  // children born to network managers
    QList<Shown> m_modals;
    Asked m_asked;
    QTimer* m_timer = nullptr;
    QElapsedTimer m_lastLook;
};

} // namespace TestKit

#endif
