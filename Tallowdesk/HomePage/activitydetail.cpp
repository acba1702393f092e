#include "activitydetail.h"
#include "ui_activitydetail.h"

#include <QCloseEvent>
#include <QPainter>

#include <array>

namespace ZORVA {
namespace HomePage {

namespace {

// A line from the corner cell's top-left corner across the cell, over
// everything below it; clicks pass through.
class DiagonalLine : public QWidget
{
public:
    DiagonalLine(QWidget* cell, QWidget* parent)
        : QWidget(parent)
        , m_cell(cell)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QColor(QStringLiteral("#079cb3")));
        const QPoint from = m_cell->mapTo(parentWidget(), QPoint(0, 0)) - pos();
        painter.drawLine(from, from + QPoint(100, 54));
    }

private:
    QWidget* m_cell;
};

using GradeCells = std::array<std::array<QLabel*, 4>, 3>;

// The amount cells: columns by shop grade, rows by order period.
GradeCells gradeCells(const Ui_ActivityDetail* ui)
{
    return {{{ui->label_3zm_2, ui->label_3zj_2, ui->label_3zhy_2, ui->label_3zy_2},
             {ui->label_4zm_2, ui->label_4zj_2, ui->label_4zhy_2, ui->label_4zy_2},
             {ui->label_gzm_2, ui->label_gzj_2, ui->label_gzhy_2, ui->label_gzy_2}}};
}

} // namespace

ActivityDetail::ActivityDetail(QWidget* parent)
    : gui::CBaseDialog(parent)
    , ui(new Ui_ActivityDetail)
{
    setResizable(false);
    ui->setupUi(this);
    // Times and amounts come from the service: shown as they are.
    ui->label_starTime->setTextFormat(Qt::PlainText);
    ui->label_endTime->setTextFormat(Qt::PlainText);
    for (const auto& column : gradeCells(ui))
        for (QLabel* cell : column)
            cell->setTextFormat(Qt::PlainText);
    m_diagonal = new DiagonalLine(ui->label_hHead_2, this);
    setFixedSize(510, 540);
    m_diagonal->raise();
    setWindowTitle(QStringLiteral("活动详情"));
}

ActivityDetail::~ActivityDetail()
{
    delete ui;
}

void ActivityDetail::setActivityInfo(const zorva_inviteinfo_t& info)
{
    ui->label_starTime->setText(info.startTime);
    ui->label_endTime->setText(info.endTime);

    const GradeCells cells = gradeCells(ui);
    const QStringList* const lists[3] = {&info.inviteList1, &info.inviteList2, &info.inviteList3};
    const QString none = QStringLiteral("--");
    for (int column = 0; column < 3; ++column) {
        const QStringList& amounts = *lists[column];
        if (amounts.isEmpty()) {
            for (QLabel* cell : cells[column])
                cell->setText(none);
            continue;
        }
        // A short list leaves the cells below it as they were.
        for (int row = 0; row < amounts.size() && row < 4; ++row) {
            const QString& amount = amounts.at(row);
            cells[column][row]->setText(amount.isEmpty() ? none : QStringLiteral("奖励%1元").arg(amount));
        }
    }
}

void ActivityDetail::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
}

void ActivityDetail::resizeEvent(QResizeEvent* event)
{
    gui::CBaseDialog::resizeEvent(event);
    m_diagonal->setGeometry(rect());
}

} // namespace HomePage
} // namespace ZORVA
