#ifndef ZORVA_LOGINCONTROL_H
#define ZORVA_LOGINCONTROL_H

#include "login/menurights.h"

#include <QByteArray>
#include <QColor>
#include <QGraphicsObject>
#include <QGraphicsView>
#include <QJsonObject>
#include <QRectF>
#include <QSize>
#include <QString>

class QGraphicsProxyWidget;
class QGraphicsRotation;
class QHistoryState;
class QParallelAnimationGroup;
class QState;
class QStateMachine;

namespace ZORVA {
namespace gui {

class Login;
class RecoveryPwd;
class Registered;
class SeleteCompany;

// The card that carries the login forms on its faces: an outline only.
class RoundRectItem : public QGraphicsObject
{
    Q_OBJECT
    Q_PROPERTY(bool fill READ fill WRITE setFill)
public:
    RoundRectItem(const QRectF& rect, const QColor& color, QGraphicsItem* parent = nullptr);

    bool fill() const;
    void setFill(bool fill);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF m_rect;
    QColor m_color;
    bool m_fill = false;
};

// The view of the login card. Each of the four forms is one face; the forms'
// own signals turn the card by half a turn to another face, and every face
// but the login one turns back to it.
class LoginControl : public QGraphicsView
{
    Q_OBJECT
public:
    LoginControl(const QSize& size, QGraphicsScene* scene, QWidget* parent = nullptr);

    void setRightMap(MenuRightsMap* rights);
    // Company switch: the company face keeps the session until the next choice.
    void keepSession();

signals:
    void sendLoadFinishedSignal(QString loginAccount, QJsonObject selectCompany);
    void sendSignAtiTopAppKeyParam(const QString& strAti, const QString& strTopAppKey);
    void reLogin();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QGraphicsProxyWidget* addFace(QWidget* form, qreal angle);
    void showFaceIn(QState* state, QGraphicsProxyWidget* shown, qreal angle);

    Login* m_login = nullptr;
    Registered* m_registered = nullptr;
    SeleteCompany* m_seleteCompany = nullptr;
    RecoveryPwd* m_recoveryPwd = nullptr;
    QStateMachine* m_machine = nullptr;
    QHistoryState* m_historyState = nullptr;
    QState* m_loginState = nullptr;
    QState* m_registerState = nullptr;
    QState* m_companyState = nullptr;
    QState* m_recoveryState = nullptr;
    RoundRectItem* m_card = nullptr;
    QGraphicsRotation* m_rotation = nullptr;
    QList<QGraphicsProxyWidget*> m_faces;
};

} // namespace gui
} // namespace ZORVA

#endif
