#ifndef ZORVA_GUI_FLOATINGWIDGETBASE_H
#define ZORVA_GUI_FLOATINGWIDGETBASE_H

#include <QWidget>

class QLabel;
class QPushButton;

namespace ZORVA {
namespace gui {

// Wraps a page's detail widget in a panel that folds away to a 31-pixel strip
// with a toggle button. The page keeps the panel at its right edge, moving it
// whenever notifyWinSizeChange reports a new size.
class FloatingWidgetBase : public QWidget
{
    Q_OBJECT
public:
    FloatingWidgetBase(QWidget* detail, QWidget* parent = nullptr);

    // The panel first, then its detail made inside it by makeDetail(panel):
    // a detail moved into the panel after its polish would be polished again,
    // widget by widget.
    template <class MakeDetail>
    static FloatingWidgetBase* around(MakeDetail makeDetail, QWidget* parent)
    {
        auto* panel = new FloatingWidgetBase(DetailLater{}, parent);
        panel->setUp(makeDetail(panel));
        return panel;
    }

    // Added to the panel's vertical position so the closed strip stays
    // centred on the height the open panel would have.
    int verticalCentreOffset() const;

signals:
    void notifyWinSizeChange(int width, int height);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void detailBtn_clicked();

private:
    struct DetailLater
    {
    };
    FloatingWidgetBase(DetailLater, QWidget* parent);
    void setUp(QWidget* detail);

    bool m_open = false;
    QLabel* m_backdrop = nullptr;
    QPushButton* m_toggleButton = nullptr;
    QWidget* m_detail = nullptr;
};

} // namespace gui
} // namespace ZORVA

#endif
