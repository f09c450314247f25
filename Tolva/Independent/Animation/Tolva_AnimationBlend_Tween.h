#pragma once
// Tolva_AnimationBlend_Tween: a blend whose weight runs through a small state
// machine over time: an optional delay, the tween in, a hold at full weight,
// an optional tween out, done. It steers the controller it leads to with
// messages: it starts (or stops) it on tweening in, tells the controllers it
// has fully covered to go once it holds, and tells its own controller to
// finish and be destroyed once tweened out.
//
// The state word keeps the current state, a pending state entered at the next
// update, the two easing curves (Tolva_Interpolate::CURVE_TYPE) and the
// caller's choices of what to send on the way. One update may pass through
// several states (the end of a delay and the start of the tween in); each
// state starts with its elapsed time at 0, except a tween out that takes over
// from a tween in, which starts where the weight already is.
//
//   auto* pxTween = new Tolva_AnimationBlend_Tween(0, 0.2f, 0.3f, 1.0f, 0.1f);
//   pxTween->SetTweenInCurve(Tolva_Interpolate::CURVE_EASE_IN);
//   pxGroup->AddChildController(*pxController, pxTween);
//   ...
//   pxTween->ChangeState(Tolva_AnimationBlend_Tween::STATE_TWEEN_OUT);
//
// The kinds _AnimatedTween, _Secondary and _TweenOut behave exactly like the
// tween; they exist so that callers can tell which transition they made.
//
// Threads: as the controller tree that holds it.
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"

class Tolva_AnimationBlend_Tween : public Tolva_AnimationBlend
{
public:
    enum State : unsigned int
    {
        STATE_DONE = 0,
        STATE_TWEEN_IN = 1,
        STATE_HOLD = 2,
        STATE_TWEEN_OUT = 3,
        STATE_DELAY = 4,
    };

    // Tween word.
    static constexpr unsigned int kuWordStateMask = 0x7;
    static constexpr unsigned int kuWordPendingShift = 3;
    static constexpr unsigned int kuWordPendingMask = 0x7u << kuWordPendingShift;
    static constexpr unsigned int kuWordCurveInShift = 6;
    static constexpr unsigned int kuWordCurveOutShift = 8;
    static constexpr unsigned int kuWordCurveMask = 0x3;
    static constexpr unsigned int kuWordChangePending = 0x400;
    static constexpr unsigned int kuWordStopOnHold = 0x800;        // message 1 to the next controller at hold
    static constexpr unsigned int kuWordPlayOnHold = 0x1000;       // message 0 to the next controller at hold
    static constexpr unsigned int kuWordPlayOnTweenIn = 0x2000;    // message 0 instead of 1 on tweening in
    static constexpr unsigned int kuWordEarlyTweenOut = 0x4000;    // tween out so as to end with the next controller
    static constexpr unsigned int kuWordKeepEarlierOnHold = 0x8000; // never destroy the controllers covered
    static constexpr unsigned int kuWordTweenOutOnHold = 0x10000;  // tween out as soon as hold is reached
    // The bits callers may set with SetTweenWordFlags.
    static constexpr unsigned int kuWordCallerFlags = 0x1F800;

    // Constructor flags.
    static constexpr unsigned int kuTweenPlayOnTweenIn = 0x1;
    static constexpr unsigned int kuTweenEarlyTweenOut = 0x2;
    static constexpr unsigned int kuTweenKeepEarlierOnHold = 0x4;
    static constexpr unsigned int kuTweenNotify = 0x8;
    static constexpr unsigned int kuTweenOutOnHold = 0x10;

    // Weight 0, starting with the delay when there is one, else tweening in.
    Tolva_AnimationBlend_Tween(unsigned int uFlags, float fTweenIn, float fTweenOut, float fFullWeight, float fDelay);
    Tolva_AnimationBlend_Tween(float fTweenIn, bool bNotify);
    Tolva_AnimationBlend_Tween(float fTweenIn, float fTweenOut, bool bNotify);
    ~Tolva_AnimationBlend_Tween() override = default;

    // Runs the state machine over the frame time (a negative or non-finite
    // time counts as none).
    void Update(float fTime, Tolva_AnimationController& rxPrevious) override;
    // A tween cut short while delayed or tweening in does what it would have
    // done on reaching hold.
    void PreDestructionShutdown() override;
    bool IsTween() const override { return true; }
    // The same weight, values, state word, elapsed time, durations and full
    // weight, without the delay; unlinked. Null when memory runs out.
    Tolva_AnimationBlend* Duplicate() const override;
    // The weight at a fraction of the current tween (0 is fully out).
    virtual void UpdateWeightFromTween(float fFraction);
    // Entering a state: the messages it sends and its elapsed time. Refuses
    // (false) anything but the five states.
    virtual bool BeginNewState(State eState, Tolva_AnimationController& rxPrevious);

    // Makes the state pending for the next update; refuses anything but the
    // five states.
    bool ChangeState(unsigned int uState);
    // The current state, or with the argument also the pending one.
    bool IsTweeningIn(bool bIncludePending) const { return IsInState(STATE_TWEEN_IN, bIncludePending); }
    bool IsTweenPaused(bool bIncludePending) const { return IsInState(STATE_DELAY, bIncludePending); }
    bool IsTweeningOut(bool bIncludePending) const { return IsInState(STATE_TWEEN_OUT, bIncludePending); }
    // New durations; a tween under way keeps its weight and carries on from
    // there at the new pace.
    void ChangeTweenDuration(float fTweenIn, float fTweenOut);
    // Tells the group of the next controller to destroy every child before
    // it; nothing when the controller has no instance or no group.
    void SendDestroyFromTweenMessage();

    void SetTweenInCurve(unsigned int uCurve) { SetWordField(kuWordCurveInShift, uCurve); }
    void SetTweenOutCurve(unsigned int uCurve) { SetWordField(kuWordCurveOutShift, uCurve); }
    unsigned int GetTweenInCurve() const { return (m_uWord >> kuWordCurveInShift) & kuWordCurveMask; }
    unsigned int GetTweenOutCurve() const { return (m_uWord >> kuWordCurveOutShift) & kuWordCurveMask; }
    // Sets or clears caller bits of the word (kuWordStopOnHold ...
    // kuWordTweenOutOnHold); other bits are left alone.
    void SetTweenWordFlags(unsigned int uBits, bool bSet);

    unsigned int GetTweenWord() const { return m_uWord; }
    State GetState() const { return static_cast<State>(m_uWord & kuWordStateMask); }
    State GetPendingState() const { return static_cast<State>((m_uWord & kuWordPendingMask) >> kuWordPendingShift); }
    bool IsStateChangePending() const { return (m_uWord & kuWordChangePending) != 0; }
    float GetElapsed() const { return m_fElapsed; }
    float GetTweenInDuration() const { return m_fTweenIn; }
    float GetTweenOutDuration() const { return m_fTweenOut; }
    float GetDelay() const { return m_fDelay; }
    float GetFullWeight() const { return m_fFullWeight; }

private:
    bool IsInState(State eState, bool bIncludePending) const
    {
        return GetState() == eState || (bIncludePending && IsStateChangePending() && GetPendingState() == eState);
    }
    void SetPendingState(State eState)
    {
        m_uWord = (m_uWord & ~kuWordPendingMask) | (eState << kuWordPendingShift) | kuWordChangePending;
    }
    void SetWordField(unsigned int uShift, unsigned int uCurve)
    {
        m_uWord = (m_uWord & ~(kuWordCurveMask << uShift)) | ((uCurve & kuWordCurveMask) << uShift);
    }
    // The weight as a share of the full weight, 0 to 1: what the curves were
    // fed to reach it.
    float GetWeightFraction() const;
    void SendToNext(unsigned int uMessage);

    unsigned int m_uWord;
    float m_fElapsed = 0.0f;
    float m_fTweenIn;
    float m_fTweenOut;
    float m_fDelay;
    float m_fFullWeight;
};

class Tolva_AnimationBlend_AnimatedTween : public Tolva_AnimationBlend_Tween
{
public:
    using Tolva_AnimationBlend_Tween::Tolva_AnimationBlend_Tween;
    ~Tolva_AnimationBlend_AnimatedTween() override = default;
};

class Tolva_AnimationBlend_Secondary : public Tolva_AnimationBlend_Tween
{
public:
    using Tolva_AnimationBlend_Tween::Tolva_AnimationBlend_Tween;
    ~Tolva_AnimationBlend_Secondary() override = default;
};

class Tolva_AnimationBlend_TweenOut : public Tolva_AnimationBlend_Tween
{
public:
    using Tolva_AnimationBlend_Tween::Tolva_AnimationBlend_Tween;
    ~Tolva_AnimationBlend_TweenOut() override = default;
};
