#ifndef ZORVA_CREADCONFIG_H
#define ZORVA_CREADCONFIG_H

#include <QObject>
#include <QString>

namespace ZORVA {
namespace config {

// The program's reader of "./config.ini", group "Path". Every call opens the
// file anew, so an edited value is used by the next request.
class readConfig : public QObject
{
    Q_OBJECT
public:
    explicit readConfig(QObject* parent = nullptr);
    ~readConfig() override;

    static readConfig* GetInstance();

    QString readConfigWebUrl();
    QString readPostDataUrl();
    QString readPublicTemplateUrl();
    QString readExpressListUrl();
    QString readPubTemplModifiedUrl();
    QString readOAuthUrl();
    QString readApiUrl();
    // The marketplace application's key and secret ("appKey", "appSecret"),
    // its sandbox gateway ("sandboxUrl") and the host of the first courier
    // choice's network list ("netInfoUrl").
    QString readAppKey();
    QString readAppSecret();
    QString readSandboxUrl();
    QString readNetInfoUrl();
    QString readInstallSourceFlag();
    // Base address of the account-verification service ("verifyUrl"); empty
    // when the key is missing, so nothing goes to a host nobody configured.
    QString readVerifyServiceUrl();
    // Address of the electronic-waybill activation page's host.
    QString readElecServiceHost();
    QString readShowActivityFlag();
    bool writeShowActivityFlag(const QString& flag);

private:
    QString readKey(const QString& key, bool listKeys = false);
};

} // namespace config
} // namespace ZORVA

#endif
