#pragma once
// ZT_Objective_Statistic_Manager: the statistics of one challenge objective.
// Each player's machine reports what its statistic grew by since its last
// report; the manager keeps a running total per player (keyed by the
// player's index in the lobby), and folds the totals into one value, the sum
// over players or the largest, which the objective compares with its target.
// A second, save-away statistic is kept the same way when the blueprint
// names one.
//
// Blueprint (the objective's): statistic 0xA1541074 and save-away statistic
// 0x6F670156 (hashes), target 0xD0E8AA2A in the co-operative campaign, else
// 0x6F62F742, display type 0x2C196025 (int, kept in 8 bits) and the flags
// below.
//
// Record (version 1): u32 version, u32 count and that many (u32 key, float
// value) pairs appended to the current list, then (version 1 on) the same
// for the save-away list. Counts past the bytes left and values that are not
// finite numbers are damage.
//
// Threads: main thread.
#include <cstdint>
#include <utility>
#include <vector>

class Tolva_Blueprint;
class Tolva_Chunk_Stream;

class ZT_Objective_Statistic_Manager
{
public:
    static constexpr unsigned int kuRecordVersion = 1;
    // The decision's "no decision": the objective is left as it is.
    static constexpr unsigned int kuNoDecision = 5;
    static constexpr float kfNoValue = -1.0e30f;

    static constexpr unsigned int kuParamStatistic = 0xA1541074u;
    static constexpr unsigned int kuParamSaveawayStatistic = 0x6F670156u;
    static constexpr unsigned int kuParamTargetCoop = 0xD0E8AA2Au;
    static constexpr unsigned int kuParamTarget = 0x6F62F742u;
    static constexpr unsigned int kuParamDisplayType = 0x2C196025u;
    static constexpr unsigned int kuParamSucceedOnTarget = 0xC58AD263u;
    static constexpr unsigned int kuParamSumValues = 0x3B7E7D9Eu;
    static constexpr unsigned int kuParamResolveOnTarget = 0xEE7FA50Eu;
    static constexpr unsigned int kuParamCountWhenFailed = 0x90A5038Du;
    static constexpr unsigned int kuParamCountWhenComplete = 0x14CD2EF9u;

    enum Flag : uint8_t
    {
        kSucceedOnTarget = 1u << 0,   // reaching the target completes (clear: fails)
        kSumValues = 1u << 1,         // the aggregate is the sum (clear: the maximum)
        kResolveOnTarget = 1u << 2,   // decided as soon as the target is reached
        kCountWhenFailed = 1u << 3,   // reports still count while failed
        kCountWhenComplete = 1u << 4, // reports still count while complete
        kFrozen = 1u << 5,            // decided by the end of the game: nothing more counts
        kHasSaveawayStatistic = 1u << 6,
    };

    typedef std::vector<std::pair<uint32_t, float>> ValueList;

    // Nothing for a null blueprint.
    void InitialiseFromBlueprint(Tolva_Blueprint const* pxBlueprint);
    void UpdateCurrentValue() { Aggregate(m_xCurrentValues, m_fCurrentValue); }
    void UpdateSaveawayValue() { Aggregate(m_xSaveawayValues, m_fSaveawayValue); }
    // 1 (ready) while undecided, 2 complete, 3 failed, kuNoDecision without
    // reports; a final decision short of the target freezes the statistics.
    unsigned int CalculateState(bool bFinal);
    // One player's increment, counted unless the objective's state says not.
    void UpdateStatsValues(float fValue, uint32_t uKey, unsigned int uState) { Count(m_xCurrentValues, fValue, uKey, uState); }
    void UpdateSaveawayValues(float fValue, uint32_t uKey, unsigned int uState) { Count(m_xSaveawayValues, fValue, uKey, uState); }
    // False (lists as read so far) when the record is cut short or damaged.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    bool HasFlag(Flag eFlag) const { return (m_ucFlags & eFlag) != 0; }
    void SetFlag(Flag eFlag, bool bSet) { m_ucFlags = static_cast<uint8_t>(bSet ? m_ucFlags | eFlag : m_ucFlags & ~eFlag); }
    uint8_t GetFlags() const { return m_ucFlags; }
    uint32_t GetStatisticHash() const { return m_uStatisticHash; }
    uint32_t GetSaveawayStatisticHash() const { return m_uSaveawayStatisticHash; }
    float GetCurrentValue() const { return m_fCurrentValue; }
    float GetSaveawayValue() const { return m_fSaveawayValue; }
    float GetTargetValue() const { return m_fTargetValue; }
    void SetTargetValue(float fTarget) { m_fTargetValue = fTarget; }
    int8_t GetDisplayType() const { return m_cDisplayType; }
    ValueList const& GetCurrentValues() const { return m_xCurrentValues; }
    ValueList const& GetSaveawayValues() const { return m_xSaveawayValues; }

private:
    void Aggregate(ValueList const& rxList, float& rfValue) const;
    void Count(ValueList& rxList, float fValue, uint32_t uKey, unsigned int uState) const;

    ValueList m_xCurrentValues;
    ValueList m_xSaveawayValues;
    uint32_t m_uStatisticHash = 0;
    uint32_t m_uSaveawayStatisticHash = 0;
    float m_fCurrentValue = 0.0f;
    float m_fSaveawayValue = 0.0f;
    float m_fTargetValue = 1.0f;
    uint8_t m_ucFlags = kCountWhenFailed | kCountWhenComplete;
    int8_t m_cDisplayType = 4;
};
