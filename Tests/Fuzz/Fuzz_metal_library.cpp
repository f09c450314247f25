// The Metal stand-in's compiled library form: a library is made only from a
// whole, well-formed input, and then names only what the input holds, each
// of which newFunction finds.
#include "StandIn/Metal/MTL_Library.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    MTL::Library* pxLibrary = MTL::Library::StandIn_Parse(pData, uSize);
    if (!pxLibrary)
        return 0;
    size_t uBytes = 8;
    for (std::string const& rszName : pxLibrary->functionNames())
    {
        if (rszName.empty())
            __builtin_trap();
        uBytes += 2 + rszName.size();
        // Every name it holds can be asked for.
        MTL::Function* pxNamed = pxLibrary->newFunction(rszName.c_str());
        if (!pxNamed)
            __builtin_trap();
        pxNamed->release();
    }
    if (uBytes != uSize)
        __builtin_trap();
    if (MTL::Function* pxFunction = pxLibrary->newFunction("xlatMtlMain"))
        pxFunction->release();
    pxLibrary->release();
    return 0;
}
