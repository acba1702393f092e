#include "loginview.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace ZORVA {
namespace gui {

LoginView::LoginView(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(tr("LumetaShopwarden"));
    setWindowIcon(QIcon(QStringLiteral(":/ZorvaTitle")));
    auto* name = new QLabel(tr("LumetaShopwarden"));
    name->setAlignment(Qt::AlignCenter);
    name->setStyleSheet(QStringLiteral("color:#2a979a; font-size:24px;"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    resize(420, 300);
}

LoginView::~LoginView() = default;

void LoginView::closeEvent(QCloseEvent* event)
{
    // The program does not end with its last window; closing the first one
    // is how the user leaves it.
    QCoreApplication::quit();
    event->accept();
}

} // namespace gui
} // namespace ZORVA
