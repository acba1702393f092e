#include "readconfiginfo.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

namespace ZORVA {
namespace config {

ReadConfigInfo* ReadConfigInfo::m_pInstance = nullptr;

namespace {
QString readPathKey(QSettings& settings, const QString& key)
{
    return settings.value(QStringLiteral("Path/") + key).toString();
}
} // namespace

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
    QSettings settings(QStringLiteral("./config.ini"), QSettings::IniFormat);
    return readPathKey(settings, QStringLiteral("url"));
}

QString ReadConfigInfo::joined(const QString& key)
{
    QSettings settings(QStringLiteral("./config.ini"), QSettings::IniFormat);
    return readPathKey(settings, QStringLiteral("url")) + QLatin1Char('/') + readPathKey(settings, key);
}

QString ReadConfigInfo::readPublicTemplateUrl()
{
    return joined(QStringLiteral("publicTemplate"));
}

QString ReadConfigInfo::readExpressListUrl()
{
    return joined(QStringLiteral("expressList"));
}

QString ReadConfigInfo::readPubTemplModifiedUrl()
{
    return joined(QStringLiteral("pubtemplmodified"));
}

QString ReadConfigInfo::readPostDataUrl()
{
    return joined(QStringLiteral("postdata"));
}

} // namespace config
} // namespace ZORVA
