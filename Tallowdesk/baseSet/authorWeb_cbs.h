#ifndef ZORVA_WEB_AUTHORWEB_CBS_H
#define ZORVA_WEB_AUTHORWEB_CBS_H

#include "control_base/cbasedialog.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkReply;

namespace ZORVA {
namespace web {

class AuthorBrowser;
class AuthorPageObject;
class AuthorWeb_CBS;

// The calls the authorisation page's script makes, and all it finds of its
// object: the page's bridge lists the methods of this meta-object, which
// has no base, so nothing of QObject or of the dialog is there.
class AuthorPageCalls
{
    Q_GADGET
public:
    Q_INVOKABLE void jsInvokAuthorResult(QString result, QString shopName);
    Q_INVOKABLE void jsInvokAuthorResult(QString result);
    Q_INVOKABLE void notifyAuthorInfo(int type, bool ok);

    AuthorPageObject* object = nullptr;
};

// The object "AuthorWeb_CBS" in the page's window: it shows the page the
// calls above and forwards each to the dialog from the event loop, never
// inside the page's script. A call that comes while an earlier one is
// being handled (its receivers may run a nested loop), a result after the
// first, or a call after the dialog went, is dropped.
class AuthorPageObject : public QObject
{
public:
    explicit AuthorPageObject(AuthorWeb_CBS* dialog);

    const QMetaObject* metaObject() const override;
    void* qt_metacast(const char* name) override;
    int qt_metacall(QMetaObject::Call call, int id, void** args) override;

    void forwardResult(const QString& result, const QString* shopName);
    void forwardInfo(int type, bool ok);

private:
    void forward(const std::function<void(AuthorWeb_CBS*)>& call, bool result);

    AuthorPageCalls m_calls;
    QPointer<AuthorWeb_CBS> m_dialog;
    bool m_forwarding = false;
    bool m_resultGiven = false;
};

// The dialog "授权认证": the web service's shop-authorisation page in an
// embedded browser with the login's cookies. The page's script reports its
// result through its own object (AuthorPageObject), "AuthorWeb_CBS" in its
// window, given only to pages of the web service itself.
class AuthorWeb_CBS : public gui::CBaseDialog
{
    Q_OBJECT
public:
    // 0 binds a new shop; any other value authorises a bound shop again.
    enum ModelType { BindShop = 0, Authorize = 1 };

    AuthorWeb_CBS(ModelType type, QString shop, QWidget* parent);
    ~AuthorWeb_CBS() override;

    QUrl pageUrl() const { return m_url; }
    // The shop text a one-text result goes with.
    QString shopName() const { return m_shopName; }
    // The embedded view; nullptr when the web views cannot be loaded.
    QWidget* view() const;

    // The page's script and the page's slots know these names: they are kept
    // as they are.
signals:
    void notifyAuthorInfo(int type, bool ok);
    void notifyAuthorResult(int type, QString shopName, QString result);

public slots:
    void addObjectToJs();
    void jsInvokAuthorResult(QString result, QString shopName);
    void jsInvokAuthorResult(QString result);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void requestFinished(QNetworkReply* reply);
    void loadFinished(bool ok);

private:
    bool isServicePage(const QUrl& url) const;
    // The web service's pages, and the marketplace's authorisation pages as
    // configured: the only ones whose frames get or give the shop name.
    bool isAuthorisationPage(const QUrl& url) const;
    // Takes the account the marketplace shows, or fills it into the login
    // form of the page's frames.
    void lookAtPage();

    int m_type;
    AuthorBrowser* m_browser = nullptr;
    QUrl m_url;
    QString m_shopName;
    QUrl m_base;  // the web service's address, whose pages get the object
    QUrl m_oauth;  // the marketplace's authorisation page, as configured
    AuthorPageObject* m_pageObject = nullptr;
};

} // namespace web
} // namespace ZORVA

#endif
