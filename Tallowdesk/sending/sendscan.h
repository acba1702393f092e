#ifndef ZORVA_GUI_SENDSCAN_H
#define ZORVA_GUI_SENDSCAN_H

#include "control_base/centerwidgetbase.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {

class CTableWidget;
class RequestGate;

// One trade of the scan page's list reply.
struct scantrade_t
{
    QString state;         // "已验货" or "未验货"
    QString tid;
    QString buyerNick;
    QString receiverName;
    QString province;
    QString city;
    QString district;
    QString address;
    QString waybillNum;
    QString expNetName;
    QString pcFee;         // the courier cost
    QString buyerPostFee;  // the buyer's freight
    QString billId;
    QString expNetId;
    QString provinceId;
    QString cityId;
    QString countyId;
};

// One goods line of a trade.
struct scangoods_t
{
    QString title;
    QString outerId;
    QString skuName;
    QString num;
};

// The scan-to-verify page: a scanned trade or waybill number finds its
// trades and goods; the parcel's weight and courier cost, typed, zero or
// estimated by the web service, are saved with the trade as verified.
class SendScan : public CenterWidgetBase
{
    Q_OBJECT
public:
    explicit SendScan(QWidget* parent);
    ~SendScan() override;

public slots:
    void cellClicked(int row, int column);
    void RefreshBtn_clicked();
    void skipBtn_clicked();
    void ConfirmBtn__clicked();
    void weightCombob_Changed(const QString& text);
    void costCombob_Changed(const QString& text);
    void queryOrder_EnterPressed();
    void ParseJSONofGoods(const QByteArray& data);
    void ParseJSONofExpress(const QByteArray& data);
    void ParseJSONofEstimateWgt(const QByteArray& data);
    void ParseJSONofEstimateCost(const QByteArray& data);
    void costcmbHighlighted(const QString& text);
    void weightcmbHighlighted(const QString& text);
    void CurrentChanged(int index);
    void WgtLoseFocus();

protected:
    void queryList() override;
    void initQueryParams() override;
    void initFilterWidgets() override;

private slots:
    void ParseJSONofSave(const QByteArray& data);
    void recvSaveFailed();

private:
    void buildWidgets();
    void addToExpress();
    void RequestCostEst();
    void showVerifyControls(bool show);
    void hideVerifyButtons();
    void clearScanArea();
    void setModeBoxesToIgnore();
    void setReceiverText(const QString& text);
    void showInfo(const QString& text);
    CTableWidget* currentTable() const;

    QString m_strPcStatus = QStringLiteral("0");
    bool m_bQuery = false;
    bool m_scanTabSwitch = false;  // the scan's list reply is choosing the tab
    QString m_strBillId;
    int m_nCurRow = -1;
    QList<scantrade_t> m_tradeList;
    QList<scangoods_t> m_goodsList;
    // The trade each estimate was asked for: its answer counts for no other.
    QString m_wgtEstimateBillId;
    QString m_costEstimateBillId;

    QLineEdit* m_scanEdit = nullptr;
    QPushButton* m_helpBtn = nullptr;
    QLabel* m_warnLabel = nullptr;
    QLabel* m_receiverLabel = nullptr;
    CTableWidget* m_goodsTable = nullptr;
    QComboBox* m_weightCombo = nullptr;
    QLineEdit* m_weightEdit = nullptr;
    QComboBox* m_costCombo = nullptr;
    QLineEdit* m_costEdit = nullptr;
    QPushButton* m_confirmBtn = nullptr;
    QPushButton* m_skipBtn = nullptr;
    QPushButton* m_checkedBtn = nullptr;
    QTabWidget* m_tabWidget = nullptr;
    CTableWidget* m_uncheckedTable = nullptr;
    CTableWidget* m_checkedTable = nullptr;

    Client::CHttpBase* m_goodsClient = nullptr;
    Client::CHttpBase* m_listClient = nullptr;
    Client::CHttpBase* m_weightClient = nullptr;
    Client::CHttpBase* m_costClient = nullptr;
    Client::CHttpBase* m_saveClient = nullptr;
    RequestGate* m_goodsGate = nullptr;
    RequestGate* m_listGate = nullptr;
    RequestGate* m_weightGate = nullptr;
    RequestGate* m_costGate = nullptr;
    RequestGate* m_saveGate = nullptr;
};

} // namespace gui
} // namespace ZORVA

#endif
