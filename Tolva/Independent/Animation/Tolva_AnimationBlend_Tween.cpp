/*
 * Moves a blend's weight through delay, tween in, hold and tween out, spending one frame's time
 * across as many states as it reaches. Update takes up a pending state through BeginNewState,
 * which sends the messages for entering it and sets the elapsed time; it then works out the weight
 * and how much time the state uses. ChangeState only marks a state as pending, so its messages go
 * out at the next update. The state, the pending state, the curves and the caller's choices share
 * one word.
 */
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolate.h"

#include <new>

namespace Tolva_AnimationBlend_Tween_Local
{
namespace
{
constexpr unsigned int kuLastState = Tolva_AnimationBlend_Tween::STATE_DELAY;

// Moves the constructor flags to their places in the word: bits 0 to 2 go to 13 to 15, bit 4 goes
// to 16. Bit 3, notify, is left out because the constructor hands it to the base blend. Flags 0x11
// without a delay give 0x2000 | 0x10000, plus state 1 in the pending field (0x8) and the pending
// bit (0x400): 0x12408.
unsigned int InitialWord(unsigned int uFlags, float fDelay)
{
    using Tween = Tolva_AnimationBlend_Tween;
    unsigned int const uCaller = ((uFlags & 0x7u) << 13) | ((uFlags & Tween::kuTweenOutOnHold) << 12);
    unsigned int const uPending = fDelay > 0.0f ? Tween::STATE_DELAY : Tween::STATE_TWEEN_IN;
    return uCaller | (uPending << Tween::kuWordPendingShift) | Tween::kuWordChangePending;
}

float Curve(float t, unsigned int uCurve)
{
    return Tolva_Interpolate::GetCurveValue(t, static_cast<int>(uCurve));
}

float InverseCurve(float fValue, unsigned int uCurve)
{
    return Tolva_Interpolate::GetInverseCurveValue(fValue, static_cast<int>(uCurve));
}
} // namespace
} // namespace Tolva_AnimationBlend_Tween_Local

Tolva_AnimationBlend_Tween::Tolva_AnimationBlend_Tween(unsigned int uFlags, float fTweenIn, float fTweenOut,
                                                       float fFullWeight, float fDelay)
    : Tolva_AnimationBlend(0.0f, (uFlags & kuTweenNotify) ? kuFlagNotify : 0u),
      m_uWord(Tolva_AnimationBlend_Tween_Local::InitialWord(uFlags, fDelay)), m_fTweenIn(fTweenIn),
      m_fTweenOut(fTweenOut), m_fDelay(fDelay), m_fFullWeight(fFullWeight)
{
}

// With a tween out of 0 the blend stays in hold until a caller changes its state or its durations.
Tolva_AnimationBlend_Tween::Tolva_AnimationBlend_Tween(float fTweenIn, bool bNotify)
    : Tolva_AnimationBlend_Tween(bNotify ? kuTweenNotify : 0u, fTweenIn, 0.0f, 1.0f, 0.0f)
{
}

Tolva_AnimationBlend_Tween::Tolva_AnimationBlend_Tween(float fTweenIn, float fTweenOut, bool bNotify)
    : Tolva_AnimationBlend_Tween(bNotify ? kuTweenNotify : 0u, fTweenIn, fTweenOut, 1.0f, 0.0f)
{
}

void Tolva_AnimationBlend_Tween::Update(float fTime, Tolva_AnimationController& rxPrevious)
{
    // Written so that NaN counts as no time: the loop below must only ever
    // use time up.
    float fRemaining = fTime > 0.0f ? fTime : 0.0f;
    // A pending state keeps the loop going even with no time left, so its messages go out in the
    // same update that reached it.
    while (fRemaining > 0.0f || IsStateChangePending())
    {
        if (IsStateChangePending())
        {
            // The old state must still be in the word during the BeginNewState call: a tween out
            // reads it to choose where to start.
            State const ePending = GetPendingState();
            if (BeginNewState(ePending, rxPrevious))
                m_uWord = (m_uWord & ~(kuWordStateMask | kuWordChangePending)) | ePending;
            else
                m_uWord &= ~kuWordChangePending; // asking again would never get further
        }
        Tolva_AnimationBlend::Update(fTime, rxPrevious);

        float fConsumed = fRemaining;
        switch (GetState())
        {
        case STATE_DONE:
            break;
        case STATE_TWEEN_IN:
            // A tween in of 0.2 with 0.15 elapsed and a frame of 0.1 uses 0.05 to finish; the
            // other 0.05 is spent in hold on the next pass.
            if (m_fElapsed + fRemaining >= m_fTweenIn)
            {
                UpdateWeightFromTween(1.0f);
                fConsumed = m_fTweenIn - m_fElapsed;
                SetPendingState(STATE_HOLD);
            }
            else if (m_fTweenIn > 0.0f)
                UpdateWeightFromTween((m_fElapsed + fRemaining) / m_fTweenIn);
            break;
        case STATE_HOLD:
            if (!(m_fTweenOut > 0.0f))
                break;
            if (m_uWord & kuWordTweenOutOnHold)
            {
                SetPendingState(STATE_TWEEN_OUT);
                fConsumed = 0.0f;
            }
            else if (Tolva_AnimationController* const pxNext = GetNextController())
            {
                // With the early flag, a tween out of 0.3 and a controller that ends in 0.35, the
                // tween out is due in 0.05; a frame of 0.1 then spends 0.05 here and 0.05 tweening
                // out.
                float fUntilOut = pxNext->GetTimeUntilFinished();
                if (m_uWord & kuWordEarlyTweenOut)
                    fUntilOut -= m_fTweenOut;
                if (fUntilOut < fRemaining)
                {
                    SetPendingState(STATE_TWEEN_OUT);
                    fConsumed = fUntilOut;
                }
            }
            break;
        case STATE_TWEEN_OUT:
            if (!(m_fTweenOut > 0.0f))
            {
                UpdateWeightFromTween(0.0f);
                // This branch uses up the frame's time, so it is the pending bit that brings the
                // loop round to enter done.
                SetPendingState(STATE_DONE);
            }
            else if (m_fElapsed + fRemaining < m_fTweenOut)
                UpdateWeightFromTween(1.0f - (m_fElapsed + fRemaining) / m_fTweenOut);
            else
            {
                UpdateWeightFromTween(0.0f);
                fConsumed = m_fTweenOut - m_fElapsed;
                SetPendingState(STATE_DONE);
            }
            break;
        case STATE_DELAY:
            UpdateWeightFromTween(0.0f);
            // Negated so that a NaN delay ends at once instead of never.
            if (!(m_fElapsed + fRemaining < m_fDelay))
            {
                fConsumed = m_fDelay - m_fElapsed;
                SetPendingState(STATE_TWEEN_IN);
            }
            break;
        default:
            fConsumed = 0.0f;
            break;
        }
        // A controller that has already passed its end (or a duration changed
        // under a state) asks for negative time; giving it back would make the
        // frame longer with every pass.
        if (!(fConsumed > 0.0f))
            fConsumed = 0.0f;
        else if (fConsumed > fRemaining)
            fConsumed = fRemaining;
        m_fElapsed += fConsumed;
        fRemaining -= fConsumed;
    }
}

// Calls BeginNewState directly because no further update will come; the word keeps its old state.
// Both links must still be in place: the previous controller is passed on and the messages go to
// the next one.
void Tolva_AnimationBlend_Tween::PreDestructionShutdown()
{
    Tolva_AnimationController* const pxPrevious = GetPreviousController();
    if (pxPrevious && (IsTweeningIn(true) || IsTweenPaused(true)))
        BeginNewState(STATE_HOLD, *pxPrevious);
}

Tolva_AnimationBlend* Tolva_AnimationBlend_Tween::Duplicate() const
{
    // The copy has a delay of 0, so one taken while delayed goes on to its tween in at its next
    // update. With 0.3 already elapsed the delay asks for -0.3, which Update clamps to 0.
    auto* const pxCopy =
        new (std::nothrow) Tolva_AnimationBlend_Tween(0u, m_fTweenIn, m_fTweenOut, m_fFullWeight, 0.0f);
    if (!pxCopy)
        return nullptr;
    pxCopy->CopyBlendValuesFrom(*this);
    // Replaces the word the constructor built, whose pending tween in would otherwise restart the
    // copy.
    pxCopy->m_uWord = m_uWord;
    pxCopy->m_fElapsed = m_fElapsed;
    return pxCopy;
}

// In a tween out the curve runs over the share of time already spent, 1 - fFraction, and its
// result is taken off the full weight. With a full weight of 0.8 and a curve that returns its
// input, a quarter of the way out means a fraction of 0.75 and a weight of 0.8 * (1 - 0.25) = 0.6.
void Tolva_AnimationBlend_Tween::UpdateWeightFromTween(float fFraction)
{
    using namespace Tolva_AnimationBlend_Tween_Local;
    if (GetState() == STATE_TWEEN_OUT)
        SetWeight(m_fFullWeight * (1.0f - Curve(1.0f - fFraction, GetTweenOutCurve())));
    else
        SetWeight(m_fFullWeight * Curve(fFraction, GetTweenInCurve()));
}

bool Tolva_AnimationBlend_Tween::BeginNewState(State eState, Tolva_AnimationController&)
{
    using namespace Tolva_AnimationBlend_Tween_Local;
    switch (eState)
    {
    case STATE_DONE:
        SendToNext(Tolva_AnimationController::MESSAGE_FINISH_AND_DESTROY);
        break;
    case STATE_TWEEN_IN:
        SendToNext((m_uWord & kuWordPlayOnTweenIn) ? Tolva_AnimationController::MESSAGE_PLAY
                                                   : Tolva_AnimationController::MESSAGE_STOP);
        break;
    case STATE_HOLD:
        // Stop wins when both stop and play are asked for.
        if (m_uWord & kuWordStopOnHold)
            SendToNext(Tolva_AnimationController::MESSAGE_STOP);
        else if ((GetBlendFlags() & kuFlagNotify) || (m_uWord & kuWordPlayOnHold))
            SendToNext(Tolva_AnimationController::MESSAGE_PLAY);
        if (!(m_uWord & kuWordKeepEarlierOnHold))
        {
            // Only a controller that writes every bone covers what is before it.
            Tolva_AnimationController const* const pxNext = GetNextController();
            if (pxNext && !pxNext->IsUsingSubsetOfBones())
                SendDestroyFromTweenMessage();
        }
        break;
    case STATE_TWEEN_OUT:
        // Carry on from the current weight: a tween in cut short starts its
        // tween out where its weight already is.
        if (GetState() != STATE_TWEEN_OUT)
            m_fElapsed = GetState() == STATE_TWEEN_IN
                             ? InverseCurve(1.0f - GetWeightFraction(), GetTweenOutCurve()) * m_fTweenOut
                             : 0.0f;
        // Returns before the reset below, which would throw away the starting point. With a curve
        // that returns its input, a tween in cut short at a quarter of its weight enters a tween
        // out of 0.4 at 0.3, leaving 0.1 to run.
        return true;
    case STATE_DELAY:
        SendToNext(Tolva_AnimationController::MESSAGE_STOP);
        break;
    default:
        return false;
    }
    m_fElapsed = 0.0f;
    return true;
}

bool Tolva_AnimationBlend_Tween::ChangeState(unsigned int uState)
{
    if (uState > Tolva_AnimationBlend_Tween_Local::kuLastState)
        return false;
    SetPendingState(static_cast<State>(uState));
    return true;
}

// Elapsed time is worked back from the weight, so the next update goes on without a jump. Half way
// up a curve that returns its input, a new tween in of 0.4 sets the elapsed time to 0.2; keeping
// an old 0.1 would drop the weight to a quarter.
void Tolva_AnimationBlend_Tween::ChangeTweenDuration(float fTweenIn, float fTweenOut)
{
    using namespace Tolva_AnimationBlend_Tween_Local;
    m_fTweenIn = fTweenIn;
    m_fTweenOut = fTweenOut;
    if (GetState() == STATE_TWEEN_IN)
        m_fElapsed = InverseCurve(GetWeightFraction(), GetTweenInCurve()) * m_fTweenIn;
    else if (GetState() == STATE_TWEEN_OUT)
        m_fElapsed = InverseCurve(1.0f - GetWeightFraction(), GetTweenOutCurve()) * m_fTweenOut;
}

void Tolva_AnimationBlend_Tween::SendDestroyFromTweenMessage()
{
    Tolva_AnimationController* const pxNext = GetNextController();
    Tolva_Animation* const pxAnimation = pxNext ? pxNext->GetAnimation() : nullptr;
    if (!pxAnimation)
        return;
    Tolva_Animation_ControllerData const& rxData = pxAnimation->GetControllerData();
    unsigned int const uGroup = pxNext->GetParentID();
    Tolva_AnimationController_Group* const pxGroup = uGroup == Tolva_Animation_ControllerData::kuRootID
                                                         ? rxData.GetRootGroup()
                                                         : rxData.FindControllerGroup(uGroup);
    if (pxGroup)
        pxGroup->HandleMessage(Tolva_AnimationController::MESSAGE_DESTROY, pxNext);
}

void Tolva_AnimationBlend_Tween::SetTweenWordFlags(unsigned int uBits, bool bSet)
{
    // Keeps callers from overwriting the state, pending and curve bits.
    uBits &= kuWordCallerFlags;
    m_uWord = bSet ? m_uWord | uBits : m_uWord & ~uBits;
}

float Tolva_AnimationBlend_Tween::GetWeightFraction() const
{
    // The curves invert only inside 0..1; a weight set from outside may lie
    // beyond the full weight.
    float const fFraction = m_fFullWeight > 0.0f ? GetWeight() / m_fFullWeight : 0.0f;
    return fFraction > 0.0f ? (fFraction < 1.0f ? fFraction : 1.0f) : 0.0f;
}

void Tolva_AnimationBlend_Tween::SendToNext(unsigned int uMessage)
{
    if (Tolva_AnimationController* const pxNext = GetNextController())
        pxNext->HandleMessage(uMessage, nullptr);
}
