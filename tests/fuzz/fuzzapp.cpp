#include "fuzzapp.h"

#include <QApplication>
#include <QDir>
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

} // namespace

QString startFuzzApp(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    qInstallMessageHandler(quiet);
    // Never destroyed: at exit the widgets' statics would go first.
    static QApplication* app = new QApplication(*argc, *argv);
    static QTemporaryDir* dir = new QTemporaryDir;
    (void)app;
    QDir root(dir->path());
    root.mkpath(QStringLiteral("home"));
    qputenv("HOME", root.filePath(QStringLiteral("home")).toUtf8());
    QFile::copy(QStringLiteral(FUZZ_DIST_DIR "/config.ini"), root.filePath(QStringLiteral("config.ini")));
    QDir::setCurrent(dir->path());
    return dir->path();
}
