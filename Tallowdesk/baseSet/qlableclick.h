#ifndef QLABLECLICK_H
#define QLABLECLICK_H

#include <QLabel>

// A label that reports a left-button press, so a value shown on a page can
// open its editor.
class qlableclick : public QLabel
{
    Q_OBJECT
public:
    explicit qlableclick(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

#endif
