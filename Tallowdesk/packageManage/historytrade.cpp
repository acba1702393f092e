#include "historytrade.h"

#include <utility>

namespace ZORVA {
namespace packageManage {

historytrade::historytrade(QString phone, QWidget* parent)
    : gui::CaptionPage(QStringLiteral("历史交易"), parent)
    , m_phone(std::move(phone))
{
}

} // namespace packageManage
} // namespace ZORVA
