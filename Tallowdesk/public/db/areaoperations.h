#ifndef ZORVA_AREA_AREAOPERATIONS_H
#define ZORVA_AREA_AREAOPERATIONS_H

#include <QMap>
#include <QObject>
#include <QString>

namespace ZORVA {
namespace area {

struct zorva_county_t
{
    QString id;
    QString name;
    QString cityId;
    QString cityName;
    QString spare1;
    QString spare2;
};

struct zorva_city_t
{
    QString id;
    QString name;
    QString provinceId;
    QString provinceName;
    QMap<QString, zorva_county_t> counties;
};

struct zorva_province_t
{
    QString id;
    QString name;
    QMap<QString, zorva_city_t> cities;
};

// Lookups over the region table "t_address": a region's name, the
// provinces, the cities of a province, the counties of a city. Each fills
// the caller's map by region id without emptying it first; the nested maps
// come back empty.
class AreaOperations : public QObject
{
    Q_OBJECT
public:
    explicit AreaOperations(QObject* parent = nullptr);
    ~AreaOperations() override;

    // True when exactly one region has the id; the name is left alone otherwise.
    static bool GetAreaName(const QString& id, QString& name);
    static bool GetProvinces(QMap<QString, zorva_province_t>& provinces);
    // False, with the map as it was, when the parent is not one known region.
    static bool GetCities(const QString& provinceId, QMap<QString, zorva_city_t>& cities);
    static bool GetCounties(const QString& cityId, QMap<QString, zorva_county_t>& counties);
};

} // namespace area
} // namespace ZORVA

#endif
