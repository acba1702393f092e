#ifndef ZORVA_WEBVIEWLIBRARY_H
#define ZORVA_WEBVIEWLIBRARY_H

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QDialog;
class QNetworkAccessManager;
class QObject;
class QWidget;

namespace ZORVA {
namespace webview {

// The web views live in a library of their own (libtallowdesk_webview.so,
// beside the program), loaded by absolute path the first time one is
// shown: the web engine they need then stays out of start-up.

// A new web-view dialog loading url, or nullptr (logged) when the library
// cannot be loaded.
QDialog* makeDialog(QWidget* parent, const QString& url);

// What the shop authorisation asks of its embedded browser, so the program
// needs no web-engine headers. The library's view implements it; the view
// is a child of the parent it was made with and goes with it.
class AuthorView
{
public:
    // The view itself; it emits loadFinished(bool).
    virtual QWidget* widget() = 0;
    // The main frame; it emits javaScriptWindowObjectCleared().
    virtual QObject* mainFrame() = 0;
    // Scripts on, and every request of the page through the manager.
    virtual void setPageManager(QNetworkAccessManager* manager) = 0;
    virtual void openPage(const QUrl& url) = 0;
    // The address of the document in the main frame.
    virtual QUrl mainFrameUrl() const = 0;
    // The object, kept by the program, under that name in the main frame's
    // script window.
    virtual void addWindowObject(const QString& name, QObject* object) = 0;
    // The inner markup of the main frame's document element.
    virtual QString mainFrameMarkup() const = 0;
    // The plain texts of the main frame's elements that match the selector.
    virtual QStringList mainFrameTexts(const QString& selector) const = 0;
    // Sets the attribute of every matching element in those of the main
    // frame's child frames whose address frameAllowed takes; the main frame
    // itself is left alone.
    virtual void setChildFrameAttribute(const QString& selector, const QString& attribute, const QString& value,
                                        const std::function<bool(const QUrl&)>& frameAllowed) = 0;
    // How long a window a page opened may take to load before it goes.
    virtual void setOpenedWindowTimeout(int msecs) = 0;

protected:
    ~AuthorView() = default;
};

// A new authorisation view, a child of parent, or nullptr (logged) when the
// library cannot be loaded.
AuthorView* makeAuthorView(QWidget* parent);

// The folder the library is loaded from; the program's own folder when empty.
void setFolderForTesting(const QString& folder);

} // namespace webview
} // namespace ZORVA

#endif
