#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"

#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ServerEntity_SearchLight.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Crew.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_SearchLight.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Settings.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System_Vehicle.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"

#include <algorithm>

namespace ZT_Collection_ProxyEntityTable_Local
{
namespace
{
// What a vehicle's brain tells of it: its alert state, its knowledge with
// the dead-body ranges, and whether it is in combat or propagating, aware
// of anything and can see anything. The brain flag stays clear.
void FillVehicleBrainFacts(ZT_ProxyEntityData& rxRecord, ZT_Brain_Vehicle const& rxBrain)
{
    constexpr unsigned int kuAny = ZT_Brain_Vehicle::kuNoGuid;
    rxRecord.m_uAlertState = static_cast<unsigned int>(std::max(rxBrain.GetAlertState(), 0));
    if (ZT_Knowledge_System_Vehicle* const pxKnowledge = rxBrain.GetKnowledgeSystem())
    {
        rxRecord.m_pxKnowledgeSystem = pxKnowledge;
        rxRecord.m_fSeeDeadBodyMax = pxKnowledge->GetSettings().GetMaxVisionSeeDeadBodyRange();
        rxRecord.m_fSeeDeadBodyMaxAlert = pxKnowledge->GetSettings().GetMaxVisionSeeDeadBodyRangeAlert();
    }
    if (rxBrain.IsInCombat(kuAny) || rxBrain.IsPropagating(kuAny))
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagInCombat;
    if (rxBrain.IsAwareOf(kuAny, 0.0f))
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagAware;
    if (rxBrain.CanSee(kuAny, 0.0f))
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagCanSee;
    rxRecord.m_uFlags &= ~ZT_ProxyEntityData::kuFlagBrain;
}
} // namespace
} // namespace ZT_Collection_ProxyEntityTable_Local

void ZT_ProxyEntityData::Reset()
{
    m_uGuid = 999;
    m_usClassID = 0;
    m_uAllegiance = 0;
    m_uSquadGuid = 999;
    m_uStance = 2;
    m_uMovementSpeed = 0;
    m_uAlertState = 1;
    m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    m_xOrientation = Tolva_Matrix_3x3();
    m_xBounds.SetEmpty();
    m_xLastKnownPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    m_ucLKPState = 0;
    m_uStanceAtDetection = 4;
    m_xPrimaryMarkerPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    m_xPrimaryMarkerOrientation = Tolva_Matrix_3x3();
    m_xSecondMarkerPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    m_xSecondMarkerOrientation = Tolva_Matrix_3x3();
    m_xChestPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    for (Viewpoint& rxViewpoint : m_axViewpoints)
        rxViewpoint = Viewpoint{Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false};
    m_xMovementDestination = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    m_uItemCategory = 0;
    m_ucEnemyType = 25;
    m_ucVehicleType = 0;
    m_uNumViewCones = 1;
    m_uNumWeaponLines = 1;
    m_fLightValue = 1.0f;
    m_fSeeDeadBodyMin = 0.0f;
    m_fSeeDeadBodyMax = 0.0f;
    m_fSeeDeadBodyMaxAlert = 0.0f;
    m_fLastStillTime = -1.0f;
    m_fVisibilityScale = 1.0f;
    m_fSpeedProportion = 0.0f;
    for (unsigned int& ruAiming : m_auAimingPlayers)
        ruAiming = 0;
    m_pxKnowledgeSystem = nullptr;
    m_uFlags = 0;
}

bool ZT_ProxyEntityData::IsAimedAtBy(unsigned int uGuid) const
{
    return uGuid != 0 && std::find(std::begin(m_auAimingPlayers), std::end(m_auAimingPlayers), uGuid) != std::end(m_auAimingPlayers);
}

ZT_Collection_ProxyEntityTable::ZT_Collection_ProxyEntityTable()
    : m_xAllEntities(kuAllMapCapacity), m_xVehicles(kuVehicleMapCapacity)
{
    for (ZT_ProxyEntityData& rxRecord : m_axRecords)
        rxRecord.Reset();
}

ZT_Collection_ProxyEntityTable& ZT_Collection_ProxyEntityTable::Get()
{
    static ZT_Collection_ProxyEntityTable s_xTable;
    return s_xTable;
}

void ZT_Collection_ProxyEntityTable::Reset()
{
    m_xAllEntities.Internal_Reset();
    m_xVehicles.Internal_Reset();
    m_uNumRecords.store(0, std::memory_order_release);
    m_apxActors.clear();
    m_uPlayerFlagsTaken = 0;
    m_uActorCursor.store(0, std::memory_order_relaxed);
}

bool ZT_Collection_ProxyEntityTable::IsPlayer(unsigned int uGuid) const
{
    ZT_ProxyEntityData const* const pxRecord = Find(uGuid);
    if (!pxRecord)
        return false;
    size_t const uIndex = static_cast<size_t>(pxRecord - m_axRecords);
    // A record allocated after the build (main thread, no build running)
    // answers with its own flag.
    return uIndex < m_uPlayerFlagsTaken ? m_abPlayer[uIndex] : pxRecord->IsPlayer();
}

void ZT_Collection_ProxyEntityTable::PreConstruct()
{
    std::vector<ZT_ServerEntity_PhysicalObject const*> apxActive;
    ZT_ServerEntity_Actor::GetList().ForEach([&apxActive](ZT_ServerEntity_Actor const* pxActor) {
        if (pxActor->IsEntityActive())
            apxActive.push_back(pxActor);
    });
    ZT_ServerEntity_Vehicle::GetList().ForEach([&apxActive](ZT_ServerEntity_Vehicle const* pxVehicle) {
        if (pxVehicle->IsEntityActive())
            apxActive.push_back(pxVehicle);
    });
    ZT_ServerEntity_SearchLight::GetList().ForEach([&apxActive](ZT_ServerEntity_SearchLight const* pxLight) {
        if (pxLight->IsEntityActive())
            apxActive.push_back(pxLight);
    });
    PreConstruct(apxActive.data(), static_cast<unsigned int>(apxActive.size()));
}

void ZT_Collection_ProxyEntityTable::PreConstruct(ZT_ServerEntity_PhysicalObject const* const* ppxEntities, unsigned int uCount)
{
    Reset();
    CollectPlayerActors();
    m_apxActors.assign(ppxEntities, ppxEntities + uCount);
    // Every collected entity up to the limit gets the record of its
    // position: the count is known before any is filled, and so is the guid
    // map, published here so that the threads filling the records never meet
    // on its lock.
    unsigned int const uRecords = std::min(uCount, kuMaxRecords);
    m_uNumRecords.store(uRecords, std::memory_order_release);
    m_uPlayerFlagsTaken = uRecords;
    unsigned int auGuids[kuPublishRun];
    ZT_ProxyEntityData* apxRecords[kuPublishRun];
    for (unsigned int uFirst = 0; uFirst < uRecords; uFirst += kuPublishRun)
    {
        unsigned int const uRun = std::min(kuPublishRun, uRecords - uFirst);
        for (unsigned int u = 0; u < uRun; ++u)
        {
            auGuids[u] = m_apxActors[uFirst + u]->GetGuid();
            apxRecords[u] = &m_axRecords[uFirst + u];
            m_abPlayer[uFirst + u] = m_apxActors[uFirst + u]->IsPlayer();
        }
        m_xAllEntities.InsertRun(auGuids, apxRecords, uRun);
        for (unsigned int u = 0; u < uRun; ++u)
            if (ZT_ServerEntity_Vehicle::IsAVehicle(m_apxActors[uFirst + u]->GetClassID()))
                m_xVehicles.Insert(auGuids[u], apxRecords[u]);
    }
}

void ZT_Collection_ProxyEntityTable::CollectPlayerActors()
{
    m_auPlayerActors.clear();
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true); xIt.GetCurrent(); xIt.Next())
    {
        unsigned int const uPuppet = xIt.GetCurrent()->GetPuppetGuid();
        if (uPuppet != TOLVA_GUID_NONE && uPuppet != 999)
            m_auPlayerActors.push_back(uPuppet);
    }
}

// The players' actors the AI actor's brain takes to be aiming at it, the
// first four in the player infos' order.
void ZT_Collection_ProxyEntityTable::FillAimingPlayers(ZT_ProxyEntityData& rxRecord, ZT_ServerEntity_Actor const& rxActor) const
{
    Kovo_Project_Brain const* const pxBrain = dynamic_cast<Kovo_Project_Brain const*>(rxActor.GetBrain());
    if (!pxBrain)
        return;
    unsigned int uSlot = 0;
    for (unsigned int const uPlayer : m_auPlayerActors)
    {
        if (uSlot == ZT_ProxyEntityData::kuNumAimingPlayers)
            break;
        if (pxBrain->IsBeingAimedAtByThreat(uPlayer))
            rxRecord.m_auAimingPlayers[uSlot++] = uPlayer;
    }
}

ZT_ProxyEntityData* ZT_Collection_ProxyEntityTable::AllocateProxyEntityData()
{
    unsigned int const uIndex = m_uNumRecords.load(std::memory_order_relaxed);
    if (uIndex >= kuMaxRecords)
        return nullptr;
    m_axRecords[uIndex].Reset();
    m_uNumRecords.store(uIndex + 1, std::memory_order_release);
    return &m_axRecords[uIndex];
}

void ZT_Collection_ProxyEntityTable::Construct()
{
    // Records are claimed a run at a time, so threads meet on the cursor
    // once a run rather than once a record; the guid map is already made.
    unsigned int const uEnd = m_uNumRecords.load(std::memory_order_acquire);
    for (;;)
    {
        unsigned int const uFirst = m_uActorCursor.fetch_add(kuConstructRun, std::memory_order_relaxed);
        if (uFirst >= uEnd)
            return;
        unsigned int const uLast = std::min(uFirst + kuConstructRun, uEnd);
        for (unsigned int u = uFirst; u < uLast; ++u)
        {
            ZT_ProxyEntityData& rxRecord = m_axRecords[u];
            rxRecord.Reset();
            Fill(rxRecord, *m_apxActors[u]);
            if (ZT_Knowledge_Vision::ShouldUpdateProxyEntity(rxRecord))
                rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagVisionUpdate;
        }
    }
}

void ZT_Collection_ProxyEntityTable::Fill(ZT_ProxyEntityData& rxRecord, ZT_ServerEntity_PhysicalObject const& rxEntity) const
{
    rxRecord.m_uGuid = rxEntity.GetGuid();
    rxRecord.m_usClassID = rxEntity.GetClassID();
    rxRecord.m_uAllegiance = rxEntity.GetAllegianceID();
    if (rxEntity.GetHealth() <= 0.0f)
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagDead;
    if (rxEntity.IsPlayer())
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagPlayer;
    rxRecord.m_xPosition = rxEntity.GetPosition();
    rxRecord.m_xOrientation = rxEntity.GetOrientation();
    rxRecord.m_uNumViewCones = 1;
    rxRecord.m_fSeeDeadBodyMax = kfDefaultSeeDeadBodyRange;
    rxRecord.m_fSeeDeadBodyMaxAlert = kfDefaultSeeDeadBodyRange;
    if (rxEntity.GetClassID() == ZT_ServerEntity_Actor::kusClassID)
    {
        ZT_ServerEntity_Actor const& rxActor = static_cast<ZT_ServerEntity_Actor const&>(rxEntity);
        FillActor(rxRecord, rxActor);
        if (!rxActor.IsPlayer())
            FillAimingPlayers(rxRecord, rxActor);
    }
    else if (ZT_ServerEntity_Vehicle::IsAVehicle(rxEntity.GetClassID()))
        if (ZT_ServerEntity_Vehicle const* const pxVehicle = dynamic_cast<ZT_ServerEntity_Vehicle const*>(&rxEntity))
            FillVehicle(rxRecord, *pxVehicle);
    if (rxEntity.GetClassID() == ZT_ServerEntity_SearchLight::kusClassID)
        if (ZT_ServerEntity_SearchLight const* const pxLight = dynamic_cast<ZT_ServerEntity_SearchLight const*>(&rxEntity))
            FillSearchLight(rxRecord, *pxLight);
}

// A search light: an observer whose view is its beam, seen from the beam
// marker (the light's own place and orientation without one). Its brain
// tells what it knows; it sees dead bodies in a band either side of where
// its beam meets the world. A shot-out lamp sees nothing: its record is
// dead whatever its health.
void ZT_Collection_ProxyEntityTable::FillSearchLight(ZT_ProxyEntityData& rxRecord, ZT_ServerEntity_SearchLight const& rxLight)
{
    constexpr unsigned int kuAny = ZT_Brain_SearchLight::kuNoGuid;
    if (rxLight.IsShotOut())
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagDead;
    Tolva_Vector_3 xBeamAt;
    Tolva_Matrix_3x3 xBeamOrientation;
    if (!rxLight.GetWorldSpaceMarkerPoint(kuSearchLightBeamMarker, xBeamAt, xBeamOrientation))
    {
        xBeamAt = rxLight.GetPosition();
        xBeamOrientation = rxLight.GetOrientation();
    }
    rxRecord.m_xOrientation = xBeamOrientation;
    rxRecord.m_axViewpoints[0] = ZT_ProxyEntityData::Viewpoint{xBeamAt, xBeamOrientation, true};
    rxRecord.m_uNumViewCones = 1;
    rxRecord.m_uNumWeaponLines = 0;
    rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagObserver | ZT_ProxyEntityData::kuFlagBrain;
    if (rxLight.GetOperatorGuid() != ZT_ServerEntity_SearchLight::kuNoGuid)
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagOccupied;
    float fRange = kfDefaultSeeDeadBodyRange;
    if (ZT_Brain_SearchLight const* const pxBrain = dynamic_cast<ZT_Brain_SearchLight const*>(rxLight.GetBrain()))
    {
        if (ZT_Knowledge_System_SearchLight* const pxKnowledge = pxBrain->GetKnowledgeSystem())
        {
            rxRecord.m_pxKnowledgeSystem = pxKnowledge;
            fRange = pxKnowledge->GetSettings().GetMaxVisionSeeDeadBodyRange();
            rxRecord.m_fSeeDeadBodyMaxAlert = pxKnowledge->GetSettings().GetMaxVisionSeeDeadBodyRangeAlert();
        }
        if (pxBrain->IsInCombat(kuAny) || pxBrain->IsPropagating(kuAny))
            rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagInCombat;
        if (pxBrain->IsAwareOf(kuAny, 0.0f))
            rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagAware;
        if (pxBrain->CanSee(kuAny, 0.0f))
            rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagCanSee;
    }
    rxRecord.m_fSeeDeadBodyMin = rxLight.GetBeamLength() - 0.5f * fRange;
    rxRecord.m_fSeeDeadBodyMax = rxLight.GetBeamLength() + 0.5f * fRange;
}

// The vehicle's own facts: its kind, whether it moves, its body's box, its
// view cones and weapon lines; dead is its destroyed state, not its health.
void ZT_Collection_ProxyEntityTable::FillVehicle(ZT_ProxyEntityData& rxRecord, ZT_ServerEntity_Vehicle const& rxVehicle)
{
    using Vehicle = ZT_ServerEntity_Vehicle;
    rxRecord.m_ucVehicleType = static_cast<unsigned char>(rxVehicle.GetVehicleType());
    rxRecord.m_uMovementSpeed = rxVehicle.GetMovementState() != 0 ? 2u : 0u;
    rxRecord.m_uFlags &= ~ZT_ProxyEntityData::kuFlagDead;
    if (rxVehicle.IsDestroyedVehicle())
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagDead;
    Tolva_Bounding_Box xBox;
    if (rxVehicle.GetAABB(xBox))
        rxRecord.m_xBounds = xBox;
    rxVehicle.GetWorldSpaceMarkerPoint(kuVehiclePrimaryMarker, rxRecord.m_xPrimaryMarkerPosition, rxRecord.m_xPrimaryMarkerOrientation);
    rxVehicle.GetWorldSpaceMarkerPoint(kuVehicleSecondMarker, rxRecord.m_xSecondMarkerPosition, rxRecord.m_xSecondMarkerOrientation);
    for (unsigned int u = 0; u < ZT_ProxyEntityData::kuNumViewpoints; ++u)
    {
        unsigned int const uHash = rxVehicle.GetViewpointMarkerHash(u);
        if (uHash == 0)
            continue;
        ZT_ProxyEntityData::Viewpoint& rxViewpoint = rxRecord.m_axViewpoints[u];
        rxVehicle.GetWorldSpaceMarkerPoint(uHash, rxViewpoint.m_xPosition, rxViewpoint.m_xOrientation);
        rxViewpoint.m_bActive = rxVehicle.GetViewpointMarkerActive(u);
    }
    rxRecord.m_uNumViewCones = rxVehicle.GetNumViewCones();
    switch (rxVehicle.GetClassID())
    {
    case Vehicle::kusClassAntiGrav:
    case Vehicle::kusClassHalfTrack:
        rxRecord.m_uNumWeaponLines = 1;
        break;
    case Vehicle::kusClassArmouredCar:
    case Vehicle::kusClassGunEmplacement:
    case Vehicle::kusClassTank:
        rxRecord.m_uNumWeaponLines = 2;
        break;
    default:
        rxRecord.m_uNumWeaponLines = 0;
        break;
    }
    // The kinds that never stop for a threat have no countdown to run out.
    switch (rxVehicle.GetClassID())
    {
    case Vehicle::kusClassGoliath:
    case Vehicle::kusClassGunEmplacement:
    case Vehicle::kusClassTank:
        break;
    default:
        if (rxVehicle.GetSaved().fThreatTimer < 0.0f)
            rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagThreatStopExpired;
        break;
    }
    rxRecord.m_fSpeedProportion = rxVehicle.GetVelocityAsProportionOfMaxVelocity();
    // The crew: a truck is occupied (and an observer) while its driver
    // lives in seat 0, another kind while anyone living rides it.
    bool const bPassengers = ZT_Vehicle_Crew::HasAnyPassengers(rxVehicle);
    if (bPassengers)
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagHasPassengers;
    if (rxVehicle.GetClassID() == Vehicle::kusClassTruck)
    {
        if (rxVehicle.GetPassengerGuid(0) != Vehicle::kuNoGuid && !rxVehicle.IsDriverDead())
            rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagOccupied | ZT_ProxyEntityData::kuFlagObserver;
    }
    else if (bPassengers)
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagOccupied;
    if (ZT_Brain_Vehicle const* const pxBrain = dynamic_cast<ZT_Brain_Vehicle const*>(rxVehicle.GetBrain()))
        ZT_Collection_ProxyEntityTable_Local::FillVehicleBrainFacts(rxRecord, *pxBrain);
}

// The actor's own facts: its squad, its client half's eyes, chest, stance,
// speed and light value, its brain's knowledge, alert state and senses, and
// for players their visibility and the last known position the enemy holds
// of them.
unsigned int ZT_Collection_ProxyEntityTable::ItemCategoryInHand(ZT_ClientEntity_Actor const& rxClient)
{
    ZT_Equipment_Interface const& rxHands = rxClient.GetEquipment(0);
    return rxHands.Exists() ? rxHands.CurrentCategory() : 0u;
}

// Down the sights, with an item whose aiming state shows, or throwing.
bool ZT_Collection_ProxyEntityTable::IsAimingVisibly(ZT_ClientEntity_Actor const& rxClient)
{
    ZT_Equipment_Interface const& rxHands = rxClient.GetEquipment(0);
    return rxHands.Exists() && (rxClient.IsAimingDownSights(false) || rxHands.CurrentAimingStateVisible(false) != 0 ||
                                rxHands.IsCurrentBeingThrown(false, false, true, false));
}

void ZT_Collection_ProxyEntityTable::FillActor(ZT_ProxyEntityData& rxRecord, ZT_ServerEntity_Actor const& rxActor)
{
    rxRecord.m_uSquadGuid = rxActor.GetSquadGuid();
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(rxActor.GetGuid());
    if (pxClient)
    {
        rxRecord.m_fLightValue = pxClient->GetLightValue();
        if (pxClient->GetAnimationHandler())
        {
            rxRecord.m_uItemCategory = ItemCategoryInHand(*pxClient);
            rxRecord.m_uStance = pxClient->GetStance();
            rxRecord.m_uMovementSpeed = pxClient->GetMovementSpeed();
            FillBounds(rxRecord, rxActor);
        }
        // The marker step's eyes and chest; before it has stored any, the
        // approximations from the actor's position and height.
        Tolva_Vector_3 xEyes;
        pxClient->GetEyesPosition(xEyes);
        pxClient->GetChestPosition(rxRecord.m_xChestPosition);
        Tolva_Vector_3 const xZero(0.0f, 0.0f, 0.0f);
        if (xEyes == xZero && rxRecord.m_xChestPosition == xZero)
        {
            xEyes = rxActor.GetPosition();
            ZT_ClientEntity_Actor::GetApproximateEyesPosition(pxClient, rxActor.GetOrientation(), xEyes);
            rxRecord.m_xChestPosition = rxActor.GetPosition();
            ZT_ClientEntity_Actor::GetApproximateChestPosition(pxClient, rxActor.GetOrientation(), rxRecord.m_xChestPosition);
        }
        rxRecord.m_axViewpoints[0] = ZT_ProxyEntityData::Viewpoint{xEyes, rxActor.GetOrientation(), true};
    }
    FillPrimaryMarker(rxRecord, rxActor, pxClient);
    Kovo_Project_Brain const* const pxBrain =
        rxActor.IsPlayer() ? nullptr : dynamic_cast<Kovo_Project_Brain const*>(rxActor.GetBrain());
    if (pxBrain)
    {
        rxRecord.m_uAlertState = pxBrain->GetAnimAlertState();
        if (ZT_Knowledge_System_Actor* const pxKnowledge = pxBrain->GetKnowledgeSystem())
        {
            rxRecord.m_pxKnowledgeSystem = pxKnowledge;
            rxRecord.m_fSeeDeadBodyMax = pxKnowledge->GetSettings().GetMaxVisionSeeDeadBodyRange();
            rxRecord.m_fSeeDeadBodyMaxAlert = pxKnowledge->GetSettings().GetMaxVisionSeeDeadBodyRangeAlert();
        }
    }
    if (rxActor.GetFlags2() & ZT_ServerEntity_Actor::kuFlag2BodyAlertRange)
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagBodyAlertRange;
    if (rxActor.GetMeleeState() != 0)
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagInMelee;
    if (rxActor.IsInVehicleSeat())
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagInVehicle;
    if (!ZT_Settings::GetGameModeRules().IsSurvival())
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagObserver;
    // Whether the actor can be made to react: not dead, a player or riding,
    // not incapacitated, not on a turret, not playing a gamescene's sequence.
    constexpr unsigned int kuNotReactable =
        ZT_ProxyEntityData::kuFlagDead | ZT_ProxyEntityData::kuFlagPlayer | ZT_ProxyEntityData::kuFlagInVehicle;
    if ((rxRecord.m_uFlags & kuNotReactable) == 0 && rxActor.GetCurrentStance() != 3 && rxActor.GetTurretGuid() == 999 &&
        !(pxBrain && pxBrain->IsOnGamescene() && pxBrain->IsPlayingAnimSequence()))
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagReactable;
    rxRecord.m_ucEnemyType = rxActor.GetEnemyType();
    // Players and AI actors with a brain show whether they aim visibly.
    if (pxClient && (rxActor.IsPlayer() || pxBrain) && IsAimingVisibly(*pxClient))
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagAimingVisibly;
    if (rxActor.IsPlayer())
    {
        if (pxClient && !(rxRecord.m_uFlags & ZT_ProxyEntityData::kuFlagAimingVisibly))
            AdjustPlayerChest(rxRecord, *pxClient);
        rxRecord.m_fVisibilityScale = rxActor.GetLightAndStanceVisibilityScaleFactor();
        rxRecord.m_fLastStillTime = rxActor.GetLastIdleTime();
        if (ZT_Knowledge_Vision* const pxVision = ZT_Knowledge_Vision::Find(rxActor.GetGuid()))
        {
            ZT_Knowledge_RelocationData const& rxLKP = pxVision->GetRelocationData();
            rxRecord.m_xLastKnownPosition = rxLKP.m_xRawLKP;
            rxRecord.m_ucLKPState = static_cast<unsigned char>(rxLKP.m_eState);
            rxRecord.m_uStanceAtDetection = static_cast<unsigned int>(rxLKP.m_iTargetStance);
        }
    }
    else if (pxBrain)
    {
        FillBrainFacts(rxRecord, rxActor);
        // An actor running the vehicle-threat reaction is already reacting.
        if (pxBrain->GetReactionMap().GetCurrentReactionID() == Kovo_Project_Brain::kuVehicleThreatReaction)
            rxRecord.m_uFlags &= ~ZT_ProxyEntityData::kuFlagReactable;
    }
}

// The firing marker of the item in hand's shown model, else the same marker
// on the actor's own body; neither leaves the reset values.
void ZT_Collection_ProxyEntityTable::FillPrimaryMarker(ZT_ProxyEntityData& rxRecord, ZT_ServerEntity_Actor const& rxActor,
                                                       ZT_ClientEntity_Actor const* pxClient)
{
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    bool const bFound =
        (pxClient && pxClient->GetEquipment(0).Exists() &&
         pxClient->GetEquipment(0).GetMarkerPositionFromPercept(kuActorPrimaryMarker, xPosition, xOrientation)) ||
        rxActor.GetWorldSpaceMarkerPoint(kuActorPrimaryMarker, xPosition, xOrientation);
    if (!bFound)
        return;
    rxRecord.m_xPrimaryMarkerPosition = xPosition;
    rxRecord.m_xPrimaryMarkerOrientation = xOrientation;
}

// A player aiming at nothing while the AI is at alert state 3 keeps its
// chest lower (up is -y), and at an end of cover (states 1 and 2) shifted
// along the wall, to the one side or the other of its cover normal.
void ZT_Collection_ProxyEntityTable::AdjustPlayerChest(ZT_ProxyEntityData& rxRecord, ZT_ClientEntity_Actor const& rxClient)
{
    if (rxClient.GetAlertState() != kuAlertStateChestLowered)
        return;
    rxRecord.m_xChestPosition.y += kfChestLowering;
    unsigned int const uCover = rxClient.GetCoverState();
    if (uCover != 1 && uCover != 2)
        return;
    Tolva_Vector_3 const& rxNormal = rxClient.GetCoverNormal();
    float const fShift = uCover == 1 ? kfChestCoverShift : -kfChestCoverShift;
    rxRecord.m_xChestPosition += Tolva_Vector_3(rxNormal.z, 0.0f, -rxNormal.x) * fShift;
}

// A dead actor's ragdoll box, a living one's physics object's box.
void ZT_Collection_ProxyEntityTable::FillBounds(ZT_ProxyEntityData& rxRecord, ZT_ServerEntity_Actor const& rxActor)
{
    if (!rxRecord.IsDead())
    {
        if (!rxActor.GetAABB(rxRecord.m_xBounds))
            rxRecord.m_xBounds.SetEmpty();
        return;
    }
    Tolva_Vector_3 xCentre, xHalf;
    if (ZT_PhysicalObject_Neighbours::Get().GetClientAIActorRagdollBox(rxActor.GetGuid(), xCentre, xHalf))
        rxRecord.m_xBounds = Tolva_Bounding_Box(xCentre - xHalf, xCentre + xHalf);
}

// An AI actor's brain: the known state of its best threat's last known
// position, its combat, awareness and sight of anything, and its alert flag.
void ZT_Collection_ProxyEntityTable::FillBrainFacts(ZT_ProxyEntityData& rxRecord, ZT_ServerEntity_Actor const& rxActor)
{
    Kovo_Project_Brain const& rxBrain = static_cast<Kovo_Project_Brain const&>(*rxActor.GetBrain());
    if (ZT_Knowledge_System_Actor* const pxKnowledge = rxBrain.GetKnowledgeSystem())
        rxRecord.m_ucLKPState = static_cast<unsigned char>(rxBrain.GetKnownLKPState(pxKnowledge->GetBestGuid()));
    // Walking a path: its end, and whether the movement has stopped since
    // it was made.
    if (ZT_Behaviour_Movement const* const pxMovement = rxBrain.GetMovementBehaviour(); pxMovement && pxMovement->IsTraversing())
        if (Tolva_Navigation::PathElt const* const pxEnd = pxMovement->GetRoute().GetTail())
        {
            rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagWalkingAPath;
            if (pxMovement->HasStoppedOnce())
                rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagPathFlag;
            rxRecord.m_xMovementDestination = pxEnd->m_xData.m_xPosition;
        }
    Kovo_Project_BrainNeighbours const& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    unsigned int const uGuid = rxActor.GetGuid();
    if (rxNeighbours.IsInCombat(uGuid) || rxNeighbours.HasPropagatingTimer(uGuid))
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagInCombat;
    if (rxNeighbours.IsAware(uGuid))
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagAware;
    if (rxBrain.CanSee(Tolva_GuidAndUserData{}, 0.0f))
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagCanSee;
    if (rxBrain.GetBrainFlags() & Kovo_Project_Brain::kucFlagAlert)
        rxRecord.m_uFlags |= ZT_ProxyEntityData::kuFlagBrain;
}
