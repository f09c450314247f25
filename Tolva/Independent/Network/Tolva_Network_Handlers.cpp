// The engine's server and client message handlers.
#include "Tolva/Independent/Network/Tolva_Network.h"

#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_Teleport_System.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/Rendering/Tolva_Instance_System.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"
#include "Tolva/Independent/SpecialFX/Tolva_CollisionFX_System.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <cstring>

namespace Tolva_Network_Handlers_Local
{
namespace
{
// True when the payload holds at least uNeeded bytes; a shorter one is
// reported once per message and its action skipped.
bool HasPayload(Tolva_Message const* pxMessage, unsigned int uNeeded)
{
    if (pxMessage->pData && pxMessage->uDataSize >= uNeeded)
        return true;
    Tolva_CommandConsole::Printf("Network: message %u carries %u bytes, needs %u; dropped", unsigned(pxMessage->usMsgID),
                                 pxMessage->uDataSize, uNeeded);
    return false;
}

unsigned int Word(Tolva_Message const* pxMessage, unsigned int uIndex)
{
    unsigned int uWord = 0;
    std::memcpy(&uWord, static_cast<unsigned char const*>(pxMessage->pData) + 4 * uIndex, 4);
    return uWord;
}

float FloatWord(Tolva_Message const* pxMessage, unsigned int uIndex)
{
    float fWord = 0.0f;
    std::memcpy(&fWord, static_cast<unsigned char const*>(pxMessage->pData) + 4 * uIndex, 4);
    return fWord;
}
} // namespace
} // namespace Tolva_Network_Handlers_Local

bool Tolva_Network::ServerMessageHandler(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case 63:    // console commands: the command executor is not built here
    case 229:   // action triggers: not built here
        return true;
    case 134:
        Tolva_Dynamic_Music_System::HandleMessage(pxMessage);
        return true;
    case 117:
    case 216:
        Tolva_Entity_System::HandleRadialForceMessage(pxMessage);
        return true;
    case 140:
        Forward(pxMessage, TOLVA_MSGTARGET_ALL_CLIENTS, kuNoGuid, false, true);
        return true;
    case 194:
        Forward(pxMessage, TOLVA_MSGTARGET_OTHER_CLIENTS, kuNoGuid, false, true);
        return true;
    default:
        break;
    }
    if (Platform_ServerMessageHandler(pxMessage))
        return true;
    return s_pfnProject_ServerMessageHandler && s_pfnProject_ServerMessageHandler(pxMessage);
}

bool Tolva_Network::ClientMessageHandler(Tolva_Message const* pxMessage)
{
    using namespace Tolva_Network_Handlers_Local;
    if (!pxMessage || !Project_ShouldMessageBeHandledOnClient(pxMessage))
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgQueueMixerPreset:
    case kusMsgUnqueueMixerPreset:
        if (!HasPayload(pxMessage, 8))
            return false;
        if (pxMessage->usMsgID == kusMsgQueueMixerPreset)
            Tolva_Sound_Mixer_System::QueuePreset(Word(pxMessage, 0), FloatWord(pxMessage, 1), -1.0f);
        else
            Tolva_Sound_Mixer_System::UnqueuePreset(Word(pxMessage, 0), FloatWord(pxMessage, 1));
        return true;
    case kusMsgPlaySoundEvent:
    {
        if (!HasPayload(pxMessage, 16))
            return false;
        Tolva_Vector_3 const xPosition(FloatWord(pxMessage, 1), FloatWord(pxMessage, 2), FloatWord(pxMessage, 3));
        if (Tolva_Sound_Event const* pxEvent = Tolva_Sound_Event_Storage::FindEvent(Word(pxMessage, 0)))
            Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, xPosition == Tolva_Vector_3() ? nullptr : &xPosition,
                                                1.0f, kuNoGuid, 1.0f);
        return true;
    }
    // Served by systems not built here (full-screen effect values, console
    // commands, dialogue): taken and dropped.
    case 39: case 63: case 74: case 75: case 80: case 217: case 218: case 224: case 225:
    case 156: case 157: case 158: case 159: case 160: case 186:
        return true;
    case 107: case 134:
        Tolva_Dynamic_Music_System::HandleMessage(pxMessage);
        return true;
    case 118: case 119:
        Tolva_Shake_System::HandleMessage(pxMessage);
        return true;
    case 140:
        if (pxMessage->pData && pxMessage->uDataSize >= 8)
            Tolva_Rewards_System::HandleEvent(Word(pxMessage, 0), Word(pxMessage, 1));
        return true;
    case 193:
        Tolva_TextureAnimation_System::HandleMessage(pxMessage);
        return true;
    case 194:
        Tolva_Cutscene_System::RequestSkipCutscenes();
        return true;
    case 198:
        Tolva_Teleport_System::HandleClientMessages(pxMessage);
        return true;
    case 203: case 204: case 221:
        Tolva_Attractor_System::HandleMessage(pxMessage);
        return true;
    case 219:
        Tolva_CollisionFX_System::HandleClientUpdateMessage(pxMessage);
        return true;
    case 220:
        Tolva_CollisionFX_System::HandleClientCreateDecalMessage(pxMessage);
        return true;
    case 227:
        Tolva_FMV::HandleMessage(pxMessage);
        return true;
    case 233:
        Tolva_Instance_System::HandleMessage(pxMessage);
        return true;
    case 234:
        Tolva_Phonon_System::HandleMessage(pxMessage);
        return true;
    case kusMsgUpdatePackage:
        if (!pxMessage->pData || !pxMessage->uDataSize || pxMessage->uDataSize > 0xFFFFu)
        {
            Tolva_CommandConsole::Printf("Network: update package of %u bytes ignored", pxMessage->uDataSize);
            return true;
        }
        Tolva_NetMsg_System::ProcessSlaveUpdatePackage(static_cast<unsigned char const*>(pxMessage->pData),
                                                       static_cast<unsigned short>(pxMessage->uDataSize), pxMessage->fTime);
        return true;
    case kusMsgClientGuids:
        if (!HasPayload(pxMessage, 4))
            return false;
        s_uInitialClientGuid = s_uNextClientGuid = Word(pxMessage, 0);
        s_bReceivedValidClientGuids = true;
        Tolva_Timers::UpdateServerAbsoluteTime(pxMessage->fTime, GetLatency(), true);
        return true;
    case kusMsgPlayerLeft:
        if (pxMessage->pData && pxMessage->uDataSize >= 8)
            s_eReasonForDisconnection = Word(pxMessage, 1);
        s_bConnectionOkay = false;
        s_bWaitingForConnection = false;
        return true;
    default:
        break;
    }
    if (Platform_ClientMessageHandler(pxMessage))
        return true;
    return s_pfnProject_ClientMessageHandler && s_pfnProject_ClientMessageHandler(pxMessage);
}
