#include "printlog.h"

#include "public/DB/sqloperation.h"
#include "public/clock.h"

#include <QDebug>
#include <QHostInfo>

namespace ZORVA {
namespace Print {

QStringList PrintLog::columns(const PrintLogRow& row)
{
    QStringList names = {QStringLiteral("ID"),          QStringLiteral("COMPNAME"),    QStringLiteral("PRINTMATHNAME"),
                         QStringLiteral("BILLTYPE"),    QStringLiteral("PRINTSTATE"),  QStringLiteral("EXPRESSNUM"),
                         QStringLiteral("PRINTDATE"),   QStringLiteral("PRINTER"),     QStringLiteral("COMPUTENAME"),
                         QStringLiteral("PRINTPAGE"),   QStringLiteral("PRINTTIME")};
    if (row.state == QLatin1String("1"))
        names << QStringLiteral("ERRORDIAL");
    return names;
}

QVariantList PrintLog::values(const PrintLogRow& row, const QDateTime& at, const QString& hostName)
{
    QVariantList values = {at.toString(QStringLiteral("yyyyMMddhhmmsszzz")),
                           row.courier,
                           row.printerName,
                           row.billType,
                           row.state,
                           row.waybillNumber,
                           at.toString(QStringLiteral("yyyy-MM-dd")),
                           row.operatorName,
                           hostName,
                           row.pages,
                           at.toString(QStringLiteral("hh:mm:ss"))};
    if (row.state == QLatin1String("1"))
        values << row.error;
    return values;
}

int PrintLog::write(const PrintLogRow& row)
{
    const QDateTime now = ZORVA::currentDateTime();
    const int result = sql::sqlOperation::GetInstance()->insert(QStringLiteral("t_printrecord"), columns(row),
                                                                values(row, now, QHostInfo::localHostName()));
    if (result < 0)
        qWarning() << "print log row not written:" << sql::lastFailure();
    return result;
}

QString PrintLog::failureText()
{
    return QStringLiteral("打印记录保存失败，本次打印不会出现在打印记录中！");
}

void PrintLog::setClockForTesting(std::function<QDateTime()> clock)
{
    ZORVA::setClockForTesting(std::move(clock));
}

} // namespace Print
} // namespace ZORVA
