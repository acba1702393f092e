#include "configexpresslist.h"

#include "HttpBase/networkcookie.h"

namespace ZORVA {
namespace Print {

ConfigExpressList::ConfigExpressList(QJsonArray& couriers, QWidget* parent)
    : QDialog(parent)
    , m_expressNetList(couriers)
{
}

void ConfigExpressList::setNetCookie(QList<QNetworkCookie> cookies)
{
    Cookie::CookieHolder::GetInstance()->setAllCookies(cookies);
}

} // namespace Print
} // namespace ZORVA
