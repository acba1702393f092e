#ifndef ZORVA_WEB_WEBVIEW_CBS_H
#define ZORVA_WEB_WEBVIEW_CBS_H

#include "baseSet/webView.h"
#include "control_base/webviewlibrary.h"

namespace ZORVA {
namespace web {

// The shop authorisations' browser as the program reaches it through the
// web-view library.
class WebView_CBS : public WebView, public webview::AuthorView
{
    Q_OBJECT
public:
    WebView_CBS(int mode, QWidget* parent);

    QWidget* widget() override;
    QObject* mainFrame() override;
    void setPageManager(QNetworkAccessManager* manager) override;
    void openPage(const QUrl& url) override;
    QUrl mainFrameUrl() const override;
    void addWindowObject(const QString& name, QObject* object) override;
    QString mainFrameMarkup() const override;
    QStringList mainFrameTexts(const QString& selector) const override;
    void setChildFrameAttribute(const QString& selector, const QString& attribute, const QString& value,
                                const std::function<bool(const QUrl&)>& frameAllowed) override;
    void setOpenedWindowTimeout(int msecs) override;
};

} // namespace web
} // namespace ZORVA

#endif
