#pragma once
// Kovo_ChooseNode_Settings: the choose-node configuration both choose-node
// records hold (the action 109 and the condition 919): range and centre
// meta values, the object-type item that gathers the candidates, the score
// items in evaluation order, the pick item and the output meta value.
//
// Kovo_ChooseNode_Evaluate runs one evaluation for a node:
//   1. the object-type item must be a type-8 item;
//   2. the object-type item, then the score items in order (stopping at the
//      first refusal) and the pick item (always) initialise; any refusal
//      fails;
//   3. the range must resolve to a float and the centre to a vector;
//   4. the object-type item gathers at most its capacity of candidates;
//   5. each score item scores every candidate: a weighted score that is a
//      number of at least 0 adds to the candidate's total; any other (a
//      negative one, or one that is not a number) rejects it, and the last
//      candidate moves into its slot to be scored next by the same item;
//   6. the pick item picks among the survivors.
// Success gives the candidate's guid and the object-type item's class.
//
// Record after the owning record's base (version 5 written; 0-5 read):
//   v2-5   bool present (false: nothing follows, the settings stay as built)
//   v2-5   range meta value, centre meta value, the object-type item's record
//   v0     i32 (dropped), u32 blackboard id, u32 variable hash
//   v1-5   u32 score item count, per item u32 type and its record
//   v1-2   u32 blackboard id, u32 variable hash
//   v5     u32 pick item type, the pick item's record
//   v3-5   output meta value (v4: one more byte, dropped)
// Versions 0 and 1 take range 5000 and a zero centre; 1 to 4 keep the best
// pick; 0 to 2 bind the output to the blackboard variable of their two
// words (3 to 5 to the zero reference before reading the output itself).
// An item type no creator knows, or a count past the bytes left, fails the
// record with a console line: the item's size is unknown, so reading on
// would take its bytes for the records after it.
//
// Threads: read on the loading thread; evaluations on the thread that
// updates the evaluating brain, reading the node, k-d tree and physical
// object tables, which must not change meanwhile. The settings belong to a
// tree asset that every brain running the tree shares, and the items keep
// what they resolved for the evaluation in progress: evaluations of one
// settings object take its lock, so parallel brains never score with each
// other's centres and ranges.
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_PickItem.h"
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_ScoreItem.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"

#include <memory>
#include <mutex>
#include <vector>

class Kovo_Behaviour;
class Tolva_Chunk_Stream;

class Kovo_ChooseNode_Settings
{
public:
    static constexpr unsigned int kuVersion = 5;

    Kovo_ChooseNode_Settings();
    ~Kovo_ChooseNode_Settings();
    Kovo_ChooseNode_Settings(Kovo_ChooseNode_Settings const&) = delete;
    Kovo_ChooseNode_Settings& operator=(Kovo_ChooseNode_Settings const&) = delete;

    // The fields after the owning record's version word and base record.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    // Takes the item (null is ignored).
    void AddScoreItem(Kovo_ChooseNode_ScoreItem* pxItem);
    void ClearScoreItems();
    // Takes the item; the old one is destroyed.
    void SetPickItem(Kovo_ChooseNode_PickItem* pxItem);
    void SetObjectTypeItem(Kovo_ChooseNode_ScoreItem* pxItem);

    Kovo_ChooseNode_ScoreItem* GetObjectTypeItem() const { return m_pxObjectType; }
    // The object-type item when it is the framework's kind of type 8.
    Kovo_ChooseNode_ScoreItem_ObjectType* GetObjectType() const;
    Kovo_ChooseNode_PickItem* GetPickItem() const { return m_pxPick; }
    std::vector<Kovo_ChooseNode_ScoreItem*> const& GetScoreItems() const { return m_xScoreItems; }

    Kovo_MetaValue m_xRange;
    Kovo_MetaValue m_xCentre;
    Kovo_MetaValue m_xOutput;

    // Held for the whole of one evaluation.
    std::mutex& GetEvaluationLock() const { return m_xEvaluationLock; }
    // Room for the candidates of the evaluation in progress (under the
    // lock): kept from one evaluation to the next, so that brains choosing
    // every few frames allocate only when the object table grows. Null
    // when the room cannot be had.
    Kovo_ChooseNode_ObjectData* GetCandidateStorage(unsigned int uCapacity) const;

private:
    friend struct Kovo_ChooseNode_SettingsTestAccess;

    mutable std::mutex m_xEvaluationLock;
    mutable std::unique_ptr<Kovo_ChooseNode_ObjectData[]> m_pxCandidates;
    mutable unsigned int m_uCandidateCapacity = 0;
    Kovo_ChooseNode_ScoreItem* m_pxObjectType = nullptr;
    std::vector<Kovo_ChooseNode_ScoreItem*> m_xScoreItems;
    Kovo_ChooseNode_PickItem* m_pxPick = nullptr;
};

struct Kovo_ChooseNode_Choice
{
    unsigned int m_uGuid = 999;
    unsigned short m_usClass = 0;
};

// One evaluation (see the top of this file); false when nothing was chosen.
bool Kovo_ChooseNode_Evaluate(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_Settings const& rxSettings,
                              Kovo_ChooseNode_Choice& rxChoice);
