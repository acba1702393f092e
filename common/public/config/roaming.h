#ifndef ZORVA_ROAMING_H
#define ZORVA_ROAMING_H

#include <QString>

namespace ZORVA {
namespace config {

// "<home>/AppData/Roaming/Zorva", or the working folder when no home is known.
QString roamingFolder();
// "<roaming folder>/template/", made when missing; "<working folder>/template/"
// when no home is known.
QString templateFolder();
// A path from outside (a reply, a table, a template) as a file below base;
// backslashes count as slashes. Empty for an empty path, an absolute one, a
// drive letter or "..", so nothing outside base is ever named.
QString fileBelow(const QString& base, QString relative);
// The same for a service path such as "/templateimg/a.png": its leading
// slashes mean the roaming folder itself.
QString roamingFile(QString urlPath);
// A template's stored picture name as a file below the template folder. The
// public-template picker stores "/<name>" (the service path without its
// "template"), so leading slashes mean the template folder itself.
QString templateFile(QString imageName);

} // namespace config
} // namespace ZORVA

#endif
