#pragma once
// Kovo_BehaviourParams_BTM_Base (record type 700): the record base of the
// composites, and the records of the serial (701), parallel (703) and
// continuous (704) composites.
//
// Policy (when a composite finishes, and how its CanRun answers):
//   0  as soon as one child finishes, failed when that child failed;
//   1  failed as soon as a child fails, successfully when all have finished;
//   2  successfully as soon as a child succeeds, failed when all finished without;
//   3  when all have finished, failed when any failed;
//   4  never by itself: finished children start again.
//
// Records: the composite base record is u32 version (0), the tree-node
// record base, i32 policy. The serial and parallel records are u32 version
// (0) and the composite base record; the continuous record is u32 version
// (0), the composite base record and f32 re-check interval (default 0.25 s). After
// reading, the serial record turns policy 4 into 3 and 0 into 1, and the
// continuous record always holds 4; a policy outside 0 to 4 reads as the
// record's default. Newer versions read nothing more.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Kovo_BehaviourParams_BT_Base.h"

class Kovo_BehaviourParams_BTM_Base : public Kovo_BehaviourParams_BT_Base
{
public:
    static constexpr unsigned int kuTypeID = 700;
    static constexpr unsigned int kuVersion = 0;

    Kovo_BehaviourParams_BTM_Base(unsigned int uTypeID, unsigned int uBehaviourTypeID, int iDefaultPolicy = 1)
        : Kovo_BehaviourParams_BT_Base(uTypeID, uBehaviourTypeID), m_iPolicy(iDefaultPolicy), m_iDefaultPolicy(iDefaultPolicy)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == GetTypeID() || uTypeID == kuTypeID || Kovo_BehaviourParams_BT_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    int GetPolicy() const { return m_iPolicy; }
    void SetPolicy(int iPolicy) { m_iPolicy = iPolicy; }

    // The creators of 701, 703 and 704 (the framework's table).
    static void RegisterCreators();

protected:
    // The record kind's correction of a policy just read.
    virtual int CorrectPolicy(int iPolicy) const { return iPolicy; }
    // A derived record's own version word (0), then the composite base record.
    bool ReadWithOwnVersion(Tolva_Chunk_Stream& rxStream);
    void WriteWithOwnVersion(Tolva_Chunk_Stream& rxStream) const;

private:
    int m_iPolicy;
    int m_iDefaultPolicy;
};

class Kovo_BehaviourParams_BTM_Serial final : public Kovo_BehaviourParams_BTM_Base
{
public:
    static constexpr unsigned int kuTypeID = 701;
    explicit Kovo_BehaviourParams_BTM_Serial(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTM_Base(kuTypeID, uBehaviourTypeID, 1)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override { return ReadWithOwnVersion(rxStream); }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteWithOwnVersion(rxStream); }

protected:
    int CorrectPolicy(int iPolicy) const override { return iPolicy == 4 ? 3 : iPolicy == 0 ? 1 : iPolicy; }
};

class Kovo_BehaviourParams_BTM_Parallel final : public Kovo_BehaviourParams_BTM_Base
{
public:
    static constexpr unsigned int kuTypeID = 703;
    explicit Kovo_BehaviourParams_BTM_Parallel(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTM_Base(kuTypeID, uBehaviourTypeID, 0)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override { return ReadWithOwnVersion(rxStream); }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteWithOwnVersion(rxStream); }
};

class Kovo_BehaviourParams_BTM_Continuous final : public Kovo_BehaviourParams_BTM_Base
{
public:
    static constexpr unsigned int kuTypeID = 704;
    static constexpr unsigned int kuVersion = 0;
    explicit Kovo_BehaviourParams_BTM_Continuous(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTM_Base(kuTypeID, uBehaviourTypeID, 4)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    float GetRecheckInterval() const { return m_fRecheckInterval; }
    void SetRecheckInterval(float fInterval) { m_fRecheckInterval = fInterval; }

protected:
    int CorrectPolicy(int) const override { return 4; }

private:
    float m_fRecheckInterval = 0.25f;
};

// Kovo_BehaviourParams_BTM_Probability (702): the weight of each child (by
// the child record's unique id) as a meta value; policy 0 by default, and 3
// reads as 0. Record, version 1: u32 version, the composite base record, u32
// entry count, per entry u32 child unique id and the meta value record.
// Version 0 held u32 count and one f32 per child in child order (the
// children are linked before their parent's record is read). A count the
// record's bytes cannot hold fails the record; a key held twice keeps the
// first value.
#include "Project/Kovo/Core/Kovo_MetaValue.h"

#include <map>

class Kovo_BehaviourParams_BTM_Probability final : public Kovo_BehaviourParams_BTM_Base
{
public:
    static constexpr unsigned int kuTypeID = 702;
    static constexpr unsigned int kuVersion = 1;
    explicit Kovo_BehaviourParams_BTM_Probability(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTM_Base(kuTypeID, uBehaviourTypeID, 0)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // False when the child already has a weight.
    bool AddWeight(unsigned int uChildUniqueID, Kovo_MetaValue const& rxWeight)
    {
        return m_xWeights.emplace(uChildUniqueID, rxWeight).second;
    }
    Kovo_MetaValue const* GetWeight(unsigned int uChildUniqueID) const
    {
        auto const xIt = m_xWeights.find(uChildUniqueID);
        return xIt == m_xWeights.end() ? nullptr : &xIt->second;
    }
    unsigned int GetNumWeights() const { return static_cast<unsigned int>(m_xWeights.size()); }

protected:
    int CorrectPolicy(int iPolicy) const override { return iPolicy == 3 ? 0 : iPolicy; }

private:
    // Ordered by child id, so records write the same bytes every time.
    std::map<unsigned int, Kovo_MetaValue> m_xWeights;
};

// Kovo_BehaviourParams_BTM_Reference (705): entries tried in order to
// choose the tree the composite runs (an empty expression is taken at once,
// another when it evaluates to true), and a flag carried with the record.
// Record, version 1: u32 version, the composite base record, u32 entry
// count (checked against the bytes left), per entry the expression record
// and u32 target tree hash (0: no tree), then bool flag. Version 0 held one
// u32 target as the only entry.
#include "Tolva/Independent/Core/Tolva_Any_Expression.h"

#include <vector>

class Kovo_BehaviourParams_BTM_Reference final : public Kovo_BehaviourParams_BTM_Base
{
public:
    static constexpr unsigned int kuTypeID = 705;
    static constexpr unsigned int kuVersion = 1;

    struct ExpressionAndTarget
    {
        Tolva_Any_Expression m_xExpression;
        unsigned int m_uTarget = 0;
    };

    explicit Kovo_BehaviourParams_BTM_Reference(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTM_Base(kuTypeID, uBehaviourTypeID, 1), m_axEntries(1)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    std::vector<ExpressionAndTarget> const& GetEntries() const { return m_axEntries; }
    void SetEntries(std::vector<ExpressionAndTarget> axEntries) { m_axEntries = std::move(axEntries); }
    bool GetFlag() const { return m_bFlag; }

private:
    std::vector<ExpressionAndTarget> m_axEntries;
    bool m_bFlag = false;
};

// Kovo_BehaviourParams_BTM_Sentinel (706): the unique ids of the opening,
// main and closing children (0: no child in that role). Record, version 0:
// u32 version, the composite base record, u32 count (writers write 3), then
// the count's u32 ids; the first three fill the roles and the rest are read
// and dropped (a count the bytes cannot hold fails the record).
class Kovo_BehaviourParams_BTM_Sentinel final : public Kovo_BehaviourParams_BTM_Base
{
public:
    static constexpr unsigned int kuTypeID = 706;
    static constexpr unsigned int kuRoles = 3;
    explicit Kovo_BehaviourParams_BTM_Sentinel(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTM_Base(kuTypeID, uBehaviourTypeID, 1)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    unsigned int m_auChildIDs[kuRoles] = {0, 0, 0};
};
