#ifndef ZORVA_GUI_CLINEEDIT_H
#define ZORVA_GUI_CLINEEDIT_H

#include <QLineEdit>

namespace ZORVA {
namespace gui {

// A line edit that accepts only what one input kind allows while typing.
class CLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum InputKind {
        None = 0,
        Word = 1,
        Letters = 2,
        PositiveNumber = 3,
        Digits = 4,
        Money = 5,
        Alphanumeric = 6,
        PostCode = 7,
        Phone = 8,
        Mobile = 9,
    };

    explicit CLineEdit(QWidget* parent = nullptr);
    explicit CLineEdit(const QString& contents, QWidget* parent = nullptr);
    explicit CLineEdit(int kind, QWidget* parent = nullptr);
    CLineEdit(const QString& contents, int kind, QWidget* parent = nullptr);

    void setKind(int kind);

    // The pattern of an input kind, the one rule for that kind wherever a
    // text of it is checked; empty for None.
    static QString pattern(int kind);
    // True when the whole text matches the kind's pattern.
    static bool matches(int kind, const QString& text);

private:
    int m_kind = None;
};

} // namespace gui
} // namespace ZORVA

// A line edit that reports a left-button press, so a form can open a picker.
class CLineEditClicked : public QLineEdit
{
    Q_OBJECT
public:
    explicit CLineEditClicked(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

#endif
