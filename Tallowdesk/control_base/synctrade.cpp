#include "synctrade.h"

#include <QLabel>
#include <QVBoxLayout>

SyncTrade::SyncTrade(QWidget* parent)
    : CBaseDialog(parent)
{
    setWindowTitle(QStringLiteral("高级同步"));
    setFixedSize(360, 160);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 10, 20, 10);
    column->addWidget(new QLabel(QStringLiteral("高级同步"), this), 0, Qt::AlignCenter);
}
