/*
 * Runs the inverse kinematics of one animation. Chains sit in a linked list that fixes the solving
 * order, and a hash table beside it serves lookups by hash. UpdateBones advances the root fade,
 * lets the chains read the sampled pose, derives one root offset from their targets, shifts root
 * and chains by it, then solves the active chains back into the tween. That order matters, because
 * the chains capture their bones before the root moves. The lock guards the table; UpdateBones
 * walks the list without it.
 */
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Solver.h"

#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Chain.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Neighbours.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Tolva_Animation_IK_Solver_Local
{
namespace
{
float DefaultScreenSize(Tolva_Animation const&) { return 1e30f; }
unsigned long long DefaultAnimationFlags(Tolva_Animation const&) { return 0; }
void DefaultUpdateAttachments(Tolva_Animation const&) {}
int DefaultFindMarkerRoot(Tolva_Animation const&, unsigned int) { return -1; }
bool DefaultMarkerLocation(Tolva_Animation const&, unsigned int, int, Tolva_Vector_3&, Tolva_Matrix_3x3&) { return false; }
} // namespace
} // namespace Tolva_Animation_IK_Solver_Local

Tolva_Animation_IK_Neighbours const Tolva_Animation_IK_Neighbours::kxDefaults = {
    &Tolva_Animation_IK_Solver_Local::DefaultScreenSize, &Tolva_Animation_IK_Solver_Local::DefaultAnimationFlags,
    &Tolva_Animation_IK_Solver_Local::DefaultUpdateAttachments, &Tolva_Animation_IK_Solver_Local::DefaultFindMarkerRoot,
    &Tolva_Animation_IK_Solver_Local::DefaultMarkerLocation};
// Has to stay defined below kxDefaults: statics of one source file are initialised in order of
// definition, and this one copies the other.
Tolva_Animation_IK_Neighbours Tolva_Animation_IK_Neighbours::s_xInstalled = Tolva_Animation_IK_Neighbours::kxDefaults;

Tolva_Animation_IK_Solver::Tolva_Animation_IK_Solver() : m_xChainTable(8) {}

Tolva_Animation_IK_Solver::~Tolva_Animation_IK_Solver()
{
    Clear();
}

// The solver is allocated here and handed over as a raw pointer, so the caller has to delete it.
Tolva_Animation_IK_Solver* Tolva_Animation_IK_Solver::CreateFromTemplate(unsigned int uTemplateHash, Tolva_Animation* pxAnimation)
{
    Tolva_Animation_IK_Template const* pxTemplate = Tolva_Animation_IK_Template_System::FindTemplate(uTemplateHash);
    if (!pxTemplate)
        return nullptr;
    auto* pxSolver = new Tolva_Animation_IK_Solver;
    pxTemplate->SetupIKSolver(pxSolver, pxAnimation);
    return pxSolver;
}

// Appends at the tail, so chains solve in the order they were added. A chain already in the list
// returns early and keeps its old hash. Hash 0 means no table entry: such a chain is still solved,
// but FindChain cannot reach it.
void Tolva_Animation_IK_Solver::AddChain(Tolva_Animation_IK_Chain& rxChain, unsigned int uHash)
{
    Tolva_Animation_IK_Chain** ppxLast = &m_pxFirstChain;
    for (; *ppxLast; ppxLast = &(*ppxLast)->m_pxNextChain)
        if (*ppxLast == &rxChain)
            return;
    *ppxLast = &rxChain;
    // Ends the list at the new tail; a leftover link would splice foreign chains into it.
    rxChain.SetNextChain(nullptr);
    if (uHash)
    {
        std::unique_lock xLock(m_xTableLock);
        // On a duplicate hash the newer chain takes over the lookup, while the older one stays in
        // the list and is still solved.
        if (Tolva_Animation_IK_Chain** ppxOld = m_xChainTable.Find(uHash))
            *ppxOld = &rxChain;
        else
            m_xChainTable.Insert(uHash, &rxChain);
    }
}

// Unlinks the chain from list and table without deleting it or shutting it down; Clear no longer
// reaches it afterwards.
void Tolva_Animation_IK_Solver::RemoveChain(Tolva_Animation_IK_Chain& rxChain)
{
    for (Tolva_Animation_IK_Chain** ppxChain = &m_pxFirstChain; *ppxChain; ppxChain = &(*ppxChain)->m_pxNextChain)
        if (*ppxChain == &rxChain)
        {
            *ppxChain = rxChain.GetNextChain();
            rxChain.SetNextChain(nullptr);
            // Leaving at once is required: if the tail was removed, *ppxChain is now null and the
            // loop's step would dereference it.
            break;
        }
    std::unique_lock xLock(m_xTableLock);
    for (auto it = m_xChainTable.Begin(); it.IsValid(); it.Next())
        if (it.GetValue() == &rxChain)
        {
            m_xChainTable.Erase(it);
            return;
        }
}

void Tolva_Animation_IK_Solver::RemoveChain(unsigned int uHash)
{
    // FindChain has released its shared lock by the time RemoveChain asks for the exclusive one;
    // holding both on one thread would deadlock.
    if (Tolva_Animation_IK_Chain* pxChain = FindChain(uHash))
        RemoveChain(*pxChain);
}

Tolva_Animation_IK_Chain* Tolva_Animation_IK_Solver::FindChain(unsigned int uHash) const
{
    std::shared_lock xLock(m_xTableLock);
    Tolva_Animation_IK_Chain* const* ppxChain = m_xChainTable.Find(uHash);
    return ppxChain ? *ppxChain : nullptr;
}

// The owner's switch uses its own disable reason, apart from the DISABLE_NO_TARGET that
// UpdateBones sets and lifts. The result tells whether the hash was found, not whether the state
// changed.
bool Tolva_Animation_IK_Solver::SetChainEnabled(unsigned int uHash, bool bEnabled)
{
    Tolva_Animation_IK_Chain* pxChain = FindChain(uHash);
    if (!pxChain)
        return false;
    if (bEnabled)
        pxChain->Enable(false, Tolva_Animation_IK_Chain::DISABLE_BY_OWNER);
    else
        pxChain->Disable(false, Tolva_Animation_IK_Chain::DISABLE_BY_OWNER);
    return true;
}

bool Tolva_Animation_IK_Solver::IsChainActive(unsigned int uHash) const
{
    Tolva_Animation_IK_Chain* pxChain = FindChain(uHash);
    return pxChain && pxChain->IsActive();
}

// A fade-in that interrupts a fade-out continues from the current blend, so the root does not
// jump.
void Tolva_Animation_IK_Solver::EnableRootBoneMovement(float fBlendTime)
{
    m_fRootBlendTime = fBlendTime;
    if (m_eRootState != ROOT_ON)
        m_eRootState = ROOT_FADING_IN;
}

void Tolva_Animation_IK_Solver::DisableRootBoneMovement(float fBlendTime)
{
    m_fRootBlendTime = fBlendTime;
    if (m_eRootState != ROOT_OFF)
        m_eRootState = ROOT_FADING_OUT;
}

void Tolva_Animation_IK_Solver::UpdateRootBoneLerp()
{
    float const fDt = Tolva_Timers::GetGameTime();
    if (m_eRootState == ROOT_FADING_IN)
    {
        // Steps by the share of the blend time that has passed: 0.1 s of a 0.5 s fade adds 0.2. A
        // blend time of zero overshoots to 2.0 on purpose, so that the clamp below completes the
        // fade in the same call.
        m_fRootBlend = m_fRootBlendTime > 0.0f ? m_fRootBlend + fDt / m_fRootBlendTime : 2.0f;
        if (m_fRootBlend > 1.0f)
        {
            m_fRootBlend = 1.0f;
            m_eRootState = ROOT_ON;
        }
    }
    else if (m_eRootState == ROOT_FADING_OUT)
    {
        m_fRootBlend = m_fRootBlendTime > 0.0f ? m_fRootBlend - fDt / m_fRootBlendTime : -1.0f;
        if (m_fRootBlend < 0.0f)
        {
            m_fRootBlend = 0.0f;
            m_eRootState = ROOT_OFF;
        }
    }
}

// Inside the range the need passes unchanged. Beyond it the result shrinks again and reaches 0 at
// twice the limit, so an unreachable target lets the root return instead of holding it at the
// limit. With fMaxDown 1, a need of 1.5 gives 0.5 and a need of 2 gives 0. Positive needs count as
// down.
float Tolva_Animation_IK_Solver::ApplySoftLimit(float fNeed, float fMaxDown, float fMaxUp)
{
    if (fNeed >= -fMaxUp && fNeed <= fMaxDown)
        return fNeed;
    if (fNeed > fMaxDown && fNeed < 2.0f * fMaxDown)
        return 2.0f * fMaxDown - fNeed;
    if (fNeed < -fMaxUp && fNeed > -2.0f * fMaxUp)
        return -2.0f * fMaxUp - fNeed;
    return 0.0f;
}

void Tolva_Animation_IK_Solver::UpdateBones(Tolva_Animation const& rxAnimation, Tolva_Hierarchy_Tween& rxTween)
{
    Tolva_Animation_IK_Neighbours const& rxNeighbours = Tolva_Animation_IK_Neighbours::s_xInstalled;
    // Comes before the early return, so a fade keeps running while the animation is too small on
    // screen to be solved.
    UpdateRootBoneLerp();
    if (rxNeighbours.pfnGetProjectedScreenSize(rxAnimation) < kfMinScreenSize || m_fWeight <= 0.0f)
    {
        // Drops the smoothed offset, so that solving later resumes from an unmoved root.
        m_xRootOffset = Tolva_AVector3();
        return;
    }
    rxNeighbours.pfnUpdateAttachmentLocationsForIK(rxAnimation);
    for (Tolva_Animation_IK_Chain* pxChain = m_pxFirstChain; pxChain; pxChain = pxChain->GetNextChain())
        pxChain->GetBoneDataFromAnim(rxAnimation, rxTween);

    // With an override set, both bounds are equal and the mix below yields exactly that height. At
    // 1e30 or more there is no override and the chains are asked.
    float fLow = m_fRootHeightOverride, fHigh = m_fRootHeightOverride;
    if (m_fRootHeightOverride >= 1e30f)
    {
        // Starts as an inverted range; if it stays inverted, no chain contributed and the need
        // becomes 0.
        fLow = 1e30f;
        fHigh = -1e30f;
        for (Tolva_Animation_IK_Chain* pxChain = m_pxFirstChain; pxChain; pxChain = pxChain->GetNextChain())
        {
            Tolva_AVector3 xTarget;
            if (!pxChain->GetTarget(&xTarget, nullptr, true))
            {
                pxChain->Disable(false, Tolva_Animation_IK_Chain::DISABLE_NO_TARGET);
                continue;
            }
            if (!pxChain->IsActive() || !(pxChain->GetFlags() & Tolva_Animation_IK_Chain::ROOT_MOVEMENT) ||
                !pxChain->GetLastLink())
                continue;
            float const fNeed = xTarget.y - pxChain->GetLastLink()->m_xPosition.y;
            fLow = std::min(fLow, fNeed);
            fHigh = std::max(fHigh, fNeed);
        }
    }
    // No chain asked: nothing to move the root for.
    float fNeed = fLow <= fHigh ? fHigh + (fLow - fHigh) * m_fLowHighMix : 0.0f;
    fNeed = ApplySoftLimit(fNeed, m_fMaxDownRootOffset, m_fMaxUpRootOffset);

    // The second test keeps the smoothing going after the need has vanished, until the old offset
    // has decayed to almost nothing.
    if (std::fabs(fNeed) > 0.01f || m_xRootOffset.MagnitudeSqd() > 1e-10f)
    {
        float const fScale = Tolva_Timers::IsSystemPaused() ? 0.0f : Tolva_Timers::GetGameTimeScale();
        // Share of the remaining distance covered per call. While paused it is 0 and the offset
        // holds still. With factor 0.2 and a steady need of 0.5 at full weight and blend, the
        // offset goes 0, 0.1, 0.18.
        float const fK = std::clamp((m_fMaxUpRootOffset > 0.0f ? 0.1f : 0.2f) * fScale, 0.0f, 1.0f);
        m_xRootOffset = m_xRootOffset * (1.0f - fK) + Tolva_AVector3(0.0f, fNeed * m_fWeight * m_fRootBlend, 0.0f) * fK;
        if (m_xRootOffset.MagnitudeSqd() > 1e-10f && rxTween.GetNumBones() && rxTween.GetBoneData())
        {
            float* pfRoot = rxTween.GetBoneData()[0].m_afPosition;
            pfRoot[0] += m_xRootOffset.x;
            pfRoot[1] += m_xRootOffset.y;
            pfRoot[2] += m_xRootOffset.z;
            auto const& rafRows = rxAnimation.GetModelSpaceTransforms().m_xRoot.m_aafRows;
            // Turns the offset into world space for the chains by the root's three axis rows. The
            // translation row is left out because this is a displacement, not a point.
            Tolva_AVector3 const xWorldOffset = Tolva_AVector3(rafRows[0][0], rafRows[0][1], rafRows[0][2]) * m_xRootOffset.x +
                                                Tolva_AVector3(rafRows[1][0], rafRows[1][1], rafRows[1][2]) * m_xRootOffset.y +
                                                Tolva_AVector3(rafRows[2][0], rafRows[2][1], rafRows[2][2]) * m_xRootOffset.z;
            for (Tolva_Animation_IK_Chain* pxChain = m_pxFirstChain; pxChain; pxChain = pxChain->GetNextChain())
            {
                // Lifts the no-target state, since the last loop queries the targets again after
                // the move.
                pxChain->Enable(false, Tolva_Animation_IK_Chain::DISABLE_NO_TARGET);
                // The chains read their bones before the root moved, so they have to be shifted by
                // the same amount or they would solve from a stale pose.
                pxChain->MoveEverything(xWorldOffset, Tolva_Quat(), Tolva_AVector3());
            }
        }
    }

    for (Tolva_Animation_IK_Chain* pxChain = m_pxFirstChain; pxChain; pxChain = pxChain->GetNextChain())
    {
        if (pxChain->GetTarget(nullptr, nullptr, false) && pxChain->IsActive())
        {
            pxChain->Solve();
            pxChain->PushBoneDataToAnim(rxAnimation, rxTween, m_fWeight);
        }
        else
            pxChain->Disable(false, Tolva_Animation_IK_Chain::DISABLE_NO_TARGET);
    }
}

// Holds the table exclusively until it is empty, so no lookup can return a chain that is being
// deleted. The lock is not recursive: nothing called from this loop may take it again on this
// thread.
void Tolva_Animation_IK_Solver::Clear()
{
    std::unique_lock xLock(m_xTableLock);
    Tolva_Animation_IK_Chain* pxChain = m_pxFirstChain;
    m_pxFirstChain = nullptr;
    while (pxChain)
    {
        // Read before the chain is deleted or its link is cleared.
        Tolva_Animation_IK_Chain* pxNext = pxChain->GetNextChain();
        pxChain->SetNextChain(nullptr);
        if (pxChain->GetFlags() & Tolva_Animation_IK_Chain::FROM_TEMPLATE)
            delete pxChain;
        else
            pxChain->Shutdown();
        pxChain = pxNext;
    }
    m_xChainTable.Clear();
}

// Resets the root offset as well as the chains; weight, limits and fade state keep their values.
void Tolva_Animation_IK_Solver::Shutdown()
{
    m_xRootOffset = Tolva_AVector3();
    Clear();
}
