#include "webView_cbs.h"

#include "control_base/webaddress.h"

#include <QDebug>
#include <QDesktopServices>
#include <QIcon>
#include <QTimer>
#include <QWebElement>
#include <QWebFrame>
#include <QWebSettings>

namespace ZORVA {
namespace web {

namespace {
const int kOpenedWindow = 3;
} // namespace

WebView_CBS::WebView_CBS(int mode, QWidget* parent)
    : QWebView(parent)
    , m_mode(mode)
{
    setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
    settings()->setAttribute(QWebSettings::JavascriptCanOpenWindows, true);
    connect(this, &QWebView::loadFinished, this, &WebView_CBS::loadWebFinished);
    connect(this, &QWebView::titleChanged, this, &WebView_CBS::webTitleChanged);
}

QWebView* WebView_CBS::createWindow(QWebPage::WebWindowType)
{
    // A hidden child; one whose load never ends (an address the engine
    // refuses to load) goes after the time-out, or with this view.
    auto* window = new WebView_CBS(kOpenedWindow, this);
    window->hide();
    window->m_windowTimeout = m_windowTimeout;
    QTimer::singleShot(m_windowTimeout, window, [window] {
        qWarning() << "opened window not loaded in time";
        window->close();
        window->deleteLater();
    });
    return window;
}

void WebView_CBS::loadWebFinished(bool bFlag)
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

void WebView_CBS::webTitleChanged(const QString& title)
{
    if (!title.isEmpty())
        setWindowTitle(title);
}

QWidget* WebView_CBS::widget()
{
    return this;
}

QObject* WebView_CBS::mainFrame()
{
    return page()->mainFrame();
}

void WebView_CBS::setPageManager(QNetworkAccessManager* manager)
{
    settings()->setAttribute(QWebSettings::JavascriptEnabled, true);
    page()->setNetworkAccessManager(manager);
}

void WebView_CBS::openPage(const QUrl& url)
{
    load(url);
}

void WebView_CBS::setOpenedWindowTimeout(int msecs)
{
    m_windowTimeout = msecs;
}

QUrl WebView_CBS::mainFrameUrl() const
{
    return page()->mainFrame()->url();
}

void WebView_CBS::addWindowObject(const QString& name, QObject* object)
{
    page()->mainFrame()->addToJavaScriptWindowObject(name, object, QWebFrame::QtOwnership);
}

QString WebView_CBS::mainFrameMarkup() const
{
    return page()->mainFrame()->documentElement().toInnerXml();
}

QStringList WebView_CBS::mainFrameTexts(const QString& selector) const
{
    QStringList texts;
    const QWebElementCollection elements = page()->mainFrame()->findAllElements(selector);
    for (const QWebElement& element : elements)
        texts << element.toPlainText();
    return texts;
}

void WebView_CBS::setChildFrameAttribute(const QString& selector, const QString& attribute, const QString& value)
{
    const QList<QWebFrame*> frames = page()->mainFrame()->childFrames();
    for (QWebFrame* frame : frames) {
        QWebElementCollection elements = frame->findAllElements(selector);
        for (QWebElement element : elements)
            element.setAttribute(attribute, value);
    }
}

} // namespace web
} // namespace ZORVA
