#ifndef ZORVA_LOGINVIEW_H
#define ZORVA_LOGINVIEW_H

#include "login/menurights.h"

#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QGraphicsItem;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace Cookie {
class NetworkCookie;
}

namespace gui {

class LoginControl;
class Widget;

// The program's first window: the login card on a picture, and the owner of
// what the work needs once a user has logged in and chosen a company: the
// account, the company, its menu rights and the main window. It then serves
// the main window's log off, company switch and password change.
class LoginView : public QWidget
{
    Q_OBJECT
public:
    explicit LoginView(QWidget* parent = nullptr);
    ~LoginView() override;

    // Starts decoding the background picture on a thread of its own, for the
    // next login window made; the start-up calls it before it makes the window.
    static void decodeBackgroundAhead();

    void startRequest(QUrl url, QString content);

signals:
    void reLogin();
    void reLoginFinished();

public slots:
    void recvLoadFinishedSignal(QString loginAccount, QJsonObject selectCompany);
    void logOff();
    void switchCompany();
    void recvPasswordModified(QString password);
    void RecvSignAtiTopAppKey(const QString& strAti, const QString& strTopAppKey);
    void slot_replyFinished(QNetworkReply* reply);
    void recvSignReadDatas(const QByteArray& data, const QString& strMark);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layOut();
    // Log off and company switch: the hidden main window works for nobody.
    void leaveMainWindow();
    // A company chosen again: the old main window goes, but only from the
    // loop it was made in. A loop started since (a box of its own, a sync
    // summary, an error) may still run inside its code.
    void retireMainWindow();
    void freeRetiredWindows();

    bool m_dragging = false;
    QPoint m_lastPos;
    QString m_loginAccount;
    QString m_strAti;
    QJsonObject m_selectCompany;
    QWidget* m_titleBar = nullptr;
    QPushButton* m_minButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QGraphicsScene* m_scene = nullptr;
    LoginControl* m_loginControl = nullptr;
    QGraphicsItem* m_backgroundItem = nullptr;
    QGraphicsPixmapItem* m_logoItem = nullptr;
    QGraphicsPixmapItem* m_titleItem = nullptr;
    Widget* m_widget = nullptr;
    int m_widgetLoopLevel = 0;  // the loop level it may be freed at
    struct Retired
    {
        QPointer<Widget> window;
        int loopLevel;
    };
    QList<Retired> m_retired;  // hidden, waiting for their loops to end
    QMetaObject::Connection m_retiredWatch;
    Cookie::NetworkCookie* m_cookieJar = nullptr;
    QNetworkAccessManager* m_manager = nullptr;
    Client::CHttpBase* m_webClient = nullptr;
    MenuRightsMap m_rightMap;
    QPointer<QNetworkReply> m_reLoginReply;  // the silent re-login under way
};

} // namespace gui
} // namespace ZORVA

#endif
