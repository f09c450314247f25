/*
 * Limits a look-at trigger to one player slot and carries that limit from the saved record to the
 * clients. The server half reads and writes the record, then sends its settings as a create
 * stream. The client half reads that stream in the same field order, and its Update turns the slot
 * into a player number before the engine's counting runs. Both halves parse into locals first and
 * keep their former settings when the data is short. Each half also keeps its live instances in a
 * table that constructors join and destructors leave.
 */
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_LookAtTrigger.h"

#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <new>

Tolva_EntityHashTable<ZT_ServerEntity_LookAtTrigger>& ZT_ServerEntity_LookAtTrigger::GetList()
{
    // A function-local static is built on the first call, so the table exists by the time the
    // first constructor adds itself, whatever the order in which source files are initialised.
    static Tolva_EntityHashTable<ZT_ServerEntity_LookAtTrigger> s_xInstances;
    return s_xInstances;
}
Tolva_EntityHashTable<ZT_ClientEntity_LookAtTrigger>& ZT_ClientEntity_LookAtTrigger::GetList()
{
    static Tolva_EntityHashTable<ZT_ClientEntity_LookAtTrigger> s_xInstances;
    return s_xInstances;
}

namespace ZT_LookAtTrigger_Local
{
namespace
{
// Base of the player-info guids: Update subtracts it to get a player number, so guid 1002 means
// player 2.
constexpr unsigned int kuFirstPlayerGuid = 1000u;
} // namespace
} // namespace ZT_LookAtTrigger_Local

// ---------------------------------------------------------------------------
// Server half

ZT_ServerEntity_LookAtTrigger::ZT_ServerEntity_LookAtTrigger(unsigned int uGuid, unsigned short usClassID)
    : Tolva_ServerEntity_LookAtTrigger(usClassID, uGuid)
{
    GetList().AddEntity(this);
}

// The entry is removed while the base part still exists, so GetGuid is valid here.
ZT_ServerEntity_LookAtTrigger::~ZT_ServerEntity_LookAtTrigger() { GetList().InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerEntity_LookAtTrigger::Create(unsigned int uGuid)
{
    // With std::nothrow a failed allocation comes back as null instead of an exception, so the
    // caller has to check the result.
    return new (std::nothrow) ZT_ServerEntity_LookAtTrigger(uGuid, kusClassID);
}

bool ZT_ServerEntity_LookAtTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    int iMarker = 0;
    // The first word is peeked, not read, because a plain engine record has no marker and its
    // first word belongs to the engine's reader. A word of 999 stays in the stream, 1000 is
    // consumed and accepted, and 1001 is consumed and refused. The size test comes first so that a
    // stream with fewer than four bytes is not peeked.
    if (rxStream.GetBytesLeft() >= sizeof iMarker && rxStream.PeekInt() > kiRecordMarker - 1)
    {
        Tolva_RecordReader xIn(rxStream);
        xIn.Read(iMarker);
        if (iMarker != kiRecordMarker)
        {
            Tolva_CommandConsole::Printf("Look-at trigger %u: record version %d unknown; refused", GetGuid(), iMarker);
            return false;
        }
    }
    // Taken before the engine's reader overwrites the settings, so that a record that ends before
    // the two player bools can be undone as a whole.
    Settings const xBefore = GetSettings();
    if (!Tolva_ServerEntity_LookAtTrigger::ReadFromChunkStream(rxStream))
        return false;
    if (iMarker != kiRecordMarker)
    {
        // Cleared explicitly, since reading a plain record into a trigger that was restricted
        // before would otherwise keep the old restriction.
        m_bFirstPlayerOnly = m_bSecondPlayerOnly = false;
        return true;
    }
    Tolva_RecordReader xIn(rxStream);
    // Locals hold the bools until both have been read, so a record with just one of them changes
    // neither member. The second player's comes first, as in WriteToChunkStream.
    bool bSecond = false, bFirst = false;
    if (!xIn.ReadBool(bSecond) || !xIn.ReadBool(bFirst))
    {
        Tolva_CommandConsole::Printf("Look-at trigger %u: record cut short before its player slots", GetGuid());
        SetSettings(xBefore);
        return false;
    }
    m_bSecondPlayerOnly = bSecond;
    m_bFirstPlayerOnly = bFirst;
    return true;
}

void ZT_ServerEntity_LookAtTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordMarker;
    Tolva_ServerEntity_LookAtTrigger::WriteToChunkStream(rxStream);
    rxStream << m_bSecondPlayerOnly << m_bFirstPlayerOnly;
}

void ZT_ServerEntity_LookAtTrigger::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    Settings const& s = GetSettings();
    bool const bParent = s.uParentGuid != TOLVA_GUID_NONE;
    bool const bScreen = (s.uFlags & FLAG_SCREEN_MODE) != 0;
    bool const bRelative = (s.uFlags & FLAG_LOCAL_DIRECTION) != 0;
    rxStream << s.uParentGuid << bScreen << ((s.uFlags & FLAG_LINE_OF_SIGHT) != 0) << ((s.uFlags & FLAG_SCALE_WITH_FOV) != 0)
             << ((s.uFlags & FLAG_INVERT) != 0) << bRelative;
    // The parent decides which point is sent, and the parent-frame direction needs both a parent
    // and the relative flag. With the flag set but no parent, the world position and world
    // direction go out, while the relative bool written above is still true.
    rxStream << (bParent ? s.xOffset : s.xPosition) << ((bRelative && bParent) ? s.xLocalDirection : s.xDirection);
    float const* const afPair = bScreen ? s.afScreenRange : s.afViewRange;
    // No field carries a tag or length, so the order and the types here must match
    // ReadFromClientCreateStream exactly. A new field has to be added at the same place in both.
    rxStream << afPair[0] << afPair[1] << s.fFacingThreshold << s.fMaxDistance << s.fMinDistance << s.uMode << s.iPlayerNumber
             << m_bSecondPlayerOnly << m_bFirstPlayerOnly;
}

void ZT_ServerEntity_LookAtTrigger::MakeCreateMessage(unsigned int uMachine, bool bFlagged)
{
    // The server half's create stream, not the engine trigger's fixed data.
    Tolva_Entity_Server::MakeCreateMessage(uMachine, bFlagged);
}

// ---------------------------------------------------------------------------
// Client half

ZT_ClientEntity_LookAtTrigger::ZT_ClientEntity_LookAtTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_LookAtTrigger(usClassID, uGuid)
{
    GetList().AddEntity(this);
}

ZT_ClientEntity_LookAtTrigger::~ZT_ClientEntity_LookAtTrigger() { GetList().InternalErase(GetGuid(), this); }

Tolva_Entity* ZT_ClientEntity_LookAtTrigger::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    auto* const pxClient = new (std::nothrow) ZT_ClientEntity_LookAtTrigger(kusClassID, pxMessage->uEntityGuid);
    // The fields are filled through the same path that a later create message takes, so creation
    // and refresh cannot drift apart.
    if (pxClient)
        pxClient->HandleMessage(pxMessage);
    return pxClient;
}

bool ZT_ClientEntity_LookAtTrigger::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    if (pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return Tolva_ClientEntity_LookAtTrigger::HandleMessage(pxMessage);
    // A message without data becomes an empty stream whatever size it states. The first read then
    // fails and the trigger is left as it was.
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
    ReadFromClientCreateStream(xStream);
    // True means that the message was dealt with here, not that its data was accepted; the result
    // of the read is not passed on.
    return true;
}

bool ZT_ClientEntity_LookAtTrigger::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    CreateFields x;
    bool bSecond = false, bFirst = false;
    // The chain stops at the first field that cannot be read. Everything goes into x and two
    // locals, so the trigger is untouched until the whole stream has been read.
    bool const bOk = xIn.Read(x.uParentGuid) && xIn.ReadBool(x.bScreenMode) && xIn.ReadBool(x.bLineOfSight) && xIn.ReadBool(x.bScaleWithFOV) &&
                     xIn.ReadBool(x.bInvert) && xIn.ReadBool(x.bLocalDirection) && xIn.Read(x.xPosition) && xIn.Read(x.xDirection) &&
                     xIn.Read(x.afRange[0]) && xIn.Read(x.afRange[1]) && xIn.Read(x.fFacingThreshold) && xIn.Read(x.fMaxDistance) &&
                     xIn.Read(x.fMinDistance) && xIn.Read(x.uMode) && xIn.Read(x.iPlayerNumber) && xIn.ReadBool(bSecond) &&
                     xIn.ReadBool(bFirst);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Look-at trigger %u: create data cut short; ignored", GetGuid());
        return false;
    }
    ApplyCreateFields(x);
    m_bSecondPlayerOnly = bSecond;
    m_bFirstPlayerOnly = bFirst;
    // A repeated create message may change the restriction or the player number, so the next
    // Update has to look for the player again.
    m_bPlayerResolved = false;
    return true;
}

void ZT_ClientEntity_LookAtTrigger::Update()
{
    bool const bRestricted = m_bFirstPlayerOnly || m_bSecondPlayerOnly;
    // The search runs on each update until it succeeds once; after that the stored player number
    // is used without looking at the list again.
    if (bRestricted && !m_bPlayerResolved)
    {
        for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_PlayerInfo> xIt(ZT_ClientEntity_PlayerInfo::s_xList, false); xIt.GetCurrent();
             xIt.Next())
        {
            ZT_ClientEntity_PlayerInfo const* const pxInfo = xIt.GetCurrent();
            unsigned int const uSlot = pxInfo->GetPlayerSlot();
            // With both restrictions set, slot 0 and slot 1 each match. The loop does not stop at
            // a match, so the last matching entry in table order sets the number.
            if ((m_bFirstPlayerOnly && uSlot == 0) || (m_bSecondPlayerOnly && uSlot == 1))
            {
                // The player number comes from the guid, not from the slot: a player info with
                // guid 1001 gives 1, whichever of the two slots it matched.
                SetPlayerNumber(static_cast<int32_t>(pxInfo->GetGuid() - ZT_LookAtTrigger_Local::kuFirstPlayerGuid));
                m_bPlayerResolved = true;
            }
        }
        // Until its player is known the trigger counts nobody.
        if (!m_bPlayerResolved)
            return;
    }
    Tolva_ClientEntity_LookAtTrigger::Update();
}
