#ifndef ZORVA_GUI_CTEXTBROWSER_H
#define ZORVA_GUI_CTEXTBROWSER_H

#include <QString>
#include <QTextBrowser>
#include <QUrl>

namespace ZORVA {
namespace gui {

// A read-only rich-text view without frame or background, for text with
// links on a painted surface. It never follows a link: a click on one is
// reported as the link's address.
class CTextBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit CTextBrowser(QWidget* parent = nullptr);
    ~CTextBrowser() override;

signals:
    void linkActivated(QString link);

private slots:
    void recvAnchorClicked(QUrl url);
};

} // namespace gui
} // namespace ZORVA

#endif
