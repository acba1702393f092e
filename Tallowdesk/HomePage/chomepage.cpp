#include "chomepage.h"

#include "HttpBase/replynumber.h"
#include "control_base/cmessagebox.h"
#include "HomePage/onlineservice.h"
#include "HttpBase/httpbase.h"
#include "public/config/creadconfig.h"

#include <QShowEvent>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace ZORVA {
namespace HomePage {

namespace {
const char kMark[] = "countAllAdvertAction";
const int kChartPoints = 7;

struct Todo
{
    const char* key;
    const char* caption;
};
const Todo kTodos[] = {{"CHOOSEEXPONLINE", "在线支付待处理"}, {"CHOOSEEXPARRIVAL", "货到付款待处理"},
                       {"PRINTONLINE", "在线支付快递单打印"}, {"PRINTARRIVAL", "货到付款快递单打印"},
                       {"PRINTPACKING", "装箱单打印"},      {"SHIPPORDER", "发货同步"}};

struct Link
{
    const char* text;
    int page;
};
const Link kLinks[] = {{"在线支付待处理", 0x100},   {"货到付款待处理", 0x101}, {"在线支付快递单打印", 0x200},
                       {"货到付款快递单打印", 0x201}, {"装箱单打印", 0x21F},     {"发货同步", 0x31F},
                       {"添加店铺", 0x83F},         {"添加合作快递", 0x840},   {"设置快递分区", 0x841},
                       {"设置面单模版", 0x200},     {"设置装箱单模版", 0x21F}};

QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// The last dates of a series, at most as many as the chart has places.
QList<QString> lastDates(const QMap<QString, QString>& series)
{
    QList<QString> dates = series.keys();
    if (dates.size() > kChartPoints)
        dates = dates.mid(dates.size() - kChartPoints);
    return dates;
}

void storeSeries(const QJsonArray& entries, QMap<QString, QString>& series)
{
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        const QString time = text(entry, "TIME");
        if (time.size() > 9)
            series.insert(time.left(10), text(entry, "C"));
    }
}

QHBoxLayout* header(QWidget* parent, const QString& picture, const QString& title, int spacing)
{
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(parent);
    icon->setPixmap(QPixmap(picture));
    icon->resize(26, 22);
    row->addWidget(icon);
    if (spacing)
        row->addSpacing(spacing);
    row->addWidget(new QLabel(
        QStringLiteral("<font size='+2'><b><p align='center'>%1</p></b></font>").arg(title), parent));
    row->addStretch();
    return row;
}

QFrame* line(QWidget* parent, QFrame::Shape shape)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}
} // namespace

CHomePage::CHomePage(QWidget* parent)
    : QWidget(parent)
{
    m_client = new Client::CHttpBase(this);
    connect(m_client, &Client::CHttpBase::signReadDatas, this, &CHomePage::recvSignReadDatas);
    requestCounts();
    initUi();
    m_onlineService = new OnLineService(this);
    placePanel(m_onlineService->width());
    connect(m_onlineService, &OnLineService::notifyWinSizeChange, this, &CHomePage::recvWinSizeChange);
}

CHomePage::~CHomePage()
{
    qDebug() << "CHomePage::~CHomePage";
    // The page may go under the box of a reply its client still routes: the
    // client goes once it is done with it.
    m_client->disconnect(this);
    m_client->setParent(nullptr);
    m_client->deleteLater();
}

void CHomePage::initUi()
{
    auto* todoGrid = new QGridLayout;
    todoGrid->setContentsMargins(50, 0, 0, 0);
    const QString hover(43, QLatin1Char(' '));
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("todo_%1").arg(QLatin1String(kTodos[i].key)));
        label->setStyleSheet(QStringLiteral("QLabel{background:transparent;border: 0px;}") + hover
                             + QStringLiteral("QLabel:hover{color:#f2875d;background-color:#f4f4f4;border: 0px;}"));
        label->resize(140, 40);
        label->setAlignment(Qt::AlignCenter);
        connect(label, &QLabel::linkActivated, this, &CHomePage::slot_linkActivated);
        todoGrid->addWidget(label, i / 3, i % 3);
        m_todoLabels << label;
    }
    refreshTodoLabels();

    auto* notes = new QVBoxLayout;
    notes->addWidget(new QLabel(QStringLiteral("Shopwarden新版上线啦，优化了更多模块，增加了新的功能"), this));
    notes->addSpacing(10);
    notes->addWidget(new QLabel(QStringLiteral("1.优化了快递单、装箱单模板的设置\r\n2.优化了快递分区设置\r\n"
                                               "3.增加自动合并订单功能、手动合并订单的功能和提示\r\n4.增加了同步"),
                                this));
    notes->addStretch();

    auto* top = new QGridLayout;
    top->addLayout(header(this, QStringLiteral(":/images/index-clock.png"), QStringLiteral("待办事项"), 10), 0, 0);
    top->addWidget(line(this, QFrame::VLine), 0, 1);
    top->addLayout(header(this, QStringLiteral(":/images/index-update.png"), QStringLiteral("更新通知"), 10), 0, 2);
    top->addLayout(todoGrid, 1, 0);
    top->addWidget(line(this, QFrame::VLine), 1, 1);
    top->addLayout(notes, 1, 2);
    top->setHorizontalSpacing(50);
    top->setVerticalSpacing(1);
    top->setColumnStretch(0, 30);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(2, 20);
    top->setRowStretch(0, 1);
    top->setRowStretch(1, 4);

    auto guideLink = [this](const char* caption) {
        auto* label = new QLabel(
            QStringLiteral("<a href ='%1' style='text-decoration:none;'><font color=#079cb3>%1</font></a>")
                .arg(QString::fromUtf8(caption)),
            this);
        label->setObjectName(QStringLiteral("guide_%1").arg(QString::fromUtf8(caption)));
        connect(label, &QLabel::linkActivated, this, &CHomePage::slot_linkActivated);
        label->adjustSize();
        return label;
    };
    auto step = [this](const QString& picture, QLayout* links) {
        auto* row = new QHBoxLayout;
        row->addStretch();
        auto* icon = new QLabel(this);
        icon->setPixmap(QPixmap(picture));
        icon->resize(46, 46);
        row->addWidget(icon);
        row->addSpacing(5);
        row->addLayout(links);
        row->addStretch();
        return row;
    };
    auto column = [&guideLink](const char* first, const char* second) {
        auto* links = new QVBoxLayout;
        links->addWidget(guideLink(first));
        links->addSpacing(20);
        links->addWidget(guideLink(second));
        return links;
    };
    auto* single = new QVBoxLayout;
    single->addWidget(guideLink("添加店铺"));
    auto* start = new QPushButton(QStringLiteral("开始处理交易 >>"), this);
    start->setObjectName(QStringLiteral("startDealBtn"));
    start->resize(140, 60);
    start->setCursor(Qt::PointingHandCursor);
    start->setStyleSheet(QStringLiteral("background-color: rgb(7, 156, 179);font:13px;color:rgb(255,255,255);"));
    connect(start, &QPushButton::clicked, this, &CHomePage::click_starDeal);
    auto* box = new QGroupBox(this);
    box->setStyleSheet(QStringLiteral("border-width: 1px;border-color: rgb(7, 156, 179);"));
    auto* boxRow = new QHBoxLayout(box);
    boxRow->addSpacing(50);
    boxRow->addLayout(step(QStringLiteral(":/images/news-img1.png"), single));
    boxRow->addSpacing(50);
    boxRow->addLayout(step(QStringLiteral(":/images/news-img2.png"), column("添加合作快递", "设置快递分区")));
    boxRow->addSpacing(50);
    boxRow->addLayout(step(QStringLiteral(":/images/news-img3.png"), column("设置面单模版", "设置装箱单模版")));
    boxRow->addSpacing(50);
    boxRow->addWidget(start);
    boxRow->addStretch();
    auto* guide = new QVBoxLayout;
    guide->addLayout(header(this, QStringLiteral(":/images/index-new.png"), QStringLiteral("新手引导"), 0));
    guide->addSpacing(20);
    guide->addWidget(box);

    auto* legend = new QHBoxLayout;
    legend->addStretch();
    legend->addWidget(new QLabel(QStringLiteral("订单量"), this));
    legend->addStretch();
    legend->addWidget(new QLabel(QStringLiteral("销售额"), this));

    auto* main = new QVBoxLayout;
    main->addSpacing(30);
    main->addLayout(top);
    main->addSpacing(20);
    main->addWidget(line(this, QFrame::HLine));
    main->addSpacing(20);
    main->addLayout(guide);
    main->addSpacing(30);
    main->addWidget(line(this, QFrame::HLine));
    main->addSpacing(20);
    main->addLayout(header(this, QStringLiteral(":/images/index-count.png"), QStringLiteral("经营统计"), 0));
    main->addSpacing(20);
    main->addLayout(legend);
    main->addSpacing(150);
    main->addStretch();
    auto* page = new QHBoxLayout(this);
    page->addSpacing(40);
    page->addLayout(main);
    page->addSpacing(50);
}

void CHomePage::requestCounts()
{
    m_client->startRequest(QUrl(config::readConfig::GetInstance()->readConfigWebUrl()
                                + QStringLiteral("/countAllAdvertAction.aspx")),
                           QString(), QLatin1String(kMark));
}

void CHomePage::refreshTodoLabels()
{
    for (int i = 0; i < m_todoLabels.size(); ++i) {
        bool ok = false;
        int count = m_countMap.value(QLatin1String(kTodos[i].key)).toInt(&ok);
        if (!ok)
            count = 0;
        m_todoLabels.at(i)->setText(
            QStringLiteral("<a href ='%2' style='text-decoration:none;'><font size='+2' color=#079cb3><b>%1</b></font>"
                           "</a><br><a href ='%2' style='text-decoration:none;'><font size='+1' color=#000000>%2</font>"
                           "</a>")
                .arg(count)
                .arg(QString::fromUtf8(kTodos[i].caption)));
    }
}

void CHomePage::slot_linkActivated(QString link)
{
    for (const Link& entry : kLinks)
        if (link == QString::fromUtf8(entry.text)) {
            emit notifyChangePage(entry.page);
            return;
        }
}

void CHomePage::click_starDeal()
{
    emit notifyChangePage(0x100);
}

void CHomePage::recvWinSizeChange(int width, int height)
{
    Q_UNUSED(height)
    placePanel(width);
}

void CHomePage::placePanel(int panelWidth)
{
    if (m_onlineService)
        m_onlineService->move(width() - panelWidth - 5, 40);
}

void CHomePage::recvSignReadDatas(const QByteArray& body, const QString& mark)
{
    if (mark != QLatin1String(kMark))
        return;
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    const QString result = text(root, "RESULT");
    if (result == QLatin1String("success")) {
        m_countMap.clear();
        m_tradeNumMap.clear();
        m_tradeFeeMap.clear();
        const QJsonArray list = root.value(QLatin1String("DATA")).toObject().value(QLatin1String("ORDERLIST")).toArray();
        if (!list.isEmpty()) {
            const QJsonObject first = list.first().toObject();
            for (const Todo& todo : kTodos)
                m_countMap.insert(QLatin1String(todo.key), text(first, todo.key));
            storeSeries(first.value(QLatin1String("TRADEFEE")).toArray(), m_tradeFeeMap);
            storeSeries(first.value(QLatin1String("TRADENUM")).toArray(), m_tradeNumMap);
        }
        refreshTodoLabels();
        update();
    } else if (result == QLatin1String("error")) {
        gui::CMessageBox box(QStringLiteral("信息提示"),
                             gui::CMessageBox::plainText(text(root.value(QLatin1String("DATA")).toObject(), "MSG")), 0,
                             nullptr);
        box.exec();
    } else {
        auto* box = new gui::CMessageBox(QStringLiteral("信息提示"), QStringLiteral("获取数据失败"), 0, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
    }
}

void CHomePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePanel(m_onlineService ? m_onlineService->width() : 0);
}

void CHomePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show from the window system (the window restored) is no choosing of the page.
    if (!event->spontaneous())
        requestCounts();
}

QStringList CHomePage::chartDates(bool sales) const
{
    return lastDates(sales ? m_tradeFeeMap : m_tradeNumMap);
}

QVector<QPoint> CHomePage::seriesPoints(const QMap<QString, QString>& series, bool real, int left, int width,
                                        int height) const
{
    const int half = (width - 150) / 2;
    const int s = (half / 7) / 2;
    const int axisY = height - 100;
    QVector<double> values;
    for (const QString& date : lastDates(series)) {
        const QString value = series.value(date);
        values << (real ? Client::finiteNumber(value) : double(value.toInt()));
    }
    double m = 0;
    for (double v : qAsConst(values))
        m = qMax(m, v);
    const int span = int(height * 0.14) - 15;
    QVector<QPoint> points;
    for (int k = 0; k < values.size(); ++k) {
        const int x = left + s + 2 * s * k;
        // A negative amount lies below the axis, at most one span deep.
        const int y = m == 0 ? axisY - 20 : int(axisY - qMax(-1.0, values.at(k) / m) * span);
        points << QPoint(x, y);
    }
    return points;
}

QVector<QPoint> CHomePage::tradeNumPoints(int width, int height) const
{
    return seriesPoints(m_tradeNumMap, false, 50, width, height);
}

QVector<QPoint> CHomePage::tradeFeePoints(int width, int height) const
{
    return seriesPoints(m_tradeFeeMap, true, 100 + (width - 150) / 2, width, height);
}

void CHomePage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    drawTradeChart();
}

void CHomePage::drawTradeChart()
{
    const int W = width();
    const int H = height();
    const int half = (W - 150) / 2;
    const int step = half / 7;
    const int axisY = H - 100;
    QPainter painter(this);
    painter.setPen(QColor(QStringLiteral("#079cb3")));
    painter.drawLine(50, axisY, 50 + half, axisY);
    painter.drawLine(100 + half, axisY, 100 + 2 * half, axisY);
    if (m_tradeNumMap.isEmpty() || m_tradeFeeMap.isEmpty())
        return;
    painter.setPen(QColor(QStringLiteral("#cccccc")));
    for (int i = 0; i <= 7; ++i) {
        painter.drawLine(50 + i * step, axisY, 50 + i * step, H - 90);
        painter.drawLine(100 + half + i * step, axisY, 100 + half + i * step, H - 90);
    }
    painter.setPen(QColor(QStringLiteral("#000000")));
    painter.setFont(QFont(QStringLiteral("Tunga"), 11));
    const QStringList numDates = chartDates(false);
    const QStringList feeDates = chartDates(true);
    for (int i = 0; i < numDates.size(); ++i)
        painter.drawText(60 + i * step, H - 80, numDates.at(i));
    for (int i = 0; i < feeDates.size(); ++i)
        painter.drawText(110 + half + i * step, H - 80, feeDates.at(i));

    const QVector<QPoint> num = tradeNumPoints(W, H);
    const QVector<QPoint> fee = tradeFeePoints(W, H);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::red, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPolyline(num.constData(), num.size());
    painter.drawPolyline(fee.constData(), fee.size());
    painter.setFont(QFont(QStringLiteral("Tunga"), 12));
    auto labels = [&painter](const QVector<QPoint>& points, const QMap<QString, QString>& series) {
        const QList<QString> dates = lastDates(series);
        for (int k = 0; k < points.size(); ++k) {
            const QPoint p = points.at(k);
            painter.setPen(QColor(QStringLiteral("#000000")));
            painter.drawText(p.x(), p.y() - 5, series.value(dates.at(k)));
            painter.setPen(QPen(Qt::red, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRect(p.x() - 2, p.y() - 2, 4, 4));
        }
    };
    labels(fee, m_tradeFeeMap);
    labels(num, m_tradeNumMap);
}

} // namespace HomePage
} // namespace ZORVA
