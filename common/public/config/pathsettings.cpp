#include "pathsettings.h"

namespace ZORVA {
namespace config {

PathSettings::PathSettings()
    : m_settings(QStringLiteral("./config.ini"), QSettings::IniFormat)
{
}

QStringList PathSettings::allKeys() const
{
    return m_settings.allKeys();
}

QString PathSettings::value(const QString& key) const
{
    return m_settings.value(QStringLiteral("Path/") + key).toString();
}

QString PathSettings::joined(const QString& key) const
{
    return value(QStringLiteral("url")) + QLatin1Char('/') + value(key);
}

void PathSettings::setValue(const QString& key, const QString& value)
{
    m_settings.setValue(QStringLiteral("Path/") + key, value);
    m_settings.sync();
}

} // namespace config
} // namespace ZORVA
