#include "TitleWidget.h"
#include "ui_TitleWidget.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/securepost.h"
#include "control_base/aboutdlg.h"
#include "control_base/cmessagebox.h"
#include "control_base/cpushbutton.h"
#include "control_base/modifypassword.h"
#include "control_base/synctrade.h"
#include "control_base/toolbutton.h"
#include "control_base/webviewlibrary.h"
#include "helpopener.h"
#include "printerManage/printruns.h"
#include "public/clock.h"
#include "public/config/creadconfig.h"

#include <QDebug>
#include <QDialog>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalMapper>
#include <QTimer>
#include <QVBoxLayout>
#include <QXmlStreamReader>

using ZORVA::Client::CHttpBase;
using ZORVA::gui::CMessageBox;

namespace {
const char kInfoTitle[] = "信息提示";
const char kPcOut[] = "pcOut";
const char kQueryShopInfo[] = "queryShopInfo";
const char kPullTrades[] = "pullTradesOrderProcessMainAction";
const char kQuickSync[] = "立即同步";
const char kTimeFormat[] = "yyyy-MM-dd HH:mm:ss";
const int kSyncLockMs = 300000;
const int kDefaultSignOutWaitMs = 5000;
const QChar kArrowDown(0x02C5);
const QChar kArrowUp(0x02C4);

const char kSyncNever[] =
    "&nbsp;<font color=#ffffff>您还未进行同步</font>&nbsp;&nbsp;<a href='立即同步' "
    "style='text-decoration:none;color:#35a6c5;'>立即同步</a>&nbsp;&nbsp;<a href='高级同步' "
    "style='text-decoration:none;color:#35a6c5;'>高级同步</a>";
const char kSyncLocked[] =
    "&nbsp;<font color=#ffffff>%1</font>&nbsp;&nbsp;<font color=#35a6c5>立即同步</font>&nbsp;&nbsp;<a "
    "href='高级同步' style='text-decoration:none;color:#35a6c5;'>高级同步</a>";
const char kSyncOpen[] =
    "&nbsp;<font color=#ffffff>%1</font>&nbsp;&nbsp;<a href='立即同步' "
    "style='text-decoration:none;color:#35a6c5;'>立即同步</a>&nbsp;&nbsp;<a href='高级同步' "
    "style='text-decoration:none;color:#35a6c5;'>高级同步</a>";

const char kMenuStyle[] =
    "QPushButton{color:#717171;background-color:#ffffff;border: 0px;}"
    "QPushButton:hover{color:#f2875d;background-color:#d2d2d2;border: 0px;}";

void showInfo(const QString& text)
{
    CMessageBox box(QString::fromUtf8(kInfoTitle), text, 0, nullptr);
    box.exec();
}

// A summary is rich text of ours around escaped names and messages. The box
// guesses the format from the first line, which may hold no tag of ours (a
// lone message): marked as rich text, it never shows "&amp;" or "</font>".
void showRichInfo(const QString& markup)
{
    showInfo(QStringLiteral("<qt>") + markup + QStringLiteral("</qt>"));
}

QJsonObject replyObject(const QByteArray& data)
{
    return QJsonDocument::fromJson(data).object();
}

QString replyMessage(const QJsonObject& reply)
{
    return reply.value(QStringLiteral("DATA")).toObject().value(QStringLiteral("MSG")).toString();
}

// Names and messages come from the reply; they go into rich text escaped.
QString escapedJoin(const QStringList& texts)
{
    QStringList escaped;
    escaped.reserve(texts.size());
    for (const QString& text : texts)
        escaped << text.toHtmlEscaped();
    return escaped.join(QStringLiteral("、"));
}
} // namespace

CTitleWidget::CTitleWidget(const QStringList& pictures, const QStringList& captions, const QString& phone,
                           QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::CTitleWidget)
    , m_phone(phone)
{
    ui->setupUi(this);
    setAutoFillBackground(true);
    QPalette green = palette();
    green.setColor(QPalette::Window, QColor(QStringLiteral("#2a979a")));
    setPalette(green);
    setAttribute(Qt::WA_TranslucentBackground);

    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("backgroundStrip"));
    m_background->setStyleSheet(QStringLiteral("background-color:#2a979a"));
    m_background->setFixedSize(size());
    m_background->move(0, 0);

    auto* minButton = new CPushButton(this);
    minButton->setPicName(QStringLiteral(":/min"));
    m_maxButton = new CPushButton(this);
    m_maxButton->setPicName(QStringLiteral(":/PI_Restore"));
    auto* closeButton = new CPushButton(this);
    closeButton->setPicName(QStringLiteral(":/close"));
    minButton->setObjectName(QStringLiteral("minButton"));
    m_maxButton->setObjectName(QStringLiteral("maxButton"));
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(minButton, &QPushButton::clicked, this, &CTitleWidget::showMin);
    connect(m_maxButton, &QPushButton::clicked, this, &CTitleWidget::signMaxWin);
    connect(closeButton, &QPushButton::clicked, this, &CTitleWidget::signCloseWin);
    auto* windowRow = new QHBoxLayout;
    windowRow->addStretch();
    windowRow->addWidget(minButton, 0, Qt::AlignTop);
    windowRow->addWidget(m_maxButton, 0, Qt::AlignTop);
    windowRow->addWidget(closeButton, 0, Qt::AlignTop);
    windowRow->setSpacing(0);
    windowRow->setContentsMargins(10, 0, 5, 0);

    auto* logo = new QLabel(this);
    const QPixmap logoPicture(QStringLiteral(":/login_Logo"));
    logo->setPixmap(logoPicture);
    logo->setFixedSize(logoPicture.width() + 20, logoPicture.height());

    m_pageMapper = new QSignalMapper(this);
    auto* mainRow = new QHBoxLayout;
    mainRow->addWidget(logo, 0, Qt::AlignTop);
    mainRow->addSpacing(14);
    for (int i = 0; i < pictures.size(); ++i) {
        auto* button = new ToolButton(pictures.at(i), nullptr);
        m_pageButtons.append(button);
        connect(button, &QToolButton::clicked, m_pageMapper, qOverload<>(&QSignalMapper::map));
        m_pageMapper->setMapping(button, QString::number(i));
        mainRow->addWidget(button, 0, Qt::AlignBottom);
    }

    auto* userPicture = new QLabel(this);
    userPicture->setText(QStringLiteral("<img src=':/images/user_F.png'/>"));
    m_accountButton = new QPushButton(this);
    m_accountButton->setObjectName(QStringLiteral("accountButton"));
    m_accountButton->setStyleSheet(
        QStringLiteral("background: transparent;color:#ffffff;font-family:Microsoft YaHei;border: 0px;"));
    setAccountText(kArrowDown);
    connect(m_accountButton, &QPushButton::clicked, this, &CTitleWidget::linkClicked);

    m_questionnaireLink = new QLabel(this);
    m_questionnaireLink->setObjectName(QStringLiteral("questionnaireLink"));
    m_questionnaireLink->setText(QStringLiteral(
        "&nbsp;<a href='问卷调查' style='text-decoration:none;color:#FFFFFF;'>问卷调查</a>&nbsp;"));
    m_appLink = new QLabel(this);
    m_appLink->setObjectName(QStringLiteral("appLink"));
    m_appLink->setText(QStringLiteral(
        "&nbsp;<a href='推荐应用' style='text-decoration:none;color:#FFFFFF;'>推荐应用</a>&nbsp;"));
    // Four characters and two blanks have to fit the 50 pixels.
    QFont linkFont = font();
    linkFont.setPixelSize(11);
    for (QLabel* link : {m_questionnaireLink, m_appLink}) {
        link->setFont(linkFont);
        link->setFixedWidth(50);
        link->setCursor(Qt::PointingHandCursor);
    }
    connect(m_questionnaireLink, &QLabel::linkActivated, this, &CTitleWidget::slotQuestionnaire);
    connect(m_appLink, &QLabel::linkActivated, this, &CTitleWidget::slotRecommApp);
    m_questionnaireLink->hide();
    m_questionnaireClient = new CHttpBase(this);
    connect(m_questionnaireClient, &CHttpBase::signReadNumbers, this, &CTitleWidget::slotReadNumber);

    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(m_questionnaireLink);
    accountRow->addWidget(m_appLink);
    accountRow->addWidget(userPicture);
    accountRow->addWidget(m_accountButton);
    accountRow->addStretch();
    accountRow->addLayout(windowRow);

    m_syncLabel = new QLabel(this);
    m_syncLabel->setObjectName(QStringLiteral("syncLabel"));
    m_syncLabel->setContentsMargins(3, 0, 3, 0);
    m_syncLabel->setStyleSheet(QStringLiteral("background-color:#d2d2d2"));
    m_syncLabel->setText(QString::fromUtf8(kSyncNever));
    connect(m_syncLabel, &QLabel::linkActivated, this, &CTitleWidget::syncLinkActivated);
    auto* syncRow = new QHBoxLayout;
    syncRow->addStretch();
    syncRow->addWidget(m_syncLabel);

    auto* rightColumn = new QGridLayout;
    rightColumn->addLayout(accountRow, 0, 0, Qt::AlignCenter);
    rightColumn->addLayout(syncRow, 1, 0);

    mainRow->addStretch();
    mainRow->addLayout(rightColumn);
    mainRow->setSpacing(0);
    mainRow->setContentsMargins(10, 2, 0, 0);
    connect(m_pageMapper, &QSignalMapper::mappedString, this, qOverload<QString>(&CTitleWidget::turnPage));

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(mainRow);
    whole->setSpacing(0);
    whole->setContentsMargins(0, 0, 0, 0);

    setButtonTexts(captions);
    setMouseTracking(true);

    m_menu = new QDialog(this);
    m_menu->setObjectName(QStringLiteral("accountMenu"));
    m_menu->setWindowTitle(QStringLiteral("切换公司"));
    m_menu->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* menuColumn = new QVBoxLayout(m_menu);
    menuColumn->setSpacing(0);
    menuColumn->setContentsMargins(0, 0, 0, 0);
    const struct
    {
        const char* caption;
        void (CTitleWidget::*slot)();
    } entries[] = {
        {"退出登录", &CTitleWidget::logOffBtn_clicked},   {"切换公司", &CTitleWidget::switchCompBtn_clicked},
        {"修改密码", &CTitleWidget::changePwordBtn_clicked}, {"使用帮助", &CTitleWidget::help_clicked},
        {"关于", &CTitleWidget::about_clicked},
    };
    for (const auto& entry : entries) {
        auto* button = new QPushButton(QString::fromUtf8(entry.caption), m_menu);
        button->setFixedSize(80, 30);
        button->setStyleSheet(QString::fromUtf8(kMenuStyle));
        connect(button, &QPushButton::clicked, this, entry.slot);
        menuColumn->addWidget(button);
    }
    m_menu->hide();

    m_client = new CHttpBase(this);
    connect(m_client, &CHttpBase::signReadDatas, this, &CTitleWidget::recvSignReadDatas);
    connect(m_client, &CHttpBase::signRequestFailed, this, &CTitleWidget::recvRequestFailed);
    m_syncTimer = new QTimer(this);
    m_syncTimer->setObjectName(QStringLiteral("syncTimer"));
    connect(m_syncTimer, &QTimer::timeout, this, &CTitleWidget::syncTimeout);

    m_signOutTimer = new QTimer(this);
    m_signOutTimer->setObjectName(QStringLiteral("signOutTimer"));
    m_signOutTimer->setSingleShot(true);
    m_signOutTimer->setInterval(kDefaultSignOutWaitMs);
    connect(m_signOutTimer, &QTimer::timeout, this, &CTitleWidget::signOutWaitOver);
}

CTitleWidget::~CTitleWidget()
{
    delete ui;
    delete m_client;
}

void CTitleWidget::setButtonTexts(const QStringList& captions)
{
    for (int i = 0; i < captions.size() && i < m_pageButtons.size(); ++i)
        m_pageButtons.at(i)->setText(captions.at(i));
}

void CTitleWidget::setBackgroundWidth(int width)
{
    m_background->setFixedWidth(width);
}

void CTitleWidget::setMaxButtonPicture(const QString& picture)
{
    m_maxButton->setPicName(picture);
    m_maxButton->update();
}

void CTitleWidget::setSignOutWait(int milliseconds)
{
    m_signOutTimer->setInterval(milliseconds);
}

int CTitleWidget::signOutWait() const
{
    return m_signOutTimer->interval();
}

void CTitleWidget::postRequest(CHttpBase* client, const QString& path, const QString& form, const QString& mark)
{
    const QString base = ZORVA::config::readConfig::GetInstance()->readConfigWebUrl();
    client->startRequest(QUrl(base + path, QUrl::TolerantMode), form, mark);
}

// ---- page selection -------------------------------------------------------

void CTitleWidget::turnPage(QString index)
{
    const int page = index.toInt();
    for (int i = 0; i < m_pageButtons.size(); ++i)
        m_pageButtons.at(i)->setMousePress(i == page);
    emit turnPage(page);
}

void CTitleWidget::recvPageChanged(int index)
{
    if (index > 14)
        return;
    auto* button = qobject_cast<QAbstractButton*>(m_pageMapper->mapping(QString::number(index)));
    if (!button)
        return;
    button->click();
}

// ---- account menu ---------------------------------------------------------

void CTitleWidget::setAccountText(QChar arrow)
{
    QString masked = m_phone;
    masked.replace(3, 4, QStringLiteral("****"));
    m_accountButton->setText(QStringLiteral("%1  %2").arg(masked, arrow));
}

void CTitleWidget::linkClicked()
{
    if (!m_menuOpen) {
        m_menuOpen = true;
        setAccountText(kArrowUp);
        m_menu->move(m_accountButton->mapToGlobal(QPoint(0, 0)) + QPoint(-10, 20));
        m_menu->show();
    } else {
        closeMenu();
    }
}

void CTitleWidget::closeMenu()
{
    m_menuOpen = false;
    setAccountText(kArrowDown);
    m_menu->hide();
}

void CTitleWidget::logOffBtn_clicked()
{
    closeMenu();
    emit logOff();
}

void CTitleWidget::switchCompBtn_clicked()
{
    closeMenu();
    emit switchCompany();
}

void CTitleWidget::changePwordBtn_clicked()
{
    closeMenu();
    auto* dialog = new ModifyPassword(m_phone, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &ModifyPassword::notifyPasswordModified, this, &CTitleWidget::notifyPasswordModified);
    dialog->show();
}

void CTitleWidget::help_clicked()
{
    closeMenu();
    ZORVA::platform::HelpOpener::instance()->openHelp(QStringLiteral("ZorvaHelp.chm"));
}

void CTitleWidget::about_clicked()
{
    closeMenu();
    const QString version = getVersionNum();
    // The title bar may go while the box runs its own loop.
    QPointer<AboutDlg> about = new AboutDlg(this);
    about->setVersion(version);
    about->exec();
    delete about.data();
}

void CTitleWidget::resizeEvent(QResizeEvent* event)
{
    m_menu->move(m_accountButton->mapToGlobal(QPoint(0, 0)) + QPoint(-10, 50));
    QWidget::resizeEvent(event);
}

QString CTitleWidget::getVersionNum()
{
    QFile file(QStringLiteral("./version.xml"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("plugin"))
            continue;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("num")) {
                const QString version = reader.readElementText();
                qDebug() << "version:" << version;
                return version;
            }
            if (reader.isEndElement() && reader.name() == QLatin1String("plugin"))
                break;
        }
    }
    return QString();
}

// ---- window buttons and sign-out -----------------------------------------

void CTitleWidget::signMaxWin(bool)
{
    if (m_maximized) {
        m_background->setFixedWidth(950);
        m_maximized = false;
    } else {
        m_background->setFixedWidth(QGuiApplication::primaryScreen()->geometry().width());
        m_maximized = true;
    }
    emit MaxWin();
}

void CTitleWidget::signCloseWin(bool)
{
    // One sign-out per close; the window goes at its reply or after the wait.
    if (m_signingOut || m_closeSent)
        return;
    m_signingOut = true;
    // The session ends at the press, as a confirmed leave ends it, and with
    // no question: the runs stop, prints on their way are dropped, and
    // neither the pages nor the print service start anything any more. So
    // nothing prints after the sign-out, where its report would be refused.
    ZORVA::Print::PrintRuns* runs = ZORVA::Print::PrintRuns::instance();
    runs->endSession();
    // Only then are the windows hidden: the runs end by their shown windows.
    emit closeStarted();
    // Labels printed before the press are reported first, while the session
    // still stands: the service refuses them once signed out. From the press
    // to the end: at most one transfer time-out, then the sign-out's wait.
    runs->whenSettled(this, ZORVA::Client::transferTimeout(), [this] {
        m_signOutTimer->start();
        postRequest(m_client, QStringLiteral("/pcOut.aspx"),
                    ZORVA::Client::formBody({{QStringLiteral("userPhone"), m_phone}}), QString::fromLatin1(kPcOut));
    });
}

void CTitleWidget::signOutWaitOver()
{
    qWarning() << "no answer to the sign-out, closing anyway";
    sendCloseWin();
}

void CTitleWidget::sendCloseWin()
{
    if (m_closeSent)
        return;
    m_closeSent = true;
    m_signOutTimer->stop();
    emit closeWin();
}

void CTitleWidget::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

// ---- links ----------------------------------------------------------------

void CTitleWidget::slotRecommApp(const QString&)
{
    const QString base = ZORVA::config::readConfig::GetInstance()->readConfigWebUrl();
    QDialog* view = ZORVA::webview::makeDialog(nullptr, base + QStringLiteral("/application/index.jsp"));
    if (!view)
        return;
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowTitle(QStringLiteral("推荐应用"));
    view->resize(900, 700);
    view->show();
}

void CTitleWidget::slotQuestionnaire(const QString&)
{
    postRequest(m_questionnaireClient, QStringLiteral("/getQuestionnaireURLBasUser.aspx?"), QString(), QString());
}

void CTitleWidget::slotReadNumber(QByteArray data)
{
    const QJsonObject reply = replyObject(data);
    const QString result = reply.value(QStringLiteral("RESULT")).toString();
    if (result == QLatin1String("success")) {
        const QString address = reply.value(QStringLiteral("DATA")).toObject().value(QStringLiteral("URL")).toString();
        const QString scheme = QUrl(address, QUrl::TolerantMode).scheme();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
            qWarning() << "questionnaire address refused:" << address;
            return;
        }
        QDialog* view = ZORVA::webview::makeDialog(nullptr, address);
        if (!view)
            return;
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->setWindowTitle(QStringLiteral("问卷调查"));
        view->setModal(true);
        view->resize(900, 700);
        view->show();
    } else if (result == QLatin1String("error")) {
        showInfo(CMessageBox::plainText(replyMessage(reply)));
    }
}

// ---- shop synchronisation --------------------------------------------------

void CTitleWidget::syncLinkActivated(const QString& link)
{
    qDebug() << "sync link:" << link;
    if (link != QString::fromUtf8(kQuickSync)) {
        auto* dialog = new SyncTrade(this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &SyncTrade::notifySyncFinished, this, &CTitleWidget::recvSyncFinished);
        dialog->show();
        return;
    }
    // A run still waiting for its shop list or its pulls is not started again.
    if (m_shopListPending || m_openSyncReplies > 0) {
        qDebug() << "sync still running, link ignored";
        return;
    }
    m_shopListPending = true;
    postRequest(m_client, QStringLiteral("/queryShopInfo.aspx"), QString(), QString::fromLatin1(kQueryShopInfo));
}

void CTitleWidget::recvSignReadDatas(const QByteArray& data, const QString& mark)
{
    if (mark == QLatin1String(kPcOut)) {
        sendCloseWin();
        return;
    }
    if (mark == QLatin1String(kQueryShopInfo)) {
        m_shopListPending = false;
        const QJsonObject reply = replyObject(data);
        const QString result = reply.value(QStringLiteral("RESULT")).toString();
        if (result == QLatin1String("success"))
            startShopSync(reply.value(QStringLiteral("DATA")).toObject().value(QStringLiteral("SHOPLIST")).toArray());
        else if (result == QLatin1String("error"))
            showInfo(CMessageBox::plainText(replyMessage(reply)));
        else
            showInfo(QStringLiteral("同步失败！"));
        return;
    }
    if (mark != QLatin1String(kPullTrades))
        return;

    --m_openSyncReplies;
    const QJsonObject reply = replyObject(data);
    const QString result = reply.value(QStringLiteral("RESULT")).toString();
    if (result == QLatin1String("success")) {
        if (!m_syncTime.isEmpty()) {
            m_syncLabel->setText(QString::fromUtf8(kSyncLocked).arg(m_syncTime.toHtmlEscaped()));
            m_syncTimer->start(kSyncLockMs);
            emit notifySyncFinished();
        }
        m_successMessages << replyMessage(reply);
    } else if (result == QLatin1String("error")) {
        m_errorMessages << replyMessage(reply);
    }
    if (m_openSyncReplies == 0)
        showSyncSummary();
}

void CTitleWidget::recvRequestFailed(QString mark)
{
    if (mark == QLatin1String(kQueryShopInfo)) {
        m_shopListPending = false;
        return;
    }
    if (mark != QLatin1String(kPullTrades))
        return;
    // The shop of a lost pull is listed among the failures without a reason.
    --m_openSyncReplies;
    if (m_openSyncReplies == 0)
        showSyncSummary();
}

void CTitleWidget::startShopSync(const QJsonArray& shops)
{
    if (shops.isEmpty()) {
        showInfo(QStringLiteral("当前公司没有绑定店铺！"));
        return;
    }
    m_openSyncReplies = 0;
    m_successMessages.clear();
    m_errorMessages.clear();
    m_expiredShops.clear();
    m_shopNames.clear();
    const QString timeFormat = QString::fromLatin1(kTimeFormat);
    for (const QJsonValue& value : shops) {
        const QJsonObject shop = value.toObject();
        const QDateTime expires =
            QDateTime::fromString(shop.value(QStringLiteral("R2_EXPIRES_TIME")).toString(), timeFormat);
        const QString name = shop.value(QStringLiteral("SHOPNAME")).toString();
        m_shopNames << name;
        const QDateTime now = ZORVA::currentDateTime();
        if (expires < now) {
            m_expiredShops << name;
            continue;
        }
        m_syncTime = now.toString(timeFormat);
        const QString end = now.toString(QStringLiteral("yyyy-MM-dd"));
        const QString start = now.addDays(-7).toString(QStringLiteral("yyyy-MM-dd"));
        const QString form = ZORVA::Client::formBody({
            {QStringLiteral("shopId"), shop.value(QStringLiteral("ID")).toString()},
            {QStringLiteral("optype"), QStringLiteral("times")},
            {QStringLiteral("start"), start + QStringLiteral(" 00:00:00")},
            {QStringLiteral("end"), end + QStringLiteral(" 23:59:59")},
        });
        ++m_openSyncReplies;
        postRequest(m_client, QStringLiteral("/pullTradesOrderProcessMainAction.aspx"), form,
                    QString::fromLatin1(kPullTrades));
    }
    if (m_openSyncReplies == 0 && !m_expiredShops.isEmpty()) {
        const QString text =
            escapedJoin(m_expiredShops) + QStringLiteral("店铺<font color=red>授权过期，无法同步，请先授权！</font>");
        m_expiredShops.clear();
        showRichInfo(text);
    }
}

void CTitleWidget::showSyncSummary()
{
    QString text;
    if (!m_expiredShops.isEmpty())
        text = escapedJoin(m_expiredShops) + QStringLiteral("店铺<font color=red>授权过期，无法同步，请先授权！</font>");
    for (const QString& message : qAsConst(m_successMessages)) {
        if (!text.isEmpty())
            text += QStringLiteral("<br>");
        text += message.toHtmlEscaped().replace(QStringLiteral("同步了"),
                                                QStringLiteral("店铺<font color=#1ab395>同步完成，共同步"))
                + QStringLiteral("</font>");
    }
    for (const QString& message : qAsConst(m_errorMessages)) {
        if (!text.isEmpty())
            text += QStringLiteral("<br>");
        text += message.toHtmlEscaped();
    }
    const QStringList accounted = m_expiredShops + m_successMessages + m_errorMessages;
    if (accounted.size() < m_shopNames.size()) {
        QStringList failed;
        for (const QString& name : qAsConst(m_shopNames)) {
            bool found = false;
            for (const QString& entry : accounted) {
                if (entry.contains(name, Qt::CaseSensitive)) {
                    found = true;
                    break;
                }
            }
            if (!found)
                failed << name;
        }
        if (!failed.isEmpty())
            text += QStringLiteral("<br>") + escapedJoin(failed)
                    + QStringLiteral("店铺<font color=red>由于未知原因，同步失败！</font>");
    }
    // Emptied before the box runs its loop, so a run started meanwhile keeps its lists.
    m_successMessages.clear();
    m_errorMessages.clear();
    m_expiredShops.clear();
    m_shopNames.clear();
    showRichInfo(text);
}

void CTitleWidget::setSyncLabelOpen()
{
    m_syncLabel->setText(QString::fromUtf8(kSyncOpen).arg(m_syncTime.toHtmlEscaped()));
}

void CTitleWidget::recvSyncFinished(QString syncTime, int)
{
    m_syncTime = syncTime;
    if (m_syncTime.isEmpty())
        return;
    setSyncLabelOpen();
    emit notifySyncFinished();
}

void CTitleWidget::syncTimeout()
{
    m_syncTimer->stop();
    setSyncLabelOpen();
}
