#include "unpaidTrad_Detail.h"
#include "ui_unpaidTrad_Detail.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "control_base/addreditwidget.h"
#include "control_base/caddressedit.h"
#include "control_base/clineedit.h"
#include "control_base/cmessagebox.h"
#include "public/config/creadconfig.h"
#include "trade/tradecell.h"

#include <QCursor>
#include <QDebug>
#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace ZORVA {
namespace trade {

namespace {
const char kFillIn[] = "点击填写";
const char kEmptyInput[] = "输入内容不能为空！";
// The boxes open this far from the mouse pointer.
const QPoint kBoxOffset(-140, 10);

// The edit request's fields in their order, each with the record key it
// repeats.
struct EditField
{
    const char* field;
    const char* key;
};
const EditField kEditFields[] = {
    {"id", "ID"},
    {"receiverState", "RECEIVER_STATE"},
    {"receiverCity", "RECEIVER_CITY"},
    {"receiverDistrict", "RECEIVER_DISTRICT"},
    {"receiverAddress", "RECEIVER_ADDRESS"},
    {"receiverMobile", "RECEIVER_MOBILE"},
    {"receiverName", "RECEIVER_NAME"},
    {"receiverPhone", "RECEIVER_PHONE"},
    {"receiverZipCode", "RECEIVER_ZIP"},
    {"memo", "SELLER_MEMO"},
};

// A small frameless modal box that opens by the mouse pointer.
QDialog* editBox(QWidget* parent, const char* name, const QSize& size)
{
    auto* box = new QDialog(parent);
    box->setObjectName(QLatin1String(name));
    box->setModal(true);
    box->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    box->setFixedSize(size);
    box->setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
    return box;
}

QPushButton* boxButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFixedSize(53, 27);
    button->setAutoFillBackground(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}
} // namespace

unpaidTrad_Detail::unpaidTrad_Detail(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_unpaidTrad_Detail)
{
    ui->setupUi(this);
    ui->tableWidget->setShowGrid(true);
    // Values come from the web service: shown as they stand, never as markup.
    for (QLabel* label : {ui->shop_name, ui->tid, ui->order_time, ui->buyer_nick, ui->buyer_message,
                          ui->buyer_remarks, ui->pay_type, ui->trade_price, ui->post_fee, ui->receiver_name,
                          ui->reciver_phone, ui->receviver_piz, ui->reciver_address})
        label->setTextFormat(Qt::PlainText);

    initMemoBox();
    initAddressBox();

    m_areaPicker = new gui::AddrEditWidget(4, this);
    m_areaPicker->hide();
    connect(m_areaPicker.data(), &gui::AddrEditWidget::notifySelectAreInfo, this,
            &unpaidTrad_Detail::recvSelectAreInfo);

    m_client = new Client::CHttpBase(this);
    connect(m_client, &Client::CHttpBase::signReadNumbers, this, &unpaidTrad_Detail::httpUpdataInfo);
    connect(m_client, &Client::CHttpBase::signRequestFailed, this, &unpaidTrad_Detail::recvRequestFailed);
}

unpaidTrad_Detail::~unpaidTrad_Detail()
{
    delete ui;
}

void unpaidTrad_Detail::initMemoBox()
{
    m_memoBox = editBox(this, "m_memoBox", QSize(257, 50));

    m_memoEdit = new gui::CLineEdit(gui::CLineEdit::None, m_memoBox);
    m_memoEdit->setObjectName(QStringLiteral("m_memoEdit"));
    m_memoEdit->setFixedWidth(120);
    QPushButton* ok = boxButton(QStringLiteral("确定"), m_memoBox);
    QPushButton* cancel = boxButton(QStringLiteral("取消"), m_memoBox);
    auto* row = new QHBoxLayout(m_memoBox);
    row->addWidget(m_memoEdit);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch();
    connect(ok, &QPushButton::clicked, this, &unpaidTrad_Detail::boxOkBtn_1_clicked);
    connect(cancel, &QPushButton::clicked, this, &unpaidTrad_Detail::boxCancelBtn_1_clicked);
    m_memoBox->hide();
}

void unpaidTrad_Detail::initAddressBox()
{
    m_addrBox = editBox(this, "m_addrBox", QSize(230, 110));

    m_areaEdit = new gui::CAddressEdit(4, m_addrBox);
    m_areaEdit->setObjectName(QStringLiteral("m_areaEdit"));
    m_areaEdit->setFinalSelectionOnly(true);
    m_areaEdit->setPopupMode(1);
    m_areaEdit->setFixedWidth(150);
    connect(m_areaEdit, &QLineEdit::selectionChanged, this, &unpaidTrad_Detail::groupBoxEditSelect);
    m_addrEdit = new QLineEdit(m_addrBox);
    m_addrEdit->setObjectName(QStringLiteral("m_addrEdit"));
    m_addrEdit->setFixedWidth(150);

    auto* areaRow = new QHBoxLayout;
    areaRow->addWidget(new QLabel(QStringLiteral("所在地区:"), m_addrBox));
    areaRow->addWidget(m_areaEdit);
    areaRow->addStretch();
    auto* detailRow = new QHBoxLayout;
    detailRow->addWidget(new QLabel(QStringLiteral("详细地址:"), m_addrBox));
    detailRow->addWidget(m_addrEdit);
    detailRow->addStretch();
    QPushButton* ok = boxButton(QStringLiteral("确定"), m_addrBox);
    QPushButton* cancel = boxButton(QStringLiteral("取消"), m_addrBox);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(ok);
    buttonRow->addWidget(cancel);
    auto* layout = new QVBoxLayout(m_addrBox);
    layout->addLayout(areaRow);
    layout->addLayout(detailRow);
    layout->addLayout(buttonRow);
    layout->addStretch();
    connect(ok, &QPushButton::clicked, this, &unpaidTrad_Detail::boxOkBtn_2_clicked);
    connect(cancel, &QPushButton::clicked, this, &unpaidTrad_Detail::boxCancelBtn_1_clicked);
    m_addrBox->hide();
}

QDialog* unpaidTrad_Detail::memoBox() const
{
    return m_memoBox;
}

QDialog* unpaidTrad_Detail::addressBox() const
{
    return m_addrBox;
}

void unpaidTrad_Detail::elideLabel(QLabel* label)
{
    label->setText(ui->label->fontMetrics().elidedText(label->text(), Qt::ElideRight, 80));
}

void unpaidTrad_Detail::showMessage(const QString& message, QWidget* parent)
{
    gui::showInformation(message, parent);
}

void unpaidTrad_Detail::readDetailInfo(const QJsonObject& data)
{
    const QJsonArray items = data.value(QStringLiteral("ITEMLIST")).toArray();
    QTableWidget* goods = ui->tableWidget;
    goods->clearSpans();
    goods->setRowCount(0);
    goods->setRowCount(items.size() * 2);
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject item = items.at(i).toObject();
        QString tid = text(item, "TID");
        tid.replace(QStringLiteral("&nbsp;"), QStringLiteral("  "));
        goods->setSpan(2 * i, 0, 1, goods->columnCount());
        goods->setItem(2 * i, 0, tradeCell(tid, Qt::AlignLeft | Qt::AlignVCenter));
        const char* keys[] = {"TITLE", "REFUND_STATUS", "PRICE", "NUM", "DISCOUNT_FEE", "PAYMENT"};
        for (int column = 0; column < 6; ++column)
            goods->setItem(2 * i + 1, column, tradeCell(text(item, keys[column]), Qt::AlignCenter));
    }

    const auto put = [](QLabel* label, const QString& value, bool tip) {
        if (tip)
            label->setToolTip(gui::CMessageBox::plainText(value));
        label->setText(value);
    };
    for (const QJsonValue& value : data.value(QStringLiteral("ORDERLIST")).toArray()) {
        const QJsonObject order = value.toObject();
        m_record = order;
        put(ui->shop_name, text(order, "SHOP_NAME"), true);
        elideLabel(ui->shop_name);
        m_tradeId = text(order, "ID");
        put(ui->tid, text(order, "TID"), true);
        elideLabel(ui->tid);
        put(ui->order_time, text(order, "CREATED"), true);
        elideLabel(ui->order_time);
        put(ui->buyer_nick, text(order, "BUYER_NICK"), true);
        put(ui->buyer_message, text(order, "BUYER_MESSAGE"), true);
        put(ui->buyer_remarks, text(order, "SELLER_MEMO"), false);
        const QString payType = text(order, "PAYMENT_TYPE");
        put(ui->pay_type, payType == QLatin1String("1") ? QStringLiteral("在线支付") : payType, true);
        put(ui->trade_price, text(order, "PAYMENT"), true);
        put(ui->post_fee, text(order, "POST_FEE"), true);
        put(ui->receiver_name, text(order, "RECEIVER_NAME"), false);
        put(ui->reciver_phone, text(order, "RECEIVER_MOBILE"), false);
        put(ui->receviver_piz, text(order, "RECEIVER_ZIP"), false);
        put(ui->reciver_address,
             QStringLiteral("%1-%2-%3,%4")
                 .arg(text(order, "RECEIVER_STATE"), text(order, "RECEIVER_CITY"), text(order, "RECEIVER_DISTRICT"),
                      text(order, "RECEIVER_ADDRESS")),
             false);
    }
}

void unpaidTrad_Detail::readOperateLog(const QJsonArray& logs)
{
    QTableWidget* table = ui->m_tableWidget_log;
    table->setRowCount(0);
    table->setRowCount(logs.size());
    for (int row = 0; row < logs.size(); ++row) {
        const QJsonObject entry = logs.at(row).toObject();
        const char* keys[] = {"LOG_CREATETIME", "LOG_DESCRIPTION", "LOG_CONTROLLER_NAME"};
        for (int column = 0; column < 3; ++column)
            table->setItem(row, column, tradeCell(text(entry, keys[column]), Qt::AlignCenter));
    }
}

// ---------------------------------------------------------------- edits

void unpaidTrad_Detail::buyerMemoInfo(QString link)
{
    qDebug() << "buyerMemoInfo:" << link;
    // Edits repeat the record: without one, or while a save is out, none opens.
    if (m_record.isEmpty() || m_savePending)
        return;
    auto* sendingLabel = qobject_cast<QLabel*>(sender());
    // The link names the item; the box is filled from the record.
    const QString key = link.section(QLatin1Char('+'), 0, 0);
    if (key == QLatin1String("RECEIVER_ADDRESS")) {
        QStringList area{text(m_record, "RECEIVER_STATE"), text(m_record, "RECEIVER_CITY"),
                         text(m_record, "RECEIVER_DISTRICT")};
        area.removeAll(QString());
        m_areaEdit->setText(area.join(QLatin1Char('-')));
        m_addrEdit->setText(text(m_record, "RECEIVER_ADDRESS"));
        m_addrEdit->setAccessibleName(key);
        m_addrBox->move(QCursor::pos() + kBoxOffset);
        m_addrBox->show();
        m_addrBox->raise();
        return;
    }
    if (sendingLabel == ui->reciver_phone)
        m_memoEdit->setKind(gui::CLineEdit::Mobile);
    else if (sendingLabel == ui->receviver_piz)
        m_memoEdit->setKind(gui::CLineEdit::PostCode);
    else if (sendingLabel == ui->buyer_remarks)
        m_memoEdit->setKind(gui::CLineEdit::None);
    m_memoEdit->setText(m_record.value(key).toString());
    m_memoEdit->setAccessibleName(key);
    m_memoBox->move(QCursor::pos() + kBoxOffset);
    m_memoBox->raise();
    m_memoBox->show();
}

void unpaidTrad_Detail::groupBoxEditSelect()
{
    if (!m_areaPicker)
        return;
    m_areaPicker->show();
    m_areaPicker->raise();
    m_areaEdit->clearFocus();
}

void unpaidTrad_Detail::recvSelectAreInfo(QString text, QString ids)
{
    m_areaEdit->setText(text);
    m_areaEdit->setAreaIds(ids);
    m_areaEdit->setAccessibleName(ids);
}

void unpaidTrad_Detail::boxOkBtn_1_clicked()
{
    const QString key = m_memoEdit->accessibleName();
    const QString value = m_memoEdit->text();
    if (key != QLatin1String("SELLER_MEMO") && value.isEmpty()) {
        showMessage(QString::fromUtf8(kEmptyInput), this);
        return;
    }
    QLabel* label = nullptr;
    if (key == QLatin1String("SELLER_MEMO"))
        label = ui->buyer_remarks;
    else if (key == QLatin1String("RECEIVER_NAME"))
        label = ui->receiver_name;
    else if (key == QLatin1String("RECEIVER_MOBILE"))
        label = ui->reciver_phone;
    else if (key == QLatin1String("RECEIVER_ZIP"))
        label = ui->receviver_piz;
    if (label) {
        label->setText(label == ui->buyer_remarks && value.isEmpty() ? QString::fromUtf8(kFillIn) : value);
        saveMemo({{key, value}});
    }
    m_memoBox->hide();
}

void unpaidTrad_Detail::boxOkBtn_2_clicked()
{
    const QString area = m_areaEdit->text();
    const QString detail = m_addrEdit->text();
    if (area.isEmpty() || detail.isEmpty()) {
        showMessage(QString::fromUtf8(kEmptyInput), this);
        return;
    }
    if (m_addrEdit->accessibleName() == QLatin1String("RECEIVER_ADDRESS")) {
        // Province, city and district; the four municipalities name no city
        // of their own, so the district follows the province.
        static const QStringList municipalities{QStringLiteral("北京"), QStringLiteral("上海"),
                                                QStringLiteral("天津"), QStringLiteral("重庆")};
        QStringList parts = area.split(QLatin1Char('-'));
        if (parts.size() == 2 && municipalities.contains(parts.first()))
            parts.insert(1, parts.first());
        if (parts.size() < 2) {
            showMessage(QStringLiteral("选择省市区错误！"), this);
            return;
        }
        ui->reciver_address->setText(area + QLatin1Char(',') + detail);
        saveMemo({{QStringLiteral("RECEIVER_STATE"), parts.value(0)},
                  {QStringLiteral("RECEIVER_CITY"), parts.value(1)},
                  {QStringLiteral("RECEIVER_DISTRICT"), parts.value(2)},
                  {QStringLiteral("RECEIVER_ADDRESS"), detail}});
    }
    m_addrBox->hide();
}

void unpaidTrad_Detail::boxCancelBtn_1_clicked()
{
    m_memoEdit->clear();
    m_memoBox->hide();
    m_addrBox->hide();
}

void unpaidTrad_Detail::saveMemo(const QMap<QString, QString>& edited)
{
    Client::FormFields fields;
    for (const EditField& piece : kEditFields) {
        const QString key = QLatin1String(piece.key);
        const QString value = edited.contains(key) ? edited.value(key) : m_record.value(key).toString();
        // An empty phone would clear the one the trade has.
        if (key == QLatin1String("RECEIVER_PHONE") && value.isEmpty())
            continue;
        fields.append({QLatin1String(piece.field), key == QLatin1String("ID") ? m_tradeId : value});
    }
    m_pendingEdit = edited;
    m_pendingId = m_tradeId;
    m_savePending = true;
    const QUrl url(config::readConfig::GetInstance()->readConfigWebUrl()
                   + QStringLiteral("/editTradeInfoOrderProcessMainAction.aspx?"));
    m_client->startRequest(url, Client::formBody(fields), QString());
}

void unpaidTrad_Detail::httpUpdataInfo(QByteArray reply)
{
    m_savePending = false;
    const QJsonObject object = QJsonDocument::fromJson(reply).object();
    const QString result = object.value(QStringLiteral("RESULT")).toString();
    if (result == QLatin1String("success")) {
        // The record follows what was saved, when it is still the trade shown.
        if (m_pendingId == m_tradeId) {
            for (auto it = m_pendingEdit.cbegin(); it != m_pendingEdit.cend(); ++it)
                m_record.insert(it.key(), it.value());
        }
        const QPointer<unpaidTrad_Detail> alive(this);
        showMessage(QStringLiteral("保存成功！"), nullptr);
        if (alive)
            emit signaMainQuery();
    } else if (result == QLatin1String("error")) {
        showMessage(object.value(QStringLiteral("DATA")).toObject().value(QStringLiteral("MSG")).toString(), nullptr);
    } else {
        showMessage(QStringLiteral("保存失败！"), nullptr);
    }
}

void unpaidTrad_Detail::recvRequestFailed(QString)
{
    m_savePending = false;
}

} // namespace trade
} // namespace ZORVA
