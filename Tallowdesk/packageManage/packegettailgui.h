#ifndef ZORVA_PACKAGE_PACKEGETTAILGUI_H
#define ZORVA_PACKAGE_PACKEGETTAILGUI_H

#include "control_base/captionpage.h"

namespace ZORVA {
namespace Package {

// The parcel-tracking page of one payment kind.
class PackegetTailGui : public gui::CaptionPage
{
    Q_OBJECT
public:
    enum Kind { OnlinePayment = 0, CashOnDelivery = 1 };

    PackegetTailGui(int kind, QWidget* parent);

    int kind() const { return m_kind; }

private:
    int m_kind;
};

} // namespace Package
} // namespace ZORVA

#endif
