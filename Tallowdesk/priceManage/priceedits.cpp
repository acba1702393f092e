#include "priceedits.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace ZORVA {
namespace gui {

namespace {

QValidator* numberValidator(QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,8}(?:\\.\\d{1,2})?$")), parent);
}

// The limit comes after the text, so a longer text is cut rather than refused.
QLineEdit* numberField(const QString& text, QValidator* validator, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setValidator(validator);
    edit->setAlignment(Qt::AlignCenter);
    edit->setFixedSize(60, 20);
    edit->setMaxLength(8);
    return edit;
}

} // namespace

LineEdit::LineEdit(const QString& text, QWidget* parent)
    : QWidget(parent)
{
    m_edit = numberField(text, numberValidator(this), this);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(m_edit);
    layout->addStretch();
    connect(m_edit, &QLineEdit::textChanged, this, &LineEdit::textChanged);
}

LineEdit::~LineEdit() = default;

QString LineEdit::text() const
{
    return m_edit->text();
}

void LineEdit::setText(const QString& text)
{
    m_edit->setText(text);
}

RangeEdit::RangeEdit(int row, const QString& separator, const QString& leftText, const QString& rightText,
                     QWidget* parent)
    : QWidget(parent)
    , m_row(row)
{
    QValidator* validator = numberValidator(this);
    m_leftEdit = numberField(leftText, validator, this);
    auto* label = new QLabel(separator, this);
    m_rightEdit = numberField(rightText, validator, this);
    if (separator == tr("以上")) {
        m_leftEdit->setEnabled(false);
        m_rightEdit->hide();
    }
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(m_leftEdit);
    layout->addSpacing(2);
    layout->addWidget(label);
    layout->addSpacing(2);
    layout->addWidget(m_rightEdit);
    layout->addStretch();
    if (separator == QLatin1String("-")) {
        m_leftEdit->setEnabled(false);
        connect(m_rightEdit, &QLineEdit::textChanged, this, &RangeEdit::maxWeightChanged);
    }
}

RangeEdit::~RangeEdit() = default;

QString RangeEdit::leftText() const
{
    return m_leftEdit->text();
}

void RangeEdit::setLeftText(const QString& text)
{
    m_leftEdit->setText(text);
}

QString RangeEdit::rightText() const
{
    return m_rightEdit->text();
}

void RangeEdit::setRightText(const QString& text)
{
    m_rightEdit->setText(text);
}

void RangeEdit::maxWeightChanged(const QString& text)
{
    qDebug() << "RangeEdit::maxWeightChanged" << m_row << text;
    emit notifyMaxWeightChanged(m_row, text);
}

} // namespace gui
} // namespace ZORVA
