#include "appwatch.h"

#include "modalanswerer.h"

#include <QApplication>
#include <QChildEvent>
#include <QDialog>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace TestKit {

namespace {
AppWatch* g_watch = nullptr;

bool onThisMachine(const QUrl& url)
{
    const QString host = url.host();
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1");
}

// What tells one box from another to a reader.
QString boxOf(QWidget* window)
{
    return window->windowTitle() + QLatin1Char('\n') + ModalAnswerer::visibleText(window);
}
} // namespace

void AppWatch::install()
{
    if (!g_watch && QCoreApplication::instance())
        g_watch = new AppWatch(QCoreApplication::instance());
}

AppWatch* AppWatch::instance()
{
    return g_watch;
}

AppWatch::AppWatch(QObject* parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

QList<QNetworkReply*> AppWatch::transfersTo(quint16 port)
{
    QList<QNetworkReply*> out;
    for (const QPointer<QObject>& child : qAsConst(m_replies)) {
        auto* reply = qobject_cast<QNetworkReply*>(child.data());
        if (reply && !reply->isFinished() && reply->url().port() == port && onThisMachine(reply->url()))
            out << reply;
    }
    return out;
}

bool AppWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded && qobject_cast<QNetworkAccessManager*>(watched)) {
        // The reply is still being made: it is known for one once it is whole.
        for (int i = m_replies.size() - 1; i >= 0; --i) {
            auto* reply = qobject_cast<QNetworkReply*>(m_replies.at(i).data());
            if (m_replies.at(i).isNull() || (reply && reply->isFinished()))
                m_replies.removeAt(i);
        }
        m_replies.append(static_cast<QChildEvent*>(event)->child());
    } else if (event->type() == QEvent::Timer) {
        // The function's clock starts as near its start as the kit can see.
        (void)functionClock();
    } else if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && (widget->isModal() || widget->testAttribute(Qt::WA_ShowModal))) {
            for (int i = m_modals.size() - 1; i >= 0; --i)
                if (m_modals.at(i).window == widget)
                    m_modals.removeAt(i);
            Shown shown;
            shown.window = widget;
            shown.loopLevel = QThread::currentThread()->loopLevel();
            shown.since.start();
            shown.box = boxOf(widget);
            m_modals.append(shown);
            countAsked(widget, shown.box);
            if (!m_timer) {
                m_timer = new QTimer(this);
                m_timer->setInterval(50);
                connect(m_timer, &QTimer::timeout, this, &AppWatch::lookAtModals);
            }
            // Started anew at each box, it would never look while boxes
            // come and go faster than it.
            if (!m_timer->isActive())
                m_timer->start();
        }
    }
    return false;
}

void AppWatch::lookAtModals()
{
    // The time since the last look, as far as the loop was free to end a box
    // in it: a process held in between adds no more than a look's turn.
    const int turn = m_lastLook.isValid() ? int(qMin<qint64>(m_lastLook.restart(), 2 * m_timer->interval())) : 0;
    if (!m_lastLook.isValid())
        m_lastLook.start();
    for (int i = m_modals.size() - 1; i >= 0; --i)
        if (!m_modals.at(i).window || !m_modals.at(i).window->isVisible())
            m_modals.removeAt(i);
    if (m_modals.isEmpty()) {
        m_timer->stop();
        m_lastLook.invalidate();
        return;
    }
    QWidget* top = QApplication::activeModalWidget();
    for (int i = 0; i < m_modals.size(); ++i) {
        Shown& shown = m_modals[i];
        if (shown.window != top)
            continue;
        // Shown without a loop of its own (a page's pop-up the test fills
        // in), it holds nothing; left open by an answerer, the test has it in
        // hand.
        if (QThread::currentThread()->loopLevel() <= shown.loopLevel || ModalAnswerer::leavesOpen(top))
            return;
        const bool answered = ModalAnswerer::answered(top);
        if (answered && shown.standsAnswered < 0)
            shown.standsAnswered = 0;
        if (shown.standsAnswered >= 0) {
            // Its answer ends it at once unless the answer is refused.
            shown.standsAnswered += turn;
            if (shown.standsAnswered < kGraceMs)
                return;
            m_modals.removeAt(i);
            fail(top, QStringLiteral("stays open after its answer"));
            return;
        }
        // An answerer whose turn is still to come answers it, however late
        // the process gets that turn.
        if (ModalAnswerer::willAnswer() || shown.since.elapsed() < kGraceMs)
            return;
        m_modals.removeAt(i);
        fail(top, QStringLiteral("was left with nobody to answer it"));
        return;
    }
}

// The same box shown once more, with or without a turn of the loop since
// the last was answered: past the limit the row fails once, naming it, and
// it and each later one of the row are refused (at the next turn: its own
// loop has not started yet, and a box hidden before would leave it running).
void AppWatch::countAsked(QWidget* window, const QString& box)
{
    const QString asked = QString::fromLatin1(window->metaObject()->className()) + QLatin1Char('\n') + box;
    const QByteArray row = QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
    if (asked != m_asked.box || row != m_asked.row)
        m_asked = Asked{asked, row, 0, false};
    if (++m_asked.times < kAskedAgainLimit)
        return;
    if (!m_asked.named) {
        m_asked.named = true;
        report(window, QStringLiteral("is asked again after each answer (%1 times in a row)").arg(m_asked.times));
    }
    const QPointer<QWidget> refused(window);
    QMetaObject::invokeMethod(
        this,
        [this, refused] {
            if (!refused || !refused->isVisible())
                return;
            for (int i = m_modals.size() - 1; i >= 0; --i)
                if (m_modals.at(i).window == refused)
                    m_modals.removeAt(i);
            refuse(refused);
        },
        Qt::QueuedConnection);
}

void AppWatch::fail(QWidget* window, const QString& what)
{
    report(window, what);
    refuse(window);
}

void AppWatch::report(QWidget* window, const QString& what)
{
    const QString text = ModalAnswerer::visibleText(window).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray message =
        QStringLiteral("a modal window %1: \"%2\" %3").arg(what, window->windowTitle(), text).toUtf8();
    if (QTest::currentTestFunction())
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    else
        qWarning("%s", message.constData());
}

// Closed, or hidden when it refuses, which ends its loop all the same.
void AppWatch::refuse(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
    if (window->isVisible()) {
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->setResult(QDialog::Rejected);
        window->hide();
    }
}

} // namespace TestKit
