#ifndef ZORVA_BASESET_AREAEXPCOMBO_H
#define ZORVA_BASESET_AREAEXPCOMBO_H

#include <QJsonObject>
#include <QMap>
#include <QString>

class QComboBox;

namespace ZORVA {
namespace baseSet {

// What the two area dialogs share: the courier networks of a
// "queryExpNetErpFreightrateAction" reply, their combo boxes, the courier a
// box names and the question before a save that reaches sub-areas.

// Network id to name from "EXPNETLIST"; a later entry of an id replaces the
// name. Ordered by id as text.
QMap<QString, QString> expNetMapOf(const QJsonObject& data);

// "全部" with an empty id, then one entry per network in the map's order.
void fillExpComboBox(QComboBox* box, const QMap<QString, QString>& netMap);

// The id and the name of the box's current network; both empty for "全部".
void currentExp(const QComboBox* box, QString& id, QString& name);

// "保存后，所选目的地的所有快递将全部被修改，你确定要保存吗？" with 确定 and 取消;
// true for 确定.
bool confirmAreaOverwrite();

} // namespace baseSet
} // namespace ZORVA

#endif
