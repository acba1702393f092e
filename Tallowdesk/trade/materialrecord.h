#ifndef ZORVA_TRADE_MATERIALRECORD_H
#define ZORVA_TRADE_MATERIALRECORD_H

#include <QMetaType>
#include <QString>

class QJsonObject;

// One packing material as the material list gives it, every field the text
// of its reply key.
struct zorva_materiallist_t
{
    QString materialName;    // "MATERIAL_NAME"
    QString materialNumber;  // "MATERIAL_NUMBER", the material's code
    QString materialWeight;  // "MATERIAL_WEIGHT", kg
    QString materialLength;  // "MATERIAL_LENGTH", cm
    QString materialWidth;   // "MATERIAL_WIDTH", cm
    QString materialHeight;  // "MATERIAL_HEIGHT", cm
    QString materialSort;    // "MATERIAL_SORT", the category
    QString remark;          // "REMARK"
    QString id;              // "ID", sent as "materId"
};
Q_DECLARE_METATYPE(zorva_materiallist_t)

namespace ZORVA {
namespace trade {

// The record of one element of "MATERIALSLIST"; a value that is not a JSON
// string reads as empty.
zorva_materiallist_t materialFromJson(const QJsonObject& object);

// Length, width and height joined by "*", empty parts kept.
QString materialSizeText(const zorva_materiallist_t& material);

} // namespace trade
} // namespace ZORVA

#endif
