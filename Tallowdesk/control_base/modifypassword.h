#ifndef MODIFYPASSWORD_H
#define MODIFYPASSWORD_H

#include "control_base/cbasedialog.h"

// The change-password dialog. This first form sends nothing yet: it only
// shows the fields.
class ModifyPassword : public ZORVA::gui::CBaseDialog
{
    Q_OBJECT
public:
    ModifyPassword(const QString& phone, QWidget* parent);

signals:
    void notifyPasswordModified(QString password);
};

#endif
