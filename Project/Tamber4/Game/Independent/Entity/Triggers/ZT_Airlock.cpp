/*
 * Runs both halves of an airlock volume. The server half tests player actor positions against the
 * volume, latches m_bHasTriggered when it fires and tells the client halves by message; the client
 * half then turns its own copy of the pass direction round. The server never turns its copy, so
 * saved records and create data carry the original direction plus the latch, and a new client
 * works out the reversal from the two. Each half lists itself in a table for as long as it exists.
 */
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_Airlock.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <new>

namespace ZT_Airlock_Local
{
namespace
{
// Both tables hold plain pointers to entities they don't own. The constructors add and the
// destructors erase, so an entry can't outlast its object.
Tolva_EntityHashTable<ZT_ServerEntity_Airlock> s_xServerAirlocks(16);
Tolva_EntityHashTable<ZT_ClientEntity_Airlock> s_xClientAirlocks(16);

// Every player info that has an actor, in table order.
template <class Fn>
void ForEachPlayerActor(Fn&& fn)
{
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true); xIt.GetCurrent();
         xIt.Next())
    {
        unsigned int const uActor = xIt.GetCurrent()->GetPuppetGuid();
        // A player is skipped both when it has no actor guid and when no actor is found for the
        // guid it has, so fn can take a reference.
        if (ZT_ServerEntity_Actor* const pxActor = uActor == TOLVA_GUID_NONE ? nullptr : ZT_ServerEntity_Actor::FindActor(uActor))
            fn(*pxActor);
    }
}

// The fields after the engine's create data; false when cut short.
bool ReadClientFields(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3& rxDirection, bool& rbDisabled, bool& rbTriggered, bool& rbExempt)
{
    Tolva_RecordReader xIn(rxStream);
    // The order must match ZT_ServerEntity_Airlock::WriteToClientCreateStream. Reading stops at
    // the first failure, and the later outputs then keep whatever the caller put in them.
    return xIn.Read(rxDirection) && xIn.ReadBool(rbDisabled) && xIn.ReadBool(rbTriggered) && xIn.ReadBool(rbExempt);
}
} // namespace
} // namespace ZT_Airlock_Local

// -------------------------------------------------------------------------
// Server half.

ZT_ServerEntity_Airlock::ZT_ServerEntity_Airlock(unsigned int uGuid) : Tolva_ServerEntity_VolumeTrigger(kusClassID, uGuid)
{
    ZT_Airlock_Local::s_xServerAirlocks.AddEntity(this);
}

ZT_ServerEntity_Airlock::~ZT_ServerEntity_Airlock() { ZT_Airlock_Local::s_xServerAirlocks.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerEntity_Airlock::Create(unsigned int uGuid)
{
    auto* const pxAirlock = new (std::nothrow) ZT_ServerEntity_Airlock(uGuid);
    // The flag is set here and not in the constructor, so an airlock built without Create doesn't
    // get it from this class. When allocation fails the caller receives null.
    if (pxAirlock)
        pxAirlock->SetFlags(pxAirlock->GetFlags() | kuFlagClientSide);
    return pxAirlock;
}

Tolva_EntityHashTable<ZT_ServerEntity_Airlock> const& ZT_ServerEntity_Airlock::GetList() { return ZT_Airlock_Local::s_xServerAirlocks; }

bool ZT_ServerEntity_Airlock::ShouldTrigger()
{
    if (m_bDisabled || m_bHasTriggered)
        return false;
    // With no player actors bAllInside would stay true, so bAny is needed to stop an empty game
    // from firing the airlock. With two actors, one inside and one outside, bAny is true and
    // bAllInside false, so it doesn't fire.
    bool bAny = false;
    bool bAllInside = true;
    ZT_Airlock_Local::ForEachPlayerActor([&](ZT_ServerEntity_Actor const& rxActor) {
        bAny = true;
        bAllInside = bAllInside && Contains(rxActor.GetPosition());
    });
    return bAny && bAllInside;
}

void ZT_ServerEntity_Airlock::SendToClients(unsigned short usMsgID) const
{
    // If no message can be made, nothing is sent and the caller isn't told.
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, 0, 0, nullptr))
    {
        pxMessage->bGuaranteed = true;
        Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
    }
}

void ZT_ServerEntity_Airlock::OnTrigger()
{
    if (IsTriggered())
        return;
    // Latched before the base call, so anything that call reaches already sees the airlock as
    // fired. ShouldTrigger refuses from here on.
    m_bHasTriggered = true;
    Tolva_ServerEntity_VolumeTrigger::OnTrigger();
    SendToClients(kusMsgTrigger);
}

void ZT_ServerEntity_Airlock::OnUnTrigger()
{
    if (!IsTriggered())
        return;
    // m_bHasTriggered stays set, so untriggering doesn't arm the airlock again.
    Tolva_ServerEntity_VolumeTrigger::OnUnTrigger();
    SendToClients(kusMsgUnTrigger);
}

void ZT_ServerEntity_Airlock::Update()
{
    Tolva_ServerEntity_VolumeTrigger::Update();
    if (!m_bTrackPlayers)
        return;
    // Tracking goes on while the airlock is disabled or has fired. The guid is cleared only if it
    // is still this airlock's: for airlock 40, an outside actor holding 40 is reset, but one
    // holding 41 has been claimed by another volume and is left alone.
    ZT_Airlock_Local::ForEachPlayerActor([this](ZT_ServerEntity_Actor& rxActor) {
        if (Contains(rxActor.GetPosition()))
            rxActor.SetCurrentVolumeGuid(GetGuid());
        else if (rxActor.GetCurrentVolumeGuid() == GetGuid())
            rxActor.SetCurrentVolumeGuid(TOLVA_GUID_NONE);
    });
}

void ZT_ServerEntity_Airlock::MakeCreateMessage(unsigned int uMachine, bool bFlagged)
{
    // Every airlock has client halves, whatever its flags say.
    Tolva_ServerEntity_Trigger::MakeCreateMessage(uMachine, bFlagged);
}

void ZT_ServerEntity_Airlock::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    Tolva_ServerEntity_VolumeTrigger::WriteToClientCreateStream(rxStream);
    // ReadClientFields reads these in the same order. m_bTrackPlayers is left out because only the
    // server half uses it.
    rxStream << m_xPassDirection << m_bDisabled << m_bHasTriggered << m_bSecondPlayerExempt;
}

bool ZT_ServerEntity_Airlock::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion) || uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Airlock %u: record cut short or of an unknown version", GetGuid());
        return false;
    }
    if (!Tolva_ServerEntity_VolumeTrigger::ReadFromChunkStream(rxStream))
        return false;
    // The base read from rxStream directly, so xIn has to be brought back in step before it reads
    // on.
    xIn.Resynchronise();
    Tolva_Vector_3 xDirection;
    // Fields an older record lacks keep the airlock's present values. The triggered flag is in
    // every version, so its starting value is never used on success.
    bool bDisabled = m_bDisabled, bTriggered = false, bExempt = m_bSecondPlayerExempt, bTrack = m_bTrackPlayers;
    // Version 0 reads direction and triggered; version 1 reads direction, disabled, triggered;
    // version 3 reads all five. A new field belongs at the end, behind its own version test.
    bool const bOk = xIn.Read(xDirection) && (uVersion < 1 || xIn.ReadBool(bDisabled)) && xIn.ReadBool(bTriggered) &&
                     (uVersion < 2 || xIn.ReadBool(bExempt)) && (uVersion < 3 || xIn.ReadBool(bTrack));
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Airlock %u (version %u): record cut short", GetGuid(), uVersion);
        return false;
    }
    // Assigned only after every read has succeeded, so a short record leaves these five members as
    // they were.
    m_xPassDirection = xDirection;
    m_bDisabled = bDisabled;
    m_bHasTriggered = bTriggered;
    m_bSecondPlayerExempt = bExempt;
    m_bTrackPlayers = bTrack;
    return true;
}

void ZT_ServerEntity_Airlock::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_ServerEntity_VolumeTrigger::WriteToChunkStream(rxStream);
    // Must stay in the order ReadFromChunkStream uses for the current version.
    rxStream << m_xPassDirection << m_bDisabled << m_bHasTriggered << m_bSecondPlayerExempt << m_bTrackPlayers;
}

// -------------------------------------------------------------------------
// Client half.

ZT_ClientEntity_Airlock::ZT_ClientEntity_Airlock(unsigned int uGuid)
    : Tolva_Entity(ZT_ServerEntity_Airlock::kusClassID, uGuid), Tolva_ClientEntity_VolumeTrigger(ZT_ServerEntity_Airlock::kusClassID, uGuid)
{
    // Tolva_Entity is named in the initialiser list because it is a virtual base, which the most
    // derived class has to construct itself.
    ZT_Airlock_Local::s_xClientAirlocks.AddEntity(this);
}

ZT_ClientEntity_Airlock::~ZT_ClientEntity_Airlock() { ZT_Airlock_Local::s_xClientAirlocks.InternalErase(GetGuid(), this); }

Tolva_EntityHashTable<ZT_ClientEntity_Airlock> const& ZT_ClientEntity_Airlock::GetList() { return ZT_Airlock_Local::s_xClientAirlocks; }

Tolva_Entity* ZT_ClientEntity_Airlock::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    auto* const pxAirlock = new (std::nothrow) ZT_ClientEntity_Airlock(pxMessage->uEntityGuid);
    // The new airlock handles the same message that created it, so that it can take its starting
    // state from the payload.
    if (pxAirlock)
        pxAirlock->HandleMessage(pxMessage);
    return pxAirlock;
}

bool ZT_ClientEntity_Airlock::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ClientEntity_VolumeTrigger::ReadFromClientCreateStream(rxStream))
        return false;
    Tolva_Vector_3 xDirection;
    bool bDisabled = false, bTriggered = false, bExempt = false;
    if (!ZT_Airlock_Local::ReadClientFields(rxStream, xDirection, bDisabled, bTriggered, bExempt))
    {
        Tolva_CommandConsole::Printf("Airlock %u: create data cut short", GetGuid());
        return false;
    }
    // For a direction of (0, 0, 1) and a fired airlock this stores (0, 0, -1). Setting
    // m_bHasTriggered as well makes a later OnTrigger return early, which would otherwise turn the
    // direction back.
    m_xPassDirection = bTriggered ? -xDirection : xDirection;
    m_bDisabled = bDisabled;
    m_bHasTriggered = bTriggered;
    m_bSecondPlayerExempt = bExempt;
    return true;
}

void ZT_ClientEntity_Airlock::OnTrigger()
{
    if (m_bHasTriggered)
        return;
    // The latch and the reversal go together: a repeated trigger message must not flip the
    // direction a second time.
    m_bHasTriggered = true;
    m_xPassDirection = -m_xPassDirection;
}

void ZT_ClientEntity_Airlock::OnUnTrigger()
{
    using VT = Tolva_ServerEntity_VolumeTrigger;
    // Tests the engine's flag, not m_bHasTriggered, which stays set along with the reversed
    // direction.
    if (!(GetFlags() & VT::kuFlagTriggered))
        return;
    // Cleared before answering, so a repeated untrigger stops at the test above and sends no
    // second answer.
    SetFlags(GetFlags() & ~VT::kuFlagTriggered);
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(VT::kusMsgUnTrigger, 0, 0, nullptr))
    {
        pxMessage->bGuaranteed = true;
        Send(pxMessage, TOLVA_MSGTARGET_SERVER);
    }
}
