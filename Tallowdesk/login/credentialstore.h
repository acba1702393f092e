#ifndef ZORVA_CREDENTIALSTORE_H
#define ZORVA_CREDENTIALSTORE_H

#include <QString>

#include <functional>

class QObject;

namespace ZORVA {
namespace gui {

// Where the passwords of remembered accounts live: the platform's credential
// store, keyed by the mobile number. The table of remembered accounts keeps
// no password.
class CredentialStore
{
public:
    // found is false when the store holds no password for the account or
    // there is no store.
    using ReadDone = std::function<void(bool found, const QString& password)>;

    virtual ~CredentialStore();

    // Answers through done on the GUI thread, as long as context lives.
    virtual void readPassword(const QString& account, QObject* context, ReadDone done) = 0;
    virtual void writePassword(const QString& account, const QString& password) = 0;
    virtual void deletePassword(const QString& account) = 0;

    // The process's store: the one set for tests, else the platform's.
    static CredentialStore* instance();
    static void setInstance(CredentialStore* store);  // not owned; nullptr restores
};

// The platform's store through QtKeychain. Without one, reads find nothing and
// writes are dropped with a warning: the account is remembered without its
// password.
class KeychainCredentialStore : public CredentialStore
{
public:
    void readPassword(const QString& account, QObject* context, ReadDone done) override;
    void writePassword(const QString& account, const QString& password) override;
    void deletePassword(const QString& account) override;

    static QString serviceName();
};

} // namespace gui
} // namespace ZORVA

#endif
