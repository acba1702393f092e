#ifndef ZORVA_WEB_WEBVIEW_H
#define ZORVA_WEB_WEBVIEW_H

#include <QWebPage>
#include <QWebView>

namespace ZORVA {
namespace web {

// The browser of the shop authorisations. A page opens a window only in
// answer to the user's click in the view, one at most per click; the window
// is never shown: it loads hidden, hands its final address to the desktop's
// browser (web addresses only) and goes.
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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void loadWebFinished(bool bFlag);
    void webTitleChanged(const QString& title);

private:
    int m_mode;
    int m_windowTimeout = 30000;
    bool m_clickOpensWindow = false;  // a click is being handled, no window opened for it yet
};

} // namespace web
} // namespace ZORVA

#endif
