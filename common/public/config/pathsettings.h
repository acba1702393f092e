#ifndef ZORVA_PATHSETTINGS_H
#define ZORVA_PATHSETTINGS_H

#include <QSettings>
#include <QString>
#include <QStringList>

namespace ZORVA {
namespace config {

// The group "Path" of "./config.ini", opened for one call and dropped after
// it: an edited file is read by the next call, and nothing is cached. A
// missing file or key reads as empty text.
class PathSettings
{
public:
    PathSettings();

    QStringList allKeys() const;
    QString value(const QString& key) const;
    // "url", then "/", then the key's value; neither part is checked.
    QString joined(const QString& key) const;
    void setValue(const QString& key, const QString& value);

private:
    QSettings m_settings;
};

} // namespace config
} // namespace ZORVA

#endif
