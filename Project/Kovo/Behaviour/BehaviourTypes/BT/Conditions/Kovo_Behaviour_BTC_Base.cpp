/*
 * Decides whether a behaviour tree condition holds and turns the answer into the node's failed and
 * finished bits. CanRun, Activate and Update all ask through CheckCached, which reuses the last
 * answer until the check period has passed and otherwise evaluates again and stamps the clock. The
 * period comes from the parameter record. Saving stores the last check as an age, which loading
 * later turns back into a clock time. The combining nodes ask their children through the same
 * cache, so a child may answer from an earlier check.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Base.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Base.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"

#include <cmath>

void Kovo_Behaviour_BTC_Base::HandleParams(Kovo_BehaviourParams const* pxParams)
{
    Kovo_Behaviour_BT_Base::HandleParams(pxParams);
    // Forgotten before the type test, so a null record or one of another type drops the old period
    // too; the keep-running switch then stays as it was.
    m_bPeriodCached = false;
    if (pxParams && pxParams->IsBaseOrDerivativeOf(Kovo_BehaviourParams_BTC_Base::kuTypeID))
        m_bKeepRunning = static_cast<Kovo_BehaviourParams_BTC_Base const*>(pxParams)->GetKeepRunning();
}

// A literal period (or none) is kept once read: every check asks for it.
// The record changes only through HandleParams and loading, which forget it.
float Kovo_Behaviour_BTC_Base::ResolveConditionCheckPeriod() const
{
    Kovo_BehaviourParams const* pxParams = GetParams();
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(Kovo_BehaviourParams_BTC_Base::kuTypeID))
    {
        // A record of another type settles the period at -1. With no record nothing is kept, so
        // one found later is still read.
        m_bPeriodCached = pxParams != nullptr;
        m_fLiteralPeriod = -1.0f;
        return -1.0f;
    }
    Kovo_MetaValue const& rxPeriod = static_cast<Kovo_BehaviourParams_BTC_Base const*>(pxParams)->GetCheckPeriod();
    Tolva_Any_Type xValue;
    if (!rxPeriod.ResolveToValue(*this, xValue, Tolva_Any_Type()))
        return -1.0f;
    float const* pfPeriod = xValue.GetValuePointer<float>();
    float const fPeriod = pfPeriod ? *pfPeriod : -1.0f;
    // A literal without properties gives the same value at each check; other periods are resolved
    // again per call.
    if (rxPeriod.GetMetaType() == Kovo_MetaValue::kuLiteral && rxPeriod.GetNumProperties() == 0)
    {
        m_bPeriodCached = true;
        m_fLiteralPeriod = fPeriod;
    }
    return fPeriod;
}

bool Kovo_Behaviour_BTC_Base::DoCheckCondition(ConditionCheckContext uContext)
{
    // With a period of 0.5 and a last check at 10.0, a call at 10.4 returns the stored answer and
    // one at 10.6 checks again.
    if (!CanCheckCondition())
        return m_bLastResult;
    m_bLastResult = CheckCondition(uContext);
    OnConditionChecked();
    return m_bLastResult;
}

Kovo_Behaviour::CanRunResult Kovo_Behaviour_BTC_Base::CanRun()
{
    return CheckCached(*this, 0) ? CANRUN_PASS : CANRUN_NO;
}

bool Kovo_Behaviour_BTC_Base::Activate()
{
    if (!Kovo_Behaviour_BT_Base::Activate())
        return false;
    if (IsUnderCondition())
        return true;
    // With a period of 0, a check made by CanRun at the same clock time is reused here. A failing
    // check still returns true below: the failure travels in the failed bit.
    bool const bHolds = CheckCached(*this, 1);
    SetFailed(!bHolds);
    SetFinished(m_bKeepRunning ? !bHolds : true);
    return true;
}

void Kovo_Behaviour_BTC_Base::Update(float)
{
    if (IsUnderCondition())
        return;
    bool const bHolds = CheckCached(*this, 2);
    SetFailed(!bHolds);
    SetFinished(!bHolds);
}

bool Kovo_Behaviour_BTC_Base::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    if (uVersion > kuRecordVersion)
        return true;
    if (!Kovo_Behaviour_BT_Base::ReadFromChunkStream(rxStream))
        return false;
    // The loaded node finds its record again by tree and ID: the period
    // kept from the record it had before is no longer its own.
    m_bPeriodCached = false;
    Tolva_RecordReader xIn(rxStream);
    bool bKeep = false, bLast = false;
    float fValue = 0.0f;
    xIn.ReadBool(bKeep);
    xIn.ReadBool(bLast);
    // Both oldest layouts have one extra field between the two switches and the time: four bytes
    // in version 0, a meta value in version 1.
    if (uVersion == 0)
        xIn.Skip(4);
    else if (uVersion == 1)
    {
        Kovo_MetaValue xDropped;
        if (xIn.IsOk() && !xDropped.ReadFromRecord(xIn))
            return false;
    }
    xIn.Read(fValue);
    if (!xIn.IsOk())
        return false;
    // A time that is no number would keep the node from ever checking again.
    if (uVersion != 2 && !std::isfinite(fValue))
    {
        Tolva_CommandConsole::Printf("Condition node record: its last check time is not a number; refused");
        return false;
    }
    m_bKeepRunning = bKeep;
    m_bLastResult = bLast;
    // Version 3 stores an age: 2.5 becomes -2.5 here and, placed at clock 100, 97.5. Versions 0
    // and 1 hold a clock time, taken as it is; the value of version 2 is dropped for 0.
    m_fLastCheckTime = uVersion == 3 ? -fValue : uVersion == 2 ? 0.0f : fValue;
    m_bLastCheckRelative = uVersion == 3;
    if (Tolva_LoadAndSave::s_bLoadingFromBuffer)
        PlaceLastCheckTime();
    return true;
}

void Kovo_Behaviour_BTC_Base::PlaceLastCheckTime()
{
    // A restore places the time as it is read; the flag keeps a later post-load step from adding
    // the clock a second time.
    if (!m_bLastCheckRelative)
        return;
    m_fLastCheckTime += Tolva_Timers::GetLocalScaledTime();
    m_bLastCheckRelative = false;
}

void Kovo_Behaviour_BTC_Base::PostLoadInitialise()
{
    Kovo_Behaviour_BT_Base::PostLoadInitialise();
    PlaceLastCheckTime();
}

void Kovo_Behaviour_BTC_Base::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Kovo_Behaviour_BT_Base::WriteToChunkStream(rxStream);
    // A time not yet placed is a negated age, so -2.5 is written as 2.5 without asking the clock.
    float const fSince = m_bLastCheckRelative ? -m_fLastCheckTime : Tolva_Timers::GetLocalScaledTime() - m_fLastCheckTime;
    rxStream << m_bKeepRunning << m_bLastResult << fSince;
}

bool Kovo_Behaviour_BTC_Simple::Activate()
{
    if (!Kovo_Behaviour_BTC_Base::Activate())
        return false;
    if (GetTypeID() != 908)
        return true;
    // AND: the children start in order; one that refuses or fails at once
    // ends the activation, one that finishes at once finishes this node.
    for (Kovo_Behaviour* pxChild = GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling())
    {
        if (!pxChild->Activate())
            return false;
        if (pxChild->HasFailed())
        {
            SetFailed(true);
            return false;
        }
        if (pxChild->IsFinished())
        {
            SetFinished(true);
            return true;
        }
    }
    return true;
}

bool Kovo_Behaviour_BTC_Simple::EvaluateChildren(ConditionCheckContext uContext)
{
    switch (GetTypeID())
    {
    case 915:
    {
        Kovo_Behaviour* pxChild = GetFirstChild();
        if (!pxChild || !pxChild->IsBaseOrDerivativeOf(kuTypeID))
            return false;
        return !CheckCached(*static_cast<Kovo_Behaviour_BTC_Base*>(pxChild), uContext);
    }
    case 908:
    case 909:
    {
        bool const bAnd = GetTypeID() == 908;
        // Without this test an AND with no children would skip the loop and return true.
        if (!GetFirstChild())
            return false;
        for (Kovo_Behaviour* pxChild = GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling())
        {
            bool bHolds = false;
            if (pxChild->IsSimpleCondition())
                bHolds = CheckSimple(static_cast<Kovo_Behaviour_BTC_Base&>(*pxChild), uContext);
            else if (pxChild->IsBaseOrDerivativeOf(kuTypeID))
                bHolds = static_cast<Kovo_Behaviour_BTC_Base*>(pxChild)->DoCheckCondition(uContext);
            else
                continue;
            // Children after the deciding one are not asked and keep their old answer and check
            // time.
            if (bAnd && !bHolds)
                return false;
            if (!bAnd && bHolds)
                return true;
        }
        // No child decided: AND holds and OR does not. Children that are not conditions were
        // passed over, so an AND with only such children holds.
        return bAnd;
    }
    default:
        return false;
    }
}
