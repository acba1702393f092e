#include "richtext.h"

namespace ZORVA {
namespace Print {

QString plainToRich(const QString& plain)
{
    QString rich;
    rich.reserve(plain.size() + 16);
    QChar previous = QLatin1Char('\n');
    for (const QChar c : plain) {
        if (c == QLatin1Char('\n'))
            rich += QLatin1String("<br>");
        else if (c == QLatin1Char('<'))
            rich += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            rich += QLatin1String("&gt;");
        else if (c == QLatin1Char('&'))
            rich += QLatin1String("&amp;");
        else if (c == QLatin1Char('"'))
            rich += QLatin1String("&quot;");
        else if (c == QLatin1Char(' ') && (previous == QLatin1Char(' ') || previous == QLatin1Char('\n')))
            rich += QLatin1String("&nbsp;");  // HTML would fold the run into one blank
        else
            rich += c;
        previous = c;
    }
    return rich;
}

QString highlightedRich(const QString& plain)
{
    return QLatin1String("<font style='background-color:#008000'>") + plainToRich(plain)
        + QLatin1String("</font>");
}

} // namespace Print
} // namespace ZORVA
