#include "configpackinglist.h"

#include "control_base/ctablewidget.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QShowEvent>

namespace ZORVA {
namespace Print {

ConfigPackingList::ConfigPackingList(QWidget* parent)
    : QDialog(parent)
    , m_table(new gui::CTableWidget(true, this))
{
}

ConfigPackingList::~ConfigPackingList() = default;

void ConfigPackingList::setDefaultTemplate(int) {}
void ConfigPackingList::previewTemplate(int) {}
void ConfigPackingList::editTemplate(int) {}
void ConfigPackingList::createButtonClicked() {}
void ConfigPackingList::deleteButtonClicked() {}
void ConfigPackingList::cellClicked(int, int) {}
void ConfigPackingList::openLink(QString) {}
void ConfigPackingList::savePrintTemplate(QString) {}
void ConfigPackingList::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
void ConfigPackingList::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }
void ConfigPackingList::mousePressEvent(QMouseEvent* event) { QDialog::mousePressEvent(event); }
void ConfigPackingList::mouseMoveEvent(QMouseEvent* event) { QDialog::mouseMoveEvent(event); }
void ConfigPackingList::mouseReleaseEvent(QMouseEvent* event) { QDialog::mouseReleaseEvent(event); }

} // namespace Print
} // namespace ZORVA
