#ifndef ZORVA_SESSIONWINDOWS_H
#define ZORVA_SESSIONWINDOWS_H

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace ZORVA {
namespace gui {

// The top-level windows a session opened, whoever made them: every window
// shown while it lives (print-run windows, the print service's previews and
// editors, template lists and their editors, a page's dialogs) other than the
// main window itself. Windows that were there before it (the login window,
// the loading dialog) are not its own.
class SessionWindows : public QObject
{
    Q_OBJECT
public:
    // Watches from now for the session of the main window.
    explicit SessionWindows(QWidget* mainWindow);
    ~SessionWindows() override;

    // Closes each of them still shown, as its close button does, and stops
    // watching: nothing shown afterwards is the session's.
    void closeAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool listed(const QList<QPointer<QWidget>>& windows, const QWidget* window);

    QWidget* m_main;
    QList<QPointer<QWidget>> m_before;
    QList<QPointer<QWidget>> m_windows;
    bool m_watching = true;
};

} // namespace gui
} // namespace ZORVA

#endif
