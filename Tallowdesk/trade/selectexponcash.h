#ifndef ZORVA_TRADE_SELECTEXPONCASH_H
#define ZORVA_TRADE_SELECTEXPONCASH_H

#include "control_base/cbasedialog.h"

#include <QByteArray>
#include <QString>

class Ui_selectexponcash;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
}

namespace trade {

// "指定快递" of the cash-on-delivery page: one of the company's common
// couriers, offered from the web service's list, saved for the trades its
// owner names.
class selectexponcash : public gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit selectexponcash(QWidget* parent = nullptr);
    ~selectexponcash() override;

    // Begins an opening for the trades (ids joined with ","): a save still on
    // its way belongs to the opening before and is dropped.
    void setTradeIDs(const QString& ids);
    void requestExpList();

signals:
    void finished();

public slots:
    void saveBtn_clicked();
    void cancelBtn_clicked();
    void ParseJSONofExpList(const QByteArray& data);
    void ParseJSONofSave(const QByteArray& data);

private slots:
    void saveFailed();

private:
    void requestSave();

    QString m_strIDs;
    Client::CHttpBase* m_listClient = nullptr;
    Client::CHttpBase* m_saveClient = nullptr;
    Ui_selectexponcash* ui = nullptr;
    // Only the list asked for last fills the combo.
    gui::RequestGate* m_listGate = nullptr;
    gui::RequestGate* m_saveGate = nullptr;
};

} // namespace trade
} // namespace ZORVA

#endif
