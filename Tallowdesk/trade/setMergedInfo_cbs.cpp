#include "setMergedInfo_cbs.h"

#include "HttpBase/replynumber.h"
#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "public/config/creadconfig.h"

#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExp>
#include <QRegExpValidator>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace ZORVA {
namespace trade {

namespace {
const char kMark[] = "mergeTradeOrderProcessMainAction";
const char kLabelStyle[] = "font-size:12px;font-family:Microsoft YaHei;color:#5a5b5c;";

QLabel* rowLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedHeight(25);
    label->setStyleSheet(QLatin1String(kLabelStyle));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// Appends a non-empty text, with ";" between texts.
void appendJoined(QString* joined, const QString& text)
{
    if (text.isEmpty())
        return;
    if (!joined->isEmpty())
        joined->append(QLatin1Char(';'));
    joined->append(text);
}
} // namespace

SetMergedInfo_CBS::SetMergedInfo_CBS(QJsonArray trades, QWidget* parent)
    : gui::CBaseDialog(parent)
    , m_trades(trades)
{
    setFixedSize(600, 410);
    setWindowTitle(QStringLiteral("请选择合并后交易的收货信息"));

    QString buyerMessages;
    QString memos;
    QStringList receivers;
    double freight = 0.0;
    for (const QJsonValue& value : qAsConst(m_trades)) {
        const QJsonObject trade = value.toObject();
        const auto text = [&trade](const char* key) { return trade.value(QLatin1String(key)).toString(); };
        appendJoined(&buyerMessages, text("BUYER_MESSAGE"));
        appendJoined(&memos, text("SELLER_MEMO"));
        receivers << text("RECEIVER_NAME") + QStringLiteral(",%1").arg(text("RECEIVER_MOBILE"))
                         + QStringLiteral(",%1%2%3%4")
                               .arg(text("RECEIVER_STATE"), text("RECEIVER_CITY"), text("RECEIVER_DISTRICT"),
                                    text("RECEIVER_ADDRESS"))
                         + QStringLiteral(",%1").arg(text("RECEIVER_ZIP"));
        m_tidList << text("TID");
        freight += Client::finiteNumber(text("POST_FEE"));
    }

    auto* messageLabel = new QLabel(this);
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setText(QStringLiteral("买家留言：") + buyerMessages);
    messageLabel->setFixedHeight(50);
    messageLabel->setWordWrap(true);
    messageLabel->setStyleSheet(QLatin1String(kLabelStyle));
    messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_receiverTable = new gui::CTableWidget(false, this);
    m_receiverTable->setObjectName(QStringLiteral("m_receiverTable"));
    m_receiverTable->verticalHeader()->hide();
    m_receiverTable->horizontalHeader()->hide();
    m_receiverTable->setFixedSize(width() - 30, 150);
    m_receiverTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_receiverTable->setColumnCount(2);
    m_receiverTable->horizontalHeader()->setMinimumSectionSize(25);
    m_receiverTable->setColumnWidth(0, 25);
    m_receiverTable->setColumnWidth(1, m_receiverTable->width() - 30);
    m_receiverTable->setRowCount(m_trades.size() + 1);
    m_receiverTable->setSpan(0, 0, 1, 2);
    auto* caption = new QTableWidgetItem(QStringLiteral("合并后收货人："));
    caption->setForeground(QColor(85, 85, 85));
    caption->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_receiverTable->setItem(0, 0, caption);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < receivers.size(); ++i) {
        auto* radio = new QRadioButton(receivers.at(i), m_receiverTable);
        radio->setAccessibleName(m_tidList.at(i));
        radio->setChecked(i == 0);
        group->addButton(radio);
        m_radioButtons.append(radio);
        m_receiverTable->setCellWidget(i + 1, 1, radio);
    }
    m_receiverTable->selectRow(0);

    m_postFeeEdit = new QLineEdit(this);
    m_postFeeEdit->setObjectName(QStringLiteral("m_postFeeEdit"));
    m_postFeeEdit->setFixedSize(40, 25);
    m_postFeeEdit->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("^(([1-9]\\d*(\\.\\d*[1-9])?)|(0\\.\\d*[1-9]))$"), Qt::CaseSensitive), m_postFeeEdit));
    m_postFeeEdit->setText(QString::number(freight, 'f', 2));
    auto* freightRow = new QHBoxLayout;
    freightRow->addWidget(rowLabel(QStringLiteral("客户运费："), this));
    freightRow->addWidget(m_postFeeEdit);
    freightRow->addWidget(rowLabel(QStringLiteral("元"), this));
    freightRow->addStretch();

    m_memoEdit = new QTextEdit(this);
    m_memoEdit->setObjectName(QStringLiteral("m_memoEdit"));
    m_memoEdit->setAcceptRichText(false);
    m_memoEdit->setFixedSize(width() - 100, 60);
    m_memoEdit->setPlainText(memos);
    auto* memoRow = new QHBoxLayout;
    memoRow->addWidget(rowLabel(QStringLiteral("卖家备注："), this));
    memoRow->addWidget(m_memoEdit);
    memoRow->addStretch();

    m_saveButton = new QPushButton(QStringLiteral("确定"), this);
    auto* cancelButton = new QPushButton(QStringLiteral("取消"), this);
    for (QPushButton* button : {m_saveButton, cancelButton}) {
        button->setFixedSize(55, 25);
        button->setCursor(Qt::PointingHandCursor);
    }
    connect(m_saveButton, &QPushButton::clicked, this, &SetMergedInfo_CBS::saveButton_clicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_saveButton);
    buttonRow->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(messageLabel);
    layout->addWidget(m_receiverTable);
    layout->addLayout(freightRow);
    layout->addLayout(memoRow);
    layout->addStretch();
    layout->addLayout(buttonRow);

    m_http = new Client::CHttpBase(this);
    connect(m_http, &Client::CHttpBase::signReadDatas, this, &SetMergedInfo_CBS::recvSignReadDatas);
    connect(m_http, &Client::CHttpBase::signRequestFailed, this, &SetMergedInfo_CBS::recvRequestFailed);
}

SetMergedInfo_CBS::~SetMergedInfo_CBS()
{
    qDebug() << "SetMergedInfo_CBS::~SetMergedInfo_CBS";
    delete m_http;
}

void SetMergedInfo_CBS::saveButton_clicked()
{
    QString chosen;
    for (QRadioButton* radio : qAsConst(m_radioButtons)) {
        if (radio->isChecked())
            chosen = radio->accessibleName();
    }
    const QString content = Client::formBody({{QStringLiteral("tradeTids"), m_tidList.join(QLatin1Char(','))},
                                              {QStringLiteral("selectTid"), chosen},
                                              {QStringLiteral("buyerPost"), m_postFeeEdit->text()},
                                              {QStringLiteral("memo"), m_memoEdit->toPlainText()}});
    // One click merges once: the button waits for the answer.
    m_saveButton->setEnabled(false);
    const QUrl url(config::readConfig::GetInstance()->readConfigWebUrl()
                   + QStringLiteral("/mergeTradeOrderProcessMainAction.aspx"));
    m_http->startRequest(url, content, QString::fromLatin1(kMark));
}

void SetMergedInfo_CBS::recvSignReadDatas(const QByteArray& data, const QString& mark)
{
    if (mark != QLatin1String(kMark))
        return;
    m_saveButton->setEnabled(true);
    const QJsonObject reply = QJsonDocument::fromJson(data).object();
    const QString result = reply.value(QStringLiteral("RESULT")).toString();
    if (result == QLatin1String("success")) {
        emit notifyMergedFinished();
        close();
        return;
    }
    const QString message =
        result == QLatin1String("error")
            ? reply.value(QStringLiteral("DATA")).toObject().value(QStringLiteral("MSG")).toString()
            : QStringLiteral("合并订单失败！");
    gui::showInformation(message, this);
}

void SetMergedInfo_CBS::recvRequestFailed(QString mark)
{
    if (mark == QLatin1String(kMark))
        m_saveButton->setEnabled(true);
}

void SetMergedInfo_CBS::resizeEvent(QResizeEvent* event)
{
    if (m_receiverTable) {
        m_receiverTable->setFixedSize(width() - 30, 150);
        m_receiverTable->setColumnWidth(1, m_receiverTable->width() - 30);
    }
    gui::CBaseDialog::resizeEvent(event);
}

} // namespace trade
} // namespace ZORVA
