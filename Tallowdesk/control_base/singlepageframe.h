#ifndef ZORVA_GUI_SINGLEPAGEFRAME_H
#define ZORVA_GUI_SINGLEPAGEFRAME_H

#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace ZORVA {
namespace gui {

// The frame of a first settings or trade page: a caption, one navigation
// button on the left, a separator and the page beside them, kept at the
// frame's size.
class SinglePageFrame : public QWidget
{
    Q_OBJECT
public:
    SinglePageFrame(const QString& caption, const QString& buttonText, QWidget* page, QWidget* parent);
    ~SinglePageFrame() override;

protected:
    QPushButton* navigationButton() const { return m_button; }
    void showPage();
    void resizeEvent(QResizeEvent* event) override;

private:
    QStackedWidget* m_stack;
    QWidget* m_page;
    QLabel* m_separator;
    QPushButton* m_button;
};

} // namespace gui
} // namespace ZORVA

#endif
