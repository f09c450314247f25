// The birds' models: their animations, first clips, ragdolls, death
// effects and the flock's take-off sound.
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ClientEntity_Flock.h"

#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_Flock_ClientState.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_CreatureAnimation.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Entity/Ragdoll/Tolva_Ragdoll_Wrapper.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <new>

// Builds the models afresh from the blueprint: one Tolva_Animation per bird index, dead birds
// included, so that index u means the same bird in m_apxBirdAnimations and in the position,
// orientation and timer arrays. A dead bird gets a ragdoll instead of a clip; a live one starts on
// the airborne or the idle clip, according to the flock's state.
void ZT_ClientEntity_Flock::CreateBirdModels(Tolva_Blueprint const& rxBlueprint)
{
    // The old models go before the skin is checked, so a blueprint without a skin leaves the flock
    // with no models at all. That is why the other methods test the size of m_apxBirdAnimations or
    // a null animation.
    DestroyBirdModels();
    unsigned int const uSkin = rxBlueprint.GetParameterAsHash(kuParamSkin, 0);
    if (uSkin == 0)
        return;
    unsigned int const uIdle = rxBlueprint.GetParameterAsHash(kuParamIdle, 0);
    // Ascending takes the fly clip, the other airborne states the glide clip. Both are played on
    // kuFlyController, so a later PlayFly finds that controller present and lets its clip run on,
    // whichever of the two it is.
    unsigned int const uAirborne = rxBlueprint.GetParameterAsHash(m_iCurrentState == ZT_FLOCK_STATE_ASCENDING ? kuParamFly : kuParamGlide, 0);
    // Decides whether the idle branch below arms the fidget timer. It does so once the idle clip
    // has started: a draw of 0.5 gives 1.2 + 0.8 * 0.5 = 1.6, which DoIdle then counts down.
    bool const bFidgets = rxBlueprint.GetParameterAsHash(kuParamFidget, 0) != 0;
    for (unsigned int u = 0; u < GetNumBirds(); ++u)
    {
        auto pxAnimation = std::make_unique<Tolva_Animation>(uSkin, m_axBirdPositions[u], m_axBirdOrientations[u]);
        pxAnimation->SetOwnerGuid(GetGuid());
        if (!IsLive(u))
        {
            // The ragdoll is given the raw pointer while the unique_ptr still owns the model. A
            // bird without a ragdoll adds nothing to m_aiRagdolls, so positions in that list are
            // not bird indices.
            int const iRagdoll = MakeRagdoll(pxAnimation.get());
            if (iRagdoll != kiNoRagdoll)
                m_aiRagdolls.push_back(iRagdoll);
        }
        else if (m_iCurrentState >= ZT_FLOCK_STATE_ASCENDING && m_iCurrentState <= ZT_FLOCK_STATE_DESCENDING)
            ZT_CreatureAnimation::PlayController(*pxAnimation, kuFlyController, uAirborne, 0x10009u, 1000, new (std::nothrow) Tolva_AnimationBlend(1.0f));
        else if (m_iCurrentState != ZT_FLOCK_STATE_ALL_DEAD &&
                 ZT_CreatureAnimation::PlayController(*pxAnimation, kuIdleController, uIdle, 0x10009u, 1000,
                                                     new (std::nothrow) Tolva_AnimationBlend(1.0f)) && bFidgets)
            m_afBirdTimers[u] = 1.2f + 0.8f * Draw();
        // Moving the unique_ptr hands over ownership but leaves the object at its address, so the
        // pointer held by the ragdoll stays valid.
        m_apxBirdAnimations.push_back(std::move(pxAnimation));
    }
}

void ZT_ClientEntity_Flock::DestroyBirdModels()
{
    // The ragdolls hold the animations: they go first.
    for (int const iRagdoll : m_aiRagdolls)
        Tolva_Ragdoll_Wrapper::Destroy(iRagdoll, false);
    // The ids are dropped together with the ragdolls they named, so QueueBirdModels cannot look up
    // a destroyed one and a second call here finds nothing to do.
    m_aiRagdolls.clear();
    m_apxBirdAnimations.clear();
}

// Creates a ragdoll in the model's present position and orientation. Returns kiNoRagdoll when the
// blueprint, the animation or the ragdoll description is missing. The caller keeps the returned
// id, since DestroyBirdModels frees ragdolls through m_aiRagdolls.
int ZT_ClientEntity_Flock::MakeRagdoll(Tolva_Animation* pxAnimation) const
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(GetBlueprintTypeHash(), GetBlueprintHash());
    Tolva_Physics_Ragdoll_Description const* const pxDescription =
        pxBlueprint && pxAnimation ? Tolva_Physics_Ragdoll_System::GetRagdollDescription(pxBlueprint->GetParameterAsHash(kuParamRagdoll, 0))
                                   : nullptr;
    if (!pxDescription)
        return kiNoRagdoll;
    Tolva_Vector_3 const xZero(0.0f, 0.0f, 0.0f);
    return Tolva_Ragdoll_Wrapper::Create(GetGuid(), Tolva_Ragdoll_Wrapper::kuNoGuid, kiRagdollPriority, *pxDescription, pxAnimation,
                                         pxAnimation->GetPosition(), pxAnimation->GetOrientation(), xZero, xZero, xZero, 0.0f, false,
                                         false);
}

// Copies the simulated positions and orientations to the live birds' models. Dead birds are
// skipped, because their animations were handed to ragdolls and the arrays must not pull them
// back. The double bound covers a flock that has fewer models than birds, or none.
void ZT_ClientEntity_Flock::PlaceBirdModels()
{
    for (unsigned int u = 0; u < m_apxBirdAnimations.size() && u < GetNumBirds(); ++u)
        if (IsLive(u))
            m_apxBirdAnimations[u]->SetPositionAndOrientation(m_axBirdPositions[u], m_axBirdOrientations[u]);
}

// Queues the live birds' animations for update, then grows the line-of-sight box to take in the
// ragdolls. The box is not reset here, so it keeps whatever extent it had before the call. An id
// whose wrapper is gone is passed over.
void ZT_ClientEntity_Flock::QueueBirdModels()
{
    for (unsigned int u = 0; u < m_apxBirdAnimations.size() && u < GetNumBirds(); ++u)
        if (IsLive(u))
            Tolva_Animation_System::AddToUpdateList(m_apxBirdAnimations[u].get());
    for (int const iRagdoll : m_aiRagdolls)
        if (Tolva_Ragdoll_Wrapper const* const pxWrapper = Tolva_Ragdoll_Wrapper::GetRagdollWrapper(iRagdoll))
            m_xLineOfSightBox.Expand(pxWrapper->GetBB());
}

// Draws every model, dead birds included: unlike the two methods above there is no IsLive test, as
// a ragdoll's bird must stay visible.
void ZT_ClientEntity_Flock::Render()
{
    for (auto const& rpxAnimation : m_apxBirdAnimations)
        Tolva_Animation_System::AddToRenderList(rpxAnimation.get(), 0);
}

void ZT_ClientEntity_Flock::RenderShadow()
{
    for (auto const& rpxAnimation : m_apxBirdAnimations)
        rpxAnimation->RegisterShadow(0);
}

// Plays the event once at the flock's position. UpdateFlight raises kucSoundPending only while
// kucSoundPlayed is clear, so the bit set at the end keeps later birds of the same take-off from
// asking again.
void ZT_ClientEntity_Flock::PlayTakeoffSound()
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(GetBlueprintTypeHash(), GetBlueprintHash());
    if (Tolva_Sound_Event const* const pxEvent =
            pxBlueprint ? Tolva_Sound_Event_Storage::FindEvent(pxBlueprint->GetParameterAsHash(kuParamTakeoffSound, 0)) : nullptr)
        Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, &GetCurrentPosition(), 1.0f, TOLVA_GUID_NONE, 1.0f);
    // Set even when the blueprint or the event was not found, so a flock without a sound does not
    // retry. The OR leaves the other flag bits as they were.
    m_ucSoundFlags = static_cast<unsigned char>(m_ucSoundFlags | kucSoundPlayed);
}

// ---- the later clips ------------------------------------------------------------
//
//   action    controller  parameter               flags      priority  blend (tween flags, time)
//   fly       0x41CA84DD  0xC81CC6EF              0x10009    1000      3, 0.2 s (a present one plays on)
//   glide     0x17E1E352  0xBAFB4188              11         1500      7, 0.2 s
//   flap      0xE69ED322  0x826A1D53              11         500       3, 0.2 s (or 0xADADC400 with 0xC81CC6EF)
//   turn      0xC38AE62A  0xC818B0AF              11         500       7, 0.2 s
//   take-off  0x692A0DF5  0x863988AB              0x1C00009  1000      1, 0.1 s
//   land      0x2B3ECA44  0x3FD8ABA8              0x1C00009  1000      1, 0.1 s
//   fidget    0x5D3C5B62  0x779D2086 (a list)     0x80003    0         7, 0.1 s in and out
//
// A bird without a model, or a blueprint without the clip, keeps what it plays.

namespace ZT_ClientEntity_Flock_Birds
{
namespace
{
// Marks a bird timer as not running. It is compared for exact equality, and the steering code has
// its own constant of the same name: the two values must stay equal, because timers stopped here
// are tested there.
constexpr float kfNoTimer = -1.0f;

// Makes the blend for one PlayClip call. The result is null if the allocation fails; otherwise it
// belongs to PlayClip from then on, and the callers do not delete it.
Tolva_AnimationBlend* Tween(unsigned int uKind, float fIn, float fOut = 0.0f)
{
    return new (std::nothrow) Tolva_AnimationBlend_Tween(uKind, fIn, fOut, 1.0f, 0.0f);
}
} // namespace
} // namespace ZT_ClientEntity_Flock_Birds

// Looks the clip up in the flock's blueprint at each call. Zero means that there is no blueprint
// or that the parameter is not set.
unsigned int ZT_ClientEntity_Flock::ClipFromParameter(unsigned int uParameter) const
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(GetBlueprintTypeHash(), GetBlueprintHash());
    return pxBlueprint ? pxBlueprint->GetParameterAsHash(uParameter, 0) : 0u;
}

// Starts a clip on one bird and reports whether it was started. It takes over pxBlend in every
// case, which lets callers build the blend inside the argument list. It does not ask whether the
// bird is alive: PlayTakeoff and PlayFidget test that themselves.
bool ZT_ClientEntity_Flock::PlayClip(unsigned int uBird, unsigned int uController, unsigned int uClip, unsigned int uFlags,
                                     unsigned int uPriority, Tolva_AnimationBlend* pxBlend)
{
    Tolva_Animation* const pxAnimation = uBird < GetNumBirds() ? GetBirdAnimation(uBird) : nullptr;
    if (!pxAnimation)
    {
        // No controller will receive the blend on this path, so it would leak without the delete.
        // Deleting a null blend does nothing.
        delete pxBlend;
        return false;
    }
    return ZT_CreatureAnimation::PlayController(*pxAnimation, uController, uClip, uFlags, uPriority, pxBlend);
}

// False for an index out of range, a dead bird or a bird without a model, so callers that wait for
// a clip to end do not wait on such a bird.
bool ZT_ClientEntity_Flock::IsPlayingAnim(unsigned int uBird, unsigned int uController) const
{
    Tolva_Animation const* const pxAnimation = uBird < GetNumBirds() && IsLive(uBird) ? GetBirdAnimation(uBird) : nullptr;
    return pxAnimation && ZT_CreatureAnimation::IsPlaying(*pxAnimation, uController);
}

void ZT_ClientEntity_Flock::KillAnim(unsigned int uBird, unsigned int uController, float fTime)
{
    if (Tolva_Animation* const pxAnimation = GetBirdAnimation(uBird))
        ZT_CreatureAnimation::FadeOut(*pxAnimation, uController, fTime);
}

// Can be called every frame: a fly controller that is already there is put back into the playing
// state instead of being restarted, which would make the wings jump to the clip's first frame.
void ZT_ClientEntity_Flock::PlayFly(unsigned int uBird)
{
    Tolva_Animation* const pxAnimation = GetBirdAnimation(uBird);
    if (!pxAnimation)
        return;
    if (Tolva_AnimationController_Animation* const pxFly = pxAnimation->GetControllerData().FindController(kuFlyController))
    {
        pxFly->ChangeState(Tolva_AnimationController_Animation::STATE_PLAYING);
        return;
    }
    PlayClip(uBird, kuFlyController, ClipFromParameter(kuParamFly), 0x10009u, 1000, ZT_ClientEntity_Flock_Birds::Tween(3, 0.2f));
}

// Starts one of two flaps, each on its own controller; the second reuses the fly clip with the
// flap's flags and priority. The presence test covers the picked controller alone, so the other
// flap may be running at the same time.
void ZT_ClientEntity_Flock::PlayFlap(unsigned int uBird)
{
    // The pick is the flock's own draw (never the shared generator's).
    bool const bFirst = (m_xRandom.Step() & 2u) != 0;
    unsigned int const uController = bFirst ? kuFlapController : kuFlapOtherController;
    Tolva_Animation const* const pxAnimation = GetBirdAnimation(uBird);
    if (!pxAnimation || pxAnimation->GetControllerData().FindController(uController))
        return;
    PlayClip(uBird, uController, ClipFromParameter(bFirst ? kuParamFlap : kuParamFly), 11u, 500, ZT_ClientEntity_Flock_Birds::Tween(3, 0.2f));
}

// Stops the timer even if no turn clip could be started. Circle holds back PlayGlide while the
// turn plays, and PlayGlide then finds a stopped timer and draws a new one. uBird must be a valid
// index, as the timer is written unchecked.
void ZT_ClientEntity_Flock::PlayTurn(unsigned int uBird)
{
    PlayClip(uBird, kuTurnController, ClipFromParameter(kuParamTurn), 11u, 500, ZT_ClientEntity_Flock_Birds::Tween(7, 0.2f));
    m_afBirdTimers[uBird] = ZT_ClientEntity_Flock_Birds::kfNoTimer;
}

void ZT_ClientEntity_Flock::PlayTakeoff(unsigned int uBird)
{
    if (!IsLive(uBird))
        return;
    // The take-off levels the bird first.
    Tolva_Vector_3 xForward = m_axBirdOrientations[uBird].GetColumn(2);
    if (xForward.y != 0.0f)
    {
        xForward.y = 0.0f;
        // A bird that points straight up or down has no level direction left, so it keeps its
        // orientation.
        if (xForward.MagnitudeSqd() > 1e-12f)
            Tolva_Maths::OrientationFromDirection(m_axBirdOrientations[uBird], xForward);
    }
    PlayClip(uBird, kuTakeoffController, ClipFromParameter(kuParamTakeoff), 0x1C00009u, 1000, ZT_ClientEntity_Flock_Birds::Tween(1, 0.1f));
    m_afBirdTimers[uBird] = ZT_ClientEntity_Flock_Birds::kfNoTimer;
}

// The result matters to Land, which stops the landing timer as soon as the clip has started.
bool ZT_ClientEntity_Flock::PlayLand(unsigned int uBird)
{
    return PlayClip(uBird, kuLandController, ClipFromParameter(kuParamLand), 0x1C00009u, 1000, ZT_ClientEntity_Flock_Birds::Tween(1, 0.1f));
}

// Takes the next clip of the blueprint's fidget list and stops the timer. DoIdle reads the stopped
// timer as a fidget in progress and draws a new wait once the clip has ended.
void ZT_ClientEntity_Flock::PlayFidget(unsigned int uBird)
{
    if (!IsLive(uBird))
        return;
    PlayClip(uBird, kuFidgetController, ZT_CreatureAnimation::NextAnimationOfList(ClipFromParameter(kuParamFidget)), 0x80003u, 0,
             ZT_ClientEntity_Flock_Birds::Tween(7, 0.1f, 0.1f));
    m_afBirdTimers[uBird] = ZT_ClientEntity_Flock_Birds::kfNoTimer;
}

// Gives the clip's own motion, turned from the bird's space into the world. False means that the
// clip is absent or finished and leaves rxVelocity untouched; callers use that as the sign that
// the clip's phase is over.
bool ZT_ClientEntity_Flock::GetRootVelocity(unsigned int uBird, unsigned int uController, Tolva_Vector_3& rxVelocity) const
{
    Tolva_Animation const* const pxAnimation = GetBirdAnimation(uBird);
    Tolva_AnimationController_Animation const* const pxController =
        pxAnimation ? pxAnimation->GetControllerData().FindController(uController) : nullptr;
    if (!pxController || pxController->IsFinished())
        return false;
    // A clip without root motion holds the bird where it is.
    Tolva_Vector_3 xClipVelocity;
    rxVelocity = pxController->GetVelocity(&xClipVelocity) ? m_axBirdOrientations[uBird].Transform(xClipVelocity) : Tolva_Vector_3();
    return true;
}

namespace ZT_ClientEntity_Flock_Birds
{
namespace
{
// The flags and priority each controller's clips play with (the table above).
struct ControllerPlay
{
    unsigned int uController, uFlags, uPriority;
};
// RestoreClips reads flags and priority from here because the saved clips do not carry them. The
// values must match those passed in CreateBirdModels and the Play methods. A controller without a
// row here is not started again on restore.
constexpr ControllerPlay kaxPlays[] = {
    {ZT_ClientEntity_Flock::kuIdleController, 0x10009u, 1000},    {ZT_ClientEntity_Flock::kuFlyController, 0x10009u, 1000},
    {ZT_ClientEntity_Flock::kuGlideController, 11u, 1500},        {ZT_ClientEntity_Flock::kuFlapController, 11u, 500},
    {ZT_ClientEntity_Flock::kuFlapOtherController, 11u, 500},     {ZT_ClientEntity_Flock::kuTurnController, 11u, 500},
    {ZT_ClientEntity_Flock::kuTakeoffController, 0x1C00009u, 1000}, {ZT_ClientEntity_Flock::kuLandController, 0x1C00009u, 1000},
    {ZT_ClientEntity_Flock::kuFidgetController, 0x80003u, 0},
};
} // namespace
} // namespace ZT_ClientEntity_Flock_Birds

// Writes one entry for each controller present on the bird, in the order of kauBirdControllers.
// Old contents of rxOut are dropped first, so a bird without a model gives an empty list.
void ZT_ClientEntity_Flock::FillSavedClips(unsigned int uBird, std::vector<ZT_Flock_ClientState_Clip>& rxOut) const
{
    rxOut.clear();
    Tolva_Animation const* const pxAnimation = GetBirdAnimation(uBird);
    if (!pxAnimation)
        return;
    for (unsigned int const uController : kauBirdControllers)
        if (Tolva_AnimationController_Animation const* const pxClip = pxAnimation->GetControllerData().FindController(uController))
            rxOut.push_back({uController, pxClip->GetClipHash(), pxClip->GetState(), pxClip->GetParametricTimer()});
}

// Replaces whatever a live bird plays with the saved clips. An empty list therefore leaves it with
// none of these controllers, and an entry whose controller is not in kaxPlays is ignored.
void ZT_ClientEntity_Flock::RestoreClips(unsigned int uBird, std::vector<ZT_Flock_ClientState_Clip> const& rxClips)
{
    using namespace ZT_ClientEntity_Flock_Birds;
    Tolva_Animation* const pxAnimation = IsLive(uBird) ? GetBirdAnimation(uBird) : nullptr;
    if (!pxAnimation)
        return;
    Tolva_Animation_ControllerData& rxData = pxAnimation->GetControllerData();
    // Cleared before anything is played, so that clips missing from the save do not play on and
    // the later FindController does not return an old controller.
    for (unsigned int const uController : kauBirdControllers)
        if (rxData.FindController(uController))
            rxData.DestroyController(uController);
    for (ZT_Flock_ClientState_Clip const& rxClip : rxClips)
        for (ControllerPlay const& rxPlay : kaxPlays)
            if (rxPlay.uController == rxClip.uController &&
                ZT_CreatureAnimation::PlayController(*pxAnimation, rxClip.uController, rxClip.uClip, rxPlay.uFlags, rxPlay.uPriority,
                                                     new (std::nothrow) Tolva_AnimationBlend(1.0f)))
                if (Tolva_AnimationController_Animation* const pxPlayed = rxData.FindController(rxClip.uController))
                {
                    // Timer and state can be set only after PlayController has made the new
                    // controller, which would otherwise run from its own starting values.
                    pxPlayed->SetParametricTimer(rxClip.fTimer, false);
                    pxPlayed->RestoreState(rxClip.iState);
                }
}

// Tests the live birds in index order and stops at the first hit. The output then names the flock
// as the entity hit and gives the bird's index as the first part index. A test that ignores this
// flock's GUID returns before any bird is tried.
bool ZT_ClientEntity_Flock::LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    if (!pxInput || !pxOutput || pxInput->uIgnoreGuid == GetGuid())
        return false;
    for (unsigned int u = 0; u < GetNumBirds() && u < m_apxBirdAnimations.size(); ++u)
        if (IsLive(u) && m_apxBirdAnimations[u]->LOSTest(pxInput, pxOutput))
        {
            pxOutput->uHitGuid = GetGuid();
            pxOutput->aiPartIndex[0] = static_cast<int>(u);
            return true;
        }
    return false;
}
