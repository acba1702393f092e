#ifndef ZORVA_GUI_CBASEDIALOG_H
#define ZORVA_GUI_CBASEDIALOG_H

#include <QCursor>
#include <QDialog>

class QLabel;
class QPushButton;

namespace ZORVA {
namespace gui {

// Frameless, translucent, modal dialog with a 30-pixel title strip drawn from
// pictures. Subclasses set their size and title and lay out their controls in
// a layout of their own, which is kept below the strip.
class CBaseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CBaseDialog(QWidget* parent = nullptr);

    void setResizable(bool resizable);
    // Fixes the dialog at the given size, grown where its form needs more
    // room to show its texts whole (a larger font or font DPI).
    void setFixedSizeAtLeast(const QSize& size);
    bool isResizable() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void windowsShowMaximized();
    void winTitleChanged(QString title);

private:
    enum DragMode { NoDrag = 0, Moving = 1, LeftEdge = 2, RightEdge = 3, TopEdge = 4, BottomEdge = 5 };

    bool m_resizable = false;
    int m_dragMode = NoDrag;
    QCursor m_savedCursor;
    int m_dragX = 0;
    int m_dragY = 0;
    QPushButton* m_minButton = nullptr;
    QPushButton* m_maxButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_titlePicture = nullptr;
    QLabel* m_bodyPicture = nullptr;
};

} // namespace gui
} // namespace ZORVA

#endif
