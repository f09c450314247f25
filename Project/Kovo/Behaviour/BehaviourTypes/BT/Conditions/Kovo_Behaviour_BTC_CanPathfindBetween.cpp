/*
 * Tells whether a path exists between two positions by running a whole search inside the check.
 * The constructor borrows a functor from the brain that serves only as a permit: CheckCondition
 * fails without it, and Deactivate or the destructor gives it back. The check resolves both
 * positions, searches with local objects and keeps the outcome in members that are saved with the
 * node. The answer goes through the base class's cache, so the check period limits how often a
 * search runs.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_CanPathfindBetween.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Queries.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <algorithm>

namespace Kovo_Behaviour_BTC_CanPathfindBetween_Local
{
namespace
{
// The output is written only on success; a value of any type other than a 3-vector counts as
// unresolved.
bool ResolvePosition(Kovo_MetaValue const& rxMeta, Kovo_Behaviour const& rxNode, Tolva_Vector_3& rxOut)
{
    Tolva_Any_Type xValue;
    if (!rxMeta.ResolveToValue(rxNode, xValue, Tolva_Any_Type()))
        return false;
    Tolva_Vector_3 const* pxValue = xValue.GetValuePointer<Tolva_Vector_3>();
    if (!pxValue)
        return false;
    rxOut = *pxValue;
    return true;
}
} // namespace
} // namespace Kovo_Behaviour_BTC_CanPathfindBetween_Local

Kovo_Behaviour_BTC_CanPathfindBetween::Kovo_Behaviour_BTC_CanPathfindBetween(Kovo_Brain& rxBrain)
    : Kovo_Behaviour_BTC_Base(kuTypeID, rxBrain),
      m_fWaitTime(rxBrain.GetRandomGenerator().GetUnitFloat()),
      m_pxFunctor(rxBrain.CreateNavigationFunctor(kiFunctorType))
{
}

Kovo_Behaviour_BTC_CanPathfindBetween::~Kovo_Behaviour_BTC_CanPathfindBetween()
{
    ReleaseFunctor();
}

void Kovo_Behaviour_BTC_CanPathfindBetween::ReleaseFunctor()
{
    if (!m_pxFunctor)
        return;
    GetBrain().DestroyNavigationFunctor(m_pxFunctor);
    // Clearing the pointer lets the destructor follow Deactivate without giving the functor back
    // twice.
    m_pxFunctor = nullptr;
}

void Kovo_Behaviour_BTC_CanPathfindBetween::Deactivate()
{
    ReleaseFunctor();
    Kovo_Behaviour_BTC_Base::Deactivate();
}

void Kovo_Behaviour_BTC_CanPathfindBetween::ResetWaitTime()
{
    // Spread the retries of many nodes failing together over the period.
    float const fPeriod = std::max(GetConditionCheckPeriod(), 1.0f);
    float const fR1 = GetRandomGenerator().GetUnitFloat();
    float const fR2 = GetRandomGenerator().GetUnitFloat();
    // The result lies between 0 and 1.1 periods, where a period below 1 counts as 1. A period of 4
    // with fR1 = 0.5 and fR2 = 0.25 gives 0.25 * 4 * 1.0 = 1 s.
    m_fWaitTime = fR2 * fPeriod * (0.9f + 0.2f * fR1);
}

bool Kovo_Behaviour_BTC_CanPathfindBetween::CheckCondition(ConditionCheckContext)
{
    using Kovo_Behaviour_BTC_CanPathfindBetween_Local::ResolvePosition;
    // The node's own functor only says the check may run; the search itself
    // uses a local one so that it leaves nothing behind between checks.
    if (!m_pxFunctor)
        return false;
    Tolva_Navigation::FromToPathFindFunctor xSearch;
    Tolva_Navigation::Path xPath;
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_CanPathfindBetween>();
    Tolva_Vector_3 xFrom, xTo;
    bool bSetUp = false;
    if (pxRecord)
    {
        if (ResolvePosition(pxRecord->m_xFromPosition, *this, xFrom) &&
            ResolvePosition(pxRecord->m_xToPosition, *this, xTo))
        {
            xSearch.SetTestParams(GetBrain().GetTestParams().Clone());
            xSearch.SetAPParams(GetBrain().GetAPParams().Clone());
            // The ends need not be on the graph: the search then fails.
            xSearch.SetFromToPos(xFrom, xTo);
            xSearch.SetOutputPath(&xPath);
            bSetUp = true;
        }
        else
            ResetWaitTime();
    }
    // Without a setup only the found flag is cleared; the searched flag and the generation still
    // describe the last search that ran.
    if (bSetUp)
    {
        m_bSearched = true;
        m_bPathFound = xSearch.Search() == Tolva_Navigation::kiStatusDone && xPath.GetHead() != nullptr;
        m_uConnectionGeneration = xSearch.GetConnectionGeneration();
    }
    else
        m_bPathFound = false;
    xPath.Clear();
    return m_bPathFound;
}

bool Kovo_Behaviour_BTC_CanPathfindBetween::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    if (uVersion > kuSaveVersion)
        return true;
    if (!Kovo_Behaviour_BTC_Base::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // The two dropped values sit between the condition record and the wait time, so they must be
    // read to reach the fields behind them.
    if (uVersion < 2)
    {
        Kovo_MetaValue xDropped;
        if (!xDropped.ReadFromRecord(xIn) || !xDropped.ReadFromRecord(xIn))
            return false;
    }
    float fWait = 0.0f;
    unsigned int uGeneration = 0;
    bool bSearched = false, bFound = false;
    xIn.Read(fWait);
    if (uVersion >= 1)
        xIn.Read(uGeneration);
    xIn.ReadBool(bSearched);
    xIn.ReadBool(bFound);
    if (!xIn.IsOk())
        return false;
    // Assigned only once all fields have been read: a short record leaves these four members
    // alone, though the base class has already taken its part.
    m_fWaitTime = fWait;
    m_uConnectionGeneration = uGeneration;
    m_bSearched = bSearched;
    m_bPathFound = bFound;
    // The negated comparison also catches a wait time that is not a number. On a running node 0 is
    // replaced by a new draw, while 0.4 stays.
    if (IsActive() && !IsPaused() && !(m_fWaitTime > 0.0f))
        m_fWaitTime = GetRandomGenerator().GetUnitFloat();
    return true;
}

void Kovo_Behaviour_BTC_CanPathfindBetween::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuSaveVersion;
    Kovo_Behaviour_BTC_Base::WriteToChunkStream(rxStream);
    // The order must match the reads in ReadFromChunkStream. The functor is not saved; a loaded
    // node depends on the one its constructor took.
    rxStream << m_fWaitTime << m_uConnectionGeneration << m_bSearched << m_bPathFound;
}
