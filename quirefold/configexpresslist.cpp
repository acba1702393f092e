#include "configexpresslist.h"

#include "HttpBase/networkcookie.h"
#include "control_base/ctablewidget.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QShowEvent>

namespace ZORVA {
namespace Print {

ConfigExpressList::ConfigExpressList(QJsonArray& couriers, QWidget* parent)
    : QDialog(parent)
    , m_table(new gui::CTableWidget(true, this))
    , m_expressNetList(couriers)
{
}

ConfigExpressList::~ConfigExpressList() = default;

void ConfigExpressList::setNetCookie(QList<QNetworkCookie> cookies)
{
    Cookie::CookieHolder::GetInstance()->setAllCookies(cookies);
}

void ConfigExpressList::setDefaultTemplate(int) {}
void ConfigExpressList::previewTemplate(int) {}
void ConfigExpressList::editTemplate(int) {}
void ConfigExpressList::recvUpdateExpressInfo(QJsonArray& jaExpressList)
{
    m_expressNetList = jaExpressList;
    emit notifyUpdateExpressInfo(jaExpressList);
}
void ConfigExpressList::savePrintTemplate(QString, int) {}
void ConfigExpressList::createNewTemplate(QStringList&) {}
void ConfigExpressList::createButtonClicked() {}
void ConfigExpressList::deleteButtonClicked() {}
void ConfigExpressList::cellClicked(int, int) {}
void ConfigExpressList::openLink(QString) {}
void ConfigExpressList::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
void ConfigExpressList::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }
void ConfigExpressList::mousePressEvent(QMouseEvent* event) { QDialog::mousePressEvent(event); }
void ConfigExpressList::mouseMoveEvent(QMouseEvent* event) { QDialog::mouseMoveEvent(event); }
void ConfigExpressList::mouseReleaseEvent(QMouseEvent* event) { QDialog::mouseReleaseEvent(event); }

} // namespace Print
} // namespace ZORVA
