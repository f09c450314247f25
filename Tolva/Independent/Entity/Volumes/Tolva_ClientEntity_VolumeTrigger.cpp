/*
 * Runs the occupancy test of a client-side volume trigger. CreateFromCreateMessage builds the
 * entity and hands the same message to HandleMessage, which fills in the flags, target, delay and
 * group. ShouldTrigger and ShouldUnTrigger then share a latch, the kuFlagTriggered bit of
 * m_uFlags, and the release time that the first stores for the second.
 */
#include "Tolva/Independent/Entity/Volumes/Tolva_ClientEntity_VolumeTrigger.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_VolumeTrigger.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <new>

Tolva_ClientEntity_VolumeTrigger::Tolva_ClientEntity_VolumeTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_Trigger(usClassID, uGuid), m_pxVolumes(std::make_unique<Tolva_VolumeGroup>())
{
}

Tolva_Entity* Tolva_ClientEntity_VolumeTrigger::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    auto* const pxTrigger = new (std::nothrow)
        Tolva_ClientEntity_VolumeTrigger(Tolva_ServerEntity_VolumeTrigger::kusClassID, pxMessage->uEntityGuid);
    // When memory runs out this is null, and the caller gets the same answer as for a wrong
    // message.
    if (pxTrigger)
        pxTrigger->HandleMessage(pxMessage);
    return pxTrigger;
}

void Tolva_ClientEntity_VolumeTrigger::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(Tolva_ServerEntity_VolumeTrigger::kusClassID, Tolva_ServerEntity_VolumeTrigger::kszClassName,
                                                           nullptr, &CreateFromCreateMessage, nullptr, false);
}

bool Tolva_ClientEntity_VolumeTrigger::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage && pxMessage->usMsgID == Tolva_Entity_Server::kusMsgCreateWithPayload)
    {
        // A null payload is given length 0 whatever uDataSize says, so the stream has nothing to
        // read through the null pointer.
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
        ReadFromClientCreateStream(xStream);
        return true;
    }
    return Tolva_ClientEntity_Activatable::HandleMessage(pxMessage);
}

bool Tolva_ClientEntity_VolumeTrigger::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    // The trigger's part comes first in the stream; if it fails, the volume fields are not read.
    return Tolva_ClientEntity_Trigger::ReadFromClientCreateStream(rxStream) &&
           Tolva_ServerEntity_VolumeTrigger::ReadClientCreateFields(rxStream, m_uFlags, m_uTargetGuid, m_fUnTriggerDelay, *m_pxVolumes);
}

void Tolva_ClientEntity_VolumeTrigger::OnUnTrigger()
{
    // The base does its untrigger work before the flag can switch the entity off.
    Tolva_ClientEntity_Trigger::OnUnTrigger();
    if (m_uFlags & Tolva_ServerEntity_VolumeTrigger::kuFlagDeactivateAfterUnTrigger)
        OnDeactivation();
}

void Tolva_ClientEntity_VolumeTrigger::Update()
{
    if (!(m_uFlags & Tolva_ServerEntity_VolumeTrigger::kuFlagClientSide))
        return;
    Tolva_ClientEntity_Trigger::Update();
    // A trigger switched off while latched would otherwise stay latched, and ShouldTrigger would
    // refuse once it is on again. The latch goes before the call, so the next frame does not
    // untrigger a second time.
    if ((m_uFlags & Tolva_ServerEntity_VolumeTrigger::kuFlagTriggered) && !IsEntityActive())
    {
        m_uFlags &= ~Tolva_ServerEntity_VolumeTrigger::kuFlagTriggered;
        OnUnTrigger();
    }
}

bool Tolva_ClientEntity_VolumeTrigger::ShouldTrigger()
{
    using VT = Tolva_ServerEntity_VolumeTrigger;
    if (m_uFlags & VT::kuFlagTriggered)
        return false;
    bool const bOccupied = IsVolumeOccupied();
    // Equal values mean no trigger: an occupied volume fires without the inverted bit, an empty
    // one fires with it.
    if (bOccupied == ((m_uFlags & VT::kuFlagInverted) != 0))
        return false;
    m_uFlags |= VT::kuFlagTriggered;
    // A delay of 2.5 at server time 100 stores 102.5; a negative delay, such as the default -1,
    // stores kfNoTime.
    m_fUnTriggerTime = m_fUnTriggerDelay >= 0.0f ? Tolva_Timers::GetServerAbsoluteTime() + m_fUnTriggerDelay : VT::kfNoTime;
    return true;
}

bool Tolva_ClientEntity_VolumeTrigger::ShouldUnTrigger()
{
    using VT = Tolva_ServerEntity_VolumeTrigger;
    if (!(m_uFlags & VT::kuFlagTriggered))
        return false;
    bool const bUnTrigger = VT::ShouldUnTriggerNow(m_uFlags, IsVolumeOccupied(), m_fUnTriggerTime);
    // Dropping the latch here makes the answer true once per trigger.
    if (bUnTrigger)
        m_uFlags &= ~VT::kuFlagTriggered;
    return bUnTrigger;
}
