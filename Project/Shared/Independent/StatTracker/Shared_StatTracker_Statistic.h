#pragma once
// One statistic of the statistics store: its values per scope
// (Shared_StatTracker_Statistic) and the whole of one statistic with the
// caches built from its blueprint (Shared_StatTracker_StatisticManager).
//
// Record operations (ESTATTRACKING_TYPE) merge an incoming value v into a
// stored one o: add (o + v), maximum, minimum, replace, none (nothing is
// recorded) and increment (o + 1, v ignored). Bools, unsigned values and
// texts are replaced by v under every operation but none; a stored value of
// another type than v becomes a copy of v. The first record into a value
// that has none stores v itself.
//
// Threads: main thread only.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_AttributeTable.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

enum ESTATTRACKING_VALUETYPE : int
{
    ESTATTRACKING_VALUETYPE_CURRENT = 0,
    ESTATTRACKING_VALUETYPE_LEVEL = 1,
    ESTATTRACKING_VALUETYPE_TOTAL = 2,
    ESTATTRACKING_VALUETYPE_ANYLEVEL = 3,
};

enum ESTATTRACKING_TYPE : int
{
    ESTATTRACKING_TYPE_ADD = 0,
    ESTATTRACKING_TYPE_MAXIMUM = 1,
    ESTATTRACKING_TYPE_MINIMUM = 2,
    ESTATTRACKING_TYPE_REPLACE = 3,
    ESTATTRACKING_TYPE_NONE = 4,
    ESTATTRACKING_TYPE_INCREMENT = 5,
};

enum ESTATTRACKING_COMPARISON : int
{
    ESTATTRACKING_COMPARISON_EQUAL = 0,
    ESTATTRACKING_COMPARISON_NOT_EQUAL = 1,
    ESTATTRACKING_COMPARISON_LESS = 2,
    ESTATTRACKING_COMPARISON_GREATER = 3,
    ESTATTRACKING_COMPARISON_LESS_OR_EQUAL = 4,
    ESTATTRACKING_COMPARISON_GREATER_OR_EQUAL = 5,
    ESTATTRACKING_COMPARISON_MULTIPLE_OF = 6,
};

class Shared_StatTracker_Statistic
{
public:
    // Per-attribute values by the bag's hash (first key XOR second key).
    typedef Shared_StatTracker_AttributeTable AttributeTable;

    Shared_StatTracker_Statistic(unsigned int uStatHash = 0,
                                 ESTATTRACKING_VALUETYPE eScope = ESTATTRACKING_VALUETYPE_CURRENT)
        : m_uStatHash(uStatHash), m_eScope(eScope)
    {
    }

    // Merges xValue into the value; nothing for operation none.
    void RecordStat(Tolva_Value const& xValue, int iOperation);
    // The same for the value stored under the bag (inserted when absent).
    void RecordStat(Tolva_Value const& xValue, int iOperation, Shared_StatTracker_EventAttributeData const& xBag);
    // The source's value (when it has one), then each of its per-attribute values.
    void RecordStat(Shared_StatTracker_Statistic const& xSource, int iOperation);
    // With bOnlyIfChanged a value equal to the baseline only refreshes the baseline.
    void Reset(Tolva_Value const& xDefault, bool bHasDefault, bool bOnlyIfChanged);
    void Set(Tolva_Value const& xValue);

    // Null when there is no value.
    Tolva_Value const* GetValue() const { return m_bHasValue ? &m_xValue : nullptr; }
    Tolva_Value const* GetValue(Shared_StatTracker_EventAttributeData const& xBag) const;
    Tolva_Value const& GetStoredValue() const { return m_xValue; }
    bool HasValue() const { return m_bHasValue; }
    bool GetViewed() const { return m_bViewed; }
    void SetViewed(bool bViewed) { m_bViewed = bViewed; }
    AttributeTable const& GetAttributeValues() const { return m_xAttributeValues; }
    unsigned int GetStatHash() const { return m_uStatHash; }
    ESTATTRACKING_VALUETYPE GetScope() const { return m_eScope; }

    // Defined by the game; called after every record.
    static void Project_StatisticChanged(unsigned int uStatHash, Tolva_Value const& xOld, Tolva_Value const& xNew);
    static void Project_StatisticChanged(unsigned int uStatHash, Tolva_Value const& xOld, Tolva_Value const& xNew,
                                         Shared_StatTracker_EventAttributeData const& xBag);
    // During a Project_StatisticChanged call: the scope of the value that
    // changed (current, level, total, any level).
    static int GetChangingScope() { return s_iChangingScope; }

    // Record version 3 (hash, scope, has value, viewed, value, baseline,
    // per-attribute values); versions 0 to 2 read. False for a newer version
    // or damaged bytes.
    static constexpr unsigned int kuRecordVersion = 3;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);

    // The value operators: equal, less and greater hold only for values of
    // one type (texts by their characters, bools false before true).
    static bool IsEqual(Tolva_Value const& a, Tolva_Value const& b);
    static bool IsLess(Tolva_Value const& a, Tolva_Value const& b);
    static bool IsGreater(Tolva_Value const& a, Tolva_Value const& b);

    // o merged with v by the operation.
    static void Merge(Tolva_Value& rxStored, Tolva_Value const& xIncoming, int iOperation);
    // rxOut becomes xOld merged with xIncoming (an operation other than none).
    static void MergeFrom(Tolva_Value& rxOut, Tolva_Value const& xOld, Tolva_Value const& xIncoming, int iOperation);

private:
    void NotifyChanged(Tolva_Value const& xOld, Tolva_Value const& xNew) const;
    void NotifyChanged(Tolva_Value const& xOld, Tolva_Value const& xNew,
                       Shared_StatTracker_EventAttributeData const& xBag) const;

    static inline int s_iChangingScope = ESTATTRACKING_VALUETYPE_CURRENT;
    unsigned int m_uStatHash;
    ESTATTRACKING_VALUETYPE m_eScope;
    bool m_bHasValue = false;
    bool m_bViewed = false;
    Tolva_Value m_xValue;
    AttributeTable m_xAttributeValues; // before the baseline: records read its start with the value
    Tolva_Value m_xBaseline;
};

class Shared_StatTracker_StatisticManager
{
public:
    struct Cache_Reset
    {
        bool m_bOnlyIfChanged = false;
        bool m_bCurrent = false;
        bool m_bLevel = false;
        bool m_bAnyLevel = false;
        bool m_bTotal = false;
    };
    struct Cache_AttributeLimit
    {
        unsigned int m_uAttributeID;
        Tolva_Value m_xLimit; // a copy: the blueprint may be reloaded while the cache lives
        int m_iComparison;
    };

    // Reads DefaultValue and Locked from the statistic's blueprint.
    explicit Shared_StatTracker_StatisticManager(unsigned int uStatHash);

    // The defining blueprint (type "stats", the statistic's hash); null when gone.
    Tolva_Blueprint const* GetBlueprint() const;
    void UpdateCache();
    bool IsCacheBuilt() const { return m_bCacheBuilt; }

    // The statistic's reaction to an event; true when it reacted.
    bool HandleEvent(unsigned int uEvent, Tolva_Value const& xValue, Shared_StatTracker_EventAttributeData const& xBag);
    bool HandleEvent(unsigned int uEvent, Tolva_Value const& xValue);
    // Whether the first attribute limit lets the event into the queue.
    bool CheckInitialLimitByAttribute(Shared_StatTracker_EventAttributeData const& xBag) const;

    // Record version 2: hash, total, levels, any level, locked. The current
    // record (version 2): current, locked. Older versions read; a newer one
    // or damaged bytes give false.
    static constexpr unsigned int kuRecordVersion = 2;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteCurrentToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadCurrentFromChunkStream(Tolva_Chunk_Stream& rxStream);

    // Raises the rewards event of every Achievement.ID entry whose condition
    // holds (Achievement.Type scope, default total; Achievement.Comparison,
    // default greater; Achievement.Level, default the current level).
    void CheckAchievements();
    // One of the statistic's values (ESTATTRACKING_COMPARISON) against xValue;
    // false without a value.
    bool CompareAttribute(int iScope, int iComparison, Tolva_Value const& xValue, unsigned int uLevel);

    void EndLevel(unsigned int uLevelHash, bool bCompleted);
    void ResetByStat(Cache_Reset const& xFlags);
    void ResetCurrent() { m_xCurrent.Reset(m_xDefault, m_bHasDefault, false); }
    void Clear();

    Shared_StatTracker_Statistic& GetCurrent() { return m_xCurrent; }
    Shared_StatTracker_Statistic& GetTotal() { return m_xTotal; }
    Shared_StatTracker_Statistic& GetAnyLevel() { return m_xAnyLevel; }
    // Null when there is no entry for the level.
    Shared_StatTracker_Statistic* GetLevel(unsigned int uLevelHash);
    Shared_StatTracker_Statistic& GetOrAddLevel(unsigned int uLevelHash);
    std::unordered_map<unsigned int, Shared_StatTracker_Statistic>& GetLevels() { return m_xLevels; }

    unsigned int GetStatHash() const { return m_uStatHash; }
    bool IsLocked() const { return m_bLocked; }
    void SetLocked(bool bLocked) { m_bLocked = bLocked; }
    bool IsRecentlyChanged() const { return m_iRecentlyChanged > 0; }
    void CountDown()
    {
        if (m_iRecentlyChanged > 0)
            --m_iRecentlyChanged;
    }

    // Events that the cache links besides the statistic's own Event.
    std::unordered_map<unsigned int, Cache_Reset> const& GetResetByEvent() const { return m_xResetByEvent; }
    std::vector<unsigned int> const& GetLockEvents() const { return m_auLockEvents; }
    std::vector<unsigned int> const& GetUnlockEvents() const { return m_auUnlockEvents; }
    std::vector<Cache_AttributeLimit> const& GetAttributeLimits() const { return m_axAttributeLimits; }
    // When this statistic records, the statistic uStatHash is reset by the
    // flags (the first entry of a hash stays).
    void AddResetByStat(unsigned int uStatHash, Cache_Reset const& xFlags);

private:
    // What each event reads of the blueprint (the Event list, the tracking
    // types, the per-attribute lists, the achievements, the changed signal),
    // read again whenever the statistic's blueprint is another object than
    // the one they came from, or blueprints were loaded or destroyed since.
    struct BlueprintReads
    {
        struct Achievement
        {
            unsigned int m_uRewardEvent;
            int m_iScope;
            int m_iComparison;
            bool m_bCurrentLevel; // no Achievement.Level: the level being played
            unsigned int m_uLevel;
            Tolva_Value m_xValue;
        };
        Tolva_Blueprint const* m_pxBlueprint = nullptr;
        unsigned int m_uBlueprintChanges = 0; // Tolva_Blueprint_System::GetChangeCount when read
        std::vector<unsigned int> m_auEvents;
        int m_iCurrentOp = ESTATTRACKING_TYPE_NONE;
        int m_iTotalOp = ESTATTRACKING_TYPE_NONE;
        int m_iLevelOp = ESTATTRACKING_TYPE_NONE;
        int m_iAnyLevelOp = ESTATTRACKING_TYPE_NONE;
        // Per RecordPerAttribute entry, the attribute ids its bag takes.
        std::vector<std::vector<unsigned int>> m_aauPerAttribute;
        unsigned int m_uChangedSignal = 0;
        std::vector<Achievement> m_axAchievements;
    };
    BlueprintReads const& Reads(Tolva_Blueprint const& xBlueprint);
    void CheckAchievements(std::vector<BlueprintReads::Achievement> const& axAchievements);

    bool ResetByEvent(unsigned int uEvent);
    bool IsBlockedByLimits(Shared_StatTracker_EventAttributeData const& xBag) const;
    void RecordPerAttribute(BlueprintReads const& xReads, Tolva_Value const& xValue,
                            Shared_StatTracker_EventAttributeData const& xBag);
    void ReactToRecord(BlueprintReads const& xReads);
    void ReadStatCrossReferences(Tolva_Blueprint const& xOwn);

    // Field order: what every event reads comes first and together (an
    // event meets most statistics cold in the cache).
    bool m_bCacheBuilt = false;
    bool m_bLocked = false;
    bool m_bRecordingPerAttribute = false;
    int m_iRecentlyChanged = 0;
    unsigned int m_uStatHash;
    BlueprintReads m_xReads;
    std::unordered_map<unsigned int, Cache_Reset> m_xResetByEvent;
    std::vector<unsigned int> m_auLockEvents;
    std::vector<unsigned int> m_auUnlockEvents;
    std::vector<Cache_AttributeLimit> m_axAttributeLimits; // by attribute id, ascending
    Shared_StatTracker_Statistic m_xCurrent;
    Shared_StatTracker_Statistic m_xTotal;
    // Per RecordPerAttribute entry, the bag its records go under, kept from
    // event to event (its attributes stay, only their values change); a
    // record made while one is being made uses a bag of its own.
    std::vector<Shared_StatTracker_EventAttributeData> m_axRecordBags;
    std::vector<unsigned int> m_auLockByStat;
    std::vector<unsigned int> m_auUnlockByStat;
    std::vector<std::pair<unsigned int, Cache_Reset>> m_axResetByStat;
    // Read at level ends, resets and stores.
    std::unordered_map<unsigned int, Shared_StatTracker_Statistic> m_xLevels;
    Shared_StatTracker_Statistic m_xAnyLevel;
    Tolva_Value m_xDefault;
    bool m_bHasDefault = false;
};
