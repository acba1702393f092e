#ifndef ZORVA_REPORTACTIONTOTOTAOBAO_H
#define ZORVA_REPORTACTIONTOTOTAOBAO_H

#include "public/thread/zorvathread.h"

#include <QString>

namespace ZORVA {
namespace gui {

// One report of a listed user action to the marketplace's security library,
// made on a short-lived thread of its own.
class ReportActionToToTaoBao : public ZorvaThread
{
    Q_OBJECT
public:
    ReportActionToToTaoBao(QString ati, QString topAppKey, QString action, QObject* parent = nullptr);
    ~ReportActionToToTaoBao() override;

    void ReportActionV2ToTaoBao(QString ati, QString topAppKey, QString action);

    // The installer of the security component runs at most once per process.
    static QString installerProgram();
    static bool installerStarted();

protected:
    bool Progress() override;

private:
    QString m_ati;
    QString m_topAppKey;
    QString m_action;
};

} // namespace gui
} // namespace ZORVA

#endif
