#ifndef ZORVA_BASESET_EXPRESSMESSAGE_H
#define ZORVA_BASESET_EXPRESSMESSAGE_H

#include <QString>
#include <QUrl>

class QWidget;

namespace ZORVA {
namespace baseSet {

// The program's box titled "信息提示" with the text as plain text, run
// modally; a parent that goes while it is open takes the box with it.
void showExpressMessage(const QString& text, QWidget* parent);
// The same box with a text of the program's own, which may break its lines
// with "<br>".
void showExpressMarkup(const QString& markup, QWidget* parent);

// "<base address>/<action>.aspx" of the configured web service.
QUrl expressActionUrl(const QString& action);

} // namespace baseSet
} // namespace ZORVA

#endif
