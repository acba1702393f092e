#include "creadconfig.h"

#include <QDebug>
#include <QSettings>

namespace ZORVA {
namespace config {

namespace {
const char kConfigFile[] = "./config.ini";
}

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
    QSettings settings(QString::fromLatin1(kConfigFile), QSettings::IniFormat);
    if (listKeys)
        qDebug() << settings.allKeys();
    return settings.value(QStringLiteral("Path/") + key).toString();
}

QString readConfig::readJoined(const QString& key)
{
    QSettings settings(QString::fromLatin1(kConfigFile), QSettings::IniFormat);
    return settings.value(QStringLiteral("Path/url")).toString() + QLatin1Char('/')
           + settings.value(QStringLiteral("Path/") + key).toString();
}

QString readConfig::readConfigWebUrl() { return readKey(QStringLiteral("url"), true); }
QString readConfig::readPostDataUrl() { return readJoined(QStringLiteral("postdata")); }
QString readConfig::readPublicTemplateUrl() { return readJoined(QStringLiteral("publicTemplate")); }
QString readConfig::readExpressListUrl() { return readJoined(QStringLiteral("expressList")); }
QString readConfig::readPubTemplModifiedUrl() { return readJoined(QStringLiteral("pubtemplmodified")); }
QString readConfig::readOAuthUrl() { return readKey(QStringLiteral("oauthUrl")); }
QString readConfig::readApiUrl() { return readKey(QStringLiteral("apiUrl")); }
QString readConfig::readInstallSourceFlag() { return readKey(QStringLiteral("PlatformSource"), true); }
QString readConfig::readShowActivityFlag() { return readKey(QStringLiteral("ActivityDlg"), true); }

bool readConfig::writeShowActivityFlag(const QString& flag)
{
    QSettings settings(QString::fromLatin1(kConfigFile), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Path/ActivityDlg"), flag);
    settings.sync();
    return true;
}

} // namespace config
} // namespace ZORVA
