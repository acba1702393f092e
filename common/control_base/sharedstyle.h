#ifndef ZORVA_SHAREDSTYLE_H
#define ZORVA_SHAREDSTYLE_H

class QTabWidget;
class QWidget;

namespace ZORVA {
namespace gui {

// Gives the widget the shared style sheet ":/images/style.qss", unless the
// nearest widget above it that has a style sheet has this one; a missing sheet
// leaves the widget as it is.
void applySharedStyleSheet(QWidget* widget);

// Where the tab widget keeps its pages. A page made there is not moved when it
// is added as a tab: a widget moved to a new parent after its polish is
// polished again, widget by widget, which for a whole page costs as much as
// building it.
QWidget* tabPageParent(QTabWidget* tabs);

// The region trees of the courier-area and freight-rate pages: a light
// selection, as the tables have, so a selected row's links stay readable.
extern const char kRegionTreeStyle[];

} // namespace gui
} // namespace ZORVA

#endif
