#ifndef ZORVA_TRADE_UNPAIDTRAD_H
#define ZORVA_TRADE_UNPAIDTRAD_H

#include "control_base/centerwidgetbase.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class QTableWidgetItem;
class Ui_unpaidTrad;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class FloatingWidgetBase;
class RequestGate;
}

namespace trade {

class unpaidTrad_Detail;

// What the page keeps of one table row of the last fill.
struct zorva_unpaidrow_t
{
    int row = 0;
    QString id;
    QString created;
    QString tid;
};

// The trades that wait for the buyer's payment, a page at a time, with the
// detail and log of the trade clicked and a payment reminder by SMS to the
// buyers of the ticked trades.
class unpaidTrad : public gui::CenterWidgetBase
{
    Q_OBJECT
public:
    explicit unpaidTrad(QWidget* parent = nullptr);
    ~unpaidTrad() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void queryList() override;
    void initQueryParams() override;
    void initFilterWidgets() override;
    void afterShowQuery() override;

public slots:
    void slotReadNumber(const QByteArray& data);
    void slotReadDetailInfo(const QByteArray& data);
    void recvWinSizeChange(int width, int height);
    void cellClicked(int row, int column);
    void queryInfoToTabelWgt();
    void itemClickSlot(QTableWidgetItem* item);
    void slotOperytLog(const QByteArray& data);
    void slotQueryBtn();
    void slotResetBtn();
    void slotTradeDumming();
    void slotTradeDummHttp(const QByteArray& data);

private slots:
    void recvRemindFailed(QString mark);

private:
    void initShopComboBox();
    void initTableWidget();
    void fillTradeList(const QJsonObject& data);
    QString selectedTids() const;
    void showMessage(const QString& text);
    // True for a "success" reply, with its "DATA"; an error's text is shown.
    bool successData(const QByteArray& data, QJsonObject* payload);
    void amountsInOrder();

    Ui_unpaidTrad* ui = nullptr;
    Client::CHttpBase* m_webClient = nullptr;
    Client::CHttpBase* m_detailClient = nullptr;
    Client::CHttpBase* m_logClient = nullptr;
    Client::CHttpBase* m_remindClient = nullptr;
    QJsonArray m_orderList;
    unpaidTrad_Detail* m_detail = nullptr;
    gui::FloatingWidgetBase* m_floatingWidget = nullptr;
    QList<zorva_unpaidrow_t> m_rowInfos;
    int m_firstRowLoaded = 0;

    // Replies count only for the latest list query and the latest row click.
    gui::RequestGate* m_listGate = nullptr;
    gui::RequestGate* m_detailGate = nullptr;
    gui::RequestGate* m_logGate = nullptr;
};

} // namespace trade
} // namespace ZORVA

#endif
