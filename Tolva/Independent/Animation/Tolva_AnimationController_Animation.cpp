/*
 * Plays one clip as a leaf of the controller tree and mixes its bones, velocities, movement and
 * bounds into the parent group's tween store. UpdateTimers moves a parametric timer, wraps it, and
 * derives from it the played position that the sampling, flag and sound code reads. State changes
 * are requested as a pending state and take effect at the next timer update, so messages, the end
 * of the clip and destruction all pass through the same steps. Flags and sounds compare the played
 * position with the previous one, so they belong after the timer update of the frame. A derived
 * controller at the end builds its own single-frame clip from a finished pose and plays that.
 */
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_AnimationHandler.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cmath>
#include <new>

namespace Tolva_AnimationController_Animation_Local
{
namespace
{
using BoneData = Tolva_Hierarchy_TweenStore_BoneData;

// Stands for a remaining time without end. SetDuration recognises it by exact comparison, so it
// has to be stored as it is and not scaled or added to.
constexpr float kfEndless = 1e30f;

inline float Clamp(float f, float fLow, float fHigh)
{
    // A NaN fails both comparisons and comes back unchanged, so callers have to filter it out
    // beforehand.
    return f < fLow ? fLow : (f > fHigh ? fHigh : f);
}

// Remainder modulo 1, in [0, 1): a value a hair below a whole number would
// round up to 1 once made positive, and is the whole number's 0 instead.
inline float Fraction(float f)
{
    // fmod keeps the sign of its input: -1.25 gives -0.25 here, and the next step lifts that to
    // 0.75.
    float fRest = std::fmod(f, 1.0f);
    if (fRest < 0.0f)
        fRest += 1.0f;
    return fRest < 1.0f ? fRest : 0.0f;
}

// a * b into the output (which may be either input).
inline void QuatMultiply(float const* pfA, float const* pfB, float* pfOut)
{
    // Both inputs are copied into quaternions before the output is written, which is what lets the
    // output alias either of them.
    Tolva_Quat const xOut = Tolva_Quat{pfA[0], pfA[1], pfA[2], pfA[3]} * Tolva_Quat{pfB[0], pfB[1], pfB[2], pfB[3]};
    pfOut[0] = xOut.x;
    pfOut[1] = xOut.y;
    pfOut[2] = xOut.z;
    pfOut[3] = xOut.w;
}

inline void QuatRotate(float const* pfQ, float const* pfV, float* pfOut)
{
    Tolva_Vector_3 const xOut = Tolva_Quat{pfQ[0], pfQ[1], pfQ[2], pfQ[3]}.Rotate(Tolva_Vector_3{pfV[0], pfV[1], pfV[2]});
    pfOut[0] = xOut.x;
    pfOut[1] = xOut.y;
    pfOut[2] = xOut.z;
}

// No movement and no turn; rotations are stored as x, y, z, w, so the 1 stands last.
BoneData const kxIdentity = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};

// A delta controller's identity only adds onto bones that are still deltas
// in an additive merge; anywhere else it would overwrite real data.
inline bool IdentityApplies(Tolva_Hierarchy_Tween const& rxStore, unsigned int uBone, bool bAdditive)
{
    return bAdditive && rxStore.IsBoneValid(uBone) && rxStore.IsBoneDelta(uBone);
}
} // namespace
} // namespace Tolva_AnimationController_Animation_Local

Tolva_AnimationController_Animation::Tolva_AnimationController_Animation(unsigned int uID, unsigned int uFlags,
                                                                         unsigned int uOrderKey, unsigned int uClipHash)
    : Tolva_AnimationController(uID, uFlags, uOrderKey), m_uClipHash(uClipHash)
{
    // The result is not looked at: a controller whose clip cannot be found still exists, with a
    // null clip, and then mixes the way an empty one does.
    InitialiseAnimation();
}

Tolva_AnimationController_Animation::~Tolva_AnimationController_Animation()
{
    // The face instance following this controller must not keep pointing at
    // it: it forgets the controller and fades out on its own clock.
    if (m_pxFaceAnimation)
        m_pxFaceAnimation->UnlinkAndTweenOut();
    // From here on the object is taken apart: the cache is its own to free, while the controller
    // data, where HandleSynchronise looks controllers up by ID, has to be told that this one is
    // going away.
    m_pxFaceAnimation = nullptr;
    ReleaseTrackCache();
    if (GetAnimation())
        GetAnimation()->GetControllerData().ForgetAnimation(this);
}

void Tolva_AnimationController_Animation::ReleaseTrackCache()
{
    // The count goes to zero together with the pointer, because TweenBoneData checks track indices
    // against the count and not against the pointer.
    delete[] m_pxTrackCache;
    m_pxTrackCache = nullptr;
    m_uNumCacheEntries = 0;
}

bool Tolva_AnimationController_Animation::AllocateTrackCache()
{
    ReleaseTrackCache();
    // Nothing to cache counts as success; the pointer is null and the count zero at this point.
    if (!m_pxClip || !m_pxClip->m_uNumTracks)
        return true;
    // Every track of the clip, the movement track (which follows the bone
    // tracks) included.
    unsigned int const uCount = m_pxClip->m_uNumTracks;
    m_pxTrackCache = new (std::nothrow) Tolva_Hierarchy_Anim_Cache_TimeAndIndex[uCount];
    // On failure the count stays zero, so TweenBoneData treats the bones as having no track and
    // does not touch the null cache.
    if (!m_pxTrackCache)
        return false;
    m_uNumCacheEntries = uCount;
    // Entries that cannot be filled in advance start from the default value, so that sampling does
    // not begin with uninitialised memory.
    for (unsigned int u = 0; u < uCount; ++u)
        if (!m_pxClip->PreFillCache(u, m_pxTrackCache[u]))
            m_pxTrackCache[u] = Tolva_Hierarchy_Anim_Cache_TimeAndIndex{};
    return true;
}

void Tolva_AnimationController_Animation::ResetTimers()
{
    // Back to the whole clip, 0 to 1, with no delay and no target. The timer starts at 0 even for
    // reversed play, because reversal is applied when the played position is derived: timer 0 then
    // means position 1. Played and previous are set equal, so no stretch of the clip counts as
    // crossed before the first update.
    m_fStartDelay = 0.0f;
    m_fParametricStart = 0.0f;
    m_fParametricEnd = 1.0f;
    m_fTimer = 0.0f;
    m_fTarget = 0.0f;
    m_uStateWord &= ~kuStateTargetSet;
    m_fTimeUntilFinished = IsLooping() ? Tolva_AnimationController_Animation_Local::kfEndless : m_fDuration;
    m_fPlayed = m_fPreviousPlayed = IsReversed() ? 1.0f : 0.0f;
}

bool Tolva_AnimationController_Animation::InitialiseAnimation()
{
    // Hash 0 is a valid empty controller with zero duration. Its inverse duration is 0 too, so the
    // timer does not move while it plays. The delta bit is cleared here, which is why
    // SetEmptyAnimationAsDelta has to be called after this.
    if (m_uClipHash == 0)
    {
        m_pxClip = nullptr;
        ReleaseTrackCache();
        m_fDuration = 0.0f;
        m_fInverseDuration = 0.0f;
        m_uStateWord &= ~kuStateDelta;
        ResetTimers();
        return true;
    }
    m_pxClip = Tolva_Animation_System::GetAnim(m_uClipHash);
    // An unknown clip gives up the cache of the earlier one but leaves duration, timers and the
    // delta bit as they were.
    if (!m_pxClip)
    {
        ReleaseTrackCache();
        return false;
    }
    m_uStateWord = (m_pxClip->m_uFlags & Tolva_Hierarchy_Anim::FLAG_0) ? m_uStateWord | kuStateDelta
                                                                        : m_uStateWord & ~kuStateDelta;
    m_fDuration = m_pxClip->m_fDuration;
    // A clip of zero length gets an inverse of 0 in place of a division by zero, and its timer
    // stands still.
    m_fInverseDuration = m_fDuration > 0.0f ? 1.0f / m_fDuration : 0.0f;
    AllocateTrackCache();
    ResetTimers();
    return true;
}

void Tolva_AnimationController_Animation::AdoptClip(Tolva_Hierarchy_Anim* pxClip)
{
    // Unlike InitialiseAnimation this leaves the timers, the delta bit and the clip hash alone, so
    // playback goes on at the same parametric position in the new clip. The clip is not owned
    // here: neither this method nor the destructor of this class deletes the old one.
    m_pxClip = pxClip;
    m_fDuration = pxClip ? pxClip->m_fDuration : 0.0f;
    m_fInverseDuration = m_fDuration > 0.0f ? 1.0f / m_fDuration : 0.0f;
    AllocateTrackCache();
}

void Tolva_AnimationController_Animation::InitialiseBoneReferenceTable(Tolva_Hierarchy_Skin const* pxSkin)
{
    // A null table means that track number and bone number are the same; TweenBoneData and
    // LastBoneToTween both choose their path by it. The table is looked up for one pair of skin
    // and clip, so a change of either calls for a new lookup.
    m_piBoneLookupTable = pxSkin && m_pxClip ? Tolva_Animation_System::GetBoneLookupTable(pxSkin, m_pxClip) : nullptr;
}

// Records a request in the pending state, which UpdateTimers later makes the current one; answers
// false when the request is refused. Example: a clip that reaches its end gets FINISHED as pending
// in that update and becomes FINISHED in the next one, and a play request in between can still
// turn it back.
bool Tolva_AnimationController_Animation::ChangeState(int iState)
{
    unsigned int const uPending = static_cast<unsigned int>(GetPendingState());
    unsigned int const uCurrent = static_cast<unsigned int>(GetState());
    // While a pending value of STATE_BLOCKING or above stands, requests are refused; the next
    // UpdateTimers clears it.
    if (uPending >= STATE_BLOCKING)
        return false;
    switch (iState)
    {
    // A finish replaces whatever request is pending, whatever the current state.
    case STATE_FINISHED:
        SetPendingState(STATE_FINISHED);
        return true;
    case STATE_PLAYING:
        if (uPending == STATE_NONE)
        {
            if (uCurrent == STATE_PLAYING)
                return true;
            if (uCurrent == STATE_STOPPED || uCurrent == STATE_FINISHED)
            {
                SetPendingState(STATE_PLAYING);
                return true;
            }
            return false;
        }
        // A finish that destroys the controller is not undone by a play.
        if (uPending == STATE_FINISHED && (m_uStateWord & kuStateDestroyNow))
            return true;
        // Replaces a pending stop, or a pending finish that does not destroy, so the last request
        // before the update wins.
        SetPendingState(STATE_PLAYING);
        return true;
    case STATE_STOPPED:
        if (uPending == STATE_STOPPED || uPending == STATE_PLAYING)
        {
            SetPendingState(STATE_STOPPED);
            return true;
        }
        // The finish is kept and the stop counts as accepted, since a finished controller does not
        // advance either.
        if (uPending == STATE_FINISHED)
            return true;
        if (uCurrent == STATE_STOPPED)
            return true;
        if (uCurrent == STATE_PLAYING)
        {
            SetPendingState(STATE_STOPPED);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void Tolva_AnimationController_Animation::Finish()
{
    // Without this test a second finish would queue FINISHED again on a controller that is already
    // there.
    if (IsFinished())
        return;
    ChangeState(STATE_FINISHED);
}

// Brings the timer back into its range after a move and stops it at the target. The whole part of
// the target counts passes and the fraction is a place in the clip: with range 0.25 to 0.75,
// target 2.5 and timer 0.8, one pass is taken off, leaving timer 0.3 and target 1.5. With
// bRequestStates false the position is corrected but no finish is requested, as SetTimeDelay
// needs.
void Tolva_AnimationController_Animation::WrapTimer(bool bRequestStates)
{
    bool const bTarget = HasTarget();
    // Kept from before the wrap, because the subtraction below can turn a whole target into 0,
    // which would then look like a stop at the start.
    float const fTargetBefore = m_fTarget;
    if (m_fTimer >= m_fParametricEnd)
    {
        if (IsLooping() || bTarget)
        {
            float const fRange = m_fParametricEnd - m_fParametricStart;
            // An empty range has no length to divide by, so the timer goes straight to its resting
            // place.
            if (fRange <= 0.0f)
                m_fTimer = bTarget ? m_fTarget : m_fParametricStart;
            else
            {
                // Several passes can go by in one long frame: over 0 to 1, a timer of 2.25 takes
                // off two passes and leaves 0.25. The clamp catches rounding that would put the
                // result just outside the range.
                float const fPasses = std::floor((m_fTimer - m_fParametricStart) / fRange);
                m_fTimer = Tolva_AnimationController_Animation_Local::Clamp(m_fTimer - fPasses * fRange,
                                                                           m_fParametricStart, m_fParametricEnd);
                if (bTarget)
                    m_fTarget -= fPasses;
            }
        }
        else
        {
            m_fTimer = m_fParametricEnd;
            if (bRequestStates)
                ChangeState(STATE_FINISHED);
        }
    }
    // Written as a negated comparison so that reaching the target exactly stops as well.
    if (bTarget && !(m_fTarget > m_fTimer))
    {
        float fStop = Tolva_AnimationController_Animation_Local::Fraction(m_fTarget);
        // A whole target means the end of a pass and not its start: with target 1 and timer 1.1
        // over 0 to 1, the wrap leaves target 0 and timer 0.1, and the stop is moved to 1 so the
        // last pose shown is the end of the clip.
        if (fStop == 0.0f && fTargetBefore > 0.0f)
            fStop = m_fParametricEnd;
        m_fTimer = m_fTarget = fStop;
        if (bRequestStates)
            ChangeState(STATE_FINISHED);
    }
}

// The order matters: first the pending state is taken over, then time moves, then the played
// position is derived, and last the destruction bits advance. A finish requested while time moves
// is therefore pending until the next call.
void Tolva_AnimationController_Animation::UpdateTimers(float fTime)
{
    unsigned int const uPending = static_cast<unsigned int>(GetPendingState());
    // A blocking value costs this one update: it is cleared, and neither the timer, the played
    // position nor the destruction bits change.
    if (uPending >= STATE_BLOCKING)
    {
        SetPendingState(STATE_NONE);
        return;
    }
    if (uPending != STATE_NONE)
    {
        SetCurrentState(uPending);
        SetPendingState(STATE_NONE);
    }
    if (GetState() == STATE_PLAYING)
    {
        // Time never runs backwards here: a negative or non-finite frame
        // would move the timer out of its range.
        float fRemaining = fTime > 0.0f && fTime < 1e30f ? fTime : 0.0f;
        bool bMoves = true;
        // The delay uses up time first and what is left over moves the timer: with 0.1 s of delay
        // and a frame of 0.25 s, the clip advances by 0.15 s. When the frame ends the delay
        // exactly, bMoves stays true with nothing left, so the range and target are still checked
        // in that update.
        if (m_fStartDelay > 0.0f)
        {
            if (fRemaining <= m_fStartDelay)
            {
                m_fStartDelay -= fRemaining;
                fRemaining = 0.0f;
                bMoves = !(m_fStartDelay > 0.0f);
            }
            else
            {
                fRemaining -= m_fStartDelay;
                m_fStartDelay = 0.0f;
            }
        }
        if (bMoves)
        {
            // The timer is a fraction of the clip, so seconds are turned into parts: 0.5 s of a 2
            // s clip moves it by 0.25.
            m_fTimer += fRemaining * m_fInverseDuration;
            WrapTimer(true);
        }
    }
    // Runs in the other states too, so that the previous position catches up with the played one
    // and a standing clip does not report the same stretch again.
    UpdateAnimPlayed(true);
    bool bCandidate = false;
    if (m_uStateWord & kuStateDestroyNow)
        bCandidate = true;
    else if (GetControllerFlags() & kuFlagDestroyWhenFinished)
        bCandidate = IsFinished();
    // Reads the candidate bit before the line below renews it, so a controller becomes ready one
    // update after it became a candidate. Swapping the two lines would remove that one update. If
    // the controller is no longer a candidate, the ready bit falls one update later as well.
    m_uStateWord = (m_uStateWord & kuStateDestroyCandidate) ? m_uStateWord | kuStateReadyForDestruction
                                                             : m_uStateWord & ~kuStateReadyForDestruction;
    m_uStateWord = bCandidate ? m_uStateWord | kuStateDestroyCandidate : m_uStateWord & ~kuStateDestroyCandidate;
}

// Derives the played position and the remaining time from the timer. UpdateTimers passes true to
// open a new interval from previous to played; the setters pass false, so they do not shift the
// start of the current interval.
void Tolva_AnimationController_Animation::UpdateAnimPlayed(bool bKeepPrevious)
{
    using namespace Tolva_AnimationController_Animation_Local;
    float const fStart = m_fParametricStart;
    float const fEnd = m_fParametricEnd;
    bool const bTarget = HasTarget();
    float fClamped = Clamp(m_fTimer, fStart, fEnd);
    if (bTarget && fClamped > m_fTarget)
        fClamped = m_fTarget;
    if (bKeepPrevious)
        m_fPreviousPlayed = m_fPlayed;
    // The timer runs upwards in both directions; a reversed clip at timer 0.25 is sampled at 0.75.
    m_fPlayed = IsReversed() ? 1.0f - fClamped : fClamped;
    if (bTarget)
    {
        float fSeconds;
        // When the whole clip is the range, or the target lies before the range's end, the
        // distance is a plain difference: played forwards, target 2.5, position 0.5 and a duration
        // of 2 s leave 4 s.
        if ((fStart == 0.0f && fEnd == 1.0f) || fEnd > m_fTarget)
            fSeconds = (m_fTarget - m_fPlayed) * m_fDuration;
        else
        {
            float const fPasses = std::floor(m_fTarget);
            float const fRange = fEnd - fStart;
            float fLeft = m_fTarget - fPasses - fStart;
            fLeft = fLeft < 0.0f ? 0.0f : (fLeft > fRange ? fRange : fLeft);
            // Sums the last partial pass, the rest of the current pass and the whole passes
            // between. Played forwards with range 0.25 to 0.75, target 2.5 and position 0.5: 0.25
            // plus 0.25, plus one full pass of 0.5, gives 1.0 clip lengths.
            float fSum = fLeft + fEnd - m_fPlayed;
            if (fPasses >= 2.0f)
                fSum += (fPasses - 1.0f) * fRange;
            fSeconds = fSum * m_fDuration;
        }
        m_fTimeUntilFinished = fSeconds < 0.0f ? 0.0f : fSeconds;
    }
    else
        m_fTimeUntilFinished = IsLooping() ? kfEndless : (fEnd - fClamped) * m_fDuration;
}

float Tolva_AnimationController_Animation::GetAdjustedAnimPlayed() const
{
    // A looping clip treats 1 as the start again, so a position of 1.0 gives 0; a clip that does
    // not loop keeps 1.0 as its last frame.
    if (IsLooping())
    {
        float const fWhole = std::floor(m_fPlayed);
        float const fRest = m_fPlayed - fWhole;
        return fRest < 1.0f ? fRest : 0.0f;
    }
    return Tolva_AnimationController_Animation_Local::Clamp(m_fPlayed, 0.0f, 1.0f);
}

void Tolva_AnimationController_Animation::SetParametricTimer(float fTimer, bool bKeepPrevious)
{
    // The negated form turns away NaN along with values outside 0 to 1.
    if (!(fTimer >= 0.0f && fTimer <= 1.0f))
        return;
    // The timer takes the value as given, while UpdateAnimPlayed holds the played position within
    // the parametric range and the target.
    m_fTimer = fTimer;
    UpdateAnimPlayed(false);
    // Moving the previous position along makes the jump invisible to flags and sounds; with
    // bKeepPrevious the skipped stretch counts as crossed.
    if (!bKeepPrevious)
        m_fPreviousPlayed = m_fPlayed;
}

// A delay of zero or more waits before the clip moves; a negative one starts that far into it, so
// -0.5 s on a 2 s clip gives an offset of 0.25.
void Tolva_AnimationController_Animation::SetTimeDelay(float fDelay)
{
    if (fDelay >= 0.0f)
    {
        m_fStartDelay = fDelay;
        return;
    }
    if (!(fDelay > -1e30f))
        return; // NaN or unbounded: no place in the clip to start from
    float const fOffset = -fDelay * m_fInverseDuration;
    if (HasTarget())
    {
        if (m_fParametricEnd != m_fParametricStart)
        {
            // With a target the offset is added to the current timer, and whole passes come off
            // the target too. The two other cases set the timer afresh, so calling again with the
            // same value does not add up there.
            m_fTimer += fOffset;
            WrapTimer(false);
        }
    }
    else if (IsLooping())
    {
        float const fRange = m_fParametricEnd - m_fParametricStart;
        // fmod drops whole passes, and an empty range would make it divide by zero, so that one
        // starts at its beginning.
        m_fTimer = fRange > 0.0f ? m_fParametricStart + std::fmod(fOffset, fRange) : m_fParametricStart;
    }
    else
        m_fTimer = Tolva_AnimationController_Animation_Local::Clamp(fOffset, m_fParametricStart, m_fParametricEnd);
    m_fStartDelay = 0.0f;
    UpdateAnimPlayed(false);
}

void Tolva_AnimationController_Animation::SetDuration(float fDuration)
{
    if (!(fDuration > 0.0f))
        return;
    bool const bChanged = fDuration != m_fDuration;
    // Changes the speed and not the place: the timer is a fraction, so at 0.5 a clip stretched
    // from 2 s to 4 s stays on the same pose and its remaining time goes from 1 s to 2 s. An
    // endless remaining time does not depend on the duration and needs no renewal.
    m_fDuration = fDuration;
    m_fInverseDuration = 1.0f / fDuration;
    if (bChanged && m_fTimeUntilFinished != Tolva_AnimationController_Animation_Local::kfEndless)
        UpdateAnimPlayed(false);
}

void Tolva_AnimationController_Animation::SetDurationFromSpeed(Tolva_Hierarchy_Skin const* pxSkin, float fSpeed)
{
    if (fSpeed == 0.0f || !m_pxClip || m_pxClip->m_fMovementSpeed == 0.0f)
        return;
    // Picks the duration at which the clip covers ground at the wanted speed. A clip moving at 2
    // units per second for 3 s, at scale 1, covers 6 units; at a wanted speed of 4 it has to last
    // 1.5 s. It works from the clip's own duration, so repeated calls do not build on each other,
    // and SetDuration drops a result that is not positive.
    SetDuration(m_pxClip->m_fMovementSpeed * m_pxClip->m_fDuration * m_pxClip->GetMovementScale(pxSkin) / fSpeed);
}

// Non-finite times are ignored like out-of-order ones: a NaN bound would
// pass every comparison and leave the timer nowhere.
void Tolva_AnimationController_Animation::SetParametricStartTime(float fStart)
{
    // Start and end are checked against each other's current value, so the order of the two calls
    // counts. To go from 0 to 0.3 over to 0.5 to 0.8, the end has to be set first, since a start
    // of 0.5 would be ignored while the end is 0.3. The timer itself is not moved here.
    if (std::isfinite(fStart) && fStart <= m_fParametricEnd)
        m_fParametricStart = fStart;
}

void Tolva_AnimationController_Animation::SetParametricEndTime(float fEnd)
{
    if (std::isfinite(fEnd) && fEnd >= m_fParametricStart)
        m_fParametricEnd = fEnd;
}

void Tolva_AnimationController_Animation::SetParametricTargetTime(float fTarget)
{
    if (!std::isfinite(fTarget))
        return;
    // May be above 1 to ask for further passes: 2.5 plays two passes and stops at 0.5 in the
    // third. ResetTimers clears the bit again.
    m_fTarget = fTarget;
    m_uStateWord |= kuStateTargetSet;
}

void Tolva_AnimationController_Animation::SetSoundsEnabled(bool bEnabled)
{
    m_uStateWord = bEnabled ? m_uStateWord | kuStateSoundsEnabled : m_uStateWord & ~kuStateSoundsEnabled;
}

void Tolva_AnimationController_Animation::SetEmptyAnimationAsDelta()
{
    // Makes an empty controller mix identity in place of the rest pose; with a clip present the
    // bit follows the clip's own flag and is left alone.
    if (!m_pxClip)
        m_uStateWord |= kuStateDelta;
}

bool Tolva_AnimationController_Animation::GetMovementOffset(Tolva_Vector_3* pxPosition) const
{
    return GetMovementOffset(pxPosition, nullptr);
}

bool Tolva_AnimationController_Animation::GetMovementOffset(Tolva_Vector_3* pxPosition, Tolva_Quat* pxRotation) const
{
    if (!GetAnimation() || !m_pxClip)
        return false;
    // Collected in locals, so the caller's values stay untouched on failure and either pointer may
    // be null.
    float afPosition[3] = {0.0f, 0.0f, 0.0f};
    float afRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!m_pxClip->GetMovementOffset(GetAnimation()->GetSkin(), m_fTimer, afPosition, afRotation,
                                     (GetControllerFlags() & kuFlagMirrored) != 0))
        return false;
    if (pxPosition)
        *pxPosition = Tolva_Vector_3{afPosition[0], afPosition[1], afPosition[2]};
    if (pxRotation)
        *pxRotation = Tolva_Quat{afRotation[0], afRotation[1], afRotation[2], afRotation[3]};
    return true;
}

bool Tolva_AnimationController_Animation::GetVelocity(Tolva_Vector_3* pxVelocity) const
{
    if (!GetAnimation() || !m_pxClip)
        return false;
    // Hands over the controller's duration, which SetDuration may have changed, and not the one
    // stored in the clip.
    return m_pxClip->GetVelocity(GetAnimation()->GetSkin(), m_fTimer, m_fDuration, pxVelocity,
                                 (GetControllerFlags() & kuFlagMirrored) != 0, IsReversed());
}

bool Tolva_AnimationController_Animation::GetAngularVelocity(Tolva_Vector_3* pxAxis, float* pfSpeed) const
{
    if (!GetAnimation() || !m_pxClip)
        return false;
    return m_pxClip->GetAngularVelocity(m_fTimer, m_fDuration, pxAxis, pfSpeed,
                                        (GetControllerFlags() & kuFlagMirrored) != 0, IsReversed());
}

bool Tolva_AnimationController_Animation::GetPositionOfFlagStart(unsigned long long uMask, float& rfTime) const
{
    return m_pxClip && m_pxClip->GetPositionOfFlagStart(uMask, rfTime);
}

bool Tolva_AnimationController_Animation::GetPositionOfFlagEnd(unsigned long long uMask, float& rfTime) const
{
    return m_pxClip && m_pxClip->GetPositionOfFlagEnd(uMask, rfTime);
}

bool Tolva_AnimationController_Animation::CalculateBoundingBox(Tolva_Hierarchy_Skin const& rxSkin,
                                                               Tolva_Hierarchy_Tween const& rxStore,
                                                               Tolva_Bounding_Box& rxBox) const
{
    // The clip's own box is preferred and needs no pose. The skin's box below has to be placed by
    // bone 0, so in that case the store should already hold the mixed bone 0.
    if (m_pxClip && !m_pxClip->m_xBB.IsEmpty())
    {
        rxBox = m_pxClip->m_xBB;
        return true;
    }
    rxBox = rxSkin.m_xBB;
    Tolva_Hierarchy_TweenStore_BoneData const* pxBones = rxStore.GetBoneData();
    // Without a pose or a usable box the skin's box is returned as it is.
    if (!pxBones || !rxStore.GetNumBones() || rxBox.IsEmpty())
        return true;
    // The eight corners turned by bone 0's rotation and moved by its position.
    Tolva_Quat const xRotation{pxBones[0].m_afRotation[0], pxBones[0].m_afRotation[1], pxBones[0].m_afRotation[2],
                               pxBones[0].m_afRotation[3]};
    Tolva_Vector_3 const xMove{pxBones[0].m_afPosition[0], pxBones[0].m_afPosition[1], pxBones[0].m_afPosition[2]};
    Tolva_Bounding_Box xOut;
    for (int i = 0; i < 8; ++i)
    {
        // The three low bits of i choose minimum or maximum per axis: i = 5 gives maxX, minY,
        // maxZ. Turning the corners and fitting a new box around them keeps the whole turned box
        // covered, at the price of a looser fit.
        Tolva_Vector_3 const xCorner{(i & 1) ? rxBox.maxX : rxBox.minX, (i & 2) ? rxBox.maxY : rxBox.minY,
                                     (i & 4) ? rxBox.maxZ : rxBox.minZ};
        xOut.Expand(xRotation.Rotate(xCorner) + xMove);
    }
    rxBox = xOut;
    return true;
}

int Tolva_AnimationController_Animation::SourceBone(Tolva_Hierarchy_Skin const& rxSkin, int iBone) const
{
    // When mirrored, a bone takes its data from its partner on the other side, so track and rest
    // pose are read by this index while the result is stored under the original one.
    return (GetControllerFlags() & kuFlagMirrored) ? rxSkin.GetMirroredBone(iBone) : iBone;
}

namespace Tolva_AnimationController_Animation_Local
{
namespace
{
// Where one controller's bones mix, and with what weights.
struct BoneMix
{
    Tolva_Hierarchy_Skin const& rxSkin;
    Tolva_Hierarchy_Tween& rxStore;
    // May be null; MixRest then uses identity and TweenBoneData leaves out the rest offsets.
    Tolva_Hierarchy_RestPose const* pxRest;
    float fWeight;
    // Bone 0 has separate weights for position and rotation, as controller flags can set either to
    // full while the other bones keep fWeight.
    float fBoneZeroPosition;
    float fBoneZeroRotation;
    bool bMirrored;
    bool bAdditive;
    bool bDelta;
};

// The rest pose of the source bone, mirrored, mixed as an absolute sample.
void MixRest(BoneMix const& rx, unsigned int uBone, int iSource)
{
    BoneData xSample = kxIdentity;
    if (rx.pxRest)
    {
        for (int c = 0; c < 3; ++c)
            xSample.m_afPosition[c] = rx.pxRest[iSource].m_afPosition[c];
        for (int c = 0; c < 4; ++c)
            xSample.m_afRotation[c] = rx.pxRest[iSource].m_afRotation[c];
    }
    // The data came from the source bone, but mirroring is asked for the bone that receives it.
    if (rx.bMirrored)
        rx.rxSkin.ApplyMirroring(static_cast<int>(uBone), false, xSample.m_afRotation, xSample.m_afPosition);
    if (uBone == 0)
        rx.rxStore.BlendBoneSample(0, xSample, false, rx.fBoneZeroPosition, rx.fBoneZeroRotation);
    else
        rx.rxStore.BlendBoneSample(uBone, xSample, false, rx.fWeight);
}

void MixIdentity(BoneMix const& rx, unsigned int uBone)
{
    // Bones that do not qualify are left as they are in the store.
    if (IdentityApplies(rx.rxStore, uBone, rx.bAdditive))
        rx.rxStore.BlendDeltaControllerRestSample(uBone, kxIdentity, uBone == 0 ? rx.fBoneZeroPosition : rx.fWeight);
}

// A bone the clip has no track for: identity for deltas, else the rest pose.
void MixWithoutTrack(BoneMix const& rx, unsigned int uBone, int iSource)
{
    if (rx.bDelta)
        MixIdentity(rx, uBone);
    else
        MixRest(rx, uBone, iSource);
}

// A clip with flag 1 holds offsets from the rest position (turned by the
// rest rotation first when the rotation composes after it, flag 2).
void AddRestOffsets(BoneData& rxSample, Tolva_Hierarchy_RestPose const& rxRest, unsigned int uClipFlags)
{
    // Without flag 2 the offset is added unturned: rest position (0, 1, 0) and offset (0.5, 0, 0)
    // give (0.5, 1, 0). With flag 2 and a rest rotation that takes x to y, the offset becomes (0,
    // 0.5, 0) first and the result is (0, 1.5, 0).
    float afOffset[3] = {rxSample.m_afPosition[0], rxSample.m_afPosition[1], rxSample.m_afPosition[2]};
    if (uClipFlags & Tolva_Hierarchy_Anim::FLAG_2)
    {
        QuatRotate(rxRest.m_afRotation, rxSample.m_afPosition, afOffset);
        float afComposed[4];
        QuatMultiply(rxRest.m_afRotation, rxSample.m_afRotation, afComposed);
        for (int c = 0; c < 4; ++c)
            rxSample.m_afRotation[c] = afComposed[c];
    }
    for (int c = 0; c < 3; ++c)
        rxSample.m_afPosition[c] = rxRest.m_afPosition[c] + afOffset[c];
}
} // namespace
} // namespace Tolva_AnimationController_Animation_Local

unsigned int Tolva_AnimationController_Animation::TweenBoneData(Tolva_Hierarchy_Skin const& rxSkin, unsigned int uFirst,
                                                                unsigned int uLastComputed, unsigned int,
                                                                float fWeight, bool bAdditive,
                                                                Tolva_AnimationController_Group* pxParent)
{
    using namespace Tolva_AnimationController_Animation_Local;
    Tolva_Hierarchy_Tween* const pxStore = pxParent ? pxParent->GetTweenStore() : nullptr;
    // The early exits answer 1 as well, so the count is of leaves asked and does not tell whether
    // a bone was written. The bone count test also protects LastBoneToTween, which subtracts one
    // from it before an unsigned cast.
    if (!pxStore || rxSkin.m_iNumBones <= 0)
        return 1;
    unsigned int uLast = uLastComputed;
    if (!LastBoneToTween(rxSkin, uFirst, uLast))
        return 1;
    unsigned int const uFlags = GetControllerFlags();
    BoneMix const xMix{rxSkin,
                       *pxStore,
                       rxSkin.m_pxRestPose,
                       fWeight,
                       (uFlags & kuFlagBoneZeroPositionFull) ? 1.0f : fWeight,
                       (uFlags & kuFlagBoneZeroRotationFull) ? 1.0f : fWeight,
                       (uFlags & kuFlagMirrored) != 0,
                       bAdditive,
                       AreAllBonesUsingDeltas()};

    // An empty controller still takes part: it pulls the bones towards the rest pose, or adds
    // identity when it is marked as delta.
    if (!m_pxClip)
    {
        for (unsigned int uBone = uFirst; uBone <= uLast; ++uBone)
            MixWithoutTrack(xMix, uBone, SourceBone(rxSkin, static_cast<int>(uBone)));
        return 1;
    }

    // Taken from the played position, so reversal and clamping are already included.
    unsigned int const uKeyTime = Tolva_Hierarchy_Anim::ToKeyTime(m_fPlayed);
    unsigned int const uClipFlags = m_pxClip->m_uFlags;
    unsigned int const uBoneTracks = m_pxClip->m_iNumBones > 0 ? static_cast<unsigned int>(m_pxClip->m_iNumBones) : 0u;
    Tolva_Hierarchy_Anim_Track const* const pxTracks = m_pxClip->m_pxTracks;
    unsigned int uGeneralLast = uLast;
    // The short path needs track and bone numbers to match, samples that need no change before
    // mixing, and a track and cache entry for every bone up to uLast; it does not check these
    // again.
    if (!m_piBoneLookupTable && !xMix.bMirrored && !xMix.bDelta && !(uClipFlags & Tolva_Hierarchy_Anim::FLAG_1) &&
        uLast < uBoneTracks && uLast < m_uNumCacheEntries)
    {
        // Starts at bone 1 at the lowest, because bone 0 has its own weights. With uFirst 0 the
        // loop below then runs for bone 0 alone; with uFirst and uLast both 0 this call does
        // nothing.
        TweenPlainClipBones(*pxStore, uFirst > 1 ? uFirst : 1u, uLast, uKeyTime, fWeight);
        if (uFirst > 0)
            return 1;
        uGeneralLast = 0;
    }
    for (unsigned int uBone = uFirst; uBone <= uGeneralLast; ++uBone)
    {
        int const iSource = SourceBone(rxSkin, static_cast<int>(uBone));
        int const iTrack = m_piBoneLookupTable ? m_piBoneLookupTable[iSource] : iSource;
        // A negative table entry marks a bone without a track. The second and third tests keep the
        // index inside the clip's bone tracks and the cache, the latter also when its allocation
        // failed.
        if (iTrack < 0 || static_cast<unsigned int>(iTrack) >= uBoneTracks ||
            static_cast<unsigned int>(iTrack) >= m_uNumCacheEntries)
        {
            MixWithoutTrack(xMix, uBone, iSource);
            continue;
        }
        Tolva_Hierarchy_Anim_Track const& rxTrack = pxTracks[iTrack];
        // A track without keys differs from a missing one: for an absolute clip the bone is
        // skipped and keeps what the store holds, where a missing track would mix the rest pose
        // in.
        if (!rxTrack.m_usNumRotKeys && !rxTrack.m_usNumPosKeys)
        {
            if (xMix.bDelta)
                MixIdentity(xMix, uBone);
            continue;
        }
        float const* pfPosition;
        float const* pfRotation;
        m_pxClip->SampleCached(static_cast<unsigned int>(iTrack), uKeyTime, m_pxTrackCache[iTrack], pfPosition,
                               pfRotation);
        // Copied because the steps below change the sample in place, and the pointers from
        // SampleCached do not belong to this method.
        BoneData xSample;
        for (int c = 0; c < 3; ++c)
            xSample.m_afPosition[c] = pfPosition[c];
        for (int c = 0; c < 4; ++c)
            xSample.m_afRotation[c] = pfRotation[c];
        // Rest offsets come before mirroring: they belong to the source bone, and mirroring then
        // carries the finished sample over to the other side.
        if ((uClipFlags & Tolva_Hierarchy_Anim::FLAG_1) && xMix.pxRest)
            AddRestOffsets(xSample, xMix.pxRest[iSource], uClipFlags);
        if (xMix.bMirrored)
            rxSkin.ApplyMirroring(static_cast<int>(uBone), xMix.bDelta, xSample.m_afRotation, xSample.m_afPosition);
        if (uBone == 0)
            pxStore->BlendBoneSample(0, xSample, xMix.bDelta, xMix.fBoneZeroPosition, xMix.fBoneZeroRotation);
        else
            pxStore->BlendBoneSample(uBone, xSample, xMix.bDelta, fWeight);
    }
    return 1;
}

// The last bone TweenBoneData mixes (ruLast, at most the skin's and, without
// a lookup table, the clip's last bone); false when there is none from
// uFirst on.
bool Tolva_AnimationController_Animation::LastBoneToTween(Tolva_Hierarchy_Skin const& rxSkin, unsigned int uFirst,
                                                           unsigned int& ruLast) const
{
    // Relies on the caller having turned away a skin without bones, since -1 would become a huge
    // unsigned number.
    unsigned int const uSkinLast = static_cast<unsigned int>(rxSkin.m_iNumBones - 1);
    if (ruLast > uSkinLast)
        ruLast = uSkinLast;
    // With a skin of 60 bones and a clip of 40, a request up to 59 ends at 39 here. With a lookup
    // table it stays at 59, and the bones without a track are mixed as rest or identity.
    if (!m_piBoneLookupTable && m_pxClip)
    {
        if (m_pxClip->m_iNumBones <= 0)
            return false;
        unsigned int const uClipLast = static_cast<unsigned int>(m_pxClip->m_iNumBones - 1);
        if (ruLast > uClipLast)
            ruLast = uClipLast;
    }
    return ruLast >= uFirst;
}

// The common case, a plain absolute clip on its own skeleton: track b is
// bone b, and bones past 0 mix with one weight. Bone 0 (its own weights)
// takes the general path.
void Tolva_AnimationController_Animation::TweenPlainClipBones(Tolva_Hierarchy_Tween& rxStore, unsigned int uFirst,
                                                              unsigned int uLast, unsigned int uKeyTime, float fWeight)
{
    Tolva_Hierarchy_Anim_Track const* const pxTracks = m_pxClip->m_pxTracks;
    for (unsigned int uBone = uFirst; uBone <= uLast; ++uBone)
    {
        Tolva_Hierarchy_Anim_Track const& rxTrack = pxTracks[uBone];
        // The bone is left as the store has it, as on the general path for an absolute clip.
        if (!rxTrack.m_usNumRotKeys && !rxTrack.m_usNumPosKeys)
            continue;
        float const* pfPosition;
        float const* pfRotation;
        m_pxClip->SampleCached(uBone, uKeyTime, m_pxTrackCache[uBone], pfPosition, pfRotation);
        rxStore.BlendAbsoluteBoneSample(uBone, pfPosition, pfRotation, fWeight);
    }
}

void Tolva_AnimationController_Animation::TweenVelocity(Tolva_Hierarchy_Skin const& rxSkin, float fWeight,
                                                        bool bAdditive, bool bSpherical,
                                                        Tolva_AnimationController_Group* pxParent)
{
    using namespace Tolva_AnimationController_Animation_Local;
    Tolva_Hierarchy_Tween* const pxStore = pxParent ? pxParent->GetTweenStore() : nullptr;
    if (!pxStore)
        return;
    unsigned int const uFlags = GetControllerFlags();
    bool const bDelta = AreAllBonesUsingDeltas();
    bool const bMirrored = (uFlags & kuFlagMirrored) != 0;
    // Each flag lifts its own quantity to full weight, so a controller can fade its pose while
    // giving its motion in full.
    float const fVelocityWeight = (uFlags & kuFlagFullWeightVelocity) ? 1.0f : fWeight;
    float const fAngularWeight = (uFlags & kuFlagFullWeightAngularVelocity) ? 1.0f : fWeight;
    float const fMovementWeight = (uFlags & kuFlagFullWeightMovementOffset) ? 1.0f : fWeight;
    // Read once before anything is written, so the tests below tell whether earlier controllers
    // supplied a value and not whether this one just did.
    unsigned short const usStatus = pxStore->GetStatus();

    // Delta motion is added on top only while the store is not itself being built as deltas. In an
    // additive merge whose bone 0 is still a delta, it goes through the general blending further
    // down with bDelta set.
    if (bDelta && m_pxClip && !(bAdditive && pxStore->IsBoneZeroDelta()))
    {
        // A delta clip's motion adds to what the absolute clips gave.
        if (uFlags & kuFlagExtractVelocity)
        {
            Tolva_Vector_3 xVelocity;
            if (m_pxClip->GetVelocity(&rxSkin, m_fPlayed, m_fDuration, &xVelocity, bMirrored, IsReversed()))
            {
                // Undoes the turn the clip has made by this point, so the velocity is given in the
                // clip's current facing. If the movement cannot be read, it stays unturned.
                if (uFlags & kuFlagVelocityInClipFrame)
                {
                    float afPosition[3], afRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
                    if (m_pxClip->GetMovementOffset(&rxSkin, m_fPlayed, afPosition, afRotation, bMirrored))
                        xVelocity = Tolva_Quat{afRotation[0], afRotation[1], afRotation[2], afRotation[3]}
                                        .RotateByInverse(xVelocity);
                }
                float const afAdd[3] = {xVelocity.x * fVelocityWeight, xVelocity.y * fVelocityWeight,
                                        xVelocity.z * fVelocityWeight};
                // Without the status bit the stored numbers are not a velocity yet, so the sum
                // starts from zero.
                bool const bPresent = (usStatus & Tolva_Hierarchy_Tween::STATUS_VELOCITY) != 0;
                for (int c = 0; c < 3; ++c)
                    pxStore->m_afVelocity[c] = (bPresent ? pxStore->m_afVelocity[c] : 0.0f) + afAdd[c];
                pxStore->SetStatusBits(Tolva_Hierarchy_Tween::STATUS_VELOCITY);
            }
        }
        if (uFlags & kuFlagExtractAngularVelocity)
        {
            Tolva_Vector_3 xAxis;
            float fSpeed = 0.0f;
            if (m_pxClip->GetAngularVelocity(m_fPlayed, m_fDuration, &xAxis, &fSpeed, bMirrored, IsReversed()))
            {
                bool const bPresent = (usStatus & Tolva_Hierarchy_Tween::STATUS_ANGULAR_VELOCITY) != 0;
                // Axis and speed cannot be added as such, so they are joined into one vector,
                // summed and split again. Around the same axis, a speed of 2 at weight 0.5 added
                // to a stored 3 gives 4.
                float afSum[3] = {xAxis.x * fSpeed * fAngularWeight, xAxis.y * fSpeed * fAngularWeight,
                                  xAxis.z * fSpeed * fAngularWeight};
                if (bPresent)
                    for (int c = 0; c < 3; ++c)
                        afSum[c] += pxStore->m_afAngularVelocityAxis[c] * pxStore->m_fAngularSpeed;
                float const fLength = std::sqrt(afSum[0] * afSum[0] + afSum[1] * afSum[1] + afSum[2] * afSum[2]);
                // Turns that cancel out leave no direction to divide by. The stored axis is kept
                // then, or the clip's is taken when there was none, and the speed becomes 0.
                if (fLength > 0.0f)
                    for (int c = 0; c < 3; ++c)
                        pxStore->m_afAngularVelocityAxis[c] = afSum[c] / fLength;
                else if (!bPresent)
                {
                    pxStore->m_afAngularVelocityAxis[0] = xAxis.x;
                    pxStore->m_afAngularVelocityAxis[1] = xAxis.y;
                    pxStore->m_afAngularVelocityAxis[2] = xAxis.z;
                }
                pxStore->m_fAngularSpeed = fLength;
                pxStore->SetStatusBits(Tolva_Hierarchy_Tween::STATUS_ANGULAR_VELOCITY);
            }
        }
        if (uFlags & kuFlagExtractMovementOffset)
        {
            float afPosition[3], afRotation[4];
            if (m_pxClip->GetMovementOffset(&rxSkin, m_fPlayed, afPosition, afRotation, bMirrored))
                pxStore->AddMovementOffset(afPosition, afRotation, fMovementWeight);
        }
        return;
    }

    // A looping clip at position 1 is sampled at 0, one that does not loop stays at its last
    // frame.
    float const fAt = IsLooping() ? Fraction(m_fPlayed) : Clamp(m_fPlayed, 0.0f, 1.0f);
    if ((uFlags & kuFlagExtractVelocity) && m_fDuration != 0.0f)
    {
        Tolva_Vector_3 xVelocity;
        if (m_pxClip && m_pxClip->GetVelocity(&rxSkin, fAt, m_fDuration, &xVelocity, bMirrored, IsReversed()))
        {
            float const afVelocity[3] = {xVelocity.x, xVelocity.y, xVelocity.z};
            pxStore->BlendVelocity(afVelocity, bDelta, fVelocityWeight, bSpherical);
        }
        else
        {
            // No motion in the clip: what is stored fades towards rest.
            bool const bPresent = (usStatus & Tolva_Hierarchy_Tween::STATUS_VELOCITY) != 0;
            // At weight 0.25 a stored 4 becomes 3; at full weight, or with nothing stored, the
            // result is 0. The status bit is set even for zero, so later controllers mix with a
            // known standstill.
            float const fKeep = (!bPresent || fVelocityWeight >= 1.0f) ? 0.0f : 1.0f - fVelocityWeight;
            for (int c = 0; c < 3; ++c)
                pxStore->m_afVelocity[c] = bPresent ? pxStore->m_afVelocity[c] * fKeep : 0.0f;
            pxStore->SetStatusBits(Tolva_Hierarchy_Tween::STATUS_VELOCITY);
        }
    }
    if (uFlags & kuFlagExtractAngularVelocity)
    {
        Tolva_Vector_3 xAxis;
        float fSpeed = 0.0f;
        if (m_pxClip && m_pxClip->GetAngularVelocity(fAt, m_fDuration, &xAxis, &fSpeed, bMirrored, IsReversed()))
        {
            float const afAxis[3] = {xAxis.x, xAxis.y, xAxis.z};
            pxStore->BlendAngularVelocity(afAxis, fSpeed, bDelta, fAngularWeight);
        }
        else
            pxStore->m_fAngularSpeed = fAngularWeight >= 1.0f ? 0.0f : pxStore->m_fAngularSpeed * (1.0f - fAngularWeight);
    }
    if (uFlags & kuFlagExtractMovementOffset)
    {
        float afPosition[3] = {0.0f, 0.0f, 0.0f};
        float afRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (!m_pxClip || !m_pxClip->GetMovementOffset(&rxSkin, m_fPlayed, afPosition, afRotation, bMirrored))
        {
            // Restored to no movement in case the call wrote to them before failing. Blending this
            // in makes a stored offset fade in step with the weight.
            afPosition[0] = afPosition[1] = afPosition[2] = 0.0f;
            afRotation[0] = afRotation[1] = afRotation[2] = 0.0f;
            afRotation[3] = 1.0f;
        }
        pxStore->BlendMovementOffset(afPosition, afRotation, bDelta, fMovementWeight);
    }
}

unsigned int Tolva_AnimationController_Animation::TweenBoundingBox(Tolva_Bounding_Box& rxBox)
{
    // A delta clip holds offsets and not places in model space, so its box would say nothing about
    // the pose.
    if (!AreAllBonesUsingDeltas() && m_pxClip && !m_pxClip->m_xBB.IsEmpty())
        rxBox.Expand(m_pxClip->m_xBB);
    return 1;
}

void Tolva_AnimationController_Animation::TweenBoneZero(Tolva_Hierarchy_Skin const& rxSkin, float fWeight,
                                                        bool bAdditive, bool bSpherical,
                                                        Tolva_AnimationController_Group* pxParent,
                                                        Tolva_Bounding_Box& rxBox)
{
    // Bone 0 is mixed before the velocities, so TweenVelocity sees the store's delta state for
    // bone 0 as it is after this controller's own contribution.
    TweenBoneData(rxSkin, 0, 0, 0, fWeight, bAdditive, pxParent);
    TweenBoundingBox(rxBox);
    TweenVelocity(rxSkin, fWeight, bAdditive, bSpherical, pxParent);
}

uint64_t Tolva_AnimationController_Animation::GetFlagsForLastFrame() const
{
    if (!m_pxClip || !m_pxClip->m_uNumFlagRanges || !m_pxClip->m_pxFlagRanges)
        return 0;
    bool const bReversed = IsReversed();
    // Ranges carry a bit for each direction: 2 for forward play and 4 for reversed.
    unsigned int const uDirection = bReversed ? 4u : 2u;
    float const a = m_fPlayed;
    float const b = m_fPreviousPlayed;
    // WrapTimer leaves this request pending in the very update that reaches the end, which tells
    // the arrival apart from later frames.
    bool const bFinishing = GetPendingState() == STATE_FINISHED;
    uint64_t uFlags = 0;
    for (unsigned int u = 0; u < m_pxClip->m_uNumFlagRanges; ++u)
    {
        Tolva_Hierarchy_Anim_FlagRange const& rxRange = m_pxClip->m_pxFlagRanges[u];
        if (!(rxRange.m_uKind & uDirection))
            continue;
        float const fStart = rxRange.m_fStart;
        float const fEnd = rxRange.m_fEnd;
        // Standing still, a range with some width counts while the position is inside it. Moving
        // forwards, it counts if it overlaps the stretch from previous to played; after a wrap
        // from 0.9 to 0.1, a range of 0.95 to 1 is met by the part up to the end. A point at 0.5
        // is passed over when the clip lands on it while playing on, and counts in the next frame,
        // when the stretch begins there.
        bool bCounts;
        if (a == b)
            bCounts = fStart != fEnd && fStart <= a && a <= fEnd;
        else if (fStart == fEnd && fStart == a)
            bCounts = bFinishing; // a point at the end counts once, as the clip reaches it
        else if (!bReversed)
            bCounts = a >= b ? (b <= fEnd && fStart <= a)
                             : ((b <= fEnd && fStart <= m_fParametricEnd) || (fStart <= a && m_fParametricStart <= fEnd));
        else
            bCounts = a <= b ? (a <= fEnd && fStart <= b)
                             : ((b <= fEnd && fStart <= m_fParametricStart) || (fStart <= a && m_fParametricEnd <= fEnd));
        if (bCounts)
            uFlags |= rxRange.m_uFlags;
    }
    return uFlags;
}

void Tolva_AnimationController_Animation::PlaySoundsForLastFrame() const
{
    Tolva_Animation const* const pxAnimation = GetAnimation();
    if (!pxAnimation || !m_pxClip || !AreSoundsEnabled() || !m_pxClip->m_uNumSounds || !m_pxClip->m_pxSounds)
        return;
    bool const bReversed = IsReversed();
    bool const bLooping = IsLooping();
    unsigned int const uDirection = bReversed ? 4u : 2u;
    float const a = m_fPlayed;
    float const b = m_fPreviousPlayed;
    float const fStart = m_fParametricStart;
    float const fEnd = m_fParametricEnd;
    for (unsigned int u = 0; u < m_pxClip->m_uNumSounds; ++u)
    {
        Tolva_Hierarchy_Anim_Sound const& rxTrigger = m_pxClip->m_pxSounds[u];
        if (!(rxTrigger.m_uFlags & uDirection))
            continue;
        float const t = rxTrigger.m_fTime;
        // An end after the start marks a sustained sound, which is requested in every frame that
        // plays inside its span. The others are single triggers and go through the crossing test
        // below.
        if (t < rxTrigger.m_fEnd)
        {
            if (GetState() == STATE_PLAYING && t <= a && a <= rxTrigger.m_fEnd)
                pxAnimation->PlayLoopedSound(rxTrigger.m_iAnimSoundID, *m_pxClip, rxTrigger, a);
            continue;
        }
        if (a == b)
            continue;
        // The stretch includes the previous position and leaves out the current one, so a trigger
        // on a frame boundary fires once: at 0.5 it is silent when moving from 0.4 to 0.5 and
        // fires from 0.5 to 0.6. A clip that does not loop has no further stretch after its end,
        // hence the extra test for a trigger placed exactly there. Reversed play mirrors the
        // range: 0 to 0.75 on the timer is 1 down to 0.25 in the clip.
        bool bFires;
        if (!bReversed)
            bFires = a >= b ? ((b <= t && t < a) || (!bLooping && t == a && a == fEnd))
                            : ((b <= t && t <= fEnd) || (fStart <= t && t < a));
        else
            bFires = a <= b ? ((a < t && t <= b) || (!bLooping && t == a && a == 1.0f - fEnd))
                            : ((1.0f - fEnd <= t && t <= b) || (a < t && t <= 1.0f - fStart));
        if (!bFires)
            continue;
        Tolva_Vector_3 const xPosition = pxAnimation->GetSoundPosition(rxTrigger.m_uWord);
        pxAnimation->PlaySound(rxTrigger.m_iAnimSoundID, *m_pxClip, xPosition, rxTrigger.m_uFlags);
    }
}

bool Tolva_AnimationController_Animation::HandleMessage(unsigned int uType, void* pvPayload)
{
    // Either flag permits destruction by message; without both, MESSAGE_FINISH_AND_DESTROY is
    // refused and MESSAGE_DESTROY is accepted without effect.
    bool const bDestroyable = (GetControllerFlags() & (kuFlagDestroyWhenFinished | kuFlagDestroyable)) != 0;
    switch (uType)
    {
    case MESSAGE_PLAY:
        if (GetState() != STATE_PLAYING)
            ChangeState(STATE_PLAYING);
        return true;
    case MESSAGE_STOP:
        if (GetState() == STATE_PLAYING)
            ChangeState(STATE_STOPPED);
        return true;
    case MESSAGE_FINISH:
        Finish();
        return true;
    case MESSAGE_FINISH_AND_DESTROY:
        if (!bDestroyable)
            return false;
        // The flag makes UpdateTimers take the controller as a candidate for destruction once it
        // is finished.
        SetControllerFlags(GetControllerFlags() | kuFlagDestroyWhenFinished);
        Finish();
        return true;
    case MESSAGE_DESTROY:
        if (bDestroyable)
        {
            SetControllerFlags(GetControllerFlags() | kuFlagDestroyWhenFinished);
            // Makes it a candidate at the next update without waiting for the finish, and keeps a
            // later play request from undoing the finish. It is set before Finish, which does
            // nothing on a controller that has already finished.
            m_uStateWord |= kuStateDestroyNow;
            Finish();
        }
        return true;
    case MESSAGE_SYNCHRONISE:
        HandleSynchronise(static_cast<Tolva_AnimationController_SyncMessage const*>(pvPayload));
        return true;
    default:
        return false;
    }
}

void Tolva_AnimationController_Animation::HandleSynchronise(Tolva_AnimationController_SyncMessage const* pxMessage)
{
    // A controller that has finished or is about to is not revived by following another one.
    if (IsFinished() || GetPendingState() == STATE_FINISHED || !pxMessage)
        return;
    Tolva_AnimationController_Animation const* const pxOther =
        GetAnimation() ? GetAnimation()->GetControllerData().FindControllerAnimation(pxMessage->m_uControllerID) : nullptr;
    if (!pxOther)
    {
        // The one it followed is gone: run on its own again.
        if (GetState() == STATE_STOPPED)
            ChangeState(STATE_PLAYING);
        return;
    }
    float const fTimer = pxOther->m_fTimer;
    if (fTimer >= 0.0f && fTimer <= 1.0f)
    {
        // The fraction is copied and not the seconds, so clips of different length stay in step: a
        // leader at 0.5 of 2 s puts a follower of 1 s at 0.5 too.
        m_fTimer = fTimer;
        UpdateAnimPlayed(false);
    }
    // The follower is held stopped so that its own UpdateTimers does not advance the copied time a
    // second time.
    if (GetState() == STATE_PLAYING)
        ChangeState(STATE_STOPPED);
}

Tolva_AnimationController* Tolva_AnimationController_Animation::Duplicate(Tolva_Animation* pxAnimation) const
{
    if (!pxAnimation)
        return nullptr;
    Tolva_Animation_ControllerData& rxData = pxAnimation->GetControllerData();
    // The parent is looked up by ID in the other instance, so its copy has to be there before its
    // children are copied.
    Tolva_AnimationController_Group* const pxParent = rxData.FindControllerGroup(GetParentID());
    Tolva_AnimationBlend* const pxBlend = GetPreviousBlend() ? GetPreviousBlend()->Duplicate() : nullptr;
    Tolva_AnimationController_Animation* const pxCopy = rxData.CreateControllerAnimation(
        GetID(), GetControllerFlags(), GetOrderKey(), m_uClipHash, pxBlend, pxParent, pxAnimation);
    if (!pxCopy)
    {
        // When creation fails the copied blend is still owned here; deleting null is harmless for
        // a controller that had none.
        delete pxBlend;
        return nullptr;
    }
    // Creation starts the copy with fresh timers, so the playing state is written over them
    // afterwards. The durations are copied as well, since SetDuration may have moved them away
    // from the clip's. The track cache must not be copied by pointer: both destructors would free
    // it.
    pxCopy->SetUserPointer(GetUserPointer());
    pxCopy->m_fDuration = m_fDuration;
    pxCopy->m_fInverseDuration = m_fInverseDuration;
    pxCopy->m_fStartDelay = m_fStartDelay;
    pxCopy->m_fParametricStart = m_fParametricStart;
    pxCopy->m_fParametricEnd = m_fParametricEnd;
    pxCopy->m_fTimer = m_fTimer;
    pxCopy->m_fTarget = m_fTarget;
    pxCopy->m_fPlayed = m_fPlayed;
    pxCopy->m_fPreviousPlayed = m_fPreviousPlayed;
    pxCopy->m_fTimeUntilFinished = m_fTimeUntilFinished;
    pxCopy->m_uStateWord = m_uStateWord;
    return pxCopy;
}

Tolva_AnimationController_RuntimeGeneratedAnimation::~Tolva_AnimationController_RuntimeGeneratedAnimation()
{
    // Has to come before the delete: the base destructor runs after this one and would otherwise
    // find a pointer to a deleted clip.
    AdoptClip(nullptr);
    delete m_pxGeneratedClip;
    m_pxGeneratedClip = nullptr;
}

// Turns the store's current pose into a clip with one frame and plays it. Both root references are
// outputs, telling the caller where the pose is to be placed. Until the new clip is complete the
// old one stays in use, so a failure leaves the controller as it was.
bool Tolva_AnimationController_RuntimeGeneratedAnimation::GenerateAnimationFromTweenStore(
    Tolva_Hierarchy_Tween const& rxStore, Tolva_Animation const& rxAnimation, Tolva_Vector_3& rxRootPosition,
    Tolva_Quat& rxRootOrientation, Tolva_AnimationFromPose_RootPosAndOriFunctor const* pxFunctor, char const*)
{
    using namespace Tolva_AnimationController_Animation_Local;
    unsigned int const uBones = rxStore.GetNumBones();
    BoneData const* const pxBones = rxStore.GetBoneData();
    if (!uBones || !pxBones)
        return false;
    auto* const pxClip = new (std::nothrow) Tolva_Hierarchy_Anim;
    if (!pxClip || !pxClip->InitialiseCompressedSingleFrameAnim(static_cast<int>(uBones)))
    {
        delete pxClip;
        return false;
    }
    // The functor has the first say on the root placement; without one, or when it declines, the
    // instance's own position and orientation are used.
    if (!pxFunctor || !pxFunctor->CalculatePosAndOri(rxRootPosition, rxRootOrientation, rxStore, rxAnimation))
    {
        rxRootPosition = rxAnimation.GetPosition();
        rxRootOrientation = rxAnimation.GetOrientationQuat();
    }
    bool const bWorld = (rxStore.GetStatus() & Tolva_Hierarchy_Tween::STATUS_WORLD_SPACE) != 0;
    // Bone 0 relative to the root placement when the pose is in the world.
    BoneData xRoot = pxBones[0];
    if (bWorld)
    {
        Tolva_Vector_3 const xOffset = Tolva_Vector_3{xRoot.m_afPosition[0], xRoot.m_afPosition[1], xRoot.m_afPosition[2]} -
                                       rxRootPosition;
        Tolva_Vector_3 const xLocal = rxRootOrientation.RotateByInverse(xOffset);
        xRoot.m_afPosition[0] = xLocal.x;
        xRoot.m_afPosition[1] = xLocal.y;
        xRoot.m_afPosition[2] = xLocal.z;
        // The conjugate serves as the inverse, which holds for rotations of unit length.
        Tolva_Quat const xInverse = rxRootOrientation.GetConjugate();
        float const afInverse[4] = {xInverse.x, xInverse.y, xInverse.z, xInverse.w};
        QuatMultiply(afInverse, pxBones[0].m_afRotation, xRoot.m_afRotation);
    }
    pxClip->SetCompressedSingleFrameAnimBone(0, xRoot.m_afPosition, xRoot.m_afRotation);
    Tolva_Hierarchy_Skin const* const pxSkin = rxAnimation.GetSkin();
    for (unsigned int uBone = 1; uBone < uBones; ++uBone)
    {
        // Skipped bones keep whatever the clip's initialisation gave them.
        if (!rxStore.IsBoneValid(uBone))
            continue;
        BoneData xBone = pxBones[uBone];
        // Without a skin there are no parents, so the bones are stored as the pose holds them.
        int const iParent = pxSkin ? pxSkin->GetParentBoneIndex(static_cast<int>(uBone)) : -1;
        if (bWorld && iParent >= 0 && static_cast<unsigned int>(iParent) < uBones)
        {
            // The parent is read from the store and not from converted data, so the order of the
            // bones does not matter. With an unturned parent at (1, 0, 0), a bone at (1, 2, 0) is
            // stored as (0, 2, 0).
            BoneData const& rxParent = pxBones[iParent];
            float const afInverse[4] = {-rxParent.m_afRotation[0], -rxParent.m_afRotation[1], -rxParent.m_afRotation[2],
                                        rxParent.m_afRotation[3]};
            float const afOffset[3] = {xBone.m_afPosition[0] - rxParent.m_afPosition[0],
                                       xBone.m_afPosition[1] - rxParent.m_afPosition[1],
                                       xBone.m_afPosition[2] - rxParent.m_afPosition[2]};
            QuatRotate(afInverse, afOffset, xBone.m_afPosition);
            QuatMultiply(afInverse, pxBones[uBone].m_afRotation, xBone.m_afRotation);
        }
        pxClip->SetCompressedSingleFrameAnimBone(static_cast<int>(uBone), xBone.m_afPosition, xBone.m_afRotation);
    }
    // m_pxClip may still point at the clip deleted here; AdoptClip replaces it right after without
    // reading the old one.
    delete m_pxGeneratedClip;
    m_pxGeneratedClip = pxClip;
    AdoptClip(pxClip);
    return true;
}
