#ifndef CWIDGETBASE_H
#define CWIDGETBASE_H

#include "control_base/frameedge.h"

#include <QSize>
#include <QWidget>

// A plain title strip: the caption "标题" at the left and the text buttons
// "-", "+" and "x" at the right, connected to nothing.
class CTitleWgt : public QWidget
{
    Q_OBJECT
public:
    explicit CTitleWgt(QWidget* parent = nullptr);
    ~CTitleWgt() override;
};

// A frameless panel drawn from a stretched picture with a title strip along
// its top: resized by its edges, moved by a drag anywhere else, closed by a
// right press.
class CWidgetBase : public QWidget
{
    Q_OBJECT
public:
    explicit CWidgetBase(QWidget* parent = nullptr);
    ~CWidgetBase() override;

    void DetectEdge(QPoint globalPos);
    int edgeCode() const { return int(m_drag.edge()); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The picture scaled to the panel's size as its window brush.
    void setBackground();

    ZORVA::gui::FrameEdgeDrag m_drag;
    QSize m_backgroundSize;
};

#endif
