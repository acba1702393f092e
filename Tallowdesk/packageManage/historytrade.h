#ifndef ZORVA_PACKAGEMANAGE_HISTORYTRADE_H
#define ZORVA_PACKAGEMANAGE_HISTORYTRADE_H

#include "control_base/captionpage.h"

#include <QString>

namespace ZORVA {
namespace packageManage {

// The history-trades page of the account whose phone it is given.
class historytrade : public gui::CaptionPage
{
    Q_OBJECT
public:
    historytrade(QString phone, QWidget* parent);

    QString phone() const { return m_phone; }

private:
    QString m_phone;
};

} // namespace packageManage
} // namespace ZORVA

#endif
