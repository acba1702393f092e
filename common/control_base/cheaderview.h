#ifndef ZORVA_GUI_CHEADERVIEW_H
#define ZORVA_GUI_CHEADERVIEW_H

#include <QHeaderView>

namespace ZORVA {
namespace gui {

// Horizontal header that draws a check box in section 0 and toggles it on a
// click inside the box.
class CHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    CHeaderView(bool checkable, Qt::Orientation orientation, QWidget* parent = nullptr);

    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    void setCheckable(bool checkable);
    bool isCheckable() const { return m_checkable; }

signals:
    void headCheckBoxToggled(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    bool m_pressed = false;
    bool m_checked = false;
    bool m_checkable = false;
};

} // namespace gui
} // namespace ZORVA

#endif
