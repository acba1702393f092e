#ifndef ZORVA_COMMODITY_PACKAGESET_H
#define ZORVA_COMMODITY_PACKAGESET_H

#include "control_base/centerwidgetbase.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QValidator;
class Ui_packageSet;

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

// The company's packing materials, a page at a time: filters, the add
// dialog, name, weight and size changed in place from links in the list,
// delete, and the default material.
class packageSet : public gui::CenterWidgetBase {
    Q_OBJECT
public:
    explicit packageSet(QWidget* parent = nullptr);
    ~packageSet() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void queryList() override;
    void initQueryParams() override;
    void initFilterWidgets() override;

public slots:
    void recvSignReadDatas(const QByteArray& data, const QString& strMark);
    void tabLinkActivated(const QString& link);
    void moreWidgetCellClicked(int row, int column);
    void on_m_QueryBtn_clicked();
    void on_m_ResetBtn_clicked();
    void on_m_AddPackageBtn_clicked();
    void on_m_DeletePackageBtn_clicked();
    void recvAddMaterialFinished();
    void boxOkBtn_clicked();
    void boxCancelBtn_clicked();

private:
    void buildEditBox();
    void fillTable(const QJsonObject& data);
    void openEditBox(int column, const QJsonObject& material);
    void postChange(const QString& action, const QString& body);

    Ui_packageSet* ui = nullptr;
    Client::CHttpBase* m_pHttp = nullptr;
    QString m_filter;
    QJsonArray m_materials;
    QDialog* m_pEditBox = nullptr;
    QLabel* m_pLengthLabel = nullptr;
    QLabel* m_pWidthLabel = nullptr;
    QLabel* m_pHeightLabel = nullptr;
    QLineEdit* m_pValueEdit = nullptr;
    QLineEdit* m_pWidthEdit = nullptr;
    QLineEdit* m_pHeightEdit = nullptr;
    QPushButton* m_pBoxOkButton = nullptr;
    const QValidator* m_valueValidator = nullptr; // the weight pattern, off for a name
    // What the edit box was opened for, taken from the list then.
    int m_editColumn = 0;
    QString m_editId;

    // Only the list query sent last fills the table; each change waits for
    // its answer before another of its kind goes.
    gui::RequestGate* m_listGate = nullptr;
    gui::RequestGate* m_deleteGate = nullptr;
    gui::RequestGate* m_defaultGate = nullptr;
    gui::RequestGate* m_nameWeightGate = nullptr;
    gui::RequestGate* m_sizeGate = nullptr;
    bool m_settingDefault = false;
    trade::RichTextDelegate* m_linkDelegate = nullptr;
};

} // namespace commodity
} // namespace ZORVA

#endif
