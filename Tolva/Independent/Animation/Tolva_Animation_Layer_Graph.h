#pragma once
// The layered animation state graphs that "AALG" chunks carry: states joined
// by directed links, the lookup table that turns an entity's animation
// property values into the state a layer should be in, and sequence graphs
// whose links carry exit conditions for scripted multi-step actions.
//
// Every record starts with its own version; a reader accepts the versions it
// knows and fails on a higher one, and every count is checked against the
// bytes left before anything is reserved. Writers write the newest version.
//
// Threads: the thread that loads archives (the loader's) fills these during a
// load and the main thread reads them once it has completed; they are
// read-only afterwards and nothing here is locked.
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <cstdint>
#include <memory>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

struct Tolva_Animation_Layer_State
{
    static constexpr unsigned int kuVersion = 4;
    static constexpr unsigned int kuNumOverrides = 20;
    static constexpr unsigned int kuNumSpecified = 12;
    // Names the full-body layer's current parametric time.
    static constexpr unsigned int kuFullBodyTimeProperty = 0x4D8571A5u;

    enum KIND : uint8_t
    {
        KIND_ANIMATION = 0,
        KIND_COMPOUND = 1,
        KIND_SEQUENCE = 2,
        KIND_MOVE = 3,
        KIND_NULL = 4,
        KIND_NULL_DELTAS = 5,
        KIND_BLUEPRINT = 6,
        KIND_POSE_MODIFIER = 7,
        KIND_COMMAND = 8,
    };
    enum STATE_FLAGS : uint8_t
    {
        FLAG_SELECTOR = 0x01,
        FLAG_NO_BLEND_LINK = 0x02,
        FLAG_REPLAY_SYNCED = 0x04,
        FLAG_SEQUENCE_LIFTS_FINISH = 0x08,
        FLAG_REPLAN_AT_ONCE = 0x10,
    };
    static constexpr unsigned int kuMustFinish = 1u << 12;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool MustFinish() const { return (m_uAnimationFlags & kuMustFinish) != 0; }
    // Kinds 0 and 1 with no content play nothing and are skipped over.
    bool IsUnset() const { return m_uContentHash == 0 && (m_uKind == KIND_ANIMATION || m_uKind == KIND_COMPOUND); }
    bool HasLinks() const { return m_uFirstLink != 0xFFFF && m_uLastLink != 0xFFFF && m_uFirstLink <= m_uLastLink; }

    unsigned int m_uContentHash = 0;
    unsigned int m_uAnimationFlags = 0x10000u;
    unsigned int m_uParametricTimeProperty = 0;
    unsigned int m_uBlueprintTypeHash = 0;
    int m_iSelectorKey = 0;
    uint16_t m_uLinkState = 0xFFFF;
    uint8_t m_uStateFlags = 0;
    uint8_t m_uKind = 0;
    uint16_t m_uFirstLink = 0xFFFF;
    uint16_t m_uLastLink = 0xFFFF;
    uint8_t m_auOverrideSlots[kuNumOverrides];
    uint8_t m_auOverrideValues[kuNumOverrides];
    uint8_t m_auSpecifiedKeys[kuNumSpecified];
    uint8_t m_auSpecifiedValues[kuNumSpecified];
    uint16_t m_uSharedDataIndex = 0xFFFF;
    uint16_t m_uCommandDataIndex = 0xFFFF;

    Tolva_Animation_Layer_State();
};

struct Tolva_Animation_Layer_Link
{
    static constexpr unsigned int kuVersion = 2;
    enum LINK_FLAGS : unsigned int
    {
        FLAG_EARLY_EXIT = 1u << 0,
        FLAG_LINEAR_VELOCITY = 1u << 4,
        FLAG_ANGULAR_VELOCITY = 1u << 5,
        FLAG_MOVEMENT_OFFSET = 1u << 6,
        FLAG_HANDLER_1000 = 1u << 7,
        FLAG_INTERRUPT = 1u << 8,
        FLAG_KEEP_PARAMETRIC_TIME = 1u << 9,
        FLAG_LIFTS_FINISH = 1u << 10,
    };

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    uint16_t m_uSource = 0xFFFF;
    int16_t m_iTarget = -1;
    float m_fCost = 1.0f;
    float m_fBlendTime = 0.2f;
    float m_fBlendDelay = 0.0f;
    unsigned int m_uFlags = 1;
    int m_iCurveType = 0;
    unsigned int m_uExitHash = 0;
};

struct Tolva_Animation_Layer_Secondary
{
    enum FLAGS : unsigned int
    {
        FLAG_SYNCED = 1u << 0,
        FLAG_DELTA = 1u << 1,
        FLAG_STARTS_INACTIVE = 1u << 2,
        FLAG_SHARES_TWEENS = 1u << 3,
    };
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    unsigned int m_uLayerGraphIndex = 0;
    unsigned int m_uFlags = 0;
};

struct Tolva_Animation_Layer_SharedData
{
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    // Bit i: the i-th secondary handler in chain order is active.
    unsigned int m_uActiveMask = 0xFFFFFFFFu;
};

// The state indices of one lookup table: bytes or 16-bit cells, never both.
class Tolva_AnimLayer_LookupTableStorage
{
public:
    Tolva_AnimLayer_LookupTableStorage() = default;
    Tolva_AnimLayer_LookupTableStorage(Tolva_AnimLayer_LookupTableStorage const& rxOther) { *this = rxOther; }
    Tolva_AnimLayer_LookupTableStorage& operator=(Tolva_AnimLayer_LookupTableStorage const& rxOther);

    // New cells hold 0xFF bytes (no state). False when memory is exhausted.
    bool CreateTable(unsigned int uCount, bool bWide);
    void DeleteTable();
    // 0xFFFF for a cell past the table, a byte cell of 0xFF, or no table.
    uint16_t GetTableState(unsigned int uCell) const;
    void SetTableState(unsigned int uCell, uint16_t uState);
    unsigned int GetCellCount() const { return m_uCount; }
    bool IsWide() const { return m_bWide; }

    // The body: the cell count and the cells.
    bool ReadBody(Tolva_RecordReader& rxIn, bool bWide);
    void WriteBody(Tolva_Chunk_Stream& rxStream) const;

private:
    unsigned int m_uCount = 0;
    bool m_bWide = false;
    std::unique_ptr<uint8_t[]> m_puBytes;
    std::unique_ptr<uint16_t[]> m_puWide;
};

class Tolva_Animation_Layer_LookupTable
{
public:
    static constexpr unsigned int kuVersion = 2;
    struct Property_Key
    {
        unsigned int m_uPropertyHash = 0;
        int m_iMinimum = 0;
        int m_iMaximum = 0;
    };
    struct Property_Index
    {
        unsigned int m_uPropertyHash = 0;
        unsigned int m_uCacheSlot = 0;
        int m_iMinimum = 0;
    };

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    int FindKeyIndex(unsigned int uHash) const;
    // Values are one per key, already relative to the key minimums. Cell 0
    // for a table without keys and for any result outside the storage.
    unsigned int GetCellIndex(int16_t const* piValues) const;
    uint16_t GetState(int16_t const* piValues) const { return m_xStorage.GetTableState(GetCellIndex(piValues)); }

    Tolva_Collection_Vector<Property_Key> m_xKeys;
    Tolva_AnimLayer_LookupTableStorage m_xStorage;
    Tolva_Collection_Vector<Property_Index> m_xIndices;
};

// Every state of one graph that stands for one sequence.
struct Tolva_AnimLayer_TargetArray
{
    static constexpr unsigned int kuMax = 8;
    unsigned int m_uCount = 0;
    uint16_t m_auStates[kuMax] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
};

class Tolva_Animation_Layer_BaseGraph
{
public:
    static constexpr unsigned int kuVersion = 0;
    Tolva_Animation_Layer_BaseGraph() = default;
    Tolva_Animation_Layer_BaseGraph(Tolva_Animation_Layer_BaseGraph const& rxOther) { *this = rxOther; }
    Tolva_Animation_Layer_BaseGraph& operator=(Tolva_Animation_Layer_BaseGraph const& rxOther);
    virtual ~Tolva_Animation_Layer_BaseGraph() = default;

    bool ReadBase(Tolva_RecordReader& rxIn);
    void WriteBase(Tolva_Chunk_Stream& rxStream) const;
    // Links whose source or target lies outside the states, and states whose
    // link range lies outside the links, are refused: everything that walks
    // a graph trusts them.
    bool CheckRanges() const;

    unsigned int GetNumStates() const { return m_xStates.GetCount(); }
    unsigned int GetNumLinks() const { return m_xLinks.GetCount(); }

    unsigned int m_uNameHash = 0;
    Tolva_String m_xName;
    Tolva_Collection_Vector<Tolva_Animation_Layer_State> m_xStates;
    Tolva_Collection_Vector<Tolva_Animation_Layer_Link> m_xLinks;
    Tolva_Collection_Vector<Tolva_Animation_Layer_Secondary> m_xSecondaries;
    Tolva_Collection_Vector<Tolva_Animation_Layer_SharedData> m_xSharedData;
};

class Tolva_Animation_Layer_Graph : public Tolva_Animation_Layer_BaseGraph
{
public:
    static constexpr unsigned int kuVersion = 2;
    Tolva_Animation_Layer_Graph() = default;
    Tolva_Animation_Layer_Graph(Tolva_Animation_Layer_Graph const& rxOther) : Tolva_Animation_Layer_BaseGraph() { *this = rxOther; }
    Tolva_Animation_Layer_Graph(Tolva_Animation_Layer_Graph&&) = default;
    // Carries the base records and the lookup table; the copy has no
    // sequence or blueprint property table (it builds its own after loading).
    Tolva_Animation_Layer_Graph& operator=(Tolva_Animation_Layer_Graph const& rxOther);
    Tolva_Animation_Layer_Graph& operator=(Tolva_Animation_Layer_Graph&&) = default;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    // Builds the sequence table and the layer hash list (full-body graphs).
    void PostLoadInitialise(Tolva_Collection_Vector<Tolva_Animation_Layer_Graph> const& rxRegistry);
    bool CreateBPPropertyHashTable(unsigned int const* puHashes, unsigned int uCount);
    void ClearBlueprintTable() { m_pxBlueprintTable.reset(); m_xBlueprintHashes.Clear(); }
    void ClearSequenceTable() { m_pxSequenceTable.reset(); }

    Tolva_AnimLayer_TargetArray const* FindSequence(unsigned int uHash) const;
    // The index of a blueprint-property hash; -1 when the graph has none.
    int FindBlueprintProperty(unsigned int uHash) const;

    Tolva_Animation_Layer_LookupTable m_xLookupTable;
    std::unique_ptr<Tolva_Collection_HashTable<unsigned int, Tolva_AnimLayer_TargetArray>> m_pxSequenceTable;
    std::unique_ptr<Tolva_Collection_HashTable<unsigned int, uint16_t>> m_pxBlueprintTable;
    // The hashes the blueprint table was made from, in index order (so that
    // the graph writes back as read).
    Tolva_Collection_Vector<unsigned int> m_xBlueprintHashes;
    Tolva_Collection_Vector<unsigned int> m_xLayerHashes;
    bool m_bTriggerable = false;
};

struct Tolva_Animation_Layer_ExitCondition_Criteria
{
    Tolva_Animation_Layer_ExitCondition_Criteria* m_pxNext = nullptr;
    unsigned int m_uHash = 0;
    int m_iValue = 0;
    bool m_bNegate = false;
};

class Tolva_Animation_Layer_ExitCondition
{
public:
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuCriteriaVersion = 2;
    // The criterion on the animation flags: older records store a mask.
    static constexpr unsigned int kuAnimationFlagHash = 0xA6B066F8u;

    Tolva_Animation_Layer_ExitCondition() = default;
    Tolva_Animation_Layer_ExitCondition(Tolva_Animation_Layer_ExitCondition const&) = delete;
    Tolva_Animation_Layer_ExitCondition& operator=(Tolva_Animation_Layer_ExitCondition const&) = delete;
    Tolva_Animation_Layer_ExitCondition(Tolva_Animation_Layer_ExitCondition&& rxOther) noexcept;
    Tolva_Animation_Layer_ExitCondition& operator=(Tolva_Animation_Layer_ExitCondition&& rxOther) noexcept;
    ~Tolva_Animation_Layer_ExitCondition() { FreeCriteria(); }

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Appends a criterion at the end of the list.
    bool AddCriterion(unsigned int uHash, int iValue, bool bNegate);
    unsigned int GetNumCriteria() const;

    Tolva_Animation_Layer_ExitCondition_Criteria* m_pxCriteria = nullptr;
    uint16_t m_uPriority = 0;
    bool m_bIgnoreExitWindow = false;

private:
    // Lists come from data and may be long: walked in a loop, never by
    // recursion.
    void FreeCriteria();
};

struct Tolva_Animation_Layer_CommandData
{
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    Tolva_Collection_Vector<uint8_t> m_xBytes;
};

class Tolva_Animation_Layer_SequenceGraph : public Tolva_Animation_Layer_BaseGraph
{
public:
    static constexpr unsigned int kuVersion = 6;
    enum CANCEL_ACTION : unsigned int
    {
        CANCEL_ACTION_DEFAULT = 0,
    };
    enum RESTART_ACTION : unsigned int
    {
        RESTART_ACTION_DEFAULT = 2,
    };
    static constexpr unsigned int kuFlagCreatesSequenceData = 1u << 0;

    Tolva_Animation_Layer_SequenceGraph() = default;
    Tolva_Animation_Layer_SequenceGraph(Tolva_Animation_Layer_SequenceGraph const& rxOther) : Tolva_Animation_Layer_BaseGraph()
    {
        *this = rxOther;
    }
    Tolva_Animation_Layer_SequenceGraph(Tolva_Animation_Layer_SequenceGraph&&) = default;
    // Carries the base records, the actions, flags and entry state, not the
    // exit conditions or command data.
    Tolva_Animation_Layer_SequenceGraph& operator=(Tolva_Animation_Layer_SequenceGraph const& rxOther);
    Tolva_Animation_Layer_SequenceGraph& operator=(Tolva_Animation_Layer_SequenceGraph&&) = default;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // The first state no link from another state enters; 0xFFFF when every
    // state has one.
    uint16_t FindEntryPoint() const;

    Tolva_Collection_Vector<Tolva_Animation_Layer_ExitCondition> m_xExitConditions;
    Tolva_Collection_Vector<Tolva_Animation_Layer_CommandData> m_xCommandData;
    unsigned int m_uCancelAction = CANCEL_ACTION_DEFAULT;
    unsigned int m_uRestartAction = RESTART_ACTION_DEFAULT;
    unsigned int m_uSequenceFlags = 0;
    uint16_t m_uEntryState = 0xFFFF;
};
