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
    } else if ((event->type() == QEvent::Timer || event->type() == QEvent::MetaCall) && m_gone.loopLevel >= 0
               && QThread::currentThread()->loopLevel() <= m_gone.loopLevel) {
        // The code beneath the answered box turned the loop: whatever it
        // opens next is a box of its own.
        m_gone = Gone();
    } else if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        for (const Shown& shown : qAsConst(m_modals)) {
            if (shown.window == watched && ModalAnswerer::answered(shown.window)) {
                m_gone.box = boxOf(shown.window);
                m_gone.loopLevel = shown.loopLevel;
                m_gone.standsAnswered = qMax(0, shown.standsAnswered);
            }
        }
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
            if (m_gone.loopLevel == shown.loopLevel && m_gone.box == shown.box)
                shown.standsAnswered = m_gone.standsAnswered;
            m_gone = Gone();
            m_modals.append(shown);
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
        // Kept looking while an answered box may still come back.
        if (m_gone.loopLevel < 0) {
            m_timer->stop();
            m_lastLook.invalidate();
        }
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
            // Its answer, or the answer to the box it came back as, ends it
            // at once unless the answer is refused.
            shown.standsAnswered += turn;
            if (shown.standsAnswered < kGraceMs)
                return;
            m_modals.removeAt(i);
            fail(top, answered ? QStringLiteral("stays open after its answer")
                               : QStringLiteral("comes back after each answer"));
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

void AppWatch::fail(QWidget* window, const QString& what)
{
    const QString text = ModalAnswerer::visibleText(window).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray message =
        QStringLiteral("a modal window %1: \"%2\" %3").arg(what, window->windowTitle(), text).toUtf8();
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
    // One that refuses to close is hidden, which ends its loop all the same.
    if (window->isVisible()) {
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->setResult(QDialog::Rejected);
        window->hide();
    }
    m_gone = Gone();
    if (QTest::currentTestFunction())
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    else
        qWarning("%s", message.constData());
}

} // namespace TestKit
