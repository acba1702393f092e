#ifndef ZORVA_PACKAGEMANAGE_TRADEQUERY_H
#define ZORVA_PACKAGEMANAGE_TRADEQUERY_H

#include "control_base/captionpage.h"

namespace ZORVA {
namespace packageManage {

// The trade query page.
class tradequery : public gui::CaptionPage
{
    Q_OBJECT
public:
    explicit tradequery(QWidget* parent);
};

} // namespace packageManage
} // namespace ZORVA

#endif
