#include <QApplication>
#include <QDir>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Every relative path ("./config.ini", "./DB/...") is relative to the program.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    QLabel window(QStringLiteral("Tallowdesk"));
    window.setWindowTitle(QStringLiteral("Tallowdesk"));
    window.setMinimumSize(480, 320);
    window.setAlignment(Qt::AlignCenter);
    window.show();
    return app.exec();
}
