#include "loginview.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/networkcookie.h"
#include "control_base/cprogressdialog.h"
#include "control_base/sharedstyle.h"
#include "download/cgetshopinfo.h"
#include "HttpBase/securepost.h"
#include "login/directrequest.h"
#include "HttpBase/requestgate.h"
#include "login/logincontrol.h"
#include "login/seletecompany.h"
#include "widget.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QIcon>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QThread>

#include <future>
#include <utility>

namespace ZORVA {
namespace gui {

namespace {
// Pictures that fill the window are drawn stretched at paint time: a stretched
// copy would be another screen-sized buffer to fill before the first paint.
// Unsmoothed, as a plain stretched copy looks.
void drawStretched(QPainter* painter, const QRectF& target, const QPixmap& picture)
{
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawPixmap(target, picture, QRectF(picture.rect()));
    painter->restore();
}

class StretchedPicture : public QWidget
{
public:
    StretchedPicture(const QString& picture, QWidget* parent)
        : QWidget(parent)
        , m_picture(picture)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawStretched(&painter, rect(), m_picture);
    }

private:
    QPixmap m_picture;
};

class StretchedPictureItem : public QGraphicsItem
{
public:
    explicit StretchedPictureItem(QPixmap picture)
        : m_picture(std::move(picture))
    {
    }
    void setSize(const QSizeF& size)
    {
        prepareGeometryChange();
        m_size = size;
    }
    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_size); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        drawStretched(painter, boundingRect(), m_picture);
    }

private:
    QPixmap m_picture;
    QSizeF m_size;
};
// The large photograph decodes on a thread of its own while the window is
// built; a QImage may be made off the GUI thread, a QPixmap may not. It is
// kept at its own size and stretched as it is drawn: a stretched copy would be
// a second screen-sized buffer to fill, and filling fresh memory is what
// decoding it costs most.
std::future<QImage> decodeBackground()
{
    return std::async(std::launch::async, [] { return QImage(QStringLiteral(":/images/loginbackground.jpg")); });
}

std::future<QImage> g_backgroundAhead;
} // namespace

void LoginView::decodeBackgroundAhead()
{
    if (!g_backgroundAhead.valid())
        g_backgroundAhead = decodeBackground();
}

LoginView::LoginView(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("LumetaShopwarden"));
    setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    setMouseTracking(true);

    m_titleBar = new StretchedPicture(QStringLiteral(":/images/title.png"), this);
    applySharedStyleSheet(this);
    auto* caption = new QLabel(QStringLiteral("LumetaShopwarden"), this);
    caption->setGeometry(10, 5, 300, 20);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption->setStyleSheet(QStringLiteral("font-size:14px;font-family:Microsoft YaHei;color:#5a5b5c;"));
    m_minButton = new QPushButton(this);
    m_minButton->setFixedSize(24, 24);
    m_minButton->setCursor(Qt::PointingHandCursor);
    m_minButton->setStyleSheet(QStringLiteral("background-image: url(:/images/min_0.png);border: 0px;"));
    connect(m_minButton, &QPushButton::clicked, this, &QWidget::showMinimized);
    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("m_closeButton"));
    m_closeButton->setFixedSize(24, 24);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setStyleSheet(QStringLiteral("background-image: url(:/images/btn_close.png);border: 0px;"));
    connect(m_closeButton, &QPushButton::clicked, qApp, &QCoreApplication::quit);

    std::future<QImage> backdrop = std::move(g_backgroundAhead);
    if (!backdrop.valid())
        backdrop = decodeBackground();

    // The scene goes with the window, and with it the card and its forms.
    m_scene = new QGraphicsScene(this);
    m_loginControl = new LoginControl(QSize(3, 3), m_scene, this);
    connect(m_loginControl, &LoginControl::sendLoadFinishedSignal, this, &LoginView::recvLoadFinishedSignal);
    connect(this, &LoginView::reLogin, m_loginControl, &LoginControl::reLogin);
    connect(m_loginControl, &LoginControl::sendSignAtiTopAppKeyParam, this, &LoginView::RecvSignAtiTopAppKey);
    m_loginControl->move(0, 30);
    // The background item covers the whole view, and the view repaints it
    // whole: the window need not fill a screen of background under it first.
    // Set after the viewport's polish, which clears it for its transparent
    // style sheet.
    m_loginControl->viewport()->ensurePolished();
    m_loginControl->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_loginControl->setRightMap(&m_rightMap);

    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    // Opaque and wider than the view: it covers all below the title bar.
    m_backgroundItem = new StretchedPictureItem(QPixmap::fromImage(backdrop.get()));
    m_backgroundItem->setZValue(0);
    m_scene->addItem(m_backgroundItem);
    const QPixmap logo(QStringLiteral(":/images/LOGO_0.png"));
    m_logoItem = m_scene->addPixmap(
        logo.scaled(logo.width() * 3 / 4, logo.height() * 3 / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_logoItem->setZValue(1);
    m_titleItem = m_scene->addPixmap(QPixmap(QStringLiteral(":/images/title_0.png")));
    m_titleItem->setZValue(1);
    // Laid out by the resize event that showing sends, once, at the window's
    // real size: the pictures are decoded and stretched only for that size.

    m_webClient = new Client::CHttpBase(this);
    connect(m_webClient, &Client::CHttpBase::signReadDatas, this, &LoginView::recvSignReadDatas);
    m_cookieJar = new Cookie::NetworkCookie(nullptr);
    m_manager = new QNetworkAccessManager(nullptr);
    m_manager->setCookieJar(m_cookieJar);
    connect(m_manager, &QNetworkAccessManager::finished, this, &LoginView::slot_replyFinished);

    // Without a window manager (a virtual screen) maximising does nothing:
    // the window then covers the screen by itself.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
}

LoginView::~LoginView()
{
    qDebug() << "LoginView::~LoginView";
    delete m_widget;
    m_widget = nullptr;
    for (const Retired& retired : qAsConst(m_retired))
        delete retired.window;
    m_retired.clear();
    delete m_manager;
    m_manager = nullptr;
    delete m_webClient;
    m_webClient = nullptr;
}

void LoginView::layOut()
{
    const int w = width();
    const int h = height();
    m_titleBar->setGeometry(0, 0, w, 30);
    m_minButton->move(w - 54, 5);
    m_closeButton->move(w - 30, 5);
    m_scene->setSceneRect(0, 0, w, h - 30);
    m_loginControl->setFixedSize(w, h - 30);
    static_cast<StretchedPictureItem*>(m_backgroundItem)->setSize(QSizeF(qMax(w + 10, 1), qMax(h - 20, 1)));
    m_logoItem->setPos(w / 2 - 67, (h - 532) / 2);
    m_titleItem->setPos(w / 2 - 68, (h - 532) / 2 + 142);
}

void LoginView::resizeEvent(QResizeEvent* event)
{
    layOut();
    QWidget::resizeEvent(event);
}

void LoginView::closeEvent(QCloseEvent* event)
{
    // The program does not end with its last window; closing this one is how
    // the user leaves it.
    QCoreApplication::quit();
    event->accept();
}

void LoginView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && qRound(event->localPos().y()) < 30) {
        m_dragging = true;
        m_lastPos = event->globalPos();
        setCursor(Qt::SizeAllCursor);
    }
    QWidget::mousePressEvent(event);
}

void LoginView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        move(pos() + event->globalPos() - m_lastPos);
        m_lastPos = event->globalPos();
    }
    QWidget::mouseMoveEvent(event);
}

void LoginView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging) {
        m_dragging = false;
        QApplication::restoreOverrideCursor();
        setCursor(Qt::ArrowCursor);
    }
    QWidget::mouseReleaseEvent(event);
}

void LoginView::recvLoadFinishedSignal(QString loginAccount, QJsonObject selectCompany)
{
    m_loginAccount = loginAccount;
    m_selectCompany = selectCompany;
    qDebug() << "LoginView::recvLoadFinishedSignal" << m_loginAccount;
    if (m_widget)
        retireMainWindow();
    CProgressDialog::instance()->show();
    m_widget = new Widget(m_selectCompany.value(QStringLiteral("ACC_PHONE")).toString(), nullptr);
    // It is freed in the loop it was made in, and never deeper than the
    // program's main loop (level 1; a test without one runs at 0).
    m_widgetLoopLevel = qMin(QThread::currentThread()->loopLevel(), 1);
    connect(m_widget, &Widget::notifyPasswordModified, this, &LoginView::recvPasswordModified);
    connect(m_widget, &Widget::logOff, this, &LoginView::logOff);
    connect(m_widget, &Widget::switchCompany, this, &LoginView::switchCompany);
    connect(this, &LoginView::reLoginFinished, m_widget, &Widget::reLoginFinished);
    m_widget->hide();
    m_widget->setRightMap(&m_rightMap);
    hide();
}

void LoginView::retireMainWindow()
{
    Widget* old = m_widget;
    m_widget = nullptr;
    old->hide();
    disconnect(old, nullptr, this, nullptr);
    disconnect(this, nullptr, old, nullptr);
    // Not built yet: it never builds, so it never shows itself again.
    old->setRightMap(nullptr);
    if (QThread::currentThread()->loopLevel() <= m_widgetLoopLevel) {
        // Freed after the handler under way, in no loop deeper than this.
        old->deleteLater();
        return;
    }
    // Freed inside a loop of its own, it would be used when that loop returns.
    m_retired.append({old, m_widgetLoopLevel});
    if (!m_retiredWatch)
        m_retiredWatch = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
                                 &LoginView::freeRetiredWindows);
}

void LoginView::freeRetiredWindows()
{
    // Each time a loop wakes: a window goes once the loops started after it
    // have all returned.
    const int level = QThread::currentThread()->loopLevel();
    for (int i = m_retired.size() - 1; i >= 0; --i) {
        if (level > m_retired.at(i).loopLevel)
            continue;
        if (m_retired.at(i).window)
            m_retired.at(i).window->deleteLater();
        m_retired.removeAt(i);
    }
    if (m_retired.isEmpty()) {
        disconnect(m_retiredWatch);
        m_retiredWatch = {};
    }
}

void LoginView::leaveMainWindow()
{
    if (m_widget)
        m_widget->hide();
    m_reLoginReply = nullptr;
    m_rightMap.clear();
    // The next company's or account's window must never offer these shops,
    // nor take a late answer of this session's.
    LoadData::CGetShopInfo::GetInstance()->clearShops();
}

void LoginView::logOff()
{
    leaveMainWindow();
    Cookie::CookieHolder::GetInstance()->clearCookies();
    emit reLogin();
    show();
}

void LoginView::switchCompany()
{
    leaveMainWindow();
    m_loginControl->keepSession();
    show();
}

void LoginView::RecvSignAtiTopAppKey(const QString& strAti, const QString& strTopAppKey)
{
    Q_UNUSED(strTopAppKey)
    m_strAti = strAti;
}

void LoginView::recvPasswordModified(QString password)
{
    startRequest(actionUrl(QStringLiteral("loginSystemBs")),
                 Client::formBody({{QStringLiteral("userPhone"), m_loginAccount},
                                   {QStringLiteral("ati"), m_strAti},
                                   {QStringLiteral("password"), password}}));
}

void LoginView::startRequest(QUrl url, QString content)
{
    m_reLoginReply = Client::postForm(m_manager, url, content);
}

void LoginView::slot_replyFinished(QNetworkReply* reply)
{
    const QByteArray body = readReply(reply, "LoginView:slot_replyFinished::");
    reply->deleteLater();
    // A log off or company switch since the password change ends the
    // re-login: its session is not wanted any more.
    if (reply != m_reLoginReply)
        return;
    m_reLoginReply = nullptr;

    const QJsonObject object = replyObject(body);
    if (!acceptReply(object, QStringLiteral("登录失败！")))
        return;
    Cookie::CookieHolder::GetInstance()->setAllCookies(m_cookieJar->allCookies());
    const QJsonObject data = object.value(QStringLiteral("DATA")).toObject();
    const QString accId = data.value(QStringLiteral("ACCID")).toString();
    const QString companyName = m_selectCompany.value(QStringLiteral("COMP_NAME")).toString();
    const QJsonArray companies = data.value(QStringLiteral("LIST")).toArray();
    for (const QJsonValue& value : companies) {
        const QJsonObject company = value.toObject();
        if (company.value(QStringLiteral("COMP_NAME")).toString() != companyName)
            continue;
        m_webClient->startRequest(actionUrl(QStringLiteral("getCompUserInfoBs")),
                                  SeleteCompany::rightsForm(accId, company), QStringLiteral("getCompUserInfoBs"));
        return;
    }
}

void LoginView::recvSignReadDatas(const QByteArray& data, const QString& strMark)
{
    if (strMark != QLatin1String("getCompUserInfoBs"))
        return;
    if (acceptReply(replyObject(data), QStringLiteral("登录失败！")))
        qDebug() << QStringLiteral("re login success!");
}

} // namespace gui
} // namespace ZORVA
