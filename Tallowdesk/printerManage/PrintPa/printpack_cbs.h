#ifndef ZORVA_PRINT_PRINTPACK_CBS_H
#define ZORVA_PRINT_PRINTPACK_CBS_H

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;
class QShowEvent;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class CTableWidget;
class RequestGate;
}
namespace Print {

class ConfigPackingList;
class QuireFold;

// "打印装箱单": the trades whose packing lists can be printed, a page at a
// time, filtered by shop, courier, print state, ship state, serial and trade
// number; the packing lists of the ticked trades print through the print
// library's print-run window, one printer per window.
class PrintPack_CBS : public QWidget
{
    Q_OBJECT
public:
    PrintPack_CBS(QString account, QWidget* parent = nullptr);
    ~PrintPack_CBS() override;

public slots:
    void recvRefreshPage();
    void initializationPage();
    void searchBtn_clicked();
    void resetBtn_clicked();
    void moreButton_clicked();
    void printListBtn_clicked();
    void setTempBtn_clicked();
    void cellClicked(int row, int column);
    // A reply, matched by its gate, to the named action.
    void recvSignReadDatas(const QByteArray& data, const QString& strMark);
    void checkPrinterState(QWidget* window, QString printerName);
    void recvPrintWindowClose(QWidget* window);
    void recvNotifyPrintState(QWidget* window, QString tradeId, int state, int modelType);
    void startPageBtn_clicked();
    void prePageBtn_clicked();
    void nextPageBtn_clicked();
    void endPageBtn_clicked();
    void pageNumComboChanged(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWidgets();
    void requestShopInfo();
    void requestPrintList();
    // Posts through the action's gate.
    int post(const char* action, const QString& body);
    void fillShopCombo();
    void fillExpCombo();
    void fillPrintTable();
    void placeTable();
    void createPrintWindow(const QJsonObject& data);
    void recordPackPrinted(const QString& tradeId, int flag);

    int m_totalCount = 0;
    int m_curPage = 1;
    int m_totalPage = 0;
    QString m_account;

    QComboBox* m_shopCombo = nullptr;
    QComboBox* m_expCombo = nullptr;
    QComboBox* m_printStateCombo = nullptr;
    QComboBox* m_sendStateCombo = nullptr;
    QPushButton* m_moreButton = nullptr;
    QWidget* m_moreWidget = nullptr;
    QLineEdit* m_serialEdit = nullptr;
    QLineEdit* m_tidEdit = nullptr;
    QLabel* m_lineLabel = nullptr;
    QLabel* m_countLabel = nullptr;
    gui::CTableWidget* m_table = nullptr;
    QLineEdit* m_pageEdit = nullptr;
    QLabel* m_pageCountLabel = nullptr;
    QComboBox* m_pageSizeCombo = nullptr;
    QLabel* m_pageInfoLabel = nullptr;
    Client::CHttpBase* m_http = nullptr;
    ConfigPackingList* m_configPackingList = nullptr;
    QList<QPointer<QuireFold>> m_printWindowList;  // each freed once closed
    QString m_selectIds;
    QString m_expText;
    QString m_queryText;
    QJsonArray m_shopList;
    QJsonArray m_expNetList;
    QJsonArray m_itemsList;

    QPushButton* m_printButton = nullptr;
    // The print-data request's hold of its trades, while it is on its way.
    int m_printHold = 0;
    // The print reports on their way, by request number: their holds.
    QHash<int, int> m_reportHolds;
    // A gate per action: only the reply to the list or shop request sent
    // last is shown.
    QHash<QString, gui::RequestGate*> m_gates;
};

} // namespace Print
} // namespace ZORVA

#endif
