// Laying out a menu: a page of 2,000 objects (40 groups of 49 children, with
// mixed anchoring modes and scaling flags) resized to another screen size,
// through the menu objects' Resize, against a hand-written loop of the same
// arithmetic over plain structs.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace Bench_MenuLayout
{
// With the groups themselves this makes 40 + 40 * 49 = 2,000 objects; the page is one more, so the
// plain copy holds 2,001 entries.
constexpr unsigned int kuGroups = 40;
constexpr unsigned int kuChildren = 49;

// Children are held as indices into the vector that holds the objects, not as pointers, so they
// stay good when push_back moves that vector while the tree is being built.
struct Plain
{
    Tolva_Bounding_Rectangle xLocal;
    Tolva_Bounding_Rectangle xWorld;
    Tolva_Vector_2 xPivot;
    unsigned int auAnchoring[2];
    unsigned char ucScaling;
    std::vector<unsigned int> xChildren;
};

// Bounds depend on the index alone, so runs are repeatable. For u = 20 the corner is (3 * 7, 7 *
// 5) = (21, 35) and the size 20 by 10, giving (21, 35, 41, 45).
Tolva_Bounding_Rectangle LocalBounds(unsigned int u)
{
    float const fX = static_cast<float>(u % 17) * 7.0f, fY = static_cast<float>(u % 13) * 5.0f;
    return Tolva_Bounding_Rectangle(fX, fY, fX + 20.0f + static_cast<float>(u % 5), fY + 10.0f);
}

// Builds the menu tree and its plain copy in step, so that both benchmarks resize the same objects
// with the same settings.
struct Fixture
{
    std::unique_ptr<Tolva_GUIMenu_Menu_Page> pxPage;
    std::vector<Plain> xPlain;

    Fixture()
    {
        pxPage = std::make_unique<Tolva_GUIMenu_Menu_Page>();
        pxPage->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0, 0, 1280, 720));
        // The page has to be entry 0: groups are added under index 0 and the baseline starts its
        // walk there. Its anchoring and scaling go unread, since PlainResize looks at those of
        // children only.
        xPlain.push_back({Tolva_Bounding_Rectangle(0, 0, 1280, 720), {}, {}, {3, 3}, 0x10, {}});
        unsigned int uIndex = 0;
        for (unsigned int g = 0; g < kuGroups; ++g)
        {
            auto* pxGroup = new Tolva_GUIMenu_Root(2006);
            Configure(*pxGroup, uIndex++);
            pxPage->AddToThisContainer(pxGroup);
            // Add copies the settings back out of the menu object, so it has to come after
            // Configure. The index it returns is the parent for the children that follow.
            unsigned int const uGroupPlain = Add(0, *pxGroup);
            for (unsigned int c = 0; c < kuChildren; ++c)
            {
                auto* pxChild = new Tolva_GUIMenu_Root(1001);
                Configure(*pxChild, uIndex++);
                pxGroup->AddToThisContainer(pxChild);
                Add(uGroupPlain, *pxChild);
            }
        }
    }
    static void Configure(Tolva_GUIMenu_Root& rxObject, unsigned int u)
    {
        // As PlainResize reads them: the smaller ratio for both axes, the larger for both, each
        // axis by its own, no scaling, and each axis by the other's ratio.
        static unsigned char const s_aucScaling[] = {0x10, 0x20, 0x09, 0x00, 0x06};
        rxObject.SetUnscaledLocalBounds(LocalBounds(u));
        // The horizontal mode changes with each index and the vertical one every seven, so 49
        // objects in a row cover each pairing of the modes 0 to 6.
        rxObject.SetAnchoring(u % 7, (u / 7) % 7);
        rxObject.SetPivot(Tolva_Vector_2(0.5f, 0.25f));
        rxObject.SetScalingFlags(s_aucScaling[u % 5]);
    }
    unsigned int Add(unsigned int uParent, Tolva_GUIMenu_Root const& rxObject)
    {
        xPlain.push_back({rxObject.GetUnscaledLocalBounds(), {}, rxObject.GetPivot(), {rxObject.GetAnchoring(0), rxObject.GetAnchoring(1)},
                          rxObject.GetScalingFlags(), {}});
        unsigned int const uIndex = static_cast<unsigned int>(xPlain.size() - 1);
        // The parent is looked up by index after the push_back, because a reference taken before
        // it could dangle once the vector has grown.
        xPlain[uParent].xChildren.push_back(uIndex);
        return uIndex;
    }
};

// Built on the first call and then shared by both resize benchmarks, so the set-up happens once
// although the library may call a benchmark function several times to settle its iteration count.
Fixture& Get()
{
    static Fixture ls_xFixture;
    return ls_xFixture;
}

Tolva_Bounding_Rectangle Screen(unsigned int uFrame)
{
    return uFrame & 1 ? Tolva_Bounding_Rectangle(0, 0, 1920, 1080) : Tolva_Bounding_Rectangle(0, 0, 2560, 1080);
}

void BM_MenuResize(benchmark::State& rxState)
{
    Fixture& rxFixture = Get();
    unsigned int uFrame = 0;
    for (auto _ : rxState)
    {
        rxFixture.pxPage->Resize(Screen(uFrame++));
        benchmark::DoNotOptimize(rxFixture.pxPage->GetContainerItem(7)->GetContainerItem(9)->GetScaledWorldBounds());
    }
}
BENCHMARK(BM_MenuResize);

// An extent of zero gives a ratio of 1, which avoids the division and leaves the children of a
// flat parent unscaled on that axis.
float Ratio(float fNew, float fOld) { return fOld == 0.0f ? 1.0f : std::fabs(fNew) / std::fabs(fOld); }

// Stores the rectangle as the object's world bounds, works out each child's from it and recurses,
// so a parent is settled before its children. The references into the vector hold throughout
// because nothing is added to it here.
void PlainResize(std::vector<Plain>& rxPlain, unsigned int uIndex, Tolva_Bounding_Rectangle const& rxRect)
{
    Plain& rxObject = rxPlain[uIndex];
    rxObject.xWorld = rxRect;
    float const fOwnW = std::fabs(rxObject.xLocal.GetWidth()), fOwnH = std::fabs(rxObject.xLocal.GetHeight());
    float const fNewW = std::fabs(rxRect.GetWidth()), fNewH = std::fabs(rxRect.GetHeight());
    float const fRx = Ratio(fNewW, fOwnW), fRy = Ratio(fNewH, fOwnH);
    for (unsigned int uChild : rxObject.xChildren)
    {
        Plain const& rxChild = rxPlain[uChild];
        Tolva_Bounding_Rectangle const& c = rxChild.xLocal;
        // The child's pivot point in its parent's unscaled space. With x0 = 21, width 20 and a
        // pivot of 0.5 it is 31; the default mode at a ratio of 2 then puts it 62 from the
        // parent's new left edge.
        float afQ[2] = {c.x0 + std::fabs(c.GetWidth()) * rxChild.xPivot.x, c.y0 + std::fabs(c.GetHeight()) * rxChild.xPivot.y};
        float afOffset[2] = {};
        float const afOwn[2] = {fOwnW, fOwnH}, afNew[2] = {fNewW, fNewH}, afRatio[2] = {fRx, fRy};
        for (unsigned int a = 0; a < 2; ++a)
        {
            // Modes 0, 1 and 2 replace the pivot by the parent's near edge, middle or far edge, in
            // old and new size alike. The others keep the pivot and scale its distance: 4 by the
            // other axis's ratio, 5 by the smaller, 6 by the larger, and the rest, 3 included, by
            // the axis's own.
            switch (rxChild.auAnchoring[a])
            {
            case 0: afQ[a] = 0.0f; afOffset[a] = 0.0f; break;
            case 1: afQ[a] = afOwn[a] * 0.5f; afOffset[a] = afNew[a] * 0.5f; break;
            case 2: afQ[a] = afOwn[a]; afOffset[a] = afNew[a]; break;
            case 4: afOffset[a] = afQ[a] * afRatio[1 - a]; break;
            case 5: afOffset[a] = afQ[a] * std::min(fRx, fRy); break;
            case 6: afOffset[a] = afQ[a] * std::max(fRx, fRy); break;
            default: afOffset[a] = afQ[a] * afRatio[a]; break;
            }
        }
        // The tests are in order of precedence: 0x10 beats 0x20, and both beat the axis bits.
        // Among those, 0x01 beats 0x02 for the width and 0x08 beats 0x04 for the height.
        unsigned char const f = rxChild.ucScaling;
        float fSx = 1.0f, fSy = 1.0f;
        if (f & 0x10)
            fSx = fSy = std::min(fRx, fRy);
        else if (f & 0x20)
            fSx = fSy = std::max(fRx, fRy);
        else
        {
            fSx = (f & 0x01) ? fRx : (f & 0x02) ? fRy : 1.0f;
            fSy = (f & 0x08) ? fRy : (f & 0x04) ? fRx : 1.0f;
        }
        float const fX = afOffset[0] + rxRect.x0, fY = afOffset[1] + rxRect.y0;
        // Corners scale about the anchor point, which itself lands on (fX, fY). For mode 1 in a
        // parent at x = 0 widened from 1280 to 2560, a child edge at 21 scaled by 1.5 goes to (21
        // - 640) * 1.5 + 1280 = 351.5.
        PlainResize(rxPlain, uChild,
                    Tolva_Bounding_Rectangle((c.x0 - afQ[0]) * fSx + fX, (c.y0 - afQ[1]) * fSy + fY, (c.x1 - afQ[0]) * fSx + fX,
                                             (c.y1 - afQ[1]) * fSy + fY));
    }
}

void BM_Baseline_PlainResize(benchmark::State& rxState)
{
    Fixture& rxFixture = Get();
    unsigned int uFrame = 0;
    for (auto _ : rxState)
    {
        PlainResize(rxFixture.xPlain, 0, Screen(uFrame++));
        benchmark::DoNotOptimize(rxFixture.xPlain[9].xWorld);
    }
}
BENCHMARK(BM_Baseline_PlainResize);
} // namespace Bench_MenuLayout

// Benchmarks registered further down still run, because BENCHMARK registers them during static
// initialisation, before main starts.
BENCHMARK_MAIN();

// Reading menu animators: 10,000 animators over 16 shared looping or
// ping-pong sequences of four float keys (interpolated, mixed curves), each
// read once a frame (time advance, wrap, easing, key lookup, interpolation),
// against a hand-written loop of the same arithmetic over plain structs.
namespace Bench_MenuAnimators
{
constexpr unsigned int kuAnimators = 10000;
constexpr unsigned int kuSequences = 16;
constexpr float kfFrameTime = 1.0f / 60.0f;

// Key times are fractions of the length, not seconds: they are compared with the eased progress,
// which runs from 0 to 1.
struct PlainSequence
{
    float afTimes[4];
    float afValues[4];
    float fLength;
    unsigned int uCurve, uFlags;
};

// The sequence pointer leads into the fixture's vector of plain sequences, so that vector must not
// grow once the animators exist.
struct PlainAnimator
{
    PlainSequence const* pxSequence;
    float fTime, fSpeed, fRemainingDelay;
    unsigned int uLastFrame;
    bool bReverse;
};

// The sequences sit behind unique_ptr, so the addresses given to the animators do not depend on
// the vector's storage. Both forms of sequence are complete before the first animator takes a
// pointer.
struct Fixture
{
    std::vector<std::unique_ptr<Tolva_GUIMenu_Animator_Sequence>> xSequences;
    std::vector<Tolva_GUIMenu_Animator> xAnimators;
    std::vector<PlainSequence> xPlainSequences;
    std::vector<PlainAnimator> xPlain;

    Fixture()
    {
        float const afTimes[4] = {0.0f, 0.3f, 0.7f, 1.0f};
        for (unsigned int s = 0; s < kuSequences; ++s)
        {
            auto pxSequence = std::make_unique<Tolva_GUIMenu_Animator_Sequence>(s + 1);
            PlainSequence xPlainSequence{};
            pxSequence->m_iDataType = 1;
            pxSequence->m_xKeyTimes.assign(afTimes, afTimes + 4);
            pxSequence->m_xKeyValues.resize(16);
            for (unsigned int k = 0; k < 4; ++k)
            {
                // Sequence 1 gets the values 7, 10, 2 and 5, so its value both rises and falls
                // between keys. The same four go into the record's raw storage, four elements to a
                // key.
                float const fValue = static_cast<float>((s * 7 + k * 3) % 11);
                std::memcpy(pxSequence->m_xKeyValues.data() + k * 4, &fValue, 4);
                xPlainSequence.afTimes[k] = afTimes[k];
                xPlainSequence.afValues[k] = fValue;
            }
            // Loop or ping-pong, interpolated.
            pxSequence->m_uFlags = xPlainSequence.uFlags = s % 3 ? 0x03 : 0x06;
            // Lengths run from 1.0 to 2.875, so the sequences wrap at different times. Curves 0 to
            // 4 come round in turn, 0 being the linear default of Eased.
            pxSequence->m_fLength = xPlainSequence.fLength = 1.0f + static_cast<float>(s) / 8.0f;
            pxSequence->m_uCurve = xPlainSequence.uCurve = s % 5;
            xSequences.push_back(std::move(pxSequence));
            xPlainSequences.push_back(xPlainSequence);
        }
        xAnimators.resize(kuAnimators);
        for (unsigned int a = 0; a < kuAnimators; ++a)
        {
            Tolva_GUIMenu_Animator& rxAnimator = xAnimators[a];
            rxAnimator.SetSequence(xSequences[a % kuSequences].get());
            // Since 16 is a multiple of 4, an animator's sequence also fixes its speed; only the
            // delay varies among those sharing a sequence.
            rxAnimator.m_fSpeed = 0.5f + static_cast<float>(a % 4) * 0.25f;
            rxAnimator.m_fStartDelay = static_cast<float>(a % 3) * 0.1f;
            rxAnimator.Start();
            // Starts from the same speed and delay as the menu's animator. The last frame is one
            // that a short run does not reach, so the first read advances the time.
            xPlain.push_back({&xPlainSequences[a % kuSequences], 0.0f, rxAnimator.m_fSpeed, rxAnimator.m_fStartDelay, 0xFFFFFFFFu, false});
        }
    }
};

Fixture& Get()
{
    static Fixture ls_xFixture;
    return ls_xFixture;
}

// Has to run before the frame's reads. The number is raised first, so a run starts at frame 1, as
// the plain loops do.
void NextFrame(unsigned int& ruFrame)
{
    Tolva_TimersTestAccess::SetFrameNumber(++ruFrame);
    Tolva_TimersTestAccess::SetFrameTime(kfFrameTime);
}

void BM_MenuAnimatorReads(benchmark::State& rxState)
{
    Fixture& rxFixture = Get();
    unsigned int uFrame = 0;
    for (auto _ : rxState)
    {
        NextFrame(uFrame);
        float fSum = 0.0f;
        for (Tolva_GUIMenu_Animator& rxAnimator : rxFixture.xAnimators)
            fSum += rxAnimator.GetFloatData();
        benchmark::DoNotOptimize(fSum);
    }
}
BENCHMARK(BM_MenuAnimatorReads);

// Each curve maps 0 to 0 and 1 to 1. At p = 0.25, curve 1 gives 0.15625, curve 2 gives 0.34375,
// curve 3 gives 0.0625 and curve 4 gives 0.4375.
float Eased(float p, unsigned int uCurve)
{
    float const fSmooth = p * p * (3.0f - 2.0f * p);
    switch (uCurve)
    {
    case 1:
        return fSmooth;
    case 2:
        return 2.0f * p - fSmooth;
    case 3:
        return p * p;
    case 4:
        return 2.0f * p - p * p;
    default:
        return p;
    }
}

// The animator's arithmetic for the kinds of sequence the fixture holds
// (delay, direction, loop or ping-pong wrap, curve, interpolation flag, the
// guards against a zero length or span); no parametric or global-timer ones.
float PlainRead(PlainAnimator& a, unsigned int uFrame)
{
    PlainSequence const& s = *a.pxSequence;
    // Time moves once per frame number, so a second read in the same frame gives the same value.
    if (a.uLastFrame != uFrame)
    {
        float fDelta = kfFrameTime;
        // The delay uses up frame time first and only the rest reaches the sequence: with 0.01 s
        // left and a frame of about 0.0167 s, some 0.0067 s is played.
        if (a.fRemainingDelay > 0.0f)
        {
            if (a.fRemainingDelay > fDelta)
                a.fRemainingDelay -= fDelta, fDelta = 0.0f;
            else
                fDelta -= a.fRemainingDelay, a.fRemainingDelay = 0.0f;
        }
        a.fTime += a.bReverse ? -fDelta * a.fSpeed : fDelta * a.fSpeed;
        a.uLastFrame = uFrame;
    }
    bool const bPingPong = (s.uFlags & 0x04) != 0, bCyclic = bPingPong || (s.uFlags & 0x01);
    // A ping-pong period covers the way out and the way back, hence twice the length.
    float const fPeriod = bPingPong ? 2.0f * s.fLength : s.fLength;
    float t = a.fTime;
    // Whole periods are dropped: 2.25 in a period of 1 becomes 0.25. The clamp catches rounding at
    // the ends. The test is strict, so a time exactly on the period stays at the end.
    if (t > fPeriod)
        t = bCyclic && fPeriod != 0.0f ? std::clamp(t - std::trunc(t / fPeriod) * fPeriod, 0.0f, fPeriod) : bCyclic ? 0.0f : s.fLength;
    else if (t < 0.0f)
        t = bCyclic && fPeriod != 0.0f ? std::clamp(t - (std::trunc(t / fPeriod) - 1.0f) * fPeriod, 0.0f, fPeriod) : 0.0f;
    // Stored after the wrap, which keeps the number small, but before the fold below: a folded
    // time would lose which half of the ping-pong is playing.
    a.fTime = t;
    // On the way back time is mirrored: with length 1 and period 2, 1.25 reads as 0.75.
    if (bPingPong && t > s.fLength)
        t = std::min(std::max(fPeriod - t, 0.0f), s.fLength);
    float const p = Eased(s.fLength != 0.0f ? t / s.fLength : 0.0f, s.uCurve);
    // Searches from the end for the last key not later than p, stopping at key 0 at the latest.
    // For p = 0.5 with times 0, 0.3, 0.7 and 1, it stops at key 1.
    unsigned int k = 3;
    while (k > 0 && s.afTimes[k] > p)
        --k;
    // The last key has no successor to blend with, and without either bit of 0x12 the value holds
    // until the next key.
    if (k == 3 || !(s.uFlags & 0x12))
        return s.afValues[k];
    float const fSpan = s.afTimes[k + 1] - s.afTimes[k];
    // At p = 0.5 between keys at 0.3 and 0.7 the fraction is 0.5, so sequence 1 gives 10 + (2 -
    // 10) * 0.5 = 6. Two keys at the same time give 0 in place of a division by zero.
    float const f = fSpan > 0.0f ? std::clamp((p - s.afTimes[k]) / fSpan, 0.0f, 1.0f) : 0.0f;
    return f == 0.0f ? s.afValues[k] : s.afValues[k] + (s.afValues[k + 1] - s.afValues[k]) * f;
}

void BM_Baseline_PlainAnimatorReads(benchmark::State& rxState)
{
    Fixture& rxFixture = Get();
    unsigned int uFrame = 0;
    for (auto _ : rxState)
    {
        ++uFrame;
        float fSum = 0.0f;
        for (PlainAnimator& rxAnimator : rxFixture.xPlain)
            fSum += PlainRead(rxAnimator, uFrame);
        benchmark::DoNotOptimize(fSum);
    }
}
BENCHMARK(BM_Baseline_PlainAnimatorReads);

// The floor: the plain loop's arithmetic over the data as the menu keeps it,
// each animator's state at the animator's own size apart and the keys read
// from the shared sequence records (their vectors and key count), so what
// stays between this row and the animators is the animators' own work.
struct alignas(8) FloorAnimator
{
    PlainAnimator xState;
    Tolva_GUIMenu_Animator_Sequence const* pxRecord;
    // Fills the element up to the size of the menu's animator. The fallback is one byte because an
    // array cannot have zero length.
    unsigned char aucRest[sizeof(Tolva_GUIMenu_Animator) > sizeof(PlainAnimator) + sizeof(void*)
                              ? sizeof(Tolva_GUIMenu_Animator) - sizeof(PlainAnimator) - sizeof(void*)
                              : 1];
};

// Takes the same steps as PlainRead, but reads length, flags, curve and keys from the shared
// record; the plain sequence pointer in the state goes unused. A change to the arithmetic belongs
// in both, or the rows stop being comparable.
float FloorRead(FloorAnimator& rxAnimator, unsigned int uFrame)
{
    PlainAnimator& a = rxAnimator.xState;
    Tolva_GUIMenu_Animator_Sequence const& s = *rxAnimator.pxRecord;
    if (a.uLastFrame != uFrame)
    {
        float fDelta = kfFrameTime;
        if (a.fRemainingDelay > 0.0f)
        {
            if (a.fRemainingDelay > fDelta)
                a.fRemainingDelay -= fDelta, fDelta = 0.0f;
            else
                fDelta -= a.fRemainingDelay, a.fRemainingDelay = 0.0f;
        }
        a.fTime += a.bReverse ? -fDelta * a.fSpeed : fDelta * a.fSpeed;
        a.uLastFrame = uFrame;
    }
    bool const bPingPong = (s.m_uFlags & 0x04) != 0, bCyclic = bPingPong || (s.m_uFlags & 0x01);
    float const fLength = s.m_fLength;
    float const fPeriod = bPingPong ? 2.0f * fLength : fLength;
    float t = a.fTime;
    if (t > fPeriod)
        t = bCyclic && fPeriod != 0.0f ? std::clamp(t - std::trunc(t / fPeriod) * fPeriod, 0.0f, fPeriod) : bCyclic ? 0.0f : fLength;
    else if (t < 0.0f)
        t = bCyclic && fPeriod != 0.0f ? std::clamp(t - (std::trunc(t / fPeriod) - 1.0f) * fPeriod, 0.0f, fPeriod) : 0.0f;
    a.fTime = t;
    if (bPingPong && t > fLength)
        t = std::min(std::max(fPeriod - t, 0.0f), fLength);
    float const p = Eased(fLength != 0.0f ? t / fLength : 0.0f, s.m_uCurve);
    float const* const pfTimes = s.m_xKeyTimes.data();
    // Needs at least one key, as the subtraction is unsigned; the fixture gives each record four.
    unsigned int const uLast = static_cast<unsigned int>(s.m_xKeyTimes.size()) - 1;
    unsigned int k = uLast;
    while (k > 0 && pfTimes[k] > p)
        --k;
    float afValues[2];
    std::memcpy(&afValues[0], s.m_xKeyValues.data() + static_cast<size_t>(k) * 4, 4);
    // The next key is copied only after this test, since for the last key it would lie past the
    // stored values.
    if (k == uLast || !(s.m_uFlags & 0x12))
        return afValues[0];
    std::memcpy(&afValues[1], s.m_xKeyValues.data() + static_cast<size_t>(k + 1) * 4, 4);
    float const fSpan = pfTimes[k + 1] - pfTimes[k];
    float const f = fSpan > 0.0f ? std::clamp((p - pfTimes[k]) / fSpan, 0.0f, 1.0f) : 0.0f;
    return f == 0.0f ? afValues[0] : afValues[0] + (afValues[1] - afValues[0]) * f;
}

void BM_Floor_AnimatorReadsInTheMenuLayout(benchmark::State& rxState)
{
    Fixture& rxFixture = Get();
    // Copied once, from the plain animators as they stand at that moment, including any time a
    // baseline run has already added. From then on the two sets advance separately.
    static std::vector<FloorAnimator> ls_xFloor = [&rxFixture] {
        std::vector<FloorAnimator> xFloor(kuAnimators);
        for (unsigned int a = 0; a < kuAnimators; ++a)
        {
            xFloor[a].xState = rxFixture.xPlain[a];
            xFloor[a].pxRecord = rxFixture.xSequences[a % kuSequences].get();
        }
        return xFloor;
    }();
    unsigned int uFrame = 0;
    for (auto _ : rxState)
    {
        ++uFrame;
        float fSum = 0.0f;
        for (FloorAnimator& rxAnimator : ls_xFloor)
            fSum += FloorRead(rxAnimator, uFrame);
        benchmark::DoNotOptimize(fSum);
    }
}
BENCHMARK(BM_Floor_AnimatorReadsInTheMenuLayout);
} // namespace Bench_MenuAnimators
