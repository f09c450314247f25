// Tolva_Cutscene_Actor: the body of a hierarchy actor played on a client,
// its animations and its root motion.
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Solver.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Animation_BoneDataModifier.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_AnimationHandler.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_System.h"

#include <algorithm>

namespace Tolva_Cutscene_Actor_Body_Local
{
namespace
{
constexpr unsigned int kuDefaultAnimationFlags = 0x10009;
constexpr unsigned int kuMainAnimationFlags = 0x100000D;
constexpr unsigned int kuSecondaryAnimationFlags = 12;
// Differs from kuSecondaryAnimationFlags in bit 1 alone; PlayBodySecondaryAnimation picks it for
// requests with m_bSelfEnding set.
constexpr unsigned int kuSelfEndingSecondaryFlags = 14;
constexpr unsigned int kuMainPriority = 0x8000;
constexpr unsigned int kuReversed = Tolva_AnimationController_Animation::kuFlagReversed;
// Tested in a request's controller flags by PlaceOnClip: with it set, a to-position request still
// gets its starting timer, but m_fTo is not written as the target time.
constexpr unsigned int kuKeepTarget = 0x10000;
// Models placed relative to the camera.
constexpr unsigned int kuCutsceneFlagCameraRelative = 1u << 14;
// The main animation's flags: no root motion, no speed from the track.
constexpr unsigned int kuNoRootMotion = 1u << 30;
// The sense is inverted: the bit being set turns m_bSpeedFromTrack off, so a value of 0 leaves the
// track driving the animation.
constexpr unsigned int kuNotFromTrackSpeed = 1u << 28;

// The body's IK solver in its bone update.
class IKStep : public Tolva_Animation_BoneDataModifier
{
public:
    // Keeps a plain pointer to the body and a reference to the solver and owns neither, so the
    // step must be destroyed before both. FinishFace and FinishBody keep that order.
    IKStep(Tolva_Animation* pxBody, Tolva_Animation_IK_Solver& rxSolver)
        : Tolva_Animation_BoneDataModifier(pxBody, kuNoList, 0), m_rxSolver(rxSolver)
    {
    }
    void UpdateBoneData(int, int) override
    {
        // The solver works on the mixed bones in the root group's tween store. Without a body, a
        // root group or a store there is nothing to solve and the bones stay as mixed.
        Tolva_Animation* const pxBody = GetAnimation();
        Tolva_AnimationController_Group* const pxRoot = pxBody ? pxBody->GetControllerData().GetRootGroup() : nullptr;
        if (pxRoot && pxRoot->GetTweenStore())
            m_rxSolver.UpdateBones(*pxBody, *pxRoot->GetTweenStore());
    }

private:
    Tolva_Animation_IK_Solver& m_rxSolver;
};

// A to-position request takes its direction from its two positions, so 0.8 to 0.2 runs reversed
// whatever the reversed bit says. Other requests go by the bit.
bool IsReversed(Tolva_Cutscene_Playback::AnimationRequest const& rxRequest, unsigned int uFlags)
{
    return rxRequest.m_bToPosition ? rxRequest.m_fFrom > rxRequest.m_fTo : (uFlags & kuReversed) != 0;
}

// The range, the timer and the target of a new controller.
void PlaceOnClip(Tolva_AnimationController_Animation& rxPlay, Tolva_Cutscene_Playback::AnimationRequest const& rxRequest,
                 bool bReversed)
{
    // A reversed controller counts time from the other end of the clip, so the range is mirrored
    // and its ends swap: 0.2 to 0.7 becomes 0.3 to 0.8. The from and to positions below are
    // mirrored the same way.
    float const fStart = bReversed ? 1.0f - rxRequest.m_fParametricEnd : rxRequest.m_fParametricStart;
    float const fEnd = bReversed ? 1.0f - rxRequest.m_fParametricStart : rxRequest.m_fParametricEnd;
    rxPlay.SetParametricEndTime(fEnd);
    rxPlay.SetParametricStartTime(fStart);
    if (!rxRequest.m_bToPosition)
    {
        rxPlay.SetParametricTimer(fStart, true);
        return;
    }
    float const fFrom = bReversed ? 1.0f - rxRequest.m_fFrom : rxRequest.m_fFrom;
    // The start may lie above the end in a request, and std::clamp needs its bounds in order,
    // hence the min and max. With a range of 0.2 to 0.7, a from position of 0.9 starts at 0.7.
    rxPlay.SetParametricTimer(std::clamp(fFrom, std::min(fStart, fEnd), std::max(fStart, fEnd)), false);
    if ((rxRequest.m_uControllerFlags & kuKeepTarget) == 0)
        rxPlay.SetParametricTargetTime(bReversed ? 1.0f - rxRequest.m_fTo : rxRequest.m_fTo);
}

// A 3 second clip at speed 2 gets a duration of 1.5 seconds. A speed of 0 or below, or a clip
// without length, leaves the controller's duration as it was, which also avoids a division by
// zero.
void SetDurationForSpeed(Tolva_AnimationController_Animation& rxPlay, float fSpeed)
{
    if (fSpeed > 0.0f && rxPlay.GetClip() && rxPlay.GetClip()->m_fDuration > 0.0f)
        rxPlay.SetDuration(rxPlay.GetClip()->m_fDuration / fSpeed);
}
} // namespace
} // namespace Tolva_Cutscene_Actor_Body_Local

// Needs the actor's position and orientation set beforehand, as the body is created there. Calling
// it with a body already made keeps that body and its skins, but resets the clock and speed and
// starts the default animation again.
void Tolva_Cutscene_Actor::InitialiseBody()
{
    using namespace Tolva_Cutscene_Actor_Body_Local;
    if (m_iKind != KIND_HIERARCHY || (m_pxCutscene && m_pxCutscene->m_bServerRun))
        return;
    unsigned int const uMainSkin = GetSkinHash(0);
    if (uMainSkin == 0)
        return;
    if (!m_pxBody)
    {
        Tolva_Vector_3 const xAt(m_afPosition[0], m_afPosition[1], m_afPosition[2]);
        m_pxBody = std::make_unique<Tolva_Animation>(uMainSkin, xAt, m_xOrientation);
        // A skin that is not loaded shows nothing: no body.
        if (!m_pxBody->GetSkin())
        {
            // Leaves before the face, the IK solver and the default animation are set up, since
            // all of them need the body. The other body methods test m_pxBody and then do nothing.
            m_pxBody.reset();
            return;
        }
        m_pxBody->SetOwnerGuid(GetIdentifier());
        for (unsigned int u = 1; u < Tolva_Cutscene_SkinReferences::kuMaxSkins; ++u)
        {
            // Slots 0 and 1 go through GetSkinHash so that the override applies. Higher slots read
            // the skin references, bounded by their count: with 3 skins, slot 2 is read and slot 3
            // gives 0, which sets nothing.
            unsigned int const uSkin = u < 2 ? GetSkinHash(u) : (u < m_xSkins.m_uNumSkins ? m_xSkins.m_auSkinHashes[u] : 0u);
            if (uSkin != 0)
                m_pxBody->SetSkin(uSkin, u);
        }
    }
    InitialiseFace();
    m_fBodySpeedMultiplier = 1.0f;
    // The body clock starts at 0, not at the current cutscene time, so the first UpdateBodyTimers
    // advances by all the time played so far. A body made 5 seconds in catches up by 5 seconds.
    m_fLastBodyUpdateTime = 0.0f;
    m_uBodyController = 0;
    if (m_xSkins.m_uAnimationHash != 0)
    {
        // Full weight from the start, so the model doesn't fade in from its unanimated pose. The
        // tween is freed here only when no controller was made to take it.
        auto* const pxTween = new Tolva_AnimationBlend_Tween(0, 0.0f, 0.0f, 1.0f, 0.0f);
        pxTween->SetWeight(1.0f);
        Tolva_AnimationController_Animation* const pxPlay = m_pxBody->GetControllerData().CreateControllerAnimation(
            kuDefaultAnimationFlags, kuMainPriority, m_xSkins.m_uAnimationHash, pxTween, nullptr, m_pxBody.get());
        if (pxPlay)
        {
            pxPlay->ChangeState(Tolva_AnimationController_Animation::STATE_PLAYING);
            m_uBodyController = pxPlay->GetID();
        }
        else
            delete pxTween;
    }
    // The stored value is read as bits, for example 0x50000000 switches off both root motion and
    // track speed. Each initialise sets the two switches afresh, replacing what SetNoRootMotion
    // and SetSpeedFromTrack left.
    m_bNoRootMotion = (static_cast<unsigned int>(m_iValue) & kuNoRootMotion) != 0;
    m_bSpeedFromTrack = (static_cast<unsigned int>(m_iValue) & kuNotFromTrackSpeed) == 0;
}

void Tolva_Cutscene_Actor::FinishBody()
{
    // Must come before the body goes: the face is unhooked from the body here, and the IK step
    // holds a pointer to it.
    FinishFace();
    m_pxBody.reset();
    m_uBodyController = 0;
}

// Returns false when the clock was not advanced, and UpdateBody then skips root motion and posing.
// A held cutscene clock still returns true with a step of 0. While DontRender is set the last
// update time stays put, so the first update afterwards makes up the whole gap.
bool Tolva_Cutscene_Actor::UpdateBodyTimers()
{
    if (m_xTracks.empty() || s_bDontRender || !m_pxBody || !m_pxCutscene)
        return false;
    if (m_bSpeedFromTrack)
        if (Tolva_Cutscene_Track const* const pxTrack = m_xTracks[static_cast<size_t>(m_iCurrentTrack)].get())
        {
            // A multiplier of 0 counts as 1: track speed 2 gives 3 with a multiplier of 1.5, and 2
            // with a multiplier of 0. A result of 0 leaves the duration alone, because a standing
            // actor is TakeRootMotion's case.
            float const fSpeed = pxTrack->GetSpeedFromTime(m_fTrackTime) * (m_fBodySpeedMultiplier == 0.0f ? 1.0f : m_fBodySpeedMultiplier);
            if (fSpeed > 0.0f)
                if (Tolva_AnimationController_Animation* const pxPlay = m_pxBody->GetControllerData().FindController(m_uBodyController))
                    pxPlay->SetDurationFromSpeed(m_pxBody->GetSkin(), fSpeed);
        }
    float const fNow = m_pxCutscene->GetCurrentTime();
    // The step is the difference in cutscene time, not the frame time, so the body follows the
    // cutscene when its clock is held or moved.
    m_pxBody->DeprecatedAnimationUpdate(fNow - m_fLastBodyUpdateTime, false);
    m_fLastBodyUpdateTime = fNow;
    return true;
}

// An actor standing on its track (speed exactly 0) is moved by its
// animation's movement instead.
void Tolva_Cutscene_Actor::TakeRootMotion()
{
    // Indexes the tracks and uses the body without testing them; UpdateBody calls this only after
    // UpdateBodyTimers has returned true, which rules out both being missing.
    Tolva_Cutscene_Track const* const pxTrack = m_xTracks[static_cast<size_t>(m_iCurrentTrack)].get();
    Tolva_Vector_3 xOffset;
    Tolva_Quat xTurn;
    if (!pxTrack || pxTrack->GetSpeedFromTime(m_fTrackTime) != 0.0f || !m_pxBody->GetMovementOffset(&xOffset, &xTurn))
        return;
    // The offset is in the actor's own space, so it is turned by the orientation from before this
    // step's turn. The turn is then multiplied on the right, which applies it about the actor's
    // own axes.
    Tolva_Vector_3 const xMoved = m_xOrientation.Transform(xOffset);
    m_afPosition[0] += xMoved.x;
    m_afPosition[1] += xMoved.y;
    m_afPosition[2] += xMoved.z;
    Tolva_Matrix_3x3 xTurnMatrix;
    xTurn.ToMatrix(xTurnMatrix);
    m_xOrientation = m_xOrientation * xTurnMatrix;
}

unsigned long long Tolva_Cutscene_Actor::GetAnimationFlagsForLastFrame() const
{
    return m_pxBody ? m_pxBody->GetControllerData().GetFlagsForLastFrame() : 0u;
}

void Tolva_Cutscene_Actor::UpdateBody()
{
    using namespace Tolva_Cutscene_Actor_Body_Local;
    if (!m_pxBody || m_xTracks.empty())
        return;
    auto const Place = [this]
    {
        Tolva_Vector_3 xAt(m_afPosition[0], m_afPosition[1], m_afPosition[2]);
        // The camera's position is added to a local copy, never to m_afPosition, so placing the
        // body twice in one update doesn't add it twice. The orientation is not made relative.
        if (m_pxCutscene && m_pxCutscene->HasFlag(kuCutsceneFlagCameraRelative))
            xAt = xAt + Tolva_Camera::GetCurrentCamera().m_xPosition;
        m_pxBody->SetPositionAndOrientation(xAt, m_xOrientation);
    };
    Place();
    if (m_pxBody->GetAlpha() != m_fAlpha)
        m_pxBody->SetAlpha(m_fAlpha, true);
    if (!UpdateBodyTimers())
        return;
    // An attached actor's place belongs to its attachment, so the animation must not shift it. The
    // second Place carries the moved position to the body before the bones are posed.
    if (!m_bNoRootMotion && !m_bAttached)
    {
        TakeRootMotion();
        Place();
    }
    m_pxBody->UpdateBones(Tolva_Animation_ControllerData::LOD_DISTANCE);
    if (m_pxCutscene && !m_pxCutscene->IsAdvancing())
        m_pxBody->PlaySoundsForLastFrame();
}

void Tolva_Cutscene_Actor::ChangeBodyAnimation(Tolva_Cutscene_Playback::AnimationRequest const& rxRequest)
{
    using namespace Tolva_Cutscene_Actor_Body_Local;
    if (!m_pxBody || rxRequest.m_uHash == 0)
        return;
    bool const bReversed = IsReversed(rxRequest, rxRequest.m_uControllerFlags);
    // The request's reversed bit is cleared and set again from the worked-out direction, since the
    // two can disagree for a to-position request.
    unsigned int const uFlags = ((rxRequest.m_uControllerFlags & ~kuReversed) | kuMainAnimationFlags) | (bReversed ? kuReversed : 0u);
    auto* const pxTween = new Tolva_AnimationBlend_Tween(0, rxRequest.m_fBlendIn, 0.0f, 1.0f, 0.0f);
    if (rxRequest.m_fBlendIn == 0.0f)
        pxTween->SetWeight(1.0f);
    Tolva_AnimationController_Animation* const pxPlay = m_pxBody->GetControllerData().CreateControllerAnimation(
        uFlags, kuMainPriority, rxRequest.m_uHash, pxTween, nullptr, m_pxBody.get());
    if (!pxPlay)
    {
        // On failure the earlier main animation stays current, with its speed multiplier and
        // identifier unchanged.
        delete pxTween;
        return;
    }
    PlaceOnClip(*pxPlay, rxRequest, bReversed);
    // Kept for UpdateBodyTimers, which sets the duration from the track again on each update while
    // the track drives the speed. The duration set on the next line therefore lasts only while it
    // doesn't, or while the track speed is 0.
    m_fBodySpeedMultiplier = rxRequest.m_fSpeed;
    SetDurationForSpeed(*pxPlay, rxRequest.m_fSpeed);
    // Measured from the last body update, because the next timer step counts on from there. A
    // start of 10 with offset 0.5 and a last update at 8 gives a delay of 2.5; a start already
    // passed gives a negative one.
    pxPlay->SetTimeDelay(rxRequest.m_fStartTime + rxRequest.m_fTimeOffset - m_fLastBodyUpdateTime);
    pxPlay->ChangeState(Tolva_AnimationController_Animation::STATE_PLAYING);
    m_uBodyController = pxPlay->GetID();
}

// Leaves m_uBodyController and the speed multiplier alone, so the track's speed doesn't drive a
// layered animation. The caller must keep the returned identifier to stop or remove it.
unsigned int Tolva_Cutscene_Actor::PlayBodySecondaryAnimation(Tolva_Cutscene_Playback::AnimationRequest const& rxRequest)
{
    using namespace Tolva_Cutscene_Actor_Body_Local;
    if (!m_pxBody || rxRequest.m_uHash == 0)
        return 0;
    bool const bReversed = IsReversed(rxRequest, rxRequest.m_uControllerFlags);
    unsigned int const uFlags = (rxRequest.m_uControllerFlags & ~kuReversed) |
                                (rxRequest.m_bSelfEnding ? kuSelfEndingSecondaryFlags : kuSecondaryAnimationFlags) |
                                (bReversed ? kuReversed : 0u);
    auto* const pxTween = new Tolva_AnimationBlend_Tween(7, rxRequest.m_fBlendIn, rxRequest.m_fBlendOut, rxRequest.m_fWeight, 0.0f);
    Tolva_AnimationController_Animation* const pxPlay =
        m_pxBody->GetControllerData().CreateControllerAnimation(uFlags, 0, rxRequest.m_uHash, pxTween, nullptr, m_pxBody.get());
    if (!pxPlay)
    {
        delete pxTween;
        return 0;
    }
    if (!pxPlay->GetClip())
    {
        // Here a controller exists and has been given the tween, so the controller is destroyed
        // through its owner instead of deleting the tween by hand.
        m_pxBody->GetControllerData().DestroyController(pxPlay->GetID());
        return 0;
    }
    PlaceOnClip(*pxPlay, rxRequest, bReversed);
    SetDurationForSpeed(*pxPlay, rxRequest.m_fSpeed);
    pxPlay->SetTimeDelay(rxRequest.m_fStartTime + rxRequest.m_fTimeOffset - m_fLastBodyUpdateTime);
    pxPlay->ChangeState(Tolva_AnimationController_Animation::STATE_PLAYING);
    return pxPlay->GetID();
}

void Tolva_Cutscene_Actor::StopBodySecondaryAnimation(unsigned int uController, float fBlendOut)
{
    if (!m_pxBody || uController == 0)
        return;
    Tolva_AnimationController_Animation* const pxPlay = m_pxBody->GetControllerData().FindController(uController);
    if (!pxPlay)
        return;
    Tolva_AnimationBlend* const pxBlend = pxPlay->GetPreviousBlend();
    // Fading needs both a time and a tween; otherwise the controller is destroyed at once, further
    // down. The IsTween test is also what makes the cast below valid.
    if (fBlendOut > 0.0f && pxBlend && pxBlend->IsTween())
    {
        auto* const pxTween = static_cast<Tolva_AnimationBlend_Tween*>(pxBlend);
        // The fade-out length is set before the state changes, so the tween-out starts with the
        // new length.
        pxTween->ChangeTweenDuration(0.0f, fBlendOut);
        pxTween->ChangeState(Tolva_AnimationBlend_Tween::STATE_TWEEN_OUT);
        return;
    }
    m_pxBody->GetControllerData().DestroyController(uController);
}

void Tolva_Cutscene_Actor::RemoveBodySecondaryAnimation(unsigned int uController)
{
    if (m_pxBody && uController != 0)
        m_pxBody->GetControllerData().DestroyController(uController);
}

void Tolva_Cutscene_Actor::ChangeBodyTextureAnimation(int iSequence, float fValue, unsigned int uFlags)
{
    if (!m_pxBody)
        return;
    // Bit 0 selects the sequence and bit 1 the time, and 3 sets both. The time is written last, so
    // it stands whatever the sequence change does. A negative sequence becomes 0.
    if ((uFlags & 1u) != 0)
        m_pxBody->m_xTextureAnimationController.SetSequence(static_cast<unsigned int>(std::max(iSequence, 0)));
    if ((uFlags & 2u) != 0)
        m_pxBody->m_xTextureAnimationController.m_fTime = fValue;
}

void Tolva_Cutscene_Actor::PlayBodyFacialAnimation(unsigned int uHash, float fStartTime, bool bLoop, float fWeight)
{
    if (!m_pxFacialHandler)
        return;
    m_pxFacialHandler->SetActive(true);
    m_pxFacialHandler->Cutscene_PlayFacialAnimation(uHash, fStartTime, bLoop, fWeight);
}

// The body's IK solver and face. A face whose identifier another face
// already holds is not made (the other keeps it).
void Tolva_Cutscene_Actor::InitialiseFace()
{
    if (m_uIKTemplate != 0 && !m_pxIKSolver)
    {
        m_pxIKSolver.reset(Tolva_Animation_IK_Solver::CreateFromTemplate(m_uIKTemplate, m_pxBody.get()));
        if (m_pxIKSolver)
            m_pxIKStep = std::make_unique<Tolva_Cutscene_Actor_Body_Local::IKStep>(m_pxBody.get(), *m_pxIKSolver);
    }
    if (m_uFacialAnimation == 0 || m_pxFacialHandler)
        return;
    // One hook shared by all cutscene faces, installed only when none is set. It gives them the
    // cutscene clock, or 0 for an actor without a cutscene.
    if (!Tolva_FacialAnimation_AnimationHandler_Cutscene::s_pfnGetActorTime)
        Tolva_FacialAnimation_AnimationHandler_Cutscene::s_pfnGetActorTime = [](Tolva_Cutscene_Actor const* pxActor)
        { return pxActor && pxActor->m_pxCutscene ? pxActor->m_pxCutscene->GetCurrentTime() : 0.0f; };
    auto pxFace = std::make_unique<Tolva_FacialAnimation_AnimationHandler_Cutscene>(m_uFacialAnimation, this);
    // Registered by plain pointer while still owned here, so a refused face is deleted on return.
    // Moving the owner afterwards doesn't move the object, and the registered pointers stay valid.
    if (!Tolva_FacialAnimation_System::AddAnimationHandler(GetIdentifier(), pxFace.get()))
        return;
    m_pxBody->SetFacialAnimationHandler(pxFace.get());
    m_pxFacialHandler = std::move(pxFace);
}

void Tolva_Cutscene_Actor::FinishFace()
{
    if (m_pxFacialHandler)
    {
        // The face is taken out of the system before it is deleted. It is found by the actor's
        // identifier, which therefore must not change between initialise and finish.
        Tolva_FacialAnimation_System::RemoveAnimationHandler(GetIdentifier());
        if (m_pxBody && m_pxBody->GetFacialAnimationHandler() == m_pxFacialHandler.get())
            m_pxBody->SetFacialAnimationHandler(nullptr);
        m_pxFacialHandler.reset();
    }
    // The step goes before the solver because it holds a reference to it.
    m_pxIKStep.reset();
    m_pxIKSolver.reset();
}
