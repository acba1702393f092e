#include "credentialstore.h"

#include <QDebug>
#include <QObject>

#include <qt5keychain/keychain.h>

namespace ZORVA {
namespace gui {

namespace {
CredentialStore* g_override = nullptr;

// Only the outcome is logged, never the password.
void warnOnError(QKeychain::Job* job, const char* what)
{
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        qWarning() << "credential store:" << what << "failed:" << job->errorString();
}
} // namespace

CredentialStore::~CredentialStore() = default;

CredentialStore* CredentialStore::instance()
{
    if (g_override)
        return g_override;
    static KeychainCredentialStore store;
    return &store;
}

void CredentialStore::setInstance(CredentialStore* store)
{
    g_override = store;
}

QString KeychainCredentialStore::serviceName()
{
    return QStringLiteral("Tallowdesk");
}

void KeychainCredentialStore::readPassword(const QString& account, QObject* context, ReadDone done)
{
    auto* job = new QKeychain::ReadPasswordJob(serviceName());
    job->setAutoDelete(true);
    job->setKey(account);
    QObject::connect(job, &QKeychain::Job::finished, context, [done](QKeychain::Job* finished) {
        warnOnError(finished, "read");
        auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
        const bool found = read->error() == QKeychain::NoError;
        done(found, found ? read->textData() : QString());
    });
    job->start();
}

void KeychainCredentialStore::writePassword(const QString& account, const QString& password)
{
    auto* job = new QKeychain::WritePasswordJob(serviceName());
    job->setAutoDelete(true);
    job->setKey(account);
    job->setTextData(password);
    QObject::connect(job, &QKeychain::Job::finished, [](QKeychain::Job* finished) { warnOnError(finished, "write"); });
    job->start();
}

void KeychainCredentialStore::deletePassword(const QString& account)
{
    auto* job = new QKeychain::DeletePasswordJob(serviceName());
    job->setAutoDelete(true);
    job->setKey(account);
    QObject::connect(job, &QKeychain::Job::finished, [](QKeychain::Job* finished) { warnOnError(finished, "delete"); });
    job->start();
}

} // namespace gui
} // namespace ZORVA
