#ifndef ZORVA_TRADE_PENDINGTRADE_CBS_H
#define ZORVA_TRADE_PENDINGTRADE_CBS_H

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRegExpValidator;
class QTabWidget;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
class CAddressEdit;
class CDateEdit;
class CLineEdit;
class CTableWidget;
class FloatingWidgetBase;
}

namespace trade {

class PendingTradeDetail_CBS;
class RichTextDelegate;

// One tab of the pending-trades page: the paid trades of one kind (0 online
// payment, 1 cash on delivery, 2 suspended) a page at a time, with filters,
// actions and the detail of the chosen trade in a side panel.
class PendingTradeBase_CBS : public QWidget
{
    Q_OBJECT
public:
    explicit PendingTradeBase_CBS(int mode, QWidget* parent = nullptr);
    ~PendingTradeBase_CBS() override;

    void queryTradeList(const QString& postData);
    void requestShopList();
    void fillShopCombo(const QJsonArray& shops);
    void fillTradeList(const QJsonObject& data);

signals:
    void notifyRefreshPage();

public slots:
    void recvRefreshPage();
    void initializationPage();
    void searchBtn_clicked();
    void resetBtn_clicked();
    void moreButton_clicked();
    void mergeBtn_clicked();
    void suspendedBtn_clicked();
    void recoveryBtn_clicked();
    void cancelBtn_clicked();
    void SelectExpBtn_clicked();
    void startPageBtn_clicked();
    void prePageBtn_clicked();
    void nextPageBtn_clicked();
    void endPageBtn_clicked();
    void pageNumComboChanged(const QString& size);
    void shopNameComboHighlighted(const QString& shopName);
    void recvCellPressed(int row, int column);
    void recvCellClicked(int row, int column);
    // A reply, matched by its gate, to the request of the named action.
    void recvSignReadDatas(const QByteArray& data, const QString& strMark);
    void recvWinSizeChange(int width, int height);
    void SelectExpMess_clicked(QWidget* box, QString text);
    void recvMergedFinished();
    void msgLinkActivated(QString link);
    void startTimeChanged(QString text);
    void endTimeChanged(QString text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void recvRequestFailed(QString action);

private:
    // What the actions read of a ticked row.
    struct ChosenRow
    {
        QString id;
        QString tid;
        QString refund;
        QString shop;
        QString receiver;
        QString buyer;
        QString address;
        bool merged = false;
    };

    void buildFilters();
    void buildActions();
    void buildPagingBar();
    QList<ChosenRow> chosenRows() const;
    void sendAction(const QString& action, const QString& idField, const QStringList& ids);
    // Sends the action for the ticked trades (the merged ones only, when
    // asked), or says that none is ticked.
    void sendForChosen(const QString& action, bool mergedOnly, const QString& noneChosen);
    void showMessage(const QString& text);
    void updateCaption();
    bool datesInOrder(const QString& start, const QString& end) const;

    int m_mode = 0;
    int m_curPage = 1;
    int m_totalPage = 0;
    int m_totalCount = 0;
    bool m_isSearched = false;
    QString m_postData;
    QString m_currentTradeId;
    QJsonArray m_orderList;
    QString m_selectExpIds;

    // List and shop replies count only for the latest query of their kind;
    // each action has a gate of its own.
    gui::RequestGate* m_listGate = nullptr;
    gui::RequestGate* m_shopGate = nullptr;
    QHash<QString, gui::RequestGate*> m_actionGates;

    QComboBox* m_shopNameCombo = nullptr;
    QLineEdit* m_tidEdit = nullptr;
    QLineEdit* m_buyerNickEdit = nullptr;
    gui::CDateEdit* m_startDateEdit = nullptr;
    gui::CDateEdit* m_endDateEdit = nullptr;
    QPushButton* m_moreButton = nullptr;
    QWidget* m_morePanel = nullptr;
    QLineEdit* m_receiverNameEdit = nullptr;
    gui::CLineEdit* m_receiverMobileEdit = nullptr;
    gui::CAddressEdit* m_areaEdit = nullptr;
    QLineEdit* m_minFeeEdit = nullptr;
    QLineEdit* m_maxFeeEdit = nullptr;
    QCheckBox* m_mergedCheck = nullptr;
    QCheckBox* m_mergeableCheck = nullptr;
    QCheckBox* m_buyerMessageCheck = nullptr;
    QCheckBox* m_sellerMemoCheck = nullptr;
    QCheckBox* m_addressErrorCheck = nullptr;
    QCheckBox* m_refundCheck = nullptr;
    QLabel* m_separator = nullptr;
    QPushButton* m_mergeBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    QPushButton* m_suspendedBtn = nullptr;
    QPushButton* m_selectExpBtn = nullptr;
    QPushButton* m_recoveryBtn = nullptr;
    QLabel* m_tradeCountLabel = nullptr;
    gui::CTableWidget* m_table = nullptr;
    RichTextDelegate* m_cellDelegate = nullptr;
    QLineEdit* m_pageEdit = nullptr;
    QLabel* m_pageCountLabel = nullptr;
    QComboBox* m_pageNumCombo = nullptr;
    QLabel* m_footerLabel = nullptr;
    QRegExpValidator* m_digitsValidator = nullptr;
    QRegExpValidator* m_moneyValidator = nullptr;
    // The button of each action, disabled while its request is on its way.
    QHash<QString, QPushButton*> m_actionButtons;

    Client::CHttpBase* m_webClient = nullptr;
    PendingTradeDetail_CBS* m_detail = nullptr;
    gui::FloatingWidgetBase* m_floatingWidget = nullptr;
};

// The pending-trades page: the tabs "在线支付", "货到付款" and "暂缓发货".
class PendingTrade_CBS : public QWidget
{
    Q_OBJECT
public:
    explicit PendingTrade_CBS(QWidget* parent = nullptr);

signals:
    void initializationPage();
    void notifyRefreshPage();

public slots:
    void recvChangeTabIndex(int index);
    void pageTitleChanged(const QString& title);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabWidget* m_tabWidget = nullptr;
    PendingTradeBase_CBS* m_onlineTab = nullptr;
    PendingTradeBase_CBS* m_codTab = nullptr;
    PendingTradeBase_CBS* m_suspendTab = nullptr;
};

} // namespace trade
} // namespace ZORVA

#endif
