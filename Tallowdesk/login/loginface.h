#ifndef ZORVA_LOGINFACE_H
#define ZORVA_LOGINFACE_H

#include <QRect>
#include <QSize>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace ZORVA {
namespace gui {

// The look that the faces of the login card share: a fixed size on a
// translucent ground, the heading over a grey rule, the orange "返回登录"
// link and the broad picture buttons.

// Fixed size, translucent, window title and the shared style sheet; then the
// heading (headingWidth wide) and the rule under it.
// The mobile numbers the login forms take as account names.
bool isMobileNumber(const QString& text);

void prepareFace(QWidget* face, const QString& title, const QSize& size, int headingWidth);

// "返回登录" at the face's top right.
QPushButton* addBackLink(QWidget* face);

// A broad button on ":/images/login_btn.png" at (11, y).
QPushButton* addFaceButton(QWidget* face, const QString& text, int y);

// The SMS-code button on ":/images/get_code_btn.png".
QPushButton* addCodeButton(QWidget* face, const QRect& geometry);

// A field with its placeholder; password fields hide what is typed.
QLineEdit* addField(QWidget* face, const QString& placeholder, const QRect& geometry, bool password = false);

} // namespace gui
} // namespace ZORVA

#endif
