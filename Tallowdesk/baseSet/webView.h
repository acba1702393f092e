#ifndef ZORVA_WEB_WEBVIEW_H
#define ZORVA_WEB_WEBVIEW_H

#include <QWebPage>
#include <QWebView>

namespace ZORVA {
namespace web {

// The browser of the shop authorisations. A window that one of its pages
// opens is never shown: it loads hidden, hands its final address to the
// desktop's browser (web addresses only) and goes.
class WebView : public QWebView
{
    Q_OBJECT
public:
    // Mode 3 marks a window opened by a page; a window's own view uses 0.
    WebView(int mode, QWidget* parent);
    ~WebView() override;

    int mode() const { return m_mode; }
    // How long a window a page opened may take to load before it goes.
    void setWindowTimeout(int msecs) { m_windowTimeout = msecs; }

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
