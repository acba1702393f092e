#include "homepagenew.h"
#include "ui_homepagenew.h"

#include "HomePage/homepageactivity.h"
#include "HomePage/onlineservice.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/replynumber.h"
#include "HttpBase/requestgate.h"
#include "control_base/cmessagebox.h"
#include "public/config/creadconfig.h"

#include <QShowEvent>
#include <QDebug>
#include <QJsonArray>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace ZORVA {
namespace HomePage {

namespace {
const char kCounts[] = "countAllAdvertAction";
const char kActivities[] = "getConsumeWayConsumeManageAction";
const int kChartDays = 7;

struct PageLink
{
    const char* text;
    int page;
};

// Link texts in the order they are matched, with the page each opens.
const PageLink kLinks[] = {
    {"在线支付待处理", 0x100},   {"货到付款待处理", 0x101},   {"在线支付快递单打印", 0x200},
    {"货到付款快递单打印", 0x201}, {"装箱单打印", 0x21F},      {"发货同步", 0x31F},
    {"添加店铺", 0x93F},         {"添加合作快递", 0x940},     {"设置快递分区", 0x941},
    {"打印快递单", 0x200},       {"打印装箱单", 0x21F},       {"开始处理 >>", 0x100},
    {"启用短信发送设置", 0x50F},
};

QString captionLink(const QString& text)
{
    return QStringLiteral("<a href ='%1' style='text-decoration:none;'><font color=#000000>%1</font></a>").arg(text);
}

QString guideLink(const QString& text)
{
    return QStringLiteral("<a href ='%1' style='text-decoration:none;'><font color=#079cb3>%1</font></a>").arg(text);
}

QString countLink(const QString& text, int count)
{
    return QStringLiteral("<a href ='%1' style='text-decoration:none;'><font color=#079cb3>%2</font></a>")
        .arg(text)
        .arg(count);
}

// The first days of a series, in ascending order of their day.
QStringList chartDays(const QMap<QString, QString>& series)
{
    return series.keys().mid(0, kChartDays);
}
} // namespace

HomePageNew::HomePageNew(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_HomePageNew)
{
    ui->setupUi(this);
    ui->groupBox_activity->hide();
    ui->line_activity->hide();
    initLinkLabels();
    // The form's sizes are least sizes: at a larger font DPI the titles and
    // to-do captions widen and the counts grow taller instead of being cut.
    for (QLabel* label : {ui->label_5, ui->label_6, ui->label_7, ui->label_Order, ui->label_sale,
                          ui->label_OnLineDeal, ui->label_cashDeal, ui->label_onlinePrint, ui->label_cashPrint,
                          ui->label_BoxPrint, ui->label_sendGood, ui->label_OnLineDealData, ui->label_cashDealData,
                          ui->label_onlinePrintData, ui->label_cashPrintData, ui->label_BoxPrintData,
                          ui->label_sendGoodData}) {
        label->ensurePolished();
        label->setMinimumSize(label->minimumSize().expandedTo(label->sizeHint()));
        label->setMaximumSize(label->maximumSize().expandedTo(label->sizeHint()));
    }

    m_countClient = new Client::CHttpBase(this);
    m_activityClient = new Client::CHttpBase(this);
    // Each show asks again; the answer to an earlier show is not the page's.
    m_countGate = new gui::RequestGate(m_countClient, QLatin1String(kCounts), gui::RequestGate::LatestOnly, this);
    m_activityGate =
        new gui::RequestGate(m_activityClient, QLatin1String(kActivities), gui::RequestGate::LatestOnly, this);
    connect(m_countGate, &gui::RequestGate::replied, this,
            [this](const QByteArray& data) { recvSignReadDatas(data, QLatin1String(kCounts)); });
    connect(m_activityGate, &gui::RequestGate::replied, this, [this](const QByteArray& data) {
        recvActivitySignDatas(data, QStringLiteral("/getConsumeWayConsumeManageAction.aspx"));
    });
    requestHomeDatas();

    m_service = new OnLineService(this);
    m_service->move(width() - m_service->width() - 5, 70);
    connect(m_service, &OnLineService::notifyWinSizeChange, this, &HomePageNew::recvWinSizeChange);

    connectLinkLabels();
}

HomePageNew::~HomePageNew()
{
    qDebug() << "HomePageNew::~HomePageNew";
    delete ui;
}

int HomePageNew::pageOfLink(const QString& link)
{
    for (const PageLink& entry : kLinks)
        if (link == QString::fromUtf8(entry.text))
            return entry.page;
    return -1;
}

void HomePageNew::initLinkLabels()
{
    const struct
    {
        QLabel* label;
        const char* text;
    } captions[] = {{ui->label_OnLineDeal, "在线支付待处理"},    {ui->label_cashDeal, "货到付款待处理"},
                    {ui->label_onlinePrint, "在线支付快递单打印"}, {ui->label_cashPrint, "货到付款快递单打印"},
                    {ui->label_BoxPrint, "装箱单打印"},          {ui->label_sendGood, "发货同步"}},
      guide[] = {{ui->label_AddShop, "添加店铺"},      {ui->label_AddExp, "添加合作快递"},
                 {ui->label_SetAreaExp, "设置快递分区"}, {ui->label_SetExpModel, "打印快递单"},
                 {ui->label_SetBoxModel, "打印装箱单"},  {ui->label_message, "启用短信发送设置"}};
    for (const auto& caption : captions)
        caption.label->setText(captionLink(QString::fromUtf8(caption.text)));
    ui->label_starDeal->setText(
        QStringLiteral("<a href ='%1' style='text-decoration:none;'><font color=#ffffff>%1</font></a>")
            .arg(QStringLiteral("开始处理 >>")));
    for (const auto& link : guide)
        link.label->setText(guideLink(QString::fromUtf8(link.text)));
}

void HomePageNew::connectLinkLabels()
{
    for (QLabel* label :
         {ui->label_OnLineDealData, ui->label_OnLineDeal, ui->label_cashDealData, ui->label_cashDeal,
          ui->label_onlinePrintData, ui->label_onlinePrint, ui->label_cashPrintData, ui->label_cashPrint,
          ui->label_BoxPrintData, ui->label_BoxPrint, ui->label_sendGoodData, ui->label_sendGood, ui->label_starDeal,
          ui->label_AddShop, ui->label_AddExp, ui->label_SetAreaExp, ui->label_SetExpModel, ui->label_SetBoxModel,
          ui->label_message})
        connect(label, &QLabel::linkActivated, this, &HomePageNew::slot_linkActivated);
}

void HomePageNew::slot_linkActivated(const QString& link)
{
    const int page = pageOfLink(link);
    if (page >= 0)
        emit notifyChangePage(page);
}

void HomePageNew::requestHomeDatas()
{
    m_countGate->post(QString());
    m_activityGate->post(QString());
}

void HomePageNew::showMessage(const QString& text)
{
    gui::showInformation(text, this);
}

void HomePageNew::recvSignReadDatas(const QByteArray& data, const QString& mark)
{
    Q_UNUSED(mark)
    const QJsonObject reply = gui::replyObject(data);
    const QString result = gui::textOf(reply, "RESULT");
    if (result == QLatin1String("success")) {
        m_counts.clear();
        m_orderSeries.clear();
        m_saleSeries.clear();
        const QJsonArray list = gui::replyData(reply).value(QLatin1String("ORDERLIST")).toArray();
        if (!list.isEmpty()) {
            const QJsonObject first = list.first().toObject();
            for (const char* key : {"SHOP", "CUSTOMER", "WAREHOUSE", "SHIPPORDER", "CHOOSEEXPARRIVAL", "PRINTONLINE",
                                    "PRINTPACKING", "PRINTARRIVAL", "CHOOSEEXPONLINE", "USER"})
                m_counts.insert(QLatin1String(key), gui::textOf(first, key));
            const auto readSeries = [&first](const char* key, QMap<QString, QString>& series) {
                const QJsonArray days = first.value(QLatin1String(key)).toArray();
                for (const QJsonValue& value : days) {
                    const QJsonObject day = value.toObject();
                    const QString time = gui::textOf(day, "TIME");
                    if (time.size() > 9)
                        series.insert(time.left(10), gui::textOf(day, "C"));
                }
            };
            readSeries("TRADEFEE", m_saleSeries);
            readSeries("TRADENUM", m_orderSeries);
        }
        showTodoCounts();
        // The charts follow the new series at once.
        update();
    } else if (result == QLatin1String("error")) {
        showMessage(QStringLiteral("连接失败:%1").arg(gui::replyMessage(reply)));
    } else {
        showMessage(QStringLiteral("获取数据失败"));
    }
}

void HomePageNew::showTodoCounts()
{
    const struct
    {
        QLabel* label;
        const char* key;
        const char* link;
    } rows[] = {{ui->label_OnLineDealData, "CHOOSEEXPONLINE", "在线支付待处理"},
                {ui->label_cashDealData, "CHOOSEEXPARRIVAL", "货到付款待处理"},
                {ui->label_onlinePrintData, "PRINTONLINE", "在线支付快递单打印"},
                {ui->label_cashPrintData, "PRINTARRIVAL", "货到付款快递单打印"},
                {ui->label_BoxPrintData, "PRINTPACKING", "装箱单打印"},
                {ui->label_sendGoodData, "SHIPPORDER", "发货同步"}};
    for (const auto& row : rows)
        row.label->setText(countLink(QString::fromUtf8(row.link), m_counts.value(QLatin1String(row.key)).toInt()));
}

void HomePageNew::recvActivitySignDatas(const QByteArray& data, const QString& mark)
{
    qDebug() << mark << "::" << data.left(4096);
    const QJsonObject reply = gui::replyObject(data);
    const QString result = gui::textOf(reply, "RESULT");
    if (result == QLatin1String("error")) {
        showMessage(QStringLiteral("连接失败:%1").arg(gui::replyMessage(reply)));
        return;
    }
    if (result != QLatin1String("success")) {
        showMessage(QStringLiteral("获取数据失败"));
        return;
    }
    const QJsonObject offers = gui::replyData(reply);
    bool anything = false;
    for (const char* key : {"LIST", "INVITALIST2", "INVITALIST1", "INVITALIST3"})
        anything = anything || !offers.value(QLatin1String(key)).toArray().isEmpty();
    if (!anything) {
        ui->groupBox_activity->hide();
        return;
    }

    const QString flag = config::readConfig::GetInstance()->readShowActivityFlag();
    if (!m_activity) {
        m_activity = new HomePageActivity(this);
        connect(m_activity, &HomePageActivity::NoShowActivityDlg, this, &HomePageNew::recvDeleteActivityDlg);
    }
    m_activity->setActivityData(data);
    if (!ui->groupBox_activity->isHidden())
        return;  // the rows in the panel are filled anew
    if (flag != QLatin1String("1")) {
        recvDeleteActivityDlg(false);
    } else if (!isVisible()) {
        m_activity->hide();
    } else if (m_activity->isHidden()) {
        // Modal by its base, but the page does not wait for it.
        m_activity->show();
    }
}

void HomePageNew::recvDeleteActivityDlg(bool noShow)
{
    if (noShow || !m_activity)
        return;
    ui->line_activity->show();
    ui->groupBox_activity->show();
    m_activity->hideBottomButtons();
    // A layout is lent once: later replies refill the rows already here.
    if (!ui->groupBox_activity->layout()) {
        ui->groupBox_activity->setLayout(m_activity->getMainLayout());
        // Wide enough for the offers' lines at any font DPI.
        ui->groupBox_activity->setMinimumWidth(
            qMax(ui->groupBox_activity->minimumWidth(), ui->groupBox_activity->layout()->totalMinimumSize().width()));
    }
}

void HomePageNew::recvWinSizeChange(int width, int height)
{
    Q_UNUSED(height)
    m_service->move(this->width() - width - 5, 70);
}

void HomePageNew::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_service->move(width() - m_service->width() - 5, 70);
}

void HomePageNew::showEvent(QShowEvent* event)
{
    qDebug() << "HomePageNew::showEvent";
    QWidget::showEvent(event);
    // A show from the window system (the window restored) is no choosing of the page.
    if (!event->spontaneous())
        requestHomeDatas();
}

void HomePageNew::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    drawTradeChart();
}

int HomePageNew::chartScaleHeight() const
{
    return height() - 100 - ui->label_Order->geometry().top() - 50;
}

void HomePageNew::drawTradeChart()
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const int span = (w - 150) / 2;
    const int step = span / 7;
    const int half = step / 2;
    const int pitch = 2 * half;
    const int y0 = h - 100;

    painter.setPen(QColor(QStringLiteral("#079cb3")));
    painter.drawLine(50, y0, 50 + span, y0);
    painter.drawLine(100 + span, y0, 100 + 2 * span, y0);
    if (m_saleSeries.isEmpty() || m_orderSeries.isEmpty())
        return;

    const QStringList orderDays = chartDays(m_orderSeries);
    const QStringList saleDays = chartDays(m_saleSeries);
    for (int i = 0; i <= kChartDays; ++i) {
        painter.setPen(QColor(QStringLiteral("#cccccc")));
        painter.drawLine(50 + i * step, y0, 50 + i * step, h - 90);
        painter.drawLine(100 + span + i * step, y0, 100 + span + i * step, h - 90);
        if (i == kChartDays)
            break;
        painter.setFont(QFont(QStringLiteral("Tunga"), 11));
        painter.setPen(QColor(QStringLiteral("#000000")));
        // A series of fewer days leaves the later slots empty.
        if (i < orderDays.size())
            painter.drawText(60 + i * step, h - 80, orderDays.at(i));
        if (i < saleDays.size())
            painter.drawText(110 + span + i * step, h - 80, saleDays.at(i));
    }

    QVector<QPoint> left;
    QVector<QPoint> right;
    for (int k = 0; k < kChartDays; ++k) {
        left << QPoint(50 + half + k * pitch, y0);
        right << QPoint(100 + span + half + k * pitch, y0);
    }
    const QVector<QPoint> salePoints = feeChartPoints(right);
    const QVector<QPoint> orderPoints = countChartPoints(left);

    painter.setPen(QPen(Qt::red, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const QVector<QPoint>* points : {&salePoints, &orderPoints})
        for (int k = 0; k + 1 < points->size(); ++k)
            painter.drawLine(points->at(k), points->at(k + 1));

    painter.setFont(QFont(QStringLiteral("Tunga"), 12));
    const struct
    {
        const QVector<QPoint>* points;
        const QMap<QString, QString>* series;
        const QStringList* days;
    } charts[] = {{&salePoints, &m_saleSeries, &saleDays}, {&orderPoints, &m_orderSeries, &orderDays}};
    for (const auto& chart : charts) {
        for (int k = 0; k < chart.points->size(); ++k) {
            const QPoint point = chart.points->at(k);
            painter.setPen(QPen(Qt::black));
            painter.drawText(point.x(), point.y() - 5, chart.series->value(chart.days->at(k)));
            painter.setPen(QPen(Qt::red));
            painter.drawEllipse(point.x() - 2, point.y() - 2, 4, 4);
        }
    }
}

QVector<QPoint> HomePageNew::countChartPoints(const QVector<QPoint>& positions) const
{
    QVector<int> values;
    for (const QString& day : chartDays(m_orderSeries))
        values << m_orderSeries.value(day).toInt();
    const int most = std::max(0, values.isEmpty() ? 0 : *std::max_element(values.cbegin(), values.cend()));
    const int scale = chartScaleHeight();
    QVector<QPoint> points;
    for (int k = 0; k < values.size() && k < positions.size(); ++k) {
        const QPoint slot = positions.at(k);
        // A negative count lies below the axis, at most one scale deep.
        const double share = most == 0 ? 0.0 : std::max(-1.0, static_cast<double>(values.at(k)) / most);
        const int y = most == 0 ? slot.y() - 20 : static_cast<int>(slot.y() - share * scale);
        points << QPoint(slot.x(), y);
    }
    return points;
}

QVector<QPoint> HomePageNew::feeChartPoints(const QVector<QPoint>& positions) const
{
    QVector<double> values;
    for (const QString& day : chartDays(m_saleSeries))
        values << Client::finiteNumber(m_saleSeries.value(day));
    const double most = std::max(0.0, values.isEmpty() ? 0.0 : *std::max_element(values.cbegin(), values.cend()));
    const int scale = chartScaleHeight();
    QVector<QPoint> points;
    for (int k = 0; k < values.size() && k < positions.size(); ++k) {
        const QPoint slot = positions.at(k);
        // The amount counts in whole yuan; the largest amount does not. A
        // negative amount lies below the axis, at most one scale deep.
        const double share = most == 0.0 ? 0.0 : std::max(-1.0, std::trunc(values.at(k)) / most);
        const int y = most == 0.0 ? slot.y() - 20 : static_cast<int>(slot.y() - share * scale);
        points << QPoint(slot.x(), y);
    }
    return points;
}

} // namespace HomePage
} // namespace ZORVA
