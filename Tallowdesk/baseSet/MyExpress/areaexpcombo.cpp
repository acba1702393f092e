#include "areaexpcombo.h"

#include "HttpBase/requestgate.h"
#include "control_base/cmessagebox.h"

#include <QComboBox>
#include <QJsonArray>
#include <QPointer>

namespace ZORVA {
namespace baseSet {

QMap<QString, QString> expNetMapOf(const QJsonObject& data)
{
    QMap<QString, QString> netMap;
    const QJsonArray list = data.value(QStringLiteral("EXPNETLIST")).toArray();
    for (const QJsonValue& value : list) {
        const QJsonObject net = value.toObject();
        netMap.insert(gui::textOf(net, "EXP_NET_ID"), gui::textOf(net, "EXP_NET_NAME"));
    }
    return netMap;
}

void fillExpComboBox(QComboBox* box, const QMap<QString, QString>& netMap)
{
    box->clear();
    box->addItem(QStringLiteral("全部"), QString());
    for (auto it = netMap.constBegin(); it != netMap.constEnd(); ++it)
        box->addItem(it.value(), it.key());
}

void currentExp(const QComboBox* box, QString& id, QString& name)
{
    id = box->currentData(Qt::UserRole).toString();
    name = id.isEmpty() ? QString() : box->currentText();
}

bool confirmAreaOverwrite()
{
    QPointer<gui::CMessageBox> box =
        new gui::CMessageBox(QStringLiteral("信息提示"), QStringLiteral("保存后，所选目的地的所有快递将全部被修改，你确定要保存吗？"),
                             QMessageBox::Ok | QMessageBox::Cancel, 0, nullptr);
    box->setModal(true);
    const int answer = box->exec();
    delete box.data();
    return answer == QMessageBox::Ok;
}

} // namespace baseSet
} // namespace ZORVA
