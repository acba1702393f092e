// One plain window and nothing else: what start-up costs with Qt alone.
#include "firstwindowprobe.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ZORVA::startup::installFirstWindowProbe();
    QWidget window;
    window.setWindowTitle(QStringLiteral("barewindow"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("barewindow")));
    window.resize(420, 300);
    window.show();
    return app.exec();
}
