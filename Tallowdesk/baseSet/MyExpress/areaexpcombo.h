#ifndef ZORVA_BASESET_AREAEXPCOMBO_H
#define ZORVA_BASESET_AREAEXPCOMBO_H

#include "control_base/cbasedialog.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QString>

class QComboBox;
class QPushButton;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace baseSet {

// The web-service side of both area dialogs: it asks for the courier
// networks at once, marks each request with its action and ".aspx", tells a
// refused reply as "连接失败:<MSG>", keeps 保存 disabled while its save is on
// its way and accepts the dialog once the save is confirmed.
class AreaExpDialog : public gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit AreaExpDialog(QWidget* parent);

protected:
    // The dialog's 保存, given once its form is built.
    void setSaveButton(QPushButton* button) { m_saveButton = button; }
    void post(const QString& action, const QString& body);
    // Posts the area rule with 保存 disabled until its answer.
    void postSave(const QString& body);
    // The networks of a successful "queryExpNetErpFreightrateAction" reply.
    virtual void netsReceived(const QMap<QString, QString>& nets) = 0;
    // The "DATA" of any other successful reply but the save's.
    virtual void otherReceived(const QString& mark, const QJsonObject& data);

private slots:
    void recvSignReadDatas(const QByteArray& data, const QString& mark);
    void recvRequestFailed(const QString& mark);

private:
    QString m_url;
    Client::CHttpBase* m_http;
    QPointer<QPushButton> m_saveButton;
};

// What the two area dialogs share: the courier networks of a
// "queryExpNetErpFreightrateAction" reply, their combo boxes, the courier a
// box names and the question before a save that reaches sub-areas.

// Network id to name from "EXPNETLIST"; a later entry of an id replaces the
// name. Ordered by id as text.
QMap<QString, QString> expNetMapOf(const QJsonObject& data);

// "全部" with an empty id, then one entry per network in the map's order.
void fillExpComboBox(QComboBox* box, const QMap<QString, QString>& netMap);

// The id and the name of the box's current network; both empty for "全部".
void currentExp(const QComboBox* box, QString& id, QString& name);

// "保存后，所选目的地的所有快递将全部被修改，你确定要保存吗？" with 确定 and 取消;
// true for 确定.
bool confirmAreaOverwrite();

} // namespace baseSet
} // namespace ZORVA

#endif
