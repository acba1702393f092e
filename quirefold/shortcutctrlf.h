#ifndef ZORVA_GUI_SHORTCUTCTRLF_H
#define ZORVA_GUI_SHORTCUTCTRLF_H

#include "quirefold_global.h"

#include <QWidget>

namespace ZORVA {
namespace gui {

// A plain widget of the library, without behaviour of its own.
class ShortcutCtrlF : public QWidget
{
    Q_OBJECT
public:
    explicit ShortcutCtrlF(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
};

} // namespace gui
} // namespace ZORVA

#endif
