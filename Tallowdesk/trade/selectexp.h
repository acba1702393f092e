#ifndef ZORVA_TRADE_SELECTEXP_H
#define ZORVA_TRADE_SELECTEXP_H

#include "control_base/cbasedialog.h"

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>

class Ui_selectexp;

namespace ZORVA {
namespace Client {
class CHttpBase;
}

namespace trade {

// "指定快递": one courier network, picked in the courier field, saved for
// the online-paid trades its owner names.
class selectexp : public gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit selectexp(QWidget* parent = nullptr);
    ~selectexp() override;

    // The trades (ids joined with ","); empties the courier field.
    void setTradeIDs(const QString& ids);

    // For the owner, once it has no more use for the dialog: frees it
    // (deleteLater) at once, or when the save it waits for is answered.
    void freeWhenAnswered();

signals:
    void finished();

public slots:
    void saveBtn_clicked();
    void cancelBtn_clicked();
    void ParseJSONofSave(const QByteArray& data);

private slots:
    void saveFailed(QString mark);

private:
    void requestSave();

    // The save is answered (or failed); frees the dialog when asked to.
    void saveDone();

    QString m_strIDs;
    Client::CHttpBase* m_saveClient = nullptr;
    bool m_saving = false;
    bool m_freeWhenAnswered = false;
    // Networks shown disabled in the picker; none are.
    QMap<QString, QPair<QString, QString>> m_expMap;
    Ui_selectexp* ui = nullptr;
};

} // namespace trade
} // namespace ZORVA

#endif
