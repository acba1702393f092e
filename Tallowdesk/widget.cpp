#include "widget.h"
#include "ui_widget.h"

#include "configexpresslist.h"
#include "configpackinglist.h"
#include "control_base/cprogressdialog.h"
#include "control_base/cstateswidget.h"
#include "control_base/frameedge.h"
#include "control_base/TitleWidget.h"
#include "control_base/cmessagebox.h"
#include "control_base/uicontrolmanage.h"
#include "desktopend.h"
#include "download/cgetshopinfo.h"
#include "download/updatepubtemplate.h"
#include "expresslistedit.h"
#include "HttpBase/httpserver.h"
#include "HttpBase/requestpolicy.h"
#include "HttpBase/securepost.h"
#include "packinglistedit.h"
#include "pagetable.h"
#include "printerManage/printruns.h"
#include "printerManage/printwindows.h"
#include "printpreview.h"
#include "public/config/creadconfig.h"
#include "quirefold.h"
#include "sessionwindows.h"

#include <QCloseEvent>
#include <QColor>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPalette>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QSet>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace ZORVA {
namespace gui {

using control_base_ui::UiControlManage;

namespace {
std::function<void(int)>& processExit()
{
    static std::function<void(int)> exit;
    return exit;
}

std::function<void(unsigned int)>& loadingDelay()
{
    static std::function<void(unsigned int)> delay;
    return delay;
}

void waitOnLoadingDialog(unsigned int milliseconds)
{
    if (loadingDelay())
        loadingDelay()(milliseconds);
    else
        CProgressDialog::delay(milliseconds);
}

// Pages created for their frame's tab number whose code the user lacks: never
// shown, kept until the process ends.
QList<QWidget*>& unplacedPages()
{
    static QList<QWidget*>* pages = new QList<QWidget*>;
    return *pages;
}

QPointer<Widget>& sessionWindowRef()
{
    static QPointer<Widget> window;
    return window;
}

QPointer<Widget>& endingWindowRef()
{
    static QPointer<Widget> window;
    return window;
}

QRect primaryAvailableGeometry()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
} // namespace

void Widget::setProcessExitForTesting(std::function<void(int)> exit)
{
    processExit() = std::move(exit);
}

Widget* Widget::sessionWindow()
{
    return sessionWindowRef().data();
}

bool Widget::ending()
{
    return !endingWindowRef().isNull();
}

void Widget::setLoadingDelayForTesting(std::function<void(unsigned int)> delay)
{
    loadingDelay() = std::move(delay);
}

Widget::Widget(QString phone, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::Widget)
    , m_phone(phone)
{
    ui->setupUi(this);

    setWindowIcon(QIcon(QStringLiteral(":/ZorvaTitle")));
    setWindowTitle(tr("LumetaShopwarden"));
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(1280, 750);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setGeometry(primaryAvailableGeometry());

    m_captions << tr("首页") << tr("审单") << tr("打印") << tr("发货") << tr("商品") << tr("短信") << tr("运费")
               << tr("包裹") << tr("红包") << tr("基础");
    const QStringList icons{QStringLiteral(":/icon-1home-active"),    QStringLiteral(":/icon-2trade-active"),
                            QStringLiteral(":/icon-3print-active"),   QStringLiteral(":/icon-4send-active"),
                            QStringLiteral(":/icon-5product-active"), QStringLiteral(":/icon-9msg-active"),
                            QStringLiteral(":/icon-7fee-activing"),   QStringLiteral(":/icon-8pack-active"),
                            QStringLiteral(":/icon-packet-active"),   QStringLiteral(":/icon-10set-active")};
    m_titleWidget = new CTitleWidget(icons, m_captions, m_phone, nullptr);
    connect(m_titleWidget, &CTitleWidget::logOff, this, [this] { leave(&Widget::logOff); });
    connect(m_titleWidget, &CTitleWidget::switchCompany, this, [this] { leave(&Widget::switchCompany); });
    connect(m_titleWidget, &CTitleWidget::notifyPasswordModified, this, &Widget::notifyPasswordModified);
    connect(m_titleWidget, &CTitleWidget::notifySyncFinished, this, &Widget::recvRefreshPage);
    connect(this, &Widget::notifyPageChanged, m_titleWidget, &CTitleWidget::recvPageChanged);
    connect(m_titleWidget, &CTitleWidget::closeWin, this, &Widget::closeWindow);
    connect(m_titleWidget, &CTitleWidget::closeStarted, this, &Widget::showEnding);
    connect(m_titleWidget, QOverload<int>::of(&CTitleWidget::turnPage), this, &Widget::turnPage);
    connect(m_titleWidget, &CTitleWidget::MaxWin, this, &Widget::slotMaxWin);
    connect(m_titleWidget, &CTitleWidget::showMin, this, &QWidget::showMinimized);

    m_restoreGeometry = QRect(width() / 14, height() / 6, 1280, 780);

    m_stack = new QStackedWidget;
    QPalette pal = m_stack->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_stack->setPalette(pal);
    m_stack->setAutoFillBackground(true);
    m_statesWidget = new CStatesWidget(nullptr);

    auto* inner = new QVBoxLayout;
    inner->addWidget(m_stack);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* outer = new QVBoxLayout;
    outer->addWidget(m_titleWidget, 0, Qt::AlignTop);
    outer->setSpacing(0);
    outer->addLayout(inner);
    outer->setContentsMargins(1, 0, 1, 1);
    m_titleWidget->turnPage(QStringLiteral("0"));
    setLayout(outer);

    setAttribute(Qt::WA_MouseTracking);

    // A new session: the pages and the service may print again.
    Print::PrintRuns::instance()->beginSession();
    m_sessionWindows = new SessionWindows(this);
    sessionWindowRef() = this;
    // The loading box stands while this window is built: its close ends the
    // session as the close button does.
    connect(CProgressDialog::instance(), &CProgressDialog::closed, this, [this] {
        if (sessionWindowRef() == this)
            endProgram();
    });

    m_networkManager = new QNetworkAccessManager(this);
    connect(m_networkManager, &QNetworkAccessManager::finished, this, &Widget::slot_replyFinished);

    // The window's own: it frees itself once its run has ended, and the
    // window, going first, stops it and waits for it.
    auto* refresh = new Update::UpdatePubTempThread(this);
    m_refresh = refresh;
    connect(refresh, &Update::UpdatePubTempThread::notifyExpressList, this, &Widget::saveExpressInfo);
    refresh->setAutoDelete(true);
    refresh->start(QThread::InheritPriority);

    LoadData::CGetShopInfo::GetInstance()->requestShopInfo();

    m_startTimer = new QTimer(this);
    connect(m_startTimer, &QTimer::timeout, this, &Widget::progressTimeout);
    m_startTimer->start(500);

    setEnabled(false);
    hide();
}

Widget::~Widget()
{
    qDebug() << "Widget::~Widget";
    if (m_refresh) {
        m_refresh->stop();
        delete m_refresh.data();
    }
    delete ui;
    m_startTimer->stop();
    delete m_startTimer;
    delete m_statesWidget;
}

void Widget::setRightMap(const MenuRightsMap* rights)
{
    m_rights = rights;
}

void Widget::progressTimeout()
{
    // Ending: nothing is built any more.
    if (m_endingWord) {
        m_startTimer->stop();
        return;
    }
    if (!LoadData::CGetShopInfo::GetInstance()->isLoaded())
        return;
    m_startTimer->stop();
    initMainFram();
}

void Widget::initMainFram()
{
    // Taken once: a window the login window lets go of meanwhile (its map
    // set to none) ends its build but is not shown.
    const MenuRightsMap* rights = m_rights;
    if (!rights)
        return;
    for (auto it = rights->constBegin(); it != rights->constEnd(); ++it)
        qDebug() << it.key() << " " << it.value();
    const bool everyPage = rights->isEmpty();

    CProgressDialog* loading = CProgressDialog::instance();
    loading->setValue(5);

    const PageContext unplaced{m_phone};
    const QVector<PageEntry>& table = pageTable();
    QWidget* home = nullptr;
    for (const PageEntry& entry : table) {
        if (entry.top != 0)
            continue;
        home = createPage(entry, PageContext{m_phone, m_stack});
        wireEntryPage(this, home, entry);
        loading->setValue(entry.progress);
    }

    const auto held = [&](const PageEntry& entry) {
        return everyPage || rights->contains(QString::fromLatin1(entry.code));
    };
    QList<UiControlManage*> frames;
    for (int top = 1; top <= 9; ++top) {
        QStringList captions;
        QList<int> positions;
        int position = 0;
        for (const PageEntry& entry : table) {
            if (entry.top != top)
                continue;
            if (held(entry)) {
                positions << position;
                const QString caption = QString::fromUtf8(entry.caption);
                // The two pages of the folding group share one caption.
                if (captions.isEmpty() || captions.last() != caption)
                    captions << caption;
            }
            ++position;
        }
        // The frame, made inside the page stack it goes into, comes before its
        // pages and they are made inside it: a widget moved to a new parent
        // after it was polished is polished again, widget by widget.
        auto* frame = new UiControlManage(captions, top, m_stack, positions);
        const PageContext placed{m_phone, frame->pageParent()};
        QList<QWidget*> pages;
        QWidget* tabPage = nullptr;
        for (const PageEntry& entry : table) {
            if (entry.top != top)
                continue;
            QWidget* page = nullptr;
            if (held(entry)) {
                page = createPage(entry, placed);
                wireEntryPage(this, page, entry);
                pages << page;
            } else if (entry.tabPage) {
                page = createPage(entry, unplaced);
                unplacedPages() << page;
            }
            if (entry.tabPage)
                tabPage = page;
            if (entry.progress)
                loading->setValue(entry.progress);
        }
        frame->addPages(pages);
        if (tabPage)
            connect(frame, SIGNAL(notifyChangeTabIndex(int)), tabPage, SLOT(recvChangeTabIndex(int)));
        frames << frame;
        if (frameProgress(top))
            loading->setValue(frameProgress(top));
    }

    m_stack->addWidget(home);
    for (UiControlManage* frame : frames)
        m_stack->addWidget(frame);
    m_stack->setCurrentIndex(0);
    m_frames = frames;
    loading->setValue(95);

    for (UiControlManage* frame : frames)
        connect(this, &Widget::notifySubPageChanged, frame, &UiControlManage::recvChangePage);

    if (!m_expressNetList.isEmpty())
        emit notifyUpdateExpressInfo(m_expressNetList);

    waitOnLoadingDialog(2000);
    loading->setValue(100);
    waitOnLoadingDialog(1000);
    loading->hide();
    loading->setValue(0);

    setEnabled(true);
    // A window whose close road began meanwhile (the loading box closed)
    // never shows.
    if (m_rights && !m_endingWord)
        show();
}

bool Widget::hasPage(int index) const
{
    const int top = (index >> 8) & 0xF;
    for (UiControlManage* frame : m_frames) {
        if (frame->topIndex() == top)
            return frame->pageIndexOf((index >> 4) & 0xF) >= 0;
    }
    return true;  // the home page and numbers without a frame
}

void Widget::recvChangePage(int index)
{
    qDebug() << "Widget::recvChangePage" << index << ((index >> 8) & 0xF);
    // A number for a page this user does not have leaves the window as it is.
    if (!hasPage(index)) {
        qDebug() << "Widget::recvChangePage: no such page for this user";
        return;
    }
    emit notifyPageChanged((index >> 8) & 0xF);
    emit notifySubPageChanged(index);
}

void Widget::turnPage(int current_page)
{
    m_stack->setCurrentIndex(current_page);
}

void Widget::recvRefreshPage()
{
    LoadData::CGetShopInfo::GetInstance()->requestShopInfo();
    emit notifyRefreshPage();
}

void Widget::reLoginFinished()
{
    emit notifyInitPage();
}

void Widget::saveExpressInfo(QJsonArray jaExpressList)
{
    qDebug() << "Widget::saveExpressInfo";
    m_expressNetList = jaExpressList;
    if (!m_expressNetList.isEmpty()) {
        m_expNameList.clear();
        m_expIdList.clear();
        for (const QJsonValue& value : qAsConst(m_expressNetList)) {
            const QJsonObject net = value.toObject();
            if (net.isEmpty())
                continue;
            m_expNameList << net.value(QStringLiteral("NET_NAME")).toString();
            m_expIdList << net.value(QStringLiteral("NET_ID")).toString();
        }
    }
    emit notifyUpdateExpressInfo(m_expressNetList);
}

quint16 Widget::startPrintServer(quint16 port)
{
    if (!m_printServer) {
        m_printServer = new Server::HttpServer(this);
        // Direct: every request is answered before its announcement returns.
        connect(m_printServer, &Server::HttpServer::sendPrintInfo, this, &Widget::slotPrintInfo,
                Qt::DirectConnection);
    }
    if (!m_printServer->listen(port))
        return 0;
    return m_printServer->serverPort();
}

namespace {
const char kUndefinedType[] = "{\"TYPE\":\"UNDEFINEDTYPE\"}";

// A number sent as text: 0 for anything else.
int numberOf(const QJsonObject& data, const char* key)
{
    return data.value(QLatin1String(key)).toString().toInt();
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The data of a print request's "ERROR" that says why nothing opened.
QByteArray printRefusal(const QString& message)
{
    return compact(QJsonObject{{QStringLiteral("TYPE"), QStringLiteral("PRINT")}, {QStringLiteral("MSG"), message}});
}
} // namespace

// The local print service's intake: the request's own parameters (its
// query and its form body, as one form text), read by the request policy.
// Trades and templates reach the debug stream as sizes only.
void Widget::slotPrintInfo(QUuid& id, QByteArray str)
{
    qDebug() << "Widget::slotPrintInfo::uuid =" << id;
    const Server::RequestPolicy::Parameters parameters = Server::RequestPolicy::parameters(str);
    qDebug() << "recevice the data contens:" << str.size() << "bytes";

    // Wrapped round the answer and run by the page: a name only.
    m_strCallBack = parameters.callback;
    if (parameters.callbackRefused) {
        qDebug() << "m_strCallBack: not a script name";
        sendProcessResults(id, QStringLiteral("ERROR"), kUndefinedType);
        return;
    }
    qDebug() << "m_strCallBack:" << m_strCallBack;

    // Kept with its key, as the reports pass it on.
    QString strReturnParam = parameters.returnParam;
    if (!strReturnParam.isEmpty())
        qDebug() << "strReturnParam:" << strReturnParam.size() << "characters";

    if (!parameters.hasPost) {
        sendProcessResults(id, QStringLiteral("ERROR"), kUndefinedType);
        return;
    }
    m_strContent = parameters.post;
    qDebug() << "m_strContent:" << m_strContent.size() << "bytes";

    QJsonObject request = QJsonDocument::fromJson(m_strContent).object();
    const QString type = request.value(QStringLiteral("TYPE")).toString();
    const QJsonValue data = request.value(QStringLiteral("DATA"));
    static const QStringList known{"PRINT",           "PRINTPREVIEW",      "EXPRESSLISTEDIT",
                                   "PACKINGLISTEDIT", "CHECKPRINTSTATE",   "CONFIGPACKINGLIST",
                                   "CONFIGEXPRESSLIST", "PRINTOVER"};
    qDebug() << "type:" << (known.contains(type) ? type : QStringLiteral("(not a request type)"));

    // Left for a log off or another company, or the close button pressed:
    // nothing of the session opens, no run prints without it.
    static const QStringList opensWindow{"PRINT",           "PRINTPREVIEW",      "EXPRESSLISTEDIT",
                                         "PACKINGLISTEDIT", "CONFIGPACKINGLIST", "CONFIGEXPRESSLIST"};
    if ((m_leaving || Print::PrintRuns::instance()->sessionEnded()) && opensWindow.contains(type)) {
        sendProcessResults(id, QStringLiteral("ERROR"), QByteArray());
        return;
    }

    if (type == QLatin1String("PRINT")) {
        QJsonObject object = data.toObject();
        recvQuireFold(id, object, strReturnParam);
    } else if (type == QLatin1String("PRINTPREVIEW")) {
        recvPrintPreView(id, data.toObject());
    } else if (type == QLatin1String("EXPRESSLISTEDIT")) {
        recvExpressListEdit(id, data.toObject());
    } else if (type == QLatin1String("PACKINGLISTEDIT")) {
        recvPackingListEdit(id, data.toObject());
    } else if (type == QLatin1String("CHECKPRINTSTATE")) {
        recvCheckPrintState(id, data.toArray());
    } else if (type == QLatin1String("CONFIGPACKINGLIST")) {
        recvConfigPackingList(id);
    } else if (type == QLatin1String("CONFIGEXPRESSLIST")) {
        recvConfigExpressList(id);
    } else if (type == QLatin1String("PRINTOVER")) {
        sendProcessResults(id, QStringLiteral("SUCCESS"), "{\"TYPE\":\"PRINTOVER\"}");
        // The answer is on its way; start-up ends the program after the loop.
        QCoreApplication::quit();
    } else {
        sendProcessResults(id, QStringLiteral("ERROR"), kUndefinedType);
    }
}

void Widget::sendProcessResults(QUuid& id, QString results, QByteArray data)
{
    qDebug() << "Widget::sendProcessResults";
    QJsonObject answer{{QStringLiteral("RESULT"), results}};
    if (!data.isEmpty())
        answer.insert(QStringLiteral("DATA"), QJsonDocument::fromJson(data).object());
    QByteArray bytes = compact(answer);
    const bool script = !m_strCallBack.isEmpty();
    if (script)
        bytes = m_strCallBack + '(' + bytes + ')';
    if (m_printServer)
        m_printServer->sendRespById(id, bytes, script ? Server::HttpServer::Script : Server::HttpServer::Json);
}

bool Widget::serviceWindowsFull(QUuid& id)
{
    m_serviceWindows.removeAll(nullptr);
    int open = 0;
    for (const QPointer<QWidget>& window : qAsConst(m_serviceWindows))
        if (window->isVisible())
            ++open;
    if (!m_printServer || open < m_printServer->limits().maxWindows)
        return false;
    qDebug() << "Widget: the print service's windows are at their bound," << open << "open";
    sendProcessResults(id, QStringLiteral("ERROR"), QByteArray());
    return true;
}

void Widget::keepServiceWindow(QWidget* window)
{
    m_serviceWindows.append(window);
}

void Widget::recvQuireFold(QUuid& id, QJsonObject& data, QString& returnParam)
{
    QString netId = data.value(QStringLiteral("NET_ID")).toString();
    QJsonArray trades = data.value(QStringLiteral("TRADELIST")).toArray();
    const int type = numberOf(data, "TYPE");
    const int codMark = numberOf(data, "CODMARK");
    qDebug() << "Widget::recvQuireFold" << trades.size() << "trades, type" << type;
    static const QStringList payTexts{QStringLiteral("货到付款"), QStringLiteral("在线支付"),
                                      QStringLiteral("在线支付、货到付款")};
    QString payText = codMark >= 0 && codMark < payTexts.size() ? payTexts.at(codMark) : QStringLiteral("在线支付");
    // Only a request for a new window does anything: no window is listed
    // or connected twice.
    if (type < 0 || type > 2) {
        sendProcessResults(id, QStringLiteral("ERROR"), QByteArray());
        return;
    }
    // A trade that a run of the same document holds, on any page or here,
    // is not printed twice; the answer says why and nothing opens.
    QStringList tradeIds;
    for (const QJsonValue& trade : qAsConst(trades))
        tradeIds << trade.toObject().value(QStringLiteral("ID")).toVariant().toString();
    const Print::PrintRuns::Document document = type == 1 ? Print::PrintRuns::PackingList : Print::PrintRuns::Waybill;
    if (Print::PrintRuns::instance()->holds(tradeIds.join(QLatin1Char(',')), document)) {
        sendProcessResults(id, QStringLiteral("ERROR"), printRefusal(QStringLiteral("包含打印中的订单，不能重复打印！")));
        return;
    }
    if (serviceWindowsFull(id))
        return;
    QString courier = type == 0 ? m_expNameList.value(m_expIdList.indexOf(netId)) : QString();
    // Empty, never null: the window's template look-up binds the name, and a
    // null one would match no row, not even those of no courier.
    if (courier.isNull())
        courier = QLatin1String("");
    auto* window = new Print::QuireFold(courier, payText, trades, Print::QuireFold::ModelType(type), nullptr);
    m_quireFold = window;
    if (!window->isVisible()) {
        const bool unread = window->templatesUnread();
        delete window;  // no template for the batch, or none could be read: it closed at once
        // A store that could not be read is said, never taken for one without templates.
        sendProcessResults(id, QStringLiteral("ERROR"),
                           unread ? printRefusal(Print::TemplateLists::readFailure()) : QByteArray());
        return;
    }
    // Closed by the user, it goes (its lists hold it weakly).
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_quireFoldList.append(window);
    Print::PrintRuns::instance()->addWindow(window, document);
    keepServiceWindow(window);
    m_returnParams.insert(window, returnParam);
    connect(window, &QObject::destroyed, this, [this](QObject* gone) { m_returnParams.remove(gone); });
    connect(window, &Print::QuireFold::notifyPrintState, this, &Widget::sendCheckPrintState, Qt::DirectConnection);
    connect(window, &Print::QuireFold::notifyWindowClose, this, &Widget::sendPrintWindowClose, Qt::DirectConnection);
    connect(window, &Print::QuireFold::checkPrinterState, this, &Widget::checkPrinterState, Qt::DirectConnection);
    window->move(100, 100);
    window->show();
    sendProcessResults(id, QStringLiteral("SUCCESS"), QByteArray());
}

void Widget::recvPrintPreView(QUuid& id, QJsonObject data)
{
    QJsonObject templateObject = data.value(QStringLiteral("TEMPLATEINFO")).toObject();
    QJsonArray trades = data.value(QStringLiteral("TRADELIST")).toArray();
    const int type = numberOf(data, "TYPE");
    qDebug() << "Widget::recvPrintPreView" << trades.size() << "trades, type" << type;
    QPointer<Print::PrintPreView> preview;
    if ((type == 0 || type == 1) && serviceWindowsFull(id))
        return;
    if (type == 0 || type == 1) {
        preview = new Print::PrintPreView(templateObject, trades, Print::PrintPreView::ModelType(type), nullptr);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        m_printPreView = preview;
        keepServiceWindow(preview);
        preview->move(100, 100);
        preview->show();
    }
    // Only this request's own preview, still open, counts.
    sendProcessResults(id, preview ? QStringLiteral("SUCCESS") : QStringLiteral("ERROR"), QByteArray());
}

void Widget::recvCheckPrintState(QUuid& id, QJsonArray list)
{
    qDebug() << "Widget::recvCheckPrintState" << list.size() << "trades";
    // Every run of the program counts, the pages' and prints on their way too.
    const QSet<QString> waiting = Print::PrintRuns::instance()->heldTrades();
    QJsonArray states;
    for (const QJsonValue& value : qAsConst(list)) {
        const QString tradeId = value.toObject().value(QStringLiteral("TRADEID")).toString();
        states.append(QJsonObject{{QStringLiteral("TRADEID"), tradeId},
                                  {QStringLiteral("STATE"), waiting.contains(tradeId) ? QStringLiteral("0")
                                                                                      : QStringLiteral("1")}});
    }
    const QJsonObject answer{{QStringLiteral("TYPE"), QStringLiteral("NOTIFYPRINTSTATE")},
                             {QStringLiteral("DATA"), states}};
    sendProcessResults(id, QStringLiteral("SUCCESS"), compact(answer));
}

void Widget::checkPrinterState(QWidget* object, QString printerName)
{
    qDebug() << "Widget::checkPrinterState";
    Print::answerPrinterCheck(m_quireFoldList, qobject_cast<Print::QuireFold*>(object), printerName);
}

void Widget::sendCheckPrintState(QWidget* object, QString tradeID, int state, int type)
{
    const QJsonObject entry{{QStringLiteral("TRADEID"), tradeID}, {QStringLiteral("STATE"), QString::number(state)}};
    sendReport(QJsonObject{{QStringLiteral("TYPE"), type == 0 ? QStringLiteral("EXPRESSLISTPRINTSTATE")
                                                              : QStringLiteral("PACKINGLISTPRINTSTATE")},
                           {QStringLiteral("DATA"), QJsonArray{entry}}},
               m_returnParams.value(object));
}

void Widget::sendPrintWindowClose(QWidget* object)
{
    Q_UNUSED(object)
    sendReport(QJsonObject{{QStringLiteral("TYPE"), QStringLiteral("PRINTOVER")}});
}

void Widget::recvExpressListEdit(QUuid& id, QJsonObject data)
{
    QJsonArray couriers = data.value(QStringLiteral("EXPRESSINFO")).toArray();
    QJsonObject templateObject = data.value(QStringLiteral("TEMPLATEINFO")).toObject();
    qDebug() << "Widget::recvExpressListEdit";
    if (serviceWindowsFull(id))
        return;
    auto* editor = new Print::ExpressListEdit(Print::TemplateEditor::EditMode, Print::ExpressListEdit::UserTemplate,
                                              nullptr);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    m_expressListEdit = editor;
    keepServiceWindow(editor);
    editor->move(100, 100);
    editor->show();
    connect(editor, &Print::ExpressListEdit::notifySaveModel, this, &Widget::sendSavePrintTemplate);
    editor->loadModelInfo(couriers, templateObject);
    sendProcessResults(id, QStringLiteral("SUCCESS"), QByteArray());
}

void Widget::recvPackingListEdit(QUuid& id, QJsonObject data)
{
    QJsonObject templateObject = data.value(QStringLiteral("TEMPLATEINFO")).toObject();
    qDebug() << "Widget::recvPackingListEdit";
    if (serviceWindowsFull(id))
        return;
    auto* editor = new Print::PackingListEdit(Print::TemplateEditor::EditMode, nullptr);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    m_packingListEdit = editor;
    keepServiceWindow(editor);
    editor->move(100, 100);
    editor->show();
    connect(editor, &Print::PackingListEdit::notifySaveModel, this, &Widget::sendSavePrintTemplate);
    QJsonArray noTrades;
    editor->loadJsonObject(templateObject, noTrades);
    sendProcessResults(id, QStringLiteral("SUCCESS"), QByteArray());
}

namespace {
// Up again: at normal size when it was minimised.
void bringUp(QWidget* window)
{
    window->activateWindow();
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
}
} // namespace

void Widget::recvConfigExpressList(QUuid& id)
{
    qDebug() << "Widget::recvConfigExpressList";
    if (!m_configExpressList) {
        qDebug() << "new ConfigExpressList";
        m_configExpressList = new Print::ConfigExpressList(m_expressNetList, nullptr);
    }
    bringUp(m_configExpressList);
    sendProcessResults(id, QStringLiteral("SUCCESS"), QByteArray());
}

void Widget::recvConfigPackingList(QUuid& id)
{
    qDebug() << "Widget::recvConfigPackingList";
    if (!m_configPackingList)
        m_configPackingList = new Print::ConfigPackingList(nullptr);
    bringUp(m_configPackingList);
    sendProcessResults(id, QStringLiteral("SUCCESS"), QByteArray());
}

void Widget::sendSavePrintTemplate(QString data)
{
    // The template goes as one JSON string, not as an object.
    sendReport(QJsonObject{{QStringLiteral("TYPE"), QStringLiteral("SAVETEMPLATE")},
                           {QStringLiteral("DATA"), QJsonObject{{QStringLiteral("TEMPLATEINFO"), data}}}});
}

void Widget::sendReport(const QJsonObject& report, const QString& returnParam)
{
    const QString type = report.value(QStringLiteral("TYPE")).toString();
    const QUrl base(config::readConfig::GetInstance()->readPostDataUrl(), QUrl::StrictMode);
    if (!base.isValid() || (base.scheme() != QLatin1String("http") && base.scheme() != QLatin1String("https"))
        || base.host().isEmpty()) {
        qDebug() << "report" << type << "not sent: the configured address is no web address";
        return;
    }
    // Each value encoded whole, so the service decodes exactly what was sent.
    const QByteArray json = compact(report);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("postparam"), QString::fromLatin1(QUrl::toPercentEncoding(json)));
    const QString returnKey = QStringLiteral("returnparam=");
    if (returnParam.startsWith(returnKey))
        query.addQueryItem(QStringLiteral("returnparam"),
                           QString::fromLatin1(QUrl::toPercentEncoding(returnParam.mid(returnKey.size()))));
    QUrl url = base;
    url.setQuery(query);
    qDebug() << "report" << type << json.size() << "bytes";
    // Only the answer's size is logged, so an encoded one does no harm.
    QNetworkReply* reply = m_networkManager->get(Client::secureRequest(url));
    m_reportHolds.insert(reply, Print::PrintRuns::instance()->reportOnItsWay(this));
}

void Widget::slot_replyFinished(QNetworkReply* reply)
{
    Print::PrintRuns::instance()->release(m_reportHolds.take(reply));
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError)
        qDebug() << "report failed:" << reply->errorString();
    else
        qDebug() << "report answered:" << body.size() << "bytes";
    reply->deleteLater();
}

// Connected by nothing: the print library's editors of a new template. Each
// is its own window and goes when the user closes it.
void Widget::printExpressBtnClicked()
{
    auto* editor = new Print::ExpressListEdit(Print::TemplateEditor::NewMode, Print::ExpressListEdit::UserTemplate,
                                              nullptr);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->move(100, 100);
    editor->show();
}

void Widget::printPackingBtnBtnClicked()
{
    auto* editor = new Print::PackingListEdit(Print::TemplateEditor::NewMode, nullptr);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->move(100, 100);
    editor->show();
}

void Widget::slotMaxWin()
{
    // Each window keeps its own state: a window made after a company switch
    // starts maximised, so its first click restores it.
    if (m_maximized) {
        setGeometry(m_restoreGeometry);
    } else {
        m_restoreGeometry = geometry();
        setGeometry(primaryAvailableGeometry());
    }
    m_maximized = !m_maximized;
    m_titleWidget->setMaxButtonPicture(m_maximized ? QStringLiteral(":/PI_Restore_max")
                                                   : QStringLiteral(":/PI_Restore"));
}

void Widget::leave(void (Widget::*signal)())
{
    if (m_leaving)
        return;
    Print::PrintRuns* runs = Print::PrintRuns::instance();
    if (runs->runUnderWay()) {
        // As closing the run window asks; "取消" keeps everything. While it
        // asks, as while the run window's own question stands, no run hands
        // anything to the printer: let go when it is answered (before the
        // runs end, in this same turn, so no tick comes between).
        runs->holdRuns();
        const auto letGo = qScopeGuard([runs] { runs->letRunsGo(); });
        // On the heap: a window that goes while it asks takes its box along.
        QPointer<Widget> self(this);
        QPointer<CMessageBox> question =
            new CMessageBox(QStringLiteral("信息提示"), QStringLiteral("还有交易尚未打印，确定要结束打印吗？"),
                            QMessageBox::Ok | QMessageBox::Cancel, 0, this);
        const bool goOn = question->exec() == QMessageBox::Ok;
        delete question.data();
        if (!self || !goOn || m_leaving)
            return;
    }
    m_leaving = true;
    // The runs end as their windows' "确定" ends them; the session goes once
    // their last reports have their answers, bounded as every transfer is.
    runs->endSession();
    runs->whenSettled(this, Client::transferTimeout(), [this, signal] {
        // The session is over: the desktop's ends and the loading box's
        // close no longer end it by this window.
        if (sessionWindowRef() == this)
            sessionWindowRef() = nullptr;
        disconnect(CProgressDialog::instance(), nullptr, this, nullptr);
        // None of its windows is left over the login face or the company choice.
        m_sessionWindows->closeAll();
        emit(this->*signal)();
    });
}

void Widget::closeWindow()
{
    if (m_closing)
        return;
    m_closing = true;
    // Nothing is left to wait for: the session ended at the close button's
    // press, so nothing has printed since, and the reports of what printed
    // before went out ahead of the sign-out. No window of it, box or offer,
    // stands unanswering while the stores settle.
    startup::hideEveryWindow();
    close();
    // The process ends without closing anything: the stores' last writes go
    // into their own files first.
    startup::settleStores();
    std::fflush(nullptr);
    if (processExit())
        processExit()(0);
    else
        std::_Exit(0);
}

void Widget::endProgram()
{
    m_titleWidget->signCloseWin(false);
}

void Widget::showEnding()
{
    if (m_endingWord)
        return;
    endingWindowRef() = this;
    m_endingWord = new QLabel(QStringLiteral("正在退出…"), this);
    m_endingWord->setObjectName(QStringLiteral("m_endingWord"));
    m_endingWord->setTextFormat(Qt::PlainText);
    m_endingWord->setAlignment(Qt::AlignCenter);
    m_endingWord->setStyleSheet(
        QStringLiteral("QLabel{background-color:rgba(255,255,255,215);color:#333333;font-size:26px;}"));
    m_endingWord->setGeometry(rect());
    // The pages under it take no key either: what they would start is
    // refused from now on.
    m_stack->setEnabled(false);
    m_endingWord->show();
    m_endingWord->raise();
    // Boxes and offers over it could only stand greyed, unanswering, while
    // the report and the sign-out are awaited.
    startup::hideEveryWindowBut(this);
}

void Widget::resizeEvent(QResizeEvent* event)
{
    if (m_endingWord)
        m_endingWord->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void Widget::closeEvent(QCloseEvent* event)
{
    // The close that ends the close button's road: closeWindow ends the
    // process itself.
    if (m_closing) {
        event->accept();
        return;
    }
    // The window system's close (a shortcut, a taskbar's "close window")
    // takes the close button's road: the session ends at once, what printed
    // is reported, the sign-out goes, then the process ends.
    if (event->spontaneous()) {
        event->ignore();
        endProgram();
        return;
    }
    QCoreApplication::quit();
    event->accept();
}

// The main window keeps the edge codes of the shared rule.
Widget::ResizeEdge Widget::findEdge(const QPoint& g, const QPoint& tl, const QPoint& br)
{
    return ResizeEdge(frameEdgeAt(g, tl, br));
}

Qt::CursorShape Widget::edgeCursor(ResizeEdge edge)
{
    return frameEdgeCursor(FrameEdge(edge));
}

QRect Widget::resizedRect(ResizeEdge edge, const QRect& rect, const QPoint& g, const QSize& minimum)
{
    return frameEdgeResized(FrameEdge(edge), rect, g, minimum);
}

void Widget::mousePressEvent(QMouseEvent* event)
{
    qDebug() << "Widget::mousePressEvent";
    if (event->button() == Qt::LeftButton) {
        m_buttonDown = true;
        if (m_edge != None)
            return;
        if (qRound(event->localPos().y()) < 30) {
            m_dragAllowed = true;
            const QPoint g = event->screenPos().toPoint();
            m_dragX = g.x() - frameGeometry().x();
            m_dragY = g.y() - frameGeometry().y();
        } else {
            m_dragAllowed = false;
        }
    } else if (event->button() != Qt::RightButton) {
        QWidget::mousePressEvent(event);
    }
}

void Widget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_buttonDown = false;
    if (m_edge != None) {
        releaseMouse();
        m_edge = None;
    }
    setCursor(Qt::ArrowCursor);
}

void Widget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_maximized)
        return;
    const QPoint g = event->screenPos().toPoint();
    const QPoint tl = mapToGlobal(rect().topLeft());
    const QPoint br = mapToGlobal(rect().bottomRight());
    if (!m_buttonDown) {
        m_edge = findEdge(g, tl, br);
        setCursor(edgeCursor(m_edge));
    } else if (m_edge != None) {
        setGeometry(resizedRect(m_edge, QRect(tl, br), g, minimumSize()));
    } else if (m_dragAllowed) {
        move(g - QPoint(m_dragX, m_dragY));
        event->accept();
    }
    QWidget::mouseMoveEvent(event);
}

void Widget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(QColor(QStringLiteral("#D4D4D4")));
    const int w = width();
    const int h = height();
    painter.drawLine(0, 0, 0, h - 1);
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    painter.drawLine(0, h - 1, w - 1, h - 1);
    m_titleWidget->setBackgroundWidth(w);
}

} // namespace gui
} // namespace ZORVA
