#include "modalanswerer.h"

#include "finders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>

namespace TestKit {

namespace {
// Whether a rich text holds a link, and its target.
bool findLink(const QString& text, QString* target)
{
    static const QRegularExpression href(QStringLiteral(R"(<a\s[^>]*href\s*=\s*['"]([^'"]*)['"])"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = href.match(text);
    *target = match.captured(1);
    return match.hasMatch();
}

bool holds(const QList<QPointer<QWidget>>& windows, const QWidget* window)
{
    for (const QPointer<QWidget>& held : windows)
        if (held == window)
            return true;
    return false;
}

QList<ModalAnswerer*>& liveAnswerers()
{
    static QList<ModalAnswerer*> answerers;
    return answerers;
}
} // namespace

ModalAnswerer::ModalAnswerer(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer->start();
    liveAnswerers().append(this);
}

ModalAnswerer::~ModalAnswerer()
{
    liveAnswerers().removeAll(this);
}

bool ModalAnswerer::leavesOpen(const QWidget* window)
{
    for (const ModalAnswerer* answerer : qAsConst(liveAnswerers()))
        if (holds(answerer->m_leftOpen, window))
            return true;
    return false;
}

bool ModalAnswerer::answered(const QWidget* window)
{
    for (const ModalAnswerer* answerer : qAsConst(liveAnswerers()))
        if (holds(answerer->m_handled, window))
            return true;
    return false;
}

bool ModalAnswerer::willAnswer()
{
    for (const ModalAnswerer* answerer : qAsConst(liveAnswerers()))
        if (answerer->m_timer->isActive() && !answerer->m_answering)
            return true;
    return false;
}

void ModalAnswerer::answerNext(const QString& buttonCaption)
{
    m_answers.enqueue(buttonCaption);
}

void ModalAnswerer::answerBoxesWith(const QStringList& classNames, const QStringList& captions)
{
    m_boxClasses = classNames;
    m_boxCaptions = captions;
}

void ModalAnswerer::setEnabled(bool enabled)
{
    if (enabled)
        m_timer->start();
    else
        m_timer->stop();
}

void ModalAnswerer::leaveOpen(QWidget* window)
{
    m_leftOpen.append(window);
}

bool ModalAnswerer::waitForBoxes(int total, int timeoutMs)
{
    return TestKit::waitFor([this, total] { return m_boxes.size() >= total; }, timeoutMs);
}

QString ModalAnswerer::visibleText(QWidget* window)
{
    QStringList parts;
    const QString title = window->windowTitle();
    const auto labels = window->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->isHidden() || label->text().isEmpty() || label->text() == title)
            continue;
        parts << label->text();
    }
    const auto browsers = window->findChildren<QTextBrowser*>();
    for (QTextBrowser* browser : browsers)
        if (!browser->isHidden() && !browser->toPlainText().isEmpty())
            parts << browser->toPlainText();
    return parts.join(QLatin1Char('\n'));
}

QString ModalAnswerer::shownText(QWidget* window)
{
    QStringList parts;
    const auto labels = window->findChildren<QLabel*>();
    for (QLabel* label : labels)
        if (!label->isHidden() && !label->text().isEmpty())
            parts << testkit::labelTextOf(label);
    const auto browsers = window->findChildren<QTextBrowser*>();
    for (QTextBrowser* browser : browsers)
        if (!browser->isHidden() && !browser->toPlainText().isEmpty())
            parts << browser->toPlainText();
    return parts.join(QLatin1Char('\n'));
}

bool ModalAnswerer::eventFilter(QObject* watched, QEvent* event)
{
    // A box that was hidden may be shown again and is then answered anew.
    if (event->type() == QEvent::Hide) {
        for (int i = m_handled.size() - 1; i >= 0; --i)
            if (m_handled.at(i) == watched)
                m_handled.removeAt(i);
        watched->removeEventFilter(this);
    }
    return false;
}

void ModalAnswerer::poll()
{
    const QScopedValueRollback<bool> answering(m_answering, true);
    for (int i = m_handled.size() - 1; i >= 0; --i)
        if (m_handled.at(i).isNull())
            m_handled.removeAt(i);
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    for (const auto& handled : qAsConst(m_handled))
        if (handled == modal)
            return;
    for (const auto& left : qAsConst(m_leftOpen))
        if (left == modal)
            return;
    m_handled.append(modal);
    modal->installEventFilter(this);

    Box box;
    box.title = modal->windowTitle();
    box.text = visibleText(modal);
    box.shown = shownText(modal);
    const auto fields = modal->findChildren<QLineEdit*>();
    box.asks = std::any_of(fields.cbegin(), fields.cend(),
                           [](const QLineEdit* field) { return !field->isHidden() && !field->isReadOnly(); });
    box.className = QString::fromLatin1(modal->metaObject()->className());

    if (!m_answers.isEmpty()) {
        const QString caption = m_answers.dequeue();
        const auto buttons = modal->findChildren<QAbstractButton*>();
        for (QAbstractButton* button : buttons) {
            if (button->text() == caption && button->isVisible()) {
                box.answer = caption;
                m_boxes.append(box);
                button->click();
                return;
            }
        }
        // Some boxes answer through a link ("不想通知，继续"): follow it as a click on it would.
        const auto labels = modal->findChildren<QLabel*>();
        for (QLabel* label : labels) {
            QString link;
            if (label->isVisible() && findLink(label->text(), &link)
                && testkit::plainOf(label->text()).trimmed() == caption) {
                box.answer = caption;
                m_boxes.append(box);
                emit label->linkActivated(link);
                return;
            }
        }
    }
    if (m_answers.isEmpty() && m_boxClasses.contains(box.className)) {
        const auto buttons = modal->findChildren<QAbstractButton*>();
        for (const QString& caption : qAsConst(m_boxCaptions))
            for (QAbstractButton* button : buttons)
                if (button->text() == caption && button->isVisible()) {
                    box.answer = caption;
                    m_boxes.append(box);
                    button->click();
                    return;
                }
    }
    m_boxes.append(box);
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

} // namespace TestKit
