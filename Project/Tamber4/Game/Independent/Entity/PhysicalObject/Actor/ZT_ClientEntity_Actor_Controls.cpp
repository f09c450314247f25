// The client actor's control locks: the designer's per-control masks and
// the all-controls switches, applied to the local player's input handler.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

bool ZT_ClientEntity_Actor::HandleControlsMessage(Tolva_Message const* pxMessage)
{
    unsigned short const usID = pxMessage->usMsgID;
    if (usID != kusMsgDisableControls && usID != kusMsgEnableControls && usID != kusMsgDisableAllControls && usID != kusMsgEnableAllControls)
        return false;
    ZT_Actor_InputHandler* const pxHandler = GetInputHandler();
    if (!pxHandler)
        return true;
    if (usID == kusMsgDisableAllControls || usID == kusMsgEnableAllControls)
    {
        bool const bDisable = usID == kusMsgDisableAllControls;
        for (unsigned int uControl = 0; uControl < kuNumControls; ++uControl)
        {
            // Three controls are never locked all at once.
            if (bDisable && (uControl == 16 || uControl == 20 || uControl == 38))
                continue;
            pxHandler->SetControlDisabled(uControl, bDisable);
        }
        return true;
    }
    ZT_Message_DisableControls xMasks;
    unsigned int const uBytes = static_cast<unsigned int>(sizeof xMasks);
    if (!pxMessage->pData || pxMessage->uDataSize < uBytes)
    {
        Tolva_CommandConsole::Printf("Actor %u: control message %u of %u bytes (%u needed) refused\n", GetGuid(), usID,
                                     pxMessage->pData ? pxMessage->uDataSize : 0u, uBytes);
        return true;
    }
    std::memcpy(&xMasks, pxMessage->pData, uBytes);
    bool const bDisable = usID == kusMsgDisableControls;
    for (unsigned int uControl = 0; uControl < kuNumControls; ++uControl)
        if (xMasks.GetControlFlagged(uControl))
            pxHandler->SetControlDisabled(uControl, bDisable);
    return true;
}
