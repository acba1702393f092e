#include "authorWeb.h"

#include "HttpBase/baseurl.h"
#include "HttpBase/formbody.h"
#include "baseSet/authorbrowser.h"
#include "control_base/sharedstyle.h"
#include "control_base/webviewlibrary.h"
#include "public/config/creadconfig.h"

#include <QDebug>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QUrlQuery>

namespace ZORVA {
namespace web {

namespace {
const int kStripHeight = 30;

QLabel* picture(QWidget* parent, const char* resource, int y, int w, int h)
{
    auto* label = new QLabel(parent);
    label->setGeometry(0, y, w, h);
    label->setFixedSize(w, h);
    label->setPixmap(QPixmap(QLatin1String(resource)).scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    label->setStyleSheet(QStringLiteral("background-color:transparent;"));
    return label;
}

QPushButton* stripButton(QWidget* parent, const char* style, int x)
{
    auto* button = new QPushButton(parent);
    button->setFixedSize(24, 24);
    button->move(x, 5);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QLatin1String(style));
    return button;
}
} // namespace

AuthorWeb::AuthorWeb(ModelType type, QWidget* parent)
    : QWidget(parent)
    , m_type(type)
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    setFixedSize(desktop.width() - 300, desktop.height() - 300);
    const int w = width();
    const int h = height();
    setWindowTitle(tr("授权认证"));
    setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
    setWindowFlags(Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing it is the seller's last step: the window goes with it.
    setAttribute(Qt::WA_DeleteOnClose);

    picture(this, ":/images/title.png", 0, w, kStripHeight);
    picture(this, ":/images/background.png", kStripHeight, w, h - kStripHeight);
    gui::applySharedStyleSheet(this);

    auto* caption = new QLabel(tr("授权认证"), this);
    caption->setGeometry(10, 5, 300, 20);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption->setStyleSheet(QStringLiteral("font-size:14px;font-family:Microsoft YaHei;color:#5a5b5c;"));
    connect(stripButton(this, "background-image: url(:/images/min_0.png);border: 0px;", w - 54), &QPushButton::clicked,
            this, &QWidget::showMinimized);
    connect(stripButton(this, "background-image: url(:/images/btn_close.png);border: 0px;", w - 30),
            &QPushButton::clicked, this, &QWidget::close);

    // The configured page with the application's key; the key and the
    // rest of the query are values of the query, whatever they hold.
    config::readConfig* config = config::readConfig::GetInstance();
    m_url = QUrl(config->readOAuthUrl(), QUrl::TolerantMode);
    QUrlQuery query(m_url);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("token"));
    query.addQueryItem(QStringLiteral("client_id"), config->readAppKey());
    query.addQueryItem(QStringLiteral("state"), QStringLiteral("1212"));
    query.addQueryItem(QStringLiteral("view"), QStringLiteral("web"));
    m_url.setQuery(query);

    m_browser = new AuthorBrowser(this);
    connect(m_browser->manager(), &QNetworkAccessManager::finished, this, &AuthorWeb::requestFinished);
    connect(m_browser, &AuthorBrowser::loadFinished, this, &AuthorWeb::loadFinished);
    qDebug() << "  check Internet url : " << m_url.toString();
    m_browser->open(m_url);
}

AuthorWeb::~AuthorWeb()
{
    // The page goes before the manager it uses.
    delete m_browser;
    m_browser = nullptr;
}

QWidget* AuthorWeb::view() const
{
    return m_browser ? m_browser->viewWidget() : nullptr;
}

void AuthorWeb::requestFinished(QNetworkReply*)
{
    qDebug() << "  AuthorWeb::requestFinished";
}

void AuthorWeb::loadFinished(bool ok)
{
    qDebug() << "  AuthorWeb::loadFinished:" << ok;
    webview::AuthorView* view = m_browser ? m_browser->view() : nullptr;
    if (!ok || !view)
        return;
    const QUrl page = view->mainFrameUrl();
    const QString address = page.toString();
    // The fragment carries the token: the log sees its secrets as "***".
    qDebug() << Client::maskSecretText(address);
    if (!address.contains(QLatin1String("expires_in")))
        return;
    // A token counts only from the authorisation page's own origin: any
    // page could send the view to an address of its making.
    if (!Client::sameOrigin(page, m_url)) {
        qWarning() << "authorisation address refused: not on the authorisation page's origin" << page.scheme()
                   << page.host() << page.port();
        return;
    }
    emit notifyAuthorInfo(m_type, address);
}

void AuthorWeb::mousePressEvent(QMouseEvent* event)
{
    m_drag.press(this, event);
    QWidget::mousePressEvent(event);
}

void AuthorWeb::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(this, event);
    QWidget::mouseMoveEvent(event);
}

void AuthorWeb::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release(this);
    QWidget::mouseReleaseEvent(event);
}

} // namespace web
} // namespace ZORVA
