#ifndef PUSHBUTTON_H
#define PUSHBUTTON_H

#include <QPushButton>
#include <QString>

// A push button drawn from pictures: the base picture for the normal state,
// the base name with "_hover" and "_pressed" for the other two. A base name
// holding "PI_Max" is a strip of four frames, cut by state. The button takes
// its picture's size and emits clicked(false) itself when a left press is
// released over it.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    enum State { Normal = 0, Hover = 1, Pressed = 2 };

    explicit PushButton(QWidget* parent = nullptr);
    ~PushButton() override;

    void setPicName(QString name);
    void setButtonText(const QString& text);

    int state() const { return m_state; }
    // The picture a state shows.
    QString pictureOf(int state) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_state = Normal;
    QString m_picName;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    bool m_pressed = false;
};

#endif
