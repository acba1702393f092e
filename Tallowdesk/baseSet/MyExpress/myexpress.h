#ifndef ZORVA_BASESET_MYEXPRESS_H
#define ZORVA_BASESET_MYEXPRESS_H

#include "HomePage/activityinfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

class Ui_MyExpress;

// One common courier with its partner pick-up man, as "getCommonExpSetExpress"
// lists it.
struct zorva_commonexp_t
{
    QString expNetName;          // "EXP_NET_NAME"
    QString expSiteName;         // "EXP_SITE_NAME"
    QString memberName;          // "MEMBER_NAME"
    QString memberPhone;         // "MEMBER_PHONE"
    QString goodsPaymentStatus;  // "GOODS_PAYMENT_STATUS": "0" lets the service type change
    QString serviceType;         // "SERVICE_TYPE": "0", "1" or "2"
    QString expNetId;            // "EXP_NET_ID"
    QString id;                  // "ID"
};

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace control_base {
class servtypedialog;
}
namespace MyExpress {
class addreceiverdialog;
}
namespace baseSet {

// "我的快递": the company's common couriers and partner pick-up men, added,
// edited, deleted (with a question when the courier is still in use) and
// given a service type; above them the invitation to partner couriers with
// its reward. Row i of the table shows record i of the list.
class MyExpress : public QWidget
{
    Q_OBJECT
public:
    explicit MyExpress(QWidget* parent);
    ~MyExpress() override;

    // "货到付款" for "0", "货到付款、在线支付" for "2", "在线支付" for any other.
    static QString serviceTypeText(const QString& type);

public slots:
    void recvTabBarClick(int tabIndex);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void CellClicked(int row, int column);
    void AddBtn_clicked();
    void DeleteBtn_clicked();
    void ModifyBtn_clicked();
    void ParseJSONofExpList(const QByteArray& data);
    void ParseJSONofDelRes(const QByteArray& data);
    void ParseJSONofMoney(const QByteArray& data);
    void ParseJSONofCheckExp(const QByteArray& data);
    void ModifyServiceType(int nindex, const QString& strtype, const QString& id);
    void saveSuccess();
    void linkActivated(const QString& link);
    void RecvServiceLinkActivated(const QString& link);
    void deleteFailed();

private:
    void getCommonExp();
    void getConsumeWay();
    void checkExpIsDelete(const QString& ids);
    void deleteShopExpMembers(const QString& ids);
    void initTable();
    void initConnect();
    void resetTableRows(int count);
    void setTableRow(const zorva_commonexp_t& exp, int row);
    QString getCheckedIds(int& count) const;
    void clearActivityInfo();
    void showActivityInfo();
    void post(Client::CHttpBase* client, const QString& action, const QString& body);

    Ui_MyExpress* ui;
    QList<zorva_commonexp_t> m_expList;
    Client::CHttpBase* m_expClient;
    Client::CHttpBase* m_delClient;
    Client::CHttpBase* m_moneyClient;
    Client::CHttpBase* m_checkClient;
    control_base::servtypedialog* m_servTypeDlg;
    ::ZORVA::MyExpress::addreceiverdialog* m_addReceiverDlg;
    zorva_activityinfo_t m_activityInfo;
    QString m_delIds;
};

} // namespace baseSet
} // namespace ZORVA

#endif
