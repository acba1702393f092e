#include "fillbench.h"

#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace testkit {

void printFillFigures(const char* label, const std::function<void()>& fill, QWidget* viewport)
{
    static QSet<QString> printed;
    if (printed.contains(QString::fromUtf8(label)))
        return;
    printed.insert(QString::fromUtf8(label));
    QList<qint64> fills;
    QList<qint64> paints;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        fill();
        fills << timer.nsecsElapsed() / 1000;
        timer.restart();
        viewport->repaint();
        paints << timer.nsecsElapsed() / 1000;
    }
    std::sort(fills.begin(), fills.end());
    std::sort(paints.begin(), paints.end());
    std::printf("BENCH %s: median %.1f ms (best %.1f ms), then a full repaint %.1f ms\n", label,
                fills.at(3) / 1000.0, fills.first() / 1000.0, paints.at(3) / 1000.0);
    std::fflush(stdout);
}

} // namespace testkit
