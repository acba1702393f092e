#include "logincontrol.h"

#include "control_base/sharedstyle.h"
#include "login/login.h"
#include "login/recoverypwd.h"
#include "login/registered.h"
#include "login/seletecompany.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsRotation>
#include <QHistoryState>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QSignalTransition>
#include <QState>
#include <QStateMachine>
#include <QTimer>

namespace ZORVA {
namespace gui {

RoundRectItem::RoundRectItem(const QRectF& rect, const QColor& color, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_rect(rect)
    , m_color(color)
{
    setCacheMode(ItemCoordinateCache);
}

bool RoundRectItem::fill() const
{
    return m_fill;
}

void RoundRectItem::setFill(bool fill)
{
    m_fill = fill;
    update();
}

QRectF RoundRectItem::boundingRect() const
{
    return m_rect.adjusted(0, 0, 1, 1);
}

void RoundRectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    painter->setPen(QPen(m_color, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawRoundedRect(m_rect, 0, 0);
}

LoginControl::LoginControl(const QSize& size, QGraphicsScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent)
{
    applySharedStyleSheet(this);
    viewport()->setStyleSheet(QStringLiteral("background: transparent;border: 0px solid"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setOptimizationFlags(QGraphicsView::DontAdjustForAntialiasing);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setCacheMode(QGraphicsView::CacheBackground);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    m_card = new RoundRectItem(QRectF(-size.width() / 2.0, -size.height() / 2.0, size.width(), size.height()),
                               QColor(255, 255, 255, 50));
    m_rotation = new QGraphicsRotation(m_card);
    m_rotation->setAxis(Qt::YAxis);
    m_card->setTransformations({m_rotation});

    m_login = new Login(nullptr);
    QGraphicsProxyWidget* loginFace = addFace(m_login, 0);

    m_flip = new QParallelAnimationGroup(this);
    auto* turn = new QPropertyAnimation(m_rotation, "angle", m_flip);
    turn->setDuration(500);
    turn->setEasingCurve(QEasingCurve::InOutQuad);
    m_flip->addAnimation(turn);
    auto* dip = new QPropertyAnimation(m_card, "scale", m_flip);
    dip->setDuration(500);
    dip->setEasingCurve(QEasingCurve::InOutQuad);
    dip->setKeyValueAt(0, 1.0);
    dip->setKeyValueAt(0.5, 0.7);
    dip->setKeyValueAt(1, 1.0);
    m_flip->addAnimation(dip);

    m_machine = new QStateMachine(this);
    m_loginState = new QState(m_machine);
    m_historyState = new QHistoryState(m_loginState);
    auto* shown = new QState(m_loginState);
    m_loginState->setInitialState(shown);
    m_historyState->setDefaultState(shown);
    m_registerState = new QState(m_machine);
    m_companyState = new QState(m_machine);
    m_recoveryState = new QState(m_machine);

    const qreal w = width();
    const qreal h = height();
    m_loginState->assignProperty(m_card, "pos", QPointF(w / 2, h / 2 + 5));
    m_registerState->assignProperty(m_card, "pos", QPointF(w / 2, h / 2 - 85));
    m_companyState->assignProperty(m_card, "pos", QPointF(w / 2, h / 2 - 15));
    m_recoveryState->assignProperty(m_card, "pos", QPointF(w / 2, h / 2 - 5));
    showFaceIn(m_loginState, loginFace, 0);

    m_machine->setInitialState(m_loginState);
    // A turn away from the login face needs the back faces: connected ahead
    // of the transitions, so they are there before the card turns.
    connect(m_login, &Login::openRegistered, this, &LoginControl::buildBackFaces);
    connect(m_login, &Login::loginSignal, this, &LoginControl::buildBackFaces);
    connect(m_login, &Login::recoveryPwdSignal, this, &LoginControl::buildBackFaces);
    m_loginState->addTransition(m_login, &Login::openRegistered, m_registerState)->addAnimation(m_flip);
    m_loginState->addTransition(m_login, &Login::loginSignal, m_companyState)->addAnimation(m_flip);
    m_loginState->addTransition(m_login, &Login::recoveryPwdSignal, m_recoveryState)->addAnimation(m_flip);

    m_card->setPos(w / 2, h / 2 + 5);
    m_card->setZValue(2);
    this->scene()->addItem(m_card);

    connect(m_login, &Login::sendSignAtiTopAppKeyParam, this, &LoginControl::sendSignAtiTopAppKeyParam);
    // The company face exists by the time this runs (see above).
    connect(m_login, &Login::loginSignal, this, [this](QString account, QByteArray reply) {
        m_seleteCompany->recvLoginSignal(account, reply);
    });

    m_machine->start();
    // A view that never paints (kept hidden) still gets its faces.
    QTimer::singleShot(200, this, &LoginControl::buildBackFaces);
}

void LoginControl::buildBackFaces()
{
    if (m_registered)
        return;
    m_registered = new Registered(nullptr);
    m_seleteCompany = new SeleteCompany(nullptr);
    m_recoveryPwd = new RecoveryPwd(nullptr);
    QGraphicsProxyWidget* loginFace = m_faces.value(0);
    QGraphicsProxyWidget* registerFace = addFace(m_registered, 180);
    QGraphicsProxyWidget* companyFace = addFace(m_seleteCompany, 180);
    QGraphicsProxyWidget* recoveryFace = addFace(m_recoveryPwd, 180);
    showFaceIn(m_loginState, loginFace, 0);
    showFaceIn(m_registerState, registerFace, 180);
    showFaceIn(m_companyState, companyFace, 180);
    showFaceIn(m_recoveryState, recoveryFace, 180);

    m_registerState->addTransition(m_registered, &Registered::backLoadSignal, m_historyState)->addAnimation(m_flip);
    m_companyState->addTransition(m_seleteCompany, &SeleteCompany::backLoadSignal, m_historyState)
        ->addAnimation(m_flip);
    m_recoveryState->addTransition(m_recoveryPwd, &RecoveryPwd::backLoadSignal, m_historyState)->addAnimation(m_flip);

    connect(m_registered, &Registered::backLoadSignal, m_login, &Login::recvBackLoadSignal);
    connect(m_recoveryPwd, &RecoveryPwd::backLoadSignal, m_login, &Login::recvBackLoadSignal);
    connect(m_seleteCompany, &SeleteCompany::sendLoadFinishedSignal, this, &LoginControl::sendLoadFinishedSignal);
    connect(this, &LoginControl::reLogin, m_seleteCompany, &SeleteCompany::reLogin);
    if (m_rights)
        m_seleteCompany->setRightMap(m_rights);
    if (m_sized)
        placeBackFaces();
}

QGraphicsProxyWidget* LoginControl::addFace(QWidget* form, qreal angle)
{
    auto* face = new QGraphicsProxyWidget(m_card);
    // Hidden before the proxy takes it: a proxy shows a form not hidden on
    // purpose, which makes the form a window of its own only to hide it
    // again. The login face is shown when the machine enters its state.
    form->hide();
    face->setWidget(form);
    face->setVisible(false);
    face->setFocus();
    face->setCacheMode(QGraphicsItem::ItemCoordinateCache);
    const QRectF r = face->rect();
    // Centred on the card; the back faces read right once the card has turned.
    face->setTransform(QTransform().rotate(angle, Qt::YAxis).translate(-r.width() / 2, -r.height() / 2));
    m_faces << face;
    return face;
}

void LoginControl::showFaceIn(QState* state, QGraphicsProxyWidget* shown, qreal angle)
{
    for (QGraphicsProxyWidget* face : qAsConst(m_faces))
        state->assignProperty(face, "visible", face == shown);
    state->assignProperty(m_rotation, "angle", angle);
}

void LoginControl::setRightMap(MenuRightsMap* rights)
{
    m_rights = rights;
    if (m_seleteCompany)
        m_seleteCompany->setRightMap(rights);
}

void LoginControl::keepSession()
{
    buildBackFaces();
    m_seleteCompany->keepSession();
}

QPointF LoginControl::facePos(const QWidget* form) const
{
    return QPointF(width() / 2, (height() - 532) / 2 + form->height() / 2 + 175);
}

void LoginControl::placeBackFaces()
{
    m_registerState->assignProperty(m_card, "pos", facePos(m_registered));
    m_companyState->assignProperty(m_card, "pos", facePos(m_seleteCompany));
    m_recoveryState->assignProperty(m_card, "pos", facePos(m_recoveryPwd));
}

void LoginControl::resizeEvent(QResizeEvent* event)
{
    // The login window gives the scene the view's own size: at scale 1 the
    // faces stay sharp. Only a larger scene is fitted in, keeping its shape.
    const QRectF sceneArea = scene()->sceneRect();
    if (sceneArea.width() > width() || sceneArea.height() > height())
        fitInView(sceneArea, Qt::KeepAspectRatio);
    else
        resetTransform();
    m_sized = true;
    if (width() / 2 > m_card->x())
        m_card->setPos(facePos(m_login));
    m_loginState->assignProperty(m_card, "pos", facePos(m_login));
    if (m_registered)
        placeBackFaces();
    QGraphicsView::resizeEvent(event);
}

void LoginControl::paintEvent(QPaintEvent* event)
{
    QGraphicsView::paintEvent(event);
    // Built in a turn of their own once the window is on the screen.
    if (!m_registered && !m_backFacesPending) {
        m_backFacesPending = true;
        QTimer::singleShot(0, this, &LoginControl::buildBackFaces);
    }
}

} // namespace gui
} // namespace ZORVA
