#ifndef ZORVA_DEBUGLOG_H
#define ZORVA_DEBUGLOG_H

#include <QString>
#include <QtGlobal>

namespace ZORVA {

// A message handler for Qt's diagnostics that nothing installs: they go to
// Qt's own output. Installed (qInstallMessageHandler), it puts the time in
// front of each message, writes it to the standard error stream by type
// ("Debug: ", "Warning: ", "Critical: ", "Fatal: ") and appends it as a line
// to debugLogPath(); a fatal message then aborts. Secrets are written as "***".
void debugLogHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// "<roaming folder>/LOG/qDebug.log"; "LOG/qDebug.log" below the working
// folder when no home is known.
QString debugLogPath();

} // namespace ZORVA

#endif
