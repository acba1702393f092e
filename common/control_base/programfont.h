#ifndef ZORVA_PROGRAMFONT_H
#define ZORVA_PROGRAMFONT_H

#include <QFont>
#include <QString>

namespace ZORVA {
namespace gui {

// The installed family that stands in for the Windows families the forms
// name; its advance widths and line height are close to theirs.
QString standInFamily();

// Maps the Windows families ("微软雅黑", "宋体", ... and their Latin names) to
// the stand-in family, so fixed-size controls keep their whole text. Safe to
// call again.
void installFontSubstitutes();

// The program's font (Microsoft YaHei, 12 px), with the substitutes installed.
QFont programFont();

} // namespace gui
} // namespace ZORVA

#endif
