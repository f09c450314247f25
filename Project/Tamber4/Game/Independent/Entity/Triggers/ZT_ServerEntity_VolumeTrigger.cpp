/*
 * Finds who occupies a volume, and how many do, for a mask of occupier kinds. GetOccupierGuid and
 * GetNumOccupiers both run FindOccupiers, which takes the mask bits in a fixed order and passes
 * the work to FindPlayers, FindTreeActors and the Contains tests. The count pointer chooses the
 * mode all through: null stops at the first match, non-null goes on and adds up the matches. The
 * mask, the guids it refers to and the option to count the dead come from the record, where newer
 * versions append fields at the end.
 */
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_VolumeTrigger.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_VolumeTrigger_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <new>

namespace ZT_ServerEntity_VolumeTrigger_Local
{
namespace
{
// The constructor adds each trigger and the destructor erases it, so the table does not outlive
// its entries with stale pointers. Callers outside see it through GetList as const.
Tolva_EntityHashTable<ZT_ServerEntity_VolumeTrigger> s_xGameVolumeTriggers(128);

using Actor = ZT_ServerEntity_Actor;
using Node = ZT_ServerEntity_Actor::BVHResultsNode;

// The actor of a player info; null when it has none.
Actor* PlayerActor(ZT_ServerEntity_PlayerInfo const& rxInfo)
{
    unsigned int const uActor = rxInfo.GetPuppetGuid();
    return uActor == TOLVA_GUID_NONE ? nullptr : Actor::FindActor(uActor);
}

// Accepts null, so the searches can call it without asking whether the caller wants a count.
void Add(int* piCount, int iAmount)
{
    if (piCount)
        *piCount += iAmount;
}

// The first guid found wins; later bits only add to the count.
void Note(unsigned int& ruFirst, unsigned int uGuid)
{
    if (ruFirst == TOLVA_GUID_NONE)
        ruFirst = uGuid;
}
} // namespace
} // namespace ZT_ServerEntity_VolumeTrigger_Local

// The guid comes first here but second in the base constructor. Both are integers, so swapping
// them would still compile.
ZT_ServerEntity_VolumeTrigger::ZT_ServerEntity_VolumeTrigger(unsigned int uGuid, unsigned short usClassID)
    : Tolva_ServerEntity_VolumeTrigger(usClassID, uGuid)
{
    ZT_ServerEntity_VolumeTrigger_Local::s_xGameVolumeTriggers.AddEntity(this);
}

ZT_ServerEntity_VolumeTrigger::~ZT_ServerEntity_VolumeTrigger()
{
    ZT_ServerEntity_VolumeTrigger_Local::s_xGameVolumeTriggers.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* ZT_ServerEntity_VolumeTrigger::Create(unsigned int uGuid)
{
    // Gives null when the memory cannot be had, instead of throwing.
    return new (std::nothrow) ZT_ServerEntity_VolumeTrigger(uGuid);
}

Tolva_EntityHashTable<ZT_ServerEntity_VolumeTrigger> const& ZT_ServerEntity_VolumeTrigger::GetList()
{
    return ZT_ServerEntity_VolumeTrigger_Local::s_xGameVolumeTriggers;
}

bool ZT_ServerEntity_VolumeTrigger::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || Tolva_ServerEntity_VolumeTrigger::IsBaseOrDerivativeOf(usClassID);
}

void ZT_ServerEntity_VolumeTrigger::PostLoadInitialise()
{
    Tolva_ServerEntity_VolumeTrigger::PostLoadInitialise();
    // The mask comes from the record, so this cannot be decided in the constructor. The flag is
    // or-ed in to keep the flags already set.
    if (m_uOccupierMask & kuBitTripwires)
        SetFlags(GetFlags() | kuFlagClientSide);
}

bool ZT_ServerEntity_VolumeTrigger::ContainsBodyOrPosition(ZT_ServerEntity_PhysicalObject const& rxObject) const
{
    Tolva_Physics_Object const* const pxBody = rxObject.GetPhysicsObject();
    if (Tolva_Collision_Object const* const pxShape = pxBody ? pxBody->GetCollisionObject() : nullptr)
    {
        // The shape's box is turned by the object's orientation and then moved to its position.
        // Unturned, a box from (-1,0,-1) to (1,2,1) on an object at (10,0,5) becomes (9,0,4) to
        // (11,2,6). Touching the volume is enough; the box need not lie inside it.
        Tolva_Bounding_Box const xTurned = Tolva_Bounding_Box::FromOBB(pxShape->GetBoundingBox(), rxObject.GetOrientation(), false);
        Tolva_Vector_3 const xAt = rxObject.GetPosition();
        return GetVolumeGroup().Overlaps(Tolva_Bounding_Box(xTurned.GetMin() + xAt, xTurned.GetMax() + xAt));
    }
    // Without a body or a collision shape the object counts as a single point.
    return Contains(rxObject.GetPosition());
}

bool ZT_ServerEntity_VolumeTrigger::ContainsEntity(ZT_ServerEntity_PhysicalObject const* pxObject) const
{
    if (!pxObject || !pxObject->IsEntityActive())
        return false;
    // Health is not asked of players, so a player at zero health still occupies the volume. Other
    // objects at zero or below count only with m_bCountDead.
    if (!pxObject->IsPlayer() && pxObject->GetHealth() <= 0.0f && !m_bCountDead)
        return false;
    return ContainsBodyOrPosition(*pxObject);
}

bool ZT_ServerEntity_VolumeTrigger::ContainsSquad(ZT_ServerEntity_Squad const* pxSquad) const
{
    return pxSquad && pxSquad->IsEntityActive() && Contains(pxSquad->GetPosition());
}

// Returns the first member, in squad order, whose position lies inside. Members are tested as
// points, and unlike in ContainsEntity neither their health nor their active state matters.
unsigned int ZT_ServerEntity_VolumeTrigger::ContainsSquadMember(ZT_ServerEntity_Squad const* pxSquad) const
{
    if (!pxSquad || !pxSquad->IsEntityActive())
        return TOLVA_GUID_NONE;
    for (unsigned int u = 0; u < pxSquad->GetNumMembers(); ++u)
    {
        ZT_SquadMember const* const pxMember = pxSquad->GetMember(u);
        ZT_ServerEntity_Actor const* const pxActor = pxMember ? pxMember->GetActor() : nullptr;
        if (pxActor && Contains(pxActor->GetPosition()))
            return pxActor->GetGuid();
    }
    return TOLVA_GUID_NONE;
}

bool ZT_ServerEntity_VolumeTrigger::ContainsLKP(unsigned int uActorGuid) const
{
    Tolva_Vector_3 xPosition;
    float fDetection = 0.0f;
    if (ZT_VolumeTrigger_Neighbours::Get().GetLastKnownPosition(uActorGuid, xPosition, fDetection) && fDetection != 1.0f)
        return false;
    // A position equal to a default-constructed vector is taken as none known, which also covers a
    // lookup that failed and left xPosition untouched.
    if (xPosition == Tolva_Vector_3())
        return false;
    return GetVolumeGroup().Contains(xPosition);
}

bool ZT_ServerEntity_VolumeTrigger::ContainsAnimalAt(Tolva_Vector_3 const& rxPosition) const
{
    return GetVolumeGroup().Contains(rxPosition);
}

unsigned int ZT_ServerEntity_VolumeTrigger::FindTreeActors(bool bAIOnly, int* piCount) const
{
    using namespace ZT_ServerEntity_VolumeTrigger_Local;
    // The box around the whole volume group only picks candidates from the tree; ContainsEntity
    // then decides on the real volumes.
    Tolva_Bounding_Box xQuery;
    GetVolumeGroup().GetEncompassingAABB(xQuery);
    unsigned int uFound = TOLVA_GUID_NONE;
    bool const bCountAll = piCount != nullptr;
    if (!bAIOnly)
    {
        // Any actor: the first accepted one unless every one is counted.
        Actor::GetBVH().QueryBox(xQuery, [&](Actor& rxActor) {
            // The callback returns nothing, so it cannot end the query; after a find it just skips
            // the costlier test for the remaining actors.
            if ((uFound != TOLVA_GUID_NONE && !bCountAll) || !ContainsEntity(&rxActor))
                return;
            Note(uFound, rxActor.GetGuid());
            Add(piCount, 1);
        });
        return uFound;
    }
    // AI actors: every active actor touching the box goes into a list of
    // pool nodes (each at the front); a dry pool ends the collecting.
    ZT_VolumeTrigger_Neighbours const& rxWorld = ZT_VolumeTrigger_Neighbours::Get();
    Node* pxList = nullptr;
    bool bDry = false;
    // Collecting and testing are separate steps here: the query only links nodes, and the volume
    // test runs after it has ended. With 3 free nodes and 5 active actors in the box, the first 3
    // visited are tested.
    Actor::GetBVH().QueryBox(xQuery, [&](Actor& rxActor) {
        if (bDry || !rxActor.IsEntityActive())
            return;
        Node* const pxNode = rxWorld.AllocateResultsNode();
        if (!pxNode)
        {
            bDry = true;
            return;
        }
        pxNode->pxActor = &rxActor;
        pxNode->pxNext = pxList;
        pxList = pxNode;
    });
    // Each node went in at the front, so actors visited as A, B, C are tested as C, B, A. The loop
    // runs to the end even after a find, because every node has to go back to the pool.
    while (Node* const pxNode = pxList)
    {
        // The next node must be taken before this one is given back, since its link may not be
        // read after that.
        pxList = pxNode->pxNext;
        Actor const* const pxActor = pxNode->pxActor;
        if (!pxActor->IsPlayer() && (uFound == TOLVA_GUID_NONE || bCountAll) && ContainsEntity(pxActor))
        {
            Note(uFound, pxActor->GetGuid());
            Add(piCount, 1);
        }
        rxWorld.DeallocateResultsNode(pxNode);
    }
    return uFound;
}

// uBit is one single mask bit, not a combination, because it is compared with ==. The walk covers
// all player infos even without a count; Note keeps the first guid found.
unsigned int ZT_ServerEntity_VolumeTrigger::FindPlayers(unsigned int uBit, int* piCount) const
{
    using namespace ZT_ServerEntity_VolumeTrigger_Local;
    unsigned int uFound = TOLVA_GUID_NONE;
    int iPlayers = 0;
    bool bAllInside = true;
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true); xIt.GetCurrent();
         xIt.Next())
    {
        ZT_ServerEntity_PlayerInfo const& rxInfo = *xIt.GetCurrent();
        // Works from the actor's guid alone: it is the last known position that must be inside,
        // wherever the actor now stands.
        if (uBit == kuBitPlayerLKP)
        {
            unsigned int const uActor = rxInfo.GetPuppetGuid();
            if (uActor != TOLVA_GUID_NONE && ContainsLKP(uActor))
            {
                Note(uFound, uActor);
                Add(piCount, 1);
            }
            continue;
        }
        Actor const* const pxActor = PlayerActor(rxInfo);
        if (!pxActor)
            continue;
        // Comes before the player is counted, so players of the other slot have no part in the
        // result.
        if ((uBit == kuBitSlot1Players && rxInfo.GetPlayerSlot() != 1) || (uBit == kuBitSlot0Players && rxInfo.GetPlayerSlot() != 0))
            continue;
        ++iPlayers;
        bool const bInside = ContainsEntity(pxActor);
        bAllInside = bAllInside && bInside;
        if (bInside && uBit != kuBitAllPlayers)
        {
            Note(uFound, pxActor->GetGuid());
            Add(piCount, 1);
        }
    }
    if (uBit != kuBitAllPlayers)
        return uFound;
    if (!bAllInside)
        return TOLVA_GUID_NONE;
    // All or nothing: with 3 of 4 players inside nothing is added, with 4 of 4 the count grows by
    // 4. The guid returned is a marker for the group and names no single actor.
    Add(piCount, iPlayers);
    return kuAllPlayersGuid;
}

// The order of the tests decides which guid wins when several bits match. The count is of matches
// per bit, so one actor that satisfies two set bits adds 2.
unsigned int ZT_ServerEntity_VolumeTrigger::FindOccupiers(unsigned int uMask, int* piCount) const
{
    using namespace ZT_ServerEntity_VolumeTrigger_Local;
    unsigned int uFound = TOLVA_GUID_NONE;
    // A null object is fine, as ContainsEntity refuses it; the lookups below can therefore pass
    // their result straight in.
    auto const Single = [&](ZT_ServerEntity_PhysicalObject const* pxObject) {
        if (ContainsEntity(pxObject))
        {
            Note(uFound, pxObject->GetGuid());
            Add(piCount, 1);
        }
    };
    // Stays false while counting, so every set bit is then tried. Without a count the first find
    // turns off all later tests.
    auto const Done = [&]() { return uFound != TOLVA_GUID_NONE && !piCount; };
    if (uMask & kuBitTargetActor)
        Single(GetTargetGuid() == TOLVA_GUID_NONE ? nullptr : Actor::FindActor(GetTargetGuid()));
    if (!Done() && (uMask & kuBitAnyPlayer))
        Note(uFound, FindPlayers(kuBitAnyPlayer, piCount));
    if (!Done() && (uMask & kuBitAnyActor))
        Note(uFound, FindTreeActors(false, piCount));
    if (!Done() && (uMask & kuBitVehicle))
        Single(m_uVehicleGuid == TOLVA_GUID_NONE ? nullptr : ZT_ServerEntity_PhysicalObject::Find(m_uVehicleGuid));
    if (!Done() && (uMask & kuBitAllPlayers))
    {
        // Every player together, or nobody: the search for an occupier
        // ends here; a count goes on over the higher bits.
        unsigned int const uAll = FindPlayers(kuBitAllPlayers, piCount);
        // Doubling a single bit and taking away 1 covers it and all bits below: for 0x10 that is
        // 0x1F, leaving 0x20 and up. The bits already handled are thus not counted twice and the
        // recursion ends after one step. Its guid is dropped, as only the count is wanted.
        if (piCount)
            FindOccupiers(uMask & ~(kuBitAllPlayers * 2 - 1), piCount);
        return uFound != TOLVA_GUID_NONE ? uFound : uAll;
    }
    if (!Done() && (uMask & kuBitFirstPlayer))
        if (ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(ZT_ServerEntity_PlayerInfo::kuHostGuid))
            Single(PlayerActor(*pxInfo));
    if (!Done() && (uMask & kuBitSecondPlayer))
        if (ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(ZT_ServerEntity_PlayerInfo::GetPlayerGuidByIndex(1)))
            Single(PlayerActor(*pxInfo));
    if (!Done() && (uMask & kuBitSlot1Players))
        Note(uFound, FindPlayers(kuBitSlot1Players, piCount));
    if (!Done() && (uMask & kuBitSlot0Players))
        Note(uFound, FindPlayers(kuBitSlot0Players, piCount));
    if (!Done() && (uMask & kuBitAnyAI))
        Note(uFound, FindTreeActors(true, piCount));
    if (!Done() && (uMask & kuBitSquadPosition))
        if (ZT_ServerEntity_Squad const* const pxSquad = ZT_ServerEntity_Squad::FindSquad(m_uPositionSquadGuid); ContainsSquad(pxSquad))
        {
            // The guid reported is the squad's, not that of an actor, so a caller cannot assume
            // that an occupier is an actor.
            Note(uFound, m_uPositionSquadGuid);
            Add(piCount, 1);
        }
    if (!Done() && (uMask & kuBitSquadMembers))
        if (unsigned int const uMember = ContainsSquadMember(ZT_ServerEntity_Squad::FindSquad(m_uMemberSquadGuid)); uMember != TOLVA_GUID_NONE)
        {
            // The search stops at the first member inside, so this bit adds at most 1 for the
            // whole squad.
            Note(uFound, uMember);
            Add(piCount, 1);
        }
    if (!Done() && (uMask & kuBitPlayerLKP))
        Note(uFound, FindPlayers(kuBitPlayerLKP, piCount));
    if (!Done() && (uMask & kuBitAnimals))
    {
        ZT_VolumeTrigger_Neighbours const& rxWorld = ZT_VolumeTrigger_Neighbours::Get();
        // Animals are tested by position alone, through the neighbour interface. Done() in the
        // condition ends the loop at the first one found unless a count is wanted.
        for (unsigned int u = 0; u < rxWorld.GetNumAnimals() && !Done(); ++u)
        {
            unsigned int uAnimal = TOLVA_GUID_NONE;
            Tolva_Vector_3 xAt;
            if (rxWorld.GetAnimal(u, uAnimal, xAt) && ContainsAnimalAt(xAt))
            {
                Note(uFound, uAnimal);
                Add(piCount, 1);
            }
        }
    }
    return uFound;
}

unsigned int ZT_ServerEntity_VolumeTrigger::GetOccupierGuid() const
{
    unsigned int const uMask = m_uOccupierMask & kuMaskBits;
    // These two bits need the actor tree and the node pool, which a threaded pass does not search.
    // The result is discarded before returning, so the empty guid is not an answer that nobody is
    // inside. Masks without these bits carry on as usual.
    if ((uMask & (kuBitAnyActor | kuBitAnyAI)) && IsInThreadedPass())
    {
        DiscardThreadedResult();
        return TOLVA_GUID_NONE;
    }
    return FindOccupiers(uMask, nullptr);
}

int ZT_ServerEntity_VolumeTrigger::GetNumOccupiers() const
{
    // Must start at 0, because the searches only ever add to it.
    int iCount = 0;
    FindOccupiers(m_uOccupierMask & kuMaskBits, &iCount);
    return iCount;
}

void ZT_ServerEntity_VolumeTrigger::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    Tolva_ServerEntity_VolumeTrigger::WriteToClientCreateStream(rxStream);
    // Follows the base data, so the client has to read it in that order. The mask goes out whole,
    // not cut down to kuMaskBits.
    rxStream << m_uOccupierMask;
}

bool ZT_ServerEntity_VolumeTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion) || uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Volume trigger %u: game record cut short or of an unknown version", GetGuid());
        return false;
    }
    if (!Tolva_ServerEntity_VolumeTrigger::ReadFromChunkStream(rxStream))
        return false;
    // The base class has read from the stream behind this reader's back, so the reader must catch
    // up before it goes on.
    xIn.Resynchronise();
    // The locals start from the current values, so fields that an older record lacks stay as they
    // are. A version 2 record supplies the mask, the vehicle and the position squad, and leaves
    // the member squad and the dead option alone. The && chain also fixes the order of reading.
    unsigned int uMask = 0, uVehicle = m_uVehicleGuid, uPositionSquad = m_uPositionSquadGuid, uMemberSquad = m_uMemberSquadGuid;
    bool bCountDead = m_bCountDead;
    bool const bOk = xIn.Read(uMask) && (uVersion < 1 || xIn.Read(uVehicle)) && (uVersion < 2 || xIn.Read(uPositionSquad)) &&
                     (uVersion < 3 || xIn.Read(uMemberSquad)) && (uVersion < 4 || xIn.ReadBool(bCountDead));
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Volume trigger %u (game version %u): record cut short", GetGuid(), uVersion);
        return false;
    }
    // Assigned only after every read has succeeded, so a cut record changes none of these five
    // fields; the base part has been loaded by then.
    m_uOccupierMask = uMask;
    m_uVehicleGuid = uVehicle;
    m_uPositionSquadGuid = uPositionSquad;
    m_uMemberSquadGuid = uMemberSquad;
    m_bCountDead = bCountDead;
    return true;
}

void ZT_ServerEntity_VolumeTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_ServerEntity_VolumeTrigger::WriteToChunkStream(rxStream);
    // The same order as the reads above. A new field belongs at the end, with a higher
    // kuRecordVersion and its own version test in the reader, or older records would no longer
    // load.
    rxStream << m_uOccupierMask << m_uVehicleGuid << m_uPositionSquadGuid << m_uMemberSquadGuid << m_bCountDead;
}
