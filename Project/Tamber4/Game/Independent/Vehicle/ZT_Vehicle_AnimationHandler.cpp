/*
 * Animates a vehicle: it runs the idle, move, wheel, steering and track clips, tilts and sinks the
 * body as wheels are destroyed, and keeps effects on their markers. Initialise sets up the
 * animation and the tilt amounts, UpdateSkin then builds controllers, bone modifiers and effects
 * from the blueprint, and Update advances them from the vehicle's state. Effect changes are only
 * queued by the request methods; FlushEffects carries them out in order. The bone modifiers share
 * one ground frame held here. Shutdown and the destroyed message both take down controllers,
 * modifiers and effects.
 */
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_AnimationHandler.h"

#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_BoneDataModifier.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace ZT_Vehicle_AnimationHandler_Local
{
namespace
{
using Controller = Tolva_AnimationController_Animation;
// Radians per degree: 60 degrees become about 1.047.
constexpr float kfDegrees = 0.017453292f;
constexpr float kfDefaultMaxSteering = 60.0f;
constexpr float kfTweenDefault = 0.2f;
constexpr unsigned int kuTweenFlags = 7;
constexpr unsigned int kuTrackTextureSequence = 1;
// Used as the reserved size of the queue and as the limit past which UpdatePFX holds back moves.
// It is no hard cap: other requests are still added and the vector grows.
constexpr unsigned int kuMaxEffectRequests = 64;

float Clamp(float f, float fLow, float fHigh) { return f < fLow ? fLow : (f > fHigh ? fHigh : f); }
// Adds the flags up as 0 or 1 each, so Count(true, false, true) is 2.
unsigned int Count(bool a, bool b, bool c = false) { return static_cast<unsigned int>(a) + b + c; }
} // namespace
} // namespace ZT_Vehicle_AnimationHandler_Local

// The vehicle is held by reference and must outlive the handler.
ZT_Vehicle_AnimationHandler::ZT_Vehicle_AnimationHandler(ZT_ClientEntity_Vehicle& rxVehicle)
    : m_rxVehicle(rxVehicle), m_uVehicleGuid(rxVehicle.GetGuid())
{
    m_axEffectRequests.reserve(ZT_Vehicle_AnimationHandler_Local::kuMaxEffectRequests);
}

ZT_Vehicle_AnimationHandler::~ZT_Vehicle_AnimationHandler()
{
    // Modifiers unlink themselves from the animation; the owned animation goes after them.
    m_pxSingleWheelGroup.reset();
    for (auto& rpxModifier : m_apxSingleWheels)
        rpxModifier.reset();
    for (auto& rpxModifier : m_apxTrackModifiers)
        rpxModifier.reset();
    // If the render instance holds this same animation, it is left to that owner; otherwise the
    // unique_ptr would delete an object still in use there.
    if (m_pxOwnedAnimation && m_rxVehicle.GetRenderInstance().GetAnimation() == m_pxOwnedAnimation.get())
        m_pxOwnedAnimation.release();
}

// Frame time slowed or stopped with the game: 0.02 at a time scale of 0.5 gives 0.01, and a scale
// of 0 freezes the tilt.
float ZT_Vehicle_AnimationHandler::FrameStep() { return Tolva_Timers::GetFrameTime() * Tolva_Timers::GetGameTimeScale(); }

Tolva_Blueprint const* ZT_Vehicle_AnimationHandler::GetBlueprint() const { return m_rxVehicle.GetBlueprint(); }

// Guards Initialise and Update only. The take-down methods do not ask, so they still work while
// entities are being destroyed.
bool ZT_Vehicle_AnimationHandler::IsLive() const { return !m_rxVehicle.IsDestroyed() && !Tolva_Entity_System::IsCurrentlyDestroyingAllEntities(); }

// -- Creation -----------------------------------------------------------------------

void ZT_Vehicle_AnimationHandler::Initialise()
{
    using namespace ZT_Vehicle_AnimationHandler_Local;
    if (!IsLive())
        return;
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    m_uModelHash = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamSkin, 0) : 0;
    // An animation that is already set is kept. A new one is made even without a blueprint, with
    // model hash 0 and no skin.
    if (!m_pxAnimation)
    {
        m_pxOwnedAnimation.reset(new (std::nothrow) Tolva_Animation(m_uModelHash, m_rxVehicle.GetCurrentPosition(), m_rxVehicle.GetCurrentOrientation()));
        m_pxAnimation = m_pxOwnedAnimation.get();
        if (m_pxAnimation)
        {
            m_pxAnimation->SetOwnerGuid(m_uVehicleGuid);
            if (Tolva_Hierarchy_Skin* const pxSkin = m_uModelHash != 0 ? Tolva_Animation_System::GetSkin(m_uModelHash) : nullptr)
            {
                // The skin goes in before the handover. Afterwards m_pxAnimation is a plain
                // pointer to an object the render instance owns; without a skin there is no
                // handover and m_pxOwnedAnimation keeps it.
                m_pxAnimation->SetSkinSlot(0, pxSkin);
                // The vehicle's render instance takes it over from here.
                m_rxVehicle.GetRenderInstance().SetAnimationPointer(m_pxOwnedAnimation.release());
            }
        }
    }
    if (!pxBlueprint)
        return;
    // Pitch and roll are in radians, as they are later added to angles from atan2 and asin.
    m_fTotalPitch = pxBlueprint->GetParameterAsFloat(kuParamTotalPitch, 0.04f);
    m_fTotalRoll = pxBlueprint->GetParameterAsFloat(kuParamTotalRoll, 0.04f);
    m_fTotalSink = pxBlueprint->GetParameterAsFloat(kuParamTotalSink, 0.2f);
    float const fHalfRangeDegrees = pxBlueprint->GetParameterAsFloat(kuParamTurretHalfRange, 0.0f);
    m_fTurretAngleOffset = pxBlueprint->GetParameterAsFloat(kuParamTurretAngleOffset, 0.0f) * kfDegrees;
    m_fTurretHalfRange = fHalfRangeDegrees * kfDegrees;
    // Half the share of the range that lies beyond the limit: a half range of 90 and a limit of 60
    // give 30 / 90 * 0.5, about 0.167. A missing limit equals the half range and gives 0. The test
    // keeps a zero range from being divided by.
    if (m_fTurretHalfRange != 0.0f)
        m_fTurretLimitRatio =
            (m_fTurretHalfRange - pxBlueprint->GetParameterAsFloat(kuParamTurretLimit, fHalfRangeDegrees) * kfDegrees) / m_fTurretHalfRange * 0.5f;

    // Each end and each side shares its total among its own wheels; one with no wheels skips the
    // division. With a total of 0.04 and two front wheels each is worth 0.02, and if one was
    // already gone on creation the front pitch starts at 0.02 rather than growing to it.
    if (unsigned int const uFront = m_rxVehicle.GetNumFrontWheels())
    {
        m_fPitchPerFrontWheel = m_fTotalPitch / static_cast<float>(uFront);
        m_fFrontPitch = m_fPitchPerFrontWheel * static_cast<float>(GetNumAlreadyDestroyedFrontWheels());
    }
    if (unsigned int const uBack = m_rxVehicle.GetNumBackWheels())
    {
        m_fPitchPerBackWheel = m_fTotalPitch / static_cast<float>(uBack);
        m_fBackPitch = m_fPitchPerBackWheel * static_cast<float>(GetNumAlreadyDestroyedBackWheels());
    }
    if (unsigned int const uLeft = m_rxVehicle.GetNumLeftWheels())
    {
        m_fRollPerLeftWheel = m_fTotalRoll / static_cast<float>(uLeft);
        m_fLeftRoll = m_fRollPerLeftWheel * static_cast<float>(GetNumAlreadyDestroyedLeftWheels());
    }
    if (unsigned int const uRight = m_rxVehicle.GetNumRightWheels())
    {
        m_fRollPerRightWheel = m_fTotalRoll / static_cast<float>(uRight);
        m_fRightRoll = m_fRollPerRightWheel * static_cast<float>(GetNumAlreadyDestroyedRightWheels());
    }
    if (unsigned int const uAll = m_rxVehicle.GetNumWheels())
    {
        m_fSinkPerWheel = m_fTotalSink / static_cast<float>(uAll);
        m_fSink = m_fSinkPerWheel * static_cast<float>(GetNumAlreadyDestroyedWheels());
    }
}

// Takes charge of pxBlend whatever happens: it goes to the new controller or is deleted here, so
// callers must not delete it. A null pxOn means the vehicle's own animation. Returns null for a
// missing animation, blend or clip.
Tolva_AnimationController_Animation* ZT_Vehicle_AnimationHandler::CreateController(unsigned int uFlags, unsigned int uLayer, unsigned int uClip,
                                                                                   Tolva_AnimationBlend* pxBlend, Tolva_Animation* pxOn)
{
    Tolva_Animation* const pxAnimation = pxOn ? pxOn : m_pxAnimation;
    Tolva_AnimationController_Animation* const pxController =
        pxAnimation && pxBlend && uClip != 0
            ? pxAnimation->GetControllerData().CreateControllerAnimation(uFlags, uLayer, uClip, pxBlend, nullptr, pxAnimation)
            : nullptr;
    if (!pxController)
        delete pxBlend;
    return pxController;
}

Tolva_AnimationController_Animation* ZT_Vehicle_AnimationHandler::CreatePlainController(unsigned int uFlags, unsigned int uLayer,
                                                                                        unsigned int uClip, int iState, Tolva_Animation* pxOn)
{
    // A clip the blueprint does not name ends here, before a blend is allocated. The null result
    // is stored by the callers, and their updates skip it.
    if (uClip == 0)
        return nullptr;
    Tolva_AnimationController_Animation* const pxController =
        CreateController(uFlags, uLayer, uClip, new (std::nothrow) Tolva_AnimationBlend(1.0f), pxOn);
    if (pxController)
        pxController->ChangeState(iState);
    return pxController;
}

void ZT_Vehicle_AnimationHandler::DestroyController(Tolva_AnimationController_Animation*& rpxController, Tolva_Animation* pxOn)
{
    Tolva_Animation* const pxAnimation = pxOn ? pxOn : m_pxAnimation;
    // Destruction goes by ID, so it happens only if that ID leads back to this very controller.
    // The caller's pointer is cleared in either case.
    if (rpxController && pxAnimation && pxAnimation->GetControllerData().FindController(rpxController->GetID()) == rpxController)
        pxAnimation->GetControllerData().DestroyController(rpxController->GetID());
    rpxController = nullptr;
}

std::unique_ptr<ZT_Vehicle_BoneDataModifier_Tracks> ZT_Vehicle_AnimationHandler::MakeTracksModifier(Tolva_Animation* pxOn, bool bListed)
{
    auto pxTracks = std::make_unique<ZT_Vehicle_BoneDataModifier_Tracks>(m_rxVehicle, pxOn, bListed);
    // All of the vehicle's modifiers read the one frame the handler makes.
    m_xGroundFrame = ZT_Vehicle_BoneDataModifier::MakeGroundFrame(m_rxVehicle);
    // The modifier gets the address of the member, not a copy: later updates reach it without
    // another call, and it must not outlive the handler.
    pxTracks->FollowGroundFrame(&m_xGroundFrame);
    return pxTracks;
}

std::unique_ptr<ZT_Vehicle_BoneDataModifier_Tracks> ZT_Vehicle_AnimationHandler::MakeSingleWheelModifier(
    Tolva_Animation* pxOn, int iBone, float fDown, float fUp, float fOffset, ZT_Vehicle_BoneDataModifier_TracksGroup* pxGroup)
{
    if (!pxOn)
        return nullptr;
    // A wheel joins the group only if there is room and the group serves the same animation.
    // Otherwise the modifier is made as listed and takes its own place with the animation, so it
    // is run one way or the other.
    bool const bInGroup = pxGroup && pxGroup->HasRoom() && pxGroup->GetAnimation() == pxOn;
    auto pxTracks = MakeTracksModifier(pxOn, !bInGroup);
    pxTracks->SetLimits(fDown, fUp, fOffset);
    pxTracks->SetOverrideIKSmoothing(m_bOverrideIKSmoothing);
    // A bone that is refused destroys the modifier on return. It joins the group only after this
    // test, so the group never receives a pointer to a discarded wheel.
    if (!pxTracks->AddSingleWheel(iBone))
        return nullptr;
    if (bInGroup)
        pxGroup->Add(pxTracks.get());
    return pxTracks;
}

void ZT_Vehicle_AnimationHandler::UpdateSkin()
{
    using namespace ZT_Vehicle_AnimationHandler_Local;
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (!pxBlueprint || !m_pxAnimation)
        return;
    m_uIdleAnimation = pxBlueprint->GetParameterAsHash(kuParamIdle, 0);
    m_pxIdle = CreatePlainController(kuFlagsLooping, 2, m_uIdleAnimation, kiPlaying);
    if (unsigned int const uMove = pxBlueprint->GetParameterAsHash(kuParamMove, 0))
    {
        // The move clip starts paused at weight 0, so it adds nothing to the pose until
        // UpdateMoveAnim raises the weight.
        m_pxMove = CreateController(kuFlagsLooping, 1, uMove, new (std::nothrow) Tolva_AnimationBlend(0.0f));
        if (m_pxMove)
            m_pxMove->ChangeState(kiPaused);
    }
    m_pxFrontWheels = CreatePlainController(kuFlagsLooping, 0, pxBlueprint->GetParameterAsHash(kuParamWheelsFrontRotate, 0), kiPlaying);
    m_pxBackWheels = CreatePlainController(kuFlagsLooping, 0, pxBlueprint->GetParameterAsHash(kuParamWheelsBackRotate, 0), kiPlaying);
    // A missing or empty clip leaves the length as it was, because the wheel durations are worked
    // out from it.
    if (m_pxFrontWheels && m_pxFrontWheels->GetDuration() > 0.0f)
        m_fWheelAnimationLength = m_pxFrontWheels->GetDuration();
    m_fWheelAnimationSpeedScale = pxBlueprint->GetParameterAsFloat(kuParamWheelSpeedScale, 1.0f);
    // The steering clip is not played but posed through its timer. It stays stopped, and 0.5, the
    // middle of the clip, is the pose for a movement angle of 0.
    m_pxSteering = CreatePlainController(kuFlagsOneShot, 0, pxBlueprint->GetParameterAsHash(kuParamWheelsFrontTurn, 0), kiStopped);
    if (m_pxSteering)
        m_pxSteering->SetParametricTimer(0.5f, false);
    float const fSteering = pxBlueprint->GetParameterAsFloat(kuParamMaxSteeringAngle, kfDefaultMaxSteering);
    // UpdateWheelTurnAnims divides by this angle, so a blueprint value of 0 is replaced by the
    // default 60 degrees.
    m_fMaxSteeringAngle = (fSteering != 0.0f ? fSteering : kfDefaultMaxSteering) * kfDegrees;

    float const fDown = pxBlueprint->GetParameterAsFloat(kuParamWheelDownLimit, 0.5f);
    float const fUp = pxBlueprint->GetParameterAsFloat(kuParamWheelUpLimit, 0.5f);
    float const fOffset = pxBlueprint->GetParameterAsFloat(kuParamWheelOffset, 0.0f);
    // The group takes the animation's list places the wheels would have, in
    // their order (made with the first wheel named); the wheels are made
    // afresh with it.
    m_pxSingleWheelGroup.reset();
    for (auto& rpxModifier : m_apxSingleWheels)
        rpxModifier.reset();
    for (unsigned int u = 0; u < 4; ++u)
    {
        // A missing or negative bone leaves the slot null, and the other slots keep their index.
        int const iBone = pxBlueprint->GetParameterAsInt(kauParamSingleWheelBones[u], -1);
        if (iBone < 0)
            continue;
        if (!m_pxSingleWheelGroup)
            m_pxSingleWheelGroup = std::make_unique<ZT_Vehicle_BoneDataModifier_TracksGroup>(m_pxAnimation);
        m_apxSingleWheels[u] = MakeSingleWheelModifier(m_pxAnimation, iBone, fDown, fUp, fOffset, m_pxSingleWheelGroup.get());
    }
    // The group is made before its first wheel is known to be good. If every wheel was refused it
    // is empty and is dropped again.
    if (m_pxSingleWheelGroup && m_pxSingleWheelGroup->GetNumMembers() == 0)
        m_pxSingleWheelGroup.reset();
    BuildTracks(*pxBlueprint);
    BuildEffects(*pxBlueprint);
    // BuildEffects only queues; this makes the effects now instead of leaving them for a later
    // flush.
    FlushEffects();
}

void ZT_Vehicle_AnimationHandler::BuildTracks(Tolva_Blueprint const& rxBlueprint)
{
    using namespace ZT_Vehicle_AnimationHandler_Local;
    // Tracks are built only when both sides have an attachment, and further down only when both
    // clips are named. One side alone gets nothing.
    if (!m_rxVehicle.GetClientContainerAttachment(kuTracksLeft) || !m_rxVehicle.GetClientContainerAttachment(kuTracksRight))
        return;
    unsigned int const auClips[2] = {rxBlueprint.GetParameterAsHash(kuParamTracksLeftWheel, 0), rxBlueprint.GetParameterAsHash(kuParamTracksRightWheel, 0)};
    m_fTrackTextureSpeedScale = rxBlueprint.GetParameterAsFloat(kuParamTrackTextureSpeedScale, 1.0f);
    m_fTrackTextureTurnScale = rxBlueprint.GetParameterAsFloat(kuParamTrackTextureTurnScale, 3.0f);
    m_fTrackWheelDriveScale = rxBlueprint.GetParameterAsFloat(kuParamTrackWheelDriveScale, 1.0f);
    m_fTrackWheelTurnScale = rxBlueprint.GetParameterAsFloat(kuParamTrackWheelTurnScale, 0.33f);
    if (auClips[0] == 0 || auClips[1] == 0)
        return;
    bool const abDestroyed[2] = {LeftTracksAreDestroyed(), RightTracksAreDestroyed()};
    unsigned int const auAttachments[2] = {kuTracksLeft, kuTracksRight};
    unsigned int const auBones[2] = {kuParamLeftTrackBones, kuParamRightTrackBones};
    // In the order of the parameters: up, down, offset. SetLimits takes down before up, so the two
    // are swapped in the call.
    static constexpr float kafDefaults[3] = {0.1f, 0.5f, -0.08f};
    for (unsigned int uSide = 0; uSide < 2; ++uSide)
    {
        // A side already destroyed keeps null pointers, which the track updates pass over.
        if (abDestroyed[uSide])
            continue;
        Tolva_AnimationAttachment const* const pxAttachment = m_rxVehicle.GetClientContainerAttachment(auAttachments[uSide]);
        Tolva_Animation* const pxTrack = pxAttachment ? pxAttachment->GetAttachedAnimation() : nullptr;
        m_apxTrackAnimations[uSide] = pxTrack;
        if (pxTrack)
        {
            m_apxTrackWheels[uSide] = CreatePlainController(kuFlagsLooping, 0, auClips[uSide], kiPlaying, pxTrack);
            // A track clip with a length replaces the one taken from the front wheels. When both
            // sides have one, the right side is read last and its length is used for both.
            if (m_apxTrackWheels[uSide] && m_apxTrackWheels[uSide]->GetDuration() > 0.0f)
                m_fWheelAnimationLength = m_apxTrackWheels[uSide]->GetDuration();
            pxTrack->m_xTextureAnimationController.SetSequence(kuTrackTextureSequence);
        }
        auto pxTracks = MakeTracksModifier(pxTrack);
        float const fUp = rxBlueprint.GetParameterAsFloat(kauParamTrackLimits[uSide][0], kafDefaults[0]);
        float const fDown = rxBlueprint.GetParameterAsFloat(kauParamTrackLimits[uSide][1], kafDefaults[1]);
        float const fOffset = rxBlueprint.GetParameterAsFloat(kauParamTrackLimits[uSide][2], kafDefaults[2]);
        pxTracks->SetLimits(fDown, fUp, fOffset);
        ZT_Blueprint_ParameterEnumerator_TrackWheels xWheels(*pxTracks);
        // The enumerator works on the modifier object itself. Moving the unique_ptr afterwards
        // does not move that object.
        rxBlueprint.EnumerateParameters(auBones[uSide], 2, xWheels);
        m_apxTrackModifiers[uSide] = std::move(pxTracks);
    }
}

void ZT_Vehicle_AnimationHandler::BuildEffects(Tolva_Blueprint const& rxBlueprint)
{
    // The effects are requested as running, so the flag has to agree. UpdatePFX then stops them if
    // the vehicle is in state 0, and plays no start-up puffs just because they were built.
    m_bEffectsRunning = true;
    // Kept because PlayExhaustStartupPFX uses the same markers later.
    m_auExhaustMarkers[0] = rxBlueprint.GetParameterAsHash(kuParamExhaustLeftMarker, 0);
    m_auExhaustMarkers[1] = rxBlueprint.GetParameterAsHash(kuParamExhaustRightMarker, 0);
    RequestEffect(EFFECT_EXHAUST_LEFT, rxBlueprint.GetParameterAsHash(kuParamExhaustLeftEffect, 0), m_auExhaustMarkers[0], kuEffectFlagsRunning);
    RequestEffect(EFFECT_EXHAUST_RIGHT, rxBlueprint.GetParameterAsHash(kuParamExhaustRightEffect, 0), m_auExhaustMarkers[1], kuEffectFlagsRunning);
    // The order must match the effect slots from EFFECT_FRONT_LEFT on, since the slot is that
    // value plus the index. Each parameter names a further blueprint that holds the part's effect
    // and marker; a part without one gets no effect.
    static constexpr unsigned int kauParts[6] = {kuFrontLeftWheel, kuBackLeftWheel, kuFrontRightWheel, kuBackRightWheel, kuTracksLeft, kuTracksRight};
    for (unsigned int u = 0; u < 6; ++u)
    {
        Tolva_Blueprint const* const pxPart = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ClientEntity_Vehicle::kuBlueprintType,
                                                                                           rxBlueprint.GetParameterAsHash(kauParts[u], 0));
        if (pxPart)
            RequestEffect(EFFECT_FRONT_LEFT + u, pxPart->GetParameterAsHash(kuParamAttachmentEffect, 0), pxPart->GetParameterAsHash(kuParamMarkerPoint, 0),
                          kuEffectFlagsRunning);
    }
}

// -- Frame --------------------------------------------------------------------------

void ZT_Vehicle_AnimationHandler::Update()
{
    if (!IsLive())
        return;
    UpdateIdleAnim();
    UpdateMoveAnim();
    UpdateWheelRotateAnims();
    UpdateWheelTurnAnims();
    UpdateTrackAnims();
    UpdateTrackWheelAnims();
    // This order fixes the meaning of m_abWheelDestroyed for all the wheel counts: 0 back left, 1
    // back right, 2 front left, 3 front right.
    static constexpr unsigned int kauWheels[4] = {kuBackLeftWheel, kuBackRightWheel, kuFrontLeftWheel, kuFrontRightWheel};
    // The flag latches: once a wheel has been seen destroyed it stays so. It is refreshed before
    // the tilt step, which reads it.
    for (unsigned int u = 0; u < 4; ++u)
        m_abWheelDestroyed[u] = m_abWheelDestroyed[u] || m_rxVehicle.IsWeakSpotDestroyed(kauWheels[u]);
    UpdateVehicleTiltForDestroyedWheels();
    UpdatePFX();
    ShareVehicleFrame();
}

// Overwrites the member in place, because the modifiers hold its address.
void ZT_Vehicle_AnimationHandler::ShareVehicleFrame() { m_xGroundFrame = ZT_Vehicle_BoneDataModifier::MakeGroundFrame(m_rxVehicle); }

void ZT_Vehicle_AnimationHandler::UpdateIdleAnim()
{
    unsigned int const uIdle = GetIdleAnimToUseHashID();
    // The clip is compared first so that an unchanged idle is not restarted on each update.
    // Without an idle controller there is nothing to swap.
    if (!m_pxAnimation || !m_pxIdle || m_pxIdle->GetClipHash() == uIdle)
        return;
    ReplaceIdleController(uIdle);
}

void ZT_Vehicle_AnimationHandler::ReplaceIdleController(unsigned int uClip)
{
    DestroyController(m_pxIdle);
    m_pxIdle = CreatePlainController(kuFlagsLooping, 2, uClip, kiPlaying);
}

void ZT_Vehicle_AnimationHandler::UpdateMoveAnim()
{
    if (!m_pxMove)
        return;
    Tolva_AnimationBlend* const pxBlend = const_cast<Tolva_AnimationBlend*>(m_pxMove->GetBlend());
    // The controller's own state marks the change, so weight and state are set only on the update
    // where movement begins or ends, not on each one.
    if (m_rxVehicle.GetMovementState() > 1)
    {
        if (m_pxMove->GetState() == kiPaused)
        {
            m_pxMove->ChangeState(kiPlaying);
            if (pxBlend)
                pxBlend->SetWeight(1.0f);
        }
    }
    else if (m_pxMove->GetState() == kiPlaying)
    {
        if (pxBlend)
            pxBlend->SetWeight(0.0f);
        m_pxMove->ChangeState(kiPaused);
    }
}

void ZT_Vehicle_AnimationHandler::UpdateWheelRotateAnims()
{
    float const fSpeed = m_rxVehicle.GetSpeed();
    float const fMax = m_rxVehicle.GetMaxVelocity();
    // A vehicle that cannot move (maximum velocity 0) has no wheel speed to show.
    if (m_rxVehicle.GetMovementState() == ZT_ClientEntity_Vehicle::kuStateDriving && fSpeed != 0.0f && fMax != 0.0f)
    {
        PlayWheelAnims();
        // The duration is the inverse of the speed fraction: a length of 2 at scale 1 and half the
        // maximum speed gives 2 / 0.5 = 4, so the wheels turn at half pace. The tests above keep
        // both divisors from being 0.
        SetWheelAnimDuration(m_fWheelAnimationLength * m_fWheelAnimationSpeedScale / (fSpeed / fMax));
        return;
    }
    PauseWheelAnims();
}

void ZT_Vehicle_AnimationHandler::PauseWheelAnims()
{
    for (Tolva_AnimationController_Animation* pxWheels : {m_pxFrontWheels, m_pxBackWheels})
        if (pxWheels)
            pxWheels->ChangeState(kiPaused);
}

void ZT_Vehicle_AnimationHandler::PlayWheelAnims()
{
    // Only a paused clip is set playing; one that already plays, or was stopped, is left alone.
    for (Tolva_AnimationController_Animation* pxWheels : {m_pxFrontWheels, m_pxBackWheels})
        if (pxWheels && pxWheels->GetState() == kiPaused)
            pxWheels->ChangeState(kiPlaying);
}

void ZT_Vehicle_AnimationHandler::SetWheelAnimDuration(float fSeconds)
{
    for (Tolva_AnimationController_Animation* pxWheels : {m_pxFrontWheels, m_pxBackWheels})
        if (pxWheels)
        {
            pxWheels->SetDuration(fSeconds);
            // Clears just the reverse bit, leaving the controller's other flags as they are.
            pxWheels->SetControllerFlags(pxWheels->GetControllerFlags() & ~kuFlagReversePlay);
        }
}

void ZT_Vehicle_AnimationHandler::UpdateWheelTurnAnims()
{
    using namespace ZT_Vehicle_AnimationHandler_Local;
    if (!m_pxSteering)
        return;
    // A playing controller would move the timer on by itself, so it is stopped before the pose is
    // set.
    StopWheelTurnAnims();
    // Maps the angle to a place in the clip, turned round: with a maximum of 60 degrees, 0 gives
    // 0.5, plus 30 gives 0.25 and minus 60 gives 1. Angles past the maximum are held at the ends.
    m_pxSteering->SetParametricTimer(Clamp(-(m_rxVehicle.GetMovementAngle() / m_fMaxSteeringAngle) * 0.5f + 0.5f, 0.0f, 1.0f), false);
}

void ZT_Vehicle_AnimationHandler::StopWheelTurnAnims()
{
    if (m_pxSteering && m_pxSteering->GetState() == kiPlaying)
        m_pxSteering->ChangeState(kiStopped);
}

void ZT_Vehicle_AnimationHandler::UpdateTrackAnims()
{
    if ((!m_apxTrackAnimations[0] && !m_apxTrackAnimations[1]) || TrackContainerAndAnimsValidateCheckFailed())
        return;
    unsigned int const uState = m_rxVehicle.GetMovementState();
    float const fTurn = m_rxVehicle.GetTurnRate();
    float const fSpeed = m_rxVehicle.GetSpeed();
    float const fMax = m_rxVehicle.GetMaxVelocity();
    // Both speeds start at 0, so any state that matches neither case below brings the textures to
    // rest.
    float afSpeeds[2] = {0.0f, 0.0f};
    if (uState >= 1 && uState <= 3 && fTurn != 0.0f)
    {
        // On a turn the tracks run against each other: a turn rate of 0.5 with scale 3 gives 0.5 *
        // 0.5 * 3 = 0.75, so left 0.75 and right -0.75. The sign of the turn picks the side that
        // runs forward.
        float const s = std::fabs(fTurn) * 0.5f * m_fTrackTextureTurnScale;
        afSpeeds[0] = fTurn > 0.0f ? s : -s;
        afSpeeds[1] = -afSpeeds[0];
    }
    else if (uState == ZT_ClientEntity_Vehicle::kuStateDriving && fSpeed != 0.0f && fMax != 0.0f)
        afSpeeds[0] = afSpeeds[1] = fSpeed / fMax * m_fTrackTextureSpeedScale;
    for (unsigned int uSide = 0; uSide < 2; ++uSide)
        if (m_apxTrackAnimations[uSide])
            m_apxTrackAnimations[uSide]->m_xTextureAnimationController.m_fSpeed = afSpeeds[uSide];
}

void ZT_Vehicle_AnimationHandler::UpdateTrackWheelAnims()
{
    if ((!m_apxTrackWheels[0] && !m_apxTrackWheels[1]) || TrackContainerAndAnimsValidateCheckFailed())
        return;
    unsigned int const uState = m_rxVehicle.GetMovementState();
    float const fTurn = m_rxVehicle.GetTurnRate();
    float const fSpeed = m_rxVehicle.GetSpeed();
    float const fMax = m_rxVehicle.GetMaxVelocity();
    // Direction is carried by the reverse flag, so callers that turn pass a positive duration. The
    // flag is cleared first, as an earlier turn may have left it set.
    auto Play = [&](unsigned int uSide, float fDuration, bool bReverse) {
        if (Tolva_AnimationController_Animation* const pxWheels = m_apxTrackWheels[uSide])
        {
            if (pxWheels->GetState() != kiPlaying)
                pxWheels->ChangeState(kiPlaying);
            pxWheels->SetDuration(fDuration);
            unsigned int const uFlags = pxWheels->GetControllerFlags() & ~kuFlagReversePlay;
            pxWheels->SetControllerFlags(bReverse ? uFlags | kuFlagReversePlay : uFlags);
        }
    };
    auto Pause = [&]() {
        for (Tolva_AnimationController_Animation* pxWheels : m_apxTrackWheels)
            if (pxWheels)
                pxWheels->ChangeState(kiPaused);
    };
    if (uState >= 1 && uState <= 3)
    {
        // The duration below divides by the turn rate, so standing straight pauses instead.
        if (fTurn == 0.0f)
            return Pause();
        // Falls as the turn gets faster: a rate of 0.5 with a length of 2 and scale 0.33 gives 1 /
        // 0.25 * 2 * 2 * 0.33 = 5.28. A positive turn reverses the right side, in step with the
        // signs in UpdateTrackAnims.
        float const fDuration = 1.0f / (std::fabs(fTurn) * 0.5f) * 2.0f * m_fWheelAnimationLength * m_fTrackWheelTurnScale;
        Play(0, fDuration, fTurn < 0.0f);
        Play(1, fDuration, fTurn > 0.0f);
    }
    else if (uState == ZT_ClientEntity_Vehicle::kuStateDriving && fSpeed != 0.0f)
    {
        // Without a maximum velocity there is no speed to scale by.
        if (fMax == 0.0f)
            return Pause();
        float const fDuration = m_fWheelAnimationLength * m_fTrackWheelDriveScale / (fSpeed / fMax);
        Play(0, fDuration, false);
        Play(1, fDuration, false);
    }
    else if (uState == 0 || uState == ZT_ClientEntity_Vehicle::kuStateDriving)
        Pause();
}

void ZT_Vehicle_AnimationHandler::UpdateVehicleTiltForDestroyedWheels()
{
    if (!m_pxAnimation)
        return;
    float const fDt = FrameStep();
    // Moves a value towards its full share for the wheels now gone, at a rate set by how many went
    // since creation. With 0.02 per wheel, one wheel lost since then and a step of 0.1, it gains
    // 0.002 per update and stops at 0.02 after ten. Two lost wheels grow twice as fast towards
    // 0.04, so they take equally long.
    auto Step = [fDt](float& rfValue, float fPerWheel, unsigned int uNow, unsigned int uBefore) {
        if (uNow == uBefore)
            return;
        float const fGrown = std::max(rfValue + fPerWheel * (static_cast<float>(uNow) - static_cast<float>(uBefore)) * fDt, 0.0f);
        rfValue = std::min(fGrown, fPerWheel * static_cast<float>(uNow));
    };
    // The creation counts never change: read once.
    if (!m_bAlreadyDestroyedCounted)
    {
        m_auAlreadyDestroyed[0] = GetNumAlreadyDestroyedFrontWheels();
        m_auAlreadyDestroyed[1] = GetNumAlreadyDestroyedBackWheels();
        m_auAlreadyDestroyed[2] = GetNumAlreadyDestroyedLeftWheels();
        m_auAlreadyDestroyed[3] = GetNumAlreadyDestroyedRightWheels();
        m_bAlreadyDestroyedCounted = true;
    }
    // The counts of GetNumDestroyed...Wheels, with the two second wheels' weak
    // spots read once for all four.
    using ZT_Vehicle_AnimationHandler_Local::Count;
    bool const bSecondLeft = m_rxVehicle.IsWeakSpotDestroyed(kuSecondLeftWheel);
    bool const bSecondRight = m_rxVehicle.IsWeakSpotDestroyed(kuSecondRightWheel);
    unsigned int const uFront = Count(m_abWheelDestroyed[2], m_abWheelDestroyed[3]);
    unsigned int const uBack = Count(m_abWheelDestroyed[0], m_abWheelDestroyed[1]) + Count(bSecondLeft, bSecondRight);
    Step(m_fFrontPitch, m_fPitchPerFrontWheel, uFront, m_auAlreadyDestroyed[0]);
    Step(m_fBackPitch, m_fPitchPerBackWheel, uBack, m_auAlreadyDestroyed[1]);
    Step(m_fLeftRoll, m_fRollPerLeftWheel, Count(m_abWheelDestroyed[2], m_abWheelDestroyed[0], bSecondLeft), m_auAlreadyDestroyed[2]);
    Step(m_fRightRoll, m_fRollPerRightWheel, Count(m_abWheelDestroyed[3], m_abWheelDestroyed[1], bSecondRight), m_auAlreadyDestroyed[3]);
    // Front and back together cover each counted wheel once; the left and right counts are the
    // same wheels grouped again and must not be added.
    unsigned int const uAlreadyAll = m_auAlreadyDestroyed[0] + m_auAlreadyDestroyed[1];
    Step(m_fSink, m_fSinkPerWheel, uFront + uBack, uAlreadyAll);
    // With no wheel lost since creation this method leaves the animation's pose untouched.
    if (uFront + uBack == uAlreadyAll)
        return;
    Tolva_Matrix_3x3 const& m = m_rxVehicle.GetCurrentOrientation();
    float fYaw, fPitch, fRoll;
    // Splits the orientation into yaw, pitch and roll, where m(1, 2) is minus the sine of the
    // pitch. At -1 or 1 the vehicle points straight up or down, the elements used in the middle
    // branch are all zero, and yaw and roll cannot be told apart. Roll is then taken as 0 and yaw
    // is read from other elements.
    if (m(1, 2) <= -1.0f)
    {
        fYaw = std::atan2(m(0, 1), m(2, 1));
        fRoll = 0.0f;
        fPitch = 1.5707964f;
    }
    else if (m(1, 2) < 1.0f)
    {
        fPitch = std::asin(std::clamp(-m(1, 2), -1.0f, 1.0f));
        fYaw = std::atan2(m(0, 2), m(2, 2));
        fRoll = std::atan2(m(1, 0), m(1, 1));
    }
    else
    {
        fYaw = std::atan2(-m(2, 0), m(0, 0));
        fRoll = 0.0f;
        fPitch = -1.5707964f;
    }
    // Only the difference tilts the body: with 0.02 lost at both front and back the pitch stays
    // level, and the loss shows in the sink alone.
    fPitch += m_fBackPitch - m_fFrontPitch;
    fRoll += m_fRightRoll - m_fLeftRoll;
    float const sy = std::sin(fYaw), cy = std::cos(fYaw), sp = std::sin(fPitch), cp = std::cos(fPitch), sr = std::sin(fRoll), cr = std::cos(fRoll);
    // Rebuilt in the same layout the angles were read from, so zero offsets would give back the
    // vehicle's own orientation.
    Tolva_Matrix_3x3 xTilted;
    xTilted(0, 0) = cy * cr + sy * sp * sr;
    xTilted(0, 1) = -cy * sr + sy * sp * cr;
    xTilted(0, 2) = sy * cp;
    xTilted(1, 0) = cp * sr;
    xTilted(1, 1) = cp * cr;
    xTilted(1, 2) = -sp;
    xTilted(2, 0) = -sy * cr + cy * sp * sr;
    xTilted(2, 1) = sy * sr + cy * sp * cr;
    xTilted(2, 2) = cy * cp;
    // A copy is moved, so the entity's position is not changed. Starting from the vehicle's own
    // pose on each update also keeps the tilt from piling up frame after frame.
    Tolva_Vector_3 xPosition = m_rxVehicle.GetCurrentPosition();
    xPosition.y += m_fSink;
    m_pxAnimation->SetPositionAndOrientation(xPosition, xTilted);
}

// -- Messages -----------------------------------------------------------------------

void ZT_Vehicle_AnimationHandler::HandleMessage(Tolva_Message const& rxMessage)
{
    using namespace ZT_Vehicle_AnimationHandler_Local;
    switch (rxMessage.usMsgID)
    {
    // The same steps as Shutdown. DestroyPFX only queues its requests, so the flush has to come
    // last.
    case kusMsgDestroyed:
        DestroyAndClearAllAnimationControllers();
        DestroyBoneDataModifiers();
        DestroyPFX();
        FlushEffects();
        return;
    case kusMsgStart:
    case kusMsgStop:
    {
        Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
        // Row 0 belongs to the start message and row 1 to stop; each row holds the clip, tween-in
        // and tween-out parameters.
        unsigned int const (&auParams)[3] = kauParamStartClip[rxMessage.usMsgID == kusMsgStart ? 0 : 1];
        unsigned int const uClip = pxBlueprint ? pxBlueprint->GetParameterAsHash(auParams[0], 0) : 0;
        if (uClip == 0)
            return;
        float const fIn = pxBlueprint->GetParameterAsFloat(auParams[1], kfTweenDefault);
        float const fOut = pxBlueprint->GetParameterAsFloat(auParams[2], kfTweenDefault);
        // No pointer to this controller is kept. As a child of the vehicle's animation it is also
        // removed by DestroyAndClearAllAnimationControllers.
        if (Controller* const pxClip = CreateController(kuFlagsTweened, 1, uClip, new (std::nothrow) Tolva_AnimationBlend_Tween(kuTweenFlags, fIn, fOut, 1.0f, 0.0f)))
            pxClip->ChangeState(kiPlaying);
        return;
    }
    default:
        return;
    }
}

void ZT_Vehicle_AnimationHandler::DestroyAndClearAllAnimationControllers()
{
    if (m_pxAnimation)
        if (Tolva_AnimationController_Group* const pxRoot = m_pxAnimation->GetControllerData().GetRootGroup())
            pxRoot->DestroyAllChildControllers();
    // These controllers were children of the root group just emptied, so the pointers must be
    // dropped before an update can use them.
    m_pxIdle = m_pxMove = m_pxFrontWheels = m_pxBackWheels = m_pxSteering = nullptr;
    // The track wheel controllers sit on the track animations, not under this root; here only the
    // pointers are let go, which makes both track updates return early.
    m_apxTrackWheels[0] = m_apxTrackWheels[1] = nullptr;
    m_apxTrackAnimations[0] = m_apxTrackAnimations[1] = nullptr;
}

void ZT_Vehicle_AnimationHandler::DestroyBoneDataModifiers()
{
    m_pxSingleWheelGroup.reset();
    for (auto& rpxModifier : m_apxSingleWheels)
        rpxModifier.reset();
    for (auto& rpxModifier : m_apxTrackModifiers)
        rpxModifier.reset();
}

void ZT_Vehicle_AnimationHandler::Shutdown()
{
    // m_pxAnimation is used here and not cleared, so the animation must still exist when this is
    // called.
    DestroyAndClearAllAnimationControllers();
    DestroyBoneDataModifiers();
    DestroyPFX();
    FlushEffects();
}

void ZT_Vehicle_AnimationHandler::SetOverrideIKSmoothing(bool bOn)
{
    if (bOn == m_bOverrideIKSmoothing)
        return;
    // Stored as well as passed on, because MakeSingleWheelModifier gives the value to wheels made
    // later. The track modifiers are not affected.
    m_bOverrideIKSmoothing = bOn;
    for (auto& rpxModifier : m_apxSingleWheels)
        if (rpxModifier)
            rpxModifier->SetOverrideIKSmoothing(bOn);
}

void ZT_Vehicle_AnimationHandler::DestroyTrackAnimController(unsigned int uSide)
{
    // uSide is an index without a range check: 0 is left, 1 is right.
    Tolva_Animation* const pxTrack = m_apxTrackAnimations[uSide];
    Tolva_AnimationController_Animation* const pxWheels = m_apxTrackWheels[uSide];
    // Nothing is taken down unless the track animation still lists this controller under its ID.
    if (!pxTrack || !pxWheels || pxTrack->GetControllerData().FindController(pxWheels->GetID()) != pxWheels)
        return;
    // The effect is flushed away at once, and the modifier and controller go while the track
    // animation is still known here.
    RequestEffectDestroy(uSide == 0 ? EFFECT_TRACK_LEFT : EFFECT_TRACK_RIGHT);
    FlushEffects();
    m_apxTrackModifiers[uSide].reset();
    DestroyController(m_apxTrackWheels[uSide], pxTrack);
    // Clearing this also ends the block on the other side: while a destroyed track still has an
    // animation, TrackContainerAndAnimsValidateCheckFailed stops the updates of both.
    m_apxTrackAnimations[uSide] = nullptr;
}

// -- Wheel counts -------------------------------------------------------------------

unsigned int ZT_Vehicle_AnimationHandler::GetNumAlreadyDestroyedFrontWheels() const
{
    using ZT_Vehicle_AnimationHandler_Local::Count;
    return Count(m_rxVehicle.WasWheelAlreadyDestroyedOnCreation(kuFrontLeftWheel), m_rxVehicle.WasWheelAlreadyDestroyedOnCreation(kuFrontRightWheel));
}

unsigned int ZT_Vehicle_AnimationHandler::GetNumAlreadyDestroyedBackWheels() const
{
    using ZT_Vehicle_AnimationHandler_Local::Count;
    ZT_ClientEntity_Vehicle const& v = m_rxVehicle;
    // The second wheels count as back wheels, so a vehicle with all four gone on creation gives 4.
    return Count(v.WasWheelAlreadyDestroyedOnCreation(kuBackLeftWheel), v.WasWheelAlreadyDestroyedOnCreation(kuBackRightWheel)) +
           Count(v.WasWheelAlreadyDestroyedOnCreation(kuSecondLeftWheel), v.WasWheelAlreadyDestroyedOnCreation(kuSecondRightWheel));
}

unsigned int ZT_Vehicle_AnimationHandler::GetNumAlreadyDestroyedLeftWheels() const
{
    using ZT_Vehicle_AnimationHandler_Local::Count;
    ZT_ClientEntity_Vehicle const& v = m_rxVehicle;
    return Count(v.WasWheelAlreadyDestroyedOnCreation(kuFrontLeftWheel), v.WasWheelAlreadyDestroyedOnCreation(kuBackLeftWheel),
                 v.WasWheelAlreadyDestroyedOnCreation(kuSecondLeftWheel));
}

unsigned int ZT_Vehicle_AnimationHandler::GetNumAlreadyDestroyedRightWheels() const
{
    using ZT_Vehicle_AnimationHandler_Local::Count;
    ZT_ClientEntity_Vehicle const& v = m_rxVehicle;
    return Count(v.WasWheelAlreadyDestroyedOnCreation(kuFrontRightWheel), v.WasWheelAlreadyDestroyedOnCreation(kuBackRightWheel),
                 v.WasWheelAlreadyDestroyedOnCreation(kuSecondRightWheel));
}

unsigned int ZT_Vehicle_AnimationHandler::GetNumDestroyedFrontWheels() const
{
    using ZT_Vehicle_AnimationHandler_Local::Count;
    return Count(m_abWheelDestroyed[2], m_abWheelDestroyed[3]);
}

unsigned int ZT_Vehicle_AnimationHandler::GetNumDestroyedBackWheels() const
{
    using ZT_Vehicle_AnimationHandler_Local::Count;
    // UpdateVehicleTiltForDestroyedWheels works out the same sum inline, so a change to the
    // grouping has to be made in both places.
    return Count(m_abWheelDestroyed[0], m_abWheelDestroyed[1]) +
           Count(m_rxVehicle.IsWeakSpotDestroyed(kuSecondLeftWheel), m_rxVehicle.IsWeakSpotDestroyed(kuSecondRightWheel));
}

unsigned int ZT_Vehicle_AnimationHandler::GetNumDestroyedLeftWheels() const
{
    using ZT_Vehicle_AnimationHandler_Local::Count;
    return Count(m_abWheelDestroyed[2], m_abWheelDestroyed[0], m_rxVehicle.IsWeakSpotDestroyed(kuSecondLeftWheel));
}

unsigned int ZT_Vehicle_AnimationHandler::GetNumDestroyedRightWheels() const
{
    using ZT_Vehicle_AnimationHandler_Local::Count;
    return Count(m_abWheelDestroyed[3], m_abWheelDestroyed[1], m_rxVehicle.IsWeakSpotDestroyed(kuSecondRightWheel));
}

bool ZT_Vehicle_AnimationHandler::LeftTracksAreDestroyed() const
{
    // A vehicle without this weak spot counts as having its tracks intact.
    return m_rxVehicle.HasThisWeakSpot(kuTracksLeft) && m_rxVehicle.IsWeakSpotDestroyed(kuTracksLeft);
}

bool ZT_Vehicle_AnimationHandler::RightTracksAreDestroyed() const
{
    return m_rxVehicle.HasThisWeakSpot(kuTracksRight) && m_rxVehicle.IsWeakSpotDestroyed(kuTracksRight);
}

bool ZT_Vehicle_AnimationHandler::TrackContainerAndAnimsValidateCheckFailed() const
{
    // True when a side still has its animation although its tracks are destroyed, the time between
    // the loss and DestroyTrackAnimController.
    return (m_apxTrackAnimations[0] && LeftTracksAreDestroyed()) || (m_apxTrackAnimations[1] && RightTracksAreDestroyed());
}

// -- Effects ------------------------------------------------------------------------

void ZT_Vehicle_AnimationHandler::RequestEffect(unsigned int uSlot, unsigned int uEffect, unsigned int uMarker, unsigned int uFlags,
                                                Tolva_Animation const* pxOn)
{
    Tolva_Animation const* const pxAnimation = pxOn ? pxOn : m_pxAnimation;
    Tolva_Vector_3 xAt;
    // The marker is looked up last and must be found, since the effect is created at its position.
    // A zero effect or marker, as a blueprint without one gives, ends quietly here.
    if (uSlot >= kuNumEffectSlots || uEffect == 0 || uMarker == 0 || !pxAnimation || !pxAnimation->GetMarkerPositionInWorldSpace(uMarker, xAt))
        return;
    Effect& rxEffect = m_axEffects[uSlot];
    // Queues a DESTROY ahead of the CREATE below, and the flush keeps that order.
    if (rxEffect.bMade)
        RequestEffectDestroy(uSlot);
    rxEffect.uEffect = uEffect;
    rxEffect.uMarker = uMarker;
    rxEffect.pxOn = pxOn;
    // The start-up puffs are one-shots the effect system lets go of itself.
    rxEffect.bMade = uSlot != EFFECT_STARTUP_LEFT && uSlot != EFFECT_STARTUP_RIGHT;
    // Counts only effects that are followed and later destroyed; at 0 UpdatePFX skips its moves.
    m_uEffectsMade += rxEffect.bMade ? 1 : 0;
    m_axEffectRequests.push_back({EffectRequest::CREATE, static_cast<unsigned char>(uSlot), uEffect, uFlags, xAt});
}

void ZT_Vehicle_AnimationHandler::RequestEffectFollow(unsigned int uSlot, Tolva_Animation const* pxOn)
{
    Effect const& rxEffect = m_axEffects[uSlot];
    // The animation passed in comes first, then the one the effect was made on, then the
    // vehicle's. If the marker is not found no move is queued and the effect stays where it was.
    Tolva_Animation const* const pxAnimation = pxOn ? pxOn : (rxEffect.pxOn ? rxEffect.pxOn : m_pxAnimation);
    Tolva_Vector_3 xAt;
    if (rxEffect.bMade && pxAnimation && pxAnimation->GetMarkerPositionInWorldSpace(rxEffect.uMarker, xAt))
        m_axEffectRequests.push_back({EffectRequest::MOVE, static_cast<unsigned char>(uSlot), 0, 0, xAt});
}

void ZT_Vehicle_AnimationHandler::RequestEffectRunning(unsigned int uSlot, bool bRunning)
{
    if (m_axEffects[uSlot].bMade)
        m_axEffectRequests.push_back({bRunning ? EffectRequest::RUN : EffectRequest::STOP, static_cast<unsigned char>(uSlot), 0, 0, {}});
}

void ZT_Vehicle_AnimationHandler::RequestEffectDestroy(unsigned int uSlot)
{
    if (!m_axEffects[uSlot].bMade)
        return;
    // The slot is given up at once, but its handle stays for the flush to destroy by. A second
    // call then returns early, so the count drops only once.
    m_axEffects[uSlot].bMade = false;
    --m_uEffectsMade;
    m_axEffectRequests.push_back({EffectRequest::DESTROY, static_cast<unsigned char>(uSlot), 0, 0, {}});
}

void ZT_Vehicle_AnimationHandler::FlushEffects()
{
    if (m_axEffectRequests.empty())
        return;
    ZT_ClientVehicle_Neighbours& rxWorld = ZT_ClientVehicle_Neighbours::Get();
    // Requests run in the order they were made. In this class only this loop touches the handles,
    // and a negative handle means the slot holds no effect.
    for (EffectRequest const& rxRequest : m_axEffectRequests)
    {
        int& riHandle = m_axEffects[rxRequest.ucSlot].iHandle;
        switch (rxRequest.eKind)
        {
        case EffectRequest::CREATE:
            // An effect still in the slot is destroyed first, as its handle is about to be
            // overwritten and would be lost.
            if (riHandle >= 0)
                rxWorld.DestroyEffect(riHandle);
            riHandle = rxWorld.CreateEffect(rxRequest.uEffect, rxRequest.xPosition, rxRequest.uFlags);
            // Forgetting the handle keeps the next puff from destroying this one.
            if (rxRequest.ucSlot == EFFECT_STARTUP_LEFT || rxRequest.ucSlot == EFFECT_STARTUP_RIGHT)
                riHandle = -1;
            break;
        case EffectRequest::MOVE:
            if (riHandle >= 0)
                rxWorld.MoveEffect(riHandle, rxRequest.xPosition);
            break;
        case EffectRequest::RUN:
        case EffectRequest::STOP:
            if (riHandle >= 0)
                rxWorld.SetEffectRunning(riHandle, rxRequest.eKind == EffectRequest::RUN);
            break;
        case EffectRequest::DESTROY:
            if (riHandle >= 0)
                rxWorld.DestroyEffect(riHandle);
            riHandle = -1;
            break;
        }
    }
    // Clearing keeps the vector's capacity, so the space reserved by the constructor is used
    // again.
    m_axEffectRequests.clear();
}

void ZT_Vehicle_AnimationHandler::UpdatePFX()
{
    using ZT_Vehicle_AnimationHandler_Local::kuMaxEffectRequests;
    if (!m_pxAnimation)
    {
        DestroyPFX();
        return;
    }
    // A main thread that has not flushed for a while: the moves wait for the next frame.
    bool const bRoom = m_axEffectRequests.size() + 2 * kuNumStandardEffects + 2 <= kuMaxEffectRequests;
    // One update can queue a move and a run or stop for each standard effect, plus two puffs. If
    // there were 8 effects that would be 18 requests, so moves would be skipped once more than 46
    // were waiting. Run and stop requests are not held back.
    if (m_bEffectsRunning && bRoom && m_uEffectsMade != 0)
        for (unsigned int u = 0; u < kuNumStandardEffects; ++u)
            RequestEffectFollow(u);
    unsigned int const uState = m_rxVehicle.GetMovementState();
    // The flag remembers the last state, so puffs and run requests go out only on the update where
    // the vehicle leaves state 0. Moves were handled above with the old flag, so restarted effects
    // are first moved on the next update.
    if (uState != 0 && !m_bEffectsRunning)
    {
        PlayExhaustStartupPFX();
        for (unsigned int u = 0; u < kuNumStandardEffects; ++u)
            RequestEffectRunning(u, true);
        m_bEffectsRunning = true;
    }
    else if (uState == 0 && m_bEffectsRunning)
    {
        for (unsigned int u = 0; u < kuNumStandardEffects; ++u)
            RequestEffectRunning(u, false);
        m_bEffectsRunning = false;
    }
}

void ZT_Vehicle_AnimationHandler::PlayExhaustStartupPFX()
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    // Without a blueprint or a start-up effect this is 0, which RequestEffect ignores.
    unsigned int const uEffect = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamExhaustStartup, 0) : 0;
    RequestEffect(EFFECT_STARTUP_LEFT, uEffect, m_auExhaustMarkers[0], kuEffectFlagsStartup);
    RequestEffect(EFFECT_STARTUP_RIGHT, uEffect, m_auExhaustMarkers[1], kuEffectFlagsStartup);
}

void ZT_Vehicle_AnimationHandler::DestroyPFX()
{
    // Only queues the destruction; the effects remain until FlushEffects runs. The start-up slots
    // need no request, as they are never marked as made.
    for (unsigned int u = 0; u < kuNumStandardEffects; ++u)
        RequestEffectDestroy(u);
}
