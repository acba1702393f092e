#ifndef ZORVA_WEB_AUTHORWEB_CBS_H
#define ZORVA_WEB_AUTHORWEB_CBS_H

#include "control_base/cbasedialog.h"

#include <QString>
#include <QUrl>

class QNetworkReply;

namespace ZORVA {
namespace web {

class AuthorBrowser;

// The dialog "授权认证": the web service's shop-authorisation page in an
// embedded browser with the login's cookies. The page's script reports its
// result through this object, "AuthorWeb_CBS" in its window; the object is
// given only to pages of the web service itself.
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
    // Takes the account the marketplace shows, or fills it into the login
    // form of the page's frames.
    void lookAtPage();

    int m_type;
    AuthorBrowser* m_browser = nullptr;
    QUrl m_url;
    QString m_shopName;
    QUrl m_base;  // the web service's address, whose pages get the object
};

} // namespace web
} // namespace ZORVA

#endif
