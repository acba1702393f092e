#ifndef ZORVA_PACKAGEMANAGE_ELECTRONICWEIGHT_H
#define ZORVA_PACKAGEMANAGE_ELECTRONICWEIGHT_H

#include "control_base/centerwidgetbase.h"

#include <QJsonObject>
#include <QStringList>

class Ui_ElectronicWeight;
class Ui_ElectronicWeightFloatWidget;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {

class CTableWidget;
class FloatingWidgetBase;

// The four fields of one weighed parcel in the weighing page's side panel.
class ElectronicWeightFloatWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ElectronicWeightFloatWidget(QWidget* parent = nullptr);
    ~ElectronicWeightFloatWidget() override;

private:
    Ui_ElectronicWeightFloatWidget* ui;
};

// The weighing-record page: the scale's strip, the records table with its
// paging bar and the parcel panel at its right edge. The scale controls are
// inert; the page shows the service's message for its item replies.
class ElectronicWeight : public CenterWidgetBase
{
    Q_OBJECT
public:
    explicit ElectronicWeight(QWidget* parent = nullptr);
    ~ElectronicWeight() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void queryList() override;
    void initQueryParams() override;
    void initFilterWidgets() override;

private slots:
    void recvSignReadDatas(QByteArray data, QString strMark);
    void moreWidgetCellClicked(int row, int column);
    void recvWinSizeChange(int width, int height);
    void loadBabyInfo(QJsonObject& joPackage);
    void on_m_QueryBtn_clicked();
    void on_m_ResetBtn_clicked();
    void on_syncGoods_clicked();
    void on_modifyShortNames_clicked();
    void on_modifyWeights_clicked();
    void recvSaveFinished();
    void boxOkBtn_clicked();
    void boxCancelBtn_clicked();

private:
    void promptSelection();
    void placePanel(int panelWidth);

    Ui_ElectronicWeight* ui;
    CTableWidget* m_table = nullptr;
    QStringList m_headers;
    Client::CHttpBase* m_client = nullptr;
    FloatingWidgetBase* m_panel = nullptr;
    ElectronicWeightFloatWidget* m_floatWidget = nullptr;
};

} // namespace gui
} // namespace ZORVA

#endif
