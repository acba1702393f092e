#include "packinglistedit.h"

#include <QComboBox>

namespace ZORVA {
namespace Print {

PackingListEdit::PackingListEdit(ModeType mode, QWidget* parent)
    : TemplateEditor(mode, mode == NewMode ? TitleView::ElectronicWaybill : TitleView::PackingList,
                     tr("新建装箱单模板"), QColor(Qt::black), parent)
{
    m_paperTypeCombo = new QComboBox(this);
    finishConstruction();
}

PackingListEdit::~PackingListEdit() = default;

QByteArray PackingListEdit::encJsonObject() { return QByteArray(); }
void PackingListEdit::decJsonObject(QJsonObject&) {}
void PackingListEdit::loadJsonObject(QJsonObject& templateObject, QJsonArray& trades)
{
    m_templateObject = templateObject;
    m_trades = trades;
}
void PackingListEdit::loadModelInfo(QJsonObject& templateObject)
{
    QJsonArray none;
    loadJsonObject(templateObject, none);
}
void PackingListEdit::decJsonObjectData(QJsonObject&) {}
void PackingListEdit::loadModelFinished() {}
void PackingListEdit::createPrintImage() {}
void PackingListEdit::deleteItem() { TemplateEditor::deleteItem(); }
void PackingListEdit::paperTypeChanged(int) {}
void PackingListEdit::setLineWidth(int width) { TemplateEditor::setLineWidth(width); }
void PackingListEdit::pointerActionTriggered(bool on) { TemplateEditor::pointerActionTriggered(on); }
void PackingListEdit::printActionTriggered() {}
void PackingListEdit::previewActionTriggered() {}
void PackingListEdit::saveToImage(int) {}
void PackingListEdit::saveToPrintRecord(int) {}
void PackingListEdit::loadActionTriggered() {}
void PackingListEdit::printPreView(QPrinter*) {}
void PackingListEdit::saveButtonClicked() {}
void PackingListEdit::saveBoxBtnClicked(QWidget*, QString) {}
void PackingListEdit::tableItemInserted(QString caption, QString key) { TemplateEditor::tableItemInserted(caption, key); }
void PackingListEdit::slot_replyFinished(QNetworkReply*) {}
void PackingListEdit::tableWidgetResized(int, int, int) {}
void PackingListEdit::tableWidgetMoved(int, int, int) {}
void PackingListEdit::itemAboutToShow() { TemplateEditor::itemAboutToShow(); }
void PackingListEdit::itemAboutToHide() { TemplateEditor::itemAboutToHide(); }
QString PackingListEdit::barcodeCourierId() const { return m_courierId; }

} // namespace Print
} // namespace ZORVA
