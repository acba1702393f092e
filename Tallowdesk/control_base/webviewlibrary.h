#ifndef ZORVA_WEBVIEWLIBRARY_H
#define ZORVA_WEBVIEWLIBRARY_H

#include <QString>

class QDialog;
class QWidget;

namespace ZORVA {
namespace webview {

// The web-view dialog lives in a library of its own (libtallowdesk_webview.so,
// beside the program), loaded by absolute path the first time a page is
// shown: the web engine it needs then stays out of start-up.

// A new web-view dialog loading url, or nullptr (logged) when the library
// cannot be loaded.
QDialog* makeDialog(QWidget* parent, const QString& url);

// The folder the library is loaded from; the program's own folder when empty.
void setFolderForTesting(const QString& folder);

} // namespace webview
} // namespace ZORVA

#endif
