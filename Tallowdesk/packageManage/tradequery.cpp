#include "tradequery.h"

namespace ZORVA {
namespace packageManage {

tradequery::tradequery(QWidget* parent)
    : gui::CaptionPage(QStringLiteral("交易查询"), parent)
{
}

} // namespace packageManage
} // namespace ZORVA
