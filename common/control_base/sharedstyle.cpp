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

const char kRegionTreeStyle[] = "font-size:12px;font-family:Microsoft YaHei;color:#5a5b5c;"
                                "selection-background-color:#E5F2FF;selection-color:#575757;";

} // namespace gui
} // namespace ZORVA
