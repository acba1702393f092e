#ifndef ZORVA_CONTROL_BASEDIALOG_H
#define ZORVA_CONTROL_BASEDIALOG_H

#include "control_base/frameedge.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

class QPushButton;

namespace ZORVA {
namespace control {

// The older frameless dialog: on top of other windows, its own one-pixel
// frame and coloured title band with the title, close and minimise picture
// buttons at the top right, one transparent content widget for the caller's
// controls, an optional background picture below the band, and resizing by
// its edges. It shows itself when built.
class BaseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BaseDialog(QWidget* parent = nullptr);
    ~BaseDialog() override;

    void SetBackgroundImage(QString path);
    void SetTitle(QString title);
    QWidget* GetContentWidget();
    void MoveToCenter();
    void SetGeometry(int x, int y, int w, int h);
    void SetWindowModal();
    void SetMouseTracking(bool on);
    void DetectEdge(QPoint globalPos);

    int edgeCode() const { return int(m_drag.edge()); }

public slots:
    virtual void slotExit();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_background;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_minButton = nullptr;
    gui::FrameEdgeDrag m_drag;
    QString m_title;
    // Nothing sets it: a drag off the edges never moves the dialog.
    bool m_dragAllowed = false;
    QWidget* m_content = nullptr;
};

} // namespace control
} // namespace ZORVA

#endif
