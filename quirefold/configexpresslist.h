#ifndef ZORVA_PRINT_CONFIGEXPRESSLIST_H
#define ZORVA_PRINT_CONFIGEXPRESSLIST_H

#include "quirefold_global.h"

#include <QDialog>
#include <QJsonArray>
#include <QList>
#include <QNetworkCookie>

namespace ZORVA {
namespace Print {

// The waybill template list. For now it only keeps the company's courier
// networks and hands the session to the print library.
class QUIREFOLD_EXPORT ConfigExpressList : public QDialog
{
    Q_OBJECT
public:
    ConfigExpressList(QJsonArray& couriers, QWidget* parent = nullptr);

    // The print library's session cookies become exactly these, so its
    // editors' background uploads carry the user's session.
    void setNetCookie(QList<QNetworkCookie> cookies);

private:
    QJsonArray m_expressNetList;
};

} // namespace Print
} // namespace ZORVA

#endif
