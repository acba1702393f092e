#include "sharedstyle.h"

#include <QFile>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace ZORVA {
namespace gui {

void applySharedStyleSheet(QWidget* widget)
{
    static const QString sheet = [] {
        QFile qss(QStringLiteral(":/images/style.qss"));
        return qss.open(QIODevice::ReadOnly) ? QString::fromUtf8(qss.readAll()) : QString();
    }();
    if (sheet.isEmpty())
        return;
    // Below a widget that carries this sheet, with no other sheet in between,
    // its rules reach the widget already and rank the same: a second copy
    // would only have every widget under it matched against the rules twice.
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        const QString upper = up->styleSheet();
        if (upper.isEmpty())
            continue;
        if (upper == sheet)
            return;
        break;
    }
    widget->setStyleSheet(sheet);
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
