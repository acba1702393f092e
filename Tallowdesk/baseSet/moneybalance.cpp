#include "moneybalance.h"
#include "ui_moneybalance.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "baseSet/checkout.h"
#include "control_base/cmessagebox.h"
#include "control_base/sharedstyle.h"
#include "printerManage/tablecells.h"

#include <QDebug>
#include <QHeaderView>
#include <QJsonArray>
#include <QPushButton>
#include <QShowEvent>

namespace ZORVA {
namespace baseSet {

namespace {
const char kList[] = "getCompConsumeDetailConsumeManageAction";
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
} // namespace

moneybalance::moneybalance(QWidget* parent)
    : gui::CenterWidgetBase(parent)
    , ui(new Ui_moneybalance)
{
    ui->setupUi(this);
    ui->verticalLayout->addWidget(pagingWidget());
    gui::applySharedStyleSheet(this);

    ui->balanceTableWidget->setHeadCheckable(false);
    const int widths[] = {150, 300, 150, 150, 150};
    for (int column = 0; column < 5; ++column)
        ui->balanceTableWidget->setColumnWidth(column, widths[column]);
    ui->startdateEdit->setDateFormat(kDateFormat);
    ui->enddateEdit->setDateFormat(kDateFormat);
    ui->queryBtn->setCursor(Qt::PointingHandCursor);
    ui->checkoutBtn->setCursor(Qt::PointingHandCursor);
    ui->moneylbl->setText(QStringLiteral("当前总额：0元"));

    m_checkout = new checkout(this);
    connect(m_checkout, &checkout::SuccChkout, this, &moneybalance::SuccCheckOut);
    // Paging and searching ask for the one list: only the latest answer is shown.
    m_listClient = new Client::CHttpBase(this);
    m_listGate = new gui::RequestGate(m_listClient, QLatin1String(kList), gui::RequestGate::LatestOnly, this);
    connect(m_listGate, &gui::RequestGate::replied, this, &moneybalance::ParseJSONofQuery);
    connect(ui->queryBtn, &QPushButton::clicked, this, &moneybalance::QueryBtn_clicked);
    connect(ui->checkoutBtn, &QPushButton::clicked, this, &moneybalance::CheckOutBtn_clicked);
}

moneybalance::~moneybalance()
{
    delete ui;
}

void moneybalance::initQueryParams()
{
    m_queryParams.insert(QStringLiteral("rows"), QStringLiteral("50"));
    m_queryParams.insert(QStringLiteral("page"), QStringLiteral("1"));
}

void moneybalance::initFilterWidgets()
{
}

void moneybalance::showEvent(QShowEvent* event)
{
    // Only the page chosen starts afresh, not a window restored.
    if (!event->spontaneous()) {
        m_startDate.clear();
        m_endDate.clear();
        ui->startdateEdit->clear();
        ui->enddateEdit->clear();
        resetFilterControls();
        queryList();
    }
    QWidget::showEvent(event);
}

void moneybalance::queryList()
{
    // The paging bar's page and size, then the range of the last search.
    const QString query = buildQueryString()
                          + Client::formBody({{QStringLiteral("startTime"), m_startDate},
                                              {QStringLiteral("endTime"), m_endDate}});
    qDebug() << "moneybalance::queryList" << Client::maskSecrets(query);
    m_listGate->post(query);
}

void moneybalance::QueryBtn_clicked()
{
    const QString start = ui->startdateEdit->text();
    const QString end = ui->enddateEdit->text();
    if (!end.isEmpty() && end < start) {
        gui::CMessageBox box(QStringLiteral("信息提示"), QStringLiteral("开始时间不能大于结束时间,请重新填写。"), 0,
                             nullptr);
        box.exec();
        return;
    }
    m_startDate = start;
    m_endDate = end;
    // A search starts on the first page, and the paging bar says so.
    toFirstPage();
    queryList();
}

void moneybalance::CheckOutBtn_clicked()
{
    m_checkout->InitWidget();
    m_checkout->show();
}

void moneybalance::SuccCheckOut()
{
    // The balance changed: the first page at the first size, asked once.
    resetFilterControls();
    queryList();
}

void moneybalance::ParseJSONofQuery(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    if (!gui::replySucceeded(reply))
        return;
    const QJsonObject list = gui::replyData(reply);
    const QJsonArray entries = list.value(QLatin1String("LIST")).toArray();
    gui::CTableWidget* table = ui->balanceTableWidget;
    table->clearContents();
    table->setRowCount(entries.size());
    m_totalPage = gui::textOf(list, "TOTALPAGE");
    m_totalCount = gui::textOf(list, "TOTALCOUNT");
    ui->moneylbl->setText(
        QStringLiteral(" 当前总额：<a>%1</a>元").arg(gui::textOf(list, "TOTALMONEY").toHtmlEscaped()));
    const char* const keys[] = {"CREATED", "REMARK", "IN_CONSUME", "OUT_CONSUME", "CONSUME_MONEY"};
    for (int row = 0; row < entries.size(); ++row) {
        const QJsonObject entry = entries.at(row).toObject();
        for (int column = 0; column < 5; ++column)
            table->setItem(row, column, Print::plainTextCell(gui::textOf(entry, keys[column])));
    }
    updatePageInfo();
}

} // namespace baseSet
} // namespace ZORVA
