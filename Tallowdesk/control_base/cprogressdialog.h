#ifndef ZORVA_GUI_CPROGRESSDIALOG_H
#define ZORVA_GUI_CPROGRESSDIALOG_H

#include <QDialog>

class QLabel;
class QProgressBar;

namespace ZORVA {
namespace gui {

// The process-wide loading dialog shown while the main window builds its
// pages: one picture per 5 per cent. Closing it ends the program: by the
// session's own end when something takes closed(), else at once.
class CProgressDialog : public QDialog
{
    Q_OBJECT
public:
    static CProgressDialog* instance();

    void setValue(int value);
    int value() const;
    void setRange(int minimum, int maximum);

    // Keeps the GUI thread's events flowing for the given time.
    static void delay(unsigned int milliseconds);

signals:
    // The box was closed: the window it stands for ends the session.
    void closed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CProgressDialog();

    int m_value = 0;
    bool m_dragging = false;
    int m_dragX = 0;
    int m_dragY = 0;
    QLabel* m_picture = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_text = nullptr;
};

} // namespace gui
} // namespace ZORVA

#endif
