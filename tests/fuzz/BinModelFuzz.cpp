// Static model files: the reader checks every count against the bytes that remain; a file that
// loads is then moved into scene space, which walks every vertex and rebuilds every octant list.
#include "scene/BinModelFile.h"
#include "support/MemoryFiles.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzSupport::MemoryFiles::GetInstance().Put("fuzz.binmodel", data, size);
    Vantle::SmartPtr<Vantle::BinModelFile> const model(
        Vantle::BinModelFile::LoadBinModelFile(Vantle::AsciiString("fuzz.binmodel")));
    if (model)
    {
        model->TranslateVertsBySceneMatrix();
    }
    return 0;
}
