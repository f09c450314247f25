/*
 * Keeps the server's copy of a flock and moves it between the save record, the network messages
 * and the damage system. A record is read into a staging struct and copied into the members once
 * all of it has been accepted; writing prefers the client half's current birds and falls back on
 * the stored ones. Questions about bird behaviour go to the client half, looked up by the shared
 * guid, while dead flags, centre, flock state and landing spots are held here. Landing spots go
 * out in their own message when they change, ahead of the update that carries the flock itself.
 */
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_Flock.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ClientEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_Flock_ClientState.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_TakeSaved.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <new>

// The constructor inserts into this table and the destructor erases, so Find and GetList see a
// flock for exactly as long as it lives.
Tolva_EntityHashTable<ZT_ServerEntity_Flock> ZT_ServerEntity_Flock::s_xList(16);

namespace ZT_ServerEntity_Flock_Local
{
namespace
{
// GetClosestBirdToPosition returns a reference, so its "no bird" answer needs an object that
// outlives the call.
Tolva_Vector_3 const kxNoBird(0.0f, 0.0f, 0.0f);
// Smallest size of one entry in the record, used to test a count against the bytes left before any
// entry is read. A bird takes 28 bytes in version 0 and 29 from version 1, which adds the dead
// flag.
constexpr unsigned int kuBirdBytesV0 = 12 + 16;   // position, quaternion
constexpr unsigned int kuSpotBytes = 12 + 16;

// Staging area for the part of a record that follows the server entity's own. A read that fails
// halfway leaves its partial entries here, to be dropped with the struct, and the flock's members
// stay untouched.
struct ReadBirds
{
    std::vector<Tolva_Vector_3> axPositions;
    std::vector<Tolva_Quat> axOrientations;
    std::bitset<ZT_FlockData::kuMaxBirds> xDead;
    std::vector<unsigned int> auStates;
    std::vector<Tolva_Vector_3> axSpots;
    std::vector<Tolva_Quat> axSpotOrientations;
    // Stays false for versions 0 and 1, which do not store the flag.
    bool bGenerated = false;
    // Null unless the record is version 4 or later and says that a client state follows.
    std::unique_ptr<ZT_Flock_ClientState> pxClient;
};

// Reads one count and checks it before the caller loops on it. uMinBytesEach is the size of one
// entry, so 3 birds of a version 1 record need 3 * 29 = 87 bytes still unread. On false a console
// line has been printed and the caller has to give up the whole record.
bool ReadCount(Tolva_RecordReader& rxIn, unsigned int uGuid, char const* szWhat, unsigned int uMinBytesEach, unsigned int& ruCount)
{
    if (!rxIn.Read(ruCount))
    {
        Tolva_CommandConsole::Printf("Flock %u: record cut short before its %s count\n", uGuid, szWhat);
        return false;
    }
    // The upper limit matters beyond memory use: bird indices go straight into a bitset of
    // kuMaxBirds bits, whose set() throws on an index outside it.
    if (ruCount > ZT_FlockData::kuMaxBirds || !rxIn.HasRoomFor(ruCount, uMinBytesEach))
    {
        Tolva_CommandConsole::Printf("Flock %u: %u %s cannot be right (at most %u, within the record); record refused\n", uGuid,
                                     ruCount, szWhat, ZT_FlockData::kuMaxBirds);
        return false;
    }
    return true;
}

// Appends to both vectors in step, so they have equal length even when a short record ends the
// loop early. A count of 0 is valid and adds nothing.
bool ReadSpots(Tolva_RecordReader& rxIn, unsigned int uGuid, std::vector<Tolva_Vector_3>& rxPositions, std::vector<Tolva_Quat>& rxOrientations)
{
    unsigned int uCount = 0;
    if (!ReadCount(rxIn, uGuid, "landing spots", kuSpotBytes, uCount))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Vector_3 xAt;
        Tolva_Quat xOri;
        if (!rxIn.Read(xAt) || !rxIn.Read(xOri))
            return false;
        rxPositions.push_back(xAt);
        rxOrientations.push_back(xOri);
    }
    return true;
}

// Reads the fields in the order WriteToChunkStream puts them out; a change to one needs the same
// change in the other and a new version number. Fields an older record lacks keep their ReadBirds
// defaults: a version 1 record gives centre, state and birds with dead flags, then leaves the bird
// states and landing spots empty.
bool ReadAfterServerRecord(Tolva_RecordReader& rxIn, unsigned int uVersion, unsigned int uGuid, Tolva_Vector_3& rxCentre, int& riState,
                           ReadBirds& rxOut)
{
    unsigned int uBirds = 0;
    // The entry size has to follow the version. Asking for 29 bytes a bird in a version 0 record
    // could refuse a valid one whose birds are the last thing in it.
    if (!rxIn.Read(rxCentre) || !rxIn.Read(riState) ||
        !ReadCount(rxIn, uGuid, "birds", kuBirdBytesV0 + (uVersion >= 1 ? 1u : 0u), uBirds))
        return false;
    for (unsigned int u = 0; u < uBirds; ++u)
    {
        Tolva_Vector_3 xAt;
        Tolva_Quat xOri;
        bool bDead = false;
        // Version 0 has no dead flag, so the short-circuit skips that read and the bird counts as
        // alive.
        if (!rxIn.Read(xAt) || !rxIn.Read(xOri) || (uVersion >= 1 && !rxIn.ReadBool(bDead)))
            return false;
        rxOut.axPositions.push_back(xAt);
        rxOut.axOrientations.push_back(xOri);
        rxOut.xDead.set(u, bDead);
    }
    // The version checks are not in ascending order because the version 3 bird states were placed
    // between the birds and the version 2 flag. Sorting these blocks by version would misread the
    // records.
    if (uVersion >= 3)
    {
        unsigned int uStates = 0;
        if (!ReadCount(rxIn, uGuid, "bird states", 4, uStates))
            return false;
        for (unsigned int u = 0; u < uStates; ++u)
        {
            int iState = 0;
            if (!rxIn.Read(iState))
                return false;
            rxOut.auStates.push_back(static_cast<unsigned int>(iState));
        }
    }
    if (uVersion >= 2 && !rxIn.ReadBool(rxOut.bGenerated))
        return false;
    if (uVersion >= 3 && !ReadSpots(rxIn, uGuid, rxOut.axSpots, rxOut.axSpotOrientations))
        return false;
    // From version 4: whether the client half's state follows, and then it.
    if (uVersion < 4)
        return true;
    bool bClient = false;
    if (!rxIn.ReadBool(bClient))
        return false;
    if (!bClient)
        return true;
    rxOut.pxClient = std::make_unique<ZT_Flock_ClientState>();
    // The client state is read against the number of birds just loaded, so the birds have to come
    // first.
    return rxOut.pxClient->Read(rxIn, uGuid, static_cast<unsigned int>(rxOut.axPositions.size()));
}
} // namespace
} // namespace ZT_ServerEntity_Flock_Local

ZT_ServerEntity_Flock::ZT_ServerEntity_Flock(unsigned int uGuid) : Tolva_Entity_Server(ZT_FlockData::kusClassID, uGuid)
{
    // These vectors are filled with at most kuMaxBirds entries, so with this capacity reserved the
    // later assignments can copy without allocating again.
    m_axBirdPositions.reserve(ZT_FlockData::kuMaxBirds);
    m_axBirdOrientations.reserve(ZT_FlockData::kuMaxBirds);
    m_axLandingPositions.reserve(ZT_FlockData::kuMaxBirds);
    m_axLandingOrientations.reserve(ZT_FlockData::kuMaxBirds);
    m_auBirdStates.reserve(ZT_FlockData::kuMaxBirds);
    s_xList.InternalInsert(GetGuid(), this);
}

ZT_ServerEntity_Flock::~ZT_ServerEntity_Flock() { s_xList.InternalErase(GetGuid(), this); }

// Returns null when there is no memory for the object, since the nothrow form of new is used.
Tolva_Entity_Server* ZT_ServerEntity_Flock::Create(unsigned int uGuid) { return new (std::nothrow) ZT_ServerEntity_Flock(uGuid); }


// Looked up on each call and not stored, so the client half may be created or destroyed at any
// time without leaving a stale pointer here. Callers have to handle null.
ZT_ClientEntity_Flock* ZT_ServerEntity_Flock::GetClientHalf() const { return ZT_ClientEntity_Flock::Find(GetGuid()); }

// Reads version, base record and flock fields in that order. False means the record was refused;
// the flock's own members are assigned only after the last field has been read.
bool ZT_ServerEntity_Flock::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_ServerEntity_Flock_Local;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Flock %u: record cut short before its version\n", GetGuid());
        return false;
    }
    // The layout of a later version is unknown here, so reading stops before the base class
    // touches the stream.
    if (uVersion > ZT_FlockData::kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Flock %u: record version %u is newer than %u; nothing read\n", GetGuid(), uVersion,
                                     ZT_FlockData::kuRecordVersion);
        return false;
    }
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    // The base class has read from the stream directly and not through xIn, so the reader must
    // catch up with the new position before it is used again.
    xIn.Resynchronise();
    Tolva_Vector_3 xCentre;
    int iState = ZT_FLOCK_STATE_UNPOPULATED;
    ReadBirds xRead;
    if (!ReadAfterServerRecord(xIn, uVersion, GetGuid(), xCentre, iState, xRead))
    {
        Tolva_CommandConsole::Printf("Flock %u: record refused; the flock keeps its birds\n", GetGuid());
        return false;
    }
    // Nothing from here on can refuse the record, so the members change together and stay
    // consistent with one another.
    m_xCentre = xCentre;
    m_iFlockState = iState;
    m_axBirdPositions = xRead.axPositions;
    m_axBirdOrientations = xRead.axOrientations;
    m_xDeadBirds = xRead.xDead;
    m_auBirdStates = xRead.auStates;
    m_bLandingSpotsGenerated = xRead.bGenerated;
    m_axLandingPositions = xRead.axSpots;
    m_axLandingOrientations = xRead.axSpotOrientations;
    // Also clears a state held from an earlier read when this record carries none, so an old
    // client state cannot be paired with new birds.
    m_pxSavedClient = std::move(xRead.pxClient);
    return true;
}

bool ZT_ServerEntity_Flock::TakeSavedClientState(ZT_Flock_ClientState& rxOut)
{
    return ZT_TakeSaved(m_pxSavedClient, rxOut);
}

// Writes the current version's layout, field for field what ReadAfterServerRecord expects. Poses
// and bird states come from the client half if it has birds, otherwise from the stored copies; the
// dead flags come from m_xDeadBirds in both cases.
void ZT_ServerEntity_Flock::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << ZT_FlockData::kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << m_xCentre << m_iFlockState;
    ZT_ClientEntity_Flock const* const pxClient = GetClientHalf();
    // A client half with no birds yet is treated like none, so a save made at that moment keeps
    // the stored birds instead of writing an empty flock.
    if (pxClient && pxClient->GetNumBirds() > 0)
    {
        unsigned int const uBirds = pxClient->GetNumBirds();
        rxStream << uBirds;
        for (unsigned int u = 0; u < uBirds; ++u)
            rxStream << pxClient->GetBirdPosition(u) << Tolva_Quat(pxClient->GetBirdOrientation(u)) << IsBirdDead(u);
        // The states carry their own count in the record, so the bird count is written a second
        // time.
        rxStream << uBirds;
        for (unsigned int u = 0; u < uBirds; ++u)
            rxStream << static_cast<int>(pxClient->GetBirdState(u));
    }
    else
    {
        rxStream << static_cast<unsigned int>(m_axBirdPositions.size());
        for (unsigned int u = 0; u < m_axBirdPositions.size(); ++u)
            rxStream << m_axBirdPositions[u] << m_axBirdOrientations[u] << IsBirdDead(u);
        rxStream << static_cast<unsigned int>(m_auBirdStates.size());
        for (unsigned int uState : m_auBirdStates)
            rxStream << static_cast<int>(uState);
    }
    rxStream << m_bLandingSpotsGenerated << static_cast<unsigned int>(m_axLandingPositions.size());
    for (unsigned int u = 0; u < m_axLandingPositions.size(); ++u)
        rxStream << m_axLandingPositions[u] << m_axLandingOrientations[u];
    // The client half's state; one read and not yet taken goes out again.
    bool const bClient = pxClient && pxClient->GetNumBirds() > 0;
    // This flag tells the reader whether a client state follows, so its condition must match the
    // two branches below. With a live client half of 3 birds its current state is written, even if
    // an older saved one is still held.
    rxStream << (bClient || m_pxSavedClient);
    if (bClient)
    {
        ZT_Flock_ClientState xState;
        pxClient->FillSavedState(xState);
        xState.Write(rxStream);
    }
    else if (m_pxSavedClient)
        m_pxSavedClient->Write(rxStream);
}

// This layout differs from the save record: it has no version, starts with the blueprint type
// hash, and places the landing spots before the bird states. The stored birds are sent, not the
// client half's.
void ZT_ServerEntity_Flock::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    rxStream << GetBlueprintTypeHash() << m_xCentre << m_iFlockState << static_cast<unsigned int>(m_axBirdPositions.size());
    for (unsigned int u = 0; u < m_axBirdPositions.size(); ++u)
        rxStream << m_axBirdPositions[u] << m_axBirdOrientations[u] << IsBirdDead(u);
    rxStream << static_cast<unsigned int>(m_axLandingPositions.size());
    for (unsigned int u = 0; u < m_axLandingPositions.size(); ++u)
        rxStream << m_axLandingPositions[u] << m_axLandingOrientations[u];
    rxStream << static_cast<unsigned int>(m_auBirdStates.size());
    for (unsigned int uState : m_auBirdStates)
        rxStream << uState;
}

void ZT_ServerEntity_Flock::SetBirds(std::vector<Tolva_Vector_3> const& rxPositions, std::vector<Tolva_Quat> const& rxOrientations)
{
    // Takes the shortest of the two lists and the limit, so every position has an orientation.
    // With a limit of 4, lists of 5 and 3 give 3 birds, and lists of 6 and 5 give 4.
    size_t const uCount = std::min<size_t>({rxPositions.size(), rxOrientations.size(), ZT_FlockData::kuMaxBirds});
    m_axBirdPositions.assign(rxPositions.begin(), rxPositions.begin() + static_cast<long>(uCount));
    m_axBirdOrientations.assign(rxOrientations.begin(), rxOrientations.begin() + static_cast<long>(uCount));
    // The flags belong to bird indices, so those of the previous population would otherwise mark
    // new birds as dead.
    m_xDeadBirds.reset();
}

void ZT_ServerEntity_Flock::SetLandingSpots(std::vector<Tolva_Vector_3> const& rxPositions, std::vector<Tolva_Quat> const& rxOrientations)
{
    size_t const uCount = std::min<size_t>({rxPositions.size(), rxOrientations.size(), ZT_FlockData::kuMaxBirds});
    m_axLandingPositions.assign(rxPositions.begin(), rxPositions.begin() + static_cast<long>(uCount));
    m_axLandingOrientations.assign(rxOrientations.begin(), rxOrientations.begin() + static_cast<long>(uCount));
    // Generated tells the spots exist; changed makes the next update send them to the clients, and
    // is cleared there.
    m_bLandingSpotsGenerated = m_bLandingSpotsChanged = true;
}

void ZT_ServerEntity_Flock::KillBird(unsigned int uBird)
{
    if (uBird < ZT_FlockData::kuMaxBirds)
        m_xDeadBirds.set(uBird);
    // Called for its side effect: it moves the flock to the all-dead state if the client half
    // agrees. An index past the limit sets no flag but still runs this check.
    AllBirdsDead();
}

// More than a query. The first time the client half reports all birds dead, the flock state is
// switched, and later calls return true from the state alone, even without a client half. The
// answer comes from the client half, not from counting m_xDeadBirds.
bool ZT_ServerEntity_Flock::AllBirdsDead()
{
    if (m_iFlockState == ZT_FLOCK_STATE_ALL_DEAD)
        return true;
    ZT_ClientEntity_Flock* const pxClient = GetClientHalf();
    if (!pxClient || !pxClient->AllBirdsDead())
        return false;
    m_iFlockState = ZT_FLOCK_STATE_ALL_DEAD;
    return true;
}

bool ZT_ServerEntity_Flock::AllBirdsIdle() const
{
    ZT_ClientEntity_Flock* const pxClient = GetClientHalf();
    return pxClient && pxClient->AllBirdsIdle();
}

bool ZT_ServerEntity_Flock::AnyBirdLanded() const
{
    ZT_ClientEntity_Flock const* const pxClient = GetClientHalf();
    return pxClient && pxClient->AnyBirdLanded();
}

unsigned int ZT_ServerEntity_Flock::GetNumDeadBirds() const
{
    ZT_ClientEntity_Flock const* const pxClient = GetClientHalf();
    return pxClient ? pxClient->GetNumDeadBirds() : 0u;
}

Tolva_Vector_3 const& ZT_ServerEntity_Flock::GetClosestBirdToPosition(Tolva_Vector_3 const& rxPosition) const
{
    ZT_ClientEntity_Flock const* const pxClient = GetClientHalf();
    // The comparison also covers a flock without birds, as 0 >= 0 holds, so the client half is
    // asked for the nearest bird only when at least one is alive.
    if (!pxClient || pxClient->GetNumDeadBirds() >= pxClient->GetNumBirds())
        return ZT_ServerEntity_Flock_Local::kxNoBird;
    return pxClient->GetClosestBirdToPosition(rxPosition);
}

void ZT_ServerEntity_Flock::GetRadialDamageBirds(Tolva_Vector_3 const& rxCentre, float fSquaredRadius, std::vector<unsigned int>& rxIndices,
                                                 std::vector<float>& rxSquaredDistances) const
{
    // Without a client half both output vectors are left as the caller passed them.
    if (ZT_ClientEntity_Flock const* const pxClient = GetClientHalf())
        pxClient->GetRadialDamageBirds(rxCentre, fSquaredRadius, rxIndices, rxSquaredDistances);
}

// Any hit on a valid bird kills it, whatever the damage amount. The flag is set first, then the
// flock state is checked, the hit is recorded for accuracy, and the result is sent to the client
// entity.
bool ZT_ServerEntity_Flock::TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool /*bUnused1*/, bool /*bUnused2*/)
{
    // The stored positions decide which indices exist, so an unpopulated flock refuses all hits.
    // Their number is capped at kuMaxBirds wherever they are set, which keeps the index within the
    // dead-flag bitset below.
    if (rxRequest.m_iAttachment < 0 || static_cast<unsigned int>(rxRequest.m_iAttachment) >= m_axBirdPositions.size())
        return false;
    unsigned int const uBird = static_cast<unsigned int>(rxRequest.m_iAttachment);
    m_xDeadBirds.set(uBird);
    AllBirdsDead();
    ZT_StatTracker::RecordEntityTakeDamageForAccuracy(rxRequest, true);
    ZT_EntityDamage_ApplyToEntity xResult;
    xResult.m_uDamageTypeHash = rxRequest.m_uDamageTypeHash;
    xResult.m_uItemHash = rxRequest.m_uItemHash;
    xResult.m_uSourceGuid = rxRequest.m_uSourceGuid;
    xResult.m_bPlayerOwned = rxRequest.m_bPlayerOwned;
    xResult.m_uInstigatorGuid = ZT_EntityDamage::kuNoGuid;
    xResult.m_uAttackID = rxRequest.m_uAttackID;
    xResult.m_fDamage = rxRequest.m_fDamage;
    xResult.m_xPosition = rxRequest.m_xPosition;
    xResult.m_xDirection = rxRequest.m_xDirection;
    xResult.m_xNormal = rxRequest.m_xNormal;
    xResult.m_uEffectHash = rxRequest.m_uEffectHash;
    xResult.m_uVictimGuid = GetGuid();
    // A bird has no health pool: the result reports zero health left and the full requested damage
    // as dealt.
    xResult.m_fHealthAfter = 0.0f;
    xResult.m_fDamageDealt = rxRequest.m_fDamage;
    xResult.m_uSurfaceTypeHash = rxRequest.m_uSurfaceTypeHash;
    xResult.m_fImpulse = 0.0f;
    xResult.m_iHitElement = rxRequest.m_iHitElement;
    // A negative damage element means none was given, and the hit element stands in for it. Hit
    // element 7 with damage element -1 sends 7; with damage element 3 it sends 3.
    xResult.m_iDamageElement = rxRequest.m_iDamageElement < 0 ? rxRequest.m_iHitElement : rxRequest.m_iDamageElement;
    xResult.m_iAttachment = static_cast<int>(uBird);
    xResult.m_fScoringDistance = rxRequest.m_fShotDistance;
    xResult.SetFlag(ZT_EntityDamage_ApplyToEntity::kusFlagSilent, rxRequest.m_bSilent);
    xResult.SetFlag(ZT_EntityDamage_ApplyToEntity::kusFlagSoundMasked, rxRequest.m_bSoundMasked);
    xResult.SetFlag(ZT_EntityDamage_ApplyToEntity::kusFlagScoped, rxRequest.m_bScoped);
    xResult.SetAttackType(rxRequest.m_ucAttackType);
    xResult.SetShotLocation(rxRequest.m_cShotLocation);
    ZT_Message_EntityDamage_ApplyToEntity::Send(xResult, GetGuid(), TOLVA_MSGTARGET_CLIENT_ENTITY, true);
    return true;
}

// Handles damage requests in both their plain and packed forms and passes other messages to the
// base class. A recognised request returns true even if it cannot be decoded or names no bird, so
// the base class does not see it.
bool ZT_ServerEntity_Flock::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    if (pxMessage->usMsgID == ZT_Message_EntityDamage_RequestVictim::kusPlainID ||
        pxMessage->usMsgID == ZT_Message_EntityDamage_RequestVictim::kusPackedID)
    {
        // A message without data is given size 0, whatever its size field says.
        ZT_Message_EntityDamage_RequestVictim xMessage(pxMessage->pData, pxMessage->pData ? pxMessage->uDataSize : 0u);
        ZT_EntityDamage_RequestVictim xRequest;
        if (xMessage.GetDamage(xRequest))
            TakeDamageExtended(xRequest, false, false);
        return true;
    }
    return Tolva_Entity_Server::HandleMessage(pxMessage);
}

void ZT_ServerEntity_Flock::SendBirdsLandingLocationsMessage() const
{
    Tolva_Message* const pxMessage =
        Tolva_Network::CreateMessage(ZT_FlockData::kusMsgLandingLocations, ZT_Message_Flock_BirdsLandingLocations::kuBytes, GetClassID(), nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        // A message that came without a data block will not be sent, so it has to be destroyed
        // here.
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    ZT_Message_Flock_BirdsLandingLocations xLandings;
    xLandings.SetLocations(m_axLandingPositions, m_axLandingOrientations);
    xLandings.Write(pxMessage->pData);
    // The spots are sent once per change and not repeated with later updates, so a lost message
    // would leave the client without them.
    pxMessage->bGuaranteed = true;
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// Shared by the direct and the threaded update. It quietly does nothing for a null message or one
// too small for the update, which covers a pending message that could not be created.
void ZT_ServerEntity_Flock::FillUpdate(Tolva_Message* pxMessage) const
{
    if (!pxMessage || !pxMessage->pData || pxMessage->uDataSize < ZT_Message_Flock_ClientUpdate::kuBytes)
        return;
    ZT_Message_Flock_ClientUpdate xUpdate;
    xUpdate.FillInFlock(*this);
    xUpdate.Write(pxMessage->pData);
}

void ZT_ServerEntity_Flock::MakeClientUpdateMessage()
{
    // Landing spots are sent before the update itself, and the flag is cleared so that they go out
    // once per change.
    if (m_bLandingSpotsChanged)
    {
        SendBirdsLandingLocationsMessage();
        m_bLandingSpotsChanged = false;
    }
    Tolva_Message* const pxMessage =
        Tolva_Network::CreateMessage(ZT_FlockData::kusMsgClientUpdate, ZT_Message_Flock_ClientUpdate::kuBytes, GetClassID(), nullptr);
    if (!pxMessage)
        return;
    if (!pxMessage->pData)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    FillUpdate(pxMessage);
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// First half of the threaded update: it sends changed landing spots and stores an empty message as
// pending. The work that creates or sends messages stays here, leaving the worker to write into
// the one already made.
void ZT_ServerEntity_Flock::CreateThreadedClientUpdateMessage()
{
    if (m_bLandingSpotsChanged)
    {
        SendBirdsLandingLocationsMessage();
        m_bLandingSpotsChanged = false;
    }
    SetPendingClientUpdateMessage(
        Tolva_Network::CreateMessage(ZT_FlockData::kusMsgClientUpdate, ZT_Message_Flock_ClientUpdate::kuBytes, GetClassID(), nullptr));
}

// Second half, run after CreateThreadedClientUpdateMessage. It reads the flock and writes only
// into the pending message, so the flock must not be changed while workers run.
void ZT_ServerEntity_Flock::FillThreadedClientUpdateMessage() { FillUpdate(GetPendingClientUpdateMessage()); }
