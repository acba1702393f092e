#ifndef TOOLBUTTON_H
#define TOOLBUTTON_H

#include <QToolButton>

// A page button of the title bar: picture over caption, with a soft gradient
// behind it while hovered or while its page is shown. A left press is a click.
class ToolButton : public QToolButton
{
public:
    ToolButton(const QString& picture, QWidget* parent);
    ~ToolButton() override;

    void setMousePress(bool current);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void drawHoverGradient(int topAlpha, int middleAlpha, int bottomAlpha);

    bool m_mouseOver = false;
    bool m_current = false;
};

#endif
