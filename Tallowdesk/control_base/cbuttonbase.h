#ifndef ZORVA_CBUTTONBASE_H
#define ZORVA_CBUTTONBASE_H

#include <QPushButton>

namespace ZORVA {
namespace control_base_ui {

// The flat navigation button of the page frames: an item (kind 0) or the
// header of a folding group (kind 1).
class CButtonBase : public QPushButton
{
public:
    CButtonBase(QString text, int kind);
    explicit CButtonBase(QWidget* parent);
    ~CButtonBase() override;

    // Applies the style sheet of the button's kind; the frames pass 0 only.
    void setButtonStyle(int which);

private:
    void setLook();

    int m_kind = 0;
};

} // namespace control_base_ui
} // namespace ZORVA

#endif
