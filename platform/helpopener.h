#ifndef ZORVA_PLATFORM_HELPOPENER_H
#define ZORVA_PLATFORM_HELPOPENER_H

#include <QString>

namespace ZORVA {
namespace platform {

// Shows the program's help file in the desktop's viewer for it.
class HelpOpener
{
public:
    virtual ~HelpOpener();

    // Opens the file (a bare name is taken from the program's folder); false
    // when it is missing or the desktop cannot show it, which is logged.
    virtual bool openHelp(const QString& file) = 0;

    static QString helpPath(const QString& file);

    static HelpOpener* instance();
    static void setInstance(HelpOpener* opener);  // not owned; nullptr restores
};

// Hands the file's absolute address to QDesktopServices.
class LinuxHelpOpener : public HelpOpener
{
public:
    bool openHelp(const QString& file) override;
};

} // namespace platform
} // namespace ZORVA

#endif
