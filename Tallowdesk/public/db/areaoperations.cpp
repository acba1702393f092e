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
    QList<QSqlRecord> rows;
    sql::sqlOperationS::GetInstance()->select(kTable, condition, values, rows);
    return rows;
}

QList<QSqlRecord> childRegions(const QString& parentId)
{
    return regions(QStringLiteral("p_id = ?"), {parentId});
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
    const QList<QSqlRecord> rows = childRegions(provinceId);
    QString provinceName;
    if (!GetAreaName(provinceId, provinceName))
        return false;
    for (const QSqlRecord& row : rows) {
        zorva_city_t city;
        city.id = text(row, "id");
        city.name = text(row, "name");
        city.provinceId = provinceId;
        city.provinceName = provinceName;
        cities.insert(city.id, city);
    }
    return !cities.isEmpty();
}

bool AreaOperations::GetCounties(const QString& cityId, QMap<QString, zorva_county_t>& counties)
{
    const QList<QSqlRecord> rows = childRegions(cityId);
    QString cityName;
    if (!GetAreaName(cityId, cityName))
        return false;
    for (const QSqlRecord& row : rows) {
        zorva_county_t county;
        county.id = text(row, "id");
        county.name = text(row, "name");
        county.cityId = cityId;
        county.cityName = cityName;
        counties.insert(county.id, county);
    }
    return !counties.isEmpty();
}

} // namespace area
} // namespace ZORVA
