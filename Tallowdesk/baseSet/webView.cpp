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
    settings()->setAttribute(QWebSettings::JavascriptCanOpenWindows, true);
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

QWebView* WebView::createWindow(QWebPage::WebWindowType)
{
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
