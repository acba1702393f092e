#include "createnetnum.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/sharedstyle.h"
#include "printerManage/printruns.h"
#include "trade/courierchoice.h"
#include "trade/tradecell.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace ZORVA {
namespace Print {

namespace {
const char kProposal[] = "createWaybillNumTemplateAction";
const char kSave[] = "saveWaybillNumTemplateAction";
const char kCaptionStyle[] = "font-size:12px;font-family:Microsoft YaHei;color:#5a5b5c;";
const int kNumberColumn = 4;

QPushButton* arrow(const char* picture, int x, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setGeometry(x, 5, 10, 20);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("background-image: url(:/images/%1);border: 0px;").arg(QLatin1String(picture)));
    return button;
}
} // namespace

// ---------------------------------------------------------------- the number cell

NetNumControl::NetNumControl(const QString& number, int row, int rowCount, QWidget* parent)
    : QWidget(parent)
    , m_row(row)
{
    setAutoFillBackground(true);
    gui::applySharedStyleSheet(this);
    m_numEdit = new QLineEdit(number, this);
    m_numEdit->setObjectName(QStringLiteral("m_numEdit"));
    m_numEdit->setGeometry(5, 5, 110, 21);
    // The saved numbers are joined with "," and a proposal's press is told
    // apart by "+": either inside a number would move numbers to other trades.
    m_numEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[^,+]*")), m_numEdit));
    auto* up = arrow("up_blue.png", 150, this);
    up->setObjectName(QStringLiteral("upButton"));
    auto* down = arrow("down_blue.png", 180, this);
    down->setObjectName(QStringLiteral("downButton"));
    if (row == 0) {
        up->setEnabled(false);
        up->setStyleSheet(QStringLiteral("background-image: url(:/images/up_gray.png);border: 0px;"));
    }
    if (row == rowCount - 1 && rowCount != 1) {
        down->setEnabled(false);
        down->setStyleSheet(QStringLiteral("background-image: url(:/images/down_gray.png);border: 0px;"));
    }
    connect(up, &QPushButton::clicked, this, &NetNumControl::upButton_clicked);
    connect(down, &QPushButton::clicked, this, &NetNumControl::downButton_clicked);
}

QString NetNumControl::number() const
{
    return m_numEdit->text();
}

void NetNumControl::setNumber(const QString& number)
{
    m_numEdit->setText(number);
}

void NetNumControl::upButton_clicked()
{
    emit notifyButtonClicked(QStringLiteral("0+%1+%2").arg(m_row).arg(m_numEdit->text()));
}

void NetNumControl::downButton_clicked()
{
    emit notifyButtonClicked(QStringLiteral("1+%1+%2").arg(m_row).arg(m_numEdit->text()));
}

// ---------------------------------------------------------------- the dialog

CreateNetNum::CreateNetNum(QJsonArray trades, QWidget* parent)
    : gui::CBaseDialog(parent)
    , m_tradeArray(trades)
{
    setFixedSize(745, 480);
    setWindowTitle(QStringLiteral("联想快递单号"));

    auto* ruleRow = new QHBoxLayout;
    ruleRow->addSpacing(10);
    auto* ruleCaption = new QLabel(QStringLiteral("单号联想规则："), this);
    m_systemRule = new QRadioButton(QStringLiteral("系统规则"), this);
    m_systemRule->setObjectName(QStringLiteral("m_systemRule"));
    m_systemRule->setChecked(true);
    m_stepRule = new QRadioButton(QStringLiteral("递增规则"), this);
    m_stepRule->setObjectName(QStringLiteral("m_stepRule"));
    auto* stepCaption = new QLabel(QStringLiteral("递增量："), this);
    for (QWidget* widget : std::initializer_list<QWidget*>{ruleCaption, m_systemRule, m_stepRule, stepCaption})
        widget->setStyleSheet(QLatin1String(kCaptionStyle));
    ruleCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    stepCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_stepEdit = new QLineEdit(this);
    m_stepEdit->setObjectName(QStringLiteral("m_stepEdit"));
    m_stepEdit->setFixedSize(100, 25);
    m_stepEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$")), m_stepEdit));
    ruleRow->addWidget(ruleCaption);
    ruleRow->addWidget(m_systemRule);
    ruleRow->addWidget(m_stepRule);
    ruleRow->addSpacing(30);
    ruleRow->addWidget(stepCaption);
    ruleRow->addWidget(m_stepEdit);
    ruleRow->addStretch();

    m_separator = new QLabel(this);
    m_separator->setStyleSheet(QStringLiteral("background: transparent;border: 1px solid #717171;"));
    m_separator->setFixedSize(width() - 20, 1);

    m_table = new gui::CTableWidget(false, this);
    m_table->setObjectName(QStringLiteral("m_table"));
    m_table->setFixedSize(width() - 20, height() - 130);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    m_saveButton = new QPushButton(QStringLiteral("保存"), this);
    m_saveButton->setObjectName(QStringLiteral("m_saveButton"));
    auto* cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton* button : {m_saveButton, cancelButton}) {
        button->setFixedSize(55, 25);
        button->setCursor(Qt::PointingHandCursor);
        buttonRow->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ruleRow);
    layout->addWidget(m_separator);
    layout->addWidget(m_table);
    layout->addStretch();
    layout->addLayout(buttonRow);

    m_resetButton = new QPushButton(QStringLiteral("清空"), this);
    m_resetButton->setObjectName(QStringLiteral("m_resetButton"));
    m_resetButton->setFixedSize(55, 25);
    m_resetButton->setCursor(Qt::PointingHandCursor);
    m_resetButton->setStyleSheet(
        QStringLiteral("background-color:transparent;font:13px;color:rgb(7,156,171);border: 0px;"));
    m_resetButton->move(width() - 80, m_table->y() + 29);

    m_httpBase = new Client::CHttpBase(this);
    connect(m_resetButton, &QPushButton::clicked, this, &CreateNetNum::resetButton_clicked);
    connect(m_saveButton, &QPushButton::clicked, this, &CreateNetNum::saveButton_clicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
    m_proposalGate = new gui::RequestGate(m_httpBase, QLatin1String(kProposal), gui::RequestGate::Every, this);
    connect(m_proposalGate, &gui::RequestGate::replied, this, &CreateNetNum::proposalReplied);
    connect(m_proposalGate, &gui::RequestGate::failed, this, [this](int serial) { m_presses.remove(serial); });
    m_saveGate = new gui::RequestGate(m_httpBase, QLatin1String(kSave), gui::RequestGate::Every, this);
    connect(m_saveGate, &gui::RequestGate::replied, this, &CreateNetNum::saveReplied);
    // "保存" waits for its answer; a failed transfer gives it back.
    connect(m_saveGate, &gui::RequestGate::failed, m_saveButton, [this] { m_saveButton->setEnabled(true); });

    fillTable();
}

CreateNetNum::~CreateNetNum() = default;

void CreateNetNum::fillTable()
{
    m_table->clear();
    m_table->setColumnCount(5);
    m_table->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("打印流水号"), QStringLiteral("快递公司"),
                                        QStringLiteral("订单编号"), QStringLiteral("\t快递单号")});
    const int widths[] = {150, 100, 110, 150};
    for (int column = 0; column < 4; ++column)
        m_table->setColumnWidth(column, widths[column]);
    m_table->setRowCount(m_tradeArray.size());
    for (int row = 0; row < m_tradeArray.size(); ++row) {
        const QJsonObject trade = m_tradeArray.at(row).toObject();
        m_expNetId = gui::textOf(trade, "NET_ID");
        const QString cells[] = {gui::textOf(trade, "ID"), gui::textOf(trade, "PRINT_SERIAL_NUM"), gui::textOf(trade, "NET_NAME"),
                                 gui::textOf(trade, "TID")};
        for (int column = 0; column < 4; ++column)
            m_table->setItem(row, column, trade::tradeCell(cells[column], Qt::AlignLeft | Qt::AlignVCenter));
        auto* cell = new NetNumControl(gui::textOf(trade, "EXP_WAYBILL_NUM"), row, m_tradeArray.size());
        connect(cell, &NetNumControl::notifyButtonClicked, this, &CreateNetNum::recvButtonClicked);
        m_table->setCellWidget(row, kNumberColumn, cell);
        m_table->setRowHeight(row, 35);
    }
}

NetNumControl* CreateNetNum::control(int row) const
{
    return qobject_cast<NetNumControl*>(m_table->cellWidget(row, kNumberColumn));
}

void CreateNetNum::recvButtonClicked(QString text)
{
    if (m_expNetId.isEmpty())
        return;
    const QStringList parts = text.split(QLatin1Char('+'));
    m_curRow = parts.value(1).toInt();
    m_waybillNum = parts.value(2);
    int count;
    if (parts.value(0) == QLatin1String("1")) {
        m_isDown = true;
        count = m_table->rowCount() - m_curRow;
    } else {
        m_isDown = false;
        count = m_curRow + 1;
    }
    QString type = QStringLiteral("0");
    QString addNum;
    if (m_stepRule->isChecked()) {
        type = QStringLiteral("1");
        addNum = m_stepEdit->text();
    }
    if (type == QLatin1String("1") && addNum.isEmpty()) {
        gui::showInformation(QStringLiteral("递增量不能为空！"), this);
        return;
    }
    if (m_waybillNum.isEmpty()) {
        gui::showInformation(QStringLiteral("初始快递单号不能为空！"), this);
        return;
    }
    const int serial = m_proposalGate->post(Client::formBody({{QStringLiteral("expNetId"), m_expNetId},
                                                              {QStringLiteral("waybillNum"), m_waybillNum},
                                                              {QStringLiteral("count"), QString::number(count)},
                                                              {QStringLiteral("type"), type},
                                                              {QStringLiteral("addNum"), addNum}}));
    m_presses.insert(serial, Press{m_curRow, m_isDown});
}

void CreateNetNum::placeSeries(const QString& numbers, int anchorRow, bool down)
{
    const QStringList list = numbers.split(QLatin1Char(','));
    for (int k = 0; k < list.size(); ++k) {
        const int row = down ? anchorRow + k : anchorRow - k;
        if (row < 0 || row >= m_table->rowCount())
            continue;
        if (NetNumControl* cell = control(row))
            cell->setNumber(list.at(k));
    }
}

void CreateNetNum::resetButton_clicked()
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (NetNumControl* cell = control(row))
            cell->setNumber(QString());
    }
}

void CreateNetNum::saveButton_clicked()
{
    QStringList ids;
    QStringList numbers;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem* item = m_table->item(row, 0);
        ids << (item ? item->text() : QString());
        const NetNumControl* cell = control(row);
        numbers << (cell ? cell->number() : QString());
    }
    // A run may have taken them since the dialog opened.
    if (PrintRuns::instance()->refuseHeld(ids.join(QLatin1Char(',')), QStringLiteral("包含打印中的订单，不能联想单号！"),
                                          this))
        return;
    m_saveButton->setEnabled(false);
    m_saveGate->post(Client::formBody({{QStringLiteral("ids"), ids.join(QLatin1Char(','))},
                                       {QStringLiteral("waybillNums"), numbers.join(QLatin1Char(','))},
                                       {QStringLiteral("nextNum"), m_nextNum},
                                       {QStringLiteral("expNetId"), m_expNetId}}));
}

void CreateNetNum::proposalReplied(const QByteArray& data, int serial)
{
    const Press press = m_presses.take(serial);
    const trade::ServiceReply reply = trade::ServiceReply::parse(data);
    if (reply.success()) {
        const QString numbers = reply.text("NUMARRAY");
        if (numbers.contains(QLatin1String("null"))) {
            gui::showInformation(reply.message(), this);
            return;
        }
        if (reply.data.isEmpty())
            return;
        m_nextNum = reply.text("NEXTNUM");
        placeSeries(numbers, press.row, press.down);
    } else if (reply.error()) {
        gui::showInformation(reply.message(), this);
    }
}

void CreateNetNum::saveReplied(const QByteArray& data)
{
    const trade::ServiceReply reply = trade::ServiceReply::parse(data);
    m_saveButton->setEnabled(true);
    if (reply.success()) {
        emit notifyCreateFinished();
        close();
    } else {
        gui::showInformation(reply.error() ? reply.message() : QStringLiteral("保存快递单号失败！"), this);
    }
}

void CreateNetNum::resizeEvent(QResizeEvent* event)
{
    if (m_table) {
        m_separator->setFixedSize(width() - 20, 1);
        m_table->setFixedSize(width() - 20, height() - 130);
        m_resetButton->move(width() - 80, m_table->y() + 29);
    }
    gui::CBaseDialog::resizeEvent(event);
}

} // namespace Print
} // namespace ZORVA
