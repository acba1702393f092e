#include "widget.h"
#include "ui_widget.h"

#include "control_base/TitleWidget.h"
#include "control_base/cprogressdialog.h"
#include "control_base/cstateswidget.h"
#include "control_base/frameedge.h"
#include "control_base/uicontrolmanage.h"
#include "download/cgetshopinfo.h"
#include "download/updatepubtemplate.h"
#include "expresslistedit.h"
#include "packinglistedit.h"
#include "pagetable.h"

#include <QCloseEvent>
#include <QColor>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QIcon>
#include <QJsonObject>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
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
    connect(m_titleWidget, &CTitleWidget::logOff, this, &Widget::logOff);
    connect(m_titleWidget, &CTitleWidget::switchCompany, this, &Widget::switchCompany);
    connect(m_titleWidget, &CTitleWidget::notifyPasswordModified, this, &Widget::notifyPasswordModified);
    connect(m_titleWidget, &CTitleWidget::notifySyncFinished, this, &Widget::recvRefreshPage);
    connect(this, &Widget::notifyPageChanged, m_titleWidget, &CTitleWidget::recvPageChanged);
    connect(m_titleWidget, &CTitleWidget::closeWin, this, &Widget::closeWindow);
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

    m_manager = new QNetworkAccessManager(this);
    connect(m_manager, &QNetworkAccessManager::finished, this, &Widget::slot_replyFinished);

    auto* refresh = new Update::UpdatePubTempThread(nullptr);
    connect(refresh, &Update::UpdatePubTempThread::notifyExpressList, this, &Widget::saveExpressInfo);
    // Frees itself once its run has ended; while it runs it is never freed.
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

    const PageContext context{m_phone};
    const QVector<PageEntry>& table = pageTable();
    QWidget* home = nullptr;
    for (const PageEntry& entry : table) {
        if (entry.top != 0)
            continue;
        home = createPage(entry, context);
        wireEntryPage(this, home, entry);
        loading->setValue(entry.progress);
    }

    QList<UiControlManage*> frames;
    for (int top = 1; top <= 9; ++top) {
        QList<QWidget*> pages;
        QStringList captions;
        QList<int> positions;
        QWidget* tabPage = nullptr;
        int position = 0;
        for (const PageEntry& entry : table) {
            if (entry.top != top)
                continue;
            const bool held = everyPage || rights->contains(QString::fromLatin1(entry.code));
            QWidget* page = nullptr;
            if (entry.tabPage) {
                page = createPage(entry, context);
                tabPage = page;
            }
            if (held) {
                if (!page)
                    page = createPage(entry, context);
                wireEntryPage(this, page, entry);
                pages << page;
                positions << position;
                const QString caption = QString::fromUtf8(entry.caption);
                // The two pages of the folding group share one caption.
                if (captions.isEmpty() || captions.last() != caption)
                    captions << caption;
            } else if (page) {
                unplacedPages() << page;
            }
            ++position;
            if (entry.progress)
                loading->setValue(entry.progress);
        }
        auto* frame = new UiControlManage(pages, captions, top, nullptr, positions);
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

    if (!m_expressList.isEmpty())
        emit notifyUpdateExpressInfo(m_expressList);

    waitOnLoadingDialog(2000);
    loading->setValue(100);
    waitOnLoadingDialog(1000);
    loading->hide();
    loading->setValue(0);

    setEnabled(true);
    if (m_rights)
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
    m_expressList = jaExpressList;
    if (!m_expressList.isEmpty()) {
        m_netNames.clear();
        m_netIds.clear();
        for (const QJsonValue& value : qAsConst(m_expressList)) {
            const QJsonObject net = value.toObject();
            if (net.isEmpty())
                continue;
            m_netNames << net.value(QStringLiteral("NET_NAME")).toString();
            m_netIds << net.value(QStringLiteral("NET_ID")).toString();
        }
    }
    emit notifyUpdateExpressInfo(m_expressList);
}

// The local print service's handlers: no path of the program starts the
// service, so nothing sends them anything.
void Widget::slotPrintInfo(QUuid& id, QByteArray str)
{
    Q_UNUSED(id)
    Q_UNUSED(str)
}

void Widget::checkPrinterState(QWidget* object, QString printerName)
{
    Q_UNUSED(object)
    Q_UNUSED(printerName)
}

void Widget::sendCheckPrintState(QWidget* object, QString tradeID, int state, int type)
{
    Q_UNUSED(object)
    Q_UNUSED(tradeID)
    Q_UNUSED(state)
    Q_UNUSED(type)
}

void Widget::sendSavePrintTemplate(QString data)
{
    Q_UNUSED(data)
}

void Widget::sendPrintWindowClose(QWidget* object)
{
    Q_UNUSED(object)
}

void Widget::sendProcessResults(QUuid& id, QString results, QByteArray data)
{
    Q_UNUSED(id)
    Q_UNUSED(results)
    Q_UNUSED(data)
}

void Widget::slot_replyFinished(QNetworkReply* reply)
{
    Q_UNUSED(reply)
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

void Widget::closeWindow()
{
    close();
    std::fflush(nullptr);
    if (processExit())
        processExit()(0);
    else
        std::_Exit(0);
}

void Widget::closeEvent(QCloseEvent* event)
{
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
