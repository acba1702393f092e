#ifndef ZORVA_BASESET_ADDRESSMANAGE_H
#define ZORVA_BASESET_ADDRESSMANAGE_H

#include "baseSet/addressresult.h"
#include "control_base/firstlistpage.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QSqlRecord;
class QTableWidget;

namespace ZORVA {
namespace gui {

// The shops' sender addresses: listed from "address_result", synchronised
// with the marketplace's address books shop by shop, removed there, added or
// edited through AddShopAddress.
class AddressManage : public QWidget
{
    Q_OBJECT
public:
    explicit AddressManage(QWidget* parent = nullptr);
    ~AddressManage() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

public slots:
    void loadTradeInfoFinished();
    void searchBtn_clicked();
    void deleteBtn_clicked();
    void syncAdressBtn_clicked();
    void addAdressBtn_clicked();
    void cellClicked(int row, int column);
    void openLink(QString link);
    void slot_replyFinished(QNetworkReply* reply);
    void recvAddAdressFinished();

private:
    enum RequestKind { AddKind = 0, RemoveKind = 1, SyncKind = 2 };

    void loadAllShopAddress();
    // Lists the addresses of the shop chosen; false when they could not be read.
    bool listChosenShop();
    void fillTable(const QList<QSqlRecord>& rows);
    void sizeColumns();
    void editShopAddress(const QString& contactId);
    void setDefaultShopAddress(const QString& contactId);
    baseSet::AddressResultTable::Stored saveShopAddrInfo(const QByteArray& body);
    void downloadShopAddrInfo(const QString& session);
    void deleteShopAddress(const QString& contactId, const QString& session);
    void startRequest(const QString& method, const QString& session, const QList<QPair<QString, QString>>& own,
                      const QString& mark, int kind);
    void advanceSync();
    // The shop's authorisation; a store that could not be read is told.
    QString sessionOfShop(const QString& shopTitle);

    int m_syncIndex = 0;
    int m_syncRun = 0;
    int m_pendingRemovals = 0;
    QComboBox* m_shopCombo = nullptr;
    QTableWidget* m_addressTable = nullptr;
    QPushButton* m_deleteBtn = nullptr;
    QStringList m_syncNicks;
    QStringList m_syncSessions;
    FirstListPage::ActionTells m_syncTells;     // of the sync run
    FirstListPage::ActionTells m_removalTells;  // of the removals of one press
    QNetworkAccessManager* m_networkManager = nullptr;
};

} // namespace gui
} // namespace ZORVA

#endif
