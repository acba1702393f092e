#include "finders.h"

#include <QTextDocument>

namespace testkit {

QString plainOf(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace testkit
