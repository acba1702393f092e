#include "clineedit.h"

#include <QMouseEvent>
#include <QRegExp>
#include <QRegExpValidator>
#include <QRegularExpression>

namespace ZORVA {
namespace gui {

QString CLineEdit::pattern(int kind)
{
    switch (kind) {
    case CLineEdit::Word: return QStringLiteral("^\\w+$");
    case CLineEdit::Letters: return QStringLiteral("^[A-Za-z]+$");
    case CLineEdit::PositiveNumber: return QStringLiteral("^(([1-9]\\d*(\\.\\d*[1-9])?)|(0\\.\\d*[1-9]))$");
    case CLineEdit::Digits: return QStringLiteral("^[0-9]+$");
    case CLineEdit::Money: return QStringLiteral("^\\d{0,8}(?:\\.\\d{1,2})?$");
    case CLineEdit::Alphanumeric: return QStringLiteral("^[A-Za-z0-9]+$");
    case CLineEdit::PostCode: return QStringLiteral("[1-9]\\d{5}(?!\\d)");
    case CLineEdit::Phone: return QStringLiteral("\\d{3}-\\d{8}|\\d{4}-\\d{7}");
    case CLineEdit::Mobile: return QStringLiteral("^1[34578]\\d{9}$");
    default: return QString();
    }
}

bool CLineEdit::matches(int kind, const QString& text)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern(kind)));
    return re.match(text).hasMatch();
}

CLineEdit::CLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

CLineEdit::CLineEdit(const QString& contents, QWidget* parent)
    : QLineEdit(contents, parent)
{
}

CLineEdit::CLineEdit(int kind, QWidget* parent)
    : QLineEdit(parent)
{
    setKind(kind);
}

CLineEdit::CLineEdit(const QString& contents, int kind, QWidget* parent)
    : QLineEdit(contents, parent)
{
    setKind(kind);
}


void CLineEdit::setKind(int kind)
{
    m_kind = kind;
    const QValidator* old = validator();
    if (kind == None) {
        if (old) {
            setValidator(nullptr);
            delete old;
        }
        return;
    }
    // The edit owns its validator; the one it replaces goes with the change.
    setValidator(new QRegExpValidator(QRegExp(pattern(kind)), this));
    delete old;
}

} // namespace gui
} // namespace ZORVA

CLineEditClicked::CLineEditClicked(QWidget* parent)
    : QLineEdit(parent)
{
}

void CLineEditClicked::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLineEdit::mousePressEvent(event);
}
