#include "sharedstyle.h"

#include <QFile>
#include <QWidget>

namespace ZORVA {
namespace gui {

void applySharedStyleSheet(QWidget* widget)
{
    QFile qss(QStringLiteral(":/images/style.qss"));
    if (qss.open(QIODevice::ReadOnly))
        widget->setStyleSheet(QString::fromUtf8(qss.readAll()));
}

} // namespace gui
} // namespace ZORVA
