// Command-state blocks of layer sequence graphs: every command record kind
// reads the same bytes (a block that fails keeps the record's defaults),
// then a started manager runs every engine command on them.
// Seeds: each record kind at each version it reads, later versions and
// blocks cut short (Tolva_FuzzSeeds_Animation.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x10000)
        return 0;
    Tolva_Animation_Layer_CommandData xData;
    for (size_t u = 0; u < uSize; ++u)
        xData.m_xBytes.PushBack(pData[u]);

    Tolva_Animation_Layer_CmdData_LoopNumber xLoop;
    if (!Tolva_Animation_Layer_GetCommandData(&xData, xLoop) && (xLoop.m_iLoopCount != 1 || xLoop.m_uPropertyHash != 0))
        __builtin_trap();   // a failed read changed the defaults
    Tolva_Animation_Layer_CmdData_Exit xExit;
    Tolva_Animation_Layer_GetCommandData(&xData, xExit);
    Tolva_Animation_Layer_CmdData_Attachment xAttachment;
    Tolva_Animation_Layer_GetCommandData(&xData, xAttachment);

    Tolva_Animation_Layer_SequenceManager xManager;
    Tolva_Animation_Layer_SequenceManager::Start(&xManager);
    unsigned int const auCommands[] = {
        Tolva_Animation_Layer_SequenceManager::COMMAND_EXIT,           Tolva_Animation_Layer_SequenceManager::COMMAND_PROJECT_FLAGS,
        Tolva_Animation_Layer_SequenceManager::COMMAND_LOOP_NUMBER,    Tolva_Animation_Layer_SequenceManager::COMMAND_SET_PTIME,
        Tolva_Animation_Layer_SequenceManager::COMMAND_INTERPOLATE,    Tolva_Animation_Layer_SequenceManager::COMMAND_ATTACHMENT,
        Tolva_Animation_Layer_SequenceManager::COMMAND_WAIT_FOR_PARTNER, Tolva_Animation_Layer_SequenceManager::COMMAND_FLUSH_ATTACH,
    };
    for (unsigned int uHash : auCommands)
        if (!xManager.OnCommand(Tolva_AL_Deferred_Sequence_Command{&xData, &xManager, uHash, 999}))
            __builtin_trap();
    // Whatever the bytes, the state stays in range and every wait ends.
    if (xManager.GetLoopCount() < 0 || xManager.GetLoopCount() > 127 || !std::isfinite(xManager.GetPartnerWaitTime()) ||
        !std::isfinite(xManager.GetStartParametricTime()))
        __builtin_trap();
    for (Tolva_Animation_Layer_CmdData_Attachment const& rxOperation : xManager.GetAttachmentOperations())
        if (!std::isfinite(rxOperation.m_fTime))
            __builtin_trap();
    Tolva_Animation_Layer_SequenceManager::Finish(&xManager);
    return 0;
}
