#ifndef ZORVA_SMSMANAGE_SMSSENDINGDETAILS_H
#define ZORVA_SMSMANAGE_SMSSENDINGDETAILS_H

#include "control_base/centerwidgetbase.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

class Ui_SMSSendingDetails;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
}
namespace trade {
class RichTextDelegate;
}
namespace SMSManage {

// One sent buyer SMS as the log lists it.
struct zorva_smslog_t {
    QString id;
    QString shopId;
    QString shopName;
    QString tid;
    QString buyerNick;
    QString phone;
    QString type; // "0" to "4"
    QString message;
    QString smsNum;
    QString status; // "1" sent, "2" failed
    QString createdTime;
    QString splitMergeFlag;
};

// The SMS messages sent to the buyers of the company's shops, a page at a
// time, by shop, trade, buyer, mobile, type, state and date; each opens in
// the record viewer, and ticked ones can be sent again.
class SMSSendingDetails : public gui::CenterWidgetBase {
    Q_OBJECT
public:
    explicit SMSSendingDetails(QWidget* parent = nullptr);
    ~SMSSendingDetails() override;

    QString getSelSMSRowIDs();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void queryList() override;
    void initQueryParams() override;
    void initFilterWidgets() override;

private slots:
    void SMSCellClicked(int row, int column);
    void resetBtn_clicked();
    void QueryBtn_clicked();
    void InitQueryCondition();
    void recvInterfaceData(const QByteArray& data, const QString& strMark);
    void LoadQueryConditionDataForSms(QJsonObject data, QString strMark);
    void OnClickReissueSMS();
    void slot_linkActivated(QString link);

private:
    void fillTable();

    Ui_SMSSendingDetails* ui = nullptr;
    Client::CHttpBase* m_pHttpClient = nullptr;
    QString m_strUrl;
    QVector<zorva_smslog_t> m_vecSMSLog;

    // Only the list query sent last fills the table.
    gui::RequestGate* m_listGate = nullptr;
    gui::RequestGate* m_shopGate = nullptr;
    gui::RequestGate* m_resendGate = nullptr;
    trade::RichTextDelegate* m_linkDelegate = nullptr;
};

} // namespace SMSManage
} // namespace ZORVA

#endif
