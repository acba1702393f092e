#ifndef ZORVA_PRINTEXP_TOADDNOTICE_H
#define ZORVA_PRINTEXP_TOADDNOTICE_H

#include "control_base/cbasedialog.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Ui_toaddnotice;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace printExp {

// One courier's collector as the collector list gives it.
struct zorva_pickupmember_t
{
    QString expNetName;   // EXP_NET_NAME
    QString expNetId;     // EXP_NET_ID
    QString memberPhone;  // MEMBER_PHONE
    QString expSiteId;    // EXP_SITE_ID
    QString expSiteName;  // EXP_SITE_NAME
    QString memberName;   // MEMBER_NAME
    QString expMemberId;  // EXP_MEMBER_ID
};

// "新建通知": sends one pick-up notice to a chosen collector of a courier
// network, for now or a half-hour slot still ahead today, at one of the
// company's pick-up addresses.
class toaddnotice : public gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit toaddnotice(QWidget* parent = nullptr);
    ~toaddnotice() override;

    // Clears the choices, offers the times still ahead and asks for the
    // collectors and addresses.
    void InitNotice();

signals:
    void SuccessNotice();

public slots:
    void ConfirmBtn_clicked();
    void CancelBtn_clicked();
    void ParseJSONofInit(const QByteArray& reply);
    void ParseJSONofNotice(const QByteArray& reply);
    void ExpCmbChanged(const QString& name);

private:
    void SetTakeTimeCmb();
    void RequestInit();
    void RequestNotice();

    QStringList m_takeTimes;
    QList<zorva_pickupmember_t> m_allMembers;
    QList<zorva_pickupmember_t> m_shownMembers;  // entry i is the collector combo's item i
    Client::CHttpBase* m_initHttp = nullptr;
    Client::CHttpBase* m_noticeHttp = nullptr;
    Ui_toaddnotice* ui;
};

} // namespace printExp
} // namespace ZORVA

#endif
