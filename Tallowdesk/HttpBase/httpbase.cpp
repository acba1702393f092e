#include "httpbase.h"

#include "HttpBase/formbody.h"
#include "HttpBase/securepost.h"
#include "HttpBase/networkcookie.h"
#include "control_base/cmessagebox.h"
#include "login/ReportActionToToTaoBao.h"
#include "public/clock.h"
#include "public/config/roaming.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>

namespace ZORVA {
namespace Client {

namespace {
const char kPcOut[] = "pcOut";
const char kInfoTitle[] = "信息提示";

// Written on the GUI thread at login, read wherever a listed request is sent.
QMutex g_keysLock;
QString g_ati;
QString g_topAppKey;

QMutex g_logLock;

bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()
           && qobject_cast<QApplication*>(QCoreApplication::instance());
}
} // namespace

CHttpBase::CHttpBase(QObject* parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &CHttpBase::slot_replyFinished);
}

CHttpBase::~CHttpBase() = default;

const QStringList& CHttpBase::listedActions()
{
    static const QStringList actions{
        QStringLiteral("expressOnlineChooseExpressAction.aspx"),
        QStringLiteral("queryWaitSendGoodsOrderProcessMainAction.aspx"),
        QStringLiteral("getTradeExpressChooseExpressAction.aspx"),
        QStringLiteral("getTradeAndItemDetailOrderProcessMainAction.aspx"),
        QStringLiteral("expressChangeCmpSaveChooseExpressAction.aspx"),
        QStringLiteral("expressCheckChooseExpressAction.aspx"),
        QStringLiteral("autoMatchExpChooseExpressAction.aspx"),
        QStringLiteral("toQueryPrintAction.aspx"),
        QStringLiteral("getPackageinfoServicePrintAction.aspx"),
        QStringLiteral("confirmSendShipAction.aspx"),
        QStringLiteral("getExpTradeDetailShipAction.aspx"),
        QStringLiteral("onLineQueryExpTracking.aspx"),
        QStringLiteral("updateLogisticsInfoExpTracking.aspx"),
        QStringLiteral("getShopExpByCompIdSetExpress.aspx"),
        QStringLiteral("codQueryExpTracking.aspx"),
        QStringLiteral("getLogisticsExpTracking.aspx"),
        QStringLiteral("orderSelectOrderSelectAction.aspx"),
    };
    return actions;
}

QString CHttpBase::errorLogPath()
{
    const QStringList homes = QStandardPaths::standardLocations(QStandardPaths::HomeLocation);
    if (homes.isEmpty())
        return QStringLiteral("./LOG/error.log");
    return homes.first() + QStringLiteral("/AppData/Roaming/Zorva/LOG/error.log");
}

QNetworkRequest CHttpBase::makeRequest(const QUrl& url, const QString& mark) const
{
    QNetworkRequest request = secureRequest(url);
    request.setAttribute(QNetworkRequest::CustomVerbAttribute, mark);
    return request;
}

void CHttpBase::startRequest(QUrl url, QString content, QString mark)
{
    Cookie::CookieHolder::GetInstance()->copyInto(m_manager->cookieJar(), url);
    m_lastReply = postForm(m_manager, url, content, mark);
    SendLogToTaobaoByThread(url);
}

void CHttpBase::uploadFileRequest(QUrl url, QString filePath, QString mark)
{
    QNetworkRequest request = makeRequest(url, mark);
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "upload file cannot be read:" << filePath;
        emit signRequestFailed(mark);
        return;
    }
    const QByteArray body = multipartBody(QFileInfo(filePath).fileName(), file.readAll());
    file.close();
    qDebug() << "uploadFileRequest:" << maskSecretText(url.toString()) << "bytes:" << body.size();
    request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + multipartBoundary());
    request.setRawHeader("Content-Length", QByteArray::number(body.size()));
    Cookie::CookieHolder::GetInstance()->copyInto(m_manager->cookieJar(), url);
    refuseEncodedReply(m_manager->post(request, body));
}

void CHttpBase::SendLogToTaobaoByThread(QUrl url)
{
    const QStringList parts = url.toString().split(QLatin1Char('/'));
    QString actionFile;
    for (const QString& part : parts) {
        if (part.contains(QLatin1String(".aspx"))) {
            actionFile = part;
            break;
        }
    }
    if (actionFile.isEmpty() || !listedActions().contains(actionFile))
        return;
    qDebug() << "test interface name: " << actionFile;
    QString action;
    const QStringList pieces = actionFile.split(QLatin1Char('.'));
    for (const QString& piece : pieces) {
        if (!piece.contains(QLatin1String("aspx"))) {
            action = piece;
            break;
        }
    }
    QString ati;
    QString topAppKey;
    {
        QMutexLocker lock(&g_keysLock);
        ati = g_ati;
        topAppKey = g_topAppKey;
    }
    auto* report = new gui::ReportActionToToTaoBao(ati, topAppKey, action, nullptr);
    report->setAutoDelete(true);
    report->start(QThread::InheritPriority);
}

void CHttpBase::RecvSignAtiTopAppKey(const QString& strAti, const QString& strTopAppKey)
{
    QMutexLocker lock(&g_keysLock);
    g_ati = strAti;
    g_topAppKey = strTopAppKey;
}

void CHttpBase::showMessage(const QString& text, const QString& mark)
{
    if (!onGuiThread()) {
        // No widget off the GUI thread: the failure is logged and signalled.
        qWarning() << "request" << mark << "failed:" << maskSecretText(text);
        return;
    }
    gui::CMessageBox box(QString::fromUtf8(kInfoTitle), gui::CMessageBox::plainText(text), 0, nullptr);
    box.exec();
}

namespace {
// Appends to the error log under its lock, making its folder when needed.
void writeErrorLog(const QByteArray& bytes)
{
    QMutexLocker lock(&g_logLock);
    const QString path = CHttpBase::errorLogPath();
    QFile file(path);
    if (config::openPrivateFile(file, QIODevice::WriteOnly | QIODevice::Append))
        file.write(bytes);
}

QString logStamp()
{
    return currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace

void CHttpBase::appendErrorLog(const QString& url, const QByteArray& body)
{
    QByteArray reply = maskSecretText(body);
    const int zero = reply.indexOf('\0');
    if (zero >= 0)
        reply.truncate(zero);
    writeErrorLog((logStamp() + QStringLiteral(" request::") + maskSecretText(url) + QStringLiteral("\r\n")).toUtf8()
                  + reply + "\n");
}

void CHttpBase::appendErrorLine(const QString& text)
{
    writeErrorLog((logStamp() + QLatin1Char(' ') + maskSecretText(text) + QStringLiteral("\r\n")).toUtf8());
}

void CHttpBase::deliver(const QByteArray& body, const QString& mark)
{
    if (mark.isEmpty())
        emit signReadNumbers(body);
    else
        emit signReadDatas(body, mark);
}

bool CHttpBase::event(QEvent* event)
{
    // Freed (deleteLater) from a loop that runs inside the routing of a reply,
    // such as a message box: the routing, and the network layer that called
    // it, still use the client and its manager, so it goes once they are done.
    if (event->type() == QEvent::DeferredDelete && m_routing > 0) {
        m_freeWhenRouted = true;
        return true;
    }
    return QObject::event(event);
}

void CHttpBase::slot_replyFinished(QNetworkReply* reply)
{
    ++m_routing;
    const auto routed = qScopeGuard([this] {
        if (--m_routing == 0 && m_freeWhenRouted)
            deleteLater();
    });
    const QString mark = reply->request().attribute(QNetworkRequest::CustomVerbAttribute).toString();
    if (reply == m_lastReply)
        m_lastReply = nullptr;

    if (reply->error() != QNetworkReply::NoError) {
        const QString errorText = transferFailureText(reply);
        reply->deleteLater();
        showMessage(errorText, mark);
        if (mark == QLatin1String(kPcOut))
            emit signReadDatas(QByteArray(kPcOut), mark);
        else
            emit signRequestFailed(mark);
        return;
    }

    const QByteArray body = reply->readAll();
    const QString url = reply->url().toString();
    reply->deleteLater();
    qDebug() << "CHttpBase::strMark" << mark;
    qDebug() << "CHttpBase::replyFinished" << maskSecretText(body).left(4096);

    if (mark == QLatin1String(kPcOut)) {
        emit signReadDatas(body, mark);
        return;
    }

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qDebug() << "Json is Invalid" << maskSecretText(body).left(512);
        emit signRequestFailed(mark);
        return;
    }
    const QJsonObject object = doc.object();
    const QString result = object.value(QStringLiteral("RESULT")).toString();
    if (!object.isEmpty() && result == QLatin1String("expire")) {
        QString message = object.value(QStringLiteral("DATA")).toObject().value(QStringLiteral("MSG")).toString();
        if (message.isEmpty())
            message = QStringLiteral("店铺授权过期，请重新授权！");
        if (onGuiThread()) {
            // The reply's text is shown as it stands, never read as markup.
            gui::CMessageBox box(QString::fromUtf8(kInfoTitle), gui::CMessageBox::plainText(message), 0, nullptr);
            // A link in the message only closes the box.
            connect(&box, &gui::CMessageBox::sendOpenLink, &box, [&box](QWidget*, const QString&) { box.close(); });
            box.exec();
        } else {
            qWarning() << "request" << mark << "refused:" << maskSecretText(message);
        }
        emit signRequestFailed(mark);
        return;
    }
    if (result != QLatin1String("success"))
        appendErrorLog(url, body);
    deliver(body, mark);
}

void CHttpBase::httpFinished()
{
    if (m_lastReply) {
        m_lastReply->deleteLater();
        m_lastReply = nullptr;
    }
}

void CHttpBase::httpReadyRead()
{
    if (!m_lastReply)
        return;
    const QByteArray data = m_lastReply->readAll();
    const QString mark = m_lastReply->request().attribute(QNetworkRequest::CustomVerbAttribute).toString();
    deliver(data, mark);
}

} // namespace Client
} // namespace ZORVA
