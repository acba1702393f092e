#include "creadconfig.h"

#include "public/config/pathsettings.h"

#include <QDebug>

namespace ZORVA {
namespace config {

readConfig::readConfig(QObject* parent)
    : QObject(parent)
{
}

readConfig::~readConfig() = default;

readConfig* readConfig::GetInstance()
{
    static readConfig* instance = new readConfig(nullptr);
    return instance;
}

QString readConfig::readKey(const QString& key, bool listKeys)
{
    const PathSettings settings;
    if (listKeys)
        qDebug() << settings.allKeys();
    return settings.value(key);
}

QString readConfig::readConfigWebUrl() { return readKey(QStringLiteral("url"), true); }
QString readConfig::readPostDataUrl() { return PathSettings().joined(QStringLiteral("postdata")); }
QString readConfig::readPublicTemplateUrl() { return PathSettings().joined(QStringLiteral("publicTemplate")); }
QString readConfig::readExpressListUrl() { return PathSettings().joined(QStringLiteral("expressList")); }
QString readConfig::readPubTemplModifiedUrl() { return PathSettings().joined(QStringLiteral("pubtemplmodified")); }
QString readConfig::readOAuthUrl() { return readKey(QStringLiteral("oauthUrl")); }
QString readConfig::readApiUrl() { return readKey(QStringLiteral("apiUrl")); }
QString readConfig::readAppKey() { return readKey(QStringLiteral("appKey")); }
QString readConfig::readAppSecret() { return readKey(QStringLiteral("appSecret")); }
QString readConfig::readSandboxUrl() { return readKey(QStringLiteral("sandboxUrl")); }
QString readConfig::readNetInfoUrl() { return readKey(QStringLiteral("netInfoUrl")); }
QString readConfig::readInstallSourceFlag() { return readKey(QStringLiteral("PlatformSource"), true); }
QString readConfig::readVerifyServiceUrl() { return readKey(QStringLiteral("verifyUrl")); }

QString readConfig::readElecServiceHost() { return readKey(QStringLiteral("elecServiceHost")); }
QString readConfig::readShowActivityFlag() { return readKey(QStringLiteral("ActivityDlg"), true); }

bool readConfig::writeShowActivityFlag(const QString& flag)
{
    PathSettings().setValue(QStringLiteral("ActivityDlg"), flag);
    return true;
}

} // namespace config
} // namespace ZORVA
