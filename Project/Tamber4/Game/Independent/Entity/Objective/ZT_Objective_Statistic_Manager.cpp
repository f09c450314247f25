/*
 * Keeps running values per key for an objective's statistic and its save-away statistic, and
 * decides from the target whether the objective is complete, failed or still open.
 * InitialiseFromBlueprint sets the target and flags, Count adds to one key's entry, Aggregate
 * folds a list into one number and CalculateState compares m_fCurrentValue with the target.
 * CalculateState does not aggregate, so the current value has to be brought up to date before it
 * is called. Once kFrozen is set, Count and Aggregate change nothing.
 */
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_Objective_Statistic_Manager.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"

#include <cmath>

namespace ZT_Objective_Statistic_Manager_Local
{
namespace
{
constexpr unsigned int kuPairBytes = 4 + 4;

bool ReadList(Tolva_RecordReader& rxIn, ZT_Objective_Statistic_Manager::ValueList& rxList)
{
    uint32_t uCount = 0;
    // Checked before the loop: a count of 3 needs 24 bytes left in the stream.
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, kuPairBytes))
        return false;
    for (uint32_t u = 0; u < uCount; ++u)
    {
        uint32_t uKey = 0;
        float fValue = 0.0f;
        // Infinities and NaN are refused as damage, since one NaN would spoil a sum and make the
        // comparison with the target false.
        if (!rxIn.Read(uKey) || !rxIn.Read(fValue) || !std::isfinite(fValue))
            return false;
        rxList.emplace_back(uKey, fValue);
    }
    return true;
}

void WriteList(Tolva_Chunk_Stream& rxStream, ZT_Objective_Statistic_Manager::ValueList const& rxList)
{
    rxStream << static_cast<uint32_t>(rxList.size());
    for (auto const& rxEntry : rxList)
        rxStream << rxEntry.first << rxEntry.second;
}
} // namespace
} // namespace ZT_Objective_Statistic_Manager_Local

void ZT_Objective_Statistic_Manager::InitialiseFromBlueprint(Tolva_Blueprint const* pxBlueprint)
{
    if (!pxBlueprint)
        return;
    m_uStatisticHash = pxBlueprint->GetParameterAsHash(kuParamStatistic, 0);
    m_uSaveawayStatisticHash = pxBlueprint->GetParameterAsHash(kuParamSaveawayStatistic, 0);
    // The choice between the two targets is made once, here; a change of campaign mode afterwards
    // does not alter the target.
    m_fTargetValue = pxBlueprint->GetParameterAsFloat(ZT_Settings::IsCampaignCoop() ? kuParamTargetCoop : kuParamTarget, 0.0f);
    m_cDisplayType = static_cast<int8_t>(pxBlueprint->GetParameterAsInt(kuParamDisplayType, 4));
    // Clearing all flags also lifts kFrozen, so a manager set up again counts again. With a null
    // blueprint the method has already returned and everything is kept.
    m_ucFlags = 0;
    SetFlag(kSucceedOnTarget, pxBlueprint->GetParameterAsBool(kuParamSucceedOnTarget, false));
    SetFlag(kSumValues, pxBlueprint->GetParameterAsBool(kuParamSumValues, false));
    SetFlag(kResolveOnTarget, pxBlueprint->GetParameterAsBool(kuParamResolveOnTarget, false));
    SetFlag(kCountWhenFailed, pxBlueprint->GetParameterAsBool(kuParamCountWhenFailed, true));
    SetFlag(kCountWhenComplete, pxBlueprint->GetParameterAsBool(kuParamCountWhenComplete, true));
    SetFlag(kHasSaveawayStatistic, m_uSaveawayStatisticHash != 0);
}

void ZT_Objective_Statistic_Manager::Aggregate(ValueList const& rxList, float& rfValue) const
{
    // An empty list or a frozen manager leaves rfValue at its previous value; it is not set to
    // zero.
    if (rxList.empty() || HasFlag(kFrozen))
        return;
    bool const bSum = HasFlag(kSumValues);
    // Entries of 3 and 5 give 8 with kSumValues, otherwise the larger one, 5.
    float fResult = bSum ? 0.0f : kfNoValue;
    for (auto const& rxEntry : rxList)
        fResult = bSum ? fResult + rxEntry.second : std::fmax(fResult, rxEntry.second);
    rfValue = fResult;
}

void ZT_Objective_Statistic_Manager::Count(ValueList& rxList, float fValue, uint32_t uKey, unsigned int uState) const
{
    // Whether a contribution still counts after completion or failure is up to the blueprint; both
    // flags default to true there.
    if ((uState == TOLVA_OBJECTIVE_STATE_COMPLETE && !HasFlag(kCountWhenComplete)) ||
        (uState == TOLVA_OBJECTIVE_STATE_FAILED && !HasFlag(kCountWhenFailed)) || HasFlag(kFrozen))
        return;
    // Each key keeps a single entry: 2 and then 3 for the same key leave one entry of 5, while a
    // new key is appended.
    for (auto& rxEntry : rxList)
    {
        if (rxEntry.first == uKey)
        {
            rxEntry.second += fValue;
            return;
        }
    }
    rxList.emplace_back(uKey, fValue);
}

unsigned int ZT_Objective_Statistic_Manager::CalculateState(bool bFinal)
{
    bool const bSucceed = HasFlag(kSucceedOnTarget);
    // Without kResolveOnTarget the target is looked at only in the final call, so reaching it
    // early changes nothing.
    if (!bFinal && !HasFlag(kResolveOnTarget))
        return TOLVA_OBJECTIVE_STATE_READY;
    if (m_xCurrentValues.empty())
        return kuNoDecision;
    // Reaching the target exactly is enough. With target 10 and value 10 the result is complete
    // under kSucceedOnTarget and failed without it, where the aim is to stay below.
    if (m_fCurrentValue >= m_fTargetValue)
        return bSucceed ? TOLVA_OBJECTIVE_STATE_COMPLETE : TOLVA_OBJECTIVE_STATE_FAILED;
    if (!bFinal)
        return TOLVA_OBJECTIVE_STATE_READY;
    // Only a final call that falls short of the target gets here. Freezing keeps later counts from
    // changing the values behind this result.
    SetFlag(kFrozen, true);
    return bSucceed ? TOLVA_OBJECTIVE_STATE_FAILED : TOLVA_OBJECTIVE_STATE_COMPLETE;
}

bool ZT_Objective_Statistic_Manager::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_Objective_Statistic_Manager_Local;
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion) || !ReadList(xIn, m_xCurrentValues))
        return false;
    // Version 0 records end after the current values, so the save-away list is then left as it is.
    return uVersion < 1 || ReadList(xIn, m_xSaveawayValues);
}

void ZT_Objective_Statistic_Manager::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Only the two lists are saved. The target, the flags and the aggregated values are not in the
    // record and have to be set up again after loading.
    rxStream << kuRecordVersion;
    ZT_Objective_Statistic_Manager_Local::WriteList(rxStream, m_xCurrentValues);
    ZT_Objective_Statistic_Manager_Local::WriteList(rxStream, m_xSaveawayValues);
}
