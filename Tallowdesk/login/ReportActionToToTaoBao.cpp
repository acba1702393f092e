#include "ReportActionToToTaoBao.h"

#include "processlauncher.h"
#include "securitylibrary.h"

#include <QAtomicInt>
#include <QDebug>
#include <QTextCodec>

#include <cstdio>

namespace ZORVA {
namespace gui {

namespace {
QAtomicInt g_installerStarted(0);

// The library takes 8-bit GBK text; the process-wide codec stays as it is.
QByteArray toGbk(const QString& text)
{
    static QTextCodec* gbk = QTextCodec::codecForName("GBK");
    return gbk ? gbk->fromUnicode(text) : text.toLocal8Bit();
}
} // namespace

ReportActionToToTaoBao::ReportActionToToTaoBao(QString ati, QString topAppKey, QString action, QObject* parent)
    : ZorvaThread(parent)
    , m_ati(std::move(ati))
    , m_topAppKey(std::move(topAppKey))
    , m_action(std::move(action))
{
}

ReportActionToToTaoBao::~ReportActionToToTaoBao()
{
    qDebug() << "ReportActionToToTaoBao::~ReportActionToToTaoBao";
}

QString ReportActionToToTaoBao::installerProgram()
{
    return platform::ProcessLauncher::programPath(QStringLiteral("aliedit.exe"));
}

bool ReportActionToToTaoBao::installerStarted()
{
    return g_installerStarted.loadAcquire() != 0;
}

bool ReportActionToToTaoBao::Progress()
{
    qDebug() << "ReportActionToToTaoBao::Progress started!";
    ReportActionV2ToTaoBao(m_ati, m_topAppKey, m_action);
    qDebug() << "ReportActionToToTaoBao::Progress finshed!";
    return true;
}

void ReportActionToToTaoBao::ReportActionV2ToTaoBao(QString ati, QString topAppKey, QString action)
{
    platform::SecurityLibrary* library = platform::SecurityLibrary::instance();
    const int result = library->syncReportActionV2(toGbk(ati), toGbk(topAppKey), toGbk(action));
    if (result == platform::SecurityLibrary::NotAvailable)
        return;  // no library here: nothing is reported
    qDebug() << "nRet____L::" << result;
    if (result == platform::SecurityLibrary::Ok) {
        std::fputs("ok\n", stdout);
    } else if (result == platform::SecurityLibrary::RunInstaller) {
        // The flag is set before the start, so a failed start is not tried again.
        if (g_installerStarted.testAndSetOrdered(0, 1))
            platform::ProcessLauncher::instance()->runAndWait(installerProgram(), {QStringLiteral("/S")});
    } else {
        std::fputs("Error\n", stdout);
    }
}

} // namespace gui
} // namespace ZORVA
