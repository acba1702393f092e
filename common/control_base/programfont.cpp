#include "programfont.h"

#include <QApplication>
#include <QStringList>

namespace ZORVA {
namespace gui {

QString standInFamily()
{
    return QStringLiteral("WenQuanYi Micro Hei");
}

void installFontSubstitutes()
{
    // Debian ships none of the families the forms name; without a map the
    // fallback is a wider Latin face and a taller CJK one, which cut the
    // captions of fixed-size labels. Noto is the second choice when the
    // stand-in is not installed.
    const QStringList substitutes{standInFamily(), QStringLiteral("Noto Sans CJK SC")};
    for (const char* family : {"微软雅黑", "Microsoft YaHei", "宋体", "SimSun", "华文宋体", "STSong"})
        QFont::insertSubstitutions(QString::fromUtf8(family), substitutes);
}

QFont programFont()
{
    installFontSubstitutes();
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    return font;
}

} // namespace gui
} // namespace ZORVA
