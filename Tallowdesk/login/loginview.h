#ifndef ZORVA_LOGINVIEW_H
#define ZORVA_LOGINVIEW_H

#include <QWidget>

namespace ZORVA {
namespace gui {

// The first window of the program. For now a plain window with the product
// name; the login forms come later.
class LoginView : public QWidget
{
    Q_OBJECT
public:
    explicit LoginView(QWidget* parent = nullptr);
    ~LoginView() override;

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace gui
} // namespace ZORVA

#endif
