#ifndef ZORVA_PAGETABLE_H
#define ZORVA_PAGETABLE_H

#include "control_base/captionpage.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QVector>
#include <QWidget>

namespace ZORVA {
namespace gui {

// What the main window wires between itself and a page, besides putting the
// page into its frame.
enum PageWiring : unsigned {
    NoWiring = 0,
    InitToSignal = 1u << 0,      // notifyInitPage() to the page's signal initializationPage()
    RefreshToSignal = 1u << 1,   // notifyRefreshPage() to the page's signal notifyRefreshPage()
    InitToSlot = 1u << 2,        // notifyInitPage() to the page's slot initializationPage()
    RefreshToSlot = 1u << 3,     // notifyRefreshPage() to the page's slot recvRefreshPage()
    ExpressInfo = 1u << 4,       // notifyUpdateExpressInfo(QJsonArray&) to recvUpdateExpressInfo(QJsonArray&)
    ChangePage = 1u << 5,        // the page's notifyChangePage(int) to recvChangePage(int)
    WeightChangePage = 1u << 6,  // the page's sigSetWightChangePage(int) to recvChangePage(int)
    NotifyChangePage = 1u << 7,  // the page's sigNotifyChangePage(int) to recvChangePage(int)
    TradeInfoLoaded = 1u << 8,   // the page's loadTradeInfoFinished() to recvRefreshPage()
};

// What a page's constructor may need from the window.
struct PageContext
{
    QString phone;             // the account phone
    QWidget* parent = nullptr; // where the page will live, so it is not polished again when moved there
};

using PageFactory = QWidget* (*)(const PageContext& context);

// One row of the right-code page table.
struct PageEntry
{
    int top;                // top page index, 0 to 9
    const char* code;       // right code; nullptr for the home page, which needs none
    const char* caption;    // navigation caption; entries of one folding group share theirs
    const char* className;  // the page's class
    PageFactory create;     // nullptr: a placeholder stands in until the page is built
    unsigned wiring;        // PageWiring flags, applied to built pages
    bool tabPage;           // created whatever the codes: its frame's tab number goes to it
    int progress;           // loading-dialog value after this row; 0 for no step
};

// Factories for the rows: the page under the context's parent (none unless
// the window gives one), with the account phone or a kind where it takes one.
template <class Page>
QWidget* makePage(const PageContext& context)
{
    return new Page(context.parent);
}

template <class Page>
QWidget* makePhonePage(const PageContext& context)
{
    return new Page(context.phone, context.parent);
}

template <class Page, int kind>
QWidget* makeKindPage(const PageContext& context)
{
    return new Page(kind, context.parent);
}

// The table in creation order.
const QVector<PageEntry>& pageTable();

// Loading-dialog value after the frame of a top page is built; 0 for no step.
int frameProgress(int top);

// The page of a row: its own class, or a placeholder named after it.
QWidget* createPage(const PageEntry& entry, const PageContext& context);

// The shell's own suite builds every row as a placeholder: it tests the frame,
// and each page has a suite of its own.
void setPlaceholderPagesForTesting(bool on);

// Connects a page to the window as the flags say.
void wirePage(QObject* window, QObject* page, unsigned wiring);
// Connects the page of a row: all its wiring, or what a placeholder carries.
void wireEntryPage(QObject* window, QWidget* page, const PageEntry& entry);

// Stands in for a page that is not built yet: shows its caption alone,
// carries its class name as object name, keeps the tab numbers and
// courier-network lists it is sent, and can ask for a page like the pages do.
class PlaceholderPage : public CaptionPage
{
    Q_OBJECT
public:
    static const unsigned kWiring = ExpressInfo | ChangePage;

    PlaceholderPage(const QString& className, const QString& caption, QWidget* parent = nullptr);

    QList<int> receivedTabs() const { return m_tabs; }
    QList<QJsonArray> receivedLists() const { return m_lists; }

signals:
    void notifyChangePage(int index);

public slots:
    void recvChangeTabIndex(int index);
    void recvUpdateExpressInfo(QJsonArray& jaExpressList);

private:
    QList<int> m_tabs;
    QList<QJsonArray> m_lists;
};

} // namespace gui
} // namespace ZORVA

#endif
