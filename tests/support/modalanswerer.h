#ifndef TESTKIT_MODALANSWERER_H
#define TESTKIT_MODALANSWERER_H

#include <QList>
#include <QStringList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include "waits.h"

class QTimer;
class QWidget;

namespace TestKit {

// Watches for modal windows and answers each one: by default it closes it
// (reject); a queued answer clicks the button with that caption instead, or
// follows the link that shows it.
// Every window it answered is recorded with its title and text.
class ModalAnswerer : public QObject
{
    Q_OBJECT
public:
    struct Box
    {
        QString title;
        QString text;       // the visible message texts, the title label left out
        QString className;
        QString shown;      // what every label and text box of it shows a reader
        bool asks = false;  // it holds a field to type into
        QString answer;     // the caption clicked, empty when closed
    };

    explicit ModalAnswerer(QObject* parent = nullptr);
    ~ModalAnswerer() override;

    void answerNext(const QString& buttonCaption);  // queued, one box each
    // A box of one of these classes with no answer queued is answered with
    // the first of the captions it shows, as a user who goes on would; any
    // other window is closed.
    void answerBoxesWith(const QStringList& classNames, const QStringList& captions);
    void setEnabled(bool enabled);
    // A window it never answers, such as a page's own modal pop-up that a
    // test fills in.
    void leaveOpen(QWidget* window);

    QList<Box> boxes() const { return m_boxes; }
    // Message boxes by their text, other dialogs by title and text.
    QStringList texts() const
    {
        QStringList all;
        for (const Box& box : m_boxes)
            all << (box.className == QLatin1String("ZORVA::gui::CMessageBox") ? box.text
                                                                             : box.title + ": " + box.text);
        return all;
    }
    int count() const { return m_boxes.size(); }
    Box last() const { return m_boxes.isEmpty() ? Box() : m_boxes.last(); }
    void clear() { m_boxes.clear(); }
    bool waitForBoxes(int total, int timeoutMs = kConditionWaitMs);

    // Whether a live answerer leaves the window open for the test.
    static bool leavesOpen(const QWidget* window);
    // Whether a live answerer has answered the window, shown since.
    static bool answered(const QWidget* window);
    // Whether a live answerer will answer the modal window on top at its
    // next turn, however late that comes: it is enabled, and the window was
    // not opened by its own answer (no turn of it comes until that returns).
    static bool willAnswer();

    static QString visibleText(QWidget* window);
    static QString shownText(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poll();

    QTimer* m_timer;
    bool m_answering = false;
    QQueue<QString> m_answers;
    QStringList m_boxClasses;
    QStringList m_boxCaptions;
    QList<Box> m_boxes;
    QList<QPointer<QWidget>> m_handled;  // answered, shown since
    QList<QPointer<QWidget>> m_leftOpen;
};

} // namespace TestKit

#endif
