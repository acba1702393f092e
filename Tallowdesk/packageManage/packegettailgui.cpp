#include "packegettailgui.h"

namespace ZORVA {
namespace Package {

namespace {
QString captionOf(int kind)
{
    return kind == PackegetTailGui::CashOnDelivery ? QStringLiteral("货到付款包裹跟踪")
                                                   : QStringLiteral("在线支付包裹跟踪");
}
} // namespace

PackegetTailGui::PackegetTailGui(int kind, QWidget* parent)
    : gui::CaptionPage(captionOf(kind), parent)
    , m_kind(kind)
{
}

} // namespace Package
} // namespace ZORVA
