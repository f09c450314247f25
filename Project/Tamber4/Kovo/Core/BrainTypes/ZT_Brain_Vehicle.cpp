// The vehicle brain's life: construction and the factory, the blueprint
// tuning, its updates (threaded, per frame and the 0.5 s knowledge update),
// messages, gamescene occupancy, damage, de-escalation and the barks of a
// destroyed vehicle. Threat queries are in ZT_Brain_Vehicle_Threats.cpp and
// the record in ZT_Brain_Vehicle_Record.cpp.
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"

#include "Project/Kovo/Core/Kovo_Scheduler.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_BrainInterface.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_CarTurret.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_HalfTrackMachineGun.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_TankMachineGun.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_TankTurret.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_VehicleMovement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Tank_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Truck_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System_Vehicle.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_BrainInterface.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace ZT_Brain_Vehicle_Local
{
namespace
{
// Blueprint angles are written in degrees and kept in radians: 45 becomes about 0.785.
constexpr float kfDegToRad = 0.0174532925f;
constexpr unsigned int kuRadialType = 0xF9288956u;
constexpr unsigned int kuRadialBlueprint = 0xA29D2B5Du;
constexpr unsigned int kuRadialRadius = 0x27EF9597u;
constexpr unsigned int kuBarkVehicleTypes = 12;
// Bark categories by vehicle type index (0: none).
constexpr unsigned int kauDestroyedBarks[kuBarkVehicleTypes] = {29, 30, 31, 32, 33, 0, 0, 34, 0, 0, 0, 31};
// Both limits are exclusive: a listener at exactly 3 or 50 stays silent.
constexpr float kfBarkMinDistance = 3.0f;
constexpr float kfBarkMaxDistance = 50.0f;
constexpr float kfBarkRaise = 0.5f;

// The no-guid value is answered with null before the list is searched, so callers can pass an
// empty occupancy guid straight in.
Tolva_ServerNode_GS2Node* FindGamesceneNode(unsigned int uGuid)
{
    return uGuid == ZT_Brain_Vehicle::kuNoGuid ? nullptr : Tolva_ServerNode_GS2Node::s_xList.FindEntity(uGuid, true);
}

// The lookup can return a node of another class; the dynamic_cast turns that into null, so callers
// need only one test.
Tolva_ServerNode_GS2Spline* FindGamesceneSpline(unsigned int uGuid)
{
    return uGuid == ZT_Brain_Vehicle::kuNoGuid ? nullptr
                                               : dynamic_cast<Tolva_ServerNode_GS2Spline*>(Tolva_ServerEntity_Node::FindNode(uGuid));
}

// A guid does not say which kind it names, so the node list is tried first and the spline lookup
// second. A guid that matches neither is ignored. bExitEvent is passed on unchanged: true when the
// vehicle moves to another place, false when it is released.
void ExitNodeOrSpline(unsigned int uGuid, unsigned int uOwner, bool bExitEvent)
{
    if (Tolva_ServerNode_GS2Node* const pxNode = FindGamesceneNode(uGuid))
        pxNode->ExitNode(uOwner, bExitEvent);
    else if (Tolva_ServerNode_GS2Spline* const pxSpline = FindGamesceneSpline(uGuid))
        pxSpline->ExitSpline(uOwner, bExitEvent);
}

// The listener's eye for the destroyed-vehicle bark.
Tolva_Vector_3 ListenerPosition(ZT_ProxyEntityData const& rxEntry)
{
    // The first active viewpoint wins; an entity with none active is measured from its primary
    // marker.
    for (ZT_ProxyEntityData::Viewpoint const& rxView : rxEntry.m_axViewpoints)
        if (rxView.m_bActive)
            return rxView.m_xPosition;
    return rxEntry.m_xPrimaryMarkerPosition;
}
} // namespace
} // namespace ZT_Brain_Vehicle_Local

ZT_Brain_Vehicle::ZT_Brain_Vehicle(Kovo_Brain_OwnerInterface* pxOwner) : Kovo_Brain(pxOwner) {}

ZT_Brain_Vehicle::~ZT_Brain_Vehicle()
{
    // Covers a brain destroyed without Shutdown. After a normal Shutdown this is a second call on
    // the same knowledge system, so its Shutdown must bear being repeated.
    if (m_pxKnowledge)
        m_pxKnowledge->Shutdown();
    delete m_pxKnowledge;
    m_pxKnowledge = nullptr;
    m_axKnownLKPStates.clear();
    m_axKnownLKPStates.shrink_to_fit();
}

// Returns null when memory runs out instead of throwing, so the caller has to test the result. The
// caller owns the brain.
ZT_Brain_Vehicle* ZT_Brain_Vehicle::Create(ZT_Vehicle_BrainInterface& rxInterface)
{
    return new (std::nothrow) ZT_Brain_Vehicle(&rxInterface);
}

// -- Lifecycle ------------------------------------------------------------------------

ZT_Knowledge_System_Vehicle* ZT_Brain_Vehicle::CreateKnowledgeSystem()
{
    return new (std::nothrow) ZT_Knowledge_System_Vehicle(*this);
}

void ZT_Brain_Vehicle::Initialise()
{
    Kovo_Brain::Initialise();
    // Created once and reused if Initialise runs again. It has to exist before the blueprint is
    // read below, because InitialiseFromBlueprint hands the blueprint on to it. If the allocation
    // fails the brain runs on without knowledge, which is why its uses are guarded by a null test.
    if (!m_pxKnowledge)
        m_pxKnowledge = CreateKnowledgeSystem();
    if (m_pxKnowledge)
        m_pxKnowledge->Initialise();
    // The vehicle's blueprint gives the tuning.
    unsigned int uType = 0, uBlueprint = 0;
    // An owner without this interface leaves both hashes at 0. When no blueprint is found, the
    // tuning keeps the values it already has.
    if (auto const* const pxOwner = dynamic_cast<Tolva_PhysicalObject_BrainInterface const*>(GetOwnerInterface()))
        pxOwner->GetBlueprintRef(uType, uBlueprint);
    if (Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(uType, uBlueprint))
        InitialiseFromBlueprint(*pxBlueprint);
}

void ZT_Brain_Vehicle::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    using namespace ZT_Brain_Vehicle_Local;
    Kovo_Brain::InitialiseFromBlueprint(rxBlueprint);
    if (m_pxKnowledge)
        m_pxKnowledge->InitialiseFromBlueprint(&rxBlueprint);
    // Reads one float parameter by its hash; the second argument is the value used when the
    // blueprint does not supply it.
    auto const F = [&rxBlueprint](unsigned int uHash, float fDefault) { return rxBlueprint.GetParameterAsFloat(uHash, fDefault); };
    Tuning& t = m_xTuning;
    t.fBurstMin = F(0x34FDAA02u, 1.0f);
    t.fBurstMax = F(0x9EDC4630u, 2.0f);
    t.fSearchWindow = F(0xC5F01665u, 20.0f);
    float const fFriendly = F(0x9003D80Cu, 5.0f);
    // Kept squared so that it can be compared with squared distances: the default 5 is stored as
    // 25.
    t.fFriendlyGunfireRadiusSqd = fFriendly * fFriendly;
    t.fFollowDistance = F(0x8EFEE446u, 5.0f);
    t.fChooseAhead = F(0x3EE24899u, 10.0f);
    t.bTruckRoll = rxBlueprint.GetParameterAsBool(0x90C2E35Au, false);
    t.fRollFactor = F(0x547C4E20u, 1.0f);
    // The default of 45 degrees is stored as about 0.785 radians. The sweep and excluded-arc
    // angles below are converted in the same way, so code that uses the tuning must not convert
    // them again.
    t.fMaxRollAngle = F(0x8AEFB79Bu, 45.0f) * kfDegToRad;
    t.fRollRate = F(0x580151F2u, 1.0f);
    t.fAimLowerMetres = F(0x2AEC56DDu, 3.0f);
    t.fAimLowerFadeTime = F(0x2A6C0E03u, 3.0f);
    t.fSweepMinAngle = F(0x1AC48134u, 60.0f) * kfDegToRad;
    t.fSweepMaxAngle = F(0x84A31D62u, 120.0f) * kfDegToRad;
    t.fSearchWaitMin = F(0xCF593A4Cu, 7.0f);
    t.fSearchWaitMax = F(0xC23F605Eu, 14.0f);
    // Start and end both default to 0, which gives an arc of no width.
    t.fExcludedArcStart = F(0xFAC521BBu, 0.0f) * kfDegToRad;
    t.fExcludedArcEnd = F(0x3CF515CDu, 0.0f) * kfDegToRad;
    t.fEnvironmentTestLength = F(0xB77325AAu, 20.0f);
    t.fTruckSteeringRate = F(0xF18A5100u, 1.0f);
    t.fTurretDelayedShot = F(0xD5F7D498u, 0.0f);
    t.fTurretShot = F(0x48F864D6u, 0.0f);
    t.fSuspiciousTime = F(0xF35657AAu, 15.0f);
    t.bCategory7AsCategory6 = rxBlueprint.GetParameterAsBool(0x965AF5CCu, false);
    t.fFireAtLKPMin = F(0x85153DD7u, 2.0f);
    t.fFireAtLKPMax = F(0x77FB63E9u, 4.0f);
    t.fSurvivalFireAtLKPMin = F(0x51126175u, 2.0f);
    t.fSurvivalFireAtLKPMax = F(0x54E0EFA3u, 4.0f);
    // This radius comes from a separate blueprint with a fixed type and hash, not from the
    // vehicle's own, so every vehicle brain reads the same value. Without that blueprint or
    // parameter it is 50, stored squared as 2500 for PerformPropagation.
    Tolva_Blueprint const* const pxRadial = Tolva_Blueprint_System::GetBlueprintByHashID(kuRadialType, kuRadialBlueprint);
    float const fRadial = pxRadial ? pxRadial->GetParameterAsFloat(kuRadialRadius, 50.0f) : 50.0f;
    t.fRadialPropagationRadiusSqd = fRadial * fRadial;
}

void ZT_Brain_Vehicle::PostLoadInitialise()
{
    Kovo_Brain::PostLoadInitialise();
    // An occupancy guid already held at this point has its node marked as occupied. EnterNode is
    // not called, since the vehicle is not arriving there now.
    if (Tolva_ServerNode_GS2Node* const pxNode = ZT_Brain_Vehicle_Local::FindGamesceneNode(m_uOccupiedGuid))
        pxNode->SetIsOccupied(true);
}

void ZT_Brain_Vehicle::Shutdown()
{
    Kovo_Brain::Shutdown();
    // The place is given up without an exit event. The knowledge system is shut down last but not
    // deleted; the destructor does that.
    ReleaseCurrentOccupiedNodeOrSpline();
    if (m_pxKnowledge)
        m_pxKnowledge->Shutdown();
}

// The scheduler stores a plain function and a void pointer, so this static method turns the
// pointer back into the brain. The pointer is the one given in RegisterCallbacks, so the brain
// must stay alive until UnregisterCallbacks has run.
void ZT_Brain_Vehicle::DoKnowledgeUpdate(void* pBrain, float fTimeStep)
{
    static_cast<ZT_Brain_Vehicle*>(pBrain)->UpdateKnowledge(fTimeStep);
}

void ZT_Brain_Vehicle::RegisterCallbacks()
{
    Kovo_Brain::RegisterCallbacks();
    // A handle of -1 means not registered. The test stops a second registration, which would run
    // the knowledge update twice per period and lose the first handle. With no scheduler the
    // handle stays -1, so a later call can try again.
    if (m_iKnowledgeCallback != -1)
        return;
    if (Kovo_Scheduler* const pxScheduler = Kovo_System::GetKnowledgeUpdateScheduler())
        m_iKnowledgeCallback = pxScheduler->Register(&DoKnowledgeUpdate, this, kfKnowledgeUpdatePeriod);
}

void ZT_Brain_Vehicle::UnregisterCallbacks()
{
    if (m_iKnowledgeCallback != -1)
    {
        if (Kovo_Scheduler* const pxScheduler = Kovo_System::GetKnowledgeUpdateScheduler())
            pxScheduler->Unregister(m_iKnowledgeCallback);
        // Cleared even when the scheduler is already gone, so that RegisterCallbacks can register
        // afresh. The order mirrors registration: this brain's callback goes first, the base's
        // after it.
        m_iKnowledgeCallback = -1;
    }
    Kovo_Brain::UnregisterCallbacks();
}

void ZT_Brain_Vehicle::OnDeactivate()
{
    Kovo_Brain::OnDeactivate();
    ZT_Brain_Vehicle_Neighbours::Vehicle xVehicle;
    // Deactivation alone is silent; the bark needs the vehicle to be found and to be flagged as
    // destroyed.
    if (ZT_Brain_Vehicle_Neighbours::Get().GetVehicle(*this, xVehicle) && xVehicle.bDestroyed)
        HandleVehicleDestroyedBark();
}

// -- Behaviours ---------------------------------------------------------------------

unsigned int ZT_Brain_Vehicle::GetBehaviourSize(unsigned int uType) const
{
    // The size reported here must cover the object that CreateBehaviourHere builds for the same
    // type, because that method constructs into memory it is given. A type added to one switch has
    // to be added to the other.
    switch (uType)
    {
    case kuTypeMovement:
        // The movement type can become either of two classes depending on the vehicle, so the
        // larger size is reported and fits both.
        return static_cast<unsigned int>(std::max(sizeof(ZT_Behaviour_Tank_Movement), sizeof(ZT_Behaviour_Truck_Movement)));
    // These four types are refused outright: size 0 here and null from CreateBehaviourHere,
    // without asking the base brain.
    case 6:
    case 7:
    case 8:
    case 9:
        return 0;
    case kuTypeVehicleMovement:
        return sizeof(ZT_Behaviour_BTA_VehicleMovement);
    case kuTypeTankTurret:
        return sizeof(ZT_Behaviour_BTA_TankTurret);
    case kuTypeTankMachineGun:
        return sizeof(ZT_Behaviour_BTA_TankMachineGun);
    case kuTypeCarTurret:
        return sizeof(ZT_Behaviour_BTA_CarTurret);
    case kuTypeHalfTrackMachineGun:
        return sizeof(ZT_Behaviour_BTA_HalfTrackMachineGun);
    default:
        return Kovo_Brain::GetBehaviourSize(uType);
    }
}

Kovo_Behaviour* ZT_Brain_Vehicle::CreateBehaviourHere(unsigned int uType, void* pMemory)
{
    switch (uType)
    {
    case kuTypeMovement:
        // Vehicle class 0x8017 gets the tank movement and any other class the truck movement.
        if (GetOwnerVehicleClass() == 0x8017)
            return new (pMemory) ZT_Behaviour_Tank_Movement(*this);
        return new (pMemory) ZT_Behaviour_Truck_Movement(*this);
    case 6:
    case 7:
    case 8:
    case 9:
        return nullptr;
    case kuTypeVehicleMovement:
        return new (pMemory) ZT_Behaviour_BTA_VehicleMovement(*this);
    case kuTypeTankTurret:
        return new (pMemory) ZT_Behaviour_BTA_TankTurret(*this);
    case kuTypeTankMachineGun:
        return new (pMemory) ZT_Behaviour_BTA_TankMachineGun(*this);
    case kuTypeCarTurret:
        return new (pMemory) ZT_Behaviour_BTA_CarTurret(*this);
    case kuTypeHalfTrackMachineGun:
        return new (pMemory) ZT_Behaviour_BTA_HalfTrackMachineGun(*this);
    default:
        return Kovo_Brain::CreateBehaviourHere(uType, pMemory);
    }
}

Kovo_Behaviour* ZT_Brain_Vehicle::GetBehaviour(unsigned int uType) const
{
    // The top behaviour is compared here first, and the search through its children follows only
    // if it does not match. Null means that nothing is running or nothing of that type was found.
    Kovo_Behaviour* const pxTop = GetTopBehaviour();
    if (!pxTop)
        return nullptr;
    if (pxTop->GetTypeID() == uType)
        return pxTop;
    return Kovo_Behaviour::GetChildWithType(pxTop, uType, true);
}

unsigned short ZT_Brain_Vehicle::GetOwnerVehicleClass() const
{
    ZT_Brain_Vehicle_Neighbours::Vehicle xVehicle;
    // The result is not tested: if the vehicle is not found, the class is whatever a default
    // Vehicle holds.
    ZT_Brain_Vehicle_Neighbours::Get().GetVehicle(*this, xVehicle);
    return xVehicle.usClass;
}

// -- Updates --------------------------------------------------------------------------

void ZT_Brain_Vehicle::ThreadedUpdate(float fTimeStep)
{
    // An inactive or paused brain, or one with no top behaviour, skips the whole update, so its
    // alert state stays as it was last set.
    if (!IsActive() || IsPaused() || !GetTopBehaviour())
        return;
    Kovo_Brain::ThreadedUpdate(fTimeStep);
    if (m_pxKnowledge)
        m_pxKnowledge->PerFrameUpdate(fTimeStep);
    // Runs last so that the alert state is worked out from the knowledge refreshed just above.
    UpdateAlertState();
}

void ZT_Brain_Vehicle::DoPerFrameUpdate(float fTimeStep)
{
    Kovo_Brain::DoPerFrameUpdate(fTimeStep);
    // These two timers run on below zero, so readers must test for zero or less and not for
    // equality. The suspicious timer stops at its first value of zero or below: 0.02 with a step
    // of 0.03 ends at -0.01 and stays there.
    m_fThreatStatusTimer -= fTimeStep;
    m_fTurretSearchTimer -= fTimeStep;
    if (m_fSuspiciousTimer > 0.0f)
        m_fSuspiciousTimer -= fTimeStep;
    // Sight counts as lost only once the search delay has passed without seeing the best threat,
    // so a short break does not trigger a new draw. While the threat is seen, the aim-lowering
    // timer runs down and the latch is reopened.
    if (CanSee(GetBestThreatGuid(), GetTimeToSearchForThreatAfterLosingSightOf()))
    {
        m_fAimLoweringTimer -= fTimeStep;
        m_bLossValuesDrawn = false;
    }
    else if (!m_bLossValuesDrawn)
        DrawLossValues();
    UpdateCollisionAvoider(fTimeStep);
}

void ZT_Brain_Vehicle::DrawLossValues()
{
    GenerateFireAtLKPTime();
    RandomiseShouldDoTurretSweepSearchForThreat();
    // Refilled on the loss and counted down only while a threat is seen, so each new sighting
    // starts with the full fade time.
    m_fAimLoweringTimer = m_xTuning.fAimLowerFadeTime;
    m_bLossValuesDrawn = true;
}

float ZT_Brain_Vehicle::RandomUniform(float fLow, float fHigh)
{
    // Scales a unit random number onto the range: low 2, high 4 and a draw of 0.25 give 2.5. Equal
    // bounds give that same value.
    return fLow + (fHigh - fLow) * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
}

void ZT_Brain_Vehicle::GenerateFireAtLKPTime()
{
    // Survival mode has its own pair of bounds, though both pairs default to 2 and 4.
    bool const bSurvival = ZT_Brain_Vehicle_Neighbours::Get().IsSurvival();
    m_fFireAtLKPTime = bSurvival ? RandomUniform(m_xTuning.fSurvivalFireAtLKPMin, m_xTuning.fSurvivalFireAtLKPMax)
                                 : RandomUniform(m_xTuning.fFireAtLKPMin, m_xTuning.fFireAtLKPMax);
}

void ZT_Brain_Vehicle::RandomiseShouldDoTurretSweepSearchForThreat()
{
    // The draw is 0 or 1, so the sweep search is chosen about half of the time.
    m_bSweepSearchCoin = (Tolva_Random::s_xSharedGenerator.GetIntBelow(2u) & 1u) != 0;
}

unsigned int ZT_Brain_Vehicle::GetThreatOrHighestKnownState() const
{
    // The best threat wins whatever its known state. Only without one are the stored states
    // searched.
    unsigned int const uBest = GetBestThreatGuid();
    if (uBest != kuNoGuid)
        return uBest;
    unsigned int uThreat = kuNoGuid;
    unsigned char ucHighest = 0;
    for (auto const& rxEntry : m_axKnownLKPStates)
        if (rxEntry.second > ucHighest)
        {
            ucHighest = rxEntry.second;
            uThreat = rxEntry.first;
        }
    return uThreat;
}

void ZT_Brain_Vehicle::UpdateAlertState()
{
    // The tests run in order of precedence. A turret target set by a shoot-at message forces the
    // alert to none, even if the vehicle also knows of a validated threat.
    if (IsTargetAShootAtEntity(m_uTurretShootAt))
    {
        m_iAlertState = VEHICLE_ALERT_NONE;
        return;
    }
    ZT_Brain_Vehicle_Neighbours::Proxy const xProxy = ZT_Brain_Vehicle_Neighbours::Get().GetProxy(GetOwnerGuid());
    // A vehicle that has a proxy but no view cones or no passengers shows no alert. When the proxy
    // does not exist, this test is skipped and the threat still decides.
    if (xProxy.bExists && (xProxy.uNumViewCones == 0 || !xProxy.bHasPassengers))
    {
        m_iAlertState = VEHICLE_ALERT_NONE;
        return;
    }
    unsigned int const uThreat = GetThreatOrHighestKnownState();
    bool bValidated = false;
    if (uThreat != kuNoGuid)
    {
        // The read scope covers both the lookup and the use of the record, since the pointer is
        // only used while the collection is held for reading. Only the resulting flag leaves the
        // block.
        Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
        if (ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(uThreat))
            bValidated = pxRecord->GetRelocationData().m_eState != 0;
    }
    // A relocation state other than 0 gives alerted. Otherwise a running suspicion gives
    // suspicious, so suspicion never hides a validated threat.
    if (bValidated)
        m_iAlertState = VEHICLE_ALERT_ALERTED;
    else
        m_iAlertState = IsSuspicious() ? VEHICLE_ALERT_SUSPICIOUS : VEHICLE_ALERT_NONE;
}

// -- Knowledge update -----------------------------------------------------------------

void ZT_Brain_Vehicle::UpdateKnowledge(float fTimeStep)
{
    // The senses are updated first, so the decisions below work on this period's results. The rest
    // of the method brings this vehicle's own known state of its threat into line with the state
    // shared in the vision record.
    if (m_pxKnowledge)
        m_pxKnowledge->Update(fTimeStep);
    ZT_Brain_Vehicle_Neighbours& rxNeighbours = ZT_Brain_Vehicle_Neighbours::Get();
    ZT_Brain_Vehicle_Neighbours::Vehicle xVehicle;
    rxNeighbours.GetVehicle(*this, xVehicle);
    // An empty vehicle has nobody to know anything, so its best threat is dropped.
    if (!xVehicle.bHasPassengers)
    {
        DeescalateVehicle();
        return;
    }
    // In these cases the known states are left exactly as they are, neither raised nor cleared.
    if (IsPropagating(kuNoGuid) || xVehicle.bDestroyed || xVehicle.bSecondDamageFlag)
        return;
    unsigned int const uThreat = GetThreatOrHighestKnownState();
    ZT_Brain_Vehicle_Neighbours::Proxy const xProxy = rxNeighbours.GetProxy(GetOwnerGuid());
    // Without view cones the threat's state goes to 0. The threat may be no guid here;
    // SetKnownLKPState ignores that value.
    if (xProxy.bExists && xProxy.uNumViewCones == 0)
    {
        SetKnownLKPState(uThreat, 0);
        return;
    }
    ZT_Knowledge_Vision* const pxRecord = uThreat == kuNoGuid ? nullptr : ZT_Knowledge_Vision::Find(uThreat);
    if (!pxRecord)
        return;
    ZT_Knowledge_RelocationData& rxRelocation = pxRecord->GetRelocationData();
    // A ratio above zero means the threat is still being detected, so states are reconciled and
    // de-escalation is not considered.
    if (rxRelocation.m_fDetectionRatio > 0.0f)
    {
        unsigned char ucOwn = GetKnownLKPState(uThreat);
        // The shared state lives in the threat's vision record, while the own state is this
        // vehicle's entry in m_axKnownLKPStates.
        unsigned char const ucShared = static_cast<unsigned char>(rxRelocation.m_eState);
        // Lowering is immediate, while raising needs grounds. Own 3 with shared 1 becomes 1 at
        // once; own 1 with shared 3 goes through UpdatePlayerThreatKnowledge, which may leave it
        // at 1. A vehicle in combat whose state is not above the shared one passes its knowledge
        // on instead.
        if (ucOwn > ucShared)
            SetKnownLKPState(uThreat, ucShared);
        else if (IsInCombat(kuNoGuid))
            PerformPropagation();
        else
        {
            ZT_Knowledge_Hearing::Get().PropagateNPCSoundData(GetOwnerGuid());
            if (ucOwn != ucShared)
                UpdatePlayerThreatKnowledge(uThreat, ucOwn, ucShared);
        }
        return;
    }
    // With no detection left, buffered relocation entries still keep the current state. Only when
    // these have run out too is the threat dropped.
    if (!rxRelocation.m_axBuffered.empty())
        return;
    DeescalateVehicle();
}

void ZT_Brain_Vehicle::UpdatePlayerThreatKnowledge(unsigned int uThreat, unsigned char& rucOwn, unsigned char ucShared)
{
    ZT_ProxyEntityData const* const pxThreat = ZT_Collection_ProxyEntityTable::Get().Find(uThreat);
    bool const bActor = pxThreat && pxThreat->m_usClassID == kusClassActor;
    // Knowledge of an actor that is not a player is taken over without further proof. Players,
    // other classes and threats missing from the proxy table have to pass the checks below.
    if (bActor && !pxThreat->IsPlayer())
    {
        SetKnownLKPState(uThreat, ucShared);
        return;
    }
    bool bEverAware = false;
    if (ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(uThreat))
        if (ZT_Knowledge_Vision::SightingKnowledge const* const pxSighting = pxRecord->GetSighting(GetOwnerGuid()))
            bEverAware = pxSighting->WasAwareOfTarget(1.0e30f);
    if (bEverAware)
    {
        SetKnownLKPState(uThreat, ucShared);
        return;
    }
    // Without a sighting of its own, the vehicle can take up a shared state of at most 3 from
    // sounds; 4 or more has to wait for awareness.
    if (ucShared > 3)
        return;
    ZT_Knowledge_Hearing::SoundList const* const pxSounds = ZT_Knowledge_Hearing::Get().GetSoundListForEntity(GetOwnerGuid());
    if (!pxSounds)
        return;
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    for (ZT_Knowledge_Hearing::SoundData const& rxSound : *pxSounds)
    {
        // The sound must come from this very threat and lie strictly before the current time; one
        // stamped with the current time is left for a later update.
        if (rxSound.uSourceGuid != uThreat || rxSound.fTime >= fNow)
            continue;
        unsigned int const uCause = ZT_Knowledge_Hearing::GetDetectionCauseFromSoundType(rxSound.uType);
        // One sound whose detection cause is in the set is enough, and the search stops there. If
        // none matches, the known state stays as it was.
        if (ZT_Knowledge_RelocationData::s_xHideEventsBitset.Test(uCause))
        {
            // The caller's copy is changed along with the stored state, so the two agree on
            // return.
            rucOwn = ucShared;
            SetKnownLKPState(uThreat, ucShared);
            return;
        }
    }
}

void ZT_Brain_Vehicle::PerformPropagation()
{
    ZT_Knowledge const* const pxBest = GetBestKnowledge();
    unsigned int const uTarget = pxBest ? pxBest->m_uTargetGuid : kuNoGuid;
    // The target is the best knowledge's, not necessarily the threat UpdateKnowledge was working
    // on. Without a target or a vision record nothing is passed on.
    ZT_Knowledge_Vision* const pxRecord = uTarget == kuNoGuid ? nullptr : ZT_Knowledge_Vision::Find(uTarget);
    ZT_Brain_Vehicle_Neighbours::Vehicle xVehicle;
    ZT_Brain_Vehicle_Neighbours::Get().GetVehicle(*this, xVehicle);
    // Nearby squads are told only in combat and while no propagation is already running. A vehicle
    // of type 7 must also have seen the target within the last second.
    if (pxRecord && IsInCombat(kuNoGuid) && !IsPropagating(kuNoGuid) && !(xVehicle.iType == 7 && !CanSee(uTarget, 1.0f)))
        pxRecord->PropagateVisionToNearbySquadsAsRadial(GetOwnerGuid(), m_xTuning.fRadialPropagationRadiusSqd);
    // Passengers are told under looser conditions: a record and someone on board are enough, even
    // when the radial spread was held back.
    if (pxRecord && xVehicle.bHasPassengers)
        pxRecord->PropagateVisionToPassengers(GetOwnerGuid());
}

void ZT_Brain_Vehicle::DeescalateVehicle()
{
    // Only the best threat is dropped. Without one, no state changes and the neighbours are not
    // notified.
    unsigned int const uThreat = GetBestThreatGuid();
    if (uThreat == kuNoGuid)
        return;
    // Cleared before the notification, so whoever is called already finds the vehicle out of
    // combat with this threat.
    SetKnownLKPState(uThreat, 0);
    ZT_Brain_Vehicle_Neighbours::Get().OnVehicleDeescalated(GetOwnerGuid());
}

// -- Known states ---------------------------------------------------------------------

void ZT_Brain_Vehicle::SetKnownLKPState(unsigned int uTarget, unsigned char ucState)
{
    if (uTarget == kuNoGuid)
        return;
    // An existing entry is overwritten, which keeps one entry per target and makes the linear
    // searches return the current state. Setting 0 keeps the entry; it is not removed.
    for (auto& rxEntry : m_axKnownLKPStates)
        if (rxEntry.first == uTarget)
        {
            rxEntry.second = ucState;
            return;
        }
    // Room for four entries is taken at the first insertion, so the first few targets do not each
    // cause the vector to grow.
    if (m_axKnownLKPStates.capacity() == 0)
        m_axKnownLKPStates.reserve(4);
    m_axKnownLKPStates.emplace_back(uTarget, ucState);
}

unsigned char ZT_Brain_Vehicle::GetKnownLKPState(unsigned int uTarget) const
{
    for (auto const& rxEntry : m_axKnownLKPStates)
        if (rxEntry.first == uTarget)
            return rxEntry.second;
    // A target never recorded reads the same as one whose state was set to 0.
    return 0;
}

bool ZT_Brain_Vehicle::IsInCombat(unsigned int uTarget) const
{
    // No guid stands for the best threat. If there is none either, the answer is false.
    unsigned int const uResolved = uTarget == kuNoGuid ? GetBestThreatGuid() : uTarget;
    return uResolved != kuNoGuid && GetKnownLKPState(uResolved) == kucCombatState;
}

// -- Messages -------------------------------------------------------------------------

bool ZT_Brain_Vehicle::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    unsigned char const* const pucData = static_cast<unsigned char const*>(pxMessage->pData);
    // Missing data counts as size 0, so the size tests below also guard against a null pointer.
    unsigned int const uSize = pucData ? pxMessage->uDataSize : 0u;
    switch (pxMessage->usMsgID)
    {
    case kusMsgShootAtTarget:
        HandleShootAtTarget(*pxMessage);
        return true;
    // Taken as handled with no effect, so the base brain does not see it.
    case kusMsgTriggerAIReaction:
        return true;
    case kusMsgGoToNode:
        // A message that is too short changes nothing but is still reported as handled. The value
        // is copied with memcpy because the payload need not be aligned for an unsigned int.
        if (uSize >= sizeof(unsigned int))
            std::memcpy(&m_uGoToNodeGuid, pucData, sizeof(unsigned int));
        return true;
    case kusMsgAdjustRollAngle:
        if (uSize >= sizeof(float))
            std::memcpy(&m_xTuning.fRollFactor, pucData, sizeof(float));
        return true;
    case kusMsgRandomSearchOn:
        m_bRandomSearchGate = true;
        return true;
    case kusMsgRandomSearchOff:
        m_bRandomSearchGate = false;
        return true;
    default:
        return Kovo_Brain::HandleMessage(pxMessage);
    }
}

void ZT_Brain_Vehicle::HandleShootAtTarget(Tolva_Message const& rxMessage)
{
    unsigned char const* const pucData = static_cast<unsigned char const*>(rxMessage.pData);
    // The payload is a 4-byte guid followed by one byte that picks the weapon, so at least 5 bytes
    // are needed.
    if (!pucData || rxMessage.uDataSize < sizeof(unsigned int) + 1u)
        return;
    ZT_Brain_Vehicle_Neighbours& rxNeighbours = ZT_Brain_Vehicle_Neighbours::Get();
    if (rxNeighbours.SupportsDualWeapon(*this))
        return;
    unsigned int uTarget = kuNoGuid;
    std::memcpy(&uTarget, pucData, sizeof(unsigned int));
    bool const bTurret = pucData[sizeof(unsigned int)] != 0;
    // The reference lets the turret and the machine gun share the code below while each keeps its
    // own target.
    unsigned int& ruStored = bTurret ? m_uTurretShootAt : m_uMGShootAt;
    // Resolved before the slot is overwritten, since afterwards the old target could not be
    // unregistered. Sending the same target twice unregisters and registers it again, so
    // registrations do not pile up.
    unsigned int const uOld = ResolveShootAt(ruStored);
    if (uOld != kuNoGuid)
        rxNeighbours.UnregisterVisionTarget(uOld);
    ruStored = uTarget;
    // Resolved again from the new stored value. If that gives no guid, as when the message clears
    // the target, nothing is registered.
    unsigned int const uNew = ResolveShootAt(ruStored);
    if (uNew != kuNoGuid)
        rxNeighbours.RegisterVisionTarget(uNew);
}

// -- Gamescene occupancy ------------------------------------------------------------

void ZT_Brain_Vehicle::SetCurrentOccupiedNodeOrSplineGuid(unsigned int uGuid)
{
    using namespace ZT_Brain_Vehicle_Local;
    // Setting the same place again does nothing, which avoids an exit and a new entry each time a
    // caller repeats itself.
    if (uGuid == m_uOccupiedGuid)
        return;
    unsigned int const uOwner = GetOwnerGuid();
    // The old place is left, with its exit event, before the new one is entered, so the vehicle
    // does not occupy two at once.
    if (m_uOccupiedGuid != kuNoGuid)
        ExitNodeOrSpline(m_uOccupiedGuid, uOwner, true);
    // Stored before entering, so code reached from EnterNode or EnterSpline already sees the new
    // guid. Passing no guid just leaves the old place.
    m_uOccupiedGuid = uGuid;
    if (uGuid == kuNoGuid)
        return;
    if (Tolva_ServerNode_GS2Node* const pxNode = FindGamesceneNode(uGuid))
        pxNode->EnterNode(uOwner);
    else if (Tolva_ServerNode_GS2Spline* const pxSpline = FindGamesceneSpline(uGuid))
        pxSpline->EnterSpline(uOwner);
}

void ZT_Brain_Vehicle::TakeUpOccupiedNodeOrSplineAfterLoad() const
{
    using namespace ZT_Brain_Vehicle_Local;
    // The guid is already held after a load, so SetCurrentOccupiedNodeOrSplineGuid would return
    // early for it. The node or spline is told of its occupier directly, and the brain itself is
    // not changed.
    if (Tolva_ServerNode_GS2Node* const pxNode = FindGamesceneNode(m_uOccupiedGuid))
        pxNode->TakeUpParticipant(GetOwnerGuid());
    else if (Tolva_ServerNode_GS2Spline* const pxSpline = FindGamesceneSpline(m_uOccupiedGuid))
        pxSpline->TakeUpOccupier(GetOwnerGuid());
}

void ZT_Brain_Vehicle::ReleaseCurrentOccupiedNodeOrSpline()
{
    if (m_uOccupiedGuid != kuNoGuid)
        ZT_Brain_Vehicle_Local::ExitNodeOrSpline(m_uOccupiedGuid, GetOwnerGuid(), false);
    // Cleared after the exit, so a second release does nothing.
    m_uOccupiedGuid = kuNoGuid;
}

// -- Damage ---------------------------------------------------------------------------

void ZT_Brain_Vehicle::RegisterDamage(unsigned int uAttacker, float /*fDamage*/, int /*iKind*/, bool bFlag)
{
    // Damage is turned into knowledge here: the hit is registered as a sound made by the attacker.
    // The amount and kind play no part, and an unknown attacker leaves no trace.
    if (uAttacker == kuNoGuid)
        return;
    ZT_Brain_Vehicle_Neighbours& rxNeighbours = ZT_Brain_Vehicle_Neighbours::Get();
    ZT_Brain_Vehicle_Neighbours::Vehicle xVehicle;
    rxNeighbours.GetVehicle(*this, xVehicle);
    if (!xVehicle.bHasPassengers)
        return;
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    ZT_ProxyEntityData const* pxAttacker = rxTable.Find(uAttacker);
    if (!pxAttacker)
        return;
    if (pxAttacker->m_usClassID == kusClassTurret)
    {
        // A turret's shot is its gunner's.
        pxAttacker = rxTable.Find(rxNeighbours.GetTurretOccupant(uAttacker));
        if (!pxAttacker)
            return;
        // The guid is replaced together with the entry, so both registrations below name the
        // gunner and not the turret.
        uAttacker = pxAttacker->m_uGuid;
    }
    unsigned int const uOwner = GetOwnerGuid();
    unsigned int const uSoundID = Kovo_Project_System::TakeUniqueSoundID();
    // bFlag selects the sound type and also decides whether the second registration below takes
    // place.
    unsigned int const uType = bFlag ? 0x1001Fu : 0x10007u;
    Tolva_Vector_3 const xAttackerAt = pxAttacker->m_xPosition;
    ZT_Knowledge_Hearing& rxHearing = ZT_Knowledge_Hearing::Get();
    // The last argument is the squared distance between attacker and vehicle: 30 units apart gives
    // 900.
    rxHearing.RegisterSoundInternally(uAttacker, uAttacker, uOwner, xVehicle.xPosition, xAttackerAt, uType, uSoundID, 0.0f,
                                      (xAttackerAt - xVehicle.xPosition).MagnitudeSqd());
    // Only an unflagged hit also feeds the relocation data, with the alert ratio from the
    // knowledge settings. Without a knowledge system there are no settings to read, so this part
    // is skipped.
    if (!bFlag && m_pxKnowledge)
        rxHearing.RegisterSoundWithRelocationData(uOwner, uAttacker, xAttackerAt, uType,
                                                  m_pxKnowledge->GetSettings().GetHearBulletEventAlertRatio(), 0.0f);
}

// -- Destroyed-vehicle barks ----------------------------------------------------------

void ZT_Brain_Vehicle::HandleVehicleDestroyedBark()
{
    using namespace ZT_Brain_Vehicle_Local;
    ZT_Brain_Vehicle_Neighbours& rxNeighbours = ZT_Brain_Vehicle_Neighbours::Get();
    ZT_Brain_Vehicle_Neighbours::Vehicle xVehicle;
    rxNeighbours.GetVehicle(*this, xVehicle);
    // The range is tested before the table is indexed, and the order matters. Type 3 gives
    // category 32, while type 5 holds 0 and stays silent.
    if (xVehicle.iType < 0 || xVehicle.iType >= static_cast<int>(kuBarkVehicleTypes) || kauDestroyedBarks[xVehicle.iType] == 0)
        return;
    unsigned int const uCategory = kauDestroyedBarks[xVehicle.iType];
    Tolva_Vector_3 xFrom = xVehicle.xPosition;
    // The sight lines below end at this shifted point, not at the vehicle's own position.
    xFrom.y -= kfBarkRaise;
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    for (unsigned int u = 0, n = rxTable.GetNumRecords(); u < n; ++u)
    {
        ZT_ProxyEntityData const* const pxEntry = rxTable.GetRecord(u);
        // An entry is considered only if both low flag bits are clear and it has the vehicle's
        // allegiance.
        if (!pxEntry || (pxEntry->m_uFlags & 3u) != 0 || pxEntry->m_uAllegiance != xVehicle.uAllegiance)
            continue;
        Tolva_Vector_3 const xListener = ListenerPosition(*pxEntry);
        Tolva_Vector_3 xDirection = xFrom - xListener;
        float const fDistance = xDirection.Magnitude();
        // Besides limiting the range, the minimum keeps the division below away from a distance of
        // zero.
        if (fDistance <= kfBarkMinDistance || fDistance >= kfBarkMaxDistance)
            continue;
        xDirection = xDirection * (1.0f / fDistance);
        // The line runs from the listener to the vehicle, so a blocked view keeps the listener
        // silent.
        if (!rxNeighbours.IsLineClear(xListener, xDirection, fDistance, pxEntry->m_uGuid))
            continue;
        // Each actor that passes is asked to bark; the loop does not stop at the first.
        if (pxEntry->m_usClassID == kusClassActor)
            rxNeighbours.PlayBark(pxEntry->m_uGuid, uCategory);
    }
}
