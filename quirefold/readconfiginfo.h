#ifndef ZORVA_READCONFIGINFO_H
#define ZORVA_READCONFIGINFO_H

#include "quirefold_global.h"

#include <QObject>
#include <QString>

namespace ZORVA {
namespace config {

// The print library's reader of the service addresses in "./config.ini".
// Every call reads the file anew; nothing is cached, so any thread may call.
class QUIREFOLD_EXPORT ReadConfigInfo : public QObject
{
    Q_OBJECT
public:
    explicit ReadConfigInfo(QObject* parent = nullptr);

    static ReadConfigInfo* GetInstance();

    QString readConfigWebUrl();
    QString readPublicTemplateUrl();
    QString readExpressListUrl();
    QString readPubTemplModifiedUrl();
    QString readPostDataUrl();

    static ReadConfigInfo* m_pInstance;
};

} // namespace config
} // namespace ZORVA

#endif
