#ifndef ZORVA_OPENGLSETTING_H
#define ZORVA_OPENGLSETTING_H

#include <QByteArray>
#include <QtGlobal>

namespace ZORVA {
namespace startup {

// Keeps X windows off GLX (the program draws nothing with OpenGL), unless the
// environment already chooses; called before the application is made. Binding
// X windows to GLX would load the GL driver (Mesa with its LLVM) before the
// first window. The program's start and the benchmarks of its windows share it.
inline void keepWindowsOffOpenGl()
{
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", QByteArray("none"));
}

} // namespace startup
} // namespace ZORVA

#endif
