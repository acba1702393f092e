#include "shopInfo_cbs.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "baseSet/authorWeb_cbs.h"
#include "baseSet/shopDetailInfo_cbs.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/floatingwidgetbase.h"
#include "control_base/sharedstyle.h"
#include "download/cgetshopinfo.h"

#include <QCursor>
#include <QDebug>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>

namespace ZORVA {
namespace gui {

namespace {
const char kInfoTitle[] = "信息提示";
const char kRefused[] = "解绑店铺失败";
const int kForceUnbind = 0x400;    // the value of the standard OK button
const int kCancelUnbind = 0x400000;  // the value of the standard Cancel button
const int kColumns = 7;
const int kRowsAhead = 20;  // rows beyond sight given their buttons and links

// Short names: up to 20 word characters of any script.
const QRegularExpression& shortNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\w{0,20}$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// Outside text inside a label's markup, in its text or in a quoted
// attribute alike.
QString htmlText(const QString& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

// A link target as the label hands it on: its markup's escapes still in it.
QString linkText(QString link)
{
    link.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    link.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    link.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    link.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    return link.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

QTableWidgetItem* shopItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setForeground(QColor(85, 85, 85));
    item->setToolTip(gui::CMessageBox::plainText(text));
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

QPushButton* pageButton(const QString& text, const char* name, QWidget* parent, QSize size)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(size);
    button->setAutoFillBackground(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The refusal's seven lines, each with its count and the page that holds
// those trades; every line is listed, also at 0.
QString refusalText(const QJsonObject& data)
{
    static const struct
    {
        const char* key;
        const char* line;
    } lines[] = {
        {"WAITBUYERPAY", "未付款订单%1个 <a href='0x11F' style='text-decoration:underline;color:#079cab;'>去查看</a><br>"},
        {"PAYNOMARK", "已付款未选快递订单%1个 <a href='0x13F' style='text-decoration:underline;color:#079cab;'>去查看</a><br>"},
        {"PAYMENT", "货到付款未选快递订单%1个 <a href='0x14F' style='text-decoration:underline;color:#079cab;'>去查看</a><br>"},
        {"MEW", "已选快递未打印订单%1个 <a href='0x20F' style='text-decoration:underline;color:#079cab;'>去查看</a><br>"},
        {"EWS", "已打印未标记发货订单%1个 <a href='0x31F' style='text-decoration:underline;color:#079cab;'>去标记发货</a><br>"},
        {"NS", "虚拟交易未发货订单%1个 <a href='0x12F' style='text-decoration:underline;color:#079cab;'>去标记发货</a><br>"},
        {"PS", "暂缓发货订单%1个 <a href='0x102' style='text-decoration:underline;color:#079cab;'>去查看</a><br>"},
    };
    QString text = QStringLiteral("您在LumetaShopwarden中还有未处理交易，<br>请全部处理完毕后再解除绑定！<br><br>");
    for (const auto& line : lines)
        text += QString::fromUtf8(line.line).arg(htmlText(textOf(data, line.key)));
    return text;
}
} // namespace

ShopInfo_CBS::ShopInfo_CBS(QWidget* parent)
    : QWidget(parent)
{
    gui::applySharedStyleSheet(this);

    QPushButton* addStore = pageButton(QStringLiteral("添加店铺"), "addStoreBtn", this, QSize(93, 25));
    addStore->move(10, 10);
    m_unbindBtn = pageButton(QStringLiteral("解绑店铺"), "unbindBtn", this, QSize(93, 25));
    m_unbindBtn->move(113, 10);
    connect(addStore, &QPushButton::clicked, this, &ShopInfo_CBS::addStoreBtn_clicked);
    connect(m_unbindBtn, &QPushButton::clicked, this, &ShopInfo_CBS::unbindBtn_clicked);

    m_table = new CTableWidget(false, this);
    m_table->setObjectName(QStringLiteral("m_table"));
    m_table->move(10, 50);
    m_table->setColumnCount(kColumns);
    m_table->setHorizontalHeaderLabels({QString(), QStringLiteral("所属平台"), QStringLiteral("店铺名称"),
                                        QStringLiteral("店铺简称"), QStringLiteral("卖家昵称"),
                                        QStringLiteral("授权截止时间"), QStringLiteral("操作")});
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->horizontalHeader()->setMinimumSectionSize(20);
    m_table->setColumnWidth(0, 25);
    m_table->setColumnWidth(1, 60);
    connect(m_table, &QTableWidget::cellPressed, this, &ShopInfo_CBS::recvCellPressed);
    connect(m_table, &QTableWidget::cellClicked, this, &ShopInfo_CBS::recvCellClicked);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &ShopInfo_CBS::recvCellDoubleClicked);
    connect(m_table, &QTableWidget::cellChanged, this, &ShopInfo_CBS::recvCellChanged);
    connect(m_table, &QTableWidget::cellActivated, this, &ShopInfo_CBS::recvCellActivated);
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, &ShopInfo_CBS::makeRowWidgets);

    m_floatWidget = FloatingWidgetBase::around(
        [this](QWidget* panel) {
            m_detail = new ShopDetailInfo_CBS(panel);
            m_detail->setObjectName(QStringLiteral("m_detail"));
            return m_detail;
        },
        this);
    m_floatWidget->setObjectName(QStringLiteral("m_floatWidget"));
    placeFloatWidget(m_floatWidget->width());
    connect(m_floatWidget, &FloatingWidgetBase::notifyWinSizeChange, this, &ShopInfo_CBS::recvWinSizeChange);

    m_shortNameDialog = new QDialog(this);
    m_shortNameDialog->setObjectName(QStringLiteral("m_shortNameDialog"));
    m_shortNameDialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_shortNameDialog->setModal(true);
    m_shortNameDialog->setFixedSize(257, 50);
    m_shortNameEdit = new QLineEdit(m_shortNameDialog);
    m_shortNameEdit->setObjectName(QStringLiteral("m_shortNameEdit"));
    m_shortNameEdit->setFixedWidth(110);
    m_shortNameEdit->setValidator(new QRegularExpressionValidator(shortNamePattern(), m_shortNameEdit));
    m_shortNameOk = pageButton(QStringLiteral("确定"), "boxOkBtn", m_shortNameDialog, QSize(55, 25));
    QPushButton* cancel = pageButton(QStringLiteral("取消"), "boxCancelBtn", m_shortNameDialog, QSize(55, 25));
    auto* row = new QHBoxLayout(m_shortNameDialog);
    row->addWidget(m_shortNameEdit);
    row->addWidget(m_shortNameOk);
    row->addWidget(cancel);
    row->addStretch();
    connect(m_shortNameOk, &QPushButton::clicked, this, &ShopInfo_CBS::boxOkBtn_clicked);
    connect(cancel, &QPushButton::clicked, this, &ShopInfo_CBS::boxCancelBtn_clicked);
    m_shortNameDialog->hide();

    m_client = new Client::CHttpBase(this);
    m_listGate = new RequestGate(m_client, QStringLiteral("queryShopInfo"), RequestGate::LatestOnly, this);
    m_shortNameGate =
        new RequestGate(m_client, QStringLiteral("updateShopShortNameShopInfo"), RequestGate::LatestOnly, this);
    m_pullGate = new RequestGate(m_client, QStringLiteral("pullTradesBySellerNick"), RequestGate::Every, this);
    m_unbindGate = new RequestGate(m_client, QStringLiteral("tieShopBasUser"), RequestGate::Every, this);
    m_forceGate = new RequestGate(m_client, QStringLiteral("clearShopTradeBasUser"), RequestGate::Every, this);
    connect(m_listGate, &RequestGate::replied, this, &ShopInfo_CBS::recvShopList);
    connect(m_shortNameGate, &RequestGate::replied, this, &ShopInfo_CBS::recvShortName);
    connect(m_shortNameGate, &RequestGate::failed, this, &ShopInfo_CBS::recvShortNameFailed);
    connect(m_pullGate, &RequestGate::replied, this, &ShopInfo_CBS::recvPulled);
    connect(m_unbindGate, &RequestGate::replied, this, &ShopInfo_CBS::recvUnbound);
    connect(m_unbindGate, &RequestGate::failed, this, &ShopInfo_CBS::recvUnbindFailed);
    connect(m_forceGate, &RequestGate::replied, this, &ShopInfo_CBS::recvForcedUnbound);
    connect(m_forceGate, &RequestGate::failed, this, &ShopInfo_CBS::recvUnbindFailed);
}

ShopInfo_CBS::~ShopInfo_CBS()
{
    delete m_client;
    m_client = nullptr;
}

void ShopInfo_CBS::showMessage(const QString& text)
{
    gui::showInformation(text, nullptr);
}

// ---------------------------------------------------------------- the list

void ShopInfo_CBS::postShopList()
{
    m_listGate->post(QString());
}

void ShopInfo_CBS::recvRefreshPage()
{
    postShopList();
}

void ShopInfo_CBS::initializationPage()
{
    postShopList();
}

void ShopInfo_CBS::showEvent(QShowEvent* event)
{
    // Only the page chosen asks again, not a window restored.
    if (!event->spontaneous())
        postShopList();
    QWidget::showEvent(event);
}

void ShopInfo_CBS::recvShopList(const QByteArray& data)
{
    const QJsonObject reply = replyObject(data);
    const QString result = textOf(reply, "RESULT");
    if (result == QLatin1String("success")) {
        m_shopList = replyData(reply).value(QStringLiteral("SHOPLIST")).toArray();
        loadTableInfo();
    } else if (result == QLatin1String("error")) {
        showMessage(replyMessage(reply));
    }
}

void ShopInfo_CBS::loadTableInfo()
{
    // The rows go in one step: taken away one by one, each would hand the
    // current cell, and the focus, to the next row's button.
    m_table->setCurrentIndex(QModelIndex());
    m_table->setRowCount(0);
    m_table->clearTable();
    // Cells filled by code are no change of the user's to note.
    const QSignalBlocker quiet(m_table);
    m_table->setRowCount(m_shopList.size());
    for (int row = 0; row < m_shopList.size(); ++row) {
        const QJsonObject shop = m_shopList.at(row).toObject();
        m_table->setItem(row, 1, shopItem(textOf(shop, "PLATFORMID") == QLatin1String("13") ? QStringLiteral("淘宝平台")
                                                                                           : QString()));
        m_table->setItem(row, 2, shopItem(textOf(shop, "SHOPNAME")));
        m_table->setItem(row, 4, shopItem(textOf(shop, "SELLERNICK")));
        m_table->setItem(row, 5, shopItem(textOf(shop, "R2_EXPIRES_TIME")));
    }
    m_checkedRow = m_shopList.isEmpty() ? -1 : 0;
    makeRowWidgets();
    m_table->viewport()->update();

    const QJsonObject first = m_shopList.at(0).toObject();
    const QString firstId = textOf(first, "ID");
    const QString firstNick = textOf(first, "SELLERNICK");
    if (!firstId.isEmpty() && !firstNick.isEmpty()) {
        m_table->selectRow(0);
        m_detail->setShopInfo(firstId, firstNick);
    }
}

void ShopInfo_CBS::makeRowWidgets()
{
    // The buttons and links of the rows in sight, and of some rows around
    // them: thousands of sibling widgets would make each one shown or moved
    // look at all the others.
    const int rows = m_table->rowCount();
    if (rows == 0)
        return;
    const int top = qMax(0, m_table->rowAt(0));
    const int bottom = m_table->rowAt(m_table->viewport()->height());
    const int last = qMin(rows - 1, (bottom < 0 ? top + m_table->viewport()->height() / 30 : bottom) + kRowsAhead);
    for (int row = qMax(0, top - kRowsAhead); row <= last; ++row) {
        if (m_table->cellWidget(row, 0))
            continue;
        const QJsonObject shop = m_shopList.at(row).toObject();
        const QString id = textOf(shop, "ID");
        const QString nick = textOf(shop, "SELLERNICK");
        const QString shortName = textOf(shop, "SHOPSHORTNAME");

        auto* radio = new QRadioButton;
        radio->setStyleSheet(QStringLiteral("margin-left:6px"));
        radio->setAccessibleName(id + QLatin1Char('+') + nick);
        radio->setChecked(row == m_checkedRow);
        connect(radio, &QRadioButton::toggled, this, [this, row](bool checked) {
            if (checked)
                m_checkedRow = row;
        });
        m_table->setCellWidget(row, 0, radio);

        const QString shortLink =
            shortName.isEmpty()
                ? QStringLiteral("<a href ='3+%1' style='text-decoration:underline;'><font size=3 "
                                 "color=#10bacb>未设置</font></a>")
                      .arg(htmlText(id))
                : QStringLiteral("<a href ='3+%2+%1' style='text-decoration:underline;'><font size=3 "
                                 "color=#10bacb>%1</font></a>")
                      .arg(htmlText(shortName), htmlText(id));
        auto* shortLabel = new QLabel(shortLink);
        shortLabel->setStyleSheet(QStringLiteral("color:rgb(255,128,0);"));
        shortLabel->setContentsMargins(3, 0, 0, 0);
        shortLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        shortLabel->setAccessibleName(nick);
        connect(shortLabel, &QLabel::linkActivated, this, &ShopInfo_CBS::openTableLink);
        m_table->setCellWidget(row, 3, shortLabel);
        shortLabel->setFixedSize(qMax(0, m_table->columnWidth(3) - 5), qMax(0, m_table->rowHeight(row) - 2));

        auto* authorise = new QLabel(QStringLiteral("<a href ='6+%1' style='text-decoration:none;'><font size=3 "
                                                    "color=#10bacb>授权</font></a>")
                                         .arg(htmlText(nick)));
        authorise->setContentsMargins(3, 0, 0, 0);
        authorise->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        authorise->setAccessibleName(nick);
        connect(authorise, &QLabel::linkActivated, this, &ShopInfo_CBS::openTableLink);
        m_table->setCellWidget(row, 6, authorise);
    }
}

void ShopInfo_CBS::recvCellPressed(int row, int column)
{
    qDebug() << "ShopInfo_CBS::recvCellPressed" << row << column;
    if (row < 0 || row >= m_shopList.size())
        return;
    const QJsonObject shop = m_shopList.at(row).toObject();
    m_detail->setShopInfo(textOf(shop, "ID"), textOf(shop, "SELLERNICK"));
}

void ShopInfo_CBS::recvCellClicked(int row, int column)
{
    qDebug() << "ShopInfo_CBS::recvCellClicked" << row << column;
}

void ShopInfo_CBS::recvCellDoubleClicked(int row, int column)
{
    qDebug() << "ShopInfo_CBS::recvCellDoubleClicked" << row << column;
}

void ShopInfo_CBS::recvCellChanged(int row, int column)
{
    qDebug() << "ShopInfo_CBS::recvCellChanged" << row << column;
}

void ShopInfo_CBS::recvCellActivated(int row, int column)
{
    qDebug() << "ShopInfo_CBS::recvCellActivated" << row << column;
}

// ---------------------------------------------------------------- short names and links

void ShopInfo_CBS::openTableLink(QString link)
{
    link = linkText(link);
    const QStringList parts = link.split(QLatin1Char('+'));
    if (parts.size() < 2)
        return;
    // What follows the kind (and the shop id) is one text, "+" and all.
    if (parts.first() == QLatin1String("6")) {
        openAuthorisation(web::AuthorWeb_CBS::Authorize, link.section(QLatin1Char('+'), 1));
        return;
    }
    if (parts.size() > 2)
        m_shortNameEdit->setText(link.section(QLatin1Char('+'), 2));
    m_shortNameEdit->setAccessibleName(parts.at(1));

    const QPoint cursor = QCursor::pos();
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const int popupWidth = m_shortNameDialog->width();
    const int popupHeight = m_shortNameDialog->height();
    int x = cursor.x() - 100;
    int y = cursor.y() + 10;
    if (y + popupHeight >= desktop.height() - 49)
        y = cursor.y() + 10 - popupHeight - 25;
    if (x + popupWidth > desktop.width())
        x = desktop.width() - popupWidth - 10;
    m_shortNameDialog->move(x, y);
    m_shortNameDialog->show();
}

void ShopInfo_CBS::boxOkBtn_clicked()
{
    const QString text = m_shortNameEdit->text();
    if (text.isEmpty()) {
        showMessage(QStringLiteral("店铺简称不能为空！"));
        return;
    }
    if (!shortNamePattern().match(text).hasMatch()) {
        showMessage(QStringLiteral("店铺简称长度不能超过20个字符！"));
        return;
    }
    // One press, one change: the button waits for the answer.
    m_shortNameOk->setEnabled(false);
    m_shortNameGate->post(Client::formBody(
        {{QStringLiteral("shopId"), m_shortNameEdit->accessibleName()}, {QStringLiteral("shopShortName"), text}}));
}

void ShopInfo_CBS::recvShortName(const QByteArray& data)
{
    m_shortNameOk->setEnabled(true);
    const QJsonObject reply = replyObject(data);
    const QString result = textOf(reply, "RESULT");
    if (result == QLatin1String("success")) {
        m_shortNameDialog->hide();
        postShopList();
        showMessage(QStringLiteral("修改店铺简称成功！"));
    } else if (result == QLatin1String("error")) {
        showMessage(replyMessage(reply));
    } else {
        showMessage(QStringLiteral("修改店铺简称失败，请重试！"));
    }
}

void ShopInfo_CBS::recvShortNameFailed()
{
    m_shortNameOk->setEnabled(true);
}

void ShopInfo_CBS::boxCancelBtn_clicked()
{
    m_shortNameEdit->clear();
    m_shortNameDialog->hide();
}

// ---------------------------------------------------------------- binding

void ShopInfo_CBS::openAuthorisation(int type, const QString& shop)
{
    auto* dialog = new web::AuthorWeb_CBS(web::AuthorWeb_CBS::ModelType(type), shop, nullptr);
    // Nothing keeps the dialog once it is closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &web::AuthorWeb_CBS::notifyAuthorInfo, this, &ShopInfo_CBS::recvAuthorInfo);
    connect(dialog, &web::AuthorWeb_CBS::notifyAuthorResult, this, &ShopInfo_CBS::recvAuthorResult);
    dialog->show();
}

void ShopInfo_CBS::addStoreBtn_clicked()
{
    openAuthorisation(web::AuthorWeb_CBS::BindShop, QString());
}

void ShopInfo_CBS::recvAuthorInfo(int type, bool ok)
{
    if (type != web::AuthorWeb_CBS::BindShop)
        return;
    if (!ok)
        showMessage(QStringLiteral("添加绑定店铺失败！"));
    else
        postShopList();
}

void ShopInfo_CBS::recvAuthorResult(int, QString shopText, QString result)
{
    const QJsonObject reply = QJsonDocument::fromJson(result.toUtf8()).object();
    const QString outcome = textOf(reply, "RESULT");
    if (outcome == QLatin1String("success")) {
        const QJsonObject data = replyData(reply);
        m_pullGate->post(Client::formBody({{QStringLiteral("shopId"), textOf(data, "SHOPID")},
                                           {QStringLiteral("type"), textOf(data, "TYPE")},
                                           {QStringLiteral("dataShopname"), shopText}}));
    } else if (outcome == QLatin1String("error")) {
        showMessage(replyMessage(reply));
    } else {
        showMessage(QStringLiteral("店铺授权失败！"));
    }
    LoadData::CGetShopInfo::GetInstance()->requestShopInfo();
    postShopList();
}

void ShopInfo_CBS::recvPulled(const QByteArray& data)
{
    const QJsonObject reply = replyObject(data);
    const QString result = textOf(reply, "RESULT");
    if (result == QLatin1String("success"))
        emit loadTradeInfoFinished();
    else if (result == QLatin1String("error"))
        showMessage(replyMessage(reply));
    else if (result != QLatin1String("expire"))
        showMessage(QStringLiteral("同步交易失败！"));
}

// ---------------------------------------------------------------- unbinding

void ShopInfo_CBS::unbindBtn_clicked()
{
    const int row = m_checkedRow;
    if (row < 0 || row >= m_shopList.size())
        return;
    m_unbindShopId = textOf(m_shopList.at(row).toObject(), "ID");
    const QString shopName = m_table->item(row, 2) ? m_table->item(row, 2)->text() : QString();

    int answer = 0;
    {
        CMessageBox box(QString::fromUtf8(kInfoTitle),
                        CMessageBox::plainText(QStringLiteral("您确定要解除\"%1\"店铺吗？").arg(shopName)),
                        QMessageBox::Ok | QMessageBox::Cancel, 0, nullptr);
        answer = box.exec();
    }
    if (answer != QMessageBox::Ok)
        return;
    // The button waits for the answer, so a forced unbind names the shop of
    // the request refused.
    m_unbindBtn->setEnabled(false);
    m_unbindGate->post(Client::formBody({{QStringLiteral("shopId"), m_unbindShopId}}));
}

void ShopInfo_CBS::unbindDone()
{
    LoadData::CGetShopInfo::GetInstance()->requestShopInfo();
    postShopList();
    showMessage(QStringLiteral("解绑店铺成功！"));
    emit loadTradeInfoFinished();
}

void ShopInfo_CBS::recvUnbound(const QByteArray& data)
{
    const QJsonObject reply = replyObject(data);
    if (!replySucceeded(reply)) {
        m_unbindBtn->setEnabled(true);
        showMessage(QStringLiteral("解绑店铺失败！"));
        return;
    }
    const QJsonObject refusal = replyData(reply);
    if (textOf(refusal, "MSG") != QString::fromUtf8(kRefused)) {
        m_unbindBtn->setEnabled(true);
        unbindDone();
        return;
    }

    int answer = 0;
    {
        CMessageBox box(QString::fromUtf8(kInfoTitle), refusalText(refusal), QMessageBox::NoButton, 0, nullptr);
        box.setAlignment(Qt::AlignLeft);
        box.addButton(QStringLiteral("强制解绑"), kForceUnbind);
        box.addButton(QStringLiteral("取消"), kCancelUnbind);
        connect(&box, &CMessageBox::sendOpenLink, this, &ShopInfo_CBS::messageBoxOpenLink);
        box.setFixedHeight(270);
        answer = box.exec();
    }
    if (answer != kForceUnbind) {
        m_unbindBtn->setEnabled(true);
        return;
    }
    m_forceGate->post(Client::formBody({{QStringLiteral("shopId"), m_unbindShopId}}));
}

void ShopInfo_CBS::recvForcedUnbound(const QByteArray& data)
{
    m_unbindBtn->setEnabled(true);
    if (replySucceeded(replyObject(data)))
        unbindDone();
    else
        showMessage(QStringLiteral("解绑店铺失败！"));
}

void ShopInfo_CBS::recvUnbindFailed()
{
    m_unbindBtn->setEnabled(true);
}

void ShopInfo_CBS::messageBoxOpenLink(QWidget* box, QString link)
{
    if (box)
        box->close();
    bool ok = false;
    const int page = link.toInt(&ok, 16);
    if (ok)
        emit notifyChangePage(page);
}

// ---------------------------------------------------------------- geometry

void ShopInfo_CBS::placeFloatWidget(int panelWidth)
{
    m_floatWidget->move(width() - panelWidth - 5, 40 + m_floatWidget->verticalCentreOffset());
}

void ShopInfo_CBS::resizeEvent(QResizeEvent* event)
{
    const int w = width();
    const int h = height();
    m_table->setFixedSize(qMax(0, w - 15), qMax(0, h - 55));
    const int columnWidth = (m_table->width() - 85) / 5;
    for (int column = 2; column < kColumns; ++column)
        m_table->setColumnWidth(column, columnWidth);
    m_table->setColumnWidth(0, 25);
    m_table->setColumnWidth(1, 60);
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (QWidget* label = m_table->cellWidget(row, 3))
            label->setFixedSize(qMax(0, m_table->columnWidth(3) - 5), qMax(0, m_table->rowHeight(row) - 2));
    makeRowWidgets();
    m_detail->setFixedHeight(h >= 520 ? 450 : qMax(0, h - 70));
    placeFloatWidget(m_floatWidget->width());
    QWidget::resizeEvent(event);
}

void ShopInfo_CBS::recvWinSizeChange(int width, int)
{
    placeFloatWidget(width);
}

} // namespace gui
} // namespace ZORVA
