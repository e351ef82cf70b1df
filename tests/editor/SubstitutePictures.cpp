// Stands in for the embedded pictures in the missing-picture tests. Because
// these definitions are linked ahead of the library that holds the real ones,
// the editor's own code reads its resources from here, unchanged, and each
// test decides which of them hold the real file and which undecodable bytes.

#include <BinaryData.h>

namespace BinaryData
{
    const char* faceplate_active_jpg = nullptr;
    const char* faceplate_bypassed_jpg = nullptr;
    const char* knob_strip_jpg = nullptr;
}
