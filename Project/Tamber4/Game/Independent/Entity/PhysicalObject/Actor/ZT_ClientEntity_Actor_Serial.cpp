// The client actor's serial (main-thread) update, once a frame after its
// threaded update: the steps in their fixed order, with the small ones this
// class decides (melee bookkeeping and requests, resuscitation timers, the
// traversal continuation, water underfoot, collision groups, ground type,
// tutorials and the first area's control lock). Steps other systems own go
// to them through the frame neighbours.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DefuseHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace ZT_ClientEntity_Actor_Serial_Local
{
namespace
{
typedef ZT_ClientActor_FrameNeighbours::Step Step;
constexpr unsigned int kuStanceIncapacitated = 3;
constexpr unsigned int kuVocalRecover = 13;
constexpr unsigned int kuVocalExertion = 12;
constexpr unsigned int kuFlinchSpeedLayer = 0x6018E200u;
constexpr unsigned int kuAlliesAllegiance = 0xABAAAD87u;
constexpr unsigned int kuRequesterTraversal = 1;
constexpr unsigned short kusMsgUnlinkFromParent = 152;
// The frame whose first client update refitted the actor tree (main thread
// only): the other updates of that frame need not take the tree's lock.
uint32_t g_uTreeFrame = 0;
bool g_bTreeFrameSet = false;
constexpr unsigned int kuGroupMoving = 0x800u;
constexpr unsigned int kuCollideMoving = 0xFFFFF641u;
constexpr unsigned int kuGroupStill = 4u;
constexpr unsigned int kuCollideStill = 0xFFFFF643u;
constexpr unsigned int kuRoleMeleeFlag29 = 1u << 29;
constexpr float kfContinuationLife = 1.0f;

// The first area's in-game-dialogue lock, in the order it is applied.
constexpr unsigned int kauIGDActions[ZT_ClientEntity_Actor::kuIGDLockedActions] = {
    12,  13,  14,  15,  21,  22,  23,  24,  25,  26,  27,  30,  31,  32,  33,  34,  35,  36,  44,  53,  54,  55,  56,  57,
    59,  60,  61,  63,  67,  68,  69,  70,  71,  72,  77,  78,  79,  80,  81,  82,  83,  84,  85,  87,  89,  91,  92,  93,
    94,  95,  100, 113, 114, 115, 116, 117, 118, 119, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134};

// The water checks' own draws (main thread), so they leave the shared
// generator's sequence alone.
Tolva_RandomGenerator g_xWaterRandom;

bool IsFinite(Tolva_Vector_3 const& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace
} // namespace ZT_ClientEntity_Actor_Serial_Local

unsigned int ZT_ClientActor_FrameNeighbours::GetMaterialSurfaceType(unsigned int uMaterialHash)
{
    return Tolva_MaterialResponse_System::GetSurfaceTypeHash(Tolva_MaterialResponse_System::GetMaterialByHashID(uMaterialHash, false));
}

bool ZT_ClientActor_FrameNeighbours::IsMoveInProgress(ZT_ClientEntity_Actor const& rxActor)
{
    unsigned int uMove = 0;
    return rxActor.GetCurrentMoveID(uMove);
}

// The shape's box at the actor's pose against the other body's own box
// about its centre of mass.
bool ZT_ClientActor_FrameNeighbours::IsOverlappingPhysicsHandle(ZT_ClientEntity_Actor const& rxActor, int iHandle)
{
    Tolva_Physics_Object const* const pxBody = rxActor.GetPhysicsObject();
    Tolva_Collision_Object const* const pxShape = pxBody ? pxBody->GetCollisionObject() : nullptr;
    Tolva_Physics_RigidBodyInstance const* const pxOther = iHandle < 0 ? nullptr : Tolva_Physics_RigidBodyInstance::GetInstance(iHandle);
    if (!pxShape || !pxOther)
        return false;
    Tolva_AMatrix3x3 const xRows = Tolva_AMatrix3x3::FromMatrix3x3(rxActor.GetCurrentOrientation());
    Tolva_OBB const xOwn = Tolva_OBB::FromBoundingBox(pxShape->GetBoundingBox(), Tolva_AVector3(rxActor.GetCurrentPosition()), xRows);
    Tolva_OBB xOther;
    xOther.halfExtents = pxOther->GetHalfExtents();
    xOther.centre = pxOther->GetCentreOfMass();
    for (int i = 0; i < 3; ++i)
        xOther.axes[i] = pxOther->GetOrientation().row[i];
    return xOwn.Intersects(xOther);
}

void ZT_ClientActor_FrameNeighbours::SendStatisticsEvent(ZT_ClientEntity_Actor&, unsigned int uEvent) { Shared_StatTracker::HandleEvent(uEvent, 1); }

bool ZT_ClientActor_FrameNeighbours::IsPlayingDialogue(ZT_ClientEntity_Actor const& rxActor) { return rxActor.IsPlayingDialogue(0); }

unsigned int const* ZT_ClientEntity_Actor::GetIGDLockedActions() { return ZT_ClientEntity_Actor_Serial_Local::kauIGDActions; }

void ZT_ClientEntity_Actor::Update()
{
    using namespace ZT_ClientEntity_Actor_Serial_Local;
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    float const fDt = Tolva_Timers::GetGameTime();
    if (m_pxCarriedLayerHandler)
        Tolva_Animation_Layer_System::AddToUpdateList(m_pxCarriedLayerHandler);
    UpdateMovementSpeedEventsAndOther();
    rxNeighbours.RunStep(*this, Step::HeavyUnitSound);
    rxNeighbours.RunStep(*this, Step::FlagPFX);
    UpdateFlagPFX();
    UpdateDeathState();
    if (IsLocalPlayer())
        LocalPlayerUpdate();
    if (IsPlayer())
        rxNeighbours.RunStep(*this, Step::SpectateOnJoinHUD);
    if (Handler(kHandlerAnimation))
        rxNeighbours.RunStep(*this, Step::Affector);
    rxNeighbours.RunStep(*this, Step::RadioOperatorSound);
    UpdatePendingTraversalContinuation();
    if (ZT_ClientActor_Handler* const pxMoveTests = Handler(kHandlerMoveTests))
    {
        if (auto* const pxHandler = dynamic_cast<ZT_Actor_MoveTestsHandler*>(pxMoveTests))
            pxHandler->UpdateMain();
        rxNeighbours.RunStep(*this, Step::MoveTests);
    }
    // The move tests' traversal update watches the body for drops and falls
    // when it is not in a traversal, falling or landing.
    if (Handler(kHandlerMoveTests) && (m_uTraversalState == 0 || m_uTraversalState == 11 || m_uTraversalState == 12))
        UpdateFalling();
    FlushTraversalReactions();
    UpdateMelee();
    rxNeighbours.RunStep(*this, Step::AnimFlags);
    // The layer handler joins the layer system's update in the base's update.
    CreateSequenceLayerHandler();
    ZT_ClientEntity_PhysicalObject::Update();
    UpdateStanceTimers();
    if (IsPlayer())
    {
        UpdateAimstateTransitions();
        rxNeighbours.UpdateRig(*this, fDt);
        rxNeighbours.RunStep(*this, Step::PlayerCarryBody);
        UpdatePlayerCarryBody();
        UpdatePlayerCarryingBody();
    }
    else if (IsEntityActive())
    {
        // The NPC rig reads its server half and other handlers' state and is
        // read by the brain's look direction: it moves here, on the main
        // thread, rather than among the workers' threaded updates.
        rxNeighbours.UpdateRig(*this, fDt);
    }
    rxNeighbours.RunStep(*this, Step::CollectLevelItems);
    if (IsLocalPlayer())
        UpdateCollectLevelItems();
    if (ZT_Actor_HeartRateHandler* const pxHeartRate = GetHeartRateHandler())
        pxHeartRate->Update();
    if (Handler(kHandlerGhostImage))
        rxNeighbours.RunStep(*this, Step::GhostImage);
    rxNeighbours.RunStep(*this, Step::VocalEffectState);
    UpdateResuscitation();
    if (m_uInteractState == 9 || m_uInteractState == 10)
        UpdateCrateUse();
    // A body lying still, out of water, silent and with no move costs
    // nothing more until something adds it back.
    if (GetHealth() <= 0.0f && IsRagdollNow() && !IsLocalPlayer() && !rxNeighbours.IsPlayingDialogue(*this) && !CouldRagdollLandInWater() &&
        !rxNeighbours.IsMoveInProgress(*this))
        RemoveFromUpdateableList();
    rxNeighbours.RunStep(*this, Step::FakeFireEffect);
    UpdateWalkThrough();
    if (m_uVehicleType != kuNoVehicle && m_uPassengerType != kuNoVehicle && GetParentGuid() != kuNoGuid && rxNeighbours.IsReleaseFlagRaised(*this))
    {
        if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgUnlinkFromParent, 0, GetClassID(), nullptr))
        {
            pxMessage->bGuaranteed = true;
            pxMessage->uEntityGuid = GetGuid();
            Send(pxMessage, GetGuid());
        }
    }
    UpdateTraversalStopTimer();
    if (IsAIActor() && !Tolva_Network::GetProjectServerMessageHandler() && GetAllegianceID() == kuAlliesAllegiance)
    {
        m_pxPhysicsObject = m_pxPhysicsHandler ? m_pxPhysicsHandler->GetPhysicsObject() : nullptr;
        UpdateCollisionGroups(m_pxPhysicsObject, m_uMovementSpeed != 0);
    }
    if (IsPlayer())
    {
        unsigned int const uState = m_uTraversalState;
        if (uState == 1 || uState == 4 || uState == 6 || uState == 18 || uState == 19 || (uState == 2 && m_uMovementSpeed >= 1))
        {
            rxNeighbours.RunStep(*this, Step::LegsDangling);
            ZT_Actor_MoveTestsHandler::UpdateLegsDangling(*this);
        }
    }
    if (IsLocalPlayer() && m_uStance == kuStanceIncapacitated && !m_bIncapacitatedWeapon)
        rxNeighbours.RunStep(*this, Step::IncapacitatedWeaponSwap);
    m_bInFlagZone = false;
    if (IsLocalPlayer())
        rxNeighbours.RunStep(*this, Step::FlagZoneNotice);

    // What the carried body's workers read next frame (the server half's
    // are set aside before the workers' entity step, SetAsideAllServerFacts).
    m_bCarryMarkerValid = (m_uStateFlags & kuStateCarryingBody) &&
                          GetWorldSpaceMarkerPoint(kuMarkerCarried, &m_xCarryMarkerPosition, &m_xCarryMarkerOrientation) &&
                          IsFinite(m_xCarryMarkerPosition) && Tolva_IsFinite(m_xCarryMarkerOrientation);
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    if (!g_bTreeFrameSet || g_uTreeFrame != uFrame || HasListChanged())
    {
        GetActorBVH();
        g_uTreeFrame = uFrame;
        g_bTreeFrameSet = true;
    }
}

void ZT_ClientEntity_Actor::LocalPlayerUpdate()
{
    using namespace ZT_ClientEntity_Actor_Serial_Local;
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    UpdatePickups();
    if (ZT_ClientActor_Handler* const pxHUD = Handler(kHandlerHUD))
    {
        if (ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::Of(pxHUD))
            pxHandler->Update();
        rxNeighbours.RunStep(*this, Step::HUD);
    }
    if (m_pxPhysicsHandler)
        rxNeighbours.RunStep(*this, Step::GroundCheck);
    if (ZT_ClientActor_Handler* const pxDefuse = Handler(kHandlerDefuse))
    {
        rxNeighbours.RunStep(*this, Step::Defuse);
        if (ZT_ClientActor_DefuseHandler* const pxHandler = ZT_ClientActor_DefuseHandler::Of(pxDefuse))
            pxHandler->GetSystem().Update();
    }
    if (m_uInteractState == 2)
    {
        rxNeighbours.RunStep(*this, Step::CorpseSearch);
        UpdateCorpseSearch();
    }
    if (m_bSettingBoobyTrap)
    {
        rxNeighbours.RunStep(*this, Step::CorpseBoobyTrap);
        UpdateCorpseBoobyTrap();
    }
    if (m_uSnuffBoxGuid != kuNoGuid)
        UpdateSnuffboxUse();
    rxNeighbours.RunStep(*this, Step::ProcessInput);
    rxNeighbours.RunStep(*this, Step::SoundPresets);
    rxNeighbours.RunStep(*this, Step::SoundInteractions);
    rxNeighbours.RunStep(*this, Step::AuralMode);
    rxNeighbours.RunStep(*this, Step::LowHealthSound);
    CheckAllPlayersForDeadOrIncapacitated();
    rxNeighbours.RunStep(*this, Step::ForceBones);
    UpdateTutorials();
    CheckIGDControls();
}

void ZT_ClientEntity_Actor::UpdateMovementSpeedEventsAndOther()
{
    using namespace ZT_ClientEntity_Actor_Serial_Local;
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    if (Handler(kHandlerHeartRate))
    {
        if (rxNeighbours.CanUseEmptyLung(*this))
            rxNeighbours.TriggerVocalEvent(*this, kuVocalRecover);
        else if (m_uMovementSpeed >= 1 && !rxNeighbours.IsAimingThroughScope(*this))
            rxNeighbours.TriggerVocalEvent(*this, kuVocalExertion);
    }
    if (!(m_uRoleFlags & kuRoleSpeedChanged))
        return;
    SetRoleFlag(kuRoleSpeedChanged, false);
    if (m_uMovementSpeed >= 1 && rxNeighbours.IsFlinchPlaying(*this))
        rxNeighbours.StopFlinchLayer(*this, kuFlinchSpeedLayer);
    rxNeighbours.RunStep(*this, Step::FlagAnims);
    UpdateFlagAnims();
}

// -------------------------------------------------------------------------
// Melee.

void ZT_ClientActor_FrameNeighbours::EndMeleeKillCamera(ZT_ClientEntity_Actor&)
{
    if (!ZT_Melee_Kill_Camera::IsRunScriptOnly() || ZT_Melee_Kill_Camera::GetInitialMeleeType() == ZT_Melee_Kill_Camera::kiTypeNone)
        return;
    ZT_Player* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
    if (ZT_Camera_Handler* const pxHandler = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr)
        pxHandler->GetMeleeKillCamera().End();
}

void ZT_ClientEntity_Actor::UpdateMelee()
{
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    if (m_uMeleeTarget == kuNoGuid)
    {
        if (IsLocalPlayer())
            rxNeighbours.EndMeleeKillCamera(*this);
        m_fMeleeCooldown = std::fmin(std::fmax(m_fMeleeCooldown - Tolva_Timers::GetGameTime(), 0.0f), kfMeleeCooldownTime);
    }
    else
    {
        switch (m_uPendingMeleeEvent)
        {
        case 3:
            if (ZT_ClientEntity_Actor* const pxTarget = FindActor(m_uMeleeTarget))
                rxNeighbours.HandleMeleeHit(*this, *pxTarget);
            break;
        case 2:
            rxNeighbours.AddMeleeAttachment(*this);
            break;
        case 1:
            rxNeighbours.RemoveMeleeAttachment(*this);
            break;
        default:
            break;
        }
    }
    if (m_uMeleeAttacker != kuNoGuid && rxNeighbours.IsReleaseFlagRaised(*this))
        rxNeighbours.DropCurrentItem(*this);
    m_uPendingMeleeEvent = 0;
}

void ZT_ClientEntity_Actor::SendRequestMelee(unsigned int uTargetGuid)
{
    using namespace ZT_ClientEntity_Actor_Serial_Local;
    if (m_bMeleeRequestPending || m_uMeleeTarget != kuNoGuid)
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgRequestMelee, kuRequestMeleeBytes, GetClassID(), nullptr);
    if (!pxMessage || !pxMessage->pData || pxMessage->uDataSize < kuRequestMeleeBytes)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        m_bMeleeRequestPending = false;
        return;
    }
    unsigned char* const pucData = static_cast<unsigned char*>(pxMessage->pData);
    std::memset(pucData, 0, kuRequestMeleeBytes);
    unsigned int const uState = m_uTraversalState;
    unsigned int const uFlag29 = (m_uRoleFlags & kuRoleMeleeFlag29) ? 1u : 0u;
    std::memcpy(pucData + 0, &uTargetGuid, 4);
    std::memcpy(pucData + 4, &uState, 4);
    std::memcpy(pucData + 8, &uFlag29, 4);
    float fKept = 0.0f;
    Tolva_Vector_3 xKept;
    if (ZT_ClientActor_FrameNeighbours::Get().GetLastMeleeTest(*this, fKept, xKept))
    {
        float const afPosition[3] = {xKept.x, xKept.y, xKept.z};
        std::memcpy(pucData + 12, &fKept, 4);
        std::memcpy(pucData + 16, afPosition, 12);
    }
    pxMessage->bGuaranteed = true;
    pxMessage->uEntityGuid = GetGuid();
    m_bMeleeRequestPending = true;
    Send(pxMessage, GetGuid());
}

// -------------------------------------------------------------------------
// Resuscitation and the traversal continuation.

void ZT_ClientEntity_Actor::UpdateResuscitation()
{
    using namespace ZT_ClientEntity_Actor_Serial_Local;
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    float const fDt = Tolva_Timers::GetGameTime();
    if (m_uStateFlags & kuStateResuscitating)
        m_fReviveTimer = std::fmax(m_fReviveTimer - fDt, 0.0f);
    else if (m_uStance == kuStanceIncapacitated)
    {
        rxNeighbours.DisableExternalControlPhysics(*this, kuRequesterTraversal, false);
        m_fIncapacitationTimer = std::fmax(m_fIncapacitationTimer - fDt, 0.0f);
        if (!ZT_Settings::s_bIsSinglePlayer && IsLocalPlayer() && m_bIncapacitatedWeapon && m_iIncapacitatedSound == -1)
            m_iIncapacitatedSound = rxNeighbours.PlayIncapacitatedLoop(*this);
    }
    else if (m_iIncapacitatedSound != -1)
    {
        rxNeighbours.StopSound(m_iIncapacitatedSound);
        m_iIncapacitatedSound = -1;
    }
    if ((m_uStateFlags & kuStateMessageBit19) && !rxNeighbours.IsMoveInProgress(*this))
        m_uStateFlags &= ~kuStateMessageBit19;
}

void ZT_ClientEntity_Actor::StorePendingTraversalContinuation()
{
    m_bContinuationPending = true;
    m_fContinuationStoredTime = Tolva_Timers::GetLocalScaledTime();
}

void ZT_ClientEntity_Actor::UpdatePendingTraversalContinuation()
{
    using namespace ZT_ClientEntity_Actor_Serial_Local;
    if (!m_bContinuationPending)
        return;
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    if (rxNeighbours.IsContextSequenceInProgress(*this))
    {
        if (rxNeighbours.ApplyTraversalContinuation(*this))
            m_fContinuationAppliedTime = Tolva_Timers::GetServerAbsoluteTime();
        m_bContinuationPending = false;
        return;
    }
    if (Tolva_Timers::GetLocalScaledTime() - m_fContinuationStoredTime > kfContinuationLife)
        m_bContinuationPending = false;
}

// -------------------------------------------------------------------------
// Water underfoot.

bool ZT_ClientEntity_Actor::IsMaterialWater(unsigned int uMaterialHash) const
{
    if (uMaterialHash == 0)
        return false;
    unsigned int const uSurface = ZT_ClientActor_FrameNeighbours::Get().GetMaterialSurfaceType(uMaterialHash);
    return uSurface == kuSurfaceWater || uSurface == kuSurfacePuddle;
}

bool ZT_ClientEntity_Actor::IsMaterialPuddle(unsigned int uMaterialHash) const
{
    return uMaterialHash != 0 && ZT_ClientActor_FrameNeighbours::Get().GetMaterialSurfaceType(uMaterialHash) == kuSurfacePuddle;
}

bool ZT_ClientEntity_Actor::CouldRagdollLandInWater()
{
    using namespace ZT_ClientEntity_Actor_Serial_Local;
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    Tolva_Vector_3 xRagdoll;
    if (!IsRagdollNow() || m_bDeadBodySplashed || !rxNeighbours.GetAwakeRagdollPosition(*this, xRagdoll) || !IsFinite(xRagdoll))
        return false;
    // A thrown body is still flying.
    if (m_fRagdollKeepAlive > 0.0f)
        return true;
    constexpr float kfRayLift = 1.0f;
    constexpr float kfRayLength = 100.0f;
    ZT_ClientActor_FrameNeighbours::RayHit xHit;
    Tolva_Vector_3 const xFrom = xRagdoll - Tolva_Vector_3(0.0f, kfRayLift, 0.0f);
    return rxNeighbours.CastWaterRay(*this, xFrom, xFrom + Tolva_Vector_3(0.0f, kfRayLength, 0.0f), xHit) && IsMaterialWater(xHit.uMaterial);
}

void ZT_ClientEntity_Actor::UpdateWalkThrough_ThreadedPart()
{
    float const fDt = Tolva_Timers::GetGameTime();
    m_fRagdollKeepAlive = std::fmin(std::fmax(m_fRagdollKeepAlive - fDt, 0.0f), kfRagdollThrownKeepAliveTime);
    m_uWalkThroughFlags |= kuWalkThroughCheck;
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    Tolva_Vector_3 xCamera;
    bool const bFar = !rxNeighbours.GetCameraPosition(xCamera) ||
                      !((GetCurrentPosition() - xCamera).MagnitudeSqd() <= kfWaterProbeRange * kfWaterProbeRange);
    if (bFar && !CouldRagdollLandInWater())
    {
        m_uWalkThroughFlags &= ~kuWalkThroughCheck;
        return;
    }
    m_uWalkThroughFlags &= ~kuWalkThroughDeadMoving;
    if (GetHealth() > 0.0f)
        return;
    Tolva_Vector_3 xRagdoll;
    Tolva_Vector_3 const xVelocity = GetCurrentVelocity();
    if (rxNeighbours.GetAwakeRagdollPosition(*this, xRagdoll) || xVelocity.MagnitudeSqd() > 0.0f)
        m_uWalkThroughFlags |= kuWalkThroughDeadMoving;
}

void ZT_ClientEntity_Actor::UpdateWalkThrough()
{
    using namespace ZT_ClientEntity_Actor_Serial_Local;
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    float fHeight = 0.0f;
    if (!(m_uWalkThroughFlags & kuWalkThroughCheck) || !rxNeighbours.GetBoundingBoxHeight(*this, fHeight) || !std::isfinite(fHeight))
        return;
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    bool const bDeadMoving = (m_uWalkThroughFlags & kuWalkThroughDeadMoving) != 0;
    if (!bDeadMoving && fNow < m_fNextWaterCheckTime)
        return;
    bool const bAlive = GetHealth() > 0.0f;
    if (bAlive)
        m_bDeadBodySplashed = false;
    else if (m_bDeadBodySplashed && !bDeadMoving)
        return;
    Tolva_Vector_3 const xPosition = GetCurrentPosition();
    Tolva_Vector_3 xAhead(GetCurrentVelocity().x, 0.0f, GetCurrentVelocity().z);
    float const fSpeed = xAhead.Magnitude();
    Tolva_Vector_3 const xPoint = fSpeed > 0.0f && std::isfinite(fSpeed) ? xPosition + xAhead * (1.0f / fSpeed) : xPosition;
    // Heights are Y values growing downward: h above is a smaller Y.
    ZT_ClientActor_FrameNeighbours::RayHit xHit;
    bool const bHit = rxNeighbours.CastWaterRay(*this, xPoint - Tolva_Vector_3(0.0f, fHeight, 0.0f), xPoint - Tolva_Vector_3(0.0f, 0.1f, 0.0f), xHit);
    if (bHit && IsMaterialWater(xHit.uMaterial))
    {
        m_bInWater = true;
        rxNeighbours.RegisterWaterEffect(*this, xHit);
        m_fNextWaterCheckTime = fNow;
        if (!bAlive && !m_bDeadBodySplashed)
        {
            m_bDeadBodySplashed = true;
            rxNeighbours.RegisterSplash(*this, xHit);
            if (!IsMaterialPuddle(xHit.uMaterial))
                rxNeighbours.SendStatisticsEvent(*this, kuStatisticSplash);
        }
        return;
    }
    m_fNextWaterCheckTime = fNow + 0.4f + 0.6f * g_xWaterRandom.GetUnitFloat();
    m_bInWater = false;
}

// -------------------------------------------------------------------------
// Collision groups, ground, tutorials and the first area's lock.

void ZT_ClientEntity_Actor::UpdateCollisionGroups(Tolva_Physics_Object* pxObject, bool bMoving)
{
    using namespace ZT_ClientEntity_Actor_Serial_Local;
    if (!pxObject)
        return;
    if (bMoving)
    {
        pxObject->SetCollisionGroups(kuGroupMoving);
        pxObject->SetCollisionGroupsToCollideWith(kuCollideMoving);
        return;
    }
    if (pxObject->GetCollisionGroups() != kuGroupMoving)
        return;
    // Still: into group 4 once its own box is free there.
    if (!ZT_ClientActor_FrameNeighbours::Get().IsPlaceFreeForGroup4(*this, *pxObject))
        return;
    pxObject->SetCollisionGroups(kuGroupStill);
    pxObject->SetCollisionGroupsToCollideWith(kuCollideStill);
}

void ZT_ClientEntity_Actor::SetGroundType(unsigned int uType)
{
    m_uRoleFlags = (m_uRoleFlags & ~3u) | (uType & 3u);
    if ((uType & 3u) == 1)
        m_uInteractionFlags &= ~kuInteractSpecialGround;
    else if ((uType & 3u) == 2)
        m_uInteractionFlags |= kuInteractSpecialGround;
}

void ZT_ClientEntity_Actor::UpdateTutorials()
{
    ZT_ClientActor_FrameNeighbours& rxNeighbours = ZT_ClientActor_FrameNeighbours::Get();
    if (m_uStateFlags & kuStateBit31)
    {
        rxNeighbours.RequestTutorial(97, false, false);
        rxNeighbours.RequestTutorial(97, true, false);
    }
    if (m_uCoverState == 1 || m_uCoverState == 2 || m_uCoverState == 4 || m_uCoverState == 5)
        rxNeighbours.RequestTutorial(100, false, false);
    if (m_fLastUpdateLightScale > 1.0f)
    {
        rxNeighbours.RequestTutorial(95, false, false);
        rxNeighbours.RequestTutorial(95, true, false);
    }
}

void ZT_ClientEntity_Actor::CheckIGDControls()
{
    using namespace ZT_ClientEntity_Actor_Serial_Local;
    if (Tolva_Network::GetProjectServerMessageHandler() || !ZT_ServerEntity_Actor::IsCachedPlayerInInitialLevelArea() ||
        ZT_Actor_InputHandler::HasCheckedForIGDControlsDisabled())
        return;
    ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_Actor_InputHandler* const pxHandler = pxPlayer ? pxPlayer->GetInputHandler() : nullptr;
    if (!pxHandler)
        return;
    for (unsigned int uAction : kauIGDActions)
        pxHandler->SetControlDisabled(uAction, true);
    ZT_Actor_InputHandler::SetCheckedForIGDControlsDisabled();
}

// -------------------------------------------------------------------------
// Queries.

bool ZT_ClientEntity_Actor::GetCurrentMoveID(unsigned int& ruMoveID) const
{
    Tolva_Movement_System const* const pxSystem = GetMovementSystem();
    Tolva_Move const* const pxMove = pxSystem ? pxSystem->GetCurrentMove() : nullptr;
    if (!pxMove)
        return false;
    ruMoveID = pxMove->GetMoveID();
    return true;
}

bool ZT_ClientEntity_Actor::IsMounting() const
{
    unsigned int uMove = 0;
    if (GetCurrentMoveID(uMove))
        return uMove == kuMoveMount;
    return ZT_ClientActor_FrameNeighbours::Get().IsMountSequenceInProgressOrQueued(*this);
}

bool ZT_ClientEntity_Actor::IsDismounting() const
{
    unsigned int uMove = 0;
    return GetCurrentMoveID(uMove) && uMove == kuMoveDismount;
}

bool ZT_ClientEntity_Actor::IsOnLadder() const
{
    if (m_uTraversalState >= 13 && m_uTraversalState <= 17)
        return true;
    unsigned int uMove = 0;
    return m_uTraversalState == 0 && GetCurrentMoveID(uMove) && uMove == kuMoveLadderOn &&
           ZT_ClientActor_FrameNeighbours::Get().IsContextSequenceInProgress(*this);
}

bool ZT_ClientEntity_Actor::IsOnLedge() const
{
    if (m_uTraversalState == 2 || m_uTraversalState == 4 || m_uTraversalState == 6)
        return true;
    unsigned int uMove = 0;
    return m_uTraversalState == 0 && GetCurrentMoveID(uMove) && (uMove == kuMoveTopToLedge || uMove == kuMoveVaultToLedge) &&
           ZT_ClientActor_FrameNeighbours::Get().IsContextSequenceInProgress(*this);
}

unsigned int ZT_ClientEntity_Actor::GetMultikillBulletCamBlueprint(unsigned int uKills) const
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (!pxBlueprint || uKills < 2)
        return 0;
    return pxBlueprint->GetParameterAsHash(uKills == 2 ? 0xAA0BAE89u : 0x5F359B97u, 0);
}

unsigned int ZT_ClientEntity_Actor::GetMultikillBulletCamSelectorBlueprint(unsigned int uKills) const
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (!pxBlueprint || uKills < 2)
        return 0;
    return pxBlueprint->GetParameterAsHash(uKills == 2 ? 0x797E0E03u : 0x7E19385Du, 0);
}

bool ZT_ClientEntity_Actor::UseInterpolationInExternalControl() const
{
    switch (m_uTraversalState)
    {
    case 0:
    case 3:
    case 5:
    case 7:
    case 9:
    case 15:
    case 21:
    case 22:
    case 23:
        return true;
    case 14:
        return m_iLadderKind != 1;
    default:
        return false;
    }
}

void ZT_ClientEntity_Actor::SetEmergencyIgnorePhysicsHandle(int iHandle)
{
    m_iEmergencyIgnoredHandle = iHandle;
    if (m_pxPhysicsObject)
        m_pxPhysicsObject->SetHandleToIgnore(iHandle);
}

void ZT_ClientEntity_Actor::CheckForEmergencyPhysicsHandleIgnore()
{
    if (m_iEmergencyIgnoredHandle == -1 || ZT_ClientActor_FrameNeighbours::Get().IsOverlappingPhysicsHandle(*this, m_iEmergencyIgnoredHandle))
        return;
    if (m_pxPhysicsObject)
        m_pxPhysicsObject->SetHandleToIgnore(-1);
    m_iEmergencyIgnoredHandle = -1;
}

bool ZT_ClientEntity_Actor::IsNonLethalMelee() const { return ZT_ServerEntity_Actor::IsForcingNonLethalMelee() || m_bNonLethalMelee; }

ZT_Actor_InputHandler* ZT_ClientEntity_Actor::GetInputHandler() const
{
    ZT_Player* const pxPlayer = IsLocalPlayer() ? ZT_Game_Core::GetLocalPlayer() : nullptr;
    return pxPlayer ? pxPlayer->GetInputHandler() : nullptr;
}

bool ZT_ClientEntity_Actor::IsAimingDownSights(bool) const
{
    ZT_ClientActor_FrameNeighbours::ItemCameraFacts xFacts;
    return ZT_ClientActor_FrameNeighbours::Get().GetItemCameraFacts(*this, xFacts) && (xFacts.iAimingState == 2 || xFacts.iAimingState == 3);
}

bool ZT_ClientEntity_Actor::IsAimingDownSightsWithoutOptical(bool) const
{
    ZT_ClientActor_FrameNeighbours::ItemCameraFacts xFacts;
    return ZT_ClientActor_FrameNeighbours::Get().GetItemCameraFacts(*this, xFacts) && xFacts.iAimingState == 2;
}
