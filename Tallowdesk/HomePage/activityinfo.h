#ifndef ZORVA_HOMEPAGE_ACTIVITYINFO_H
#define ZORVA_HOMEPAGE_ACTIVITYINFO_H

#include <QString>
#include <QStringList>

// One reward activity as "getConsumeWayConsumeManageAction" gives it.
struct zorva_activityinfo_t
{
    QString money;      // "CONSUME_MONEY"
    QString quota;      // "CONSUME_QUOTA"
    QString startTime;  // "EFFECTIVE_START_TIME"
    QString endTime;    // "EFFECTIVE_END_TIME"
};

// The merchant-invitation activity: per shop grade ("3钻以下", "4-5钻",
// "蓝冠、金冠、天猫") either no amounts or the rebates of the order periods
// "1" to "4" in that order, an empty text where a period has none.
struct zorva_inviteinfo_t
{
    QStringList inviteList1;  // "INVITALIST1"
    QStringList inviteList2;  // "INVITALIST2"
    QStringList inviteList3;  // "INVITALIST3"
    QString startTime;        // "EFFECTIVE_START_TIME" of the last period read
    QString endTime;          // "EFFECTIVE_END_TIME" of the last period read
};

#endif
