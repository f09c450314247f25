/*
 * Plays a keyed sequence, looked up by name hash in the animator storage, and hands out its value
 * at the current time. Update watches the start conditions and the sequence's condition triggers,
 * and events turn into actions on the clock and the play flags. The clock itself moves in the
 * value getters: the first one called in a frame advances it, and later ones in that frame sample
 * the same time. Each sample runs from time to a position, through an easing curve, to a pair of
 * keys and a fraction between them. The animator keeps its own time, delay and direction, while
 * keys, flags and triggers belong to the sequence.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Storage.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tolva_GUIMenu_Animator_Local
{
namespace
{
// The menu sounds an animator starts are owned by its address: a key that
// the voices compare and never follow.
Tolva_GUIMenu_Root const* SoundOwner(Tolva_GUIMenu_Animator const* pxAnimator)
{
    return reinterpret_cast<Tolva_GUIMenu_Root const*>(pxAnimator);
}

// Reshapes a position while keeping 0 at 0 and 1 at 1. For 0.25, curve 1 gives 0.156, curve 2
// gives 0.344, curve 3 gives 0.0625, curve 4 gives 0.4375, and other numbers leave 0.25.
float Eased(float fPosition, unsigned int uCurve)
{
    float const fSmooth = fPosition * fPosition * (3.0f - 2.0f * fPosition);
    switch (uCurve)
    {
    case 1:
        return fSmooth;
    case 2:
        return 2.0f * fPosition - fSmooth;
    case 3:
        return fPosition * fPosition;
    case 4:
        return 2.0f * fPosition - fPosition * fPosition;
    default:
        return fPosition;
    }
}

// Key values of N packed f32 components each (the getters check that the
// sequence's data type is the one asked for).
template <unsigned int N>
void Interpolated(Tolva_GUIMenu_Animator_Sequence const& rxSequence, unsigned int uKey, unsigned int uNext, float fFraction,
                  float (&rafOut)[N])
{
    // Key u starts at byte u * N * 4, so key 3 of a four-component sequence starts at byte 48. The
    // bytes are copied out because a byte buffer promises no float alignment.
    unsigned char const* const pucValues = rxSequence.m_xKeyValues.data();
    float afFrom[N], afTo[N];
    std::memcpy(afFrom, pucValues + static_cast<size_t>(uKey) * N * 4, N * 4);
    // With fraction 0 the next key is not read and the first is copied exactly; GetUVSetData uses
    // this to fetch single keys.
    if (fFraction == 0.0f)
    {
        std::memcpy(rafOut, afFrom, N * 4);
        return;
    }
    std::memcpy(afTo, pucValues + static_cast<size_t>(uNext) * N * 4, N * 4);
    for (unsigned int u = 0; u < N; ++u)
        rafOut[u] = afFrom[u] + (afTo[u] - afFrom[u]) * fFraction;
}

// Bits of the sequence's m_uFlags. Loop and ping-pong make the time wrap; interpolate and blend
// let a sample reach into the following key.
constexpr unsigned int kuLoop = 0x01;
constexpr unsigned int kuInterpolate = 0x02;
constexpr unsigned int kuPingPong = 0x04;
constexpr unsigned int kuPlayToEnd = 0x08;
constexpr unsigned int kuBlend = 0x10;
} // namespace
} // namespace Tolva_GUIMenu_Animator_Local

Tolva_GUIMenu_Animator::Tolva_GUIMenu_Animator(Tolva_GUIMenu_Animator const& rxSource) { *this = rxSource; }

// Copies the settings and the play direction, but the copy runs from time 0 with its full start
// delay.
Tolva_GUIMenu_Animator& Tolva_GUIMenu_Animator::operator=(Tolva_GUIMenu_Animator const& rxSource)
{
    if (this == &rxSource)
        return *this;
    m_xSequenceName = rxSource.m_xSequenceName;
    m_uSequenceHash = rxSource.m_uSequenceHash;
    m_xStartConditions = rxSource.m_xStartConditions;
    m_bAutoStart = rxSource.m_bAutoStart;
    m_fSpeed = rxSource.m_fSpeed;
    m_fStartDelay = rxSource.m_fStartDelay;
    m_bStartsFinished = rxSource.m_bStartsFinished;
    m_pxSequence = rxSource.m_pxSequence;
    m_fTime = 0.0f;
    m_fRemainingDelay = rxSource.m_fStartDelay;
    m_fSmoothedPosition = rxSource.m_fSmoothedPosition;
    m_fTargetPosition = rxSource.m_fTargetPosition;
    // The source's frame mark is not taken over: if the source had been sampled this frame, the
    // copy would miss its own first advance.
    m_uLastUpdateFrame = kuNoFrame;
    // Conditions the source has already seen as held stay known, so the copy does not take them
    // for newly met.
    m_uConditionTriggerBits = rxSource.m_uConditionTriggerBits;
    m_bStartConditionHeld = rxSource.m_bStartConditionHeld;
    m_bPlaying = rxSource.m_bPlaying;
    m_bReverse = rxSource.m_bReverse;
    return *this;
}

Tolva_GUIMenu_Animator::~Tolva_GUIMenu_Animator()
{
    // The address is the sound key, and a later animator could be created at the same address, so
    // the key must not outlive this one.
    Tolva_GUIMenu_System::ForgetSoundOwner(Tolva_GUIMenu_Animator_Local::SoundOwner(this));
}

bool Tolva_GUIMenu_Animator::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    constexpr size_t kuMaxName = 127;
    // Starts as a version that the check below refuses.
    unsigned int uVersion = kuNewestVersion + 1;
    Tolva_String xName;
    if (!rxIn.Read(uVersion) || uVersion > kuNewestVersion || !rxIn.ReadString(xName))
        return false;
    // The name is cut before it is hashed, so a name of 130 characters is looked up by its first
    // 127. An empty name gets hash 0, which stands for no sequence.
    m_xSequenceName = std::string(xName.c_str() ? xName.c_str() : "").substr(0, kuMaxName);
    m_uSequenceHash = m_xSequenceName.empty() ? 0 : Tolva_GetHashID(m_xSequenceName.c_str());
    // Null is no error here; ResolveSequence tries again later.
    m_pxSequence = m_uSequenceHash ? Tolva_GUIMenu_Animator_Storage::FindSequence(m_uSequenceHash) : nullptr;
    if (uVersion >= 2 && (!m_xStartConditions.ReadFromChunkStream(rxIn) || !rxIn.ReadBool(m_bAutoStart)))
        return false;
    // After the speed come four skipped bytes from version 1, the delay from version 3 and the
    // finished mark from version 4. A version 0 record ends with the speed.
    if (!rxIn.Read(m_fSpeed) || (uVersion >= 1 && !rxIn.Skip(4)) || (uVersion >= 3 && !rxIn.Read(m_fStartDelay)) ||
        (uVersion >= 4 && !rxIn.ReadBool(m_bStartsFinished)))
        return false;
    m_fRemainingDelay = m_fStartDelay;
    // A NaN would pass every range comparison in GetPosition and stay in the clock, so such a
    // record is refused.
    return std::isfinite(m_fSpeed) && std::isfinite(m_fStartDelay);
}

void Tolva_GUIMenu_Animator::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuNewestVersion;
    rxStream.WriteString(Tolva_String(m_xSequenceName.c_str()));
    m_xStartConditions.WriteToChunkStream(rxStream);
    // The 0u fills the four bytes that the reader skips from version 1 on.
    rxStream << m_bAutoStart << m_fSpeed << 0u << m_fStartDelay << m_bStartsFinished;
}

// Play control.

float Tolva_GUIMenu_Animator::GetEndPosition() const
{
    // A length of 2 at speed 0.5 or -0.5 gives 4. Speed 0 gives 0 and avoids the division.
    return m_pxSequence && m_fSpeed != 0.0f ? std::fabs(m_pxSequence->m_fLength / m_fSpeed) : 0.0f;
}

void Tolva_GUIMenu_Animator::Initialise(bool bRestart)
{
    // Forgetting the bits makes conditions that hold now count as newly met at the next Update.
    m_uConditionTriggerBits = 0;
    if (Tolva_GUIMenu_Animator_Sequence::s_bUseOldAnimStateFlags && bRestart && m_bStartsFinished)
    {
        Finish();
        // Marks this frame as done. Otherwise the next sample would see a gap in the frames and
        // call Initialise(false), which can start the animation over.
        m_uLastUpdateFrame = Tolva_Timers::GetFrameNumber();
    }
    else if (m_bAutoStart)
        Start();
    else
        Finish();
}

void Tolva_GUIMenu_Animator::Start()
{
    m_fTime = 0.0f;
    m_fRemainingDelay = m_fStartDelay;
    // Smoothing sets out from the variable's present value, so a restart does not glide in from an
    // old position.
    if (m_pxSequence && m_pxSequence->m_xParametricVariable.m_uNameHash)
        m_fSmoothedPosition = m_pxSequence->GetParametricVariableValue();
}

void Tolva_GUIMenu_Animator::Finish()
{
    m_fTime = GetEndPosition();
    m_fRemainingDelay = 0.0f;
}

bool Tolva_GUIMenu_Animator::ResolveSequence()
{
    // Pages may be read before the sequences they name: an animator still
    // without its sequence looks again (updates and events only, never on
    // the reads).
    if (!m_pxSequence && m_uSequenceHash)
        m_pxSequence = Tolva_GUIMenu_Animator_Storage::FindSequence(m_uSequenceHash);
    return m_pxSequence != nullptr;
}

void Tolva_GUIMenu_Animator::Update()
{
    if (!m_xStartConditions.IsEmpty())
    {
        bool const bHeld = Tolva_GUIMenu_Binding_Neighbours::Get().pfnIsConditionMet(m_xStartConditions);
        // Only the change from unmet to met starts the animation; a condition that stays met does
        // not rewind it each update.
        if (bHeld && !m_bStartConditionHeld)
            Start();
        m_bStartConditionHeld = bHeld;
    }
    if (!ResolveSequence())
        return;
    unsigned int const uBits = m_pxSequence->m_xTriggers.EvaluateConditionalTriggers();
    if (uBits != m_uConditionTriggerBits)
    {
        // Old bits 0010 and new bits 0110 leave 0100, which raises the first condition event plus
        // 2. A bit that falls raises nothing.
        unsigned int const uRisen = uBits & ~m_uConditionTriggerBits;
        for (unsigned int u = 0; u < 4; ++u)
            if (uRisen >> u & 1u)
                ProcessTriggerEvent(Tolva_GUIMenu_Trigger::kuFirstConditionEvent + u);
        // Stored after the events, since a reset action among them clears the bits; a condition
        // still held then does not fire again next update.
        m_uConditionTriggerBits = uBits;
    }
    // The target is refreshed here and not in the getters, which work from the last one stored.
    if (m_pxSequence->IsParametric())
        m_fTargetPosition = m_pxSequence->GetParametricFromConsoleVarOrCmd();
}

void Tolva_GUIMenu_Animator::ProcessTriggerEvent(unsigned int uEvent)
{
    if (!uEvent || !ResolveSequence())
        return;
    Tolva_GUIMenu_Trigger_Collection const& rxTriggers = m_pxSequence->m_xTriggers;
    unsigned int uActions = 0;
    if (uEvent == Tolva_GUIMenu_Trigger::kuEventEnterAllStates || uEvent == Tolva_GUIMenu_Trigger::kuEventExitAllStates)
    {
        // Entering all states joins the actions of the odd events 1 to 13, leaving all states
        // those of the even events 2 to 14.
        unsigned int const uFirst = uEvent == Tolva_GUIMenu_Trigger::kuEventEnterAllStates ? 1 : 2;
        for (unsigned int uState = uFirst; uState <= 14; uState += 2)
            uActions |= rxTriggers.GetActionSet(uState);
    }
    else
        uActions = rxTriggers.GetActionSet(uEvent);
    // The order below decides when one event carries several actions. Reset comes first, so the
    // play actions of the same event can set the flags again, and last frame wins over first
    // frame.
    if (uActions >> Tolva_GUIMenu_Trigger::kuActionReset & 1u)
    {
        m_bPlaying = m_bReverse = false;
        Initialise(true);
    }
    if (uActions >> Tolva_GUIMenu_Trigger::kuActionFirstFrame & 1u)
        Start();
    if (uActions >> Tolva_GUIMenu_Trigger::kuActionLastFrame & 1u)
    {
        Finish();
        // With the frame marked as done, a getter called later in this frame does not step the
        // clock away from where Finish put it.
        m_uLastUpdateFrame = Tolva_Timers::GetFrameNumber();
    }
    // Of these three the later one wins: 0x3 plays in reverse, and 0x5 ends with the playing flag
    // off and the direction forward.
    if (uActions & 0x1u)
        m_bReverse = false, m_bPlaying = true;
    if (uActions & 0x2u)
        m_bReverse = true, m_bPlaying = true;
    if (uActions & 0x4u)
        m_bPlaying = false;
    RunTriggerData(uEvent, uActions);
}

void Tolva_GUIMenu_Animator::RunTriggerData(unsigned int uEvent, unsigned int uActions)
{
    // The side effects (actions 6 and above) take their data from the
    // trigger of this very event; stopping needs none.
    uActions &= ~0x3Fu;
    // For an all-states event the actions were gathered from several events, but the data is
    // looked up under the all-states event itself. Where that has no trigger, an empty one stands
    // in.
    Tolva_GUIMenu_Trigger const* pxTrigger = m_pxSequence->m_xTriggers.GetConstTrigger(uEvent);
    Tolva_GUIMenu_Trigger const xNone;
    for (unsigned int uAction = 6; uActions >> uAction; ++uAction)
        if (uActions >> uAction & 1u)
            (pxTrigger ? *pxTrigger : xNone).RunSideEffect(uAction, Tolva_GUIMenu_Animator_Local::SoundOwner(this), nullptr);
}

// Queries.

bool Tolva_GUIMenu_Animator::IsPlayingToEnd() const
{
    using namespace Tolva_GUIMenu_Animator_Local;
    return m_pxSequence && (m_pxSequence->m_uFlags & kuPlayToEnd) && m_fTime != m_pxSequence->m_fLength && m_fTime != 0.0f;
}

bool Tolva_GUIMenu_Animator::IsAtEnd() const
{
    // A cyclic sequence has no end, and one without the playing flag is not reported as having
    // reached it.
    if (IsLooping() || !m_bPlaying)
        return false;
    return m_bReverse ? m_fTime == 0.0f : m_fTime == GetEndPosition();
}

bool Tolva_GUIMenu_Animator::IsLooping() const
{
    using namespace Tolva_GUIMenu_Animator_Local;
    return m_pxSequence && (m_pxSequence->m_uFlags & (kuLoop | kuPingPong));
}

float Tolva_GUIMenu_Animator::GetDuration() const { return GetEndPosition(); }
unsigned int Tolva_GUIMenu_Animator::GetStateFlags() const { return m_pxSequence ? m_pxSequence->m_uStateFlags : 0; }
// Answers 0 until the sequence has been found, even when the animator already knows the hash it
// wants.
unsigned int Tolva_GUIMenu_Animator::GetSequenceHash() const { return m_pxSequence ? m_pxSequence->m_uNameHash : 0; }

// The time advance and the values.

[[gnu::always_inline]] inline void Tolva_GUIMenu_Animator::AdvanceTime()
{
    unsigned int const uFrame = Tolva_Timers::GetFrameNumber();
    // In the old mode a frame without a sample means the animation was out of use, so it begins
    // anew. This comes before the delay is spent, as Start sets a fresh one.
    if (Tolva_GUIMenu_Animator_Sequence::s_bUseOldAnimStateFlags && m_uLastUpdateFrame + 1 != uFrame) [[unlikely]]
        Initialise(false);
    float fDelta = Tolva_Timers::GetFrameTime() * Tolva_GUIMenu_System::s_fMenuSystemSpeed;
    // The delay uses up frame time first and only the rest reaches the clock: with 0.01 left and a
    // step of 0.016, the clock gets 0.006.
    if (m_fRemainingDelay > 0.0f)
    {
        if (m_fRemainingDelay > fDelta)
            m_fRemainingDelay -= fDelta, fDelta = 0.0f;
        else
            fDelta -= m_fRemainingDelay, m_fRemainingDelay = 0.0f;
    }
    m_fTime += m_bReverse ? -fDelta * m_fSpeed : fDelta * m_fSpeed; // speed 0 adds 0
    m_uLastUpdateFrame = uFrame;
}

[[gnu::always_inline]] inline float Tolva_GUIMenu_Animator::GetPosition(bool bAdvanced)
{
    using namespace Tolva_GUIMenu_Animator_Local;
    // The caller must have checked that there is a sequence.
    Tolva_GUIMenu_Animator_Sequence const& rxSequence = *m_pxSequence;
    unsigned int const uFlags = rxSequence.m_uFlags;
    float const fLength = rxSequence.m_fLength;
    bool const bPingPong = (uFlags & kuPingPong) != 0;
    bool const bCyclic = bPingPong || (uFlags & kuLoop);
    // A ping-pong cycle is one way out and one way back.
    float const fPeriod = bPingPong ? 2.0f * fLength : fLength;
    float fTime = rxSequence.m_bUseGlobalTimer ? Tolva_GUIMenu_Animator_Sequence::s_fGlobalAnimationTimer : m_fTime;
    if (fTime > fPeriod)
    {
        // With a loop of length 2, time 5 becomes 5 - 2 * 2 = 1. A time equal to the period is not
        // wrapped, so the last key can show. The clamp catches rounding.
        if (bCyclic && fPeriod != 0.0f)
            fTime = std::clamp(fTime - std::trunc(fTime / fPeriod) * fPeriod, 0.0f, fPeriod);
        else
            fTime = bCyclic ? 0.0f : fLength;
    }
    else if (fTime < 0.0f)
    {
        // One more period is added than for positive times: -0.5 in a period of 2 becomes 1.5.
        if (bCyclic && fPeriod != 0.0f)
            fTime = std::clamp(fTime - (std::trunc(fTime / fPeriod) - 1.0f) * fPeriod, 0.0f, fPeriod);
        else
            fTime = 0.0f;
    }
    // Writing the time back keeps the clock within one period. A sequence that does not cycle
    // stops at exactly 0 or its length, which the exact comparisons in the queries count on.
    m_fTime = fTime;
    // The way back is mirrored: with length 2 and period 4, time 3 reads as 1.
    if (bPingPong && fTime > fLength)
        fTime = std::min(std::max(fPeriod - fTime, 0.0f), fLength);
    if (!rxSequence.IsParametric()) [[likely]]
        return fLength != 0.0f ? fTime / fLength : 0.0f; // length 0: the first key
    if (!rxSequence.m_bSmoothParametric || rxSequence.m_fSmoothingTime <= 0.0f)
        return m_fTargetPosition;
    // The smoothed position moves once a frame, however many getters are called.
    if (bAdvanced)
    {
        // The step crosses a distance of 1 in the smoothing time: a frame of 0.02 over 0.5 gives
        // 0.04. A gap of 0.1 closes by 0.04 twice, then snaps to the target without overshooting.
        float const fStep = Tolva_Timers::GetFrameTime() * Tolva_GUIMenu_System::s_fMenuSystemSpeed / rxSequence.m_fSmoothingTime;
        float const fGap = m_fTargetPosition - m_fSmoothedPosition;
        m_fSmoothedPosition = std::fabs(fGap) <= fStep ? m_fTargetPosition : m_fSmoothedPosition + std::copysign(fStep, fGap);
    }
    return m_fSmoothedPosition;
}

[[gnu::always_inline]] inline Tolva_GUIMenu_Animator::Sample Tolva_GUIMenu_Animator::Sampled()
{
    using namespace Tolva_GUIMenu_Animator_Local;
    Sample xSample;
    if (!m_pxSequence)
        return xSample;
    // Must be taken before AdvanceTime, which marks the frame as done.
    bool const bAdvanced = m_uLastUpdateFrame != Tolva_Timers::GetFrameNumber();
    if (bAdvanced)
        AdvanceTime();
    float const fPosition = Eased(GetPosition(bAdvanced), m_pxSequence->m_uCurve);
    float const* const pfTimes = m_pxSequence->m_xKeyTimes.data();
    unsigned int const uKeys = static_cast<unsigned int>(m_pxSequence->m_xKeyTimes.size());
    if (!uKeys)
        return xSample;
    // The last key whose time is not above the position (key 0 when none
    // is), scanned without an early exit so that the scan does not branch
    // on the position.
    unsigned int uKey = 0;
    bool bFound = false;
    // With key times 0, 0.5 and 1 and position 0.6, key 2 is too late and key 1 is the hit.
    for (unsigned int u = uKeys - 1; u > 0; --u)
    {
        bool const bHit = !bFound && !(pfTimes[u] > fPosition);
        uKey = bHit ? u : uKey;
        bFound = bFound || bHit;
    }
    // With both keys the same and no fraction, the key's value simply holds; this also covers the
    // last key, which has no successor.
    xSample.uKey = xSample.uNextKey = uKey;
    xSample.bValid = true;
    if ((m_pxSequence->m_uFlags & (kuInterpolate | kuBlend)) && uKey + 1 < uKeys)
    {
        xSample.uNextKey = uKey + 1;
        float const fSpan = pfTimes[uKey + 1] - pfTimes[uKey];
        // Keys at one time: no span to cross, the earlier key holds.
        if (fSpan > 0.0f) [[likely]]
            xSample.fFraction = std::clamp((fPosition - pfTimes[uKey]) / fSpan, 0.0f, 1.0f);
    }
    return xSample;
}

bool Tolva_GUIMenu_Animator::UpdateInternal(unsigned int& ruKey, unsigned int& ruNextKey, float& rfFraction)
{
    // The three outputs are written even when the sample is not valid. A true result also proves
    // that there is a sequence, so callers test it before they look at the data type.
    Sample const xSample = Sampled();
    ruKey = xSample.uKey;
    ruNextKey = xSample.uNextKey;
    rfFraction = xSample.fFraction;
    return xSample.bValid;
}

float Tolva_GUIMenu_Animator::GetFloatData()
{
    // Sampling comes before the type check, so the clock advances even when the sequence holds
    // another type and the answer is 0.
    Sample const x = Sampled();
    float afValue[1] = {0.0f};
    if (x.bValid && m_pxSequence->m_iDataType == 1)
        Tolva_GUIMenu_Animator_Local::Interpolated(*m_pxSequence, x.uKey, x.uNextKey, x.fFraction, afValue);
    return afValue[0];
}

int Tolva_GUIMenu_Animator::GetIntData()
{
    unsigned int uKey, uNext;
    float fFraction;
    if (!UpdateInternal(uKey, uNext, fFraction) || m_pxSequence->m_iDataType != 2)
        return 0;
    int iFrom = 0, iTo = 0;
    std::memcpy(&iFrom, m_pxSequence->GetFrameData(uKey), 4);
    std::memcpy(&iTo, m_pxSequence->GetFrameData(uNext), 4);
    if (fFraction == 0.0f)
        return iFrom;
    // The difference of two ints may not fit an int: from -2000000000 to 2000000000 it is
    // 4000000000. The scaled part is cut towards zero, so 0 to 10 at 0.25 gives 2, and 10 to 0
    // gives 8.
    long long const llDifference = static_cast<long long>(iTo) - iFrom;
    return static_cast<int>(iFrom + static_cast<long long>(fFraction * static_cast<float>(llDifference)));
}

Tolva_Vector_2 Tolva_GUIMenu_Animator::GetVector2Data()
{
    unsigned int uKey, uNext;
    float fFraction;
    float afValue[2] = {0.0f, 0.0f};
    if (UpdateInternal(uKey, uNext, fFraction) && m_pxSequence->m_iDataType == 3)
        Tolva_GUIMenu_Animator_Local::Interpolated(*m_pxSequence, uKey, uNext, fFraction, afValue);
    return Tolva_Vector_2(afValue[0], afValue[1]);
}

Tolva_RGBA Tolva_GUIMenu_Animator::GetRGBAData()
{
    unsigned int uKey, uNext;
    float fFraction;
    // Without a usable colour the answer is opaque white.
    float afValue[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (UpdateInternal(uKey, uNext, fFraction) && m_pxSequence->m_iDataType == 4)
        Tolva_GUIMenu_Animator_Local::Interpolated(*m_pxSequence, uKey, uNext, fFraction, afValue);
    return Tolva_RGBA(afValue[0], afValue[1], afValue[2], afValue[3]);
}

bool Tolva_GUIMenu_Animator::GetUVSetData(Tolva_GUIMenu_UV_Set& rxSet, Tolva_GUIMenu_UV_Set& rxSecond, float& rfBlend)
{
    using namespace Tolva_GUIMenu_Animator_Local;
    unsigned int uKey, uNext;
    float fFraction;
    // The first set is reset in any case, while the second set and the blend are written only when
    // the answer is true.
    rxSet = Tolva_GUIMenu_UV_Set();
    if (!UpdateInternal(uKey, uNext, fFraction) || m_pxSequence->m_iDataType != 5)
        return false;
    // Blending hands over two whole keys and a weight instead of mixing their coordinates.
    if (fFraction != 0.0f && (m_pxSequence->m_uFlags & kuBlend))
    {
        Interpolated(*m_pxSequence, uKey, uKey, 0.0f, rxSet.afUV);
        Interpolated(*m_pxSequence, uNext, uNext, 0.0f, rxSecond.afUV);
        rfBlend = fFraction;
        return true;
    }
    Interpolated(*m_pxSequence, uKey, uNext, fFraction, rxSet.afUV);
    // False means that one set is enough, not that reading failed; rxSet holds the key or the mix
    // of two.
    return false;
}
