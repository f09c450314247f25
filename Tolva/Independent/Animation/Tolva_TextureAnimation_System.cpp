/*
 * Keeps texture animations in one shared set, moves their global controllers on with game time,
 * and works out the offset and material flags to show at a given moment. Queries go through a
 * cache entry of the calling thread, which evaluates the animation only when its key no longer
 * matches. Code here that adds or removes animations, or moves their global controllers, raises a
 * shared generation number afterwards, and that makes older cache entries miss. Network messages
 * reach the same global controllers through an eight-byte payload, packed and unpacked here.
 */
#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"

#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace Tolva_TextureAnimation_System_Local
{
namespace
{
using AnimationSet = Tolva_ResourceSet<Tolva_TextureAnimation, unsigned int, 10u>;

// Built on first use, so code that runs during static initialisation can call it too; C++ makes
// that first construction thread-safe.
AnimationSet& Animations()
{
    static AnimationSet ls_xAnimations;
    return ls_xAnimations;
}

// Moves whenever an animation or a global controller may have changed, so a
// thread's cached answer from before is never taken for one of now.
std::atomic<unsigned int> g_uGeneration{1};

// The key is hash, controller address, frame number and generation. The controller's contents are
// not part of it, so a change to an object's own controller after its first query of the frame
// shows once another part of the key moves or another query has replaced the entry. The generation
// here starts at 0 and the shared one at 1, so a new thread's first query evaluates.
struct CachedState
{
    unsigned int uHash = 0;
    Tolva_TextureAnimationController const* pxController = nullptr;
    uint32_t uFrameStamp = 0;
    unsigned int uGeneration = 0;
    bool bResult = false;
    Tolva_TextureAnimationCompleteOutput xOutput;
};

// One entry per thread: render threads ask at the same time.
thread_local CachedState tl_xCache;

// Scrambles the bits so that nearby inputs give unrelated outputs. Each step can be undone (the
// multipliers are odd), so two different inputs do not collide.
uint32_t Mix(uint32_t u)
{
    u ^= u >> 16;
    u *= 0x7FEB352Du;
    u ^= u >> 15;
    u *= 0x846CA68Bu;
    u ^= u >> 16;
    return u;
}

// A value in [0, 1): the top 31 bits over 2^31.
float UnitValue(uint32_t u)
{
    return static_cast<float>(u >> 1) * (1.0f / 2147483648.0f);
}

// The time within the sequence's cycle: held at the end without looping,
// wrapped (backwards too) with it.
float WrapTime(Tolva_TextureAnimationSequence const& rxSequence, float fTime)
{
    bool const bPingPong = (rxSequence.m_uFlags & Tolva_TextureAnimationSequence::FLAG_PING_PONG) != 0;
    bool const bRepeats = bPingPong || (rxSequence.m_uFlags & Tolva_TextureAnimationSequence::FLAG_LOOP);
    float const fCycle = bPingPong ? 2.0f * rxSequence.m_fDuration : rxSequence.m_fDuration;
    // NaN would fail the comparisons below and pass through unchanged, so it is stopped here along
    // with the infinities.
    if (!std::isfinite(fTime))
        return 0.0f;
    if (fTime > fCycle)
    {
        if (!bRepeats)
            return fCycle;
        // Must come before the division below, which has the cycle as its divisor.
        if (fCycle == 0.0f)
            return 0.0f;
        // With a cycle of 2, a time of 5 gives 5 - 2 * 2 = 1. A time of exactly 2 does not get
        // here and stays 2. The clamp takes up rounding errors.
        return std::clamp(fTime - std::trunc(fTime / fCycle) * fCycle, 0.0f, fCycle);
    }
    if (fTime < 0.0f)
    {
        // One more cycle is added than truncation removes, which brings the time back above zero:
        // with a cycle of 2, -0.5 gives -0.5 + 2 = 1.5.
        if (bRepeats && fCycle != 0.0f)
            return std::clamp(fTime - (std::trunc(fTime / fCycle) - 1.0f) * fCycle, 0.0f, fCycle);
        return 0.0f;
    }
    return fTime;
}

// Call it after the change, not before: a query running in between would store the old state under
// the new number and keep returning it for the rest of the frame.
void Invalidate()
{
    g_uGeneration.fetch_add(1, std::memory_order_relaxed);
}
} // namespace
} // namespace Tolva_TextureAnimation_System_Local

bool Tolva_TextureAnimation::GetAnimationState(Tolva_TextureAnimationController const* pxController,
                                               Tolva_TextureAnimationCompleteOutput& rxOut) const
{
    using namespace Tolva_TextureAnimation_System_Local;
    Tolva_TextureAnimationController const& rxController = pxController ? *pxController : m_xGlobalController;
    // Also the answer for an animation that has no sequences yet.
    if (rxController.m_uSequence >= m_xSequences.size())
        return false;
    Tolva_TextureAnimationSequence const& rxSequence = m_xSequences[rxController.m_uSequence];
    // No frame to show.
    if (rxSequence.m_xFrames.empty())
        return false;
    unsigned int const uFlags = rxSequence.m_uFlags;
    bool const bPingPong = (uFlags & Tolva_TextureAnimationSequence::FLAG_PING_PONG) != 0;
    float const fDuration = rxSequence.m_fDuration;
    float const fCycle = bPingPong ? 2.0f * fDuration : fDuration;

    float fTime = WrapTime(rxSequence, rxController.m_fTime);
    // The second half of a ping-pong cycle is folded back onto the first: with a duration of 2 and
    // a cycle of 4, a time of 3 is shown as 1.
    if (bPingPong && fTime > fDuration)
        fTime = std::min(std::max(fCycle - fTime, 0.0f), fDuration);

    // A sequence of no duration shows its first state.
    float const fFraction = fDuration > 0.0f ? fTime / fDuration : 0.0f;
    // Searches from the last frame down, so among frames with equal starts the later one is found.
    // With starts 0, 0.25 and 0.5, a fraction of 0.3 stops the count at 2, which becomes index 1.
    unsigned int uFrame = static_cast<unsigned int>(rxSequence.m_xFrames.size());
    while (uFrame > 0 && rxSequence.m_xFrames[uFrame - 1].m_fStart > fFraction)
        --uFrame;
    // A count of 0 means that even the first frame starts later than the fraction; the first frame
    // is shown then.
    uFrame = uFrame ? uFrame - 1 : 0;
    Tolva_TextureAnimationFrame const& rxFrame = rxSequence.m_xFrames[uFrame];

    // Tested before interpolation, so a sequence with both flags draws random offsets and does not
    // blend. The frame's own offsets serve as the scale of the draw.
    if (uFlags & Tolva_TextureAnimationSequence::FLAG_RANDOM_OFFSET)
    {
        uint32_t uTimeBits = 0;
        // The raw bits of the controller's time, before wrapping, go into the seed, so objects at
        // different times draw differently within one frame.
        std::memcpy(&uTimeBits, &rxController.m_fTime, sizeof uTimeBits);
        uint32_t const uSeed = Mix(Tolva_Timers::GetFrameNumber() ^ Mix(m_uHash ^ Mix(rxController.m_uSequence ^ Mix(uTimeBits))));
        rxOut.m_fU = UnitValue(Mix(uSeed)) * rxFrame.m_fU;
        // The shifted seed gives V a draw of its own; with the same seed both axes would move by
        // the same proportion.
        rxOut.m_fV = UnitValue(Mix(uSeed + 0x9E3779B9u)) * rxFrame.m_fV;
    }
    else if ((uFlags & Tolva_TextureAnimationSequence::FLAG_INTERPOLATE) && uFrame + 1 < rxSequence.m_xFrames.size())
    {
        // The last frame has no successor and is held, without a blend back to the first, even in
        // a looping sequence. Between starts 0.25 and 0.75, a fraction of 0.5 gives a weight of
        // 0.5.
        Tolva_TextureAnimationFrame const& rxNext = rxSequence.m_xFrames[uFrame + 1];
        float const fSpan = rxNext.m_fStart - rxFrame.m_fStart;
        // Frames that start together: the earlier one shows.
        float const fWeight = fSpan > 0.0f ? std::clamp((fFraction - rxFrame.m_fStart) / fSpan, 0.0f, 1.0f) : 0.0f;
        rxOut.m_fU = rxFrame.m_fU + (rxNext.m_fU - rxFrame.m_fU) * fWeight;
        rxOut.m_fV = rxFrame.m_fV + (rxNext.m_fV - rxFrame.m_fV) * fWeight;
    }
    else
    {
        rxOut.m_fU = rxFrame.m_fU;
        rxOut.m_fV = rxFrame.m_fV;
    }
    // Flags are not blended: they come from the current frame until the next one starts.
    rxOut.m_uSetFlags = rxFrame.m_uSetFlags;
    rxOut.m_uClearFlags = rxFrame.m_uClearFlags;
    return true;
}

void Tolva_TextureAnimation::UpdateGlobalControllerTimer(float fGameTimeStep)
{
    // A negative speed runs the sequence backwards. Speed 0.5 with a step of 0.02 adds 0.01
    // seconds.
    m_xGlobalController.m_fTime += m_xGlobalController.m_fSpeed * fGameTimeStep;
    // Kept within the cycle here, on the main thread, rather than by the
    // queries, which render threads make at the same time.
    if (m_xGlobalController.m_uSequence < m_xSequences.size())
        m_xGlobalController.m_fTime =
            Tolva_TextureAnimation_System_Local::WrapTime(m_xSequences[m_xGlobalController.m_uSequence], m_xGlobalController.m_fTime);
}

// ---- the store ----

void Tolva_TextureAnimation_System::Initialise()
{
    Reset();
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, kuMessageID,
                                         &Tolva_Network_MessageTable::Serve<&HandleMessage>);
}

// The handler has no data members and its functions are static; the animations live in the set
// behind Animations(), so any handler object would reach the same store.
Tolva_TextureAnimation_Handler Tolva_TextureAnimation_System::s_xHandler;

void Tolva_TextureAnimation_System::Reset()
{
    s_xHandler.RemoveAllAnimations();
}

void Tolva_TextureAnimation_Handler::RemoveAllAnimations()
{
    Tolva_TextureAnimation_System_Local::Animations().DestroyAllResourceBanks();
    // Without this, a query repeated in the same frame could still return the cached state of an
    // animation that has been removed.
    Tolva_TextureAnimation_System_Local::Invalidate();
}

bool Tolva_TextureAnimation_Handler::NewAnimation(char const* szName, Tolva_TextureAnimation*& rpxAnimation)
{
    unsigned int const uHash = Tolva_GetHashID(szName ? szName : "");
    if ((rpxAnimation = GetAnimationByHash(uHash)) != nullptr)
        return false;
    // This can yield null while the function still returns true, so callers have to test the
    // pointer as well as the result.
    rpxAnimation = NewAnimation(uHash);
    return true;
}

Tolva_TextureAnimation* Tolva_TextureAnimation_Handler::NewAnimation(unsigned int uHash)
{
    auto& rxSet = Tolva_TextureAnimation_System_Local::Animations();
    // Only the hash is compared: two names with the same hash count as one animation.
    if (rxSet.GetResource(uHash))
        return nullptr;
    auto* pxAnimation = new (std::nothrow) Tolva_TextureAnimation;
    if (!pxAnimation)
        return nullptr;
    pxAnimation->m_uHash = uHash;
    if (!rxSet.AddResource(uHash, pxAnimation))
    {
        // The set did not accept the object, so it still belongs to this function.
        delete pxAnimation;
        return nullptr;
    }
    // A query for this hash may already have failed and been cached this frame; the new generation
    // makes it look again.
    Tolva_TextureAnimation_System_Local::Invalidate();
    return pxAnimation;
}

Tolva_TextureAnimation* Tolva_TextureAnimation_Handler::GetAnimationByHash(unsigned int uHash)
{
    return Tolva_TextureAnimation_System_Local::Animations().GetResource(uHash);
}

unsigned int Tolva_TextureAnimation_Handler::GetNumberOfAnimations()
{
    return Tolva_TextureAnimation_System_Local::Animations().GetNumEntries();
}

void Tolva_TextureAnimation_Handler::Update()
{
    float const fStep = Tolva_Timers::GetGameTime();
    Tolva_TextureAnimation_System_Local::Animations().ForEachResource([fStep](unsigned int, Tolva_TextureAnimation* pxAnimation) {
        if (pxAnimation)
            pxAnimation->UpdateGlobalControllerTimer(fStep);
        return true;
    });
    // Once after the loop is enough, as the number covers all animations. Queries made earlier in
    // the frame are evaluated again from here on.
    Tolva_TextureAnimation_System_Local::Invalidate();
}

// Returns global controllers to sequence 0, time 0 and speed 1, and drops their self-illumination
// overrides. Controllers owned by objects are not touched.
void Tolva_TextureAnimation_Handler::ResetAnimationControllers()
{
    Tolva_TextureAnimation_System_Local::Animations().ForEachResource([](unsigned int, Tolva_TextureAnimation* pxAnimation) {
        if (pxAnimation)
            pxAnimation->m_xGlobalController.Reset();
        return true;
    });
    Tolva_TextureAnimation_System_Local::Invalidate();
}

// ---- message 193 ----

void Tolva_TextureAnimation_System::MakeMessagePayload(unsigned int uHash, unsigned int uSequence, float fSpeed,
                                                       unsigned char aucOut[8])
{
    float fHundredths = std::trunc(fSpeed * 100.0f);
    // Written as a negated range test so that NaN, which fails both comparisons, enters the branch
    // too; it is sent as speed 0. The limit has to be applied before the cast to short, which is
    // undefined for values out of range.
    if (!(fHundredths >= -32768.0f && fHundredths <= 32767.0f))
    {
        Tolva_CommandConsole::Printf("Texture animation %08x: speed %g does not fit the message; clamped", uHash, fSpeed);
        fHundredths = fHundredths > 0.0f ? 32767.0f : (fHundredths < 0.0f ? -32768.0f : 0.0f);
    }
    if (uSequence > 255u)
    {
        Tolva_CommandConsole::Printf("Texture animation %08x: sequence %u does not fit the message; clamped to 255", uHash,
                                     uSequence);
        uSequence = 255u;
    }
    auto const sSpeed = static_cast<short>(fHundredths);
    unsigned short usSpeed = 0;
    std::memcpy(&usSpeed, &sSpeed, sizeof usSpeed);
    // Low byte first, by shifts, so the layout does not depend on the machine's byte order. A
    // speed of -1.5 becomes -150, or 0xFF6A, and is stored as 6A FF.
    aucOut[0] = static_cast<unsigned char>(uHash);
    aucOut[1] = static_cast<unsigned char>(uHash >> 8);
    aucOut[2] = static_cast<unsigned char>(uHash >> 16);
    aucOut[3] = static_cast<unsigned char>(uHash >> 24);
    aucOut[4] = static_cast<unsigned char>(usSpeed);
    aucOut[5] = static_cast<unsigned char>(usSpeed >> 8);
    aucOut[6] = static_cast<unsigned char>(uSequence);
    aucOut[7] = 0;
}

void Tolva_TextureAnimation_Handler::Update(void const* pPayload, unsigned int uSize)
{
    if (!pPayload || uSize < Tolva_TextureAnimation_System::kuMessageSize)
        return;
    unsigned char const* puc = static_cast<unsigned char const*>(pPayload);
    // The top byte is made unsigned before its shift, because a value of 128 or more would
    // overflow a signed int.
    unsigned int const uHash = puc[0] | (puc[1] << 8) | (puc[2] << 16) | (static_cast<unsigned int>(puc[3]) << 24);
    auto const usSpeed = static_cast<unsigned short>(puc[4] | (puc[5] << 8));
    short sSpeed = 0;
    std::memcpy(&sSpeed, &usSpeed, sizeof sSpeed);
    Tolva_TextureAnimation* pxAnimation = GetAnimationByHash(uHash);
    if (!pxAnimation)
        return;
    // Setting the sequence it already has does not restart it, so a message that only changes the
    // speed lets the animation play on.
    pxAnimation->m_xGlobalController.SetSequence(puc[6]);
    pxAnimation->m_xGlobalController.m_fSpeed = static_cast<float>(sSpeed) / 100.0f;
    Tolva_TextureAnimation_System_Local::Invalidate();
}

void Tolva_TextureAnimation_System::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage && pxMessage->usMsgID == kuMessageID)
        s_xHandler.Update(pxMessage->pData, pxMessage->uDataSize);
}

// ---- queries ----

bool Tolva_TextureAnimation_Handler::UpdateCachedAnimationState(unsigned int uHash,
                                                               Tolva_TextureAnimationController const* pxController,
                                                               Tolva_TextureAnimationCompleteOutput& rxOut)
{
    using namespace Tolva_TextureAnimation_System_Local;
    if (!uHash)
        return false;
    CachedState& rxCache = tl_xCache;
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    // Read before the evaluation and stored with its result: if the number moves meanwhile, the
    // entry keeps the older one and misses next time.
    unsigned int const uGeneration = g_uGeneration.load(std::memory_order_relaxed);
    if (rxCache.uGeneration != uGeneration || rxCache.uHash != uHash || rxCache.pxController != pxController ||
        rxCache.uFrameStamp != uFrame)
    {
        Tolva_TextureAnimation* pxAnimation = GetAnimationByHash(uHash);
        rxCache.xOutput = Tolva_TextureAnimationCompleteOutput();
        // Failures are cached as well, so repeated queries for an unknown animation search the set
        // once per frame while the key stays the same.
        rxCache.bResult = pxAnimation && pxAnimation->GetAnimationState(pxController, rxCache.xOutput);
        rxCache.uHash = uHash;
        rxCache.pxController = pxController;
        rxCache.uFrameStamp = uFrame;
        rxCache.uGeneration = uGeneration;
    }
    if (rxCache.bResult)
        rxOut = rxCache.xOutput;
    return rxCache.bResult;
}

bool Tolva_TextureAnimation_Handler::GetAnimationState(unsigned int uHash, Tolva_TextureAnimationController const* pxController,
                                                      Tolva_TextureAnimationOutput& rxOut)
{
    Tolva_TextureAnimationCompleteOutput xState;
    if (!UpdateCachedAnimationState(uHash, pxController, xState))
        return false;
    // Copies only the base part, the two offsets; the flags are left behind. The caller's output
    // is untouched when the query fails.
    rxOut = xState;
    return true;
}

unsigned int Tolva_TextureAnimation_Handler::GetMaterialFlags(unsigned int uHash, Tolva_TextureAnimationController const* pxController,
                                                            unsigned int uFlags)
{
    Tolva_TextureAnimationCompleteOutput xState;
    if (!UpdateCachedAnimationState(uHash, pxController, xState))
        return uFlags;
    // Clearing wins over setting: flags 5 with set 2 and clear 3 give 7, then 4.
    return (uFlags | xState.m_uSetFlags) & ~xState.m_uClearFlags;
}

bool Tolva_TextureAnimation_Handler::GetChangedMaterialFlags(unsigned int uHash, Tolva_TextureAnimationController const* pxController,
                                                            unsigned int* puSet, unsigned int* puClear)
{
    Tolva_TextureAnimationCompleteOutput xState;
    if (!UpdateCachedAnimationState(uHash, pxController, xState))
        return false;
    // Either pointer may be null when the caller wants just one mask. A bit can be in both masks;
    // to agree with GetMaterialFlags, apply the set mask first and then the clear mask.
    if (puSet)
        *puSet = xState.m_uSetFlags;
    if (puClear)
        *puClear = xState.m_uClearFlags;
    return true;
}
