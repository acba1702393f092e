#include "cexplistedit.h"

#include "control_base/explistdialog.h"

namespace ZORVA {
namespace gui {

CExpListEdit::CExpListEdit(QWidget* parent)
    : CPopupLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &CExpListEdit::recvTextChanged);
    connect(this, &QLineEdit::returnPressed, this, &CExpListEdit::recvReturnPressed);
    connect(this, &QLineEdit::selectionChanged, this, &CExpListEdit::recvSelectionChanged);
}

void CExpListEdit::setExpMap(const QMap<QString, QPair<QString, QString>>& expMap)
{
    m_expMap = expMap;
}

void CExpListEdit::openPopup()
{
    delete m_picker;
    m_picker = new control_base::explistdialog(this);
    m_picker->setExpMap(m_expMap);
    m_picker->setModal(true);
    m_picker->setResizable(true);
    connect(m_picker, &control_base::explistdialog::selectFinished, this, &CExpListEdit::recvSelectExpInfo);
    m_picker->show();
    m_picker->raise();
    m_picker->setFocus();
}

void CExpListEdit::recvSelectExpInfo(QString name, QString ID)
{
    setText(name);
    setAccessibleName(ID);
    emit SelectExpFinished(name, ID);
}

void CExpListEdit::recvTextChanged(const QString& text)
{
    if (text.isEmpty())
        setAccessibleName(QString());
}

void CExpListEdit::recvSelectionChanged()
{
}

void CExpListEdit::recvReturnPressed()
{
}

} // namespace gui
} // namespace ZORVA
