#include "quirefold.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ZORVA {
namespace Print {

QuireFold::QuireFold(QString&, QString&, QJsonArray& trades, ModelType type, QWidget* parent)
    : QDialog(parent), m_modelType(type), m_tradeArray(trades)
{
}

QuireFold::QuireFold(QJsonObject& templateObject, QJsonArray& trades, ModelType type, QWidget* parent)
    : QDialog(parent), m_modelType(type), m_templateJson(templateObject), m_tradeArray(trades)
{
}

QuireFold::QuireFold(ModelType type, QWidget* parent) : QDialog(parent), m_modelType(type) {}

QuireFold::~QuireFold() = default;

void QuireFold::createPrintImage(QJsonObject& templateObject) { m_templateJson = templateObject; }
void QuireFold::createPrintImage() {}
void QuireFold::clearPrinterInfo() { m_printerName.clear(); }
void QuireFold::startPrint(bool) {}

QStringList QuireFold::getTradeIDList(int& printed)
{
    printed = m_printedCount;
    return m_tradeIdList;
}

void QuireFold::setTickInterval(int msecs) { m_tickInterval = msecs; }
void QuireFold::applyButtonClicked() {}
void QuireFold::tipComboHighlighted(const QString&) {}
void QuireFold::loadJsonObjectFinished(QString&) {}
void QuireFold::printPageLabelClick(QString) {}
void QuireFold::prePageLabelClick(QString) {}
void QuireFold::nextPageLabelClick(QString) {}
void QuireFold::goButtonClicked() {}
void QuireFold::startButtonClicked() {}
void QuireFold::pauseStateLabelClick(QString) {}
void QuireFold::stopStateLabelClick(QString) {}
void QuireFold::printTimerOut() {}
void QuireFold::dialogClose() {}
void QuireFold::dialogOKBtnClicked() {}
void QuireFold::printFinished(QString, bool, QString) {}
void QuireFold::mousePressEvent(QMouseEvent* event) { QDialog::mousePressEvent(event); }
void QuireFold::mouseReleaseEvent(QMouseEvent* event) { QDialog::mouseReleaseEvent(event); }
void QuireFold::mouseMoveEvent(QMouseEvent* event) { QDialog::mouseMoveEvent(event); }
void QuireFold::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }
void QuireFold::keyPressEvent(QKeyEvent* event) { QDialog::keyPressEvent(event); }

} // namespace Print
} // namespace ZORVA
