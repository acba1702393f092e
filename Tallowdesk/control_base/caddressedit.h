#ifndef ZORVA_GUI_CADDRESSEDIT_H
#define ZORVA_GUI_CADDRESSEDIT_H

#include "control_base/cpopuplineedit.h"

#include <QPointer>

namespace ZORVA {
namespace gui {

class AddrEditWidget;

// The area field: a plain left click opens a new area picker by the mouse;
// the picked area's text becomes the field's text and its id is kept both
// in areaIds() and in the accessible name.
class CAddressEdit : public CPopupLineEdit
{
    Q_OBJECT
public:
    explicit CAddressEdit(QWidget* parent = nullptr);
    CAddressEdit(int depth, QWidget* parent);
    ~CAddressEdit() override;

    void setPickerParent(QWidget* parent);
    void setAreaLevel(int level);
    void setPopupMode(int mode);
    void setFinalSelectionOnly(bool finalOnly);
    void setAreaIds(const QString& ids);
    QString areaIds() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void openPopup() override;

private slots:
    void recvSelectCityInfo(QString name, QString ID);
    void recvSelectFinished(QString name, QString ID);
    void recvTextChanged(QString text);
    void recvReturnPressed();
    void recvSelectionChanged();

private:
    int m_areaLevel = 3;
    bool m_finalSelectionOnly = false;
    QString m_areaIds;
    int m_popupMode = 0;
    // Both may be destroyed elsewhere while the field lives.
    QPointer<QWidget> m_pickerParent;
    QPointer<AddrEditWidget> m_picker;
};

} // namespace gui
} // namespace ZORVA

#endif
