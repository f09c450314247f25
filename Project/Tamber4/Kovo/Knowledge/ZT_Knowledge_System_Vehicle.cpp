/*
 * Keeps the targets and sounds a vehicle brain can act on in records borrowed from a shared pool.
 * Initialise takes the records that fit the vehicle's class, and Shutdown or the destructor gives
 * them back. Update refreshes the sounds and then branches by class: a truck searches for one
 * target, a tank either searches for both weapons or follows the targets its brain names. The
 * previous turret target is remembered before the records are wiped, so that both tank paths can
 * tell a new threat from a known one. Between updates PerFrameUpdate moves the chosen target's
 * position along. Records may be null, so the steps test them before use.
 */
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System_Vehicle.h"

#include "Project/Kovo/Knowledge/Kovo_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Neighbours.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace ZT_Knowledge_System_Vehicle_Local
{
namespace
{
using Pool = Kovo_Knowledge_System<ZT_Knowledge>;
// Starting value for a nearest search. It is compared with squared distances, so it stands for a
// range of 1e15 units.
constexpr float kfFar = 1.0e30f;

// Overwrites the content but keeps the pooled record, so a pointer handed out by a getter still
// points to the same record and sees the new content.
void ResetRecord(ZT_Knowledge* pxRecord)
{
    if (pxRecord)
        *pxRecord = ZT_Knowledge();
}

// Takes the pointer by reference and leaves it null, so a second call does nothing and a record
// goes back to the pool once.
void GiveBack(ZT_Knowledge*& rpxRecord)
{
    if (rpxRecord)
        Pool::DestroyKnowledge(rpxRecord);
    rpxRecord = nullptr;
}

// Fills the sound record from a heard sound.
void FillFromSound(ZT_Knowledge& rxRecord, ZT_Knowledge_Hearing::SoundData const& rxSound, float fNow)
{
    rxRecord.m_uTargetGuid = rxSound.uSourceGuid;
    rxRecord.m_xPosition = rxSound.xPosition;
    // A sound alone gives no more than a suspected target. Sense 1 marks the record as heard;
    // FindBestCandidate writes 0 for its targets.
    rxRecord.m_uKnowledgeState = ZT_Knowledge::kuStateSuspected;
    rxRecord.m_iSense = 1;
    rxRecord.m_uSubType = rxSound.uType;
    // The age is fixed at fill time: a sound stamped 12.0 and read at 15.5 gets 3.5. It grows
    // because the record is filled again at each update.
    rxRecord.m_fAge = fNow - rxSound.fTime;
}

// The unit direction and distance from the vehicle.
void SetDirectionAndDistance(ZT_Knowledge& rxRecord, Tolva_Vector_3 const& rxFrom)
{
    Tolva_Vector_3 const xTo = rxRecord.m_xPosition - rxFrom;
    rxRecord.m_fDistance = xTo.Magnitude();
    // At distance zero the zero vector is kept, which avoids a division by zero. Otherwise an
    // offset of (3, 0, 4) gives distance 5 and direction (0.6, 0, 0.8).
    rxRecord.m_xDirection = rxRecord.m_fDistance > 0.0f ? xTo * (1.0f / rxRecord.m_fDistance) : xTo;
}
} // namespace
} // namespace ZT_Knowledge_System_Vehicle_Local

// Takes no records yet: until Initialise has run, the getters answer null. The brain is held by
// reference and must outlive this object.
ZT_Knowledge_System_Vehicle::ZT_Knowledge_System_Vehicle(ZT_Brain_Vehicle& rxBrain)
    : ZT_Knowledge_System(rxBrain), m_rxVehicleBrain(rxBrain)
{
}

// Covers an object destroyed without Shutdown. After Shutdown the pointers are null and the loop
// does nothing.
ZT_Knowledge_System_Vehicle::~ZT_Knowledge_System_Vehicle()
{
    using namespace ZT_Knowledge_System_Vehicle_Local;
    // The addresses of the members are listed so that GiveBack can null the members themselves. A
    // new record member must be added both here and in Shutdown, or its record is not returned.
    for (ZT_Knowledge** ppxRecord : {&m_pxMG, &m_pxTurret, &m_pxTruck, &m_pxEnemySound, &m_pxAlliedGunfire, &m_pxTurretShootAt, &m_pxMGShootAt})
        GiveBack(*ppxRecord);
}

// Shares no class with IsTankKind, so a vehicle takes one path at most. A class in neither list
// gets sound knowledge only.
bool ZT_Knowledge_System_Vehicle::IsTruckKind(unsigned short usClass)
{
    return usClass == 0x8016 || usClass == 0x801D || usClass == 0x8037;
}

bool ZT_Knowledge_System_Vehicle::IsTankKind(unsigned short usClass)
{
    return usClass == 0x8017 || usClass == 0x801E || usClass == 0x802B || usClass == 0x8042 || usClass == 0x8043;
}

// Turns a record without a target into null, so callers need a single test. The answer points at
// the live record: its content changes with the next update, and it must not be used after
// Shutdown.
ZT_Knowledge const* ZT_Knowledge_System_Vehicle::Named(ZT_Knowledge const* pxRecord)
{
    return pxRecord && pxRecord->m_uTargetGuid != kuNoGuid ? pxRecord : nullptr;
}

// Asked of the brain at each call and not stored. If the class differs from the one Initialise
// saw, the matching records may be null, which the callers test for.
unsigned short ZT_Knowledge_System_Vehicle::GetVehicleClass() const { return m_rxVehicleBrain.GetOwnerVehicleClass(); }

// Each record is created only where none is held, so a repeated call leaks nothing. The two
// shoot-at records are not taken here but when UpdateShootAtKnowledge first needs them.
void ZT_Knowledge_System_Vehicle::Initialise()
{
    using namespace ZT_Knowledge_System_Vehicle_Local;
    unsigned short const usClass = GetVehicleClass();
    if (IsTruckKind(usClass) && !m_pxTruck)
        m_pxTruck = Pool::CreateKnowledge();
    if (IsTankKind(usClass))
    {
        if (!m_pxMG)
            m_pxMG = Pool::CreateKnowledge();
        if (!m_pxTurret)
            m_pxTurret = Pool::CreateKnowledge();
    }
    if (!m_pxEnemySound)
        m_pxEnemySound = Pool::CreateKnowledge();
    if (!m_pxAlliedGunfire)
        m_pxAlliedGunfire = Pool::CreateKnowledge();
}

// Returns the records but leaves the threat and spotted flags alone, so a vehicle initialised
// again does not announce its first threat a second time.
void ZT_Knowledge_System_Vehicle::Shutdown()
{
    using namespace ZT_Knowledge_System_Vehicle_Local;
    for (ZT_Knowledge** ppxRecord : {&m_pxMG, &m_pxTurret, &m_pxTruck, &m_pxEnemySound, &m_pxAlliedGunfire, &m_pxTurretShootAt, &m_pxMGShootAt})
        GiveBack(*ppxRecord);
    ZT_Knowledge_System::Shutdown();
}

void ZT_Knowledge_System_Vehicle::Update(float fTimeStep)
{
    using namespace ZT_Knowledge_System_Vehicle_Local;
    ZT_Knowledge_System::Update(fTimeStep);
    UpdateBestSoundKnowledge();
    unsigned short const usClass = GetVehicleClass();
    if (IsTruckKind(usClass))
    {
        // FindBestCandidate writes nothing when it finds no candidate, so without this reset a
        // lost target would stay in the record.
        ResetRecord(m_pxTruck);
        UpdateBestTruckKnowledge();
        return;
    }
    if (!IsTankKind(usClass))
        return;
    // Must be read before the resets below wipe the turret record; it is what the new target is
    // compared with.
    m_uLastTurretThreat = m_pxTurret ? m_pxTurret->m_uTargetGuid : kuNoGuid;
    ResetRecord(m_pxMG);
    ResetRecord(m_pxTurret);
    // One named target is enough to send both weapons down the shoot-at path.
    if (m_rxVehicleBrain.GetTurretShootAtGuid() == kuNoGuid && m_rxVehicleBrain.GetMGBodyShootAtGuid() == kuNoGuid)
        UpdateBestTankKnowledge();
    else
        UpdateShootAtKnowledge();
}

void ZT_Knowledge_System_Vehicle::UpdateBestSoundKnowledge()
{
    using namespace ZT_Knowledge_System_Vehicle_Local;
    // Both records are cleared first, so a sound the hearing no longer reports disappears instead
    // of growing old here.
    ResetRecord(m_pxEnemySound);
    ResetRecord(m_pxAlliedGunfire);
    ZT_Knowledge_Hearing const& rxHearing = ZT_Knowledge_Hearing::Get();
    unsigned int const uOwner = GetOwnerGuid();
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    if (ZT_Knowledge_Hearing::SoundData const* const pxEnemy = rxHearing.GetMostRecentEnemySoundForEntity(uOwner); pxEnemy && m_pxEnemySound)
        FillFromSound(*m_pxEnemySound, *pxEnemy, fNow);
    if (ZT_Knowledge_Hearing::SoundData const* const pxFriend = rxHearing.GetNearestFriendlyGunfireSoundForEntity(uOwner);
        pxFriend && m_pxAlliedGunfire)
        FillFromSound(*m_pxAlliedGunfire, *pxFriend, fNow);
}

// The position is chosen in steps, each overriding the last: the vehicle's own, then viewpoint 0
// of its proxy, then the first active viewpoint. With viewpoints inactive, active, active the
// second is used; with none active, viewpoint 0 stays. The direction comes from the vehicle's
// orientation in each case, not from a viewpoint.
void ZT_Knowledge_System_Vehicle::UpdatePositionAndDirection(Tolva_Vector_3& rxPosition, Tolva_Vector_3& rxDirection) const
{
    ZT_Brain_Vehicle_Neighbours::Vehicle xVehicle;
    ZT_Brain_Vehicle_Neighbours::Get().GetVehicle(m_rxVehicleBrain, xVehicle);
    rxPosition = xVehicle.xPosition;
    rxDirection = xVehicle.xOrientation.GetColumn(2);
    if (ZT_ProxyEntityData const* const pxProxy = ZT_Collection_ProxyEntityTable::Get().Find(GetOwnerGuid()))
    {
        rxPosition = pxProxy->m_axViewpoints[0].m_xPosition;
        for (ZT_ProxyEntityData::Viewpoint const& rxView : pxProxy->m_axViewpoints)
            if (rxView.m_bActive)
            {
                rxPosition = rxView.m_xPosition;
                break;
            }
    }
}

// Walks the vision targets once and writes the same winner into both records, which is how the
// turret and machine gun come to share a target. With no winner the records are left untouched,
// and distance and direction are not filled in here.
void ZT_Knowledge_System_Vehicle::FindBestCandidate(ZT_Knowledge* pxFirst, ZT_Knowledge* pxSecond)
{
    using namespace ZT_Knowledge_System_Vehicle_Local;
    ZT_Knowledge_Neighbours const& rxNeighbours = ZT_Knowledge_Neighbours::Get();
    unsigned int const uOwner = GetOwnerGuid();
    ZT_Brain_Vehicle_Neighbours::Vehicle xVehicle;
    ZT_Brain_Vehicle_Neighbours::Get().GetVehicle(m_rxVehicleBrain, xVehicle);
    float fBest = kfFar;
    unsigned int uBest = kuNoGuid;
    unsigned int uBestState = 0;
    Tolva_Vector_3 xBestPosition;
    for (unsigned int u = 0, n = rxNeighbours.GetNumVisionTargets(); u < n; ++u)
    {
        ZT_Knowledge_Neighbours::TargetFacts xFacts;
        if (!rxNeighbours.GetVisionTarget(u, uOwner, xFacts) || !xFacts.bActor || !xFacts.bActive || xFacts.fHealth <= 0.0f ||
            (xFacts.bIncapacitated && xFacts.bDowned))
            continue;
        Tolva_Vector_3 xPosition;
        unsigned int uState = 0;
        {
            // The gate is held for one target at a time, while the timer and sighting pointers are
            // in use. What is needed later, position and state, is copied to locals outside this
            // scope.
            Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
            ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(xFacts.uGuid);
            if (!pxRecord)
                continue;
            ZT_Knowledge_Vision::VisionTimer const* const pxTimer = pxRecord->GetVisionTimer(uOwner);
            ZT_Knowledge_Vision::SightingKnowledge const* const pxSighting = pxRecord->GetSighting(uOwner);
            bool bVector = false;
            // If the live position cannot be had, the test fails and the sighting or the last
            // known position is tried instead.
            if (pxTimer && pxTimer->eType != ZT_Knowledge_Vision::TIMER_REACQUIRING && rxNeighbours.GetEntityPosition(xFacts.uGuid, xPosition, bVector))
                uState = ZT_Knowledge::kuStateKnown;
            else if (pxSighting)
            {
                xPosition = pxSighting->xPosition;
                bool const bAware = pxSighting->WasAwareOfTarget(0.0f);
                // Applies even to a nearer target: with a known target at 50 already chosen, an
                // unaware sighting at 10 is skipped. Met in the other order, the sighting stays,
                // as 2500 is not below 100, so the order of the targets matters.
                if (!bAware && uBestState == ZT_Knowledge::kuStateKnown)
                    continue;
                uState = bAware ? ZT_Knowledge::kuStateKnown : ZT_Knowledge::kuStateSuspected;
            }
            else if (m_rxVehicleBrain.GetKnownLKPState(xFacts.uGuid) != 0)
            {
                xPosition = pxRecord->GetRelocationData().m_xLKP;
                uState = ZT_Knowledge::kuStateSuspected;
            }
            else
                continue;
        }
        // Despite the name this is the squared distance, which ranks targets the same without a
        // square root. On a tie the earlier target stays.
        float const fDistance = (xPosition - xVehicle.xPosition).MagnitudeSqd();
        if (fDistance < fBest)
        {
            fBest = fDistance;
            uBest = xFacts.uGuid;
            uBestState = uState;
            xBestPosition = xPosition;
        }
    }
    // Looked up once for the winner, not for each candidate. Without a proxy the target class is
    // written as 0.
    ZT_ProxyEntityData const* const pxTarget = uBest == kuNoGuid ? nullptr : ZT_Collection_ProxyEntityTable::Get().Find(uBest);
    for (ZT_Knowledge* pxRecord : {pxFirst, pxSecond})
    {
        if (!pxRecord || uBest == kuNoGuid)
            continue;
        pxRecord->m_uTargetGuid = uBest;
        pxRecord->m_xPosition = xBestPosition;
        pxRecord->m_uKnowledgeState = uBestState;
        pxRecord->m_iSense = 0;
        pxRecord->m_uTargetClass = pxTarget ? pxTarget->m_usClassID : 0u;
    }
}

void ZT_Knowledge_System_Vehicle::UpdateBestTankKnowledge()
{
    FindBestCandidate(m_pxMG, m_pxTurret);
    // Losing the target does not count as a new threat. With 40 as the last target, 41 sets the
    // flag, while 40 or 999 does not. The flag then stays set until ClearNewTurretThreat or a
    // loaded record changes it.
    if (m_pxTurret && m_pxTurret->m_uTargetGuid != kuNoGuid && m_pxTurret->m_uTargetGuid != m_uLastTurretThreat)
        m_bNewTurretThreat = true;
}

// Leaves the machine gun's record and the new-threat flag as they are.
void ZT_Knowledge_System_Vehicle::UpdateBestTurretKnowledgeOnly() { FindBestCandidate(m_pxTurret, nullptr); }

void ZT_Knowledge_System_Vehicle::UpdateBestMGKnowledgeOnly() { FindBestCandidate(m_pxMG, nullptr); }

void ZT_Knowledge_System_Vehicle::UpdateBestTruckKnowledge()
{
    FindBestCandidate(m_pxTruck, nullptr);
    if (m_pxTruck && m_pxTruck->m_uTargetGuid != kuNoGuid && !m_bSpottedEventSent)
    {
        // Set before the messages go out, so a call that comes back here while they are sent does
        // not send them again. The flag is saved, so a version 2 record also keeps a loaded
        // vehicle from repeating the event.
        m_bSpottedEventSent = true;
        ZT_Brain_Vehicle_Neighbours::Get().SendMessagesForEvent(m_rxVehicleBrain, kiSpottedEvent);
    }
}

// -- Shoot-at -------------------------------------------------------------------------

void ZT_Knowledge_System_Vehicle::UpdateShootAtKnowledge()
{
    using namespace ZT_Knowledge_System_Vehicle_Local;
    // Created on first use, with an ID taken once. If the pool gives none, the next update on this
    // path tries again. Update does not reset these two, so fields the steps below leave unwritten
    // keep their earlier values.
    for (ZT_Knowledge** ppxRecord : {&m_pxTurretShootAt, &m_pxMGShootAt})
        if (!*ppxRecord && (*ppxRecord = Pool::CreateKnowledge()) != nullptr)
            (*ppxRecord)->m_uID = Pool::TakeNextKnowledgeID();
    unsigned int const uTurret = m_rxVehicleBrain.GetTurretShootAtGuid();
    UpdateTurretShootAt(uTurret);
    // The getters read m_pxTurret, which Update has just wiped, so the ordered target has to be
    // copied into it.
    if (m_pxTurret && m_pxTurretShootAt)
        *m_pxTurret = *m_pxTurretShootAt;
    if (m_pxTurret && m_pxTurret->m_uTargetGuid != kuNoGuid && m_pxTurret->m_uTargetGuid != m_uLastTurretThreat)
        m_bNewTurretThreat = true;
    else if (uTurret == kuNoGuid)
        UpdateBestTurretKnowledgeOnly();
    unsigned int const uMG = m_rxVehicleBrain.GetMGBodyShootAtGuid();
    UpdateMGShootAt(uMG);
    if (m_pxMG && m_pxMGShootAt)
        *m_pxMG = *m_pxMGShootAt;
    // Runs after the copy, so that a target found by the search replaces the copied one.
    if (uMG == kuNoGuid)
        UpdateBestMGKnowledgeOnly();
}

// Follows an ordered target even without a sighting, unlike UpdateMGShootAt. A target with no
// vision record changes nothing, not even the guid.
void ZT_Knowledge_System_Vehicle::UpdateTurretShootAt(unsigned int uTarget)
{
    using namespace ZT_Knowledge_System_Vehicle_Local;
    if (!m_pxTurretShootAt || uTarget == kuNoGuid)
        return;
    ZT_Knowledge_Neighbours const& rxNeighbours = ZT_Knowledge_Neighbours::Get();
    unsigned int const uOwner = GetOwnerGuid();
    ZT_Knowledge& rxRecord = *m_pxTurretShootAt;
    {
        Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
        ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(uTarget);
        if (!pxRecord)
            return;
        rxRecord.m_uTargetGuid = uTarget;
        if (ZT_Knowledge_Vision::SightingKnowledge const* const pxSighting = pxRecord->GetSighting(uOwner))
        {
            rxRecord.m_xPosition = pxSighting->xPosition;
            if (!pxSighting->WasAwareOfTarget(0.0f))
                rxRecord.m_uKnowledgeState = ZT_Knowledge::kuStateSuspected;
            else if (ZT_Brain_Vehicle_Neighbours::Get().GetProxy(uOwner).bAware)
                rxRecord.m_uKnowledgeState = ZT_Knowledge::kuStateKnown;
        }
        else
        {
            bool bVector = false;
            Tolva_Vector_3 xPosition;
            // The call has to stand left of the test, since it is what fills bVector. Without a
            // usable position the record gets the origin.
            rxRecord.m_xPosition = rxNeighbours.GetEntityPosition(uTarget, xPosition, bVector) && bVector ? xPosition : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
            rxRecord.m_uKnowledgeState = ZT_Knowledge::kuStateKnown;
        }
    }
    ZT_Brain_Vehicle_Neighbours::Vehicle xVehicle;
    ZT_Brain_Vehicle_Neighbours::Get().GetVehicle(m_rxVehicleBrain, xVehicle);
    // Works on the copied position, so the gate need not be held for the vehicle lookup.
    SetDirectionAndDistance(rxRecord, xVehicle.xPosition);
}

// Needs a sighting of the target by this vehicle. Without one the whole record, guid included,
// stays as it was.
void ZT_Knowledge_System_Vehicle::UpdateMGShootAt(unsigned int uTarget)
{
    using namespace ZT_Knowledge_System_Vehicle_Local;
    if (!m_pxMGShootAt || uTarget == kuNoGuid)
        return;
    unsigned int const uOwner = GetOwnerGuid();
    ZT_Knowledge& rxRecord = *m_pxMGShootAt;
    {
        Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
        ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(uTarget);
        ZT_Knowledge_Vision::SightingKnowledge const* const pxSighting = pxRecord ? pxRecord->GetSighting(uOwner) : nullptr;
        if (!pxSighting)
            return;
        rxRecord.m_uTargetGuid = uTarget;
        rxRecord.m_xPosition = pxSighting->xPosition;
        if (!pxSighting->WasAwareOfTarget(0.0f))
            rxRecord.m_uKnowledgeState = ZT_Knowledge::kuStateSuspected;
        else if (ZT_Brain_Vehicle_Neighbours::Get().GetProxy(uOwner).bAware)
            rxRecord.m_uKnowledgeState = ZT_Knowledge::kuStateKnown;
    }
    ZT_Brain_Vehicle_Neighbours::Vehicle xVehicle;
    ZT_Brain_Vehicle_Neighbours::Get().GetVehicle(m_rxVehicleBrain, xVehicle);
    SetDirectionAndDistance(rxRecord, xVehicle.xPosition);
}

// -- Live tracking --------------------------------------------------------------------

void ZT_Knowledge_System_Vehicle::PerFrameUpdate(float)
{
    unsigned short const usClass = GetVehicleClass();
    bool const bTruck = IsTruckKind(usClass);
    bool const bTank = IsTankKind(usClass);
    // Other vehicle kinds have no tracked target, so null ends the call at the next test.
    ZT_Knowledge* const pxRecord = bTruck ? m_pxTruck : (bTank ? m_pxTurret : nullptr);
    // Tracking needs an aware vehicle; an unaware one keeps the position from its last update.
    if (!pxRecord || pxRecord->m_uTargetGuid == kuNoGuid || !ZT_Brain_Vehicle_Neighbours::Get().GetProxy(GetOwnerGuid()).bAware)
        return;
    ZT_ProxyEntityData const* const pxTarget = ZT_Collection_ProxyEntityTable::Get().Find(pxRecord->m_uTargetGuid);
    if (!pxTarget)
        return;
    // Only the position moves. Distance, direction and state stay as the last update left them.
    pxRecord->m_xPosition = pxTarget->m_xChestPosition;
    if (bTank && m_pxMG)
        m_pxMG->m_xPosition = pxTarget->m_xChestPosition;
}

// -- Record ---------------------------------------------------------------------------

void ZT_Knowledge_System_Vehicle::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version goes first because the reader chooses its path by it. The knowledge records are
    // not written; Update fills them again after a load.
    rxStream << kuVehicleRecordVersion;
    ZT_Knowledge_System::WriteToChunkStream(rxStream);
    // Order and width must match the reads in ReadFromChunkStream: a byte, the guid, a byte. Any
    // change here needs a new version number.
    rxStream << static_cast<unsigned char>(m_bNewTurretThreat ? 1 : 0) << m_uLastTurretThreat
             << static_cast<unsigned char>(m_bSpottedEventSent ? 1 : 0);
}

bool ZT_Knowledge_System_Vehicle::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader lives in its own scope, so it is gone before the base class reads on from
        // the same stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion) || uVersion < 1 || uVersion > kuVehicleRecordVersion)
        {
            Tolva_CommandConsole::Printf("Vehicle knowledge record: version %u is not read (1 or 2)", uVersion);
            return false;
        }
    }
    if (!ZT_Knowledge_System::ReadFromChunkStream(rxStream))
    {
        Tolva_CommandConsole::Printf("Vehicle knowledge record: the base record is cut short");
        return false;
    }
    // A version 1 record ends here, and the three members below keep the values they had.
    if (uVersion < kuVehicleRecordVersion)
        return true;
    Tolva_RecordReader xIn(rxStream);
    // Read into locals first, so a record cut short leaves these three members unchanged, although
    // the base part has been read by then.
    bool bNew = false, bSent = false;
    unsigned int uLast = kuNoGuid;
    if (!xIn.ReadBool(bNew) || !xIn.Read(uLast) || !xIn.ReadBool(bSent))
    {
        Tolva_CommandConsole::Printf("Vehicle knowledge record: cut short");
        return false;
    }
    m_bNewTurretThreat = bNew;
    m_uLastTurretThreat = uLast;
    m_bSpottedEventSent = bSent;
    return true;
}
