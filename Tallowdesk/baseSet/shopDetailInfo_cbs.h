#ifndef ZORVA_GUI_SHOPDETAILINFO_CBS_H
#define ZORVA_GUI_SHOPDETAILINFO_CBS_H

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QWidget>

class QPushButton;
class QTabWidget;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {

class CTableWidget;
class RequestGate;

// The shops page's side panel: the chosen shop's default sending and return
// addresses and its sub-accounts, as the web service reports them, each tab
// with its "刷新".
class ShopDetailInfo_CBS : public QWidget
{
    Q_OBJECT
public:
    explicit ShopDetailInfo_CBS(QWidget* parent = nullptr);
    ~ShopDetailInfo_CBS() override;

    // Shows another shop: its addresses and sub-accounts are asked for, and
    // answers still on their way for the shop before are dropped.
    void setShopInfo(QString shopId, QString sellerNick);
    void loadShopAddressInfo(QJsonArray& list);
    void loadSubUserInfo(QJsonArray& list);
    void clearShopAddressInfo();

    QString shopId() const { return m_shopId; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void refreshBtn_page_1_clicked();
    void refreshBtn_page_2_clicked();
    void recvAddresses(const QByteArray& data);
    void recvSubUsers(const QByteArray& data);
    void recvSynced(const QByteArray& data);
    void recvSyncFailed();

private:
    void postAddresses();
    void postSubUsers();
    void showMessage(const QString& text);
    void clearSubUsers();
    void writeAddress(CTableWidget* table, const QJsonObject& record);
    static void clearAddress(CTableWidget* table);

    bool m_refreshed = false;
    QTabWidget* m_tabWidget = nullptr;
    QString m_shopId;
    QString m_sellerNick;
    Client::CHttpBase* m_client = nullptr;
    CTableWidget* m_sendAddrTable = nullptr;
    CTableWidget* m_returnAddrTable = nullptr;
    CTableWidget* m_subUserTable = nullptr;
    QPushButton* m_syncBtn = nullptr;
    RequestGate* m_addressGate = nullptr;
    RequestGate* m_subUserGate = nullptr;
    RequestGate* m_syncGate = nullptr;
};

} // namespace gui
} // namespace ZORVA

#endif
