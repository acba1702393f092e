// One plain window and nothing else: what start-up costs with Qt alone.
//   barewindow             the first window, for scripts/bench-startup
//   barewindow maximised   the same, frameless over the whole screen as the
//                          login window shows
//   barewindow mainwindow  a company choice whose "确 定" opens a main window
//                          of ten top pages holding as many empty pages as the
//                          program's, for scripts/bench-mainwindow
#include "firstwindowprobe.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class BareMainWindow : public QWidget
{
    Q_OBJECT
public:
    BareMainWindow()
    {
        setWindowTitle(QStringLiteral("barewindow"));
        auto* layout = new QVBoxLayout(this);
        auto* titles = new QHBoxLayout;
        auto* stack = new QStackedWidget;
        // Sub-pages of each top page, as many as the program's page table has.
        const int pages[10] = {0, 5, 4, 2, 2, 2, 1, 5, 2, 5};
        for (int top = 0; top < 10; ++top) {
            auto* title = new QPushButton(QStringLiteral("页 %1").arg(top));
            connect(title, &QPushButton::clicked, stack, [stack, top] { stack->setCurrentIndex(top); });
            titles->addWidget(title);
            if (top == 0) {
                stack->addWidget(new QLabel(QStringLiteral("首页")));
                continue;
            }
            auto* frame = new QWidget;
            auto* frameLayout = new QHBoxLayout(frame);
            auto* list = new QListWidget;
            auto* subStack = new QStackedWidget;
            for (int i = 0; i < pages[top]; ++i) {
                list->addItem(QStringLiteral("页 %1-%2").arg(top).arg(i));
                subStack->addWidget(new QWidget);
            }
            connect(list, &QListWidget::currentRowChanged, subStack, &QStackedWidget::setCurrentIndex);
            frameLayout->addWidget(list);
            frameLayout->addWidget(subStack, 1);
            stack->addWidget(frame);
        }
        layout->addLayout(titles);
        layout->addWidget(stack, 1);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ZORVA::startup::installFirstWindowProbe();
    ZORVA::startup::installMainWindowProbe("BareMainWindow");
    QWidget window;
    window.setWindowTitle(QStringLiteral("barewindow"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("barewindow")));
    BareMainWindow* main = nullptr;
    if (argc > 1 && QByteArray(argv[1]) == "mainwindow") {
        auto* companies = new QComboBox;
        companies->addItem(QStringLiteral("公司"));
        layout->addWidget(companies);
        auto* ok = new QPushButton(QStringLiteral("确 定"));
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &window, [&window, &main] {
            window.hide();
            main = new BareMainWindow;
            main->show();
        });
    }
    window.resize(420, 300);
    if (argc > 1 && QByteArray(argv[1]) == "maximised") {
        // As the login window shows: frameless, over the whole screen.
        window.setWindowFlags(window.windowFlags() | Qt::FramelessWindowHint);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            window.setGeometry(screen->availableGeometry());
        window.showMaximized();
    } else {
        window.show();
    }
    const int result = app.exec();
    delete main;
    return result;
}

#include "barewindow.moc"
