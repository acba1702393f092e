#ifndef ZORVA_WEB_AUTHORBROWSER_H
#define ZORVA_WEB_AUTHORBROWSER_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

namespace ZORVA {
namespace webview {
class AuthorView;
}
namespace web {

// The embedded browser of a shop-authorisation window: a network manager of
// its own, whose certificate errors are never ignored (the load fails as on
// any network error), and the web-view library's view below the window's
// 30-pixel title strip. Only web addresses are loaded.
class AuthorBrowser : public QObject
{
    Q_OBJECT
public:
    explicit AuthorBrowser(QWidget* window);
    ~AuthorBrowser() override;

    QNetworkAccessManager* manager() const { return m_manager; }
    // nullptr when the web views cannot be loaded.
    webview::AuthorView* view() const;
    QWidget* viewWidget() const { return m_widget; }

    // Loads the address in the view and shows it.
    void open(const QUrl& url);
    // Places the view below the strip at the window's size.
    void fitToWindow();

signals:
    void loadFinished(bool ok);

private slots:
    void sslErrors(QNetworkReply* reply, const QList<QSslError>& errors);

private:
    QWidget* m_window;
    QNetworkAccessManager* m_manager;
    webview::AuthorView* m_view = nullptr;
    QPointer<QWidget> m_widget;  // the view's widget, a child of the window
};

} // namespace web
} // namespace ZORVA

#endif
