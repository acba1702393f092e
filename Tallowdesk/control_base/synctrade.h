#ifndef SYNCTRADE_H
#define SYNCTRADE_H

#include "control_base/cbasedialog.h"

#include <QString>

// The trade-synchronisation dialog. This first form sends nothing yet.
class SyncTrade : public ZORVA::gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit SyncTrade(QWidget* parent);

signals:
    // The time of the last pull by time span and the number of trades pulled.
    void notifySyncFinished(QString syncTime, int count);
};

#endif
