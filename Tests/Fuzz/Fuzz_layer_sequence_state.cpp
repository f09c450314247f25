// Packed layer sequence state (save data and replication): a block is
// either refused with the manager unchanged or taken whole; a taken block
// packs again into one that is taken with the same counts.
// Seeds: managers packed with their own writer (empty, looping with
// commands, with attachment operations, with both interpolations), a later version, an operation of
// an unknown version and blocks cut short (Tolva_FuzzSeeds_Animation.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestSequenceManager.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x10000)
        return 0;
    // With a handler, so the interpolations the modes ask for are made.
    static Tolva_TestSequenceManager::AnimatedHandler ls_xHandler;
    Tolva_Animation_Layer_SequenceManager xManager;
    xManager.SetOwnerHandler(&ls_xHandler);
    Tolva_Animation_Layer_SequenceManager::Start(&xManager);
    xManager.SetProjectFlags({0xC0FFEEu});
    Tolva_BitUnpacker xUnpacker(pData, static_cast<unsigned int>(uSize));
    if (!xManager.Unpack(xUnpacker))
    {
        if (xManager.GetProjectFlags() != 0xC0FFEEu || xManager.GetLoopCount() != 1 || !xManager.GetAttachmentOperations().empty())
            __builtin_trap();   // a refused block changed the manager
        return 0;
    }
    Tolva_BitPacker xPacker(4096);
    xManager.Pack(xPacker);
    unsigned int uBytes = 0;
    unsigned char const* pu = xPacker.GetResult(uBytes);
    Tolva_Animation_Layer_SequenceManager xAgain;
    xAgain.SetOwnerHandler(&ls_xHandler);
    Tolva_Animation_Layer_SequenceManager::Start(&xAgain);
    Tolva_BitUnpacker xAgainIn(pu, uBytes);
    if (!xAgain.Unpack(xAgainIn) || xAgain.GetLoopCount() != xManager.GetLoopCount() ||
        xAgain.GetProjectFlags() != xManager.GetProjectFlags() ||
        xAgain.GetLoopingCommands().size() != xManager.GetLoopingCommands().size() ||
        xAgain.GetAttachmentOperations().size() != xManager.GetAttachmentOperations().size() ||
        (xAgain.GetPositionInterpolation() == nullptr) != (xManager.GetPositionInterpolation() == nullptr) ||
        (xAgain.GetOrientationInterpolation() == nullptr) != (xManager.GetOrientationInterpolation() == nullptr))
        __builtin_trap();
    return 0;
}
