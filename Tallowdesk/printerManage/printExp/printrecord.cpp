#include "printrecord.h"
#include "control_base/cmessagebox.h"
#include "ui_printrecord.h"

#include "control_base/sharedstyle.h"
#include "public/DB/sqloperation.h"
#include "printerManage/tablecells.h"
#include "trade/courierchoice.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSqlRecord>
#include <QTimer>

namespace ZORVA {
namespace Print {

namespace {

const QString kAll = QStringLiteral("全部");

// How a stored code shows: its name, "全部" when empty, else as stored.
QString codeText(const QString& code, const char* zero, const char* one)
{
    if (code == QLatin1String("0"))
        return QString::fromUtf8(zero);
    if (code == QLatin1String("1"))
        return QString::fromUtf8(one);
    return code.isEmpty() ? kAll : code;
}

QString logUnread()
{
    return QStringLiteral("打印记录读取失败！");
}

QString columnText(const QSqlRecord& row, const char* name)
{
    return row.value(QLatin1String(name)).toString();
}

} // namespace

PrintRecord::PrintRecord(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_PrintRecord)
{
    ui->setupUi(this);
    m_strWhere.clear();
    gui::applySharedStyleSheet(this);

    QTableWidget* table = ui->morewidget;
    const QStringList headers{QStringLiteral("快递公司"), QStringLiteral("单据类型"), QStringLiteral("打印状态"),
                              QStringLiteral("异常详情"), QStringLiteral("页数"),     QStringLiteral("打印时间"),
                              QStringLiteral("打印人"),   QStringLiteral("计算机"),   QStringLiteral("打印机")};
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setHighlightSections(false);
    table->setFocusPolicy(Qt::NoFocus);

    ui->printStatusCombox->clear();
    ui->printStatusCombox->addItem(kAll, QString());
    ui->printStatusCombox->addItem(QStringLiteral("正常"), QStringLiteral("0"));
    ui->printStatusCombox->addItem(QStringLiteral("异常"), QStringLiteral("1"));
    ui->typeCombox->clear();
    ui->typeCombox->addItem(kAll, QString());
    ui->typeCombox->addItem(QStringLiteral("快递单"), QStringLiteral("0"));
    ui->typeCombox->addItem(QStringLiteral("装箱单"), QStringLiteral("1"));
    ui->expressCompanyCombox->clear();
    ui->expressCompanyCombox->addItem(kAll, QString());

    for (QPushButton* button : {ui->m_QueryBtn, ui->m_ResetBtn}) {
        button->setFixedSize(55, 27);
        button->setCursor(Qt::PointingHandCursor);
    }
}

PrintRecord::~PrintRecord()
{
    delete ui;
}

void PrintRecord::showEvent(QShowEvent* event)
{
    // Only the page chosen starts afresh, not a window restored.
    if (!event->spontaneous()) {
        m_strWhere.clear();
        ui->expressCompanyCombox->clear();
        ui->expressCompanyCombox->addItem(kAll, QString());
        QList<QSqlRecord> rows;
        // The couriers offered come from the log: unread, "全部" alone, and why
        // told once the page is up.
        if (sql::sqlOperation::GetInstance()->exec(QStringLiteral("SELECT DISTINCT COMPNAME from t_printrecord"), rows)
            < 0)
            QTimer::singleShot(0, this, [this] { gui::showInformation(logUnread(), this); });
        for (const QSqlRecord& row : qAsConst(rows))
            ui->expressCompanyCombox->addItem(columnText(row, "COMPNAME"), QString());
    }
    QWidget::showEvent(event);
}

void PrintRecord::on_m_QueryBtn_clicked()
{
    m_strWhere.clear();
    const QString state = ui->printStatusCombox->currentData().toString();
    const QString billType = ui->typeCombox->currentData().toString();
    QString company = ui->expressCompanyCombox->currentText();
    if (company == kAll)
        company.clear();
    const QString start = ui->m_start_dateEdit->text();
    const QString end = ui->m_end_dateEdit->text();
    if (start.isEmpty() || end.isEmpty()) {
        gui::showInformation(QStringLiteral("请选择要查询的起止时间！"), this);
        return;
    }
    if (end < start) {
        gui::showInformation(QStringLiteral("开始时间不能大于结束时间,请重新填写。"), nullptr);
        return;
    }
    // Every chosen value is bound, never written into the statement.
    QVariantList values;
    if (!state.isEmpty()) {
        m_strWhere += QStringLiteral("PRINTSTATE=? and ");
        values << state;
    }
    if (!billType.isEmpty()) {
        m_strWhere += QStringLiteral("BILLTYPE=? and ");
        values << billType;
    }
    if (!company.isEmpty()) {
        m_strWhere += QStringLiteral("COMPNAME=? and ");
        values << company;
    }
    m_strWhere += QStringLiteral("PRINTDATE>=? and PRINTDATE<=?");
    values << start << end;
    loadBoundRecords(m_strWhere, values);
}

void PrintRecord::on_m_ResetBtn_clicked()
{
    ui->printStatusCombox->setCurrentIndex(0);
    ui->typeCombox->setCurrentIndex(0);
    ui->expressCompanyCombox->setCurrentIndex(0);
    ui->m_start_dateEdit->setText(QString());
    ui->m_end_dateEdit->setText(QString());
    m_strWhere.clear();
}

void PrintRecord::loadPrintRecordInfo(QString strWhere)
{
    loadBoundRecords(strWhere, QVariantList());
}

void PrintRecord::loadBoundRecords(const QString& strWhere, const QVariantList& values)
{
    QList<QSqlRecord> rows;
    const bool read =
        sql::sqlOperation::GetInstance()->select(QStringLiteral("t_printrecord"), strWhere, values, rows) >= 0;

    QTableWidget* table = ui->morewidget;
    // A log that could not be read is told, never listed as an empty one.
    if (!read) {
        table->setRowCount(0);
        gui::showInformation(logUnread(), this);
        return;
    }
    // One layout pass for the whole result.
    table->setUpdatesEnabled(false);
    table->setRowCount(0);
    table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& row = rows.at(r);
        const QString shown[] = {
            columnText(row, "COMPNAME"),
            codeText(columnText(row, "BILLTYPE"), "快递单", "装箱单"),
            codeText(columnText(row, "PRINTSTATE"), "正常", "异常"),
            columnText(row, "ERRORDIAL"),
            columnText(row, "PRINTPAGE"),
            columnText(row, "PRINTDATE") + QLatin1Char(' ') + columnText(row, "PRINTTIME"),
            columnText(row, "PRINTER"),
            columnText(row, "COMPUTENAME"),
            columnText(row, "PRINTMATHNAME"),
        };
        for (int c = 0; c < 9; ++c) {
            QTableWidgetItem* item = plainTextCell(shown[c]);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
    }
    if (!rows.isEmpty())
        table->selectRow(0);
    table->setUpdatesEnabled(true);
}

void PrintRecord::resizeEvent(QResizeEvent* event)
{
    const int width = (event->size().width() - 50) / 9;
    for (int column = 1; column < 8; ++column)
        ui->morewidget->setColumnWidth(column, width);
    ui->morewidget->setColumnWidth(8, 200);
    QWidget::resizeEvent(event);
}

} // namespace Print
} // namespace ZORVA
