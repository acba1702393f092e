#ifndef ZORVA_TRADE_PENDINGTRADEDETAIL_CBS_H
#define ZORVA_TRADE_PENDINGTRADEDETAIL_CBS_H

#include "HttpBase/formbody.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

class QDialog;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class CAddressEdit;
class CTableWidget;
class RequestGate;
}

namespace trade {

class SetMaterial_CBS;

// Detail of one pending trade in three tabs (trade and logistics, goods and
// packing material, operation log), with in-place edits of the receiver and
// the seller memo and the choice of the packing material.
class PendingTradeDetail_CBS : public QWidget
{
    Q_OBJECT
public:
    explicit PendingTradeDetail_CBS(QWidget* parent = nullptr);
    ~PendingTradeDetail_CBS() override;

    void queryTradeDetail(const QString& expressBillId, const QString& created);
    QString expressBillId() const;

signals:
    void notifyRefreshPage();

public slots:
    void recvSelectMaterial(QString materialId);
    void linkActivated(const QString& link);
    void materialLinkActivated(const QString& link);
    void boxOkBtn_1_clicked();
    void boxOkBtn_2_clicked();
    void boxCancelBtn_1_clicked();
    void msgLinkActivated(const QString& link);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void detailReplied(const QByteArray& data);
    void logReplied(const QByteArray& data);
    void detailFailed();
    // A save's answer or failure counts only while its trade is on screen.
    void saveReplied(const gui::RequestGate* gate, int serial, const QByteArray& data);
    void saveFailed(const gui::RequestGate* gate, int serial);
    bool saveIsForTheTradeShown(const gui::RequestGate* gate, int serial);
    gui::RequestGate* saveGate(const char* action);

private:
    void initTradeInfoTab(QWidget* page);
    void initGoodsTab(QWidget* page);
    void initLogTab(QWidget* page);
    void initEditDialogs();
    void showTradeInfo(const QJsonArray& orders);
    void showItemList(const QJsonArray& items);
    void showMaterialList(const QJsonArray& materials);
    void showLogList(const QJsonArray& logs);
    QString elidedLabelText(QObject* object);

    bool editSellerMemo(const QString& memo);
    bool editReceiverName(const QString& name);
    bool editReceiverMobile(const QString& mobile);
    bool editReceiverZip(const QString& zip);
    bool editReceiverAddress(const QString& address);
    bool acceptedInput(const QString& pattern, const QString& text, const QString& refusal);

    QString record(const char* key) const;
    QString areaText() const;
    void clearDisplay();
    void setMaterialLink(bool change);
    void setEditsEnabled(bool enabled);
    void sendSave(gui::RequestGate* gate, const Client::FormFields& fields);
    void postLogQuery();
    void showMessage(const QString& text);
    static void placeDialog(QWidget* dialog, const QPoint& offset);

    QString m_expressBillId;
    QString m_created;
    QTabWidget* m_tabWidget = nullptr;
    QWidget* m_tradePage = nullptr;
    QWidget* m_goodsPage = nullptr;
    QWidget* m_logPage = nullptr;
    QLabel* m_shopLabel = nullptr;
    QLabel* m_tidLabel = nullptr;
    QLabel* m_createdLabel = nullptr;
    QLabel* m_payTimeLabel = nullptr;
    QLabel* m_buyerNickLabel = nullptr;
    QLabel* m_buyerMessageLabel = nullptr;
    QLabel* m_sellerMemoLabel = nullptr;
    QLabel* m_paymentLabel = nullptr;
    QLabel* m_receiverNameLabel = nullptr;
    QLabel* m_receiverMobileLabel = nullptr;
    QLabel* m_receiverZipLabel = nullptr;
    QLabel* m_receiverAddressLabel = nullptr;
    QLabel* m_logisticsLabel = nullptr;
    QLabel* m_materialLabel = nullptr;
    gui::CTableWidget* m_goodsTable = nullptr;
    gui::CTableWidget* m_materialTable = nullptr;
    gui::CTableWidget* m_logTable = nullptr;
    Client::CHttpBase* m_http = nullptr;
    QJsonObject m_tradeInfo;
    QDialog* m_editDialog = nullptr;
    QLineEdit* m_editLine = nullptr;
    QDialog* m_addressDialog = nullptr;
    gui::CAddressEdit* m_areaEdit = nullptr;
    QLineEdit* m_addressLine = nullptr;

    // Detail and log replies count only for the latest detail query.
    gui::RequestGate* m_detailGate = nullptr;
    gui::RequestGate* m_logGate = nullptr;
    // The saves, and the trade each save on its way was made for.
    gui::RequestGate* m_editGate = nullptr;
    gui::RequestGate* m_materialGate = nullptr;
    QHash<QPair<const gui::RequestGate*, int>, QString> m_saveTrades;
    // A save is on its way or the trade is being reloaded after it: edits
    // wait, so none is built from the record as it was before the save.
    bool m_savePending = false;
    QPointer<SetMaterial_CBS> m_picker;
};

} // namespace trade
} // namespace ZORVA

#endif
