#include "roleinfotree.h"
#include "ui_roleinfotree.h"

#include "control_base/sharedstyle.h"

namespace ZORVA {
namespace rolemanget_ui {

roleinfotree::roleinfotree(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_roleinfotree)
{
    ui->setupUi(this);
    gui::applySharedStyleSheet(this);
    setFixedSize(350, 530);
    m_tree = ui->treeWidget;
    m_tree->setHeaderLabels({QString()});
}

roleinfotree::~roleinfotree()
{
    delete ui;
}

void roleinfotree::setRoleName(const QString& name)
{
    ui->label_3->setText(name);
}

void roleinfotree::resizeEvent(QResizeEvent*)
{
}

} // namespace rolemanget_ui
} // namespace ZORVA
