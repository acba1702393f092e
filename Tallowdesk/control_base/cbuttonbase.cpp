#include "cbuttonbase.h"

#include <QColor>
#include <QPalette>

namespace ZORVA {
namespace control_base_ui {

namespace {
const char kItemStyle[] =
    "QPushButton {border-image:url(:/button03); font-size:12px;text-align :left;}"
    "QPushButton:hover:pressed {border-color:url(:/button04);font-size:12px;color:rgb(255,255,255);}"
    "QPushButton:hover:!pressed {border-image:url(:/button04);font-size:12px;color:rgb(255,255,255);}"
    "QPushButton::checked{border-image:url(:/button04); border-color: #11505C;font-weight: bold;color:rgb(255,255,255);}"
    "QPushButton::!checked{border-image:url(:/button03); border-color: #11505C;font-weight: bold;}";
const char kGroupHeaderStyle[] = "QPushButton {border-image:url(:/button03); font-size:12px;}";
} // namespace

CButtonBase::CButtonBase(QString text, int kind)
    : QPushButton(text)
    , m_kind(kind)
{
    setLook();
}

CButtonBase::CButtonBase(QWidget* parent)
    : QPushButton(parent)
{
    setLook();
}

CButtonBase::~CButtonBase() = default;

void CButtonBase::setLook()
{
    setFlat(true);
    QPalette pal = palette();
    pal.setColor(QPalette::ButtonText, QColor(QStringLiteral("#2a979a")));
    setPalette(pal);
    setCursor(Qt::PointingHandCursor);
}

void CButtonBase::setButtonStyle(int which)
{
    Q_UNUSED(which)
    switch (m_kind) {
    case 0:
        setCheckable(true);
        setStyleSheet(QString::fromLatin1(kItemStyle));
        break;
    case 1:
        setStyleSheet(QString::fromLatin1(kGroupHeaderStyle));
        break;
    default:
        break;
    }
}

} // namespace control_base_ui
} // namespace ZORVA
