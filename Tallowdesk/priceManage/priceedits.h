#ifndef ZORVA_GUI_PRICEEDITS_H
#define ZORVA_GUI_PRICEEDITS_H

#include <QString>
#include <QWidget>

class QLineEdit;

namespace ZORVA {
namespace gui {

// The cells of the rate editor: short decimal numbers of up to eight digits
// and two decimals, in fields of 60 × 20 pixels with the text centred. Texts
// set by the program are not held to the pattern, but are cut to eight
// characters.

// One number: a first weight or a first-weight price.
class LineEdit : public QWidget
{
    Q_OBJECT
public:
    LineEdit(const QString& text, QWidget* parent);
    ~LineEdit() override;

    QString text() const;
    void setText(const QString& text);

signals:
    // Typed or set: every change.
    void textChanged(const QString& text);

private:
    QLineEdit* m_edit;
};

// Two numbers around a separator, which decides the kind: "-" a weight range
// whose lower bound follows the row above and whose upper bound is typed and
// reported; "以上" the open last range, its lower bound only; "/" a price and
// the weight it buys, both typed.
class RangeEdit : public QWidget
{
    Q_OBJECT
public:
    RangeEdit(int row, const QString& separator, const QString& leftText, const QString& rightText,
              QWidget* parent);
    ~RangeEdit() override;

    QString leftText() const;
    void setLeftText(const QString& text);
    QString rightText() const;
    void setRightText(const QString& text);

signals:
    // A weight range's upper bound changed; row is the one it was made for.
    void notifyMaxWeightChanged(int row, const QString& text);

private slots:
    void maxWeightChanged(const QString& text);

private:
    int m_row;
    QLineEdit* m_leftEdit;
    QLineEdit* m_rightEdit;
};

} // namespace gui
} // namespace ZORVA

#endif
