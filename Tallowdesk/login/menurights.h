#ifndef ZORVA_MENURIGHTS_H
#define ZORVA_MENURIGHTS_H

#include <QMap>
#include <QString>
#include <QStringList>

namespace ZORVA {
namespace gui {

// The chosen company's menu rights: "MENU_ID" to the list of "MENU_NAME" and
// "PARENT_ID". The login window owns it; the main window only asks which
// right codes are present.
typedef QMap<QString, QStringList> MenuRightsMap;

} // namespace gui
} // namespace ZORVA

#endif
