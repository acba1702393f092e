#ifndef ZORVA_GUI_SIGNSENDINFO_H
#define ZORVA_GUI_SIGNSENDINFO_H

#include "control_base/firstlistpage.h"

#include <QHash>
#include <QPointer>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ZORVA {
namespace gui {

class CSignSendOperator;

// The first shipping confirmation: the trades of "trade" with the courier
// and receiver of "trade_info", six filters, and the ticked trades confirmed
// to the marketplace by one of three kinds of send, each result shown in the
// list.
class CSignSendInfo : public QWidget
{
    Q_OBJECT
public:
    // One listed trade.
    struct _SignSendTableData_
    {
        QString strTid;
        QString strPaymentType;   // "1" paid online, "0" cash on delivery
        QString strShoppingMark;  // "-1" not sent, "0" failed, else sent
        QString strBuyerNick;
        QString strTitle;         // the shop's name
        QString strCreated;
        QString strExpressNum;
        QString strExpressNet;
        QString strReceiverName;
        QString strSellerNick;
        QString strSession;       // the shop's token, in the send map only
    };
    using RecordMap = std::map<int, _SignSendTableData_>;

    explicit CSignSendInfo(QWidget* parent);
    ~CSignSendInfo() override;

    // Every trade of "trade", without filters.
    void LoadAllTrades();

    const RecordMap& rowMap() const { return m_rowMap; }
    const RecordMap& sendMap() const { return m_sendMap; }
    const QStringList& sendTids() const { return m_sendTids; }

private slots:
    void BtnQuery();
    void BtnReset();
    void BtnSelfSend();
    void BtnOnlineSend();
    void BtnNoLogisSend();
    void SignSendToTaoBao(int SignType);
    void ClickedTableCell(int row, int column);
    void SignSendRecvErrorInfo(QString strTid, QString error, bool isSuccess);
    void loadOnlineSendFinished(QString strTid, bool isSuccess);
    void loadOfflineSendFinished(QString strTid, bool isSuccess);
    void loadDummySendFinished(QString strTid, bool isSuccess);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // False when a shop's authorisation could not be read: nothing is sent then.
    bool CollectCheckedTrades();
    void ModifyTradeDataForSignSend(QString strTid, bool isSuccess);
    // Lists every trade; false, the list left empty, when they could not be read.
    bool listAllTrades();
    void ShowMessageDialog(const QString& title, const QString& text);
    // The first "trade_info" row of every trade, read at once.
    // read set false (never true) when the rows could not be read.
    QHash<QString, QSqlRecord> tradeInfoRows(bool* read) const;
    _SignSendTableData_ readTrade(const QSqlRecord& trade, const QHash<QString, QSqlRecord>& infos) const;
    void fillRow(int row, const _SignSendTableData_& record);
    void setSending(bool sending);
    void showWholeTradeIds();

    QComboBox* m_shopCombo;
    QLineEdit* m_tidEdit;
    QLineEdit* m_waybillEdit;
    QLineEdit* m_receiverEdit;
    QLineEdit* m_buyerNickEdit;
    QComboBox* m_paymentCombo;
    QTableWidget* m_table;
    QPushButton* m_queryBtn;
    QPushButton* m_resetBtn;
    QList<QPushButton*> m_sendButtons;
    QPointer<CSignSendOperator> m_operator;
    QStringList m_sendTids;
    RecordMap m_rowMap;
    RecordMap m_sendMap;
    FirstListPage::ActionTells m_sendTells;  // of the batch under way
};

} // namespace gui
} // namespace ZORVA

#endif
