#include "createexpresslist.h"

#include <QKeyEvent>
#include <QTableWidget>

namespace ZORVA {
namespace Print {

CreateExpressList::CreateExpressList(QWidget* parent)
    : QDialog(parent)
    , m_table(new QTableWidget(this))
    , m_searchEdit(nullptr)
    , m_nameLabel(nullptr)
    , m_previewLabel(nullptr)
    , m_frameLabel(nullptr)
    , m_previewEditor(nullptr)
{
}

CreateExpressList::~CreateExpressList() = default;

void CreateExpressList::previewTemplate(int) {}
QUrl CreateExpressList::serviceUrl() { return QUrl(); }
void CreateExpressList::searchButtonClicked() {}
void CreateExpressList::cellClicked(int, int) {}
void CreateExpressList::addButtonClicked() {}
void CreateExpressList::addBoxBtnClicked(QWidget*, QString) {}
void CreateExpressList::loadJsonObjectFinished(QString&) {}
void CreateExpressList::openLink(QString) {}
void CreateExpressList::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
void CreateExpressList::keyPressEvent(QKeyEvent* event) { QDialog::keyPressEvent(event); }
void CreateExpressList::changeEvent(QEvent* event) { QDialog::changeEvent(event); }
void CreateExpressList::mousePressEvent(QMouseEvent* event) { QDialog::mousePressEvent(event); }
void CreateExpressList::mouseMoveEvent(QMouseEvent* event) { QDialog::mouseMoveEvent(event); }
void CreateExpressList::mouseReleaseEvent(QMouseEvent* event) { QDialog::mouseReleaseEvent(event); }
void CreateExpressList::showName(int) {}
void CreateExpressList::showPicture(const QPixmap&) {}
void CreateExpressList::addAndClose() {}

} // namespace Print
} // namespace ZORVA
