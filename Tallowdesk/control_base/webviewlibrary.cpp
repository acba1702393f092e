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
} // namespace

QDialog* makeDialog(QWidget* parent, const QString& url)
{
    // Loaded once and kept for the process (a QLibrary unloads nothing when it
    // goes): the dialogs it makes run its code.
    static MakeDialogFn make = nullptr;
    if (!make) {
        const QString folder = g_folder.isEmpty() ? QCoreApplication::applicationDirPath() : g_folder;
        QLibrary library(QDir(folder).absoluteFilePath(QStringLiteral("libtallowdesk_webview.so")));
        make = reinterpret_cast<MakeDialogFn>(library.resolve("tallowdeskMakeWebViewDialog"));
        if (!make) {
            qWarning() << "web view not available:" << library.errorString();
            return nullptr;
        }
    }
    return make(parent, url);
}

void setFolderForTesting(const QString& folder)
{
    g_folder = folder;
}

} // namespace webview
} // namespace ZORVA
