// An actor's animation status as a peer sends it (owner, states, controller
// tree), read through ZT_Vertebrate_AnimationStatus::Unpack. An accepted
// status must pack, read back and pack to the same bytes again; a refused one
// holds no tree.
// Seeds: statuses packed from controller trees, one without a tree, states
// out of range, nesting past the limit, too many records, and cut-short
// copies (Tolva_FuzzSeeds_VertebrateStatus.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationStatus.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <cstring>
#include <vector>

namespace Fuzz_vertebrate_animation_status_Local
{
namespace
{
std::vector<unsigned char> Pack(ZT_Vertebrate_AnimationStatus const& rxStatus)
{
    Tolva_BitPacker xPacker(0x20000);
    if (!rxStatus.Pack(xPacker))
        __builtin_trap();
    unsigned int uBytes = 0;
    unsigned char const* const pucData = xPacker.GetResult(uBytes);
    return std::vector<unsigned char>(pucData, pucData + uBytes);
}
} // namespace
} // namespace Fuzz_vertebrate_animation_status_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_vertebrate_animation_status_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 0x8000)
        return 0;
    ZT_Vertebrate_AnimationStatus xStatus;
    Tolva_BitUnpacker xUnpacker(pData, static_cast<unsigned int>(uSize));
    if (!xStatus.Unpack(xUnpacker))
    {
        if (xStatus.GetRoot())
            __builtin_trap();
        return 0;
    }
    if (xStatus.GetMovementState() < 0 || xStatus.GetMovementState() > 8 || xStatus.GetAimingState() < 0 ||
        xStatus.GetAimingState() > 3)
        __builtin_trap();
    std::vector<unsigned char> const axFirst = Pack(xStatus);
    ZT_Vertebrate_AnimationStatus xAgain;
    Tolva_BitUnpacker xAgainUnpacker(axFirst.data(), static_cast<unsigned int>(axFirst.size()));
    if (!xAgain.Unpack(xAgainUnpacker))
        __builtin_trap();
    std::vector<unsigned char> const axSecond = Pack(xAgain);
    if (axSecond != axFirst)
        __builtin_trap();
    return 0;
}
