// The collision-effect system's per-frame work: the frame's reports merged
// into entries, the sliding runs, and the expiry scan.
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Effect.h"
#include "Tolva/Independent/SpecialFX/Tolva_CollisionFX_System.h"

#include <cmath>

namespace
{
// Life of a sliding entry that has no effect yet, counted from its latest report. It bounds how
// long a brief scrape stays in the table.
constexpr float kfCollisionFXRegisterProbeDelay = 2.0f;
// Offset that puts m_fSlideMark later than m_fLastUpdateTime, which RegisterCollision_Sliding
// reads as "the run has ended".
constexpr float kfCollisionFXRegisterSlideRestart = 0.1f;

// Must read the same clock as Tolva_CollisionFX_Entry::UpdateDestroyTime, because
// RegisterCollision tests this value against m_fLastUpdateTime for exact equality.
float CollisionFXRegister_Now()
{
    return Tolva_Timers::GetLocalScaledTime();
}

// The constructor puts the pair into canonical order, so a report naming the two bodies the other
// way round finds the same entry.
Tolva_CollisionFX_Entry CollisionFXRegister_Key(Tolva_Physics_CollisionFX_Report const& rxReport, int iKind)
{
    return Tolva_CollisionFX_Entry(rxReport.uFirstGuid, rxReport.uSecondGuid, iKind, rxReport.iFirstHandle,
                                   rxReport.iSecondHandle);
}
} // namespace

void Tolva_CollisionFX_System::ProcessReports()
{
    Tolva_Physics_CollisionFX_Report_Iterator xIt;
    for (xIt.Start(); xIt.NotFinished(); xIt.Next())
    {
        Tolva_Physics_CollisionFX_Report const& rxReport = *xIt.GetCurrentReport();
        Tolva_Vector_3 const xVelocity(rxReport.velocity.x, rxReport.velocity.y, rxReport.velocity.z);
        Tolva_Vector_3 const xNormal(rxReport.normal.x, rxReport.normal.y, rxReport.normal.z);
        float const fSpeed = std::sqrt(xVelocity.MagnitudeSqd());
        // Not a number compares false everywhere: such a report is skipped here.
        if (!(fSpeed >= s_xParam.m_fMinimumSpeed) || !std::isfinite(fSpeed))
            continue;
        int iKind = Tolva_CollisionFX_Entry::kiKindImpact;
        // With a unit normal the ratio is the cosine of the angle between velocity and normal:
        // velocity (3, 0, 4) against normal (0, 0, 1) gives 4 / 5 = 0.8, which slides only if the
        // threshold is above 0.8. The test on fSpeed avoids dividing by zero, so a report at rest
        // stays an impact.
        if (fSpeed > 0.0f && std::fabs(xNormal.Dot(xVelocity)) / fSpeed < s_xParam.m_fSlidingThreshold)
        {
            // With sliding disabled a grazing contact is dropped, not turned into an impact.
            if (!s_xParam.m_bSlidingEnabled)
                continue;
            iKind = Tolva_CollisionFX_Entry::kiKindSliding;
        }
        RegisterCollision(rxReport, iKind, false);
    }
}

// Decides whether a report refreshes an entry, feeds a sliding run or starts a new effect. Passing
// bSliding sends a contact of another kind down the sliding path while its key keeps that kind.
void Tolva_CollisionFX_System::RegisterCollision(Tolva_Physics_CollisionFX_Report const& rxReport, int iKind,
                                                 bool bSliding)
{
    // CreateAndStart and StartSlidingEffect use the system object without a check of their own and
    // rely on this one.
    if (!s_pxCFXSystem)
        return;
    Tolva_CollisionFX_Entry const xKey = CollisionFXRegister_Key(rxReport, iKind);
    Tolva_CollisionFX_Entry* const pxEntry = FindEntry(xKey);
    float const fNow = CollisionFXRegister_Now();
    bool const bSlidingPath = iKind == Tolva_CollisionFX_Entry::kiKindSliding || bSliding;
    if (pxEntry)
    {
        Tolva_CFX_Effect* const pxEffect = pxEntry->m_pxEffect;
        bool const bOnePerReport = pxEffect && pxEffect->HasFlag(Tolva_CFX_Effect::kuOnePerReport);
        if (pxEntry->m_fLastUpdateTime == fNow && !bOnePerReport)
            return; // this frame's duplicate
        if (bSlidingPath)
        {
            if (s_xParam.m_bSlidingEnabled)
                RegisterCollision_Sliding(xKey, pxEntry, rxReport, iKind);
            return;
        }
        if (!pxEffect)
            return;
        // The flag is read again after Update because bOnePerReport holds its earlier value; an
        // effect that has gained the flag falls through to CreateAndStart.
        if (!bOnePerReport)
        {
            pxEntry->UpdateDestroyTime(pxEffect->GetDestroyDelay());
            pxEffect->Update(rxReport);
            if (!pxEffect->HasFlag(Tolva_CFX_Effect::kuOnePerReport))
                return;
        }
    }
    else if (bSlidingPath)
    {
        if (s_xParam.m_bSlidingEnabled)
            RegisterCollision_Sliding(xKey, nullptr, rxReport, iKind);
        return;
    }
    // Reached by an impact with no entry, and by a one-per-report effect whose key is already in
    // the table and is now added again.
    CreateAndStart(xKey, rxReport, iKind);
}

void Tolva_CollisionFX_System::CreateAndStart(Tolva_CollisionFX_Entry const& rxKey,
                                              Tolva_Physics_CollisionFX_Report const& rxReport, int iKind)
{
    // The effect comes first, so a contact for which none is created leaves no entry behind.
    Tolva_CFX_Effect* pxEffect = s_pxCFXSystem->CreateEffect(rxReport, iKind);
    if (!pxEffect)
        return;
    Tolva_CollisionFX_Entry* const pxEntry = AddEntry(rxKey);
    if (!pxEntry)
    {
        // No entry has taken ownership yet, so the effect must be freed here.
        DeleteEffect(pxEffect);
        return;
    }
    pxEntry->SetEffect(pxEffect);
    pxEntry->UpdateDestroyTime(pxEffect->GetDestroyDelay());
    pxEffect->Start(rxReport);
}

// Sliding needs a contact that lasts. The first report only adds an entry without an effect, and
// later ones start the effect once the run is as long as m_fSlidingStartTime.
void Tolva_CollisionFX_System::RegisterCollision_Sliding(Tolva_CollisionFX_Entry const& rxKey,
                                                         Tolva_CollisionFX_Entry* pxEntry,
                                                         Tolva_Physics_CollisionFX_Report const& rxReport, int iKind)
{
    float const fNow = CollisionFXRegister_Now();
    if (!pxEntry)
    {
        if (Tolva_CollisionFX_Entry* const pxProbe = AddEntry(rxKey))
        {
            pxProbe->UpdateDestroyTime(kfCollisionFXRegisterProbeDelay);
            pxProbe->m_fSlideMark = fNow;
        }
        return;
    }
    // Both times must be read before UpdateDestroyTime, which overwrites m_fLastUpdateTime with
    // the present time.
    float const fOld = pxEntry->m_fLastUpdateTime;
    float const fMark = pxEntry->m_fSlideMark;
    Tolva_CFX_Effect* const pxEffect = pxEntry->m_pxEffect;
    pxEntry->UpdateDestroyTime(pxEffect ? pxEffect->GetDestroyDelay() : kfCollisionFXRegisterProbeDelay);
    if (pxEffect && pxEffect->IsStarted())
    {
        if (fNow >= fOld + s_xParam.m_fSlidingStopTime)
        {
            pxEffect->Stop(false);
            pxEntry->m_fSlideMark = fNow;
        }
        else
        {
            pxEffect->Update(rxReport);
            // Brings the next scan forward to the moment the slide would count as ended; the
            // destroy time alone may lie later.
            LowerNextDestroyTime(fNow + s_xParam.m_fSlidingStopTime);
        }
        return;
    }
    // Example: the last report came at 5.0 and the scan set the mark to 5.1. A report at 5.6 sees
    // 5.1 > 5.0 and moves the mark to 5.6, so with a start time of 0.25 the effect waits until
    // 5.85.
    if (fNow > fOld + s_xParam.m_fSlidingGap || fMark > fOld)
    {
        pxEntry->m_fSlideMark = fNow; // a new run begins
        return;
    }
    if (fNow >= fMark + s_xParam.m_fSlidingStartTime)
        StartSlidingEffect(*pxEntry, rxReport, iKind);
}

void Tolva_CollisionFX_System::StartSlidingEffect(Tolva_CollisionFX_Entry& rxEntry,
                                                  Tolva_Physics_CollisionFX_Report const& rxReport, int iKind)
{
    if (Tolva_CFX_Effect* const pxEffect = rxEntry.m_pxEffect)
    {
        pxEffect->Stop(false);
        pxEffect->Start(rxReport);
        return;
    }
    // If no effect is created the mark is left alone, so the next report of the same run tries
    // again.
    Tolva_CFX_Effect* const pxEffect = s_pxCFXSystem->CreateEffect(rxReport, iKind);
    if (!pxEffect)
        return;
    rxEntry.SetEffect(pxEffect);
    // Lets the expiry scan watch this effect even when the entry's kind is not sliding.
    pxEffect->SetState(Tolva_CFX_Effect::kuCreatedBySliding, true);
    rxEntry.UpdateDestroyTime(pxEffect->GetDestroyDelay());
    pxEffect->Start(rxReport);
}

// Ends a slide whose reports have ceased, a case RegisterCollision_Sliding can't notice since it
// runs only on a report.
void Tolva_CollisionFX_System::UpdateCollision_Sliding(Tolva_CollisionFX_Entry& rxEntry)
{
    Tolva_CFX_Effect* const pxEffect = rxEntry.m_pxEffect;
    if (!pxEffect || !pxEffect->IsStarted())
        return;
    float const fDue = rxEntry.m_fLastUpdateTime + s_xParam.m_fSlidingStopTime;
    if (CollisionFXRegister_Now() >= fDue)
    {
        pxEffect->Stop(false);
        rxEntry.m_fSlideMark = rxEntry.m_fLastUpdateTime + kfCollisionFXRegisterSlideRestart;
    }
    else
        LowerNextDestroyTime(fDue);
}

void Tolva_CollisionFX_System::UpdateDestroyOldEntries()
{
    float const fNow = CollisionFXRegister_Now();
    if (fNow < s_fNextDestroyTime)
        return;
    // Cleared first and then rebuilt from the surviving entries, so the early return above skips
    // frames in which nothing is due.
    s_fNextDestroyTime = kfNoDestroyTime;
    for (uint32_t uRow = 0; uRow < s_xCollisionList.GetNumRows(); ++uRow)
    {
        Tolva_CollisionFX_List::Node* pxNode = s_xCollisionList.GetRow(uRow);
        while (pxNode)
        {
            // Read before the removal below, after which pxNode must not be used.
            Tolva_CollisionFX_List::Node* const pxNext = pxNode->pxNext;
            Tolva_CollisionFX_Entry* const pxEntry = pxNode->pxObject;
            if (pxEntry->m_fDestroyTime <= fNow)
            {
                s_xCollisionList.RemoveNodeFromRow(pxNode, uRow);
                DeleteEntry(pxEntry, false);
            }
            else
            {
                LowerNextDestroyTime(pxEntry->m_fDestroyTime);
                bool const bSlidingEffect =
                    pxEntry->m_pxEffect && pxEntry->m_pxEffect->HasFlag(Tolva_CFX_Effect::kuCreatedBySliding);
                if (pxEntry->m_iKind == Tolva_CollisionFX_Entry::kiKindSliding || bSlidingEffect)
                    UpdateCollision_Sliding(*pxEntry);
            }
            pxNode = pxNext;
        }
    }
}
