#include "areaoperations.h"

#include "public/db/sqloperationS.h"

#include <QList>
#include <QSqlRecord>

namespace ZORVA {
namespace area {

namespace {
const QString kTable = QStringLiteral("t_address");

QString text(const QSqlRecord& row, const char* column)
{
    return row.value(QLatin1String(column)).toString();
}

QList<QSqlRecord> regions(const QString& condition, const QVariantList& values)
{
    return sql::sqlOperationS::GetInstance()->records(kTable, condition, values);
}

// The children of a known region into the caller's map, each made by make
// from its row and the parent's name; false, the map as it was, when the
// parent is not one known region.
template <typename Record, typename Make>
bool fillChildren(const QString& parentId, QMap<QString, Record>& map, Make make)
{
    const QList<QSqlRecord> rows = regions(QStringLiteral("p_id = ?"), {parentId});
    QString parentName;
    if (!AreaOperations::GetAreaName(parentId, parentName))
        return false;
    for (const QSqlRecord& row : rows) {
        const Record record = make(row, parentName);
        map.insert(record.id, record);
    }
    return !map.isEmpty();
}
} // namespace

AreaOperations::AreaOperations(QObject* parent) : QObject(parent)
{
}

AreaOperations::~AreaOperations() = default;

bool AreaOperations::GetAreaName(const QString& id, QString& name)
{
    const QList<QSqlRecord> rows = regions(QStringLiteral("id = ?"), {id});
    if (rows.size() != 1)
        return false;
    name = text(rows.first(), "name");
    return true;
}

bool AreaOperations::GetProvinces(QMap<QString, zorva_province_t>& provinces)
{
    const QList<QSqlRecord> rows = regions(QStringLiteral("p_id = -1"), {});
    for (const QSqlRecord& row : rows) {
        zorva_province_t province;
        province.id = text(row, "id");
        province.name = text(row, "name");
        provinces.insert(province.id, province);
    }
    return !provinces.isEmpty();
}

bool AreaOperations::GetCities(const QString& provinceId, QMap<QString, zorva_city_t>& cities)
{
    return fillChildren(provinceId, cities, [&](const QSqlRecord& row, const QString& provinceName) {
        zorva_city_t city;
        city.id = text(row, "id");
        city.name = text(row, "name");
        city.provinceId = provinceId;
        city.provinceName = provinceName;
        return city;
    });
}

bool AreaOperations::GetCounties(const QString& cityId, QMap<QString, zorva_county_t>& counties)
{
    return fillChildren(cityId, counties, [&](const QSqlRecord& row, const QString& cityName) {
        zorva_county_t county;
        county.id = text(row, "id");
        county.name = text(row, "name");
        county.cityId = cityId;
        county.cityName = cityName;
        return county;
    });
}

} // namespace area
} // namespace ZORVA
