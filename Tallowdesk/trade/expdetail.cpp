#include "expdetail.h"
#include "ui_expdetail.h"

#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/cmessagebox.h"
#include "control_base/editdialog.h"
#include "trade/courierchoice.h"
#include "trade/exhangematerial.h"
#include "trade/messengerlink.h"
#include "trade/tradecell.h"

#include <QButtonGroup>
#include <QCursor>
#include <QDebug>
#include <QJsonArray>
#include <QRadioButton>

namespace ZORVA {
namespace trade {

namespace {
const char kDetailAction[] = "getTradeExpressChooseExpressAction";
const char kEditAction[] = "editTradeInfoOrderProcessMainAction";
const char kCourierAction[] = "exchangeExpChooseExpressAction";
const char kFillIn[] = "点击填写";
const char kCourierChange[] = "EXPCHG";
const char kMemoChange[] = "SELLER_MEMO";
const char kAddressChange[] = "ADDRESS";

const char* const kTradeKeys[] = {"SHOP_NAME",        "TID",          "PAYTIME",          "BUYER_NICK",
                                  "BUYER_MESSAGE",    "SELLER_MEMO",  "PAYMENT_TYPE",     "PAYMENT",
                                  "POST_FEE",         "RECEIVER_NAME", "RECEIVER_MOBILE", "RECEIVER_ZIP",
                                  "NET_NAME",         "ID",           "RECEIVER_ADDRESS", "RECEIVER_CITY",
                                  "RECEIVER_DISTRICT", "RECEIVER_PHONE", "RECEIVER_STATE"};

// The edit request's fields and the trade keys they carry, in their order.
const char* const kEditFields[][2] = {
    {"id", "ID"},
    {"memo", "SELLER_MEMO"},
    {"receiverAddress", "RECEIVER_ADDRESS"},
    {"receiverCity", "RECEIVER_CITY"},
    {"receiverDistrict", "RECEIVER_DISTRICT"},
    {"receiverMobile", "RECEIVER_MOBILE"},
    {"receiverName", "RECEIVER_NAME"},
    {"receiverPhone", "RECEIVER_PHONE"},
    {"receiverState", "RECEIVER_STATE"},
    {"receiverZipCode", "RECEIVER_ZIP"},
};

// Takes the rows, and the buttons and spans that belong to them, out of the
// table and gives it the new number of rows.
void resetRows(QTableWidget* table, int rows)
{
    table->clearSpans();
    table->setRowCount(0);
    table->setRowCount(rows);
}

void placeAtCursor(QWidget* dialog)
{
    dialog->move(QCursor::pos() + QPoint(-140, 10));
    dialog->show();
    dialog->raise();
}
} // namespace

expdetail::expdetail(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_expdetail)
{
    ui->setupUi(this);
    ui->tabWidget->setCurrentIndex(0);
    setFixedSize(560, 600);

    ui->chgMalbl->setText(QStringLiteral("包材信息  <a href='SETPACKAGE' style='text-decoration:none;color:#079cab;'>"
                                         "<img src=':/images/packageicon.png'>  更换包材</a>"));
    ui->chgMalbl->setFixedSize(width() - 20, 30);
    ui->chgMalbl->setStyleSheet(
        QStringLiteral("background-color:#ffffff;border: 0px solid;font:15px;font-weight:bold;"));
    // Outside text in these goes in as it stands.
    for (QLabel* label : {ui->shoplbl, ui->billNumlbl, ui->PayTimelbl, ui->buyerwordslbl, ui->payTypelbl,
                          ui->expcorporationlbl})
        label->setTextFormat(Qt::PlainText);

    connect(ui->chgMalbl, &QLabel::linkActivated, this, &expdetail::materialLinkActivated);
    for (QLabel* label : {ui->sellerContentlbl, ui->receiverlbl, ui->receiverPhonelbl, ui->receiveziplbl})
        connect(label, &QLabel::linkActivated, this, &expdetail::linkActivated);
    connect(ui->receiverAddrlbl, &QLabel::linkActivated, this, &expdetail::linkAddrActivated);
    connect(ui->buyerNickbl, &QLabel::linkActivated, this, &expdetail::msgLinkActivated);

    m_editDialog = new control_base::editdialog(this);
    m_editDialog->setObjectName(QStringLiteral("m_editDialog"));
    connect(m_editDialog, &control_base::editdialog::editfinish, this, &expdetail::setEdtContent);
    m_addrDialog = new control_base::edtaddrdialog(this);
    m_addrDialog->setObjectName(QStringLiteral("m_addrDialog"));
    connect(m_addrDialog, &control_base::edtaddrdialog::editfinish, this, &expdetail::setAddrContent);

    m_detailClient = new Client::CHttpBase(this);
    m_detailGate =
        new gui::RequestGate(m_detailClient, QLatin1String(kDetailAction), gui::RequestGate::LatestOnly, this);
    connect(m_detailGate, &gui::RequestGate::replied, this, &expdetail::ParseJSONofDetail);
    m_editClient = new Client::CHttpBase(this);
    m_editGate = changeGate(m_editClient, kEditAction);

    m_materialDialog = new exhangematerial(this);
    connect(m_materialDialog, &exhangematerial::finishedInDetail, this, &expdetail::finishedInDetail);

    for (QTableWidget* table : {ui->expTable, ui->goodsTable, ui->matTable})
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_radioGroup = new QButtonGroup(this);
    m_radioGroup->setExclusive(true);
    updateControls();
}

expdetail::~expdetail()
{
    delete ui;
}

QString expdetail::info(const char* key) const
{
    return m_tradeInfo.value(QLatin1String(key));
}

// ---------------------------------------------------------------- loading

void expdetail::queryTradeDetail(const QString& tradeId, const QString& flag)
{
    m_tradeId = tradeId;
    m_detailLoaded = false;
    updateControls();
    m_detailGate->post(Client::formBody({{QStringLiteral("tradeId"), tradeId}, {QStringLiteral("flag"), flag}}));
}

void expdetail::ParseJSONofDetail(const QByteArray& data)
{
    const ServiceReply reply = ServiceReply::parse(data);
    if (!reply.success())
        return;
    fillCouriers(reply.data.value(QStringLiteral("FREIGHTLIST")).toArray());
    fillGoods(reply.data.value(QStringLiteral("ITEMLIST")).toArray());
    fillMaterials(reply.data.value(QStringLiteral("MATERIALLIST")).toArray());
    const QJsonArray orders = reply.data.value(QStringLiteral("ORDERLIST")).toArray();
    if (!orders.isEmpty()) {
        const QJsonObject order = orders.first().toObject();
        m_tradeInfo.clear();
        for (const char* key : kTradeKeys)
            m_tradeInfo.insert(QLatin1String(key), order.value(QLatin1String(key)).toString());
        showTrade();
    }
    m_detailLoaded = true;
    updateControls();
}

void expdetail::fillCouriers(const QJsonArray& couriers)
{
    for (QAbstractButton* button : m_radioGroup->buttons())
        m_radioGroup->removeButton(button);
    resetRows(ui->expTable, couriers.size());
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    for (int row = 0; row < couriers.size(); ++row) {
        const QJsonObject courier = couriers.at(row).toObject();
        const auto text = [&courier](const char* key) { return courier.value(QLatin1String(key)).toString(); };
        QRadioButton* radio = choiceRadio(QString::number(row), ui->expTable);
        connect(radio, &QRadioButton::clicked, this, &expdetail::slotRadioBtn);
        m_radioGroup->addButton(radio, row);
        ui->expTable->setCellWidget(row, 0, radio);
        QTableWidgetItem* name = tradeCell(text("EXPNAME"), left);
        name->setData(Qt::UserRole, text("EXPID"));
        ui->expTable->setItem(row, 1, name);
        ui->expTable->setItem(row, 2, tradeCell(text("FREIGHT"), left));
        ui->expTable->setItem(row, 3, tradeCell(text("DELIVERYRATE"), left));
        ui->expTable->setItem(row, 4, tradeCell(text("AVEARRIVALTIME"), left));
        ui->expTable->setItem(row, 5, tradeCell(text("SCORELEVEL"), left));
    }
}

void expdetail::fillGoods(const QJsonArray& goods)
{
    resetRows(ui->goodsTable, goods.size() * 2);
    const int columns = ui->goodsTable->columnCount();
    for (int i = 0; i < goods.size(); ++i) {
        const QJsonObject good = goods.at(i).toObject();
        const auto text = [&good](const char* key) { return good.value(QLatin1String(key)).toString(); };
        QString caption = text("TID");
        caption.replace(QStringLiteral("&nbsp;"), QStringLiteral("  "));
        ui->goodsTable->setSpan(2 * i, 0, 1, columns);
        ui->goodsTable->setItem(2 * i, 0, tradeCell(caption, Qt::AlignLeft | Qt::AlignVCenter));
        const char* const keys[] = {"TITLE", "STATUS", "REFUND_STATUS", "PRICE",
                                    "NUM",   "DISCOUNT_FEE", "TOTAL_FEE", "PAYMENT"};
        for (int column = 0; column < 8; ++column)
            ui->goodsTable->setItem(2 * i + 1, column, tradeCell(text(keys[column]), Qt::AlignCenter));
    }
}

void expdetail::fillMaterials(const QJsonArray& materials)
{
    resetRows(ui->matTable, materials.size());
    for (int row = 0; row < materials.size(); ++row) {
        const zorva_materiallist_t material = materialFromJson(materials.at(row).toObject());
        const QStringList cells{material.materialNumber, material.materialSort, materialSizeText(material),
                                material.materialWeight};
        for (int column = 0; column < cells.size(); ++column)
            ui->matTable->setItem(row, column, tradeCell(cells.at(column), Qt::AlignCenter));
    }
}

void expdetail::setLink(QLabel* label, const QString& caption, const QString& key, const QString& value)
{
    label->setText(QStringLiteral("%1<a href=\"%2+%3\" style='color:#079cab;'>%3</a>")
                       .arg(caption.toHtmlEscaped(), key, value.toHtmlEscaped()));
}

void expdetail::showTrade()
{
    ui->shoplbl->setText(QStringLiteral("店铺：") + info("SHOP_NAME"));
    ui->billNumlbl->setText(QStringLiteral("订单编号：") + info("TID"));
    ui->PayTimelbl->setText(QStringLiteral("付款时间：") + info("PAYTIME"));

    const QString nick = info("BUYER_NICK").toHtmlEscaped();
    ui->buyerNickbl->setText(QStringLiteral("买家昵称：%1  <a target=\"_blank\" href=\"%1\"><img "
                                            "src=':/images/wangwangmsg.gif' border='0'></a>")
                                 .arg(nick));

    const QString words = QStringLiteral("买家留言：") + info("BUYER_MESSAGE");
    ui->buyerwordslbl->setToolTip(gui::CMessageBox::plainText(words));
    ui->buyerwordslbl->setText(ui->buyerwordslbl->fontMetrics().elidedText(words, Qt::ElideRight,
                                                                           ui->buyerwordslbl->width(),
                                                                           Qt::TextShowMnemonic));

    const QString memo = info("SELLER_MEMO").isEmpty() ? QString::fromUtf8(kFillIn) : info("SELLER_MEMO");
    setLink(ui->sellerContentlbl, QStringLiteral(" 卖家备注："), QStringLiteral("SELLER_MEMO"), memo);
    ui->sellerContentlbl->setToolTip(gui::CMessageBox::plainText(memo));

    ui->payTypelbl->setText(QStringLiteral("支付类型：")
                            + (info("PAYMENT_TYPE") == QLatin1String("1") ? QStringLiteral("在线支付")
                                                                          : QStringLiteral("货到付款")));
    ui->costlbl->setText(
        QStringLiteral("交易金额：<a style='color:#ffa500;'>%1</a>元").arg(info("PAYMENT").toHtmlEscaped()));
    ui->feeInfolbl->setText(
        QStringLiteral("客户运费：<a style='color:#ffa500;'>%1</a>元").arg(info("POST_FEE").toHtmlEscaped()));

    setLink(ui->receiverlbl, QStringLiteral(" 收货人："), QStringLiteral("RECEIVER_NAME"), info("RECEIVER_NAME"));
    setLink(ui->receiverPhonelbl, QStringLiteral(" 收货人电话："), QStringLiteral("RECEIVER_MOBILE"),
            info("RECEIVER_MOBILE"));
    setLink(ui->receiveziplbl, QStringLiteral(" 邮编："), QStringLiteral("RECEIVER_ZIP"), info("RECEIVER_ZIP"));
    setLink(ui->receiverAddrlbl, QStringLiteral(" 收货人地址："), QStringLiteral("RECEIVER_ADDRESS"),
            info("RECEIVER_STATE") + QLatin1Char('-') + info("RECEIVER_CITY") + QLatin1Char('-')
                + info("RECEIVER_DISTRICT") + QLatin1Char(',') + info("RECEIVER_ADDRESS"));

    ui->expcorporationlbl->setText(QStringLiteral("快递公司：")
                                   + (info("NET_NAME").isEmpty() ? QStringLiteral("--") : info("NET_NAME")));
}

void expdetail::clearTradeDetail()
{
    const QList<QPair<QLabel*, const char*>> captions{
        {ui->shoplbl, "店铺："},          {ui->billNumlbl, "订单编号："},     {ui->PayTimelbl, "付款时间："},
        {ui->buyerNickbl, "买家昵称"},    {ui->buyerwordslbl, "买家留言"},    {ui->sellerContentlbl, "卖家备注"},
        {ui->payTypelbl, "支付类型："},   {ui->costlbl, "交易金额："},        {ui->feeInfolbl, "客户运费："},
        {ui->receiverlbl, "收货人："},    {ui->receiverPhonelbl, "收货人电话："}, {ui->receiveziplbl, "邮编："},
        {ui->receiverAddrlbl, "收货人地址："}, {ui->expcorporationlbl, "快递公司："}};
    for (const auto& caption : captions)
        caption.first->setText(QString::fromUtf8(caption.second));
    ui->goodsTable->clearContents();
    ui->matTable->clearContents();
    // No trade is shown, so none can be given a courier, and a detail answer
    // still on its way brings none back.
    m_detailGate->dropPending();
    m_tradeId.clear();
    m_tradeInfo.clear();
    m_detailLoaded = false;
    fillCouriers(QJsonArray());
    updateControls();
}

// ---------------------------------------------------------------- changes

void expdetail::updateControls()
{
    // The couriers offered are those of the trade m_tradeId names only once
    // its reply is in.
    ui->expTable->setEnabled(m_detailLoaded && !m_changePending);
    for (QLabel* label : {ui->sellerContentlbl, ui->receiverlbl, ui->receiverPhonelbl, ui->receiveziplbl,
                          ui->receiverAddrlbl})
        label->setEnabled(!m_changePending);
}

gui::RequestGate* expdetail::changeGate(Client::CHttpBase* client, const char* action)
{
    auto* gate = new gui::RequestGate(client, QLatin1String(action), gui::RequestGate::Every, this);
    connect(gate, &gui::RequestGate::replied, this,
            [this, gate](const QByteArray& data, int serial) { changeReplyArrived(gate, data, serial); });
    connect(gate, &gui::RequestGate::failed, this, [this, gate](int serial) { changeFailed(gate, serial); });
    return gate;
}

void expdetail::beginChange(const QString& tradeId, gui::RequestGate* gate, const QString& body)
{
    m_changePending = true;
    m_changeTradeId = tradeId;
    updateControls();
    m_changeGate = gate;
    m_changeSerial = gate->post(body);
}

void expdetail::slotRadioBtn(bool)
{
    auto* radio = qobject_cast<QRadioButton*>(sender());
    if (!radio || !radio->isChecked() || m_changePending)
        return;
    const int row = radio->accessibleName().toInt();
    const QTableWidgetItem* item = ui->expTable->item(row, 1);
    if (row < 0 || !item)
        return;
    const QString expId = item->data(Qt::UserRole).toString();
    m_expName = item->text();
    m_changeKind = QString::fromLatin1(kCourierChange);
    if (!m_expClient) {
        m_expClient = new Client::CHttpBase(this);
        m_expGate = changeGate(m_expClient, kCourierAction);
        m_expGate->setEmptyQuery(true);
    }
    m_beforeChange = m_tradeInfo;
    beginChange(m_tradeId, m_expGate,
                Client::formBody({{QStringLiteral("value"), expId + QLatin1Char('/') + m_expName + QStringLiteral("///")},
                                  {QStringLiteral("expressBillId"), m_tradeId}}));
}

void expdetail::linkActivated(const QString& link)
{
    const QString key = link.section(QLatin1Char('+'), 0, 0);
    QString value = link.mid(key.size() + 1);
    // The empty memo's link shows the prompt; the memo itself is empty.
    if (key == QLatin1String("SELLER_MEMO") && info("SELLER_MEMO").isEmpty())
        value.clear();
    m_editDialog->setKey(key);
    m_editDialog->setContent(value);
    placeAtCursor(m_editDialog);
}

void expdetail::linkAddrActivated(const QString& link)
{
    m_addrDialog->setAddr(link.mid(QStringLiteral("RECEIVER_ADDRESS+").size()));
    placeAtCursor(m_addrDialog);
}

void expdetail::msgLinkActivated(const QString&)
{
    // The chat goes to the buyer of the trade on screen, not to the link's text.
    openMessenger(info("BUYER_NICK"));
}

void expdetail::setEdtContent(const QString& strContent, QString& strtxt)
{
    if (m_changePending)
        return;
    if (strContent == QLatin1String("SELLER_MEMO")) {
        m_changeKind = QString::fromLatin1(kMemoChange);
        saveMemo(strtxt);
    } else if (strContent == QLatin1String("RECEIVER_NAME")) {
        m_changeKind.clear();
        saveReceiverValue("RECEIVER_NAME", ui->receiverlbl, " 收货人：", strtxt);
    } else if (strContent == QLatin1String("RECEIVER_MOBILE")) {
        m_changeKind.clear();
        saveReceiverValue("RECEIVER_MOBILE", ui->receiverPhonelbl, " 收货人电话：", strtxt);
    } else if (strContent == QLatin1String("RECEIVER_ZIP")) {
        m_changeKind.clear();
        saveReceiverValue("RECEIVER_ZIP", ui->receiveziplbl, " 邮编：", strtxt);
    }
}

void expdetail::saveMemo(const QString& memo)
{
    if (memo == info("SELLER_MEMO"))
        return;
    m_beforeChange = m_tradeInfo;
    m_hasMemo = !memo.isEmpty();
    setLink(ui->sellerContentlbl, QStringLiteral(" 卖家备注："), QStringLiteral("SELLER_MEMO"),
            memo.isEmpty() ? QString::fromUtf8(kFillIn) : memo);
    m_tradeInfo.insert(QStringLiteral("SELLER_MEMO"), memo);
    sendEdit();
}

void expdetail::saveReceiverValue(const char* key, QLabel* label, const char* caption, const QString& value)
{
    if (value == info(key))
        return;
    m_beforeChange = m_tradeInfo;
    setLink(label, QString::fromUtf8(caption), QLatin1String(key), value);
    m_tradeInfo.insert(QLatin1String(key), value);
    sendEdit();
}

void expdetail::setAddrContent(const zorva_saveaddr_t& zorva_saveaddr)
{
    if (m_changePending)
        return;
    m_changeKind = QString::fromLatin1(kAddressChange);
    if (zorva_saveaddr.state == info("RECEIVER_STATE") && zorva_saveaddr.city == info("RECEIVER_CITY")
        && zorva_saveaddr.district == info("RECEIVER_DISTRICT") && zorva_saveaddr.detail == info("RECEIVER_ADDRESS"))
        return;
    QString area = zorva_saveaddr.state;
    if (!zorva_saveaddr.city.isEmpty())
        area += QLatin1Char('-') + zorva_saveaddr.city;
    if (!zorva_saveaddr.district.isEmpty())
        area += QLatin1Char('-') + zorva_saveaddr.district;
    m_beforeChange = m_tradeInfo;
    setLink(ui->receiverAddrlbl, QStringLiteral(" 收货人地址："), QStringLiteral("RECEIVER_ADDRESS"),
            area + QLatin1Char(',') + zorva_saveaddr.detail);
    m_tradeInfo.insert(QStringLiteral("RECEIVER_STATE"), zorva_saveaddr.state);
    m_tradeInfo.insert(QStringLiteral("RECEIVER_CITY"), zorva_saveaddr.city);
    m_tradeInfo.insert(QStringLiteral("RECEIVER_DISTRICT"), zorva_saveaddr.district);
    m_tradeInfo.insert(QStringLiteral("RECEIVER_ADDRESS"), zorva_saveaddr.detail);
    sendEdit();
}

void expdetail::sendEdit()
{
    Client::FormFields fields;
    for (const auto& field : kEditFields)
        fields.append({QLatin1String(field[0]), info(field[1])});
    beginChange(info("ID"), m_editGate, Client::formBody(fields));
}

void expdetail::changeReplyArrived(const gui::RequestGate* gate, const QByteArray& data, int serial)
{
    if (!m_changePending || gate != m_changeGate || serial != m_changeSerial)
        return;
    const ServiceReply reply = ServiceReply::parse(data);
    if (reply.success()) {
        endChange(true, QString());
        slotChangeExpress(data);
    } else {
        endChange(false, saveFailureText(reply));
    }
}

void expdetail::changeFailed(const gui::RequestGate* gate, int serial)
{
    // The client has told of the failure; the change was not saved.
    if (m_changePending && gate == m_changeGate && serial == m_changeSerial)
        endChange(false, QString());
}

void expdetail::endChange(bool keep, const QString& message)
{
    m_changePending = false;
    const bool courier = m_changeKind == QLatin1String(kCourierChange);
    const QString shownTrade = courier ? m_tradeId : info("ID");
    if (!keep && shownTrade == m_changeTradeId) {
        // Refused: the trade shows what the service still holds.
        m_tradeInfo = m_beforeChange;
        if (!m_tradeInfo.isEmpty())
            showTrade();
        if (courier) {
            if (QAbstractButton* checked = m_radioGroup->checkedButton()) {
                m_radioGroup->setExclusive(false);
                checked->setChecked(false);
                m_radioGroup->setExclusive(true);
            }
        }
    }
    updateControls();
    if (!message.isEmpty())
        gui::showInformation(message, this);
}

void expdetail::slotChangeExpress(QByteArray data)
{
    if (!ServiceReply::parse(data).success())
        return;
    emit sigChangeExpress();
    // The other signals speak of the trade on screen: a change made for a
    // trade that has gone meanwhile names nothing shown.
    const bool courier = m_changeKind == QLatin1String(kCourierChange);
    if ((courier ? m_tradeId : info("ID")) != m_changeTradeId)
        return;
    if (m_changeKind == QLatin1String(kMemoChange))
        emit SigChangeWarning(m_hasMemo);
    else if (m_changeKind == QLatin1String(kAddressChange))
        emit SigChangeAddr(info("RECEIVER_STATE"), info("RECEIVER_CITY"));
    else if (courier)
        emit SigChangeExp(m_expName);
}

// ---------------------------------------------------------------- packing material

void expdetail::materialLinkActivated(const QString&)
{
    if (info("ID").isEmpty())
        return;
    m_materialDialog->queryMaterials(info("ID"));
    m_materialDialog->show();
}

void expdetail::finishedInDetail(const zorva_materiallist_t& material)
{
    resetRows(ui->matTable, 1);
    const QStringList cells{material.materialNumber, material.materialSort, materialSizeText(material),
                            material.materialWeight};
    for (int column = 0; column < cells.size(); ++column)
        ui->matTable->setItem(0, column, tradeCell(cells.at(column), Qt::AlignCenter));
}

} // namespace trade
} // namespace ZORVA
