#ifndef CPUSHBUTTON_H
#define CPUSHBUTTON_H

#include <QPushButton>

// A push button drawn from three pictures: <name>, <name>_hover and
// <name>_pressed. A name containing "PI_Max" is one picture of four
// side-by-side frames instead.
class CPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CPushButton(QWidget* parent = nullptr);

    void setPicName(QString name);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum Look { Normal = 0, Hover = 1, Pressed = 2 };

    int m_look = Normal;
    QString m_picName;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    bool m_pressed = false;
};

#endif
