#include "courierchoice.h"

#include "control_base/cmessagebox.h"
#include "public/config/creadconfig.h"

#include <QJsonDocument>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>

namespace ZORVA {
namespace trade {

ServiceReply ServiceReply::parse(const QByteArray& body)
{
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    ServiceReply reply;
    reply.result = object.value(QStringLiteral("RESULT")).toString();
    reply.data = object.value(QStringLiteral("DATA")).toObject();
    return reply;
}

QUrl actionUrl(const QString& action, bool emptyQuery)
{
    return QUrl(config::readConfig::GetInstance()->readConfigWebUrl() + QLatin1Char('/') + action
                + (emptyQuery ? QStringLiteral(".aspx?") : QStringLiteral(".aspx")));
}

QString tickedTradeIds(const QTableWidget* table)
{
    QStringList ids;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, 0);
        if (item && item->checkState() == Qt::Checked)
            ids << item->data(Qt::UserRole).toString();
    }
    return ids.join(QLatin1Char(','));
}

void showInformation(const QString& text, QWidget* parent)
{
    // The parent may go while the box is open, and the box with it.
    QPointer<gui::CMessageBox> box =
        new gui::CMessageBox(QStringLiteral("信息提示"), gui::CMessageBox::plainText(text), 0, parent);
    box->exec();
    delete box.data();
}

QRadioButton* choiceRadio(const QString& accessibleName, QWidget* parent)
{
    auto* radio = new QRadioButton(parent);
    // Its own background: under the shared sheet's transparent one the
    // indicator is not drawn at all.
    radio->setStyleSheet(QStringLiteral("margin-left:6px; background: none;"));
    radio->setAccessibleName(accessibleName);
    return radio;
}

Client::FormFields courierChangeFields(const QString& ids, const QString& netId, const QString& netName)
{
    return {{QStringLiteral("ids"), ids},
            {QStringLiteral("expNetId"), netId},
            {QStringLiteral("onlineordelivery"), QStringLiteral("0")},
            {QStringLiteral("expNetName"), netName},
            {QStringLiteral("force"), QStringLiteral("1")}};
}

QString saveFailureText(const ServiceReply& reply)
{
    return reply.error() ? reply.message() : QStringLiteral("保存失败！");
}

} // namespace trade
} // namespace ZORVA
