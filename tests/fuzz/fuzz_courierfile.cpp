// The courier-number file "expNetNumConfig.xml" in the working folder, as the
// waybill editor reads a courier's sample number from it.
#include "fuzzapp.h"

#include "expresslistedit.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

ZORVA::Print::ExpressListEdit* editor = nullptr;  // kept to the end, like the application
QString fileName;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fileName = startFuzzApp(argc, argv) + QStringLiteral("/expNetNumConfig.xml");
    editor = new ZORVA::Print::ExpressListEdit(ZORVA::Print::TemplateEditor::RenderMode,
                                               ZORVA::Print::ExpressListEdit::UserTemplate);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    for (const char* courier : {"1502", "999", ""}) {
        const QString number = editor->readExpNetNumConfig(QString::fromLatin1(courier));
        (void)number;
    }
    return 0;
}
