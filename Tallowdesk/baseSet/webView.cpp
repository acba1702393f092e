#include "webView.h"

#include "control_base/webaddress.h"

#include <QDebug>
#include <QDesktopServices>
#include <QIcon>
#include <QTimer>
#include <QWebSettings>

namespace ZORVA {
namespace web {

namespace {
const int kOpenedWindow = 3;
} // namespace

WebView::WebView(int mode, QWidget* parent)
    : QWebView(parent)
    , m_mode(mode)
{
    setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
    // Scripts open windows only while the user's gesture is handled;
    // createWindow allows one per click.
    settings()->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
    connect(this, &QWebView::loadFinished, this, &WebView::loadWebFinished);
    connect(this, &QWebView::titleChanged, this, &WebView::webTitleChanged);
}

WebView::~WebView()
{
    // ~QWebView deletes the page, which may still report its load: by then
    // this part of the view is gone, so nothing of the page reaches it.
    disconnect(this, nullptr, this, nullptr);
    page()->disconnect(this);
}

QWebView* WebView::createWindow(QWebPage::WebWindowType type)
{
    // A modal window would hold the page's script in a loop of its own.
    if (!m_clickOpensWindow || type == QWebPage::WebModalDialog) {
        qWarning() << "window not opened: not in answer to a click";
        return nullptr;
    }
    m_clickOpensWindow = false;
    // A hidden child; one whose load never ends (an address the engine
    // refuses to load) goes after the time-out, or with this view.
    auto* window = new WebView(kOpenedWindow, this);
    window->hide();
    window->m_windowTimeout = m_windowTimeout;
    QTimer::singleShot(m_windowTimeout, window, [window] {
        qWarning() << "opened window not loaded in time";
        window->close();
        window->deleteLater();
    });
    return window;
}

void WebView::mousePressEvent(QMouseEvent* event)
{
    m_clickOpensWindow = true;
    QWebView::mousePressEvent(event);
}

void WebView::mouseReleaseEvent(QMouseEvent* event)
{
    QWebView::mouseReleaseEvent(event);
    // What the click started right away may still open its window; nothing later.
    QTimer::singleShot(0, this, [this] { m_clickOpensWindow = false; });
}

void WebView::loadWebFinished(bool bFlag)
{
    if (m_mode != kOpenedWindow) {
        if (bFlag)
            show();
        return;
    }
    const QUrl address = url();
    if (bFlag && webview::isWebAddress(address))
        QDesktopServices::openUrl(address);
    else
        qWarning() << "opened window not handed on:" << bFlag << address.scheme();
    close();
    deleteLater();
}

void WebView::webTitleChanged(const QString& title)
{
    if (!title.isEmpty())
        setWindowTitle(title);
}

} // namespace web
} // namespace ZORVA
