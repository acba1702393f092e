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
    } else if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && (widget->isModal() || widget->testAttribute(Qt::WA_ShowModal))) {
            Shown shown;
            shown.window = widget;
            shown.loopLevel = QThread::currentThread()->loopLevel();
            shown.since.start();
            m_modals.append(shown);
            if (!m_timer) {
                m_timer = new QTimer(this);
                m_timer->setInterval(50);
                connect(m_timer, &QTimer::timeout, this, &AppWatch::lookAtModals);
            }
            m_timer->start();
        }
    }
    return false;
}

void AppWatch::lookAtModals()
{
    for (int i = m_modals.size() - 1; i >= 0; --i)
        if (!m_modals.at(i).window || !m_modals.at(i).window->isVisible())
            m_modals.removeAt(i);
    if (m_modals.isEmpty()) {
        m_timer->stop();
        return;
    }
    QWidget* top = QApplication::activeModalWidget();
    for (int i = 0; i < m_modals.size(); ++i) {
        const Shown& shown = m_modals.at(i);
        if (shown.window != top)
            continue;
        // Shown without a loop of its own (a page's pop-up the test fills
        // in), it holds nothing; answered or left open by an answerer, the
        // test has it in hand; an answerer whose turn is still to come
        // answers it, however late the process gets that turn.
        if (QThread::currentThread()->loopLevel() <= shown.loopLevel || ModalAnswerer::claims(top)
            || ModalAnswerer::willAnswer() || shown.since.elapsed() < kGraceMs)
            return;
        m_modals.removeAt(i);
        const QString text = ModalAnswerer::visibleText(top).replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QByteArray message = QStringLiteral("a modal window was left with nobody to answer it: \"%1\" %2")
                                       .arg(top->windowTitle(), text)
                                       .toUtf8();
        if (auto* dialog = qobject_cast<QDialog*>(top))
            dialog->reject();
        else
            top->close();
        if (QTest::currentTestFunction())
            QTest::qFail(message.constData(), __FILE__, __LINE__);
        else
            qWarning("%s", message.constData());
        return;
    }
}

} // namespace TestKit
