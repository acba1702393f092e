#ifndef ZORVA_HOMEPAGE_ACTIVITYINFO_H
#define ZORVA_HOMEPAGE_ACTIVITYINFO_H

#include <QString>

// One reward activity as "getConsumeWayConsumeManageAction" gives it.
struct zorva_activityinfo_t
{
    QString money;      // "CONSUME_MONEY"
    QString quota;      // "CONSUME_QUOTA"
    QString startTime;  // "EFFECTIVE_START_TIME"
    QString endTime;    // "EFFECTIVE_END_TIME"
};

#endif
