#include "authorWeb_cbs.h"

#include "HttpBase/baseurl.h"
#include "HttpBase/networkcookie.h"
#include "baseSet/authorbrowser.h"
#include "control_base/sharedstyle.h"
#include "control_base/webviewlibrary.h"
#include "public/config/creadconfig.h"

#include <QDebug>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScreen>
#include <QUrlQuery>

namespace ZORVA {
namespace web {

namespace {
const char kObjectName[] = "AuthorWeb_CBS";
const char kChangeUser[] = "change_user";
const char kAccountLabel[] = "淘宝账户名：";
const char kChangeLink[] = "换个账户名";

// The account name between the label and the link of a "change_user"
// paragraph; empty when either is missing.
QString accountNameOf(const QString& text)
{
    const QString label = QString::fromUtf8(kAccountLabel);
    const int from = text.indexOf(label);
    const int to = text.indexOf(QString::fromUtf8(kChangeLink));
    if (from < 0 || to < from + label.size())
        return QString();
    return text.mid(from + label.size(), to - from - label.size()).trimmed();
}
} // namespace

void AuthorPageCalls::jsInvokAuthorResult(QString result, QString shopName)
{
    object->forwardResult(result, &shopName);
}

void AuthorPageCalls::jsInvokAuthorResult(QString result)
{
    object->forwardResult(result, nullptr);
}

void AuthorPageCalls::notifyAuthorInfo(int type, bool ok)
{
    object->forwardInfo(type, ok);
}

AuthorPageObject::AuthorPageObject(AuthorWeb_CBS* dialog)
    : QObject(dialog)
    , m_dialog(dialog)
{
    m_calls.object = this;
}

const QMetaObject* AuthorPageObject::metaObject() const
{
    return &AuthorPageCalls::staticMetaObject;
}

void* AuthorPageObject::qt_metacast(const char* name)
{
    return QObject::qt_metacast(name);
}

int AuthorPageObject::qt_metacall(QMetaObject::Call call, int id, void** args)
{
    // Only the calls' own methods, numbered from 0 as their meta-object is.
    const QMetaObject& calls = AuthorPageCalls::staticMetaObject;
    if (call == QMetaObject::InvokeMetaMethod && id >= 0 && id < calls.methodCount())
        calls.d.static_metacall(reinterpret_cast<QObject*>(&m_calls), call, id, args);
    return -1;
}

void AuthorPageObject::forwardResult(const QString& result, const QString* shopName)
{
    if (!shopName) {
        forward([result](AuthorWeb_CBS* dialog) { dialog->jsInvokAuthorResult(result); }, true);
        return;
    }
    const QString shop = *shopName;
    forward([result, shop](AuthorWeb_CBS* dialog) { dialog->jsInvokAuthorResult(result, shop); }, true);
}

void AuthorPageObject::forwardInfo(int type, bool ok)
{
    forward([type, ok](AuthorWeb_CBS* dialog) { emit dialog->notifyAuthorInfo(type, ok); }, false);
}

void AuthorPageObject::forward(const std::function<void(AuthorWeb_CBS*)>& call, bool result)
{
    if (m_forwarding || (result && m_resultGiven))
        return;
    QMetaObject::invokeMethod(
        this,
        [this, call, result] {
            if (!m_dialog || m_forwarding || (result && m_resultGiven))
                return;
            m_resultGiven = m_resultGiven || result;
            // The receivers may free the dialog, and this object with it.
            const QPointer<AuthorPageObject> self(this);
            m_forwarding = true;
            call(m_dialog);
            if (self)
                m_forwarding = false;
        },
        Qt::QueuedConnection);
}

AuthorWeb_CBS::AuthorWeb_CBS(ModelType type, QString shop, QWidget* parent)
    : CBaseDialog(parent)
    , m_type(type)
    , m_shopName(shop)
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    setFixedSize(desktop.width() - 300, desktop.height() - 300);
    setWindowTitle(QStringLiteral("授权认证"));
    // Minimise and close in the title strip: the base shows the buttons whose
    // hints are clear.
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
    gui::applySharedStyleSheet(this);

    const QString base = config::readConfig::GetInstance()->readConfigWebUrl();
    m_base = QUrl(base);
    m_oauth = QUrl(config::readConfig::GetInstance()->readOAuthUrl(), QUrl::TolerantMode);
    m_pageObject = new AuthorPageObject(this);
    // The shop text is one value of the query, whatever it holds.
    QUrlQuery query;
    if (type == BindShop) {
        query.addQueryItem(QStringLiteral("gofor"), QStringLiteral("bindShop"));
    } else {
        query.addQueryItem(QStringLiteral("gofor"), QStringLiteral("authorize"));
        query.addQueryItem(QStringLiteral("dataShopname"), QString::fromLatin1(QUrl::toPercentEncoding(shop)));
    }
    m_url = QUrl(base + QStringLiteral("/goToTaobao.aspx"));
    m_url.setQuery(query);

    m_browser = new AuthorBrowser(this);
    connect(m_browser->manager(), &QNetworkAccessManager::finished, this, &AuthorWeb_CBS::requestFinished);
    // The page opens with the login's session; the program's own jar is
    // neither shared nor changed.
    Cookie::CookieHolder::GetInstance()->copyInto(m_browser->manager()->cookieJar(), m_base);
    if (!m_browser->view())
        return;
    connect(m_browser, &AuthorBrowser::loadFinished, this, &AuthorWeb_CBS::loadFinished);
    connect(m_browser->view()->mainFrame(), SIGNAL(javaScriptWindowObjectCleared()), this, SLOT(addObjectToJs()));
    m_browser->open(m_url);
    qDebug() << "  check Internet url : " << m_url.toString();
}

AuthorWeb_CBS::~AuthorWeb_CBS()
{
    qDebug() << "AuthorWeb_CBS::~AuthorWeb_CBS";
    // The page goes before the manager it uses.
    delete m_browser;
    m_browser = nullptr;
}

QWidget* AuthorWeb_CBS::view() const
{
    return m_browser ? m_browser->viewWidget() : nullptr;
}

bool AuthorWeb_CBS::isServicePage(const QUrl& url) const
{
    return Client::sameOrigin(url, m_base);
}

bool AuthorWeb_CBS::isAuthorisationPage(const QUrl& url) const
{
    return isServicePage(url) || Client::sameOrigin(url, m_oauth);
}

void AuthorWeb_CBS::addObjectToJs()
{
    webview::AuthorView* view = m_browser ? m_browser->view() : nullptr;
    if (!view)
        return;
    const QUrl page = view->mainFrameUrl();
    if (!isServicePage(page)) {
        qDebug() << "AuthorWeb_CBS: no object for" << page.scheme() << page.host() << page.port();
        return;
    }
    view->addWindowObject(QLatin1String(kObjectName), m_pageObject);
}

void AuthorWeb_CBS::jsInvokAuthorResult(QString result, QString shopName)
{
    emit notifyAuthorResult(m_type, shopName, result);
    close();
}

void AuthorWeb_CBS::jsInvokAuthorResult(QString result)
{
    emit notifyAuthorResult(m_type, m_shopName, result);
    close();
}

void AuthorWeb_CBS::requestFinished(QNetworkReply*)
{
    lookAtPage();
}

void AuthorWeb_CBS::lookAtPage()
{
    webview::AuthorView* view = m_browser ? m_browser->view() : nullptr;
    if (!view)
        return;
    const QString changeUser = QLatin1String(kChangeUser);
    if (isAuthorisationPage(view->mainFrameUrl()) && view->mainFrameMarkup().indexOf(changeUser) > 0) {
        // The marketplace shows the account that is logged in: that is the shop.
        const QStringList texts = view->mainFrameTexts(QStringLiteral("p[class=change_user]"));
        for (const QString& text : texts) {
            const QString name = accountNameOf(text);
            if (!name.isEmpty())
                m_shopName = name;
        }
    } else if (!m_shopName.isEmpty()) {
        view->setChildFrameAttribute(QStringLiteral("input[name=TPL_username]"), QStringLiteral("value"), m_shopName,
                                     [this](const QUrl& frame) { return isAuthorisationPage(frame); });
    }
}

void AuthorWeb_CBS::loadFinished(bool ok)
{
    qDebug() << "AuthorWeb_CBS::loadFinished" << ok;
    // A frame whose document came last was not read yet when its request
    // ended: the page is looked at once more when it is all there.
    lookAtPage();
}

void AuthorWeb_CBS::resizeEvent(QResizeEvent* event)
{
    if (m_browser)
        m_browser->fitToWindow();
    CBaseDialog::resizeEvent(event);
}

} // namespace web
} // namespace ZORVA
