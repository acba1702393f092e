#ifndef ZORVA_SHAREDSTYLE_H
#define ZORVA_SHAREDSTYLE_H

class QWidget;

namespace ZORVA {
namespace gui {

// Gives the widget the shared style sheet ":/images/style.qss"; a missing
// sheet leaves the widget as it is.
void applySharedStyleSheet(QWidget* widget);

// The region trees of the courier-area and freight-rate pages: a light
// selection, as the tables have, so a selected row's links stay readable.
extern const char kRegionTreeStyle[];

} // namespace gui
} // namespace ZORVA

#endif
