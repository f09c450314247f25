// The layer handler's state playback: what a state plays, the blend that
// brings it in, the record of the controllers made for it, and the
// per-frame upkeep of what plays (compound groups, parametric time).
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_Kinds.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Animation_Layer_Handler_Playback_Local
{
namespace
{
using State = Tolva_Animation_Layer_State;
using Link = Tolva_Animation_Layer_Link;
using Controller = Tolva_AnimationController_Animation;

// These link bits are copied unchanged into controller flags by CreateBlendFromLink and
// PlaySecondaryAnimation, so both flag sets must give them the same bit positions.
constexpr unsigned int kuMotionLinkFlags = Link::FLAG_LINEAR_VELOCITY | Link::FLAG_ANGULAR_VELOCITY | Link::FLAG_MOVEMENT_OFFSET;
// A synced layer's content plays inside the full body's sub-group at full weight.
constexpr unsigned int kuSyncedControllerFlags = 0x8000D;
constexpr unsigned int kuTweenCrossFade = 3;   // play on tween-in, tween out with the next
constexpr unsigned int kuTweenTriggered = 7;

// Bits 4 to 6 of the given controller flags with bits 0 to 2 set: what a
// group made for a state's content takes.
unsigned int GroupFlagsFor(unsigned int uControllerFlags)
{
    // With controller flags 0x5D the group gets 0x57: 0x50 is kept from bits 4 to 6 and 0x7 is
    // added. Bits outside 4 to 6 are dropped here and reach only the clip controllers.
    return (uControllerFlags & 0x70u) | 0x7u;
}

// The engine kind a compound's class stands for: the game replaces some
// kinds with its own, which play as the kind they replace.
unsigned int EngineClassOf(Tolva_CompoundAnimation const& rxCompound)
{
    unsigned int const uClass = rxCompound.GetClassHash();
    // Code that branches on the result casts the compound to the matching engine class, so a game
    // class registered in place of one of these kinds has to derive from the kind it replaces.
    static constexpr unsigned int kauEngineKinds[] = {
        Tolva_CompoundAnimation_BlendList::kuClassHash,  Tolva_CompoundAnimation_BlendPair::kuClassHash,
        Tolva_CompoundAnimation_BlendTemplate::kuClassHash, Tolva_CompoundAnimation_RandomAnim::kuClassHash,
        Tolva_CompoundAnimation_FlinchTemplate::kuClassHash};
    for (unsigned int uEngine : kauEngineKinds)
        if (uClass == uEngine || Tolva_CompoundAnimation::GetClassFactory().GetRemappedClassHash(uEngine) == uClass)
            return uEngine;
    // Kinds outside the table keep their own hash. The comparisons in the callers then fail, and
    // the compound is played as one clip found by FindDefaultAnimationHash.
    return uClass;
}

// Detects a loop by comparing this frame's played position with the previous one. A forward clip
// going from 0.9 to 0.1 has wrapped, as has a reversed clip going from 0.1 to 0.9. A clip that
// does not loop is ruled out first, so a backward step in it does not count.
bool WrappedThisFrame(Controller const& rxController)
{
    if (!rxController.IsLooping())
        return false;
    return rxController.IsReversed() ? rxController.GetAnimPlayed() > rxController.GetPreviousAnimPlayed()
                                     : rxController.GetAnimPlayed() < rxController.GetPreviousAnimPlayed();
}
} // namespace
} // namespace Tolva_Animation_Layer_Handler_Playback_Local

// ---------------------------------------------------------------- record

void Tolva_Animation_Layer_Handler::ResetAnimData()
{
    // The best and dominant controller IDs outlive the reset, because the content played next may
    // still take its start time or cycle length from those controllers. ResetAnimDataAndIDs is the
    // variant that cuts this tie as well.
    unsigned int const uBest = m_xPlayback.m_uBestControllerID;
    unsigned int const uDominant = m_xPlayback.m_xBlend.m_uDominantControllerID;
    m_xPlayback = Tolva_Animation_Layer_PlaybackRecord();
    m_xPlayback.m_uBestControllerID = uBest;
    m_xPlayback.m_xBlend.m_uDominantControllerID = uDominant;
    m_pxCurrentBlueprint = nullptr;
    m_uFlags &= ~(FLAG_COMPOUND_UPDATES | FLAG_MUST_FINISH | FLAG_SEQUENCE_LIFTS_FINISH | FLAG_REPLAN_AT_ONCE | FLAG_BLEND_COMPOUND);
    // The flag ends up set whatever it was before, which matters because
    // TweenToNewDirectionalAnimGroup clears it on a synced layer that plays a single clip.
    m_uFlags |= FLAG_COMPOUND_UPDATES;
}

// With both IDs at zero, FindStateStart and TweenToNewDirectionalAnimGroup have no earlier
// controller to take a time from. The move functions use this because a move's content does not
// continue a state.
void Tolva_Animation_Layer_Handler::ResetAnimDataAndIDs()
{
    ResetAnimData();
    m_xPlayback.m_uBestControllerID = 0;
    m_xPlayback.m_xBlend.m_uDominantControllerID = 0;
}

Tolva_AnimationController_Animation* Tolva_Animation_Layer_Handler::GetBestAnimController() const
{
    // The record holds an ID instead of a pointer, so the controller is looked up on each call and
    // may have gone since the last one. Callers have to handle null.
    return m_pxAnimation ? m_pxAnimation->GetControllerData().FindControllerAnimation(m_xPlayback.m_uBestControllerID) : nullptr;
}

// ---------------------------------------------------------------- the sequence manager's say

void Tolva_Animation_Layer_Handler::SetSequenceManager(Tolva_Animation_Layer_SequenceManager* pxManager)
{
    // The manager is stored on the full body, not on this layer, while its owner becomes the
    // handler through which it was set. Passing null detaches the manager and touches no owner.
    m_pxFullBody->SetSequenceManager(pxManager);
    if (pxManager)
        pxManager->SetOwnerHandler(this);
}

unsigned int Tolva_Animation_Layer_Handler::GetSequenceExitHash() const
{
    Tolva_Animation_Layer_SequenceManager const* const pxManager = GetSequenceManager();
    // A hash of 0 stands for having no manager, so callers need no separate test for one.
    return pxManager ? pxManager->GetSequenceExitHash() : 0u;
}

bool Tolva_Animation_Layer_Handler::IsHeldStart() const
{
    using Manager = Tolva_Animation_Layer_SequenceManager;
    // Only the primary layer can be held. The start counts as held while the manager has started,
    // is waiting for its partner and still has wait time left. PlayAnimationFromState then creates
    // the clip without setting it playing, and CreateBlendFromLink makes a tween that does not
    // carry the play-on-hold word.
    Manager const* const pxManager = (m_uFlags & FLAG_PRIMARY) ? GetSequenceManager() : nullptr;
    return pxManager && pxManager->HasStateFlag(Manager::STATE_STARTED) && pxManager->HasStateFlag(Manager::STATE_WAITING_FOR_PARTNER) &&
           pxManager->GetPartnerWaitTime() > 0.0f;
}

void Tolva_Animation_Layer_Handler::ApplySequenceStart(unsigned int& ruControllerFlags, float& rfTimer, bool& rbTimerGiven) const
{
    // Layers other than the primary get no start from the sequence, so their timer and flags come
    // back unchanged.
    Tolva_Animation_Layer_SequenceManager const* const pxManager = (m_uFlags & FLAG_PRIMARY) ? GetSequenceManager() : nullptr;
    if (!pxManager)
        return;
    rfTimer = pxManager->GetStartParametricTime();
    rbTimerGiven = true;
    // A loop count of 1 plays the clip once through. Any other count sets the loop bit so that the
    // clip can repeat. The bit goes into the caller's flags and therefore has to be set before the
    // controller is created.
    if (pxManager->GetLoopCount() != 1)
        ruControllerFlags |= Tolva_AnimationController_Animation::kuFlagLoop;
}

void Tolva_Animation_Layer_Handler::ClearSequenceStart()
{
    // The start time serves one piece of content. Clearing it before FindStateStart has read it
    // would lose the start the sequence asked for.
    if (Tolva_Animation_Layer_SequenceManager* const pxManager = GetSequenceManager())
        pxManager->ClearStartParametricTime();
}

// ---------------------------------------------------------------- playing a state

bool Tolva_Animation_Layer_Handler::PlayNewState(Tolva_Animation_Layer_State const* pxState, Tolva_Animation_Layer_Link const* pxLink,
                                                 Tolva_AnimationController_Group* pxGroup, bool bSynced)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    // pxGroup and bSynced matter only for the default case. Sequence, move and command states
    // ignore them, and only the default case creates a controller directly from the state's
    // content.
    if (!pxState)
        return false;
    switch (pxState->m_uKind)
    {
    case State::KIND_SEQUENCE:
        return StartSequenceFromState(*pxState, pxLink);
    case State::KIND_MOVE:
        return PlayMoveFromState(pxState, pxLink);
    case State::KIND_COMMAND:
        // Nothing is created or stopped here, so what the layer already played goes on while the
        // caller is told the state was taken.
        return true;
    default:
        return PlayAnimationFromState(pxState, pxLink, pxGroup, bSynced, false, false, 0);
    }
}

// Where a state's content starts: its parametric start and end, and the
// timer when one is given.
struct Tolva_Animation_Layer_Handler::StateStart
{
    float fStart = 0.0f;
    float fEnd = 1.0f;
    // The timer counts only when bTimerGiven is set. Otherwise PlayAnimationFromState passes -1,
    // which PlayAnimation reads as leaving the new controller's timer alone.
    float fTimer = 0.0f;
    bool bTimerGiven = false;
};

// Plays the content in a fixed order: resolve it, build the blend, find the start time, clear the
// record, then create the controllers for the state's kind. The start time and a kept clip are
// read from the old best controller, so both steps have to come before BeginStatePlayback, which
// zeroes that ID. The result is true only when a clip, compound or pose modifier was made. A null
// state returns false even though its null controller may exist.
bool Tolva_Animation_Layer_Handler::PlayAnimationFromState(Tolva_Animation_Layer_State const* pxState, Tolva_Animation_Layer_Link const* pxLink,
                                                           Tolva_AnimationController_Group* pxGroup, bool bSynced, bool bKeepTime, bool bKeepAnimation,
                                                           unsigned int uAnimHash)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    if (!pxState || !m_pxAnimation || !pxGroup)
        return false;
    unsigned int uClip = 0, uCompound = 0;
    bool bResolved = false;
    // Content is resolved before the blend is allocated, so this return and the one above have
    // nothing to free.
    if (!ResolveStateContent(*pxState, bSynced, uClip, uCompound, bResolved))
        return false;

    bool const bHeldStart = IsHeldStart();
    unsigned int uFlags = kuStateControllerFlags;
    Tolva_AnimationBlend* pxBlend = CreateBlendFromLink(pxState, pxLink, bSynced, bHeldStart, uFlags);
    // The state's own flags are added after CreateBlendFromLink because that call replaces the
    // whole flag word for a synced layer. Added earlier, they would be lost there.
    uFlags |= pxState->m_uAnimationFlags & kuCopiedAnimationFlags;

    StateStart xStart;
    FindStateStart(*pxState, pxLink, bKeepTime, uFlags, xStart);
    float const fTimer = xStart.bTimerGiven ? xStart.fTimer : -1.0f;
    unsigned int const uPriority = bSynced ? s_uSyncedAnimPriority : s_uAnimPriority;
    // When the caller asks to keep the animation without naming a clip, the one now playing on the
    // best controller is used. UpdateRandomAnim does name one, and its choice is left as it is.
    if (bKeepAnimation && !uAnimHash)
        if (Controller const* pxBest = GetBestAnimController())
            uAnimHash = pxBest->GetClipHash();
    // Only a plain animation state has its clip replaced here. For a compound the hash travels on
    // to GetSimpleAnimFromCompound, which accepts it only if the same compound was the last one
    // played.
    if (bKeepAnimation && uAnimHash && pxState->m_uKind == State::KIND_ANIMATION)
        uClip = uAnimHash;
    BeginStatePlayback(*pxState);

    bool bPlayed = false;
    // A clip or compound state has been resolved by now, so this covers the two null kinds and
    // unresolved ones, such as a blueprint that names no animation. A pose modifier is unresolved
    // too, which is why both branches below test for it by kind.
    bool const bNothing = !bResolved || pxState->m_uKind == State::KIND_NULL || pxState->m_uKind == State::KIND_NULL_DELTAS;
    if (bNothing && pxState->m_uKind != State::KIND_POSE_MODIFIER)
        PlayNullFromState(*pxState, bResolved, bSynced, uFlags, uPriority, pxBlend, pxGroup);
    else if (pxState->m_uKind == State::KIND_POSE_MODIFIER)
        bPlayed = PlayPoseModifierFromState(*pxState, uFlags, uPriority, pxBlend, pxGroup);
    else if (uClip)
    {
        Controller* pxController = nullptr;
        // A synced layer must not add synced layers of its own, hence !bSynced. No blend is freed
        // on failure, because PlayAnimation has taken it over whatever the outcome.
        unsigned int const uID = PlayAnimation(uFlags, uPriority, uClip, pxBlend, pxGroup, !bSynced, !bHeldStart, fTimer, xStart.fStart,
                                               xStart.fEnd, -1.0f, &pxController);
        if (uID)
        {
            m_xPlayback.m_uPlayedAnimHash = uClip;
            // The three played hashes exclude one another: whichever branch succeeds sets its own
            // and zeroes the other two. The group ID is cleared too, so that UpdateCompoundAnims
            // leaves a plain clip alone.
            m_xPlayback.m_uPlayedCompoundHash = m_xPlayback.m_uPlayedPoseModifierHash = 0;
            m_xPlayback.m_uCompoundGroupID = 0;
            m_xPlayback.m_uSimpleControllerID = m_xPlayback.m_uBestControllerID = uID;
            m_xPlayback.m_uParametricTimeProperty = pxState->m_uParametricTimeProperty;
            bPlayed = true;
        }
    }
    else if (uCompound)
    {
        unsigned int const uID =
            PlayCompoundAnimation(uFlags, uCompound, pxBlend, pxGroup, uAnimHash, !bHeldStart, fTimer, xStart.fStart, xStart.fEnd);
        if (uID)
        {
            m_xPlayback.m_uPlayedCompoundHash = uCompound;
            m_xPlayback.m_uPlayedAnimHash = m_xPlayback.m_uPlayedPoseModifierHash = 0;
            // This is the group's ID, not a clip's. UpdateCompoundAnims finds the group by it each
            // frame, and a directional template depends on that for its first clips, which are not
            // made by PlayCompoundAnimation.
            m_xPlayback.m_uCompoundGroupID = uID;
            m_xPlayback.m_uParametricTimeProperty = pxState->m_uParametricTimeProperty;
            bPlayed = true;
        }
    }
    else
        delete pxBlend;
    // This point is reached whether or not the content could be played, so a sequence's start time
    // is used up by the attempt. The early returns at the top leave it in place for a later state.
    ClearSequenceStart();
    return bPlayed;
}

// The clip or compound a state plays (a blueprint state's from its
// blueprint, which becomes the current one); rbResolved when it names one.
// False when the state cannot play at all (a synced blueprint state without
// an animation also resets the layer's animation data).
bool Tolva_Animation_Layer_Handler::ResolveStateContent(Tolva_Animation_Layer_State const& rxState, bool bSynced, unsigned int& ruClip,
                                                        unsigned int& ruCompound, bool& rbResolved)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    Tolva_Blueprint const* pxBlueprint = nullptr;
    switch (rxState.m_uKind)
    {
    case State::KIND_ANIMATION:
        // An empty content hash is refused before the current blueprint or the playback record
        // changes.
        if (!rxState.m_uContentHash)
            return false;
        ruClip = rxState.m_uContentHash;
        rbResolved = true;
        break;
    case State::KIND_COMPOUND:
        if (!rxState.m_uContentHash)
            return false;
        ruCompound = rxState.m_uContentHash;
        rbResolved = true;
        break;
    case State::KIND_BLUEPRINT:
        rbResolved = FindBlueprintAnim(rxState, ruClip, ruCompound, pxBlueprint);
        // An unresolved blueprint state fails only on a synced layer. Elsewhere the function goes
        // on to return true with rbResolved false, and the caller then plays a null controller for
        // the state.
        if (!rbResolved && bSynced)
        {
            ResetAnimData();
            return false;
        }
        break;
    default:
        break;
    }
    // A state of another kind drops the blueprint, so the one from an earlier state does not
    // linger. A blueprint that was found but names no usable animation still becomes the current
    // one.
    m_pxCurrentBlueprint = rxState.m_uKind == State::KIND_BLUEPRINT ? pxBlueprint : nullptr;
    return true;
}

// The start the sequence manager gives (it may change ruControllerFlags),
// else the state's parametric time property (a part-body property pins
// start and end to it), else, when asked or the link keeps it, the best
// controller's parametric time.
void Tolva_Animation_Layer_Handler::FindStateStart(Tolva_Animation_Layer_State const& rxState, Tolva_Animation_Layer_Link const* pxLink,
                                                   bool bKeepTime, unsigned int& ruControllerFlags, StateStart& rxStart)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    // The branches below run after this and may overwrite the timer, so a property or a kept time
    // wins over the sequence's start. A loop bit set here stays set in either case.
    ApplySequenceStart(ruControllerFlags, rxStart.fTimer, rxStart.bTimerGiven);
    if (rxState.m_uParametricTimeProperty)
    {
        // The value starts at 0 in case the property cannot be read, which puts the clip at its
        // beginning. The clamp brings an out-of-range value to the nearest end: 1.4 becomes 1.0,
        // and for a part-body property start, end and timer are then all 1.0.
        float fValue = 0.0f;
        GetProperty(rxState.m_uParametricTimeProperty, fValue);
        fValue = std::clamp(fValue, 0.0f, 1.0f);
        rxStart.fTimer = fValue;
        rxStart.bTimerGiven = true;
        // The full-body time property keeps the range 0 to 1 because UpdateParametricTime moves
        // the timer through the whole clip every frame.
        if (rxState.m_uParametricTimeProperty != State::kuFullBodyTimeProperty)
            rxStart.fStart = rxStart.fEnd = fValue;
    }
    else if (bKeepTime || (pxLink && (pxLink->m_uFlags & Link::FLAG_KEEP_PARAMETRIC_TIME)))
    {
        // This reads the controller of the outgoing content, so it works only while
        // m_uBestControllerID still names it. A negative timer is treated as no time at all, the
        // same meaning PlayAnimation gives to it.
        if (Controller const* pxBest = GetBestAnimController(); pxBest && pxBest->GetParametricTimer() >= 0.0f)
        {
            rxStart.fTimer = pxBest->GetParametricTimer();
            rxStart.bTimerGiven = true;
        }
    }
}

// The playback record forgets the previous state's blend, time property and
// best controller; the layer takes the state's finishing flags.
void Tolva_Animation_Layer_Handler::BeginStatePlayback(Tolva_Animation_Layer_State const& rxState)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    m_xPlayback.m_xBlend.Reset();
    m_xPlayback.m_uParametricTimeProperty = 0;
    m_xPlayback.m_uBestControllerID = 0;
    // Each flag is cleared as well as set, so that a state without it does not inherit it from the
    // state before.
    m_uFlags = rxState.MustFinish() ? m_uFlags | FLAG_MUST_FINISH : m_uFlags & ~FLAG_MUST_FINISH;
    m_uFlags = (rxState.m_uStateFlags & State::FLAG_SEQUENCE_LIFTS_FINISH) ? m_uFlags | FLAG_SEQUENCE_LIFTS_FINISH : m_uFlags & ~FLAG_SEQUENCE_LIFTS_FINISH;
    m_uFlags = (rxState.m_uStateFlags & State::FLAG_REPLAN_AT_ONCE) ? m_uFlags | FLAG_REPLAN_AT_ONCE : m_uFlags & ~FLAG_REPLAN_AT_ONCE;
}

// A state with nothing to play (or whose content was not found) plays a
// null controller, of deltas for a delta layer, unless the layer is
// triggerable; it owns no controller afterwards.
void Tolva_Animation_Layer_Handler::PlayNullFromState(Tolva_Animation_Layer_State const& rxState, bool bResolved, bool bSynced,
                                                      unsigned int uFlags, unsigned int uPriority, Tolva_AnimationBlend* pxBlend,
                                                      Tolva_AnimationController_Group* pxGroup)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    bool const bDelta = (m_uFlags & FLAG_DELTA) != 0;
    // A triggerable layer gets no filler controller. The blend has no taker then and is freed
    // here.
    if (m_uFlags & FLAG_TRIGGERABLE)
        delete pxBlend;
    else
    {
        // A synced layer's blend sits inside the full body's sub-group, so the additive bit is
        // left off even when the layer itself is a delta layer.
        if (pxBlend && bDelta && !bSynced)
            pxBlend->SetBlendFlags(pxBlend->GetBlendFlags() | Tolva_AnimationBlend::kuFlagAdditive);
        // Content that was not found takes the layer's nature, so a delta layer gets a null of
        // deltas. The explicit null kinds decide for themselves: KIND_NULL gives false even on a
        // delta layer, and KIND_NULL_DELTAS gives true on any layer.
        bool const bAllDeltas = !bResolved && rxState.m_uKind != State::KIND_NULL && rxState.m_uKind != State::KIND_NULL_DELTAS
                                    ? bDelta
                                    : rxState.m_uKind == State::KIND_NULL_DELTAS;
        Tolva_Animation_ControllerData& rxControllers = m_pxAnimation->GetControllerData();
        // Only the low seven flag bits are passed on, since a null controller has no clip for the
        // higher ones to act on. A refused controller leaves the blend with this function, which
        // frees it.
        if (!rxControllers.CreateControllerNull(Tolva_AnimationController::kuFlagAutomaticID, (uFlags & 0x7Fu) | Tolva_AnimationController::kuFlagAutomaticID,
                                                uPriority, bAllDeltas, pxBlend, pxGroup, m_pxAnimation))
            delete pxBlend;
    }
    // With the simple and group IDs at zero, UpdateCompoundAnims and UpdateParametricTime return
    // early, so no per-frame work is done on controllers of the state before.
    m_xPlayback.m_uCompoundGroupID = m_xPlayback.m_uSimpleControllerID = m_xPlayback.m_uPoseModifierControllerID = 0;
}

// A pose-modifier state's controller; the full body then reads orientation
// properties. False when it could not be made (the blend is destroyed).
bool Tolva_Animation_Layer_Handler::PlayPoseModifierFromState(Tolva_Animation_Layer_State const& rxState, unsigned int uFlags,
                                                              unsigned int uPriority, Tolva_AnimationBlend* pxBlend,
                                                              Tolva_AnimationController_Group* pxGroup)
{
    Tolva_AnimationController* const pxModifier = m_pxAnimation->GetControllerData().CreateControllerPoseModifier(
        Tolva_AnimationController::kuFlagAutomaticID, (uFlags & 0x7Fu) | Tolva_AnimationController::kuFlagAutomaticID, uPriority,
        rxState.m_uContentHash, pxBlend, pxGroup, m_pxAnimation);
    if (!pxModifier)
    {
        delete pxBlend;
        return false;
    }
    // The ID and hash are recorded only once the controller exists, so a failed creation leaves
    // the record of played content as it was.
    m_xPlayback.m_uPoseModifierControllerID = pxModifier->GetID();
    m_xPlayback.m_uPlayedPoseModifierHash = rxState.m_uContentHash;
    m_xPlayback.m_uPlayedAnimHash = m_xPlayback.m_uPlayedCompoundHash = 0;
    // The old flags are kept so that the orientation update runs only when the flag turns on. The
    // controller has to exist by then, because UpdateOrientEulers withdraws the flag again when it
    // counts no pose modifiers.
    uint8_t const uBodyFlags = m_pxFullBody->GetFlags();
    m_pxFullBody->SetFlags(static_cast<uint8_t>(uBodyFlags | Tolva_Animation_Layer_FullBodyData::FLAG_ORIENTATION_PROPERTIES));
    if (!(uBodyFlags & Tolva_Animation_Layer_FullBodyData::FLAG_ORIENTATION_PROPERTIES))
        UpdateOrientEulers();
    return true;
}

// Returns a blend that the caller owns, or null when there is no link to take times from. A synced
// layer gets a constant weight of 1, and a linked state gets a tween. The controller flags may
// change on the way, so the caller has to read them after this call.
Tolva_AnimationBlend* Tolva_Animation_Layer_Handler::CreateBlendFromLink(Tolva_Animation_Layer_State const* pxState, Tolva_Animation_Layer_Link const* pxLink,
                                                                         bool bSynced, bool bHeldStart, unsigned int& ruControllerFlags)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    if (bSynced)
    {
        // The flags are assigned, not added to, so the bits the caller had set are dropped for
        // synced content.
        ruControllerFlags = kuSyncedControllerFlags;
        return new Tolva_AnimationBlend(1.0f);
    }
    if (!pxLink)
        return nullptr;
    Tolva_AnimationBlend_Tween* pxTween = nullptr;
    if (m_uFlags & FLAG_TRIGGERABLE)
    {
        Tolva_Animation_Layer_Graph const* const pxGraph = GetGraph();
        Link const* pxOut = nullptr;
        // The way out is timed by the state's first outgoing link when the graph has it. With 0.2
        // on the incoming link and 0.5 on that one, the tween takes 0.2 in and 0.5 out. Without
        // such a link, 0.2 serves both ways.
        if (pxGraph && pxState && pxState->HasLinks() && pxState->m_uFirstLink < pxGraph->GetNumLinks())
            pxOut = &pxGraph->m_xLinks[pxState->m_uFirstLink];
        pxTween = new Tolva_AnimationBlend_Tween(kuTweenTriggered, pxLink->m_fBlendTime, pxOut ? pxOut->m_fBlendTime : pxLink->m_fBlendTime,
                                                 m_fTriggerWeight, pxLink->m_fBlendDelay);
        if (pxOut)
            pxTween->SetTweenOutCurve(static_cast<unsigned int>(pxOut->m_iCurveType) & 3u);
        // Content already in the layer starts to leave within the incoming blend time. This has to
        // run before the new controller is added, as the walk would otherwise reach the new one
        // and send it out too.
        StartTriggerLayerTweenOut(FindLayerGroup(), pxLink->m_fBlendTime);
    }
    else
    {
        // A link with early exit lets the new clip run during its fade. Otherwise the tween
        // carries the play-on-hold word, which PlayAnimation checks before it starts a clip. A
        // held start gets neither, since the sequence's partner wait decides when that clip
        // begins.
        bool const bCrossFade = (pxLink->m_uFlags & Link::FLAG_EARLY_EXIT) && !bHeldStart;
        pxTween = new Tolva_AnimationBlend_Tween(bCrossFade ? kuTweenCrossFade : 0u, pxLink->m_fBlendTime, 0.0f, 1.0f, pxLink->m_fBlendDelay);
        // Started only once fully in, so that the clip begins where it shows.
        if (!bCrossFade && !bHeldStart)
            pxTween->SetTweenWordFlags(Tolva_AnimationBlend_Tween::kuWordPlayOnHold, true);
    }
    pxTween->SetTweenInCurve(static_cast<unsigned int>(pxLink->m_iCurveType) & 3u);
    // Motion bits come from the link, so the same state can move the entity differently depending
    // on how it was entered.
    ruControllerFlags |= pxLink->m_uFlags & kuMotionLinkFlags;
    return pxTween;
}

// Creates one clip controller in pxGroup and returns its ID, or 0 on failure. It takes over
// pxBlend in every outcome, either handing it to a controller or group or deleting it, which is
// why callers can pass a newly allocated blend and forget it. A negative timer and a duration of
// zero or less mean that the controller keeps its own values.
unsigned int Tolva_Animation_Layer_Handler::PlayAnimation(unsigned int uControllerFlags, unsigned int uPriority, unsigned int uClipHash,
                                                          Tolva_AnimationBlend* pxBlend, Tolva_AnimationController_Group* pxGroup, bool bAddSyncedLayers,
                                                          bool bStartNow, float fTimer, float fStart, float fEnd, float fDuration,
                                                          Tolva_AnimationController_Animation** ppxOut)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    // The pointer is cleared before the first return, so callers may use it as a success test
    // without looking at the ID.
    if (ppxOut)
        *ppxOut = nullptr;
    if (!m_pxAnimation || !pxGroup)
    {
        delete pxBlend;
        return 0;
    }
    if (bStartNow && pxBlend && pxBlend->IsTween())
    {
        auto const* const pxTween = static_cast<Tolva_AnimationBlend_Tween const*>(pxBlend);
        // A tween that holds its clip or is paused overrides the caller's wish to start now. The
        // controller is then created and positioned, but its state is not changed to playing here.
        bStartNow = !(pxTween->GetTweenWord() & Tolva_AnimationBlend_Tween::kuWordPlayOnHold) && !pxTween->IsTweenPaused(true);
    }
    Tolva_Animation_ControllerData& rxControllers = m_pxAnimation->GetControllerData();
    Tolva_AnimationController_Group* pxTarget = pxGroup;
    bool const bSyncedLayers = (m_uFlags & FLAG_HAS_SYNCED_LAYERS) != 0;
    // The sub-group is made only for a clip going straight into the layer's own group. A clip
    // inside a compound already has a group around it, and the synced layers are added to that
    // one.
    bool const bIntoSyncedGroup = bSyncedLayers && pxGroup->GetID() == m_uLayerGroupID;
    if (bIntoSyncedGroup)
    {
        // The full-body clip and its synced layers start, blend and end together.
        pxTarget = rxControllers.CreateControllerGroup(kuSyncedGroupID, GroupFlagsFor(uControllerFlags), s_uAnimPriority, pxBlend, pxGroup, m_pxAnimation);
        if (!pxTarget)
        {
            delete pxBlend;
            return 0;
        }
        // The blend now belongs to the new group. Clearing the pointer leaves the clip inside
        // without a blend and keeps the failure path below from deleting the same blend twice.
        pxBlend = nullptr;
    }
    else if (pxBlend && (m_uFlags & FLAG_DELTA) && !(m_uFlags & FLAG_SYNCED))
        pxBlend->SetBlendFlags(pxBlend->GetBlendFlags() | Tolva_AnimationBlend::kuFlagAdditive);
    if (Tolva_Animation_Layer_System::s_bUseCompassSpaceVelocityTween)
        uControllerFlags |= Controller::kuFlagVelocityInClipFrame;
    Controller* const pxController = uClipHash ? rxControllers.CreateControllerAnimation(uControllerFlags, uPriority, uClipHash, pxBlend, pxTarget, m_pxAnimation)
                                               : nullptr;
    // A controller that exists without a clip also counts as a failure. It already holds the
    // blend, so destroying it is enough, and only a missing controller leaves a blend to delete.
    if (!pxController || !pxController->GetClip())
    {
        if (pxController)
            rxControllers.DestroyController(pxController->GetID());
        else
            delete pxBlend;
        // The sub-group made for this clip would otherwise stay behind empty, holding the blend
        // that was meant for the content.
        if (bIntoSyncedGroup)
            rxControllers.DestroyController(pxTarget->GetID());
        return 0;
    }
    if (fDuration > 0.0f)
        pxController->SetDuration(fDuration);
    // Range and timer are set before the controller starts playing, so its first update begins
    // from the requested time. The timer is clamped to 0 to 1, not to the range from fStart to
    // fEnd.
    pxController->SetParametricStartTime(fStart);
    pxController->SetParametricEndTime(fEnd);
    if (fTimer >= 0.0f)
        pxController->SetParametricTimer(std::clamp(fTimer, 0.0f, 1.0f), false);
    if (bStartNow)
        pxController->ChangeState(Controller::STATE_PLAYING);
    if (ppxOut)
        *ppxOut = pxController;
    if (bSyncedLayers && bAddSyncedLayers)
    {
        // The synced layers start, blend and end with this clip.
        UpdatePropertyKeyOffsetsSync();
        // The best controller is recorded here, ahead of the caller, because a synced layer may
        // read the full body's time through GetProperty, which goes through GetBestAnimController.
        // Left until after AddSyncedLayers, the layers would look up the old clip or none.
        m_xPlayback.m_uBestControllerID = pxController->GetID();
        AddSyncedLayers(pxTarget);
    }
    return pxController->GetID();
}

unsigned int Tolva_Animation_Layer_Handler::PlayAnimationFromMove(unsigned int uControllerFlags, unsigned int uClipHash, Tolva_AnimationBlend* pxBlend,
                                                                  bool bStartNow, float fTimer, float fStart, float fEnd, float fDuration)
{
    // What the layer played before belongs to no state now: the move's clip
    // is all the record knows, so that the state played next blends from it.
    ResetAnimDataAndIDs();
    // A missing layer group needs no test here: PlayAnimation then frees the blend and returns 0,
    // and 0 in the record means that there is no best controller.
    unsigned int const uID =
        PlayAnimation(uControllerFlags, s_uAnimPriority, uClipHash, pxBlend, FindLayerGroup(), true, bStartNow, fTimer, fStart, fEnd, fDuration);
    m_xPlayback.m_uBestControllerID = uID;
    if (Tolva_Animation_Layer_SequenceManager* const pxManager = GetSequenceManager())
        pxManager->ClearStartParametricTime();
    return uID;
}

// Builds a group that carries the blend and plays the compound's clips inside it, returning the
// group's ID. The caller records that ID and the compound's hash afterwards, so during this call
// the record still names the compound played before, which GetSimpleAnimFromCompound relies on. As
// in PlayAnimation, the blend is taken over whether or not the call succeeds.
unsigned int Tolva_Animation_Layer_Handler::PlayCompoundAnimation(unsigned int uControllerFlags, unsigned int uCompoundHash, Tolva_AnimationBlend* pxBlend,
                                                                  Tolva_AnimationController_Group* pxGroup, unsigned int uAnimHash, bool bStartNow, float fTimer,
                                                                  float fStart, float fEnd)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    // Cleared before the first return, so a failed call does not leave the flag of an earlier
    // blended compound behind.
    m_uFlags &= ~FLAG_BLEND_COMPOUND;
    Tolva_CompoundAnimation const* const pxCompound = Tolva_CompoundAnimation_System::GetCompoundAnimation(uCompoundHash);
    if (!pxCompound || !m_pxAnimation || !pxGroup)
    {
        delete pxBlend;
        return 0;
    }
    if (bStartNow && pxBlend && pxBlend->IsTween())
    {
        auto const* const pxTween = static_cast<Tolva_AnimationBlend_Tween const*>(pxBlend);
        bStartNow = !(pxTween->GetTweenWord() & Tolva_AnimationBlend_Tween::kuWordPlayOnHold) && !pxTween->IsTweenPaused(true);
    }
    bool const bDelta = (m_uFlags & FLAG_DELTA) && !(m_uFlags & FLAG_SYNCED);
    unsigned int const uGroupFlags =
        GroupFlagsFor(uControllerFlags) | ((m_uFlags & (FLAG_DELTA | FLAG_SHARES_TWEENS)) ? Tolva_AnimationController_Group::kuFlagSharedStore : 0u);
    Tolva_Animation_ControllerData& rxControllers = m_pxAnimation->GetControllerData();
    Tolva_AnimationController_Group* const pxCompoundGroup =
        rxControllers.CreateControllerGroup(kuCompoundGroupID, uGroupFlags, s_uCompoundAnimPriority, pxBlend, pxGroup, m_pxAnimation);
    if (!pxCompoundGroup)
    {
        delete pxBlend;
        return 0;
    }
    // The additive bit goes on the group because the clips inside are given no blend here that
    // could carry it for the whole compound.
    if (bDelta)
        pxCompoundGroup->SetAdditive(true);
    // These flags are kept for clips made later by the per-frame updates. Bits 4 to 6 went to the
    // group, so they are removed here: flags 0x5D give the group 0x57 and the clips 0x0D.
    m_xPlayback.m_xBlend.m_uCompoundFlags = uControllerFlags & ~0x70u;
    m_uFlags |= FLAG_COMPOUND_UPDATES;
    unsigned int const uClassHash = EngineClassOf(*pxCompound);
    if (uClassHash == Tolva_CompoundAnimation_BlendTemplate::kuClassHash)
    {
        // The controllers come with the next compound update, which knows the angle.
        m_xPlayback.m_xBlend.m_fStartTime = fTimer > 0.0f && fTimer > fStart ? fTimer : 0.0f;
        return pxCompoundGroup->GetID();
    }
    if (uClassHash == Tolva_CompoundAnimation_BlendList::kuClassHash || uClassHash == Tolva_CompoundAnimation_BlendPair::kuClassHash)
    {
        m_uFlags |= FLAG_BLEND_COMPOUND;
        if (!PlayBlendedPair(*pxCompound, uClassHash, pxCompoundGroup, bStartNow, fTimer, fStart, fEnd))
        {
            // Destroying the compound's group also covers a pair that was only partly built,
            // because its inner group or first clip lives inside that group.
            rxControllers.DestroyController(pxCompoundGroup->GetID());
            return 0;
        }
        return pxCompoundGroup->GetID();
    }
    unsigned int const uClip = GetSimpleAnimFromCompound(*pxCompound, uClassHash, uAnimHash);
    Controller* pxController = nullptr;
    // No blend is passed because the group already carries it. Synced layers are allowed, and they
    // join the compound's group and so follow its fade.
    unsigned int const uID = uClip ? PlayAnimation(m_xPlayback.m_xBlend.m_uCompoundFlags, s_uCompoundAnimPriority, uClip, nullptr, pxCompoundGroup, true,
                                                   bStartNow, fTimer, fStart, fEnd, -1.0f, &pxController)
                                   : 0u;
    if (!uID)
    {
        rxControllers.DestroyController(pxCompoundGroup->GetID());
        return 0;
    }
    m_xPlayback.m_uSimpleControllerID = m_xPlayback.m_uBestControllerID = uID;
    return pxCompoundGroup->GetID();
}

// Picks the single clip that a compound plays and returns 0 when there is none to pick. The three
// blended kinds return 0 because they need two clips at a time. A class hash of 0 asks the
// function to work out the kind itself, as UpdateRandomAnim does.
unsigned int Tolva_Animation_Layer_Handler::GetSimpleAnimFromCompound(Tolva_CompoundAnimation const& rxCompound, unsigned int uClassHash,
                                                                      unsigned int uKeepAnimHash)
{
    if (!uClassHash)
        uClassHash = Tolva_Animation_Layer_Handler_Playback_Local::EngineClassOf(rxCompound);
    if (uClassHash == Tolva_CompoundAnimation_BlendList::kuClassHash || uClassHash == Tolva_CompoundAnimation_BlendPair::kuClassHash ||
        uClassHash == Tolva_CompoundAnimation_BlendTemplate::kuClassHash)
        return 0;
    // A clip can be kept only within the same compound, since a hash taken from another one need
    // not belong to this set. The test works because the record still holds the compound played
    // last.
    if (uKeepAnimHash && rxCompound.GetNameHash() == m_xPlayback.m_uPlayedCompoundHash)
        return uKeepAnimHash;
    if (uClassHash == Tolva_CompoundAnimation_RandomAnim::kuClassHash && rxCompound.GetSeedPropertyHash())
    {
        int iSeed = 0;
        // A seed property that is named but cannot be read means that nothing is played, not that
        // some other clip is chosen. A random compound without a seed property goes on to
        // FindDefaultAnimationHash at the end.
        if (!GetProperty(rxCompound.GetSeedPropertyHash(), iSeed))
            return 0;
        return static_cast<Tolva_CompoundAnimation_RandomAnim const&>(rxCompound).FindSeededAnimationHash(iSeed, nullptr);
    }
    if (uClassHash == Tolva_CompoundAnimation_FlinchTemplate::kuClassHash)
    {
        auto const& rxFlinch = static_cast<Tolva_CompoundAnimation_FlinchTemplate const&>(rxCompound);
        unsigned int const uAngleHash = rxFlinch.GetAngularPropertyHash() ? rxFlinch.GetAngularPropertyHash() : kuDefaultFlinchAngleProperty;
        float fAngle = 0.0f;
        // The angle stays 0 when the property is missing, so a flinch still finds a clip. A seed
        // that is absent or unreadable likewise falls back to a choice by angle alone.
        GetProperty(uAngleHash, fAngle);
        int iSeed = 0;
        if (rxFlinch.GetSeedPropertyHash() && GetProperty(rxFlinch.GetSeedPropertyHash(), iSeed))
            return rxFlinch.FindAnimationHash(fAngle, iSeed);
        return rxFlinch.FindAnimationHash(fAngle);
    }
    return rxCompound.FindDefaultAnimationHash();
}

bool Tolva_Animation_Layer_Handler::PlayMoveFromState(Tolva_Animation_Layer_State const* pxState, Tolva_Animation_Layer_Link const* pxLink)
{
    Tolva_ClientEntity_PhysicalObject const* const pxOwner = m_pxFullBody->GetOwner();
    // These checks come before the reset, so a move that cannot be started leaves the current
    // playback record intact.
    if (!pxState || !pxOwner || !pxOwner->GetMovementSystem())
        return false;
    unsigned int const uGuid = m_pxFullBody->GetOwnerGuid();
    ResetAnimDataAndIDs();
    // Only a message is queued here and no controller is made. Without a link the move gets the
    // default tween time, flags of 1 and curve 0.
    bool const bQueued = Tolva_Animation_Layer_System::AddMoveStartMessage(uGuid, pxState->m_uContentHash, pxLink ? pxLink->m_fBlendTime : kfDefaultTweenTime,
                                                                         pxLink ? pxLink->m_uFlags : 1u,
                                                                         static_cast<uint8_t>(pxLink ? pxLink->m_iCurveType : 0));
    if (bQueued)
        m_uFlags |= FLAG_MOVE_QUEUED;
    // The result is true even if the message was not queued. FLAG_MOVE_QUEUED is what tells the
    // two cases apart.
    return true;
}

// Starts two clips side by side and records their IDs and weight for the per-frame updates. The
// weight is the second clip's share. A list gets an inner group, since UpdateBlendList brings in
// another pair as a new group over the old one, while a pair keeps its two clips and plays
// straight into the compound's group.
bool Tolva_Animation_Layer_Handler::PlayBlendedPair(Tolva_CompoundAnimation const& rxCompound, unsigned int uClassHash,
                                                    Tolva_AnimationController_Group* pxCompoundGroup, bool bStartNow, float fTimer, float fStart, float fEnd)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    unsigned int uFirst = 0, uSecond = 0;
    float fWeight = 0.0f;
    Tolva_AnimationController_Group* pxInto = pxCompoundGroup;
    unsigned int const uFlags = m_xPlayback.m_xBlend.m_uCompoundFlags;
    if (uClassHash == Tolva_CompoundAnimation_BlendList::kuClassHash)
    {
        auto const& rxList = static_cast<Tolva_CompoundAnimation_BlendList const&>(rxCompound);
        float fValue = 0.0f;
        // Without the value there is no way to tell which two clips to use, so the list fails and
        // the caller destroys its group.
        if (!GetProperty(rxList.GetParametricPropertyHash(), fValue))
            return false;
        rxList.GetAnimsForParametric(fValue, uFirst, uSecond, fWeight);
        pxInto = m_pxAnimation->GetControllerData().CreateControllerGroup(kuCompoundGroupID, GroupFlagsFor(uFlags), s_uCompoundAnimPriority, nullptr,
                                                                          pxCompoundGroup, m_pxAnimation);
        if (!pxInto)
            return false;
    }
    else
    {
        auto const& rxPair = static_cast<Tolva_CompoundAnimation_BlendPair const&>(rxCompound);
        uFirst = rxPair.GetFirstClipHash();
        uSecond = rxPair.GetSecondClipHash();
        // A pair begins wholly on its first clip. UpdateBlendPair sets the real weight on the next
        // compound update.
        fWeight = 0.0f;
    }
    Controller* pxFirst = nullptr;
    Controller* pxSecond = nullptr;
    // Only the second call may add synced layers. If both did, the layers would be added to the
    // same group twice.
    unsigned int const uFirstID = PlayAnimation(uFlags, s_uCompoundAnimPriority, uFirst, nullptr, pxInto, false, bStartNow, fTimer, fStart, fEnd, -1.0f, &pxFirst);
    if (!uFirstID)
        return false;
    // A missing second clip is tolerated: its ID is stored as 0, the durations stay as they are
    // and the first clip becomes the best controller. Without the first clip, in contrast, the
    // whole pair fails.
    unsigned int const uSecondID = PlayAnimation(uFlags, s_uCompoundAnimPriority, uSecond, new Tolva_AnimationBlend(fWeight), pxInto, true, bStartNow, fTimer,
                                                 fStart, fEnd, -1.0f, &pxSecond);
    Tolva_Animation_Layer_BlendAnimData& rxBlend = m_xPlayback.m_xBlend;
    rxBlend.m_auControllerIDs[0] = uFirstID;
    rxBlend.m_auControllerIDs[1] = uSecondID;
    rxBlend.m_fBlendWeight = fWeight;
    UpdateBlendPairDuration(pxFirst, pxSecond, fWeight);
    // PlayAnimation may have set the best controller to the second clip while adding synced
    // layers, so the choice is made again here by weight. From 0.5 upward the second clip counts
    // as the best one.
    m_xPlayback.m_uBestControllerID = uSecondID && fWeight >= 0.5f ? uSecondID : uFirstID;
    return true;
}

void Tolva_Animation_Layer_Handler::UpdateBlendPairDuration(Tolva_AnimationController_Animation* pxFirst, Tolva_AnimationController_Animation* pxSecond,
                                                            float fWeight)
{
    if (!pxFirst || !pxSecond || !pxFirst->GetClip() || !pxSecond->GetClip())
        return;
    float const fFirst = pxFirst->GetClip()->m_fDuration;
    float const fSecond = pxSecond->GetClip()->m_fDuration;
    // Written as negated comparisons so that a NaN length is turned away along with zero and
    // negative ones.
    if (!(fFirst > 0.0f) || !(fSecond > 0.0f) || fFirst == fSecond)
        return;
    float const fDuration = fWeight <= 0.0f ? fFirst : fWeight >= 1.0f ? fSecond : fFirst * (1.0f - fWeight) + fSecond * fWeight;
    pxFirst->SetDuration(fDuration);
    pxSecond->SetDuration(fDuration);
}

void Tolva_Animation_Layer_Handler::UpdateBlendPair(Tolva_CompoundAnimation_BlendPair const& rxPair)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    Tolva_Animation_Layer_BlendAnimData& rxBlend = m_xPlayback.m_xBlend;
    Tolva_Animation_ControllerData& rxControllers = m_pxAnimation->GetControllerData();
    Controller* const pxFirst = rxControllers.FindControllerAnimation(rxBlend.m_auControllerIDs[0]);
    Controller* const pxSecond = rxControllers.FindControllerAnimation(rxBlend.m_auControllerIDs[1]);
    float fWeight = 0.0f;
    // The weight sits on the blend in front of the second clip, so both that blend and the
    // property are needed. If either is missing, the last weight and duration remain in force.
    if (!pxSecond || !pxSecond->GetPreviousBlend() || !GetProperty(rxPair.GetWeightPropertyHash(), fWeight))
        return;
    fWeight = std::clamp(fWeight, 0.0f, 1.0f);
    pxSecond->GetPreviousBlend()->SetWeight(fWeight);
    // Durations depend on the weight alone here, so an unchanged weight skips the work. The stored
    // weight must be updated only after this comparison.
    if (fWeight != rxBlend.m_fBlendWeight)
        UpdateBlendPairDuration(pxFirst, pxSecond, fWeight);
    rxBlend.m_fBlendWeight = fWeight;
    m_xPlayback.m_uBestControllerID = fWeight >= 0.5f ? rxBlend.m_auControllerIDs[1] : rxBlend.m_auControllerIDs[0];
}

// Follows the list's value each frame. The last child of the compound's group is the newest inner
// group, and its first two children are the pair in use. As long as the list names the same two
// clips only the weight and duration move, and otherwise a new inner group is brought in. The
// replaced group is not destroyed here.
void Tolva_Animation_Layer_Handler::UpdateBlendList(Tolva_CompoundAnimation_BlendList const& rxList, Tolva_AnimationController_Group& rxCompoundGroup)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    Tolva_AnimationController* const pxNewest = rxCompoundGroup.GetLastChild();
    if (!pxNewest || !pxNewest->IsGroupController())
        return;
    auto* const pxInner = static_cast<Tolva_AnimationController_Group*>(pxNewest);
    Tolva_AnimationController* const pxA = pxInner->GetFirstChild();
    Tolva_AnimationController* const pxB = pxA ? pxA->GetNextController() : nullptr;
    // A group with fewer than two clip controllers is left alone, since there is no pair to
    // compare with the list's choice.
    if (!pxA || !pxB || !pxA->IsAnimController() || !pxB->IsAnimController())
        return;
    auto* const pxFirst = static_cast<Controller*>(pxA);
    auto* const pxSecond = static_cast<Controller*>(pxB);
    float fValue = 0.0f;
    if (!GetProperty(rxList.GetParametricPropertyHash(), fValue))
        return;
    unsigned int uFirst = 0, uSecond = 0;
    float fWeight = 0.0f;
    rxList.GetAnimsForParametric(fValue, uFirst, uSecond, fWeight);
    Tolva_Animation_Layer_BlendAnimData& rxBlend = m_xPlayback.m_xBlend;
    // The comparison is by position as well as by hash, so the same two clips in swapped order
    // count as another pair.
    if (pxFirst->GetClipHash() == uFirst && pxSecond->GetClipHash() == uSecond)
    {
        if (pxSecond->GetPreviousBlend())
            pxSecond->GetPreviousBlend()->SetWeight(fWeight);
        if (fWeight != rxBlend.m_fBlendWeight)
            UpdateBlendPairDuration(pxFirst, pxSecond, fWeight);
    }
    else
    {
        // Another pair of clips: a new inner group tweens in over the old.
        unsigned int const uGroupFlags = 0x77u | ((m_uFlags & (FLAG_DELTA | FLAG_SHARES_TWEENS)) ? Tolva_AnimationController_Group::kuFlagSharedStore : 0u);
        // The fade-in belongs to the group, which lets both new clips come in together while the
        // weight between them stays independent of the fade.
        auto* const pxTween = new Tolva_AnimationBlend_Tween(0u, kfDefaultTweenTime, 0.0f, 1.0f, 0.0f);
        Tolva_AnimationController_Group* const pxGroup = m_pxAnimation->GetControllerData().CreateControllerGroup(
            kuCompoundGroupID, uGroupFlags, s_uCompoundAnimPriority, pxTween, &rxCompoundGroup, m_pxAnimation);
        if (!pxGroup)
        {
            delete pxTween; // a refused group leaves its blend with the caller
            return;
        }
        // The new pair starts at the old first clip's parametric time, so a stride at 0.6 goes on
        // at 0.6 in the new clips. Either clip of the old pair would do as long as their shared
        // duration keeps the timers together.
        float const fTime = pxFirst->GetParametricTimer();
        Controller* pxNewFirst = nullptr;
        Controller* pxNewSecond = nullptr;
        rxBlend.m_auControllerIDs[0] = PlayAnimation(rxBlend.m_uCompoundFlags, s_uCompoundAnimPriority, uFirst, nullptr, pxGroup, false, true, fTime, 0.0f,
                                                     1.0f, -1.0f, &pxNewFirst);
        rxBlend.m_auControllerIDs[1] = PlayAnimation(rxBlend.m_uCompoundFlags, s_uCompoundAnimPriority, uSecond, new Tolva_AnimationBlend(fWeight), pxGroup,
                                                     true, true, fTime, 0.0f, 1.0f, -1.0f, &pxNewSecond);
        UpdateBlendPairDuration(pxNewFirst, pxNewSecond, fWeight);
    }
    rxBlend.m_fBlendWeight = fWeight;
    // With a second clip that could not be created, the first is used even at a high weight, so
    // that the ID of a missing controller is not recorded.
    m_xPlayback.m_uBestControllerID = fWeight >= 0.5f && rxBlend.m_auControllerIDs[1] ? rxBlend.m_auControllerIDs[1] : rxBlend.m_auControllerIDs[0];
}

void Tolva_Animation_Layer_Handler::UpdateRandomAnim(Tolva_CompoundAnimation const& rxCompound)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    // A new pick is made only while the layer is settled: it is neither triggerable nor synced,
    // its first state slot is empty and its current state equals the desired one. Otherwise the
    // shuffle would replay a state that the layer is about to leave.
    if ((m_uFlags & (FLAG_TRIGGERABLE | FLAG_SYNCED)) || m_xLayerData.m_auStates[0] != 0xFFFF || m_xLayerData.GetCurrent() != m_xLayerData.GetDesired())
        return;
    Controller* const pxSimple = m_pxAnimation->GetControllerData().FindControllerAnimation(m_xPlayback.m_uSimpleControllerID);
    // The change happens on the frame on which the clip wraps, where one pass ends and the next
    // begins. Very short clips and layers that already hold many controllers are passed over, as
    // each change adds another controller that fades in.
    if (!pxSimple || pxSimple->GetDuration() < kfMinShuffleDuration || !pxSimple->IsLooping() || !HasLoopedThisFrame(pxSimple->GetID()) ||
        CountLayerControllers() > kuMaxShuffleControllers)
        return;
    Tolva_Animation_Layer_Graph const* const pxGraph = GetGraph();
    uint16_t const uState = IsSequenceStatePlaying() ? m_uSequenceState : m_xLayerData.GetCurrent();
    // The state stays null while a sequence state plays, so the test below ends the function and
    // the sequence's content is not shuffled.
    Tolva_Animation_Layer_State const* const pxState = pxGraph && !IsSequenceStatePlaying() ? GetState(*pxGraph, uState) : nullptr;
    if (!pxState || (pxState->m_uKind != Tolva_Animation_Layer_State::KIND_COMPOUND && pxState->m_uKind != Tolva_Animation_Layer_State::KIND_BLUEPRINT))
        return;
    // The keep hash is 0 so that a fresh clip is picked. If the pick is the clip already playing,
    // it just loops on without a blend to itself.
    unsigned int const uClip = GetSimpleAnimFromCompound(rxCompound, 0, 0);
    Controller const* const pxBest = GetBestAnimController();
    if (!uClip || (pxBest && pxBest->GetClipHash() == uClip))
        return;
    // No graph link leads from a state to itself for this purpose, so a temporary one supplies the
    // blend. It only has to live until PlayAnimationFromState returns.
    Tolva_Animation_Layer_Link xLink;
    xLink.m_fBlendTime = kfDefaultTweenTime;
    xLink.m_fCost = 1.0f;
    xLink.m_uFlags = 1;
    xLink.m_iCurveType = 2;
    // The picked clip is passed on with bKeepAnimation set. GetSimpleAnimFromCompound then sees
    // the same compound as last played and returns this clip, where a second pick could give a
    // different one.
    if (!PlayAnimationFromState(pxState, &xLink, FindLayerGroup(), false, false, true, uClip))
        return;
    // The fresh clip must not report a loop at once.
    if (Controller* const pxNew = GetBestAnimController())
        pxNew->SetParametricTimer(pxNew->IsReversed() ? pxNew->GetParametricEndTime() : pxNew->GetParametricStartTime(), false);
}

// ---------------------------------------------------------------- finished and looped

bool Tolva_Animation_Layer_Handler::HasFinishedPlaying(unsigned int uControllerID, float& rfRemaining) const
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    // A controller that no longer exists counts as finished, so a caller waiting for the end is
    // not left waiting for a destroyed clip.
    Controller const* const pxController = m_pxAnimation ? m_pxAnimation->GetControllerData().FindControllerAnimation(uControllerID) : nullptr;
    if (!pxController)
        return true;
    // A looping clip counts as finished on the frame it wraps, which gives callers an end to act
    // on in each pass. rfRemaining is left alone in this case.
    if (pxController->IsFinished() || pxController->GetState() == Controller::STATE_FINISHED || WrappedThisFrame(*pxController))
        return true;
    // The time is only lowered, so a caller can pass one variable through several controllers and
    // end up with the shortest remaining time.
    rfRemaining = std::min(rfRemaining, pxController->GetTimeUntilFinished());
    return false;
}

bool Tolva_Animation_Layer_Handler::HasAnimFinishedPlaying(float& rfRemaining) const
{
    // A clip driven by a property has no end of its own to wait for, and a record without clips
    // has nothing to wait for. Both report finished with no time left.
    if (m_xPlayback.m_uParametricTimeProperty || (!m_xPlayback.m_uSimpleControllerID && !m_xPlayback.m_xBlend.m_auControllerIDs[0]))
    {
        rfRemaining = 0.0f;
        return true;
    }
    if (m_xPlayback.m_uSimpleControllerID)
        return HasFinishedPlaying(m_xPlayback.m_uSimpleControllerID, rfRemaining);
    // Either clip of a pair ends the pair. A missing second clip has ID 0 and is skipped, because
    // the lookup would otherwise report it as finished.
    if (HasFinishedPlaying(m_xPlayback.m_xBlend.m_auControllerIDs[0], rfRemaining))
        return true;
    return m_xPlayback.m_xBlend.m_auControllerIDs[1] && HasFinishedPlaying(m_xPlayback.m_xBlend.m_auControllerIDs[1], rfRemaining);
}

bool Tolva_Animation_Layer_Handler::HasLoopedThisFrame(unsigned int uControllerID) const
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    Controller const* const pxController = m_pxAnimation ? m_pxAnimation->GetControllerData().FindControllerAnimation(uControllerID) : nullptr;
    // A missing controller gives false here, the opposite of HasFinishedPlaying, since a clip that
    // is gone has not looped.
    return pxController && !pxController->IsFinished() && WrappedThisFrame(*pxController);
}

bool Tolva_Animation_Layer_Handler::HasAnimLoopedThisFrame() const
{
    // A property may move the time backward, which would look like a wrap, so property-driven
    // content reports no loops.
    if (m_xPlayback.m_uParametricTimeProperty)
        return false;
    if (m_xPlayback.m_uSimpleControllerID)
        return HasLoopedThisFrame(m_xPlayback.m_uSimpleControllerID);
    return HasLoopedThisFrame(m_xPlayback.m_xBlend.m_auControllerIDs[0]) || HasLoopedThisFrame(m_xPlayback.m_xBlend.m_auControllerIDs[1]);
}

// ---------------------------------------------------------------- per frame

void Tolva_Animation_Layer_Handler::UpdateCompoundAnims()
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    if (!(m_uFlags & FLAG_COMPOUND_UPDATES) || !m_xPlayback.m_uCompoundGroupID || !m_pxAnimation)
        return;
    Tolva_AnimationController_Group* const pxGroup = m_pxAnimation->GetControllerData().FindControllerGroup(m_xPlayback.m_uCompoundGroupID);
    if (!pxGroup)
    {
        // The group has been destroyed elsewhere. Forgetting its ID makes later frames stop at the
        // first test.
        m_xPlayback.m_uCompoundGroupID = 0;
        return;
    }
    Tolva_CompoundAnimation const* const pxCompound = Tolva_CompoundAnimation_System::GetCompoundAnimation(m_xPlayback.m_uPlayedCompoundHash);
    // The hash can fail to resolve even though the group lives on. Its clips then keep playing
    // with the weights they last had.
    if (!pxCompound)
        return;
    unsigned int const uClass = EngineClassOf(*pxCompound);
    if (uClass == Tolva_CompoundAnimation_BlendList::kuClassHash)
        UpdateBlendList(static_cast<Tolva_CompoundAnimation_BlendList const&>(*pxCompound), *pxGroup);
    else if (uClass == Tolva_CompoundAnimation_BlendPair::kuClassHash)
        UpdateBlendPair(static_cast<Tolva_CompoundAnimation_BlendPair const&>(*pxCompound));
    else if (uClass == Tolva_CompoundAnimation_BlendTemplate::kuClassHash)
    {
        auto const& rxTemplate = static_cast<Tolva_CompoundAnimation_BlendTemplate const&>(*pxCompound);
        if (!rxTemplate.GetRegionCount())
            return;
        // The angle comes from the template's own property when it names one, else from the
        // default property, and is 0 when neither gives a value.
        float const fAngle = GetAngle(rxTemplate, kuDefaultBlendAngleProperty, 0.0f);
        UpdateAnimBlends(rxTemplate, (m_xPlayback.m_xBlend.m_uCompoundFlags & Controller::kuFlagLoop) != 0, true, fAngle,
                         Tolva_Timers::GetFrameTime() * Tolva_Animation_Layer_System::GetPrevGameTimeScale());
        // The dominant clip can change on any update, so it is copied to the best controller each
        // time. Code that copies the full body's time then follows the clip that carries more
        // weight.
        m_xPlayback.m_uBestControllerID = m_xPlayback.m_xBlend.m_uDominantControllerID;
        // The start time applies only to the first group of clips. Left in place, it would send
        // later segment changes in a sequence back to that time.
        m_xPlayback.m_xBlend.m_fStartTime = 0.0f;
    }
    else if (pxCompound->CanShuffleAnim())
        UpdateRandomAnim(*pxCompound);
}

// Handles three ways of driving the time: a part-body property sets it outright, the full-body
// property copies the primary layer's clip, and with no property the clip runs freely unless the
// layer is phase-locked. Nothing is done when no clip or compound is recorded.
void Tolva_Animation_Layer_Handler::UpdateParametricTime()
{
    unsigned int const uProperty = m_xPlayback.m_uParametricTimeProperty;
    if (!m_xPlayback.m_uSimpleControllerID && !m_xPlayback.m_uCompoundGroupID)
        return;
    if (uProperty && uProperty != Tolva_Animation_Layer_State::kuFullBodyTimeProperty)
    {
        float fValue = 0.0f;
        // An unreadable property leaves the clip at the time it last had.
        if (GetProperty(uProperty, fValue))
            SetParametricTime(fValue);
        return;
    }
    if (!uProperty)
    {
        // The frame time is scaled by the game's time scale because SyncParametricTimeWithFullBody
        // uses it to limit the correction to what the clip can play in this frame.
        if (m_uFlags & FLAG_PHASE_LOCK)
            SyncParametricTimeWithFullBody(Tolva_Timers::GetFrameTime() * Tolva_Animation_Layer_System::GetPrevGameTimeScale());
        return;
    }
    {
        // A secondary layer copies the full body's time and duration.
        if (m_uFlags & FLAG_PRIMARY)
            return;
        Tolva_Animation_Layer_Handler const* const pxPrimary = m_pxFullBody->GetPrimaryHandler();
        Tolva_AnimationController_Animation const* const pxBody = pxPrimary ? pxPrimary->GetBestAnimController() : nullptr;
        Tolva_AnimationController_Animation* const pxOwn = GetBestAnimController();
        if (pxBody && pxOwn)
        {
            // The duration is copied along with the timer, so that both clips also advance alike
            // until the next copy, whatever the length of this layer's own clip.
            pxOwn->SetDuration(pxBody->GetDuration());
            pxOwn->SetParametricTimer(pxBody->GetParametricTimer(), true);
        }
    }
}

void Tolva_Animation_Layer_Handler::SetParametricTime(unsigned int uControllerID, float fTime)
{
    Tolva_AnimationController_Animation* const pxController =
        m_pxAnimation ? m_pxAnimation->GetControllerData().FindControllerAnimation(uControllerID) : nullptr;
    if (!pxController || pxController->GetParametricTimer() == fTime)
        return;
    if (m_xPlayback.m_uParametricTimeProperty != Tolva_Animation_Layer_State::kuFullBodyTimeProperty)
    {
        // A frozen clip: its range is the one moment the property names.
        if (fTime >= pxController->GetParametricEndTime())
        {
            pxController->SetParametricEndTime(fTime);
            pxController->SetParametricStartTime(fTime);
        }
        else
        {
            pxController->SetParametricStartTime(fTime);
            pxController->SetParametricEndTime(fTime);
        }
    }
    pxController->SetParametricTimer(fTime, true);
}

void Tolva_Animation_Layer_Handler::SetParametricTime(float fTime)
{
    fTime = std::clamp(fTime, 0.0f, 1.0f);
    // A single clip takes the value alone. Otherwise each recorded clip of a blend gets the same
    // time, which keeps the two in step.
    if (m_xPlayback.m_uSimpleControllerID)
    {
        SetParametricTime(m_xPlayback.m_uSimpleControllerID, fTime);
        return;
    }
    for (unsigned int uID : m_xPlayback.m_xBlend.m_auControllerIDs)
        if (uID)
            SetParametricTime(uID, fTime);
}

// ---------------------------------------------------------------- properties and blueprints

bool Tolva_Animation_Layer_Handler::GetProperty(unsigned int uHash, float& rfValue) const
{
    // This hash is answered here from the primary layer's best controller and is not looked up as
    // a stored property. The result is true even if nothing plays there, with the value 0.
    if (uHash == Tolva_Animation_Layer_State::kuFullBodyTimeProperty)
    {
        Tolva_Animation_Layer_Handler const* const pxPrimary = m_pxFullBody->GetPrimaryHandler();
        Tolva_AnimationController_Animation const* const pxBody = pxPrimary ? pxPrimary->GetBestAnimController() : nullptr;
        rfValue = pxBody ? pxBody->GetParametricTimer() : 0.0f;
        return true;
    }
    return Tolva_Animation_Layer_System::GetPropertyValue(this, uHash, rfValue);
}

bool Tolva_Animation_Layer_Handler::GetProperty(unsigned int uHash, int& riValue) const
{
    return Tolva_Animation_Layer_System::GetPropertyValue(this, uHash, riValue);
}

Tolva_Blueprint const* Tolva_Animation_Layer_Handler::FindBlueprintForState(Tolva_Animation_Layer_State const& rxState) const
{
    if (rxState.m_uKind != Tolva_Animation_Layer_State::KIND_BLUEPRINT)
        return nullptr;
    // m_iSelectorKey is read in two ways. With a type hash it names the blueprint directly.
    // Without one it names a property that the graph lists, and that property's index selects an
    // entry in the full body's blueprint cache.
    if (rxState.m_uBlueprintTypeHash)
        return Tolva_Blueprint_System::GetBlueprintByHashID(rxState.m_uBlueprintTypeHash, static_cast<unsigned int>(rxState.m_iSelectorKey));
    Tolva_Animation_Layer_Graph const* const pxGraph = m_pxFullBody->GetGraph();
    int const iIndex = pxGraph ? pxGraph->FindBlueprintProperty(static_cast<unsigned int>(rxState.m_iSelectorKey)) : -1;
    return iIndex >= 0 ? m_pxFullBody->GetBlueprintCache().GetBlueprintPointer(static_cast<unsigned int>(iIndex)) : nullptr;
}

bool Tolva_Animation_Layer_Handler::FindBlueprintAnim(Tolva_Animation_Layer_State const& rxState, unsigned int& ruClip, unsigned int& ruCompound,
                                                      Tolva_Blueprint const*& rpxBlueprint) const
{
    ruClip = ruCompound = 0;
    rpxBlueprint = FindBlueprintForState(rxState);
    // From here on the blueprint is already handed back, so a false result below can still come
    // with a valid rpxBlueprint. ResolveStateContent makes it current in that case for a layer
    // that is not synced.
    if (!rpxBlueprint)
        return false;
    Tolva_Value xValue;
    if (!rpxBlueprint->GetParameterValueByHashID(rxState.m_uContentHash, xValue))
        return false;
    unsigned int const uHash = xValue.GetHash();
    if (!uHash)
        return false;
    // The parameter holds a bare hash, so the compound system is asked whether it knows it.
    // Anything else is taken as a clip, and if no such clip exists the failure shows up later in
    // PlayAnimation.
    if (Tolva_CompoundAnimation_System::GetCompoundAnimation(uHash))
        ruCompound = uHash;
    else
        ruClip = uHash;
    return true;
}

// ---------------------------------------------------------------- triggered layers

void Tolva_Animation_Layer_Handler::TriggerLayer(float fWeight)
{
    // Nothing starts here. The weight is stored until CreateBlendFromLink uses it as the full
    // weight of the next tween on a triggerable layer.
    m_fTriggerWeight = fWeight;
    m_uFlags |= FLAG_TRIGGER_PENDING;
}

void Tolva_Animation_Layer_Handler::TriggerLayerAbort(float fTweenTime)
{
    if (!(m_uFlags & FLAG_TRIGGERABLE))
        return;
    // The pending trigger is dropped as well, so one that was asked for but not yet played does
    // not start after the abort.
    m_uFlags &= ~FLAG_TRIGGER_PENDING;
    StartTriggerLayerTweenOut(FindLayerGroup(), fTweenTime);
}

// Walks the children of the layer's group and sends out the tweens between them. Each child is
// reached through the blend that leads to its next sibling, so the first child is the base and has
// no tween touched for its own sake. The walk ends at the first neighbour that is not joined by a
// tween or lies below the normal animation priority.
void Tolva_Animation_Layer_Handler::StartTriggerLayerTweenOut(Tolva_AnimationController_Group* pxGroup, float fTweenTime)
{
    if (!pxGroup)
        return;
    for (Tolva_AnimationController* pxController = pxGroup->GetFirstChild(); pxController; pxController = pxController->GetNextController())
    {
        Tolva_AnimationBlend* const pxBlend = pxController->GetNextBlend();
        Tolva_AnimationController const* const pxNext = pxController->GetNextController();
        if (!pxBlend || !pxBlend->IsTween() || !pxNext || pxNext->GetOrderKey() < s_uAnimPriority)
            return;
        auto* const pxTween = static_cast<Tolva_AnimationBlend_Tween*>(pxBlend);
        // The way out is only shortened. With fTweenTime 0.2, a tween-out of 0.5 becomes 0.2,
        // while one of 0.1 stays as it is.
        if (pxTween->GetTweenOutDuration() > fTweenTime)
            pxTween->ChangeTweenDuration(pxTween->GetTweenInDuration(), fTweenTime);
        // A tween already on its way out is left to go on, so repeated triggers or aborts do not
        // start its fade again.
        if (!pxTween->IsTweeningOut(true))
            pxTween->ChangeState(Tolva_AnimationBlend_Tween::STATE_TWEEN_OUT);
    }
}

// Picks the state that suits the current properties and the link to blend it in with. The result
// is true even when no link is found. rpxLink is null then, and CreateBlendFromLink returns no
// blend for it.
bool Tolva_Animation_Layer_Handler::FindBestStateInTriggerableLayer(uint16_t& ruState, Tolva_Animation_Layer_Link const*& rpxLink) const
{
    rpxLink = nullptr;
    Tolva_Animation_Layer_Graph const* const pxGraph = GetGraph();
    if (!pxGraph || !Tolva_Animation_Layer_System::FindBestState(m_xLayerData.m_uGraphIndex, GetPropertyContext(), ruState))
        return false;
    Tolva_Animation_Layer_State const& rxState = pxGraph->m_xStates[ruState];
    // A state without a blend link of its own borrows those of the state it refers to. The first
    // link that ends there from another state is used, and links from that state to itself are
    // passed over.
    int const iEnd = (rxState.m_uStateFlags & Tolva_Animation_Layer_State::FLAG_NO_BLEND_LINK) && rxState.m_uLinkState != 0xFFFF
                         ? static_cast<int>(rxState.m_uLinkState)
                         : static_cast<int>(ruState);
    for (Tolva_Animation_Layer_Link const& rxLink : pxGraph->m_xLinks)
        if (rxLink.m_iTarget == iEnd && static_cast<int>(rxLink.m_uSource) != iEnd)
        {
            rpxLink = &rxLink;
            break;
        }
    return true;
}

void Tolva_Animation_Layer_Handler::UpdateTriggerable()
{
    uint16_t uState = 0xFFFF;
    Tolva_Animation_Layer_Link const* pxLink = nullptr;
    Tolva_Animation_Layer_Graph const* const pxGraph = GetGraph();
    if (!pxGraph || !FindBestStateInTriggerableLayer(uState, pxLink))
        return;
    // The layer data is set to the chosen state before it is played, and it stays that way whether
    // or not PlayNewState succeeds.
    m_xLayerData.m_auStates[1] = uState;
    m_xLayerData.SetPath(uState);
    PlayNewState(GetState(*pxGraph, uState), pxLink, FindLayerGroup(), false);
}

// ---------------------------------------------------------------- override and secondary animations

Tolva_AnimationController_Group* Tolva_Animation_Layer_Handler::GetOverrideGroup(bool bDelta, unsigned int& ruID) const
{
    // The ID is built from the layer group's ID plus a suffix, which gives each layer one plain
    // and one delta override group. It is returned even when no such group exists, because
    // PlayOverrideAnimation then creates the group under it.
    ruID = Tolva_ConcatenateHashID(m_uLayerGroupID, bDelta ? "_ORD" : "_OR");
    return m_pxAnimation ? m_pxAnimation->GetControllerData().FindControllerGroup(ruID) : nullptr;
}

// Plays a clip in a group above the layer's normal content. The group is made on first use and
// found again by its ID later, so successive overrides blend with one another inside it. A clip
// hash of 0 asks for the override to fade out. Returns the new controller's ID, or 0 on failure.
unsigned int Tolva_Animation_Layer_Handler::PlayOverrideAnimation(unsigned int uClipHash, float fFadeIn, float fFadeOut, bool bCrossFade, bool bDelta,
                                                                  bool bExtra)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    Tolva_AnimationController_Group* const pxLayerGroup = FindLayerGroup();
    if (!pxLayerGroup)
        return 0;
    Tolva_Animation_ControllerData& rxControllers = m_pxAnimation->GetControllerData();
    unsigned int uID = 0;
    Tolva_AnimationController_Group* pxOverride = GetOverrideGroup(bDelta, uID);
    if (!pxOverride)
    {
        // Fully in at once; its first child covers nothing until content comes.
        auto* const pxTween = new Tolva_AnimationBlend_Tween(kuTweenTriggered, 0.0f, 0.0f, 1.0f, 0.0f);
        pxOverride = rxControllers.CreateControllerGroup(uID, 3, bDelta ? s_uOverrideDeltaPriority : s_uOverrideAnimPriority, pxTween,
                                                         pxLayerGroup, m_pxAnimation);
        if (!pxOverride)
        {
            delete pxTween; // a refused group leaves its blend with the caller
            return 0;
        }
        // The null gives the first override clip a sibling to blend from, since a tween works
        // between two neighbours in a group.
        rxControllers.CreateControllerNull(Tolva_AnimationController::kuFlagAutomaticID, 5 | Tolva_AnimationController::kuFlagAutomaticID, s_uAnimPriority, bDelta,
                                           nullptr, pxOverride, m_pxAnimation);
    }
    auto* const pxTween = new Tolva_AnimationBlend_Tween(bCrossFade ? kuTweenCrossFade : 0u, fFadeIn, fFadeOut, 1.0f, 0.0f);
    if (!bCrossFade)
        pxTween->SetTweenWordFlags(Tolva_AnimationBlend_Tween::kuWordPlayOnHold, true);
    // The additive bit follows the bDelta argument and not the layer's own kind, which is why the
    // layer's flag is hidden from PlayAnimation further down.
    if (bDelta)
        pxTween->SetBlendFlags(pxTween->GetBlendFlags() | Tolva_AnimationBlend::kuFlagAdditive);
    unsigned int const uFlags = bExtra ? 0x1000Du : kuStateControllerFlags;
    if (!uClipHash)
    {
        // A null over the override's content fades it out.
        Tolva_AnimationController* const pxNull = rxControllers.CreateControllerNull(Tolva_AnimationController::kuFlagAutomaticID,
                                                                                     uFlags | Tolva_AnimationController::kuFlagAutomaticID, s_uAnimPriority,
                                                                                     bDelta, pxTween, pxOverride, m_pxAnimation);
        if (!pxNull)
            delete pxTween;
        return pxNull ? pxNull->GetID() : 0u;
    }
    // Played straight into the override group: no synced sub-group for it.
    unsigned int const uSavedFlags = m_uFlags;
    // Two layer flags are switched off for the one call. FLAG_HAS_SYNCED_LAYERS would wrap and
    // synchronise the clip if the group matched, and FLAG_DELTA would make PlayAnimation add the
    // additive bit even to an override that is not a delta. The saved flags have to be restored on
    // success and failure alike.
    m_uFlags &= ~(FLAG_HAS_SYNCED_LAYERS | FLAG_DELTA);
    unsigned int const uControllerID = PlayAnimation(uFlags, s_uAnimPriority, uClipHash, pxTween, pxOverride, false, bCrossFade, -1.0f, 0.0f, 1.0f, -1.0f);
    m_uFlags = uSavedFlags;
    // A failed override keeps the best controller of the content below it.
    if (uControllerID)
        m_xPlayback.m_uBestControllerID = uControllerID;
    return uControllerID;
}

// Adds a clip beside the layer's state content, directly in the layer's group. Its separate
// priority is the only mark that sets it apart, and StopSecondaryAnimations finds it by that. The
// record's simple and compound IDs are not touched, so the state's own finish and loop tests go on
// as before.
bool Tolva_Animation_Layer_Handler::PlaySecondaryAnimation(unsigned int uClipHash, float fFadeIn, float fFadeOut, bool bDelta, bool bExtractMotion,
                                                           bool bFullWeightMotion)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    Tolva_AnimationController_Group* const pxLayerGroup = FindLayerGroup();
    if (!pxLayerGroup)
        return false;
    auto* const pxTween = new Tolva_AnimationBlend_Tween(kuTweenTriggered, fFadeIn, fFadeOut, 1.0f, 0.0f);
    if (bDelta)
        pxTween->SetBlendFlags(pxTween->GetBlendFlags() | Tolva_AnimationBlend::kuFlagAdditive);
    unsigned int uFlags = 7;
    // The extract bits and the link's motion bits are chosen by separate arguments, so a caller
    // may ask for either set without the other.
    if (bExtractMotion)
        uFlags |= Controller::kuFlagExtractVelocity | Controller::kuFlagExtractAngularVelocity | Controller::kuFlagExtractMovementOffset;
    if (bFullWeightMotion)
        uFlags |= kuMotionLinkFlags;
    unsigned int const uSavedFlags = m_uFlags;
    // As with an override, the additive choice was made above from bDelta, and the clip is to get
    // no synced layers, so both layer flags are hidden during the call.
    m_uFlags &= ~(FLAG_HAS_SYNCED_LAYERS | FLAG_DELTA);
    unsigned int const uID = PlayAnimation(uFlags, s_uSecondaryAnimPriority, uClipHash, pxTween, pxLayerGroup, false, true, -1.0f, 0.0f, 1.0f, -1.0f);
    m_uFlags = uSavedFlags;
    if (uID)
        m_xPlayback.m_uBestControllerID = uID;
    return uID != 0;
}

void Tolva_Animation_Layer_Handler::StopSecondaryAnimations()
{
    Tolva_AnimationController_Group* const pxLayerGroup = FindLayerGroup();
    if (!pxLayerGroup)
        return;
    // The controllers are marked finished and not destroyed, so the sibling links that this loop
    // follows stay valid while it runs.
    for (Tolva_AnimationController* pxChild = pxLayerGroup->GetFirstChild(); pxChild; pxChild = pxChild->GetNextController())
        if (pxChild->GetOrderKey() == s_uSecondaryAnimPriority && pxChild->IsAnimController())
            static_cast<Tolva_AnimationController_Animation*>(pxChild)->ChangeState(Tolva_AnimationController_Animation::STATE_FINISHED);
    // The best controller may have been one of the secondary clips. With the ID at 0,
    // GetBestAnimController has nothing to offer until an update or new content records a
    // controller again.
    m_xPlayback.m_uBestControllerID = 0;
}

bool Tolva_Animation_Layer_Handler::AreSecondaryAnimationsPlaying() const
{
    Tolva_AnimationController_Group const* const pxLayerGroup = FindLayerGroup();
    for (Tolva_AnimationController const* pxChild = pxLayerGroup ? pxLayerGroup->GetLastChild() : nullptr; pxChild; pxChild = pxChild->GetPreviousController())
        if (pxChild->GetOrderKey() >= s_uSecondaryAnimPriority)
            return pxChild->GetOrderKey() == s_uSecondaryAnimPriority;
    return false;
}

// ---------------------------------------------------------------- orientation properties

void Tolva_Animation_Layer_Handler::UpdateOrientEulers()
{
    // This function can only withdraw the flag. PlayPoseModifierFromState is where it is set, and
    // it stays set as long as the animation counts at least one pose modifier.
    Tolva_Animation_Layer_FullBodyData& rxFullBody = *m_pxFullBody;
    if (!(rxFullBody.GetFlags() & Tolva_Animation_Layer_FullBodyData::FLAG_ORIENTATION_PROPERTIES))
        return;
    if (m_pxAnimation && m_pxAnimation->GetControllerData().GetNumPoseModifiers())
        return;
    rxFullBody.SetFlags(static_cast<uint8_t>(rxFullBody.GetFlags() & ~Tolva_Animation_Layer_FullBodyData::FLAG_ORIENTATION_PROPERTIES));
}

// ---------------------------------------------------------------- phase lock

void Tolva_Animation_Layer_Handler::SyncParametricTimeWithFullBody(float fTimeStep)
{
    Tolva_Animation_Layer_Handler const* const pxPrimary = m_pxFullBody->GetPrimaryHandler();
    // The primary layer is left out because it is the reference and would be compared with itself.
    Tolva_AnimationController_Animation const* const pxBody = pxPrimary && pxPrimary != this ? pxPrimary->GetBestAnimController() : nullptr;
    Tolva_AnimationController_Animation* const pxOwn = GetBestAnimController();
    // Both durations are divided by or compared below, so very short clips are turned away before
    // the ratio is taken.
    if (!pxBody || !pxOwn || pxBody->GetDuration() < kfMinPhaseLockDuration || pxOwn->GetDuration() < kfMinPhaseLockDuration)
        return;
    float const fRatio = pxBody->GetDuration() / pxOwn->GetDuration();
    if (fRatio < kfMinPhaseLockRatio || fRatio > kfMaxPhaseLockRatio)
        return;
    auto const Frac = [](float f) { return f - std::floor(f); };
    float const fBody = pxBody->GetParametricTimer();
    float const fOwn = pxOwn->GetParametricTimer();
    // Adding 1.5, taking the fraction and subtracting 0.5 gives the shortest signed way round the
    // loop, from -0.5 up to 0.5. With a target of 0.1 and an own time of 0.9 the sum is 0.7, so
    // the error is 0.2 forward through the wrap and not 0.8 back.
    float fError = Frac(Frac(fRatio * fBody) - fOwn + 1.5f) - 0.5f;
    if (fRatio < 0.999f)
    {
        // The own clip is longer: the body may be in its second pass over it.
        float const fOther = Frac(Frac(fRatio * (fBody + 1.0f)) - fOwn + 1.5f) - 0.5f;
        if (std::fabs(fOther) < std::fabs(fError))
            fError = fOther;
    }
    // The limit is the share of the clip that one frame plays: a step of 0.02 seconds in a clip of
    // 2 seconds allows 0.01. A correction can thus at most cancel or double the frame's normal
    // progress. The step must not be negative, because std::clamp needs its bounds in order.
    float const fLimit = fTimeStep / pxOwn->GetDuration();
    float const fCorrection = std::clamp(fError, -fLimit, fLimit);
    if (fCorrection > -kfPhaseLockDeadZone && fCorrection < kfPhaseLockDeadZone)
        return;
    // The fraction wraps the result back into the loop: 0.995 plus 0.01 plus 1 is 2.005, which
    // becomes 0.005.
    pxOwn->SetParametricTimer(Frac(fOwn + fCorrection + 1.0f), true);
}

// ---------------------------------------------------------------- directional blending

float Tolva_Animation_Layer_Handler::GetAngle(Tolva_CompoundAnimation const& rxCompound, unsigned int uHash, float fDefault) const
{
    // The compound's own angular property takes precedence over the hash passed in, which serves
    // as the fallback.
    unsigned int const uProperty = rxCompound.GetAngularPropertyHash() ? rxCompound.GetAngularPropertyHash() : uHash;
    float fValue = fDefault;
    return GetProperty(uProperty, fValue) ? fValue : fDefault;
}

// Chooses the region and the pair of neighbouring clips that fit the angle, then either moves the
// weight between the two clips playing or tweens to a new pair. The choice favours the region in
// use so that an angle near a border does not switch back and forth. The last part runs on every
// call, even if no region matched, and updates the dominant clip, the sounds and the durations.
void Tolva_Animation_Layer_Handler::UpdateAnimBlends(Tolva_CompoundAnimation_BlendTemplate const& rxTemplate, bool bLooping, bool bKeepTime, float fAngle,
                                                     float fTimeStep)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    struct Candidate
    {
        int m_iRegion = -1;
        bool m_bOwnRange = false;
        int m_iSegment = -1;
        float m_fWeight = 0.0f;
    };
    // At most two regions are gathered, in the template's order. Where swept ranges overlap, an
    // angle can fall into both, and the code below decides between them.
    Candidate axCandidates[2];
    unsigned int uCandidates = 0;
    for (unsigned int r = 0; r < rxTemplate.GetRegionCount() && uCandidates < 2; ++r)
    {
        Tolva_CompoundAnimation_BlendTemplate_Region const& rxRegion = rxTemplate.GetRegion(r);
        unsigned int const uSwept = rxRegion.m_xSweptAnims.GetCount();
        // A region needs at least two clips, since a segment runs from one swept clip to the next.
        // The code that later reads entries k and k + 1 depends on this test.
        if (uSwept < 2 || !Tolva_Maths::IsAngleInRange(fAngle, rxRegion.m_xSweptAnims[0].m_fAngle, rxRegion.m_xSweptAnims[uSwept - 1].m_fAngle, nullptr))
            continue;
        Candidate& rxCandidate = axCandidates[uCandidates++];
        rxCandidate.m_iRegion = static_cast<int>(r);
        // The swept range says where the region can be played and its own range where it is
        // preferred. An angle inside the first but outside the second leaves the region usable
        // without letting it push out the other one.
        rxCandidate.m_bOwnRange = Tolva_Maths::IsAngleInRange(fAngle, rxRegion.m_fStartAngle, rxRegion.m_fEndAngle, nullptr);
        for (unsigned int k = 0; k + 1 < uSwept; ++k)
        {
            float fFraction = 0.0f;
            // The loop does not stop at a match, so if two segments both accept the angle they
            // share, the later one is kept.
            if (Tolva_Maths::IsAngleInRange(fAngle, rxRegion.m_xSweptAnims[k].m_fAngle, rxRegion.m_xSweptAnims[k + 1].m_fAngle, &fFraction))
            {
                rxCandidate.m_iSegment = static_cast<int>(k);
                rxCandidate.m_fWeight = std::clamp(fFraction, 0.0f, 1.0f);
            }
        }
    }
    // When both regions claim the angle as their own, neither claim counts, and the region in use
    // stays.
    if (uCandidates == 2 && axCandidates[0].m_bOwnRange && axCandidates[1].m_bOwnRange)
        axCandidates[0].m_bOwnRange = axCandidates[1].m_bOwnRange = false;
    Tolva_Animation_Layer_BlendAnimData& rxBlend = m_xPlayback.m_xBlend;
    Tolva_Animation_ControllerData& rxControllers = m_pxAnimation->GetControllerData();
    if (uCandidates)
    {
        unsigned int uChosen = 0;
        // The current region is kept if it is still a candidate, unless the other one has the only
        // claim to the angle. If neither is current, the second is taken only when it owns the
        // angle and the first is not the region played before this one.
        if (axCandidates[0].m_iRegion == rxBlend.m_iRegion || (uCandidates == 2 && axCandidates[1].m_iRegion == rxBlend.m_iRegion))
        {
            uChosen = axCandidates[0].m_iRegion == rxBlend.m_iRegion ? 0u : 1u;
            if (uCandidates == 2 && axCandidates[1 - uChosen].m_bOwnRange)
                uChosen = 1 - uChosen;
        }
        else if (uCandidates == 2 && axCandidates[0].m_iRegion != rxBlend.m_iPreviousRegion && axCandidates[1].m_bOwnRange)
            uChosen = 1;
        Candidate const& rxChosen = axCandidates[uChosen];
        if (rxChosen.m_iRegion == rxBlend.m_iRegion && rxChosen.m_iSegment == rxBlend.m_iSegment && rxBlend.m_iSegment >= 0)
        {
            // Within one segment the weight follows the angle at a bounded rate.
            float const fStep = kfDirectionalWeightRate * fTimeStep;
            // The weight moves by at most the step in either direction. If the step were 0.1, a
            // weight of 0.3 with a goal of 0.8 would go to 0.4 on this update. A sudden turn is
            // thus spread over several frames.
            rxBlend.m_fBlendWeight += std::clamp(rxChosen.m_fWeight - rxBlend.m_fBlendWeight, -fStep, fStep);
            Controller* const pxFirst = rxControllers.FindControllerAnimation(rxBlend.m_auControllerIDs[0]);
            // The blend that follows the first clip carries the second clip's share. Equal IDs
            // mean that one clip fills the whole segment, and there is then no blend between two
            // clips to adjust.
            if (pxFirst && rxBlend.m_auControllerIDs[0] != rxBlend.m_auControllerIDs[1] && pxFirst->GetNextBlend())
                pxFirst->GetNextBlend()->SetWeight(rxBlend.m_fBlendWeight);
        }
        else
        {
            bool const bSegmentCurrent = rxBlend.m_iSegment >= 0;
            float fTween = rxTemplate.GetTweenTime();
            // With no segment yet, there is no directional group to fade from, so the first one is
            // given no tween time of its own. The blend on the compound's group still brings the
            // content in.
            if (!bSegmentCurrent)
            {
                fTween = 0.0f;
                if (!bKeepTime)
                    rxBlend.m_uDominantControllerID = 0;
            }
            else if (rxChosen.m_iRegion == rxBlend.m_iRegion)
                fTween = std::min(fTween, kfSegmentChangeTweenTime);
            rxBlend.m_fBlendWeight = rxChosen.m_fWeight;
            // The old region has to be saved before the new one is stored. It is what the choice
            // above looks at when neither candidate is the current region.
            rxBlend.m_iPreviousRegion = rxBlend.m_iRegion;
            rxBlend.m_iRegion = rxChosen.m_iRegion;
            rxBlend.m_iSegment = rxChosen.m_iSegment;
            Tolva_CompoundAnimation_BlendTemplate_Region const& rxRegion = rxTemplate.GetRegion(static_cast<unsigned int>(rxChosen.m_iRegion));
            // A region can match while none of its segments did, which leaves the index at -1. The
            // first segment is used then, and with two clips at least, k + 1 is still within the
            // list.
            unsigned int const k = static_cast<unsigned int>(std::max(rxChosen.m_iSegment, 0));
            TweenToNewDirectionalAnimGroup(rxRegion.m_xSweptAnims[k].m_uClipHash, rxRegion.m_xSweptAnims[k + 1].m_uClipHash, bLooping, bKeepTime,
                                           rxBlend.m_fBlendWeight, fTween);
        }
    }
    // The IDs are read only now because TweenToNewDirectionalAnimGroup may have just replaced
    // them.
    unsigned int const uFirstID = rxBlend.m_auControllerIDs[0];
    unsigned int const uSecondID = rxBlend.m_auControllerIDs[1];
    rxBlend.m_uDominantControllerID = rxBlend.m_fBlendWeight > 0.5f ? uSecondID : uFirstID;
    Controller* const pxFirst = rxControllers.FindControllerAnimation(uFirstID);
    Controller* const pxSecond = rxControllers.FindControllerAnimation(uSecondID);
    // Only the dominant clip plays its sounds.
    if (pxFirst)
        pxFirst->SetSoundsEnabled(uFirstID == rxBlend.m_uDominantControllerID);
    if (pxSecond && pxSecond != pxFirst)
        pxSecond->SetSoundsEnabled(uSecondID == rxBlend.m_uDominantControllerID);
    if (pxFirst && pxSecond && pxFirst != pxSecond && pxFirst->GetClip() && pxSecond->GetClip())
    {
        float fA = pxFirst->GetClip()->m_fDuration, fB = pxSecond->GetClip()->m_fDuration;
        // A clip without a length borrows the other's, so the mix below is not pulled toward zero.
        // If both have none, the result is not positive and the durations are left alone.
        if (!(fA > 0.0f))
            fA = fB;
        if (!(fB > 0.0f))
            fB = fA;
        float const fW = rxBlend.m_fBlendWeight;
        // The shared duration follows the weight: clips of 1.0 and 1.4 seconds at weight 0.5 both
        // run for 1.2 seconds, which keeps their steps together.
        float fDuration = fW <= 0.0f ? fA : fW >= 1.0f ? fB : fA * (1.0f - fW) + fB * fW;
        if ((m_uFlags & FLAG_DIRECTIONAL_REGION) && pxFirst->IsLooping())
            fDuration = KeepPreviousDirectionalGroupInPhase(fDuration);
        if (fDuration > 0.0f)
        {
            pxFirst->SetDuration(fDuration);
            pxSecond->SetDuration(fDuration);
        }
    }
}

float Tolva_Animation_Layer_Handler::KeepPreviousDirectionalGroupInPhase(float fDuration)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    // While the newest directional group fades in, the one it replaces is
    // still seen. Both cycle at one pace, sliding from the old group's own
    // to the new group's as the fade goes on, so their steps stay matched
    // instead of drifting apart for the length of the fade.
    Tolva_Animation_ControllerData& rxControllers = m_pxAnimation->GetControllerData();
    Tolva_AnimationController_Group const* const pxCompoundGroup = rxControllers.FindControllerGroup(m_xPlayback.m_uCompoundGroupID);
    Tolva_AnimationController* const pxNewest = pxCompoundGroup ? pxCompoundGroup->GetLastChild() : nullptr;
    // The newest group's previous blend is its own fade-in. Once that is no longer tweening in,
    // the old group needs no matching and the duration passes through unchanged.
    Tolva_AnimationBlend const* const pxFadeIn = pxNewest ? pxNewest->GetPreviousBlend() : nullptr;
    if (!pxFadeIn || !pxFadeIn->IsTween() || !static_cast<Tolva_AnimationBlend_Tween const*>(pxFadeIn)->IsTweeningIn(true))
        return fDuration;
    Tolva_AnimationController* const pxPrevious = pxNewest->GetPreviousController();
    if (!pxPrevious || !pxPrevious->IsGroupController())
        return fDuration;
    Controller* pxOld = nullptr;
    // The first clip controller in the old group stands for its whole cycle, and any other kind of
    // child is skipped.
    for (Tolva_AnimationController* pxChild = static_cast<Tolva_AnimationController_Group*>(pxPrevious)->GetFirstChild(); pxChild && !pxOld;
         pxChild = pxChild->GetNextController())
        if (pxChild->IsAnimController())
            pxOld = static_cast<Controller*>(pxChild);
    if (!pxOld || !pxOld->IsLooping() || !pxOld->GetClip())
        return fDuration;
    float const fFade = pxFadeIn->GetEffectiveWeight();
    // An old clip of 1.2 seconds and a new duration of 0.8 give 1.1 seconds at a fade of 0.25. The
    // old side uses its clip's own length, so the mix does not build on the value set in the last
    // frame.
    float const fMixed = pxOld->GetClip()->m_fDuration * (1.0f - fFade) + fDuration * fFade;
    if (!(fMixed > 0.0f))
        return fDuration;
    // The old duration has to be read before it is replaced, as the partner's change is worked out
    // from the ratio of the two.
    float const fOldDuration = pxOld->GetDuration();
    pxOld->SetDuration(fMixed);
    // The old group's second clip runs in a fixed ratio to its first.
    Tolva_AnimationBlend const* const pxPartnerBlend = pxOld->GetNextBlend();
    Tolva_AnimationController* const pxPartner = pxPartnerBlend ? pxPartnerBlend->GetNextController() : nullptr;
    if (pxPartner && !pxPartnerBlend->IsTween() && pxPartnerBlend->GetWeight() < 1.0f && pxPartner->IsAnimController() && fOldDuration > 0.0f)
    {
        Controller* const pxOldSecond = static_cast<Controller*>(pxPartner);
        pxOldSecond->SetDuration(pxOldSecond->GetDuration() * (fMixed / fOldDuration));
    }
    // The caller gives this value to both clips of the new group, which completes the match with
    // the old one.
    return fMixed;
}

// Puts a new group with one or two clips on top of the compound's group and fades it in over the
// one before. The clip IDs in the blend record are replaced, so from then on the per-frame update
// works on the new group only. The old group is not removed here and stays beneath the fade.
void Tolva_Animation_Layer_Handler::TweenToNewDirectionalAnimGroup(unsigned int uFirstClip, unsigned int uSecondClip, bool bLooping, bool bKeepTime,
                                                                   float fWeight, float fTweenTime)
{
    using namespace Tolva_Animation_Layer_Handler_Playback_Local;
    Tolva_Animation_ControllerData& rxControllers = m_pxAnimation->GetControllerData();
    Tolva_AnimationController_Group* const pxCompoundGroup = rxControllers.FindControllerGroup(m_xPlayback.m_uCompoundGroupID);
    if (!pxCompoundGroup)
        return;
    Tolva_Animation_Layer_BlendAnimData& rxBlend = m_xPlayback.m_xBlend;
    Controller const* const pxDominant = rxControllers.FindControllerAnimation(rxBlend.m_uDominantControllerID);
    // A sequence state starts from the time its start was given. Otherwise the new clips continue
    // at the dominant clip's time, or at 0 when there is none. UpdateAnimBlends refreshes the
    // dominant ID only after this call, so it still names the outgoing clip.
    float fStart = IsSequenceStatePlaying() ? rxBlend.m_fStartTime : 0.0f;
    if (!IsSequenceStatePlaying() && pxDominant)
        fStart = pxDominant->GetParametricTimer();
    // The first group of a new compound, taking over a looping cycle from
    // the content it replaces, keeps that cycle's length so the loop does
    // not jump in pace at the change.
    bool const bKeepCycle = bKeepTime && bLooping && pxDominant && pxDominant->IsLooping() && !pxCompoundGroup->GetFirstChild();
    float const fDuration = bKeepCycle ? pxDominant->GetDuration() : -1.0f;
    bool const bDelta = (m_uFlags & FLAG_DELTA) && !(m_uFlags & FLAG_SYNCED);
    unsigned int const uCompoundFlags = rxBlend.m_uCompoundFlags;
    unsigned int const uGroupFlags =
        GroupFlagsFor(uCompoundFlags) | ((m_uFlags & (FLAG_DELTA | FLAG_SHARES_TWEENS)) ? Tolva_AnimationController_Group::kuFlagSharedStore : 0u);
    auto* const pxTween = new Tolva_AnimationBlend_Tween(kuTweenCrossFade, fTweenTime, 0.0f, 1.0f, 0.0f);
    Tolva_AnimationController_Group* const pxGroup =
        rxControllers.CreateControllerGroup(kuDirectionalGroupID, uGroupFlags, s_uCompoundAnimPriority, pxTween, pxCompoundGroup, m_pxAnimation);
    if (!pxGroup)
    {
        delete pxTween; // a refused group leaves its blend with the caller
        return;
    }
    if (bDelta)
        pxGroup->SetAdditive(true);
    unsigned int const uFlags = (bLooping ? kuDirectionalLoopingFlags : kuDirectionalFlags) | (uCompoundFlags & 0x70u);
    // A time of -1 makes PlayAnimation leave the new controllers' timers alone.
    float const fTimer = bKeepTime ? fStart : -1.0f;
    // The group carries the additive bit; its clips mix plainly inside it.
    unsigned int const uSavedFlags = m_uFlags;
    m_uFlags &= ~FLAG_DELTA;
    // Both swept entries can name the same clip. One controller then serves as both, and
    // UpdateAnimBlends recognises the case by the equal IDs and skips the weight and duration
    // work.
    if (uFirstClip == uSecondClip)
    {
        unsigned int const uID = PlayAnimation(uFlags, s_uCompoundAnimPriority, uFirstClip, nullptr, pxGroup, true, true, fTimer, 0.0f, 1.0f, fDuration);
        // The saved flags go back before FLAG_COMPOUND_UPDATES is changed below. Restored
        // afterwards, they would undo that change.
        m_uFlags = uSavedFlags;
        rxBlend.m_auControllerIDs[0] = rxBlend.m_auControllerIDs[1] = uID;
        // One clip needs no blending: a synced layer stops its compound updates.
        if (m_uFlags & FLAG_SYNCED)
            m_uFlags &= ~FLAG_COMPOUND_UPDATES;
        else
            m_uFlags |= FLAG_COMPOUND_UPDATES;
        return;
    }
    // The first clip is the base at weight 1 and the second is laid over it with fWeight. Only the
    // second call adds synced layers, so they join the group once.
    rxBlend.m_auControllerIDs[0] =
        PlayAnimation(uFlags, s_uCompoundAnimPriority, uFirstClip, new Tolva_AnimationBlend(1.0f), pxGroup, false, true, fTimer, 0.0f, 1.0f, fDuration);
    rxBlend.m_auControllerIDs[1] = PlayAnimation(uFlags, s_uCompoundAnimPriority, uSecondClip,
                                                 new Tolva_AnimationBlend(fWeight, Tolva_AnimationBlend::kuFlagSpherical), pxGroup, true, true, fTimer,
                                                 0.0f, 1.0f, fDuration);
    m_uFlags = uSavedFlags;
}
