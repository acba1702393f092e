#ifndef ZORVA_PRINT_PRINTEXPRESS_CBS_H
#define ZORVA_PRINT_PRINTEXPRESS_CBS_H

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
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
namespace printExp {
class togetexp;
}

namespace Print {

class ConfigExpressList;
class QuireFold;

// One tab of the waybill print queue: the trades of one payment type that
// wait for their waybills, with print-state and courier filters, the
// waybill-number actions, the revoke to courier choice and the print road
// through the print library's print-run window.
class PrintExpressBase_CBS : public QWidget
{
    Q_OBJECT
public:
    PrintExpressBase_CBS(QString account, int payType, QWidget* parent);
    ~PrintExpressBase_CBS() override;

    void updateExpressInfo(QJsonArray& list);

signals:
    void notifyUpdateExpressInfo(QJsonArray& jaExpressList);

public slots:
    void recvRefreshPage();
    void initializationPage();

    void expNetListItemClicked(QListWidgetItem* item);
    void searchBtn_clicked();
    void resetBtn_clicked();
    void printBtn_all_clicked();
    void printBtn_no_clicked();
    void printBtn_ok_clicked();
    void revokeBtn_clicked();
    void associateBtn_clicked();
    void getElecNumBtn_clicked();
    void cancelBtn_clicked();
    void printListBtn_clicked();
    void setTempBtn_clicked();
    void cellClicked(int row, int column);
    // A reply, matched by its gate, to the named action; the count asked for
    // after a move comes as "countPrintByMoveToChange".
    void recvSignReadDatas(QByteArray data, QString strMark);
    void sendSreachRequest();
    void checkPrinterState(QWidget* object, QString printerName);
    void recvPrintWindowClose(QWidget* object);
    void recvNotifyPrintState(QWidget* object, QString tradeID, int state, int type);
    void GoRecordBtn_clciked();
    void startPageBtn_clicked();
    void prePageBtn_clicked();
    void nextPageBtn_clicked();
    void endPageBtn_clicked();
    void pageNumComboChanged(QString number);
    void recvSaveTemplate(QString data, int type);
    void shopNameComboHighlighted(QString shopName);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void requestPrintCounts(bool afterMove);
    void requestShopList();
    void sendFirstPageRequest();
    void sendListQuery(bool allFields);
    int post(const char* action, const QString& body);
    void requestFailed(const QString& action, int serial);
    void keepNumberDialog(QDialog* dialog);
    void fillShopCombo(const QJsonArray& shops);
    void updatePrintCounts(const QJsonObject& data);
    void refreshStateButtons();
    void fillExpNetList(QJsonArray counts);
    void fillTradeTable(const QJsonArray& items);
    void selectStateButton(int index);
    void choosePrintState(int index, const QString& mark, const QJsonArray& counts);
    void setColumnWidths();

    void checkMoveToChange(QJsonObject& data);
    void requestMoveToChange();
    void requestElecServiceInfo(QJsonArray trades);
    void openElecNumDialog(const QJsonObject& data);
    // The ticked rows' records of one courier (and, for a reserve, one
    // shop); false after a refusal, which has been shown.
    bool chooseTrades(bool associate);

    // One press of "打印快递单": what it chose, carried from its print-data
    // request through the pick-up state to its own print-run window.
    struct PrintAttempt
    {
        QString ids;
        QString netId;
        QString billType;
        QString courierName;
        QJsonArray trades;
        int hold = 0;  // its trades' hold in the program's print runs
    };

    void requestPrintData(PrintAttempt attempt);
    void printRoadReplied(const QString& action, const QByteArray& data, int serial);
    void printRoadFailed(const QString& action, int serial);
    void createPrintWindow(PrintAttempt attempt, const QJsonObject& data);
    void recordWayBillPrint(QString ids, int flag);

    int m_totalCount = 0;
    int m_currentPage = 1;
    int m_totalPages = 0;
    int m_printedCount = 0;
    int m_unprintedCount = 0;
    QString m_account;
    int m_payType = 0;
    int m_printStateIndex = 2;
    QPushButton* m_allStateButton = nullptr;
    QPushButton* m_unprintedButton = nullptr;
    QPushButton* m_printedButton = nullptr;
    QListWidget* m_expNetListWidget = nullptr;
    QComboBox* m_shopCombo = nullptr;
    QComboBox* m_billTypeCombo = nullptr;
    QComboBox* m_sendStateCombo = nullptr;
    gui::CAddressEdit* m_cityEdit = nullptr;
    QLineEdit* m_searchEdit = nullptr;
    QLabel* m_separatorLine = nullptr;
    QLabel* m_totalLabel = nullptr;
    gui::CTableWidget* m_tradeTable = nullptr;
    QLineEdit* m_pageEdit = nullptr;
    QLabel* m_pageCountLabel = nullptr;
    QComboBox* m_pageSizeCombo = nullptr;
    QLabel* m_rangeLabel = nullptr;
    Client::CHttpBase* m_httpBase = nullptr;
    ConfigExpressList* m_templateList = nullptr;
    QList<QPointer<QuireFold>> m_printWindows;  // each freed once closed
    QPointer<QDialog> m_numberDialog;           // the waybill-number dialog last opened
    QJsonArray m_expressNetList;
    QJsonArray m_expNetIdMap;
    QJsonArray m_itemsList;
    QJsonArray m_selectedTrades;
    QJsonArray m_allNetCounts;
    QJsonArray m_printedNetCounts;
    QJsonArray m_unprintedNetCounts;
    QString m_printMark;
    QString m_expNetId;
    QString m_shopId;
    QString m_isSended;
    QString m_isElec;
    QString m_receiverCityId;
    QString m_searchNum;
    QString m_operateIds;
    printExp::togetexp* m_noticeRecordDialog = nullptr;

    // The cancel of electronic numbers keeps its ids apart from the revoke,
    // so a cancel pressed while a revoke waits for its permission never
    // changes which trades the revoke moves.
    QString m_cancelIds;
    // The buttons that wait for their state-changing requests.
    QPushButton* m_revokeButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_elecNumButton = nullptr;
    // Waits while a print road's requests are on their way.
    QPushButton* m_printButton = nullptr;
    // The print road's attempts by the number of the request they wait for.
    QHash<int, PrintAttempt> m_printDataAttempts;
    QHash<int, PrintAttempt> m_pickupAttempts;
    // A gate per action; only the list query sent last fills the table.
    QHash<QString, gui::RequestGate*> m_gates;
    // The counts asked for after a move, which search again once in.
    QSet<int> m_countsAfterMove;
    // The print reports on their way, by request number: their holds.
    QHash<int, int> m_reportHolds;
};

// The waybill print page: one tab per payment type, relaying the main
// window's requests to both.
class PrintExpress_CBS : public QWidget
{
    Q_OBJECT
public:
    PrintExpress_CBS(QString account, QWidget* parent);
    ~PrintExpress_CBS() override;

signals:
    void initializationPage();
    void notifyRefreshPage();

public slots:
    void recvUpdateExpressInfo(QJsonArray& jaExpressList);
    void recvChangeTabIndex(int index);

private slots:
    void pageTitleChanged(QString title);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabWidget* m_tabWidget = nullptr;
    PrintExpressBase_CBS* m_onlinePage = nullptr;
    PrintExpressBase_CBS* m_codPage = nullptr;
};

} // namespace Print
} // namespace ZORVA

#endif
