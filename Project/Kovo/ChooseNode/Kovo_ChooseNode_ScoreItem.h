#pragma once
// Choose-node score items: the configurable tests and preferences of a
// choose-node evaluation (Kovo_ChooseNode_Evaluation). For each candidate
// an item answers a score; the evaluation multiplies it by the item's weight,
// rejects the candidate when the product is not a non-negative number and
// otherwise adds it to the candidate's total. Filters answer 1 (keep) or -1
// (drop); grades answer 0 to 1. The object-type item (8) scores nothing: it
// gathers the candidates.
//
//   type  item                  fields after type and weight
//   0     node type             u32 class id (16 bits count), bool exclude
//   1     blueprint             blueprint meta value
//   2     set                   bool in-set, single, bool use-single, list
//   3     line of fire          bool want line of fire, position
//   4     range                 u32 mode (0 filter, 1 nearer, 2 farther,
//                               3 middle), minimum, maximum, position
//   5     direction             origin, from, to, ideal angle, maximum angle
//   6     cover from            position, bool can-see
//   7     random rejection      probability
//   8     object type           u32 kind (2 location nodes, 4 physical
//                               objects), bool include unavailable
//   9     waypoint zone         position, bool use waypoint, waypoint
//   10    conditional expression
//   11    assignment expression
// The game's own items take types from 100002 (Project_Create).
//
// Record: u32 item version, the base record (u32 version 0, u32 type, f32
// weight, a string label: read and dropped, written null), then the item's
// fields (meta values as Kovo_MetaValue records). Versions written: node
// type 1, set 1, direction 1, cover from 1, object type 2, waypoint zone 1,
// the rest 0; the older and newer versions each reader accepts are noted at
// its item. A record cut short fails the read.
//
// Threads: the thread that updates the evaluating brain. The expression
// items share one global blackboard between all brains and hold one lock
// from publishing a candidate to reading what the expression wrote; random
// draws come from the evaluating brain's generator.
#include "Project/Kovo/Core/Kovo_MetaValue.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Kovo_Behaviour;
class Tolva_Chunk_Stream;
class Tolva_Entity;
class Tolva_RecordReader;

// A meta value resolved against the evaluating node when it gives a T
// (the items' and picks' initialisations); false otherwise.
template <typename T>
bool Kovo_ChooseNode_ResolveAs(Kovo_MetaValue const& rxMeta, Kovo_Behaviour const& rxBehaviour, T& rxOut)
{
    Tolva_Any_Type xValue;
    if (!rxMeta.ResolveToValue(rxBehaviour, xValue, Tolva_Any_Type()))
        return false;
    T const* pxValue = xValue.GetValuePointer<T>();
    if (!pxValue)
        return false;
    rxOut = *pxValue;
    return true;
}

// One candidate of an evaluation (24 bytes; one array per evaluation).
struct Kovo_ChooseNode_ObjectData
{
    Tolva_Entity* m_pxObject = nullptr;
    Tolva_Vector_3 m_xPosition;
    float m_fTotalScore = 0.0f;
};

class Kovo_ChooseNode_ScoreItem
{
public:
    static constexpr unsigned int kuBaseVersion = 0;
    static constexpr float kfKeep = 1.0f;
    static constexpr float kfDrop = -1.0f;

    enum Type : unsigned int
    {
        TYPE_NODE_TYPE = 0,
        TYPE_BLUEPRINT = 1,
        TYPE_SET = 2,
        TYPE_LOF = 3,
        TYPE_RANGE = 4,
        TYPE_DIRECTION = 5,
        TYPE_COVER_FROM = 6,
        TYPE_RANDOM_REJECTION = 7,
        TYPE_OBJECT_TYPE = 8,
        TYPE_WAYPOINT_ZONE = 9,
        TYPE_CONDITIONAL_EXPRESSION = 10,
        TYPE_ASSIGNMENT_EXPRESSION = 11,
        TYPE_FIRST_PROJECT = 100002,
    };

    explicit Kovo_ChooseNode_ScoreItem(unsigned int uType) : m_uType(uType) {}
    Kovo_ChooseNode_ScoreItem(Kovo_ChooseNode_ScoreItem const&) = default;
    Kovo_ChooseNode_ScoreItem& operator=(Kovo_ChooseNode_ScoreItem const&) = delete;

    // Virtual slots, in their fixed order.
    virtual ~Kovo_ChooseNode_ScoreItem() = default;
    // False when the record was cut short or a meta value refused.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    virtual bool PreScoreInitialise(Kovo_Behaviour const& rxBehaviour);
    virtual void PostScoreShutdown() {}
    virtual Kovo_ChooseNode_ScoreItem* Clone() const = 0;
    virtual float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) = 0;

    unsigned int GetType() const { return m_uType; }
    float GetWeight() const { return m_fWeight; }
    void SetWeight(float fWeight) { m_fWeight = fWeight; }

    // The game's item first, then the framework's types 0 to 11; null for
    // any other type.
    static Kovo_ChooseNode_ScoreItem* Create(unsigned int uType);
    static void Destroy(Kovo_ChooseNode_ScoreItem*& rpxItem);
    // The game's items (its own kinds of 0 and 8 and its types from
    // 100002); null for types it does not make.
    static Kovo_ChooseNode_ScoreItem* Project_Create(unsigned int uType);

protected:
    // The item version word and the base record. ruVersion is the item's
    // version; false when cut short.
    bool ReadStart(Tolva_RecordReader& rxIn, unsigned int& ruVersion);
    bool ReadBaseRecord(Tolva_RecordReader& rxIn);
    void WriteStart(Tolva_Chunk_Stream& rxStream, unsigned int uVersion) const;
    void WriteBaseRecord(Tolva_Chunk_Stream& rxStream) const;

private:
    unsigned int m_uType;
    float m_fWeight = 1.0f;
};

Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, Kovo_ChooseNode_ScoreItem const& rxItem);
// Sets the stream's error state when the item's record fails.
bool ReadScoreItem(Tolva_Chunk_Stream& rxStream, Kovo_ChooseNode_ScoreItem& rxItem);

// 0: keep or drop candidates by entity class.
class Kovo_ChooseNode_ScoreItem_NodeType : public Kovo_ChooseNode_ScoreItem
{
public:
    Kovo_ChooseNode_ScoreItem_NodeType() : Kovo_ChooseNode_ScoreItem(TYPE_NODE_TYPE) {}
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) override;

    unsigned int m_uClassID = 56;
    bool m_bExclude = false;
};

// 1: keep candidates made from one blueprint.
class Kovo_ChooseNode_ScoreItem_Blueprint : public Kovo_ChooseNode_ScoreItem
{
public:
    Kovo_ChooseNode_ScoreItem_Blueprint();
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool PreScoreInitialise(Kovo_Behaviour const& rxBehaviour) override;
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) override;

    Kovo_MetaValue m_xBlueprint;
    Tolva_Blueprint_Reference m_xResolved;
};

// 2: keep (or drop) the members of an entity set.
class Kovo_ChooseNode_ScoreItem_Set : public Kovo_ChooseNode_ScoreItem
{
public:
    Kovo_ChooseNode_ScoreItem_Set();
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool PreScoreInitialise(Kovo_Behaviour const& rxBehaviour) override;
    void PostScoreShutdown() override { m_xMembers.Clear(); }
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) override;

    bool m_bInSet = true;
    bool m_bUseSingle = true;
    Kovo_MetaValue m_xSingle;
    Kovo_MetaValue m_xList;
    Tolva_Any_Type_Array m_xMembers;
};

// 3: line of fire to a position, from the level's line-of-fire data.
class Kovo_ChooseNode_ScoreItem_LOF : public Kovo_ChooseNode_ScoreItem
{
public:
    Kovo_ChooseNode_ScoreItem_LOF();
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool PreScoreInitialise(Kovo_Behaviour const& rxBehaviour) override;
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) override;

    bool m_bWantLineOfFire = false;
    Kovo_MetaValue m_xPosition;
    uint16_t m_usTargetWaypoint = 0xFFFF;
};

// 4: a distance band around a position, as a filter or a grade. A band of
// no width keeps only candidates standing exactly at its distance.
class Kovo_ChooseNode_ScoreItem_Range : public Kovo_ChooseNode_ScoreItem
{
public:
    Kovo_ChooseNode_ScoreItem_Range();
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool PreScoreInitialise(Kovo_Behaviour const& rxBehaviour) override;
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) override;

    unsigned int m_uMode = 0;
    Kovo_MetaValue m_xMinimum;
    Kovo_MetaValue m_xMaximum;
    Kovo_MetaValue m_xPosition;
    float m_fMinimum = 0.0f;
    float m_fMaximum = 20.0f;
    Tolva_Vector_3 m_xResolvedPosition;
};

// 5: the angle between a direction and the way to the candidate, as a
// grade (1 at the ideal angle, falling to 0 one spread away).
class Kovo_ChooseNode_ScoreItem_Direction : public Kovo_ChooseNode_ScoreItem
{
public:
    Kovo_ChooseNode_ScoreItem_Direction();
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool PreScoreInitialise(Kovo_Behaviour const& rxBehaviour) override;
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) override;

    Kovo_MetaValue m_xOrigin;
    Kovo_MetaValue m_xFrom;
    Kovo_MetaValue m_xTo;
    Kovo_MetaValue m_xIdealAngle;
    Kovo_MetaValue m_xMaximumAngle;
    Tolva_Vector_3 m_xResolvedOrigin;
    Tolva_Vector_3 m_xDirection;
    float m_fIdeal = 0.0f;
    float m_fSpread = 0.0f;
    float m_fMaximum = 0.0f;
};

// 6: cover points that give cover from a position.
class Kovo_ChooseNode_ScoreItem_CoverFrom : public Kovo_ChooseNode_ScoreItem
{
public:
    Kovo_ChooseNode_ScoreItem_CoverFrom();
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool PreScoreInitialise(Kovo_Behaviour const& rxBehaviour) override;
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) override;

    Kovo_MetaValue m_xPosition;
    bool m_bCanSee = false;
    Tolva_Vector_3 m_xResolvedPosition;
};

// 7: drops a candidate with a probability.
class Kovo_ChooseNode_ScoreItem_RandomRejection : public Kovo_ChooseNode_ScoreItem
{
public:
    Kovo_ChooseNode_ScoreItem_RandomRejection();
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool PreScoreInitialise(Kovo_Behaviour const& rxBehaviour) override;
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) override;

    Kovo_MetaValue m_xProbability;
    float m_fProbability = 0.0f;
};

// 8: gathers the candidates; scores 0.
class Kovo_ChooseNode_ScoreItem_ObjectType : public Kovo_ChooseNode_ScoreItem
{
public:
    static constexpr unsigned int kuLocationNodes = 2;
    static constexpr unsigned int kuPhysicalObjects = 4;

    Kovo_ChooseNode_ScoreItem_ObjectType() : Kovo_ChooseNode_ScoreItem(TYPE_OBJECT_TYPE) {}
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const&, Kovo_ChooseNode_ObjectData const&) override { return 0.0f; }

    // 53 for location nodes, 2 for physical objects, 0 otherwise.
    virtual unsigned short GetObjectClassification() const;
    // The most candidates a gathering can report.
    virtual unsigned int GetMaxObjectCount() const;
    // Appends the active, live candidates within range of the centre while
    // ruCount is below the capacity.
    virtual void BuildObjectDataList(Kovo_Behaviour const& rxBehaviour, float fRange, Tolva_Vector_3 const& xCentre,
                                     Kovo_ChooseNode_ObjectData* pxCandidates, unsigned int& ruCount,
                                     unsigned int uCapacity) const;

    unsigned int m_uObjectType = kuLocationNodes;
    bool m_bIncludeUnavailable = false;
};

// 9: candidates in the navigation zone of a position or waypoint.
class Kovo_ChooseNode_ScoreItem_WaypointZone : public Kovo_ChooseNode_ScoreItem
{
public:
    static constexpr unsigned int kuWaypointPropertyHash = 0x79DD7F02u;

    Kovo_ChooseNode_ScoreItem_WaypointZone();
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool PreScoreInitialise(Kovo_Behaviour const& rxBehaviour) override;
    Kovo_ChooseNode_ScoreItem* Clone() const override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) override;

    Kovo_MetaValue m_xPosition;
    bool m_bUseWaypoint = false;
    Kovo_MetaValue m_xWaypoint;
    uint16_t m_usZone = 0xFFFF;
};

// 10 and 11: an expression evaluated per candidate, which is published on
// the global choose-node blackboard first.
class Kovo_ChooseNode_ScoreItem_ExpressionBase : public Kovo_ChooseNode_ScoreItem
{
public:
    static constexpr unsigned int kuBlackboardHash = 0x1819C256u;
    static constexpr unsigned int kuCandidateVariable = 0x9DCBE3C6u;
    static constexpr unsigned int kuTotalScoreVariable = 0x2E9A512Bu;
    static constexpr unsigned int kuPositionVariable = 0x818FD3F0u;
    static constexpr unsigned int kuAssignedScoreVariable = 0x85624412u;

    explicit Kovo_ChooseNode_ScoreItem_ExpressionBase(unsigned int uType) : Kovo_ChooseNode_ScoreItem(uType) {}
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool PreScoreInitialise(Kovo_Behaviour const& rxBehaviour) override;
    float ScoreNode(Kovo_Behaviour const& rxBehaviour, Kovo_ChooseNode_ObjectData const& rxCandidate) final;

    Tolva_Any_Expression m_xExpression;

protected:
    // The score from the evaluation's answer, under the shared lock.
    virtual float ScoreResult(bool bEvaluated, Tolva_Any_Type const& rxResult) const = 0;
};

class Kovo_ChooseNode_ScoreItem_ConditionalExpression final : public Kovo_ChooseNode_ScoreItem_ExpressionBase
{
public:
    Kovo_ChooseNode_ScoreItem_ConditionalExpression() : Kovo_ChooseNode_ScoreItem_ExpressionBase(TYPE_CONDITIONAL_EXPRESSION) {}
    Kovo_ChooseNode_ScoreItem* Clone() const override;

protected:
    float ScoreResult(bool bEvaluated, Tolva_Any_Type const& rxResult) const override;
};

class Kovo_ChooseNode_ScoreItem_AssignmentExpression final : public Kovo_ChooseNode_ScoreItem_ExpressionBase
{
public:
    Kovo_ChooseNode_ScoreItem_AssignmentExpression() : Kovo_ChooseNode_ScoreItem_ExpressionBase(TYPE_ASSIGNMENT_EXPRESSION) {}
    Kovo_ChooseNode_ScoreItem* Clone() const override;

protected:
    float ScoreResult(bool bEvaluated, Tolva_Any_Type const& rxResult) const override;
};
