#include "synctrade.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/cdateedit.h"
#include "control_base/cmessagebox.h"
#include "public/clock.h"
#include "sending/pageparts.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using ZORVA::Client::CHttpBase;
using ZORVA::gui::CMessageBox;
using ZORVA::gui::named;
using ZORVA::gui::RequestGate;
using ZORVA::gui::textOf;

namespace {

const char kShopAction[] = "queryShopInfo";
const char kPullAction[] = "pullTradesOrderProcessMainAction";
const char kHistoryPullAction[] = "pullHisTradesOrderProcessMainAction";
const char kTimeFormat[] = "yyyy-MM-dd HH:mm:ss";

} // namespace

SyncTrade::SyncTrade(QWidget* parent)
    : CBaseDialog(parent)
{
    setFixedSize(320, 210);
    setWindowTitle(QStringLiteral("同步交易"));

    m_movieLabel = named(new QLabel(this), "m_movieLabel");
    m_tipLabel = named(new QLabel(this), "m_tipLabel");
    m_tipLabel->setTextFormat(Qt::RichText);
    m_tipLabel->setWordWrap(true);
    m_tipLabel->setAlignment(Qt::AlignCenter);
    m_shopLabel = named(new QLabel(QStringLiteral("选择店铺："), this), "m_shopLabel");
    m_shopCombo = named(new QComboBox(this), "m_shopCombo");
    m_shopCombo->setMinimumWidth(180);
    m_timeRadio = named(new QRadioButton(QStringLiteral("按交易成交时间"), this), "m_timeRadio");
    m_tidRadio = named(new QRadioButton(QStringLiteral("按交易号"), this), "m_tidRadio");
    m_timeRadio->setChecked(true);
    m_startDate = named(new ZORVA::gui::CDateEdit(this), "m_startDate");
    m_sepLabel = named(new QLabel(QStringLiteral("-"), this), "m_sepLabel");
    m_endDate = named(new ZORVA::gui::CDateEdit(this), "m_endDate");
    const QDate today = ZORVA::currentDateTime().date();
    m_startDate->setDate(today.addDays(-7));
    m_endDate->setDate(today);
    m_startDate->setFixedWidth(110);
    m_endDate->setFixedWidth(110);
    m_tidEdit = named(new QPlainTextEdit(this), "m_tidEdit");
    m_tidEdit->setPlaceholderText(QStringLiteral("多个交易号以英文逗号隔开"));
    m_tidEdit->setFixedHeight(48);
    m_tidEdit->hide();
    m_okButton = named(new QPushButton(QStringLiteral("确定"), this), "m_okButton");
    m_cancelButton = named(new QPushButton(QStringLiteral("取消"), this), "m_cancelButton");
    for (QPushButton* button : {m_okButton, m_cancelButton}) {
        button->setFixedSize(53, 27);
        button->setCursor(Qt::PointingHandCursor);
    }

    auto* progressRow = new QHBoxLayout;
    progressRow->addStretch();
    progressRow->addWidget(m_movieLabel);
    progressRow->addWidget(m_tipLabel, 1);
    progressRow->addStretch();
    auto* shopRow = new QHBoxLayout;
    shopRow->addWidget(m_shopLabel);
    shopRow->addWidget(m_shopCombo, 1);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(m_timeRadio);
    modeRow->addWidget(m_tidRadio);
    modeRow->addStretch();
    auto* inputRow = new QHBoxLayout;
    inputRow->addWidget(m_startDate);
    inputRow->addWidget(m_sepLabel);
    inputRow->addWidget(m_endDate);
    inputRow->addWidget(m_tidEdit, 1);
    inputRow->addStretch();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_okButton);
    buttonRow->addWidget(m_cancelButton);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 12);
    column->addStretch();
    column->addLayout(progressRow);
    column->addLayout(shopRow);
    column->addLayout(modeRow);
    column->addLayout(inputRow);
    column->addStretch();
    column->addLayout(buttonRow);
    m_movieLabel->hide();
    m_tipLabel->hide();

    connect(m_timeRadio, &QRadioButton::clicked, this, &SyncTrade::tradeTimeBtn_clicked);
    connect(m_tidRadio, &QRadioButton::clicked, this, &SyncTrade::tradeNoBtn_clicked);
    connect(m_okButton, &QPushButton::clicked, this, &SyncTrade::saveButton_clicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::close);

    m_http = new CHttpBase(this);
    m_shopGate = new RequestGate(m_http, QLatin1String(kShopAction), RequestGate::Every, this);
    connect(m_shopGate, &RequestGate::replied, this, &SyncTrade::shopListReplied);
    connect(m_shopGate, &RequestGate::failed, this, &SyncTrade::shopListFailed);
    m_pullGate = new RequestGate(m_http, QLatin1String(kPullAction), RequestGate::Every, this);
    m_historyPullGate = new RequestGate(m_http, QLatin1String(kHistoryPullAction), RequestGate::Every, this);
    for (RequestGate* gate : {m_pullGate, m_historyPullGate}) {
        connect(gate, &RequestGate::replied, this,
                [this, gate](const QByteArray& data, int serial) { pullReplied(gate, data, serial); });
        connect(gate, &RequestGate::failed, this, [this, gate](int serial) { pullFailed(gate, serial); });
    }
    requestShopList();
}

SyncTrade::~SyncTrade()
{
    qDebug() << "SyncTrade::~SyncTrade";
    delete m_http;
}

void SyncTrade::setHistoryMode(bool history)
{
    m_isHistory = history;
}

void SyncTrade::resetDialog()
{
    m_isNewTrade = false;
    m_isFinished = false;
    m_syncTime.clear();
    m_shopId.clear();
    // Whatever the earlier use still waits for belongs to it.
    m_decideSerial = 0;
    m_pullSerial = 0;
    requestShopList();
    stopAnimation();
    showInputView();
    setWindowTitle(QStringLiteral("同步交易"));
}

void SyncTrade::requestShopList()
{
    m_isLoadShop = true;
    m_fillSerial = m_shopGate->post(QString());
}

void SyncTrade::startAnimation()
{
    stopAnimation();
    m_movie = new QMovie(QStringLiteral(":/images/syncprocess.gif"), QByteArray(), this);
    m_movieLabel->setMovie(m_movie);
    m_movie->start();
}

void SyncTrade::stopAnimation()
{
    if (!m_movie)
        return;
    m_movie->stop();
    m_movieLabel->setMovie(nullptr);
    delete m_movie;
    m_movie = nullptr;
}

void SyncTrade::showInputView()
{
    m_movieLabel->hide();
    m_tipLabel->hide();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_shopLabel, m_shopCombo, m_timeRadio, m_tidRadio,
                                                          m_okButton, m_cancelButton})
        widget->show();
    if (m_tidRadio->isChecked())
        tradeNoBtn_clicked();
    else
        tradeTimeBtn_clicked();
    m_sepLabel->show();
}

void SyncTrade::showFinishedView(const QString& tip)
{
    m_isFinished = true;
    m_okButton->show();
    stopAnimation();
    m_movieLabel->setPixmap(QPixmap(QStringLiteral(":/images/syncfinished.png")));
    m_movieLabel->show();
    m_tipLabel->setText(tip);
}

void SyncTrade::showInfo(const QString& text)
{
    CMessageBox box(QStringLiteral("信息提示"), text, 0, this);
    box.exec();
}

void SyncTrade::tradeTimeBtn_clicked()
{
    m_startDate->show();
    m_endDate->show();
    m_tidEdit->hide();
    m_sepLabel->setText(QStringLiteral("-"));
}

void SyncTrade::tradeNoBtn_clicked()
{
    m_startDate->hide();
    m_endDate->hide();
    m_tidEdit->show();
    m_sepLabel->setText(QStringLiteral("交易号："));
}

void SyncTrade::saveButton_clicked()
{
    if (m_isFinished) {
        m_isFinished = false;
        if (m_isNewTrade)
            emit SyncSucc();
        close();
        return;
    }
    m_shopId = m_shopCombo->currentData(Qt::UserRole).toString();
    if (m_shopId.isEmpty()) {
        showInfo(QStringLiteral("请选择店铺！"));
        return;
    }
    if (m_tidRadio->isChecked() && m_tidEdit->toPlainText().isEmpty()) {
        showInfo(QStringLiteral("交易号不能为空！"));
        return;
    }
    // The pull is decided on fresh authorisation data.
    m_isLoadShop = false;
    m_decideSerial = m_shopGate->post(QString());

    setWindowTitle(QStringLiteral("提示信息"));
    for (QWidget* widget : std::initializer_list<QWidget*>{m_shopLabel, m_shopCombo, m_timeRadio, m_tidRadio,
                                                          m_startDate, m_sepLabel, m_endDate, m_tidEdit, m_okButton,
                                                          m_cancelButton})
        widget->hide();
    startAnimation();
    m_tipLabel->setText(QStringLiteral("正在从淘宝同步交易，请耐心等待..."));
    m_movieLabel->show();
    m_tipLabel->show();
}

void SyncTrade::decShopInfoAndSync(QJsonArray& shopList)
{
    if (m_isLoadShop) {
        m_isLoadShop = false;
        m_shopCombo->clear();
        for (const QJsonValue& value : qAsConst(shopList)) {
            const QJsonObject shop = value.toObject();
            m_shopCombo->addItem(textOf(shop, "SHOPNAME"), textOf(shop, "ID"));
        }
        return;
    }

    QString expired;
    bool found = false;
    for (const QJsonValue& value : qAsConst(shopList)) {
        const QJsonObject shop = value.toObject();
        if (textOf(shop, "ID") != m_shopId)
            continue;
        found = true;
        // A time that cannot be read does not count as run out.
        const QDateTime expires =
            QDateTime::fromString(textOf(shop, "R2_EXPIRES_TIME"), QLatin1String(kTimeFormat));
        if (expires.isValid() && expires < ZORVA::currentDateTime()) {
            expired += QStringLiteral("店铺:") + textOf(shop, "SHOPNAME").toHtmlEscaped()
                       + QStringLiteral(" 授权过期；<br>");
            continue;
        }
        ZORVA::Client::FormFields fields{{QStringLiteral("shopId"), m_shopId}};
        if (m_tidRadio->isChecked()) {
            fields << qMakePair(QStringLiteral("optype"), QStringLiteral("tids"))
                   << qMakePair(QStringLiteral("tids"), m_tidEdit->toPlainText());
        } else {
            fields << qMakePair(QStringLiteral("optype"), QStringLiteral("times"))
                   << qMakePair(QStringLiteral("start"), m_startDate->text() + QStringLiteral(" 00:00:00"))
                   << qMakePair(QStringLiteral("end"), m_endDate->text() + QStringLiteral(" 23:59:59"));
        }
        m_syncTime = ZORVA::currentDateTime().toString(QLatin1String(kTimeFormat));
        RequestGate* gate = m_isHistory ? m_historyPullGate : m_pullGate;
        m_pullSentOn = gate;
        m_pullSerial = gate->post(ZORVA::Client::formBody(fields));
    }

    if (!found) {
        showFinishedView(QStringLiteral("获取店铺信息失败！"));
        return;
    }
    if (!expired.isEmpty()) {
        stopAnimation();
        m_movieLabel->hide();
        m_tipLabel->setText(expired);
    }
}

void SyncTrade::shopListReplied(const QByteArray& data, int serial)
{
    // Only the list asked for last of each kind counts: a late list for
    // the box neither fills it during a pull nor pulls a second time.
    const bool forBox = m_isLoadShop && serial == m_fillSerial;
    const bool forPull = serial != 0 && serial == m_decideSerial;
    if (!forBox && !forPull)
        return;
    if (forPull)
        m_decideSerial = 0;
    const QJsonObject reply = ZORVA::gui::replyObject(data);
    const QString result = textOf(reply, "RESULT");
    const QJsonObject content = ZORVA::gui::replyData(reply);
    if (result == QLatin1String("success")) {
        QJsonArray shops = content.value(QStringLiteral("SHOPLIST")).toArray();
        decShopInfoAndSync(shops);
    } else {
        // The box runs a loop of its own, in which the dialog may go.
        const QPointer<SyncTrade> alive(this);
        showInfo(result == QLatin1String("error") ? CMessageBox::plainText(textOf(content, "MSG"))
                                                  : QStringLiteral("获取店铺信息失败！"));
        if (alive)
            close();
    }
}

void SyncTrade::pullReplied(const RequestGate* gate, const QByteArray& data, int serial)
{
    if (gate != m_pullSentOn || serial == 0 || serial != m_pullSerial)
        return;
    m_pullSerial = 0;
    const QJsonObject reply = ZORVA::gui::replyObject(data);
    const QString result = textOf(reply, "RESULT");
    const QJsonObject content = ZORVA::gui::replyData(reply);
    if (result == QLatin1String("success")) {
        bool ok = false;
        int count = textOf(content, "COUNT").toInt(&ok);
        if (!ok)
            count = 0;
        if (count > 0)
            m_isNewTrade = true;
        showFinishedView(QStringLiteral("同步完成！<br>") + textOf(content, "MSG").toHtmlEscaped());
        emit notifySyncFinished(m_syncTime, count);
    } else {
        QString tip = QStringLiteral("同步交易失败！");
        if (m_isHistory)
            tip += textOf(content, "MSG").toHtmlEscaped();
        showFinishedView(tip);
    }
}

// Without an answer the progress view would wait for ever.
void SyncTrade::shopListFailed(int serial)
{
    if (serial == 0 || serial != m_decideSerial)
        return;
    m_decideSerial = 0;
    m_pullSerial = 0;
    showFinishedView(QStringLiteral("同步交易失败！"));
}

void SyncTrade::pullFailed(const RequestGate* gate, int serial)
{
    if (gate != m_pullSentOn || serial == 0 || serial != m_pullSerial)
        return;
    m_decideSerial = 0;
    m_pullSerial = 0;
    showFinishedView(QStringLiteral("同步交易失败！"));
}
