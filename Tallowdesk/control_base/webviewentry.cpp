// The web-view library's entries, found by name by webview::makeDialog and
// webview::makeAuthorView.
#include "baseSet/webView_cbs.h"
#include "control_base/webviewdialog.h"

extern "C" Q_DECL_EXPORT QDialog* tallowdeskMakeWebViewDialog(QWidget* parent, const QString& url)
{
    return new webViewDialog(parent, url);
}

extern "C" Q_DECL_EXPORT ZORVA::webview::AuthorView* tallowdeskMakeAuthorView(QWidget* parent)
{
    return new ZORVA::web::WebView_CBS(0, parent);
}
