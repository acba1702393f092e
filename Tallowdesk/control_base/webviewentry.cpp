// The web-view library's one entry, found by name by webview::makeDialog.
#include "control_base/webviewdialog.h"

extern "C" Q_DECL_EXPORT QDialog* tallowdeskMakeWebViewDialog(QWidget* parent, const QString& url)
{
    return new webViewDialog(parent, url);
}
