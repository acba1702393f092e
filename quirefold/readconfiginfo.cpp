#include "readconfiginfo.h"

#include "public/config/pathsettings.h"

#include <QMutex>
#include <QMutexLocker>

namespace ZORVA {
namespace config {

ReadConfigInfo* ReadConfigInfo::m_pInstance = nullptr;

ReadConfigInfo::ReadConfigInfo(QObject* parent)
    : QObject(parent)
{
}

ReadConfigInfo* ReadConfigInfo::GetInstance()
{
    // The refresh thread may make the first call while the GUI thread does too.
    static QMutex guard;
    QMutexLocker lock(&guard);
    if (!m_pInstance)
        m_pInstance = new ReadConfigInfo(nullptr);
    return m_pInstance;
}

QString ReadConfigInfo::readConfigWebUrl()
{
    return PathSettings().value(QStringLiteral("url"));
}

QString ReadConfigInfo::readPublicTemplateUrl()
{
    return PathSettings().joined(QStringLiteral("publicTemplate"));
}

QString ReadConfigInfo::readExpressListUrl()
{
    return PathSettings().joined(QStringLiteral("expressList"));
}

QString ReadConfigInfo::readPubTemplModifiedUrl()
{
    return PathSettings().joined(QStringLiteral("pubtemplmodified"));
}

QString ReadConfigInfo::readPostDataUrl()
{
    return PathSettings().joined(QStringLiteral("postdata"));
}

} // namespace config
} // namespace ZORVA
