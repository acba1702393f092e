#include "debuglog.h"

#include "HttpBase/formbody.h"
#include "public/clock.h"
#include "public/config/roaming.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cstdio>
#include <cstdlib>

namespace ZORVA {

namespace {
QMutex g_logLock;
thread_local bool t_inHandler = false;

const char* streamFormat(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "Debug: %s \r\n";
    case QtWarningMsg:
        return "Warning: %s \r\n";
    case QtCriticalMsg:
        return "Critical: %s \r\n";
    case QtFatalMsg:
        return "Fatal: %s \r\n";
    case QtInfoMsg:
        break;
    }
    return nullptr;  // an information message goes to the file only
}
} // namespace

QString debugLogPath()
{
    return config::roamingFolder() + QStringLiteral("/LOG/qDebug.log");
}

void debugLogHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Q_UNUSED(context)
    const QByteArray line = (currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss:ms "))
                             + Client::maskSecretText(message))
                                .toUtf8();
    {
        QMutexLocker lock(&g_logLock);
        if (const char* format = streamFormat(type)) {
            std::fprintf(stderr, format, line.constData());
            std::fflush(stderr);
        }
        // A warning of the file calls below comes back here: it reaches the
        // stream only.
        if (!t_inHandler) {
            t_inHandler = true;
            const QString path = debugLogPath();
            QFile file(path);
            if (config::openPrivateFile(file, QIODevice::WriteOnly | QIODevice::Append)) {
                file.write(line);
                file.write("\n");
            }
            t_inHandler = false;
        }
    }
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace ZORVA
