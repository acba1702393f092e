#include "roaming.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

namespace ZORVA {
namespace config {

namespace {
QString home()
{
    const QStringList homes = QStandardPaths::standardLocations(QStandardPaths::HomeLocation);
    return homes.isEmpty() ? QString() : homes.first();
}
} // namespace

QString roamingFolder()
{
    const QString h = home();
    return h.isEmpty() ? QDir::currentPath() : h + QStringLiteral("/AppData/Roaming/Zorva");
}

QString templateFolder()
{
    if (home().isEmpty())
        return QDir::currentPath() + QStringLiteral("/template/");
    const QString folder = roamingFolder() + QStringLiteral("/template/");
    QDir().mkpath(folder);
    return folder;
}

QString fileBelow(const QString& base, QString relative)
{
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) || relative.contains(QLatin1Char(':'))
        || relative.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QString();
    const QString root = QDir::cleanPath(base);
    const QString full = QDir::cleanPath(root + QLatin1Char('/') + relative);
    return full.startsWith(root + QLatin1Char('/')) ? full : QString();
}

namespace {
QString withoutLeadingSlashes(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}
} // namespace

QString roamingFile(QString urlPath)
{
    return fileBelow(roamingFolder(), withoutLeadingSlashes(urlPath));
}

QString templateFile(QString imageName)
{
    return fileBelow(templateFolder(), withoutLeadingSlashes(imageName));
}

} // namespace config
} // namespace ZORVA
