#pragma once
// Shared_StatTracker: the statistics store of the shared-project layer.
//
// A statistic is a blueprint of type "stats" below "base" with Enabled set.
// Per statistic the store keeps the value of the level being played
// (current), one per level hash (level), one across levels (any level) and
// one over the whole profile (total), each also split by attribute bags.
// Statistics change through events (queued: a few per frame step; immediate:
// at once), explicit sets and resets, and at level end, when the current
// values fold into the level and any-level values.
//
//   Shared_StatTracker::HandleEventImmediate(uKILL, 1, Shared_StatTracker_EventAttributeData(uWEAPON, uRifle));
//   int iKills = Shared_StatTracker::GetCurrentStatisticAsInt(uKILLS, 0);
//
// Queue: a ring of 1024 entries {statistic, ticket} (1023 usable) and one
// pending record {bag, value, event} per queued event. With scheduling on,
// a frame step handles at most 5 entries. When the ring is full the
// statistics still to be given an event handle it at once, so none loses it.
//
// Memory: attribute bags allocate from the store's own paged heap (pages of
// 512 KiB, at most 32).
//
// Threads: main thread only, including the frame step.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"

class Tolva_Paged_MemHeap;
class Tolva_Message;
class Tolva_Chunk_Stream;
class Shared_StatTracker_StatisticManager;
class Tolva_StaticMessageNodeTable;

class Shared_StatTracker
{
public:
    static constexpr unsigned int kuStepID = 0x0B4638D1u;
    static constexpr unsigned int kuEntityEndUpdateStepID = 0xDA1FC921u;
    static constexpr unsigned int kuRingSize = 1024;
    static constexpr unsigned int kuEntriesPerFrame = 5;
    static constexpr unsigned int kuEventMessageID = 0xC002u;

    typedef bool (*PreEventCallback)(unsigned int uEvent, Tolva_Value const& xValue,
                                     Shared_StatTracker_EventAttributeData const& xBag);
    typedef void (*EventCallback)(unsigned int uEvent, Tolva_Value const& xValue,
                                  Shared_StatTracker_EventAttributeData const& xBag);
    // The module host's signal sender; none until the host installs it.
    typedef void (*SendSignalFunction)(unsigned int uSignalHash);

    // -- Life cycle --------------------------------------------------------
    // Builds the statistics of the "stats" definitions below "base", adds the
    // frame step and registers the prerequisite check with the module host.
    static void Initialise();
    static void Shutdown();
    // The stat trigger's class (0xC000).
    static void RegisterEntityClasses();
    // The statistics event message (0xC002); an existing entry is kept.
    static void RegisterStaticMessages(Tolva_StaticMessageNodeTable& rxTable);
    static bool IsInitialised();
    // The frame step: recently-changed countdowns, then queued events.
    static void Update();
    // Definitions loaded since Initialise (a level's own) join the store
    // first, then every current value is reset.
    static void SetCurrentLevel(unsigned int uLevelHash);
    static void EndCurrentLevel(bool bCompleted);
    static unsigned int GetCurrentLevel();
    // Only the level hash (the stored blocks restore it); no resets.
    static void SetCurrentLevelHash(unsigned int uLevelHash);

    // -- Values ------------------------------------------------------------
    // Null when the statistic is missing or the value has none.
    static Tolva_Value const* GetCurrentStatistic(unsigned int uStat);
    static Tolva_Value const* GetTotalStatistic(unsigned int uStat);
    static Tolva_Value const* GetAnyLevelStatistic(unsigned int uStat);
    static Tolva_Value const* GetLevelStatistic(unsigned int uStat, unsigned int uLevel);
    // The values stored under a bag.
    static Tolva_Value const* GetCurrentStatistic(unsigned int uStat, Shared_StatTracker_EventAttributeData const& xBag);
    static Tolva_Value const* GetTotalStatistic(unsigned int uStat, Shared_StatTracker_EventAttributeData const& xBag);
    static Tolva_Value const* GetAnyLevelStatistic(unsigned int uStat,
                                                   Shared_StatTracker_EventAttributeData const& xBag);
    static Tolva_Value const* GetLevelStatistic(unsigned int uStat, unsigned int uLevel,
                                                Shared_StatTracker_EventAttributeData const& xBag);
    // By scope; a level of 0 means the current level.
    static Tolva_Value const* GetStatistic(int iScope, unsigned int uStat, unsigned int uLevel);
    static Tolva_Value const* GetStatistic(int iScope, unsigned int uStat,
                                           Shared_StatTracker_EventAttributeData const& xBag, unsigned int uLevel);
    static int GetCurrentStatisticAsInt(unsigned int uStat, int iDefault);
    static int GetTotalStatisticAsInt(unsigned int uStat, int iDefault);
    static int GetAnyLevelStatisticAsInt(unsigned int uStat, int iDefault);
    static int GetLevelStatisticAsInt(unsigned int uLevel, unsigned int uStat, int iDefault);
    static float GetCurrentStatisticAsFloat(unsigned int uStat, float fDefault);
    static float GetTotalStatisticAsFloat(unsigned int uStat, float fDefault);
    static float GetAnyLevelStatisticAsFloat(unsigned int uStat, float fDefault);
    static float GetLevelStatisticAsFloat(unsigned int uLevel, unsigned int uStat, float fDefault);

    // Current, total or any-level; the level scope is ignored.
    static void SetStatistic(unsigned int uStat, Tolva_Value const& xValue, int iScope);
    static void SetStatistic(unsigned int uStat, int iValue, int iScope);
    static void ClearStatistic(unsigned int uStat);
    static void ClearAllStatistics();
    static void ClearAllCurrentStatistics();
    static bool HasStatisticBeenViewed(unsigned int uStat, int iScope, unsigned int uLevel);
    static void SetStatisticViewed(bool bViewed, unsigned int uStat, int iScope, unsigned int uLevel);
    static void SetStatisticLocked(bool bLocked, unsigned int uStat);
    static bool GetStatisticLocked(unsigned int uStat);
    static Shared_StatTracker_StatisticManager* FindStatistic(unsigned int uStat);
    // The same lookup under the name the game's statistics layer calls it by.
    static Shared_StatTracker_StatisticManager* GetStatisticManager(unsigned int uStat) { return FindStatistic(uStat); }
    static unsigned int GetNumStatistics();
    // In creation order.
    static Shared_StatTracker_StatisticManager* GetStatisticByIndex(unsigned int uIndex);

    // -- Events ------------------------------------------------------------
    static void HandleEvent(unsigned int uEvent, int iValue);
    static void HandleEvent(unsigned int uEvent, float fValue);
    static void HandleEvent(unsigned int uEvent, bool bValue);
    static void HandleEvent(unsigned int uEvent, unsigned int uValue);
    static void HandleEvent(unsigned int uEvent, int iValue, Shared_StatTracker_EventAttributeData const& xBag);
    static void HandleEvent(unsigned int uEvent, float fValue, Shared_StatTracker_EventAttributeData const& xBag);
    static void HandleEvent(unsigned int uEvent, bool bValue, Shared_StatTracker_EventAttributeData const& xBag);
    static void HandleEvent(unsigned int uEvent, unsigned int uValue,
                            Shared_StatTracker_EventAttributeData const& xBag);
    static void QueueEvent(unsigned int uEvent, Tolva_Value const& xValue,
                           Shared_StatTracker_EventAttributeData const& xBag);
    static void HandleEventImmediate(unsigned int uEvent, Tolva_Value const& xValue,
                                     Shared_StatTracker_EventAttributeData const& xBag);
    static void HandleEventImmediate(unsigned int uEvent, Tolva_Value const& xValue);
    static void HandleEventImmediate(unsigned int uEvent, int iValue);
    static void HandleEventImmediate(unsigned int uEvent, float fValue);
    static void HandleEventImmediate(unsigned int uEvent, bool bValue);
    static void HandleEventImmediate(unsigned int uEvent, unsigned int uValue);
    static void HandleEventImmediate(unsigned int uEvent, int iValue, Shared_StatTracker_EventAttributeData const& xBag);
    static void HandleEventImmediate(unsigned int uEvent, float fValue,
                                     Shared_StatTracker_EventAttributeData const& xBag);
    static void HandleEventImmediate(unsigned int uEvent, bool bValue,
                                     Shared_StatTracker_EventAttributeData const& xBag);
    static void HandleEventImmediate(unsigned int uEvent, unsigned int uValue,
                                     Shared_StatTracker_EventAttributeData const& xBag);
    static void HandleEventQueued(unsigned int uStat, unsigned int uEvent, Tolva_Value const& xValue,
                                  Shared_StatTracker_EventAttributeData const& xBag);
    static bool IsHandleEventQueueEmpty();
    // Ring entries waiting.
    static unsigned int GetNumQueuedEntries();
    // Statistics linked to the event; -1 when it has no link list.
    static int GetNumEventLinks(unsigned int uEvent);
    // Message 0xC002 {u32 event, i32 value}: an immediate event with an empty bag.
    static bool MessageHandler(Tolva_Message const* pxMessage);

    static void AddGlobalAttribute(unsigned int uID, Tolva_Value const& xValue);
    static void RemoveGlobalAttribute(unsigned int uID);
    static void ClearGlobalAttributes();
    static Tolva_Value const* GetGlobalAttribute(unsigned int uID);
    static Shared_StatTracker_EventAttributeData const& GetGlobalAttributes();

    static void SetPreEventCallback(PreEventCallback pfnCallback);
    static void SetEventCallback(EventCallback pfnCallback);
    static void SetProcessEventsInstantly(bool bInstantly);
    static void SetQueueLimitByOptimisation(bool bEnabled);
    static void SetScheduleQueuedEvents(bool bEnabled);
    static bool HasChanged();
    static void SetChanged(bool bChanged);

    // -- Module host seam ----------------------------------------------------
    // The module host installs its signal sender here; without one the
    // ".OnChanged" signals go nowhere.
    static void SetSendSignalFunction(SendSignalFunction pfnSend);
    static void SendSignal(unsigned int uSignalHash);

    // -- Console ---------------------------------------------------------------
    // "StatTracking.*": the print commands, the recently-changed query, the
    // list selection and the queue switches; removed again by Shutdown.
    static void AddConsoleCmdsAndVars();
    static void RemoveConsoleCmdsAndVars();
    // "StatTracking.Event.<name>": an immediate event with value 1; the typed
    // form takes one argument (0 int, 1 float, 2 bool, 3 text as its hash)
    // that goes into the bag as the attribute.
    static void RegisterEventWithGUI(char const* szName, unsigned int uEvent);
    static void RegisterEventWithGUI(char const* szName, unsigned int uEvent, unsigned int uAttribute, int iValueType);
    // The localised display name: the string of the statistic's Name hash on
    // the text page "menu". False (an empty text) when the statistic, its
    // blueprint or its Name is missing.
    static bool GetStatisticName(unsigned int uStat, char* szBuffer, unsigned int uSize);
    // The list commands' hooks ("StatTracking.List.*"): the name callback
    // may rewrite the name; the value callbacks write the value text of the
    // list entry (statistic, format text) into the buffer and answer whether
    // they did. Without one the value prints as "%i".
    typedef void (*PrintNameCallback)(unsigned int uIndex, Tolva_Blueprint const* pxStat, char* szBuffer,
                                      unsigned int uSize);
    typedef bool (*PrintValueCallback)(unsigned int uIndex, unsigned int uStat, wchar_t const* wszFormat,
                                       char* szBuffer, unsigned int uSize);
    static void SetPrintNameCallback(PrintNameCallback pfnCallback);
    static void SetPrintValueCallbacks(PrintValueCallback pfnValue, PrintValueCallback pfnValueAlt);
    // The statistic hash of entry uIndex ("Stat" and at least two digits) of
    // the list blueprint set by "StatTracking.List.SetList"; 0 without one.
    static unsigned int GetListStatistic(unsigned int uIndex);
    static Tolva_Blueprint const* GetListBlueprint();
    static void Project_AddConsoleCmdsAndVars();
    // Storage of the console switches.
    static bool* GetQueueLimitByOptimisationStorage();
    static bool* GetScheduleQueuedEventsStorage();

    // -- Persistence ---------------------------------------------------------
    // Profile block (version 0): the level, every statistic's record (no
    // current values), the global attributes. Writing clears the changed flag.
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream);
    // False (with a console line) for another version, a damaged or cut
    // block, a newer record or a count beyond the bytes left; the statistics
    // read before the fault keep what they read.
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // Checkpoint block (version 0): the current values.
    static void WriteCurrentToChunkStream(Tolva_Chunk_Stream& rxStream);
    static bool ReadCurrentFromChunkStream(Tolva_Chunk_Stream& rxStream, bool bSkip);

    static Tolva_Paged_MemHeap& GetMemHeap();

    // The profile's size estimate: 16, plus per enabled statistic
    // (o * 16 + 18) * m + 13, with m the stored values (uLevels when the level
    // operation records, one each for the current and total operations) and
    // o the per-attribute values its RecordPerAttribute lists can make from
    // the value counts per attribute id; plus uBaseSize.
    struct AttributeValueCount
    {
        unsigned int m_uAttributeID;
        unsigned int m_uNumValues;
    };
    static unsigned int AproximateMaxProfileSize(unsigned int uLevels, unsigned int uBaseSize,
                                                 AttributeValueCount const* axCounts, unsigned int uNumCounts);

    // The achievement check of every statistic.
    static void CheckAchievements();
    // Statistics prerequisites of a blueprint: each entry P+"Statistic" n
    // (scope P+"Type" n, level P+"Type.Level" n, optional bag P+"Attribute" n
    // and P+"AttributeValue" n) compared (P+"Comparison" n) with the required
    // value (Q or P)+"Value" n. True when every entry holds (or there is
    // none); false without a blueprint. The long form compares uStat0 by
    // xValue0 instead of its stored value.
    static bool CheckPrerequisites(Tolva_Blueprint const* pxBlueprint, unsigned int uPrefix);
    static bool CheckPrerequisites(Tolva_Blueprint const* pxBlueprint, unsigned int uStat0, Tolva_Value const* pxValue0,
                                   unsigned int uValuePrefix, unsigned int uPrefix);
    static constexpr unsigned int kuPrerequisiteType = 0xC0A0A273u;

    // Defined by the game; empty in this game.
    static void Project_SetCurrentLevel(unsigned int uLevelHash);
    static void Project_EndCurrentLevel(bool bCompleted);
};
