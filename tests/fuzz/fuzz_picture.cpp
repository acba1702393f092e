// The one decoder of pictures from outside: its own walk of GIF, PNG and
// JPEG structure before the reader is asked.
#include "fuzzapp.h"

#include "securerequest.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    startFuzzApp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bool refused = false;
    const QImage picture =
        ZORVA::Print::decodePicture(QByteArray(reinterpret_cast<const char*>(data), int(size)), &refused);
    (void)picture;
    return 0;
}
