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

    QString m_strIDs;
    Client::CHttpBase* m_saveClient = nullptr;
    // Networks shown disabled in the picker; none are.
    QMap<QString, QPair<QString, QString>> m_expMap;
    Ui_selectexp* ui = nullptr;
};

} // namespace trade
} // namespace ZORVA

#endif
