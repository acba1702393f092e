#include "printpreview.h"

#include <QMouseEvent>

namespace ZORVA {
namespace Print {

PrintPreView::PrintPreView(QJsonObject& templateObject, QJsonArray& trades, ModelType type, QWidget* parent)
    : QDialog(parent), m_modelType(type), m_templateJson(templateObject), m_tradeArray(trades)
{
}

PrintPreView::PrintPreView(ModelType type, QWidget* parent) : QDialog(parent), m_modelType(type) {}

PrintPreView::~PrintPreView() = default;

void PrintPreView::createPrintImage(QJsonObject& templateObject, QJsonArray& trades)
{
    m_templateJson = templateObject;
    m_tradeArray = trades;
}

void PrintPreView::createPrintImage() {}
bool PrintPreView::deleteDirectory(const QString&) { return false; }
void PrintPreView::loadJsonObjectFinished(QString& id) { m_lastTradeId = id; }
void PrintPreView::printBtnClicked() {}
void PrintPreView::windowClose() { close(); }
void PrintPreView::mousePressEvent(QMouseEvent* event) { QDialog::mousePressEvent(event); }
void PrintPreView::mouseReleaseEvent(QMouseEvent* event) { QDialog::mouseReleaseEvent(event); }
void PrintPreView::mouseMoveEvent(QMouseEvent* event) { QDialog::mouseMoveEvent(event); }

} // namespace Print
} // namespace ZORVA
