#ifndef TESTS_LISTPAGES_H
#define TESTS_LISTPAGES_H

// Helpers of the suites that drive list pages: values that would change a
// form or a markup, typing as a hand does, links in drawn cells, the dialog a
// click has just shown, and pictures of a page with its dialog.
#include "trade/richtextdelegate.h"

#include "fakeservice.h"
#include "finders.h"
#include "mouse.h"
#include "testenv.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QTextDocument>
#include <QtTest>

namespace {

// Values that would change a form or a markup if they went in unescaped.
inline void addReservedValues()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("ampersand") << "a&b";
    QTest::newRow("equals") << "a=b";
    QTest::newRow("plus") << "1+1";
    QTest::newRow("percent") << "50%off";
    QTest::newRow("Chinese") << "红色加大";
    QTest::newRow("markup") << "<b>粗</b>";
    QTest::newRow("quote") << "it's";
    QTest::newRow("all at once") << "&=+%<'中";
}

// Types the text key by key, as a hand does; "\b" is a backspace.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\b'))
            QTest::keyClick(widget, Qt::Key_Backspace);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Two clicks as quick as a double click: press, release, press, release.
inline void doubleClick(QWidget* widget)
{
    for (int i = 0; i < 2; ++i)
        testkit::click(widget, Qt::LeftButton, widget->rect().center());
}

// What a tool tip or message shows: rich text read as such, other text as
// it stands.
inline QString tipShows(const QString& tip)
{
    return Qt::mightBeRichText(tip) ? testkit::plainOf(tip) : tip;
}

// The form's keys, the empty one after a last "&" left out.
inline QStringList keysOf(const TestKit::RecordedRequest& request)
{
    QStringList keys = request.keys();
    keys.removeAll(QString());
    return keys;
}

// The point of a cell's link, found the way the delegate finds it.
inline QPoint linkPoint(QTableWidget* table, int row, int column)
{
    QTableWidgetItem* cell = table->item(row, column);
    if (!cell)
        return QPoint(-1, -1);
    table->scrollToItem(cell);
    const QRect rect = table->visualItemRect(cell);
    auto* delegate = qobject_cast<ZORVA::trade::RichTextDelegate*>(table->itemDelegateForColumn(column));
    if (!delegate)
        return QPoint(-1, -1);
    QStyleOptionViewItem option;
    option.font = table->font();
    option.rect = rect;
    const QModelIndex index = table->model()->index(row, column);
    for (int x = rect.left(); x < rect.right(); ++x) {
        const QPoint point(x, rect.center().y());
        if (!delegate->anchorAt(option, index, point).isEmpty())
            return point;
    }
    return QPoint(-1, -1);
}

// A click on the cell's link, as a hand makes it.
inline bool clickLink(QTableWidget* table, int row, int column)
{
    const QPoint point = linkPoint(table, row, column);
    if (point.x() < 0)
        return false;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    return true;
}

// The dialog a click has just shown (the parent's child, or a window of its
// own without a parent), made non-modal before the event loop runs, so that
// only its own message boxes are answered.
template <typename D> D* takeDialog(QObject* parent = nullptr)
{
    QList<D*> all;
    if (parent) {
        all = parent->findChildren<D*>();
    } else {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<D*>(window))
                all << dialog;
    }
    for (D* dialog : all) {
        if (dialog->isVisible() && dialog->isModal()) {
            dialog->hide();
            dialog->setWindowModality(Qt::NonModal);
            dialog->show();
            return dialog;
        }
    }
    return nullptr;
}

// The page with a dialog drawn over it where it stands on the screen.
inline QString screenshotWithDialog(QWidget* page, QWidget* dialog, const QString& name)
{
    QPixmap picture = page->grab();
    QPainter painter(&picture);
    painter.drawPixmap(page->mapFromGlobal(dialog->mapToGlobal(QPoint(0, 0))), dialog->grab());
    painter.end();
    QLabel label;
    label.setPixmap(picture);
    label.resize(picture.size());
    return TestKit::saveScreenshot(&label, name);
}

} // namespace

#endif
