#include "webviewlibrary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QLibrary>

namespace ZORVA {
namespace webview {

namespace {
QString g_folder;

using MakeDialogFn = QDialog* (*)(QWidget*, const QString&);
using MakeAuthorViewFn = AuthorView* (*)(QWidget*);

// An entry of the library, or nullptr (logged) when it cannot be loaded. The
// library stays loaded for the process (a QLibrary unloads nothing when it
// goes): the views it makes run its code.
QFunctionPointer entry(const char* name)
{
    const QString folder = g_folder.isEmpty() ? QCoreApplication::applicationDirPath() : g_folder;
    QLibrary library(QDir(folder).absoluteFilePath(QStringLiteral("libtallowdesk_webview.so")));
    const QFunctionPointer found = library.resolve(name);
    if (!found)
        qWarning() << "web view not available:" << library.errorString();
    return found;
}
} // namespace

QDialog* makeDialog(QWidget* parent, const QString& url)
{
    static MakeDialogFn make = nullptr;
    if (!make)
        make = reinterpret_cast<MakeDialogFn>(entry("tallowdeskMakeWebViewDialog"));
    return make ? make(parent, url) : nullptr;
}

AuthorView* makeAuthorView(QWidget* parent)
{
    static MakeAuthorViewFn make = nullptr;
    if (!make)
        make = reinterpret_cast<MakeAuthorViewFn>(entry("tallowdeskMakeAuthorView"));
    return make ? make(parent) : nullptr;
}

void setFolderForTesting(const QString& folder)
{
    g_folder = folder;
}

} // namespace webview
} // namespace ZORVA
