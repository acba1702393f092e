#ifndef ZORVA_PLATFORM_SECURITYLIBRARY_H
#define ZORVA_PLATFORM_SECURITYLIBRARY_H

#include <QByteArray>
#include <QString>

namespace ZORVA {
namespace platform {

// The marketplace's security library, which gives the session string sent
// with a login and takes the reports of listed user actions.
class SecurityLibrary
{
public:
    enum Result { NotAvailable = -1, Ok = 0, RunInstaller = 3 };

    virtual ~SecurityLibrary();

    // Fills session with the library's session string. NotAvailable when the
    // library is absent.
    virtual int getSessionId(QByteArray* session) = 0;

    // Reports one action; the three texts are 8-bit (GBK) strings.
    virtual int syncReportActionV2(const QByteArray& ati, const QByteArray& topAppKey,
                                   const QByteArray& action) = 0;

    // The process's library: the one set for tests, else the library in the
    // program's folder.
    static SecurityLibrary* instance();
    static void setInstance(SecurityLibrary* library);  // not owned; nullptr restores
};

// Loads "libHchSafe.so" from one folder (the program's by default) by its
// absolute path, for each call, and unloads it afterwards.
class LinuxSecurityLibrary : public SecurityLibrary
{
public:
    explicit LinuxSecurityLibrary(const QString& folder = QString());
    int getSessionId(QByteArray* session) override;
    int syncReportActionV2(const QByteArray& ati, const QByteArray& topAppKey, const QByteArray& action) override;

    QString libraryPath() const;

private:
    QString m_folder;
};

} // namespace platform
} // namespace ZORVA

#endif
