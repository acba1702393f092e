#include "expressmessage.h"

#include "control_base/cmessagebox.h"
#include "public/config/creadconfig.h"

#include <QPointer>

namespace ZORVA {
namespace baseSet {

void showExpressMessage(const QString& text, QWidget* parent)
{
    showExpressMarkup(gui::CMessageBox::plainText(text), parent);
}

void showExpressMarkup(const QString& markup, QWidget* parent)
{
    QPointer<gui::CMessageBox> box = new gui::CMessageBox(QStringLiteral("信息提示"), markup, 0, parent);
    box->setModal(true);
    box->exec();
    delete box.data();
}

QUrl expressActionUrl(const QString& action)
{
    return QUrl(config::readConfig::GetInstance()->readConfigWebUrl() + QLatin1Char('/') + action
                + QStringLiteral(".aspx"));
}

} // namespace baseSet
} // namespace ZORVA
