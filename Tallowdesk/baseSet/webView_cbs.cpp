#include "webView_cbs.h"

#include <QWebElement>
#include <QWebFrame>
#include <QWebSecurityOrigin>
#include <QWebSettings>

namespace ZORVA {
namespace web {

WebView_CBS::WebView_CBS(int mode, QWidget* parent)
    : WebView(mode, parent)
{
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
    setWindowTimeout(msecs);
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

void WebView_CBS::setChildFrameAttribute(const QString& selector, const QString& attribute, const QString& value,
                                         const std::function<bool(const QUrl&)>& frameAllowed)
{
    const QList<QWebFrame*> frames = page()->mainFrame()->childFrames();
    for (QWebFrame* frame : frames) {
        // The origin of the document itself: a child frame's url() is empty.
        const QWebSecurityOrigin origin = frame->securityOrigin();
        QUrl address;
        address.setScheme(origin.scheme());
        address.setHost(origin.host());
        if (origin.port() > 0)
            address.setPort(origin.port());
        if (!frameAllowed(address))
            continue;
        QWebElementCollection elements = frame->findAllElements(selector);
        for (QWebElement element : elements)
            element.setAttribute(attribute, value);
    }
}

} // namespace web
} // namespace ZORVA
