#include "loginface.h"

#include "control_base/clineedit.h"
#include "control_base/sharedstyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace ZORVA {
namespace gui {

bool isMobileNumber(const QString& text)
{
    return CLineEdit::matches(CLineEdit::Mobile, text);
}

void prepareFace(QWidget* face, const QString& title, const QSize& size, int headingWidth)
{
    face->setFixedSize(size);
    face->setAttribute(Qt::WA_TranslucentBackground);
    face->setWindowTitle(title);
    applySharedStyleSheet(face);

    auto* heading = new QLabel(title, face);
    heading->setGeometry(10, 10, headingWidth, 25);
    heading->setStyleSheet(QStringLiteral("font-size:20px;font-family:Microsoft YaHei;color:#63c2d8;"));
    auto* rule = new QLabel(face);
    rule->move(10, 40);
    rule->setFixedSize(size.width() - 20, 1);
    rule->setStyleSheet(QStringLiteral("background: transparent;border: 1px solid #717171;color:#717171;"
                                       "font-family:Microsoft YaHei;"));
}

QPushButton* addBackLink(QWidget* face)
{
    auto* back = new QPushButton(QStringLiteral("返回登录"), face);
    back->setFlat(true);
    back->setCursor(Qt::PointingHandCursor);
    back->setStyleSheet(QStringLiteral("background: transparent;color:#fd8f54;font-family:Microsoft YaHei;"
                                       "border-width:1px;border-style:none none solid none;border-color:#fd8f54;"));
    back->adjustSize();
    back->move(face->width() - 60, 15);
    return back;
}

QPushButton* addFaceButton(QWidget* face, const QString& text, int y)
{
    auto* button = new QPushButton(text, face);
    button->move(11, y);
    button->setFixedSize(229, 30);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("background-image: url(:/images/login_btn.png);font:bold 14px;"
                                         "color:rgb(255,255,255);border: 0px;"));
    return button;
}

QPushButton* addCodeButton(QWidget* face, const QRect& geometry)
{
    auto* button = new QPushButton(QStringLiteral("获取短信验证码"), face);
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("background-image: url(:/images/get_code_btn.png);font-size:12px;"
                                         "color:rgb(255,255,255);border: 0px;"));
    return button;
}

QLineEdit* addField(QWidget* face, const QString& placeholder, const QRect& geometry, bool password)
{
    auto* field = new QLineEdit(face);
    field->setPlaceholderText(placeholder);
    field->setGeometry(geometry);
    if (password)
        field->setEchoMode(QLineEdit::Password);
    return field;
}

} // namespace gui
} // namespace ZORVA
