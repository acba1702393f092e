#ifndef ZORVA_PACKAGE_PACKAGEWARNRULE_H
#define ZORVA_PACKAGE_PACKAGEWARNRULE_H

#include "control_base/captionpage.h"

namespace ZORVA {
namespace Package {

// The package warning-rules page.
class PackageWarnRule : public gui::CaptionPage
{
    Q_OBJECT
public:
    explicit PackageWarnRule(QWidget* parent);
};

} // namespace Package
} // namespace ZORVA

#endif
