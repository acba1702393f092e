#ifndef TESTKIT_PROGRAMFONT_H
#define TESTKIT_PROGRAMFONT_H

#include "control_base/programfont.h"

#include <QApplication>
#include <QFont>

namespace TestKit {

// The font the program sets at start, while it lives: screenshots then show
// texts at the size a user sees them.
class ProgramFont
{
public:
    ProgramFont()
        : m_before(QApplication::font())
    {
        QApplication::setFont(ZORVA::gui::programFont());
    }
    ~ProgramFont() { QApplication::setFont(m_before); }
    ProgramFont(const ProgramFont&) = delete;
    ProgramFont& operator=(const ProgramFont&) = delete;

private:
    QFont m_before;
};

} // namespace TestKit

#endif
