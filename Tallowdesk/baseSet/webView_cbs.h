#ifndef ZORVA_WEB_WEBVIEW_CBS_H
#define ZORVA_WEB_WEBVIEW_CBS_H

#include "control_base/webviewlibrary.h"

#include <QWebPage>
#include <QWebView>

namespace ZORVA {
namespace web {

// The browser view of the shop authorisation. A window that one of its pages
// opens is never shown: it loads hidden, hands its final address to the
// desktop's browser and goes.
class WebView_CBS : public QWebView, public webview::AuthorView
{
    Q_OBJECT
public:
    // Mode 3 marks a window opened by a page; the dialog's own view uses 0.
    WebView_CBS(int mode, QWidget* parent);

    int mode() const { return m_mode; }

    QWidget* widget() override;
    QObject* mainFrame() override;
    void setPageManager(QNetworkAccessManager* manager) override;
    void openPage(const QUrl& url) override;
    QUrl mainFrameUrl() const override;
    void addWindowObject(const QString& name, QObject* object) override;
    QString mainFrameMarkup() const override;
    QStringList mainFrameTexts(const QString& selector) const override;
    void setChildFrameAttribute(const QString& selector, const QString& attribute, const QString& value) override;
    void setOpenedWindowTimeout(int msecs) override;

protected:
    QWebView* createWindow(QWebPage::WebWindowType type) override;

private slots:
    void loadWebFinished(bool bFlag);
    void webTitleChanged(const QString& title);

private:
    int m_mode;
    int m_windowTimeout = 30000;
};

} // namespace web
} // namespace ZORVA

#endif
