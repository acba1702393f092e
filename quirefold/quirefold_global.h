#ifndef QUIREFOLD_GLOBAL_H
#define QUIREFOLD_GLOBAL_H

#include <QtCore/qglobal.h>

#if defined(QUIREFOLD_LIBRARY)
#define QUIREFOLD_EXPORT Q_DECL_EXPORT
#else
#define QUIREFOLD_EXPORT Q_DECL_IMPORT
#endif

#endif
