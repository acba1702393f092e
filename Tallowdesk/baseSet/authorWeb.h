#ifndef ZORVA_WEB_AUTHORWEB_H
#define ZORVA_WEB_AUTHORWEB_H

#include "control_base/titledrag.h"

#include <QString>
#include <QUrl>
#include <QWidget>

class QNetworkReply;

namespace ZORVA {
namespace web {

class AuthorBrowser;

// The window "授权认证" of the first shop list: the marketplace's
// authorisation page in an embedded browser. The address the page finally
// arrives at, whose fragment carries the token, goes to the shop list when
// it is on the authorisation page's own origin.
class AuthorWeb : public QWidget
{
    Q_OBJECT
public:
    // 0 adds a shop; 1 authorises a bound shop again.
    enum ModelType { AddShop = 0, Reauthorise = 1 };

    AuthorWeb(ModelType type, QWidget* parent);
    ~AuthorWeb() override;

    QUrl authorUrl() const { return m_url; }
    // The embedded view; nullptr when the web views cannot be loaded.
    QWidget* view() const;

signals:
    void notifyAuthorInfo(int type, QString authorInfo);

public slots:
    void requestFinished(QNetworkReply* reply);
    void loadFinished(bool ok);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    gui::TitleStripDrag m_drag;
    ModelType m_type;
    AuthorBrowser* m_browser = nullptr;
    QUrl m_url;
};

} // namespace web
} // namespace ZORVA

#endif
