#include "sharedstyle.h"

#include <QFile>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace ZORVA {
namespace gui {

void applySharedStyleSheet(QWidget* widget)
{
    QFile qss(QStringLiteral(":/images/style.qss"));
    if (qss.open(QIODevice::ReadOnly))
        widget->setStyleSheet(QString::fromUtf8(qss.readAll()));
}

QWidget* tabPageParent(QTabWidget* tabs)
{
    // The tab widget's own stack carries this name in every Qt 5 release.
    if (auto* stack = tabs->findChild<QStackedWidget*>(QStringLiteral("qt_tabwidget_stackedwidget"),
                                                       Qt::FindDirectChildrenOnly))
        return stack;
    return tabs;
}

const char kRegionTreeStyle[] = "font-size:12px;font-family:Microsoft YaHei;color:#5a5b5c;"
                                "selection-background-color:#E5F2FF;selection-color:#575757;";

} // namespace gui
} // namespace ZORVA
