#ifndef TESTKIT_FINDERS_H
#define TESTKIT_FINDERS_H

#include <QObject>
#include <QString>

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

// What a rich text shows a reader.
QString plainOf(const QString& html);

} // namespace testkit

#endif
