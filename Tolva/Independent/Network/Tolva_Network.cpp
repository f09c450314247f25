#include "Tolva/Independent/Network/Tolva_Network.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <cstring>
#include <new>

bool (*Tolva_Network::s_pfnProject_ClientMessageHandler)(Tolva_Message const*) = nullptr;
bool (*Tolva_Network::s_pfnProject_ServerMessageHandler)(Tolva_Message const*) = nullptr;

Tolva_Message* Tolva_Network::CreateMessage(unsigned short usMessageID, unsigned int uPayloadSize,
                                            unsigned short usExtraWord, void const* pData)
{
    Tolva_Message* pxMessage = new (std::nothrow) Tolva_Message();
    if (!pxMessage)
        return nullptr;
    pxMessage->m_usMessageID = usMessageID;
    pxMessage->m_usExtraWord = usExtraWord;
    pxMessage->m_uPayloadSize = uPayloadSize;
    if (pData)
        pxMessage->m_pPayload = const_cast<void*>(pData);
    else if (uPayloadSize)
    {
        pxMessage->m_pPayload = new (std::nothrow) unsigned char[uPayloadSize]();
        if (!pxMessage->m_pPayload)
        {
            delete pxMessage;
            return nullptr;
        }
        pxMessage->m_bOwnsPayload = true;
    }
    return pxMessage;
}

void Tolva_Network::DestroyMessage(Tolva_Message* pxMessage)
{
    if (!pxMessage)
        return;
    if (pxMessage->m_bOwnsPayload)
        delete[] static_cast<unsigned char*>(pxMessage->m_pPayload);
    delete pxMessage;
}

void Tolva_Network::Send(Tolva_Message* pxMessage, bool bDestroy, bool bStamp)
{
    if (!pxMessage)
        return;
    if (bStamp)
        pxMessage->m_fTimeStamp = Tolva_Timers::s_fServerAbsoluteTime;
    // No transport yet, so no other machine is connected: a message for all
    // clients reaches this process's own client half only.
    if (pxMessage->m_uClassification == kuClassificationAllClients && s_pfnProject_ClientMessageHandler)
        s_pfnProject_ClientMessageHandler(pxMessage);
    if (bDestroy)
        DestroyMessage(pxMessage);
}

bool Tolva_Network::ClientMessageHandler(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    unsigned short const usID = pxMessage->m_usMessageID;
    if (usID != kusMsgQueueMixerPreset && usID != kusMsgUnqueueMixerPreset && usID != kusMsgPlaySoundEvent)
        return false;
    unsigned int const uNeeded = usID == kusMsgPlaySoundEvent ? 16u : 8u;
    if (pxMessage->m_uPayloadSize < uNeeded || !pxMessage->m_pPayload)
    {
        Tolva_CommandConsole::Printf("Network: message %u carries %u bytes, needs %u; dropped", usID,
                                     pxMessage->m_uPayloadSize, uNeeded);
        return false;
    }
    unsigned char const* pucPayload = static_cast<unsigned char const*>(pxMessage->m_pPayload);
    unsigned int uHash = 0;
    std::memcpy(&uHash, pucPayload, 4);
    if (usID == kusMsgPlaySoundEvent)
    {
        Tolva_Vector_3 xPosition;
        std::memcpy(&xPosition.x, pucPayload + 4, 4);
        std::memcpy(&xPosition.y, pucPayload + 8, 4);
        std::memcpy(&xPosition.z, pucPayload + 12, 4);
        Tolva_Sound_Event const* pxEvent = Tolva_Sound_Event_Storage::FindEvent(uHash);
        if (pxEvent)
            Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, xPosition == Tolva_Vector_3() ? nullptr : &xPosition,
                                                1.0f, 999u, 1.0f);
        return true;
    }
    float fFadeTime = 0.0f;
    std::memcpy(&fFadeTime, pucPayload + 4, 4);
    if (usID == kusMsgQueueMixerPreset)
        Tolva_Sound_Mixer_System::QueuePreset(uHash, fFadeTime, -1.0f);
    else
        Tolva_Sound_Mixer_System::UnqueuePreset(uHash, fFadeTime);
    return true;
}
