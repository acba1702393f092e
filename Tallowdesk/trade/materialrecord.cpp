#include "materialrecord.h"

#include <QJsonObject>

namespace ZORVA {
namespace trade {

zorva_materiallist_t materialFromJson(const QJsonObject& object)
{
    const auto text = [&object](const char* key) { return object.value(QLatin1String(key)).toString(); };
    zorva_materiallist_t material;
    material.materialName = text("MATERIAL_NAME");
    material.materialNumber = text("MATERIAL_NUMBER");
    material.materialWeight = text("MATERIAL_WEIGHT");
    material.materialLength = text("MATERIAL_LENGTH");
    material.materialWidth = text("MATERIAL_WIDTH");
    material.materialHeight = text("MATERIAL_HEIGHT");
    material.materialSort = text("MATERIAL_SORT");
    material.remark = text("REMARK");
    material.id = text("ID");
    return material;
}

QString materialSizeText(const zorva_materiallist_t& material)
{
    return material.materialLength + QLatin1Char('*') + material.materialWidth + QLatin1Char('*')
           + material.materialHeight;
}

} // namespace trade
} // namespace ZORVA
