#ifndef ZORVA_ASSIGNEXPRESS_H
#define ZORVA_ASSIGNEXPRESS_H

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QTableWidget;

namespace ZORVA {
namespace gui {
class RequestGate;
}

// The first courier choice "指定快递": the maker's list of courier networks,
// one of which is written into "trade_info" for every trade handed in.
class SpecifyExpress : public QWidget
{
    Q_OBJECT
public:
    SpecifyExpress(const QStringList& tids, QWidget* parent);
    ~SpecifyExpress() override;

public slots:
    void searchBtn_clicked();
    void okBtn_clicked();
    void getExpressList(const QByteArray& expsArray);

private:
    void fillExpressTable();

    QLineEdit* m_searchEdit;
    QTableWidget* m_expressTable;
    QStringList m_tids;
    QString m_netId;
    QMap<QString, QString> m_netNames;  // "NET_ID" to "NET_NAME"
    gui::RequestGate* m_gate;
};

} // namespace ZORVA

#endif
