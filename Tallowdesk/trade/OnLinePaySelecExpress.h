#ifndef ZORVA_TRADE_ONLINEPAYSELECEXPRESS_H
#define ZORVA_TRADE_ONLINEPAYSELECEXPRESS_H

#include "control_base/centerwidgetbase.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QString>

class QPushButton;
class QTableWidgetItem;
class Ui_OnLinePaySelecExpress;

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

class RichTextDelegate;
class exhangematerial;
class expdetail;
class selectexp;
class setWeightToolTipDlg;

// Courier choice for online-paid trades: the trades sent on from the pending
// trades, a page at a time, get a courier (by hand, by destination area or
// by freight price), an estimated weight and a packing material, and go back
// to the pending trades or on to the waybill print queue.
class OnLinePaySelecExpress : public gui::CenterWidgetBase
{
    Q_OBJECT
public:
    explicit OnLinePaySelecExpress(QWidget* parent = nullptr);
    ~OnLinePaySelecExpress() override;

signals:
    void sigSetWightChangePage(int page);

public slots:
    void slotReadNumber(QByteArray data);
    void cellClicked(int row, int column);
    void slotUndoToSendTrad();
    void slotUndoToSendTradHttp(QByteArray data);
    void slotPointExpress();
    void slotAeraExpress();
    void slotPriceExpress();
    void slotSelexpfinished();
    void slotGoPrint();
    void slotQueryBtn();
    void slotResetBtn();
    void slotSelctMaterBtn();
    void slotWeightSetBtn();
    void recvWinSizeChange(int width, int height);
    void slotitemClicked(QTableWidgetItem* item);
    void slotChangeExpress();
    void slotCheckChooseExpress(QByteArray data);
    void slotParityChooseExpress(QByteArray data);
    void slotSelectExpByArea(QByteArray data);
    void slotNotifyChangePage(int page);
    void slotOkWeight();
    void slotRetund();
    void slotGoSetWeight(QWidget* box, QString text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    void queryList() override;
    void initQueryParams() override;
    void initFilterWidgets() override;
    void afterShowQuery() override;

private slots:
    void actionReplyArrived(const QByteArray& data);
    void requestFailed();

private:
    void setUpWidgets();
    void loadList(const QJsonObject& data);
    void refillShopCombo();
    QString chosenTradeIds();
    bool confirmRefundTrades();
    // Sets the action waiting behind the refund question and runs it when
    // no question is needed.
    void startAction(int action);
    void runPendingAction();
    bool allChosenHaveCourier() const;
    void pointExpress();
    void requestMatchByArea();
    void requestExpressCheck();
    void requestAutoMatch();
    void requestMoveToPrint();
    setWeightToolTipDlg* tipDialog();
    Client::CHttpBase* actionClient(Client::CHttpBase** client, QPushButton* button);
    void post(Client::CHttpBase* client, const QString& action, const QString& content);
    void updateActionButtons();
    void placePanel(int panelWidth);

    Ui_OnLinePaySelecExpress* m_ui = nullptr;
    gui::CTableWidget* m_tableWidget = nullptr;
    RichTextDelegate* m_cellDelegate = nullptr;
    Client::CHttpBase* m_listClient = nullptr;
    Client::CHttpBase* m_matchClient = nullptr;
    Client::CHttpBase* m_recallClient = nullptr;
    Client::CHttpBase* m_printClient = nullptr;
    Client::CHttpBase* m_weightClient = nullptr;
    Client::CHttpBase* m_areaClient = nullptr;
    Client::CHttpBase* m_checkClient = nullptr;
    QJsonArray m_orderList;
    QJsonArray m_shipCmpList;
    QString m_sendWareHouseId;
    QMap<int, int> m_refundRows;
    gui::FloatingWidgetBase* m_floatingPanel = nullptr;
    expdetail* m_expDetail = nullptr;
    setWeightToolTipDlg* m_tipDlg = nullptr;
    int m_weightCountPending = 0;
    int m_pendingAction = 0;
    int m_autoSelectDone = 0;

    // Only the list request sent last fills the table.
    gui::RequestGate* m_listGate = nullptr;
    // The button of each action client; a button waits while any of its
    // clients has a request on its way.
    QHash<Client::CHttpBase*, QPushButton*> m_buttonOf;
    QHash<Client::CHttpBase*, int> m_inFlight;
    QPointer<exhangematerial> m_materialDialog;  // the packing-material dialog last opened
    QPointer<selectexp> m_courierDialog;         // the change-courier dialog last opened
};

} // namespace trade
} // namespace ZORVA

#endif
