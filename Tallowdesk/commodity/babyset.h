#ifndef ZORVA_COMMODITY_BABYSET_H
#define ZORVA_COMMODITY_BABYSET_H

#include "control_base/centerwidgetbase.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class QDialog;
class QLineEdit;
class QPushButton;
class Ui_babySet;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
}
namespace trade {
class RichTextDelegate;
}

namespace commodity {

// The marketplace items of one bound shop as the web service keeps them, a
// page at a time: filters, the pull from the marketplace through the service,
// and each item's weight and short name, edited in place from a link in the
// list or for the ticked items at once in the batch dialog.
class babySet : public gui::CenterWidgetBase {
    Q_OBJECT
public:
    explicit babySet(QWidget* parent = nullptr);
    ~babySet() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void queryList() override;
    void initQueryParams() override;
    void initFilterWidgets() override;

public slots:
    void recvSignReadDatas(const QByteArray& data, const QString& strMark);
    void loadBabyInfo(QJsonObject& joPackage);
    void on_m_QueryBtn_clicked();
    void on_m_ResetBtn_clicked();
    void moreWidgetCellClicked(int row, int column);
    void on_syncGoods_clicked();
    void on_modifyShortNames_clicked();
    void on_modifyWeights_clicked();
    void recvSaveFinished();
    void tabLinkActivated(const QString& link);
    void boxOkBtn_clicked();
    void boxCancelBtn_clicked();

private slots:
    void recvPullFailed();
    void recvUpdateFailed();

private:
    // False, after saying so, when no shop is bound.
    bool hasShop();
    void openBatchDialog(int modifyType);
    void buildEditBox();
    void showMessage(const QString& title, const QString& text);

    Ui_babySet* ui = nullptr;
    Client::CHttpBase* m_pHttp = nullptr;
    QString m_searchParams;
    QJsonArray m_babyList;
    QDialog* m_editBox = nullptr;
    QLineEdit* m_weightEdit = nullptr;
    QLineEdit* m_shortNameEdit = nullptr;
    QPushButton* m_boxSaveButton = nullptr;
    int m_editMode = -1;
    // The item the edit box was opened for, taken from the list then.
    QString m_editItemId;

    // Only the list query sent last fills the table.
    gui::RequestGate* m_queryGate = nullptr;
    gui::RequestGate* m_pullGate = nullptr;
    gui::RequestGate* m_updateGate = nullptr;
    trade::RichTextDelegate* m_linkDelegate = nullptr;
};

} // namespace commodity
} // namespace ZORVA

#endif
