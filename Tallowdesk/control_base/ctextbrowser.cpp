#include "ctextbrowser.h"

namespace ZORVA {
namespace gui {

CTextBrowser::CTextBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Sunken);
    setStyleSheet(QStringLiteral("QTextBrowser{background:transparent;border: 0px;}"));
    connect(this, &QTextBrowser::anchorClicked, this, &CTextBrowser::recvAnchorClicked);
}

CTextBrowser::~CTextBrowser() = default;

void CTextBrowser::recvAnchorClicked(QUrl url)
{
    emit linkActivated(url.toString());
}

} // namespace gui
} // namespace ZORVA
