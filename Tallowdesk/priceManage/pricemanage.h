#ifndef ZORVA_GUI_PRICEMANAGE_H
#define ZORVA_GUI_PRICEMANAGE_H

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {

class PriceTree;
class RequestGate;
class SetPrice_CBS;

// "我的运价": the company's courier networks and sites in a combo, the rate
// of every destination of the chosen one in the region tree, and the rate
// editor for the checked destinations ("设置运价") or for one row's rate (its
// links). A saved rate is shown on the rows it was saved for when the rate
// list comes again, without rebuilding the tree.
class PriceManage : public QWidget
{
    Q_OBJECT
public:
    explicit PriceManage(QWidget* parent);
    ~PriceManage() override;

public slots:
    void recvRefreshPage();
    void initializationPage();

private slots:
    void setPriceBtn_clicked();
    void openTreeWidgetLink(const QString& link);
    void netSelectChanged(int index);
    void recvNetSiteList(const QByteArray& data, int serial);
    void recvPriceList(const QByteArray& data, int serial);
    void recvPriceListFailed(int serial);
    void recvUpdatePriceInfo(long rowId, QStringList cityIdList, QJsonObject priceInfo);
    void recvPriceSavedUnread();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void requestNetSiteList();
    void requestPriceList();
    void parseNetSiteList(const QJsonObject& data);
    void openEditor(SetPrice_CBS* editor);
    bool refuseWithoutNetwork();

    QLabel* m_lineLabel;
    QComboBox* m_netCombo;
    QPushButton* m_setPriceButton;
    QLineEdit* m_searchEdit;
    QPushButton* m_searchButton;
    QTreeWidget* m_treeWidget;
    QListWidget* m_searchList;
    PriceTree* m_priceTree;
    QStringList m_checkedCityIds;
    QString m_expCoId;
    QString m_listExpCoId;  // the network the rate list on its way is for
    Client::CHttpBase* m_webClient;
    RequestGate* m_netGate;
    RequestGate* m_rateGate;
};

} // namespace gui
} // namespace ZORVA

#endif
