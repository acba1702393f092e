#ifndef ZORVA_GUI_SENDSYNC_H
#define ZORVA_GUI_SENDSYNC_H

#include "control_base/centerwidgetbase.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace control_base {
class editdialog;
}
namespace gui {

class CTableWidget;
class RequestGate;

// One trade that waits for its shipment to be confirmed.
struct shiptrade_t
{
    QString result;  // "待同步" when listed
    QString tid;
    QString buyerNick;
    QString receiver;
    QString expNetName;
    QString waybillNum;
    QString payment;  // "在线支付" or "货到付款"
    QString shopName;
    QString created;
    QString id;       // the web service's record id
    QString expNetId;
};

// The shipping page: the trades that wait for shipping confirmation, a
// waybill number bound to a trade from its row, and the confirmation of the
// checked trades with one of three logistics types.
class SendSync : public CenterWidgetBase
{
    Q_OBJECT
public:
    explicit SendSync(QWidget* parent);
    ~SendSync() override;

    // The page size in a query text: what stands between "rows=" and the next "&".
    QString SearchRow(const QString& query);

public slots:
    void cellClicked(int row, int column);
    void resetBtn_clicked();
    void QueryBtn__clicked();
    void MoreBtn__clicked();
    void SyncBtn_clicked();
    void OwnerBtn_clicked();
    void NullBtn_clicked();
    void ParseJSONofShop(const QByteArray& data);
    void ParseJSONofSendingInfo(const QByteArray& data);
    void ParseJSONofSync(const QByteArray& data);
    void ParseJSONofAddBillNum(const QByteArray& data);
    void shopNameComboHighlighted(const QString& text);
    void setEdtContent(const QString& key, QString& text);
    void linkActivated(const QString& link);

protected:
    void showEvent(QShowEvent* event) override;
    void queryList() override;
    void initQueryParams() override;
    void initFilterWidgets() override;

private:
    // A waybill number sent for a trade, by the record id it was sent for.
    struct BillNumEntry
    {
        QString id;
        QString number;
    };

    void buildWidgets();
    void sendList(const QString& content);
    void requestAddBillNum(const QString& number);
    void fillShopCombo();
    void fillTable();
    void fillRow(const shiptrade_t& trade, int row);
    QString linkText(const QString& waybillNum, int row) const;
    // Checks the checked trades against a logistics type and ships those that pass.
    void shipChecked(const QString& type, bool needsWaybill, bool refusesCashOnDelivery);
    void requestMakeShip(const QString& ids, const QString& type);
    void showSyncResult(const QString& id, const QString& text);
    void setShipButtonsEnabled(bool enabled);

    QList<QPair<QString, QString>> m_shopList;
    QList<shiptrade_t> m_tradeList;
    QString m_strEditId;
    QString m_strEditNetId;
    QMap<QString, int> m_syncRowMap;
    QHash<int, BillNumEntry> m_billNumEntries;  // sent, not answered yet
    BillNumEntry m_answeredEntry;               // the one the reply being read answers

    QComboBox* m_shopCombo = nullptr;
    QLineEdit* m_tidEdit = nullptr;
    QLineEdit* m_billNumEdit = nullptr;
    QPushButton* m_QueryBtn = nullptr;
    QPushButton* m_ResetBtn = nullptr;
    QPushButton* m_MoreBtn = nullptr;
    QLabel* m_recNameLabel = nullptr;
    QLineEdit* m_recNameEdit = nullptr;
    QLabel* m_buyerNickLabel = nullptr;
    QLineEdit* m_buyerNickEdit = nullptr;
    QLabel* m_payTypeLabel = nullptr;
    QComboBox* m_payTypeCombo = nullptr;
    QPushButton* m_OwnerBtn = nullptr;
    QPushButton* m_SyncBtn = nullptr;
    QPushButton* m_NullBtn = nullptr;
    CTableWidget* m_tableWidget = nullptr;

    QString m_strShopId;
    QString m_strTid;
    QString m_strRecName;
    QString m_strOrderNum;
    QString m_strBuyerNick;
    QString m_strPayMentType;

    control_base::editdialog* m_editDialog = nullptr;
    Client::CHttpBase* m_shopClient = nullptr;
    Client::CHttpBase* m_listClient = nullptr;
    Client::CHttpBase* m_syncClient = nullptr;
    Client::CHttpBase* m_billNumClient = nullptr;
    RequestGate* m_shopGate = nullptr;
    RequestGate* m_listGate = nullptr;
    RequestGate* m_syncGate = nullptr;
    RequestGate* m_billNumGate = nullptr;
};

} // namespace gui
} // namespace ZORVA

#endif
