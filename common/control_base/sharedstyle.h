#ifndef ZORVA_SHAREDSTYLE_H
#define ZORVA_SHAREDSTYLE_H

class QWidget;

namespace ZORVA {
namespace gui {

// Gives the widget the shared style sheet ":/images/style.qss"; a missing
// sheet leaves the widget as it is.
void applySharedStyleSheet(QWidget* widget);

} // namespace gui
} // namespace ZORVA

#endif
