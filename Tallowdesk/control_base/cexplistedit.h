#ifndef ZORVA_GUI_CEXPLISTEDIT_H
#define ZORVA_GUI_CEXPLISTEDIT_H

#include "control_base/cpopuplineedit.h"

#include <QMap>
#include <QPair>
#include <QString>

namespace ZORVA {
namespace control_base {
class explistdialog;
}

namespace gui {

// A field holding one courier network: the name as text, the id as the
// accessible name. A plain left click opens a new courier-network picker.
class CExpListEdit : public CPopupLineEdit
{
    Q_OBJECT
public:
    explicit CExpListEdit(QWidget* parent = nullptr);

    void setExpMap(const QMap<QString, QPair<QString, QString>>& expMap);

signals:
    void SelectExpFinished(QString name, QString ID);

public slots:
    void recvSelectExpInfo(QString name, QString ID);
    void recvTextChanged(const QString& text);
    void recvSelectionChanged();
    void recvReturnPressed();

protected:
    void openPopup() override;

private:
    QMap<QString, QPair<QString, QString>> m_expMap;
    control_base::explistdialog* m_picker = nullptr;
};

} // namespace gui
} // namespace ZORVA

#endif
