#ifndef ZORVA_TRADE_CASHONDELIVERYSELEXP_H
#define ZORVA_TRADE_CASHONDELIVERYSELEXP_H

#include "HttpBase/formbody.h"
#include "control_base/centerwidgetbase.h"

#include <QByteArray>
#include <QMap>
#include <QString>

class QJsonObject;
class Ui_cashondeliveryselexp;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class CTableWidget;
class FloatingWidgetBase;
class RequestGate;
}

namespace trade {

class exhangematerial;
class expdetail;
class selectexponcash;

// One listed cash-on-delivery trade, every field the text of its list key.
struct zorva_codtradeinfo_t
{
    QString hasBuyerMessage;   // "HAS_BUYER_MESSAGE"
    QString addressErrorFlag;  // "ADDRESS_ERROR_FLAG"
    QString hasSellerMemo;     // "HAS_SELLER_MEMO"
    QString hasRefund;         // "HAS_REFUND"
    QString tid;               // "TID"
    QString receiverState;     // "RECEIVER_STATE"
    QString receiverCity;      // "RECEIVER_CITY"
    QString payment;           // "PAYMENT"
    QString tradeWeight;       // "TRADE_WEIGHT"
    QString shippingType;      // "SHIPPING_TYPE", as its caption
    QString expNetName;        // "EXP_NET_NAME", empty while no courier is chosen
    QString expressFee;        // "EXPRESS_FEE"
    QString shopName;          // "SHOP_NAME"
    QString id;                // "ID", the key the requests send
    QString sendWarehouseId;   // "SEND_WAREHOUSE_ID"
};

// Courier choice for cash-on-delivery trades: the trades sent on from the
// pending trades get a courier by hand, an estimated weight and a packing
// material, and go back to the pending trades or on to the print queue.
class cashondeliveryselexp : public gui::CenterWidgetBase
{
    Q_OBJECT
public:
    explicit cashondeliveryselexp(QWidget* parent = nullptr);
    ~cashondeliveryselexp() override;

    static QString shippingTypeToText(const QString& type);
    static QString shippingTextToType(const QString& text);
    static QString warningText(const zorva_codtradeinfo_t& info);

signals:
    void sigNotifyChangePage(int index);

public slots:
    void cellClicked(int row, int column);
    void QueryBtn_clicked();
    void resetBtn_clicked();
    void undoBtn_clicked();
    void selmaterialBtn_clicked();
    void estweightBtn_clicked();
    void selexpBtn_clicked();
    void goprintBtn_clicked();
    void ParseJSONofShopList(const QByteArray& data);
    void ParseJSONofExpInfo(const QByteArray& data);
    void ParseJSONofWeight(const QByteArray& data);
    void ParseSuccess(const QByteArray& data);
    void selexpfinished();
    void messageBoxBtnClicked(QWidget* box, QString text);
    void recvWinSizeChange(int width, int height);
    void EditWarning(bool bHasMemo);
    void EditRecAddr(const QString& strState, const QString& strCity);
    void EditExp(const QString& strExp);
    void ConfirmInfoBtn_clicked(QWidget* box, QString text);
    void GoSetWeight(QWidget* box, QString text);
    void GoSelExp(QWidget* box, QString text);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void queryList() override;
    void initQueryParams() override;
    void initFilterWidgets() override;

private slots:
    void panelDetailArrived(const QByteArray& data);
    void actionFailed();
    void weightFailed();

private:
    void initTable();
    void initStatusCombo();
    void resetConditionWidgets();
    void clearQueryConditions();
    void queryShopList();
    void postList(const QString& content);
    // The stored search, as every list request sends it after the paging.
    Client::FormFields conditionFields() const;
    void resetTableRows(int rows);
    void fillTradeRow(int row, const zorva_codtradeinfo_t& info);
    void setBadge(int row, const QString& badges, Qt::Alignment alignment);
    void showInPanel(const QString& tradeId);
    // Rows listing the trade, in row order.
    QList<int> rowsOf(const QString& tradeId) const;
    QString tickedTradeIds() const;
    QString SearchRow(const QString& text) const;
    bool tickedHaveRefund() const;
    void openCourierDialog(bool fixSize);
    void requestMoveToPrint();
    void postAction(const QString& action, const QString& content, int kind);
    void placePanel(int panelWidth);
    QString rowId(int row) const;

    Ui_cashondeliveryselexp* ui = nullptr;
    gui::CTableWidget* m_table = nullptr;

    QString m_shopId;
    QString m_tids;
    QString m_receiverCountyId;
    QString m_shippingText;
    QString m_matchexpMark;
    QString m_expNetId;
    QString m_beginTime;
    QString m_endTime;

    int m_currentRow = 0;
    QString m_undoIds;
    QString m_sendWarehouseId;
    QMap<QString, zorva_codtradeinfo_t> m_tradeInfos;

    Client::CHttpBase* m_shopClient = nullptr;
    Client::CHttpBase* m_listClient = nullptr;
    Client::CHttpBase* m_actionClient = nullptr;
    Client::CHttpBase* m_weightClient = nullptr;
    exhangematerial* m_materialDlg = nullptr;
    selectexponcash* m_selectExpDlg = nullptr;
    expdetail* m_detail = nullptr;
    gui::FloatingWidgetBase* m_floatingPanel = nullptr;

    // Only the list request sent last fills the table.
    gui::RequestGate* m_listGate = nullptr;
    // The trade last handed to the panel, and the trade whose detail the
    // panel has on screen: its memo and address changes speak of that one.
    QString m_panelTradeId;
    QString m_shownTradeId;
    // The action waiting for its reply (undo or move to print), 0 for none.
    int m_actionKind = 0;
};

} // namespace trade
} // namespace ZORVA

#endif
