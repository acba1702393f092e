#include "togetexp.h"

#include "ui_togetexp.h"

#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/widentotable.h"
#include "printerManage/printExp/toaddnotice.h"
#include "printerManage/tablecells.h"
#include "trade/courierchoice.h"

#include <QJsonArray>
#include <QPushButton>

namespace ZORVA {
namespace printExp {

namespace {
const char kListAction[] = "getNoticeListNewNoticeAction";
const char* const kColumnKeys[] = {"EXP_NET_NAME", "PHONE", "TAKE_SITE_NAME", "TAKE_MEMBER_NAME", "TAKE_TIME",
                                   "TAKE_ADDR"};
} // namespace

togetexp::togetexp(QWidget* parent)
    : gui::CBaseDialog(parent)
    , ui(new Ui_togetexp)
{
    ui->setupUi(this);
    setMinimumSize(kWidth, 0);
    setMaximumSize(kWidth, QWIDGETSIZE_MAX);
    resize(kWidth, 443);
    ui->newBtn->setCursor(Qt::PointingHandCursor);
    ui->expRecord->setHeadCheckable(false);
    ui->expRecord->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->expRecord->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(ui->newBtn, &QPushButton::clicked, this, &togetexp::NewBtn_clicked);

    m_http = new Client::CHttpBase(this);
    connect(m_http, &Client::CHttpBase::signReadNumbers, this, &togetexp::ParseJSONofRecord);
    m_addNotice = new toaddnotice(this);
    connect(m_addNotice, &toaddnotice::SuccessNotice, this, &togetexp::SuccNotice);
}

togetexp::~togetexp()
{
    delete ui;
}

void togetexp::RequestRecord()
{
    m_http->startRequest(trade::actionUrl(QLatin1String(kListAction)), QString(), QString());
}

void togetexp::NewBtn_clicked()
{
    m_addNotice->InitNotice();
    m_addNotice->show();
}

void togetexp::SuccNotice()
{
    RequestRecord();
}

void togetexp::ParseJSONofRecord(const QByteArray& reply)
{
    const trade::ServiceReply parsed = trade::ServiceReply::parse(reply);
    if (!parsed.success())
        return;
    const QJsonArray list = parsed.data.value(QStringLiteral("LIST")).toArray();
    ui->expRecord->clearContents();
    ui->expRecord->setRowCount(list.size());
    for (int row = 0; row < list.size(); ++row) {
        const QJsonObject entry = list.at(row).toObject();
        for (int column = 0; column < 6; ++column)
            ui->expRecord->setItem(row, column, Print::plainTextCell(gui::textOf(entry, kColumnKeys[column])));
    }
    gui::widenToTable(this, ui->expRecord, kWidth);
}

} // namespace printExp
} // namespace ZORVA
