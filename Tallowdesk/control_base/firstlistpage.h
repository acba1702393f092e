#ifndef ZORVA_GUI_FIRSTLISTPAGE_H
#define ZORVA_GUI_FIRSTLISTPAGE_H

#include <QAbstractItemView>
#include <QColor>
#include <QList>
#include <QSize>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace ZORVA {
namespace gui {

// The parts of the first shop, trade and shipping pages. Their lists: the
// table's own headers hidden, row 0 a heading row of ordinary items with a
// check box in column 0 that ticks every row, and a check box in column 0 of
// each row.
namespace FirstListPage {

// A list that shows rows and is never edited: last column stretched, grid,
// no focus, the given selection.
void setUpList(QTableWidget* table, QAbstractItemView::SelectionMode selection);
// A filter's caption, 60 by 25 pixels.
QLabel* fieldLabel(QWidget* parent, const QString& text);
// A filter's entry of that width.
QLineEdit* fieldEdit(QWidget* parent, const char* name, int width);
// A page's push button of that size, with the pointing hand.
QPushButton* pageButton(QWidget* parent, const QString& text, const char* name, const QSize& size);

// The program's message box on the page, modal, its text as given (markup
// for the label: outside text through CMessageBox::plainText). The page may
// go while the box is open, and the box with it: false then, and the caller
// touches nothing of the page.
bool showBox(QWidget* page, const QString& title, const QString& text);
// The same box ("信息提示", a text of the program's own) once the event loop
// turns, so a constructor or a show may call it too; a text already waiting
// for the page is not told twice.
void tellLater(QWidget* page, const QString& text);

// What one action of the user has told when it runs on over several replies
// (a sync shop by shop, a batch of sends or removals, a page shown whose
// lists come later): each text is told once for the whole action.
class ActionTells
{
public:
    // A new action: nothing of it told yet.
    void begin();
    // Whether the action has not met the text before; from now it has.
    bool first(const QString& text);
    // tellLater, the first time the action meets the text.
    void tellLater(QWidget* page, const QString& text);

private:
    QStringList m_told;
};
// What a page says when the shops (or their authorisations) could not be read.
QString shopsUnread();
// What a page says when its trades could not be read.
QString tradesUnread();

// Fills the shop choice: "全部" first, then each bound shop of "shop_info"
// by title, with the seller's nick as its data; the first entry chosen.
// False, with "全部" only, when the shops could not be read: the page tells it.
bool fillBoundShops(QComboBox* combo);

// Hides the table's headers and fills row 0: the check box and the captions
// of columns 1 and on, centred, in the colour.
void setHeadingRow(QTableWidget* table, const QStringList& captions, const QColor& color);
// An unchecked check box item, with a text when one is given.
QTableWidgetItem* checkItem(const QString& text = QString());
// A cell of a listed row: its text in the colour, and as its tooltip.
QTableWidgetItem* textItem(const QString& text, const QColor& color);
// Removes every row after the heading row.
void keepHeadingRowOnly(QTableWidget* table);
// For a click on (row, column): a click on the heading row's box gives its
// state to the box of every row; any other click changes nothing.
void cellClicked(QTableWidget* table, int row, int column);
// The rows below the heading whose box is ticked, from the top.
QList<int> checkedRows(const QTableWidget* table);

} // namespace FirstListPage
} // namespace gui
} // namespace ZORVA

#endif
