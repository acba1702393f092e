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
// but the login one turns back to it. The three back faces are built after the
// view's first paint (or when the login face first turns, or asks for the
// company face), so that the login window shows without waiting for them.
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
    void paintEvent(QPaintEvent* event) override;

private:
    QGraphicsProxyWidget* addFace(QWidget* form, qreal angle);
    void showFaceIn(QState* state, QGraphicsProxyWidget* shown, qreal angle);
    void buildBackFaces();
    // Where the card stands while it shows a form: every face's top edge at
    // one height.
    QPointF facePos(const QWidget* form) const;
    void placeBackFaces();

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
    QParallelAnimationGroup* m_flip = nullptr;
    MenuRightsMap* m_rights = nullptr;
    bool m_sized = false;
    bool m_backFacesPending = false;
};

} // namespace gui
} // namespace ZORVA

#endif
