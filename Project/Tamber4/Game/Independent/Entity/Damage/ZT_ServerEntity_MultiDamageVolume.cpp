/*
 * Damages what lies inside a group of shapes, or the actors outside it, at an interval or, for a
 * kill volume, on each running pass. ApplyDamage asks the world interface for candidates, small
 * visitors filter them through ContainsEntity, and the damage methods all end in
 * ApplyDamageToEntity, which builds and sends one request per victim. A players-only volume also
 * marks the player actors inside it with its own guid on each update. The stream methods keep the
 * engine part first and a versioned game record after it, and reading and writing must agree on
 * that order.
 */
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ServerEntity_MultiDamageVolume.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_MultiDamageVolume_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

Tolva_EntityHashTable<ZT_ServerEntity_MultiDamageVolume> ZT_ServerEntity_MultiDamageVolume::s_xList(128);

namespace ZT_ServerEntity_MultiDamageVolume_Local
{
// One count for all volumes, raised once per request sent. To measure a single pass, take the
// difference between two readings.
unsigned int s_uDamageVolumeRequests = 0;
using Volume = ZT_ServerEntity_MultiDamageVolume;
using Victim = ZT_MultiDamageVolume_Victim;

// The tree callbacks: each damages what the volume contains.
class ZT_ActorBVH_Damage_Callback final : public ZT_MultiDamageVolume_Visitor
{
public:
    explicit ZT_ActorBVH_Damage_Callback(Volume& rxVolume) : m_rxVolume(rxVolume) {}
    void Visit(Victim const& rxActor) override
    {
        // The tree query used the box around the whole volume group, so an actor may overlap that
        // box and still miss every shape; ContainsEntity decides. The cheap player test comes
        // first.
        if ((!m_rxVolume.GetPlayersOnly() || rxActor.bPlayer) && m_rxVolume.ContainsEntity(rxActor, false))
            m_rxVolume.ApplyDamageToActor(rxActor);
    }

private:
    Volume& m_rxVolume;
};

class ZT_VehicleBVH_Damage_Callback final : public ZT_MultiDamageVolume_Visitor
{
public:
    explicit ZT_VehicleBVH_Damage_Callback(Volume& rxVolume) : m_rxVolume(rxVolume) {}
    void Visit(Victim const& rxVehicle) override
    {
        // A players-only volume skips vehicles altogether, whoever is in them.
        if (!m_rxVolume.GetPlayersOnly() && m_rxVolume.ContainsEntity(rxVehicle, false))
            m_rxVolume.ApplyDamageToVehicle(rxVehicle);
    }

private:
    Volume& m_rxVolume;
};

// Damage outside: every actor the volume does not contain.
class OutsideActors final : public ZT_MultiDamageVolume_Visitor
{
public:
    explicit OutsideActors(Volume& rxVolume) : m_rxVolume(rxVolume) {}
    void Visit(Victim const& rxActor) override
    {
        if (!m_rxVolume.ContainsEntity(rxActor, false))
            m_rxVolume.ApplyDamageToActor(rxActor);
    }

private:
    Volume& m_rxVolume;
};

class FlagPickups final : public ZT_MultiDamageVolume_Visitor
{
public:
    explicit FlagPickups(Volume& rxVolume) : m_rxVolume(rxVolume) {}
    void Visit(Victim const& rxPickup) override
    {
        // Flag pickups come from a plain list and not from a box query, so this is their only
        // spatial test.
        if (m_rxVolume.ContainsEntity(rxPickup, false))
            m_rxVolume.ApplyDamageToPickup(rxPickup);
    }

private:
    Volume& m_rxVolume;
};

// Players only: each player actor's current damage volume.
class PlayerTracking final : public ZT_MultiDamageVolume_Visitor
{
public:
    PlayerTracking(Volume const& rxVolume, ZT_MultiDamageVolume_Neighbours& rxWorld) : m_rxVolume(rxVolume), m_rxWorld(rxWorld) {}
    void Visit(Victim const& rxActor) override
    {
        // The mark is cleared only when it is this volume's own. If volumes 7 and 8 overlap and an
        // actor marked 8 leaves 7, volume 7 leaves the 8 in place. Inside both, the volume that
        // updates last sets the mark. A dead player fails ContainsEntity and so loses the mark
        // too.
        unsigned int const uOwn = m_rxVolume.GetGuid();
        if (m_rxVolume.ContainsEntity(rxActor, false))
            m_rxWorld.SetCurrentDamageVolume(rxActor.uGuid, uOwn);
        else if (m_rxWorld.GetCurrentDamageVolume(rxActor.uGuid) == uOwn)
            m_rxWorld.SetCurrentDamageVolume(rxActor.uGuid, ZT_EntityDamage::kuNoGuid);
    }

private:
    Volume const& m_rxVolume;
    ZT_MultiDamageVolume_Neighbours& m_rxWorld;
};

// The player actor nearest the point (the first found wins ties).
class NearestPlayer final : public ZT_MultiDamageVolume_Visitor
{
public:
    explicit NearestPlayer(Tolva_Vector_3 const& xPoint) : m_xPoint(xPoint) {}
    void Visit(Victim const& rxActor) override
    {
        // Squared distances sort in the same order as distances, so no square root is needed. The
        // guid test accepts the first actor before m_fSquared holds a real value; at 9 and then 9
        // the first stays, since 9 < 9 is false.
        float const fSquared = (rxActor.xPosition - m_xPoint).MagnitudeSqd();
        if (m_uGuid == ZT_EntityDamage::kuNoGuid || fSquared < m_fSquared)
        {
            m_uGuid = rxActor.uGuid;
            m_fSquared = fSquared;
        }
    }
    unsigned int GetGuid() const { return m_uGuid; }

private:
    Tolva_Vector_3 m_xPoint;
    unsigned int m_uGuid = ZT_EntityDamage::kuNoGuid;
    float m_fSquared = 0.0f;
};
} // namespace ZT_ServerEntity_MultiDamageVolume_Local

ZT_ServerEntity_MultiDamageVolume::ZT_ServerEntity_MultiDamageVolume(unsigned int uGuid)
    : Tolva_ServerEntity_MultiDamageVolume(kusClassID, uGuid)
{
    Initialise();
}

ZT_ServerEntity_MultiDamageVolume::ZT_ServerEntity_MultiDamageVolume(Tolva_Bounding_Box const& xBox, bool bActive)
    : Tolva_ServerEntity_MultiDamageVolume(kusClassID, xBox, bActive)
{
    Initialise();
}

// Shared by both constructors, so a volume is damaging and listed however it was made. The OR
// keeps the option bits that the base has already set.
void ZT_ServerEntity_MultiDamageVolume::Initialise()
{
    SetDamageOptions(GetDamageOptions() | kiOptionDamageEnabled);
    s_xList.AddEntity(this);
    SetNeverUpdateClient();
}

// Undoes the AddEntity of Initialise, so the list keeps no pointer to a destroyed volume.
ZT_ServerEntity_MultiDamageVolume::~ZT_ServerEntity_MultiDamageVolume() { s_xList.InternalErase(GetGuid(), this); }

// Returns null when memory runs out, because the nothrow form of new does not throw.
Tolva_Entity_Server* ZT_ServerEntity_MultiDamageVolume::Create(unsigned int uGuid)
{
    return new (std::nothrow) ZT_ServerEntity_MultiDamageVolume(uGuid);
}

bool ZT_ServerEntity_MultiDamageVolume::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || Tolva_ServerEntity_MultiDamageVolume::IsBaseOrDerivativeOf(usClassID);
}

// Tracking does not depend on the damage timer or the damage switch, so marks stay current between
// two damage passes.
void ZT_ServerEntity_MultiDamageVolume::Update()
{
    if (m_bPlayersOnly)
        TrackPlayers();
    Tolva_ServerEntity_MultiDamageVolume::Update();
}

void ZT_ServerEntity_MultiDamageVolume::TrackPlayers()
{
    ZT_MultiDamageVolume_Neighbours& rxWorld = ZT_MultiDamageVolume_Neighbours::Get();
    ZT_ServerEntity_MultiDamageVolume_Local::PlayerTracking xTracking(*this, rxWorld);
    rxWorld.ForEachPlayerActor(xTracking);
}

// An inactive entity is never contained, not even when forced. bForce skips only the health,
// destruction and damage switches, leaving a purely spatial answer.
bool ZT_ServerEntity_MultiDamageVolume::ContainsEntity(ZT_MultiDamageVolume_Victim const& rxVictim, bool bForce) const
{
    if (!rxVictim.bActive)
        return false;
    // Asked last because it is a call into the world, while the other tests read the snapshot.
    if (!bForce && (!rxVictim.bDamageEnabled || rxVictim.fHealth <= 0.0f || rxVictim.bDestroyed ||
                    ZT_MultiDamageVolume_Neighbours::Get().IsDestroyingAllEntities()))
        return false;
    if (!rxVictim.bHasBox)
        return Contains(rxVictim.xPosition);
    return GetVolumeGroup().IntersectsOBB(rxVictim.xBox);
}

void ZT_ServerEntity_MultiDamageVolume::ApplyDamage()
{
    using namespace ZT_ServerEntity_MultiDamageVolume_Local;
    ZT_MultiDamageVolume_Neighbours& rxWorld = ZT_MultiDamageVolume_Neighbours::Get();
    // Returning before the timer is touched freezes the wait: a pause neither shortens nor uses up
    // the interval.
    if (!rxWorld.IsGameRunning())
        return;
    m_fDamageTimer -= rxWorld.GetGameTimeStep();
    // With an interval of 0.5 and steps of 0.2, the timer goes 0.3, 0.1, -0.1, and the third call
    // does damage. A kill volume ignores the timer.
    if (!IsKillVolume() && m_fDamageTimer > 0.0f)
        return;
    if (IsDamageEnabled())
    {
        // Damage outside walks the whole actor list, since a box query can't find what lies beyond
        // the box. Vehicles and pickups are not visited in this mode.
        if (m_bDamageOutside)
        {
            OutsideActors xOutside(*this);
            rxWorld.ForEachActor(xOutside);
        }
        else
        {
            Tolva_Bounding_Box xBox;
            // A single box around all shapes serves both tree queries; it may be larger than the
            // shapes, which the visitors correct.
            GetVolumeGroup().GetEncompassingAABB(xBox);
            ZT_ActorBVH_Damage_Callback xActors(*this);
            rxWorld.QueryActors(xBox, xActors);
            ZT_VehicleBVH_Damage_Callback xVehicles(*this);
            rxWorld.QueryVehicles(xBox, xVehicles);
            if (rxWorld.IsFlagMode())
            {
                FlagPickups xPickups(*this);
                rxWorld.ForEachFlagPickup(xPickups);
            }
        }
    }
    // Set to the full interval, not added to what is left, so an overshoot of 0.1 is dropped and a
    // long frame causes one pass, not several. It is also reset while damage is switched off.
    m_fDamageTimer = m_fDamageInterval;
}

void ZT_ServerEntity_MultiDamageVolume::ApplyDamageToActor(ZT_MultiDamageVolume_Victim const& rxActor)
{
    ApplyDamageToEntity(rxActor.uGuid, rxActor.xPosition, rxActor.uSurfaceTypeHash, 1.0f);
}

void ZT_ServerEntity_MultiDamageVolume::ApplyDamageToVehicle(ZT_MultiDamageVolume_Victim const& rxVehicle)
{
    ApplyDamageToEntity(rxVehicle.uGuid, rxVehicle.xPosition, rxVehicle.uSurfaceTypeHash, 1.0f);
}

// The factor 0 takes away the impulse only; the damage amount is the same as for an actor or
// vehicle.
void ZT_ServerEntity_MultiDamageVolume::ApplyDamageToPickup(ZT_MultiDamageVolume_Victim const& rxPickup)
{
    if (rxPickup.uPickupKind == kuFlagPickupKind)
        ApplyDamageToEntity(rxPickup.uGuid, rxPickup.xPosition, rxPickup.uSurfaceTypeHash, 0.0f);
}

// Tries three sources in order: the attacker already recorded on the victim, the local player in
// single player, then the player actor nearest to the victim's position. With no player actor to
// find, the result is kuNoGuid.
unsigned int ZT_ServerEntity_MultiDamageVolume::FindKillCredit(unsigned int uVictimGuid, Tolva_Vector_3 const& xPosition) const
{
    ZT_MultiDamageVolume_Neighbours& rxWorld = ZT_MultiDamageVolume_Neighbours::Get();
    unsigned int const uRecorded = rxWorld.GetRecordedAttacker(uVictimGuid);
    if (uRecorded != ZT_EntityDamage::kuNoGuid)
        return uRecorded;
    if (rxWorld.IsSinglePlayer())
        return rxWorld.GetLocalPlayerActor();
    ZT_ServerEntity_MultiDamageVolume_Local::NearestPlayer xNearest(xPosition);
    rxWorld.ForEachPlayerActor(xNearest);
    return xNearest.GetGuid();
}

void ZT_ServerEntity_MultiDamageVolume::ApplyDamageToEntity(unsigned int uGuid, Tolva_Vector_3 const& xPosition, unsigned int uSurfaceTypeHash,
                                                            float fFactor)
{
    if (uGuid == ZT_EntityDamage::kuNoGuid)
        return;
    ZT_MultiDamageVolume_Neighbours& rxWorld = ZT_MultiDamageVolume_Neighbours::Get();
    // The resistance works as a multiplier: 0.25 with an amount of 40 gives 10, and 0 spares the
    // victim even in a kill volume.
    float const fAmount = rxWorld.GetDamageResistance(uGuid, m_uDamageType) * (IsKillVolume() ? kfKillAmount : GetDamageAmount());
    // Written as a negated comparison so that NaN is refused along with zero and negative amounts.
    // Leaving here also means no ticket is taken for a victim that takes no damage.
    if (!(fAmount > 0.0f))
        return;
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uDamageTypeHash = m_uDamageType;
    xRequest.m_uSourceGuid = GetGuid();
    // Taken once per victim, so each request has its own attack ID, which the attack record below
    // reuses.
    xRequest.m_uAttackID = rxWorld.TakeShotTicket();
    xRequest.m_fDamage = fAmount;
    xRequest.m_uVictimGuid = uGuid;
    xRequest.m_xPosition = xPosition;
    xRequest.m_uSurfaceTypeHash = uSurfaceTypeHash;
    xRequest.m_fImpulse = fFactor;
    // Credit is recorded before the request is sent, so the statistics know the attacker by the
    // time the damage is handled. Players and non-actors get no such record.
    if (IsKillVolume() && rxWorld.IsAIActor(uGuid))
        rxWorld.RecordAttack(xRequest.m_uAttackID, FindKillCredit(uGuid, xPosition), kucAttackKindVolume);
    rxWorld.SendVictim(xRequest, GetGuid());
    ++ZT_ServerEntity_MultiDamageVolume_Local::s_uDamageVolumeRequests;
}

unsigned int ZT_ServerEntity_MultiDamageVolume::GetNumRequestsSent() { return ZT_ServerEntity_MultiDamageVolume_Local::s_uDamageVolumeRequests; }

// Clients receive the shapes alone; the interval, damage type and switches stay on the server.
void ZT_ServerEntity_MultiDamageVolume::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    GetVolumeGroup().WriteToChunkStream(rxStream);
}

bool ZT_ServerEntity_MultiDamageVolume::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // The engine part is read first; a damaged game part puts it back.
    Tolva_Chunk_Memory_Stream xBefore(256u);
    // Must be taken before the base read overwrites the engine part; it is the only copy to go
    // back to.
    Tolva_ServerEntity_MultiDamageVolume::WriteToChunkStream(xBefore);
    // Peeked, not read, because the base class reads the same integer again as the start of its
    // own part.
    int const iActivatableVersion = rxStream.PeekInt();
    if (!Tolva_ServerEntity_MultiDamageVolume::ReadFromChunkStream(rxStream))
        return false;
    // Streams of versions 0 and 1 get the damage switch set after the base read, whatever options
    // that read left.
    if (iActivatableVersion == 0 || iActivatableVersion == 1)
        SetDamageOptions(GetDamageOptions() | kiOptionDamageEnabled);
    // Such a stream has no game record, so reading on would take bytes that belong to whatever
    // follows. The game fields keep their present values.
    if (iActivatableVersion < kiFirstGameDataVersion)
        return true;
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    // The locals start from the present values, so a field that an older record lacks stays
    // unchanged. A version 5 record, for example, sets the interval and the outside switch but
    // keeps the damage type and the players-only switch.
    float fInterval = m_fDamageInterval;
    bool bOutside = m_bDamageOutside, bPlayersOnly = m_bPlayersOnly;
    unsigned int uType = m_uDamageType;
    xIn.Read(iVersion);
    xIn.Read(fInterval);
    if (iVersion >= 5)
        xIn.ReadBool(bOutside);
    if (iVersion >= 6)
        xIn.Read(uType);
    if (iVersion >= 7)
        xIn.ReadBool(bPlayersOnly);
    // Checked once after all reads, before any member changes, so a short or unknown record never
    // leaves the game fields half updated.
    if (!xIn.IsOk() || iVersion < 0 || iVersion > kiGameRecordVersion)
    {
        Tolva_CommandConsole::Printf("Damage volume %u record: %s (game version %d)", GetGuid(), xIn.IsOk() ? "unknown version" : "cut short",
                                     iVersion);
        // Reads the saved bytes back through the base class, limited to the length actually
        // written and not the buffer's capacity.
        Tolva_Chunk_Memory_Stream xRestore(static_cast<void const*>(xBefore.GetBuffer()), xBefore.GetPosition());
        Tolva_ServerEntity_MultiDamageVolume::ReadFromChunkStream(xRestore);
        return false;
    }
    m_fDamageInterval = fInterval;
    m_bDamageOutside = bOutside;
    m_uDamageType = uType;
    m_bPlayersOnly = bPlayersOnly;
    return true;
}

// The order here is the order of the reads above. A new field belongs at the end, with a higher
// kiGameRecordVersion and a read guarded by that version, or older records would be misread.
void ZT_ServerEntity_MultiDamageVolume::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_MultiDamageVolume::WriteToChunkStream(rxStream);
    rxStream << kiGameRecordVersion << m_fDamageInterval << m_bDamageOutside << m_uDamageType << m_bPlayersOnly;
}
