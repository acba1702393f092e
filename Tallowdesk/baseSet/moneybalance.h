#ifndef ZORVA_BASESET_MONEYBALANCE_H
#define ZORVA_BASESET_MONEYBALANCE_H

#include "control_base/centerwidgetbase.h"

class Ui_moneybalance;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
}
namespace baseSet {

class checkout;

// "红包余额": the reward balance and the account's incomes and expenses a
// page at a time, optionally within a date range, and the withdrawal dialog.
class moneybalance : public gui::CenterWidgetBase
{
    Q_OBJECT
public:
    explicit moneybalance(QWidget* parent = nullptr);
    ~moneybalance() override;

public slots:
    void QueryBtn_clicked();
    void CheckOutBtn_clicked();
    void SuccCheckOut();
    void ParseJSONofQuery(const QByteArray& data);

protected:
    void queryList() override;
    void initQueryParams() override;
    void initFilterWidgets() override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_startDate;  // the range of the last search, sent with every page
    QString m_endDate;
    checkout* m_checkout;
    Client::CHttpBase* m_listClient;
    gui::RequestGate* m_listGate;
    Ui_moneybalance* ui;
};

} // namespace baseSet
} // namespace ZORVA

#endif
