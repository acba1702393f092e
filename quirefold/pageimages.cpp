#include "pageimages.h"

#include <QDebug>
#include <QDir>

namespace ZORVA {
namespace Print {

bool PageImages::isSafeTradeId(const QString& tradeId)
{
    if (tradeId.isEmpty())
        return false;
    for (const QChar c : tradeId) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-'
                        || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

QString PageImages::tradeFolder(const QString& workingFolder, const QString& tradeId)
{
    if (!isSafeTradeId(tradeId)) {
        qDebug() << "page images: trade id refused:" << tradeId;
        return QString();
    }
    const QString folder = QDir(workingFolder).filePath(QStringLiteral("~temp/") + tradeId);
    if (!QDir().mkpath(folder)) {
        qDebug() << "page images: cannot make" << folder;
        return QString();
    }
    return folder;
}

QString PageImages::pageFile(const QString& folder, int page)
{
    return QDir(folder).filePath(QString::number(page) + QStringLiteral(".png"));
}

} // namespace Print
} // namespace ZORVA
