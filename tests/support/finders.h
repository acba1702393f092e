#ifndef TESTKIT_FINDERS_H
#define TESTKIT_FINDERS_H

#include <QApplication>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace testkit {

// The named child of a page or dialog; a missing one ends the suite at once,
// since every later step would only fail for the same reason.
template <typename T>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// The top-level windows of one class, such as every main window open.
template <typename T>
QList<T*> topLevelsOf()
{
    QList<T*> out;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (auto* found = qobject_cast<T*>(window))
            out << found;
    return out;
}

// The texts that come again after their first time, in their order.
QStringList repeated(const QStringList& texts);

// No transfer of the object's own (its children's replies) is still on its way.
bool transfersDone(QObject* owner);

// What a rich text shows a reader.
QString plainOf(const QString& html);
// What a label or tool tip of automatic text format shows a reader: a text
// that reads as rich text through plainOf, any other as it stands, entities
// and all.
QString autoTextOf(const QString& text);
// What a label shows a reader: its text read by the label's text format.
QString labelTextOf(const QLabel* label);
// The target of a rich text's first link, as a click on it reports it.
QString linkOf(const QString& html);

// How well text drawn in an area of a widget stands out: the contrast ratio
// (1 to 21) between the area's most common colour, its background, and the
// colour farthest from it, the text's. Children drawn over the area count.
double textContrast(QWidget* surface, const QRect& area);

} // namespace testkit

#endif
