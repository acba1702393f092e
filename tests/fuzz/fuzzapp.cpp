#include "fuzzapp.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

namespace {

void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        fprintf(stderr, "%s\n", qPrintable(message));
        abort();
    }
}

// A refusal or warning box that an input opens runs its own event loop, which
// nobody would ever leave: every modal dialog is rejected as soon as it shows.
class BoxAnswerer : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isModal())
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

QString startFuzzApp(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    qInstallMessageHandler(quiet);
    // Never destroyed: at exit the widgets' statics would go first.
    static QApplication* app = new QApplication(*argc, *argv);
    static QTemporaryDir* dir = new QTemporaryDir;
    app->installEventFilter(new BoxAnswerer(app));
    QDir root(dir->path());
    root.mkpath(QStringLiteral("home"));
    qputenv("HOME", root.filePath(QStringLiteral("home")).toUtf8());
    QFile::copy(QStringLiteral(FUZZ_DIST_DIR "/config.ini"), root.filePath(QStringLiteral("config.ini")));
    QDir::setCurrent(dir->path());
    return dir->path();
}
