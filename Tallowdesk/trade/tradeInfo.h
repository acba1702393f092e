#ifndef ZORVA_GUI_TRADEINFO_H
#define ZORVA_GUI_TRADEINFO_H

#include "control_base/firstlistpage.h"

#include <QHash>
#include <QSqlRecord>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ZORVA {
namespace LoadData {
class DownloadThreads;
}
namespace gui {

// The first list of trades waiting to be shipped, from "trade_info": bound
// shops only, filtered by shop, trade id, order time, buyer and amount; the
// trades of a shop or of all shops synchronised from the marketplace again,
// and ticked trades handed to the courier choice.
class TradeInfo : public QWidget
{
    Q_OBJECT
public:
    explicit TradeInfo(QWidget* parent);
    ~TradeInfo() override;

public slots:
    void loadTradeInfoFinished();
    void recvUnbindShop();

private slots:
    void searchBtn_clicked();
    void specifyExpressBtn_clicked();
    void syncTradeBtnBtn_clicked();
    void cellClicked(int row, int column);
    void recvLoadErrorInfo(QString error);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // False when the shops could not be read.
    bool fillShopCombo();
    // Lists the trades of bound shops; what the page says of a store it could
    // not read ("店铺信息读取失败！", "交易信息读取失败！"), empty when all was read.
    QString loadTradeTable();
    // Whether the trade's shop is bound, by the first "shop_info" row of its title.
    bool shopBound(const QString& title, const QHash<QString, QString>& bindByTitle) const;
    // The bind state by shop title; read false when the shops could not be read.
    QHash<QString, QString> bindByTitle(bool* read) const;
    void appendTrade(const QSqlRecord& trade);
    void setColumnWidths();

    QComboBox* m_shopCombo;
    QLineEdit* m_tidEdit;
    QDateTimeEdit* m_startTimeEdit;
    QDateTimeEdit* m_endTimeEdit;
    QLineEdit* m_buyerNickEdit;
    QLineEdit* m_minPaymentEdit;
    QLineEdit* m_maxPaymentEdit;
    QTableWidget* m_tradeTable;
    QPushButton* m_syncBtn;
    FirstListPage::ActionTells m_syncTells;  // of the sync under way
    QStringList m_selectedTids;
    LoadData::DownloadThreads* m_downloads;
};

} // namespace gui
} // namespace ZORVA

#endif
