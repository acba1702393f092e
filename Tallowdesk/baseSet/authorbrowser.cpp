#include "authorbrowser.h"

#include "HttpBase/formbody.h"
#include "HttpBase/securepost.h"
#include "control_base/webaddress.h"
#include "control_base/webviewlibrary.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWidget>

namespace ZORVA {
namespace web {

namespace {
const int kStripHeight = 30;
}

AuthorBrowser::AuthorBrowser(QWidget* window)
    : QObject(window)
    , m_window(window)
    , m_manager(new QNetworkAccessManager(this))
{
    connect(m_manager, &QNetworkAccessManager::sslErrors, this, &AuthorBrowser::sslErrors);
    m_view = webview::makeAuthorView(window);
    if (!m_view)
        return;
    m_widget = m_view->widget();
    connect(m_widget, SIGNAL(loadFinished(bool)), this, SIGNAL(loadFinished(bool)));
    m_view->setPageManager(m_manager);
    m_view->setOpenedWindowTimeout(Client::transferTimeout());
    fitToWindow();
}

AuthorBrowser::~AuthorBrowser()
{
    // The page goes before the manager it uses.
    delete m_widget.data();
}

webview::AuthorView* AuthorBrowser::view() const
{
    return m_widget ? m_view : nullptr;
}

void AuthorBrowser::open(const QUrl& url)
{
    if (!m_widget)
        return;
    if (!webview::isWebAddress(url)) {
        qWarning() << "authorisation page not loaded: not a web address" << url.scheme();
        return;
    }
    m_view->openPage(url);
    m_widget->show();
}

void AuthorBrowser::fitToWindow()
{
    if (m_widget)
        m_widget->setGeometry(1, kStripHeight, m_window->width() - 2, m_window->height() - kStripHeight - 1);
}

void AuthorBrowser::sslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
    // Never ignored, not even once: the load fails as on any network error.
    qWarning() << "authorisation page: certificate refused for" << reply->url().host() << errors.size() << "errors";
}

} // namespace web
} // namespace ZORVA
