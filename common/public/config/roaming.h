#ifndef ZORVA_ROAMING_H
#define ZORVA_ROAMING_H

#include <QIODevice>
#include <QString>

#include <functional>

class QFile;
class QImage;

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

// What the program writes below the user's home (logs, pictures) is the
// user's alone, whatever the umask: folders 0700, files 0600. Folders and
// files of the roaming path that were there already (an earlier version's)
// are narrowed too; anything else that exists keeps its mode, so without a
// home the installation's files stay as they are.

// Makes folder and the folders missing above it; false when it is no folder,
// with errno saying why.
bool makePrivateFolder(const QString& folder);
// Opens file (its name set) as QFile::open would, creating it 0600 and its
// folder as makePrivateFolder does; false for a link in its place.
bool openPrivateFile(QFile& file, QIODevice::OpenMode mode);
// QImage::save into a file made as openPrivateFile makes it; the format from
// the file's suffix when none is given. The picture is written beside the file
// and renamed into its place, so a failed save, an end or a kill mid-write
// leaves the earlier file as it was (or none, when there was none).
bool savePrivateImage(const QImage& image, const QString& file, const char* format = nullptr, int quality = -1);
// Removes below folder what a save cut short left (the process killed while
// it wrote): its temporary beside the picture, ".tallowdesk-save-XXXXXXXX",
// once no running save holds it. Links are removed, never followed.
void removeCutCopies(const QString& folder);
// The file system refused a lock with error because it takes no lock at all
// (a share without a lock manager), not because another holds it.
bool takesNoLock(int error);
// For tests: runs once a replacing file's bytes are written, before it takes
// the earlier file's place; an empty function takes it away.
void setReplaceGateForTesting(std::function<void()> gate);

} // namespace config
} // namespace ZORVA

#endif
