#include "caddressedit.h"

#include "control_base/addreditwidget.h"

#include <QCursor>
#include <QDebug>
#include <QMouseEvent>

namespace ZORVA {
namespace gui {

namespace {

void takeResult(CAddressEdit* field, QString& ids, const QString& name, const QString& id)
{
    ids = id;
    // A changed text empties the kept id through textChanged; the accessible
    // name is written afterwards and so survives.
    field->setText(name);
    field->setAccessibleName(id);
}

} // namespace

CAddressEdit::CAddressEdit(QWidget* parent)
    : CAddressEdit(3, parent)
{
}

CAddressEdit::CAddressEdit(int depth, QWidget* parent)
    : CPopupLineEdit(parent)
    , m_areaLevel(depth)
    , m_pickerParent(this)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QLineEdit::textChanged, this, &CAddressEdit::recvTextChanged);
    connect(this, &QLineEdit::returnPressed, this, &CAddressEdit::recvReturnPressed);
    connect(this, &QLineEdit::selectionChanged, this, &CAddressEdit::recvSelectionChanged);
}

CAddressEdit::~CAddressEdit()
{
    // A picker without parent has no other owner.
    if (m_picker && !m_picker->parent())
        delete m_picker;
}

void CAddressEdit::setPickerParent(QWidget* parent)
{
    m_pickerParent = parent;
}

void CAddressEdit::setAreaLevel(int level)
{
    m_areaLevel = level;
}

void CAddressEdit::setPopupMode(int mode)
{
    m_popupMode = mode;
}

void CAddressEdit::setFinalSelectionOnly(bool finalOnly)
{
    m_finalSelectionOnly = finalOnly;
}

void CAddressEdit::setAreaIds(const QString& ids)
{
    m_areaIds = ids;
}

QString CAddressEdit::areaIds() const
{
    return m_areaIds;
}

void CAddressEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        qDebug() << "CAddressEdit::mousePressEvent";
    CPopupLineEdit::mousePressEvent(event);
}

void CAddressEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        qDebug() << "CAddressEdit::mouseReleaseEvent";
    CPopupLineEdit::mouseReleaseEvent(event);
}

void CAddressEdit::openPopup()
{
    delete m_picker;
    m_picker = new AddrEditWidget(m_areaLevel, m_pickerParent);
    m_picker->setModal(true);
    connect(m_picker, &AddrEditWidget::notifySelectAreInfo, this, &CAddressEdit::recvSelectCityInfo);
    connect(m_picker, &AddrEditWidget::notifySelectFinished, this, &CAddressEdit::recvSelectFinished);
    const QPoint mouse = QCursor::pos();
    const int x = mouse.x() - m_picker->width() / 2 + 10;
    const int y = m_popupMode == 1 ? mouse.y() - m_picker->height() - 13 : mouse.y() + 15;
    m_picker->move(x, y);
    m_picker->show();
    m_picker->raise();
    m_picker->setFocus(Qt::OtherFocusReason);
}

void CAddressEdit::recvSelectCityInfo(QString name, QString ID)
{
    if (m_finalSelectionOnly)
        return;
    takeResult(this, m_areaIds, name, ID);
}

void CAddressEdit::recvSelectFinished(QString name, QString ID)
{
    takeResult(this, m_areaIds, name, ID);
}

void CAddressEdit::recvTextChanged(QString text)
{
    qDebug() << "CAddressEdit::recvTextChanged" << text;
    m_areaIds.clear();
    setAccessibleName(QString());
}

void CAddressEdit::recvReturnPressed()
{
    qDebug() << "CAddressEdit::recvReturnPressed";
}

void CAddressEdit::recvSelectionChanged()
{
    qDebug() << "CAddressEdit::recvSelectionChanged";
}

} // namespace gui
} // namespace ZORVA
