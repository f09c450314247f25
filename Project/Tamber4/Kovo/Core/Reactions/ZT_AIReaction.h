#pragma once
// AI reactions: short authored flow graphs that take an actor over for a
// moment (seen the player, heard a shot). A reaction is started by an event;
// its graph may push a behaviour tree onto the actor's brain and wait for it,
// or pause the brain's trees, and then ends.
//
//   ZT_AIReaction_Registry& rxRegistry = Kovo_Project_System::GetReactionRegistry();
//   rxRegistry.ReadFromChunkStream(rxStream);          // the level's "aire" record
//   ZT_AIReactionMap xMap;                             // one per actor brain
//   xMap.InitialiseFromBlueprint(uReactionMapBP);      // event -> reaction
//   if (ZT_AIReaction* pxReaction = rxRegistry.GetReaction(xMap.FindReaction(uEvent)))
//       pxReaction->Execute(ZT_AIReactionContext{pxBrain, &xMap});
//   xMap.PerFrameUpdate();                             // once a frame; finished graphs go
//
// A reaction owns its template graph; Execute copies the template (with the
// brain's owner guid) into a new graph that the map owns while it runs.
// Every reaction graph makes its nodes with ZT_AIReaction_Element_Factory.
//
// Records (little-endian, integers 32-bit; graph and node records are the
// engine's flow-graph records):
//   registry      u32 version (0; any other reads nothing further), u32
//                 count, count reaction records. A count the bytes left
//                 cannot hold is refused.
//   reaction      u32 version (0 or 1; 2 and above refused), u32 identifier,
//                 u32 priority (version 1 only), u8 has graph, the graph
//                 record when set, a name string (read and dropped).
//   reaction map  u32 version (2 written; 1 and 2 read), u32 running count,
//                 per running reaction: u32 identifier, the graph record,
//                 u32 the graph's owner guid (version 2; version 1 takes 999).
//
// Threads: main thread only.
#include <utility>
#include <unordered_map>
#include <vector>

#include "Tolva/Independent/Core/Tolva_FlowGraph.h"

class Kovo_Project_Brain;
class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class ZT_AIReactionMap;

// The node factory of reaction graphs: the engine's default nodes plus the
// two that act on the actor's behaviour trees.
class ZT_AIReaction_Element_Factory : public Tolva_FlowGraph_DefaultNodeFactory
{
public:
    ZT_AIReaction_Element_Factory();
    Tolva_FlowGraph_Node* CreateNode(unsigned int uTypeHash) const override;
};

// The brain that runs a reaction and that brain's reaction map.
struct ZT_AIReactionContext
{
    Kovo_Project_Brain* pxBrain = nullptr;
    ZT_AIReactionMap* pxMap = nullptr;
};

class ZT_AIReaction
{
public:
    static constexpr unsigned int kuNewestVersion = 1;
    // A running reaction below this priority is left running by a request
    // that stops only important ones.
    static constexpr unsigned int kuImportantPriority = 100;

    ZT_AIReaction() = default;
    ZT_AIReaction(ZT_AIReaction const&) = delete;
    ZT_AIReaction& operator=(ZT_AIReaction const&) = delete;
    ~ZT_AIReaction();

    // Nothing without a template (or context). Otherwise the template takes
    // the brain's owner guid, is copied into a new graph that the context's
    // map runs from now on, and the copy is restarted.
    void Execute(ZT_AIReactionContext const& rxContext);
    // Restarts and stops the template (the running copies are the map's).
    void Stop();
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool ReadFromRecord(Tolva_RecordReader& rxReader);

    unsigned int GetIdentifier() const { return m_uIdentifier; }
    unsigned int GetPriority() const { return m_uPriority; }
    Tolva_FlowGraph const* GetTemplate() const { return m_pxTemplate; }
    // For builders and tests: the reaction takes the graph (and frees any old one).
    void Set(unsigned int uIdentifier, unsigned int uPriority, Tolva_FlowGraph* pxTemplate);

    // The factory every reaction graph makes its nodes with.
    static ZT_AIReaction_Element_Factory& GetNodeFactory();
    // Reactions started (copies handed to a map) over the run.
    static unsigned int GetNumStarted() { return s_uNumStarted; }

private:
    static inline unsigned int s_uNumStarted = 0;
    unsigned int m_uIdentifier = 0;
    unsigned int m_uPriority = 0;
    Tolva_FlowGraph* m_pxTemplate = nullptr; // owned; null when the record had no graph
};

// Every reaction of a level by identifier; owns them.
class ZT_AIReaction_Registry
{
public:
    static constexpr unsigned int kuRecordVersion = 0;
    static constexpr unsigned int kuInitialBuckets = 16;

    ZT_AIReaction_Registry();
    ZT_AIReaction_Registry(ZT_AIReaction_Registry const&) = delete;
    ZT_AIReaction_Registry& operator=(ZT_AIReaction_Registry const&) = delete;
    ~ZT_AIReaction_Registry();

    void Initialise() {}
    void Shutdown() { Reset(); }
    // Deletes every reaction.
    void Reset();
    ZT_AIReaction* GetReaction(unsigned int uIdentifier) const;
    // False for null or an identifier already held (the caller keeps it).
    bool AddReaction(ZT_AIReaction* pxReaction);
    // Removes the reaction's identifier and deletes the reaction held under it.
    void DestroyReaction(ZT_AIReaction* pxReaction);
    unsigned int GetNumReactions() const { return static_cast<unsigned int>(m_xReactions.size()); }
    // Visits every reaction in no particular order (nothing that changes
    // the world may depend on it).
    template <class TFunction>
    void ForEachReaction(TFunction const& rxFunction) const
    {
        for (auto const& rxEntry : m_xReactions)
            rxFunction(*rxEntry.second);
    }
    // Records in order; a later record of an identifier replaces the
    // earlier one. False (with a console line) for a damaged record; the
    // reactions read before it stay.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);

private:
    std::unordered_map<unsigned int, ZT_AIReaction*> m_xReactions;
};

// One per actor brain: which reaction each event starts, and the reactions
// running now (oldest first).
class ZT_AIReactionMap
{
public:
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr unsigned int kuBlueprintType = 0x59D78C42u;
    static constexpr unsigned int kuReservedPairs = 64;

    ZT_AIReactionMap();
    ZT_AIReactionMap(ZT_AIReactionMap const&) = delete;
    ZT_AIReactionMap& operator=(ZT_AIReactionMap const&) = delete;
    ~ZT_AIReactionMap();

    // From the reaction-map blueprint of that hash: each parameter with a
    // non-zero name hash and a non-zero hash value maps that event to that
    // reaction. False (map unchanged) when the blueprint does not exist.
    bool InitialiseFromBlueprint(unsigned int uBlueprintHash);
    // Adds or replaces one event's reaction (builders and tests).
    void SetEventReaction(unsigned int uEvent, unsigned int uReaction);
    // The reaction of the event; 0 when the event is not mapped.
    unsigned int FindReaction(unsigned int uEvent) const;
    // The first event (in event order) mapped to the reaction; 0 when none.
    unsigned int FindReactionEventID(unsigned int uReaction) const;
    unsigned int GetNumEvents() const { return static_cast<unsigned int>(m_xEvents.size()); }

    // Takes the graph; false for none.
    bool PushReaction(unsigned int uIdentifier, Tolva_FlowGraph* pxGraph);
    // The first running graph of the reaction; null when it does not run.
    Tolva_FlowGraph* GetReaction(unsigned int uIdentifier) const;
    // The newest running reaction; 0 when none runs.
    unsigned int GetCurrentReactionID() const { return m_xRunning.empty() ? 0u : m_xRunning.back().first; }
    unsigned int GetNumRunningReactions() const { return static_cast<unsigned int>(m_xRunning.size()); }
    // Every running graph is updated once; those finished then are destroyed.
    void PerFrameUpdate();
    // Every running graph is stopped and destroyed.
    void ClearCurrentReactions();

    // The running reactions (the event map is the brain's blueprint's).
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool ReadFromRecord(Tolva_RecordReader& rxReader);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

private:
    typedef std::pair<unsigned int, unsigned int> EventPair; // event, reaction
    std::vector<EventPair> m_xEvents;                        // sorted by event
    std::vector<std::pair<unsigned int, Tolva_FlowGraph*>> m_xRunning;
};
