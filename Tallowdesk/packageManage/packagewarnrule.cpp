#include "packagewarnrule.h"

namespace ZORVA {
namespace Package {

PackageWarnRule::PackageWarnRule(QWidget* parent)
    : gui::CaptionPage(QStringLiteral("包裹预警规则"), parent)
{
}

} // namespace Package
} // namespace ZORVA
