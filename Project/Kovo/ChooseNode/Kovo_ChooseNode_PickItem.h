#pragma once
// Choose-node pick items: the last step of a choose-node evaluation, which
// picks one of the surviving candidates.
//
//   type  item              picks
//   0     best              the highest total; ties by a random draw
//   1     top X             a random one of the X best (count meta value,
//                           5; a negative count takes them all)
//   2     top X percent     a random one of the best percent of the
//                           candidates (percent meta value, 10)
//   3     top X score       a random one of those within the percent of the
//         percent           best total (percent meta value, 10)
// The game's own kinds come from Project_Create. The top-X items sort the
// candidates by total, highest first; best moves its ties to the front. A
// random index below k is (generator step >> 1) mod k, the generator being
// the evaluating brain's (an evaluation names it for its pick; a pick made
// outside an evaluation draws from the engine's shared one).
//
// Record: u32 version 0 (the base), then the item's u32 version 0 and, for
// the top-X items, the meta value. Another version stops the item's read.
//
// Threads: the thread that updates the evaluating brain.
#include "Project/Kovo/Core/Kovo_MetaValue.h"

class Kovo_Behaviour;
class Tolva_Chunk_Stream;
class Tolva_RandomGenerator;
struct Kovo_ChooseNode_ObjectData;

class Kovo_ChooseNode_PickItem
{
public:
    enum Type : unsigned int
    {
        TYPE_BEST = 0,
        TYPE_TOP_X = 1,
        TYPE_TOP_X_PERCENT = 2,
        TYPE_TOP_X_SCORE_PERCENT = 3,
    };

    explicit Kovo_ChooseNode_PickItem(unsigned int uType) : m_uType(uType) {}
    Kovo_ChooseNode_PickItem(Kovo_ChooseNode_PickItem const&) = default;
    Kovo_ChooseNode_PickItem& operator=(Kovo_ChooseNode_PickItem const&) = delete;

    // Virtual slots, in their fixed order.
    virtual ~Kovo_ChooseNode_PickItem() = default;
    // False when the record was cut short or its meta value refused.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    virtual bool PrePickInitialise(Kovo_Behaviour const& rxBehaviour);
    // Picks among the first uCount candidates (which it may reorder).
    virtual bool Pick(Kovo_ChooseNode_ObjectData* pxCandidates, unsigned int uCount, unsigned int& ruIndex) = 0;
    virtual void PostPickShutdown() {}
    virtual Kovo_ChooseNode_PickItem* Clone() const = 0;

    unsigned int GetType() const { return m_uType; }

    // The game's item first, then types 0 to 3; null for any other type.
    static Kovo_ChooseNode_PickItem* Create(unsigned int uType);
    static void Destroy(Kovo_ChooseNode_PickItem*& rpxItem);
    static Kovo_ChooseNode_PickItem* Project_Create(unsigned int uType);

    // The generator the picks draw from until it is named again (null: the
    // shared one). Kovo_ChooseNode_Evaluate names the evaluating brain's for
    // the pick, under the settings' lock, and clears it afterwards.
    void SetRandomGenerator(Tolva_RandomGenerator* pxRandom) { m_pxRandom = pxRandom; }
    // A random index below uLimit (0 for a limit of 0).
    unsigned int RandomIndexBelow(unsigned int uLimit) const;
    // Highest total first.
    static void SortByScore(Kovo_ChooseNode_ObjectData* pxCandidates, unsigned int uCount);

protected:
    // The base record and the item's own version word; rbRead false for a
    // version the item does not know.
    bool ReadStart(Tolva_Chunk_Stream& rxStream, bool& rbRead);
    void WriteStart(Tolva_Chunk_Stream& rxStream) const;

private:
    unsigned int m_uType;
    Tolva_RandomGenerator* m_pxRandom = nullptr;
};

Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, Kovo_ChooseNode_PickItem const& rxItem);

class Kovo_ChooseNode_PickItem_Best final : public Kovo_ChooseNode_PickItem
{
public:
    Kovo_ChooseNode_PickItem_Best() : Kovo_ChooseNode_PickItem(TYPE_BEST) {}
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool Pick(Kovo_ChooseNode_ObjectData* pxCandidates, unsigned int uCount, unsigned int& ruIndex) override;
    Kovo_ChooseNode_PickItem* Clone() const override;
};

// The three top-X items: one meta value resolved before each pick.
class Kovo_ChooseNode_PickItem_TopXBase : public Kovo_ChooseNode_PickItem
{
public:
    Kovo_ChooseNode_PickItem_TopXBase(unsigned int uType, Kovo_MetaValue const& rxValue)
        : Kovo_ChooseNode_PickItem(uType), m_xValue(rxValue)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xValue;
};

class Kovo_ChooseNode_PickItem_TopX final : public Kovo_ChooseNode_PickItem_TopXBase
{
public:
    Kovo_ChooseNode_PickItem_TopX();
    bool PrePickInitialise(Kovo_Behaviour const& rxBehaviour) override;
    bool Pick(Kovo_ChooseNode_ObjectData* pxCandidates, unsigned int uCount, unsigned int& ruIndex) override;
    Kovo_ChooseNode_PickItem* Clone() const override;

    int m_iCount = 5;
};

class Kovo_ChooseNode_PickItem_TopXPercent final : public Kovo_ChooseNode_PickItem_TopXBase
{
public:
    Kovo_ChooseNode_PickItem_TopXPercent();
    bool PrePickInitialise(Kovo_Behaviour const& rxBehaviour) override;
    bool Pick(Kovo_ChooseNode_ObjectData* pxCandidates, unsigned int uCount, unsigned int& ruIndex) override;
    Kovo_ChooseNode_PickItem* Clone() const override;

    float m_fPercent = 10.0f;
};

class Kovo_ChooseNode_PickItem_TopXScorePercent final : public Kovo_ChooseNode_PickItem_TopXBase
{
public:
    Kovo_ChooseNode_PickItem_TopXScorePercent();
    bool PrePickInitialise(Kovo_Behaviour const& rxBehaviour) override;
    bool Pick(Kovo_ChooseNode_ObjectData* pxCandidates, unsigned int uCount, unsigned int& ruIndex) override;
    Kovo_ChooseNode_PickItem* Clone() const override;

    float m_fPercent = 10.0f;
};
