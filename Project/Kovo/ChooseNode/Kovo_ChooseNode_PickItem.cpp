/*
 * Implements the pick items, which choose one index from the scored candidates. A caller first
 * runs PrePickInitialise, which resolves an item's meta value into a plain member, and then Pick,
 * which reads that member. The top-X items sort the candidates, work out how many of the leading
 * ones qualify and draw among those, while the best item gathers its ties without sorting. Their
 * records all begin with the two version words that ReadStart and WriteStart handle.
 */
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_PickItem.h"

#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_ScoreItem.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <algorithm>
#include <cmath>
#include <new>

// The return value and rbRead say different things: false means the stream ran out, while true
// with rbRead false means a version this code does not know, after which the item keeps its
// present values.
bool Kovo_ChooseNode_PickItem::ReadStart(Tolva_Chunk_Stream& rxStream, bool& rbRead)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uBaseVersion = 0, uVersion = 0;
    rbRead = false;
    if (!xIn.Read(uBaseVersion))
        return false;
    if (uBaseVersion != 0)
        return true;
    if (!xIn.Read(uVersion))
        return false;
    rbRead = uVersion == 0;
    return true;
}

void Kovo_ChooseNode_PickItem::WriteStart(Tolva_Chunk_Stream& rxStream) const
{
    // Two separate words go out, the base version and the item's version; the operators chain from
    // the left, so nothing is shifted.
    rxStream << 0u << 0u;
}

// Takes the base version word alone and accepts any value. The items below do not call it, since
// ReadStart reads that word for them.
bool Kovo_ChooseNode_PickItem::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    return xIn.Read(uVersion);
}

void Kovo_ChooseNode_PickItem::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
}

bool Kovo_ChooseNode_PickItem::PrePickInitialise(Kovo_Behaviour const&)
{
    return true;
}

// Because the game is asked first, it can also replace the types 0 to 3. Null means either an
// unknown type or no memory.
Kovo_ChooseNode_PickItem* Kovo_ChooseNode_PickItem::Create(unsigned int uType)
{
    if (Kovo_ChooseNode_PickItem* pxItem = Project_Create(uType))
        return pxItem;
    switch (uType)
    {
    case TYPE_BEST:
        return new (std::nothrow) Kovo_ChooseNode_PickItem_Best();
    case TYPE_TOP_X:
        return new (std::nothrow) Kovo_ChooseNode_PickItem_TopX();
    case TYPE_TOP_X_PERCENT:
        return new (std::nothrow) Kovo_ChooseNode_PickItem_TopXPercent();
    case TYPE_TOP_X_SCORE_PERCENT:
        return new (std::nothrow) Kovo_ChooseNode_PickItem_TopXScorePercent();
    default:
        return nullptr;
    }
}

// Takes the pointer by reference so the owner's copy becomes null; a null pointer is fine, as
// delete ignores it.
void Kovo_ChooseNode_PickItem::Destroy(Kovo_ChooseNode_PickItem*& rpxItem)
{
    delete rpxItem;
    rpxItem = nullptr;
}

unsigned int Kovo_ChooseNode_PickItem::RandomIndexBelow(unsigned int uLimit) const
{
    return (m_pxRandom ? *m_pxRandom : Tolva_Random::s_xSharedGenerator).GetIntBelow(uLimit);
}

// The sort is not stable, so equal totals come out in no fixed order. A total that is not a number
// would break the ordering std::sort needs; Kovo_ChooseNode_Evaluate adds only scores that pass
// its test against 0.
void Kovo_ChooseNode_PickItem::SortByScore(Kovo_ChooseNode_ObjectData* pxCandidates, unsigned int uCount)
{
    std::sort(pxCandidates, pxCandidates + uCount, [](Kovo_ChooseNode_ObjectData const& a, Kovo_ChooseNode_ObjectData const& b) {
        return a.m_fTotalScore > b.m_fTotalScore;
    });
}

Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, Kovo_ChooseNode_PickItem const& rxItem)
{
    rxItem.WriteToChunkStream(rxStream);
    return rxStream;
}

// ---------------------------------------------------------------------------
// Best.

bool Kovo_ChooseNode_PickItem_Best::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // The flag is not needed, as no fields follow the version words.
    bool bRead = false;
    return ReadStart(rxStream, bRead);
}

void Kovo_ChooseNode_PickItem_Best::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteStart(rxStream);
}

bool Kovo_ChooseNode_PickItem_Best::Pick(Kovo_ChooseNode_ObjectData* pxCandidates, unsigned int uCount, unsigned int& ruIndex)
{
    // The best so far are compacted at the front: a better total restarts
    // the front with itself, an equal one joins it.
    float fBest = -1.0f;
    // Also the next free slot at the front. It never passes u, so no unread candidate is
    // overwritten. Totals 2, 5, 5, 3 leave both fives in slots 0 and 1 with a count of 2. Entries
    // are copied, not swapped, so the array no longer holds every candidate afterwards.
    unsigned int uTies = 0;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        float const fTotal = pxCandidates[u].m_fTotalScore;
        if (fTotal > fBest)
        {
            pxCandidates[0] = pxCandidates[u];
            uTies = 1;
            fBest = fTotal;
        }
        else if (fTotal == fBest)
            pxCandidates[uTies++] = pxCandidates[u];
    }
    // Reached with an empty list, or when no total is at least -1.
    if (uTies == 0)
        return false;
    // A single winner uses up no random number.
    ruIndex = uTies == 1 ? 0u : RandomIndexBelow(uTies);
    return true;
}

// The copy also takes over the generator pointer, which is not owned.
Kovo_ChooseNode_PickItem* Kovo_ChooseNode_PickItem_Best::Clone() const
{
    return new (std::nothrow) Kovo_ChooseNode_PickItem_Best(*this);
}

// ---------------------------------------------------------------------------
// Top X.

bool Kovo_ChooseNode_PickItem_TopXBase::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bRead = false;
    if (!ReadStart(rxStream, bRead))
        return false;
    if (!bRead)
        return true;
    Tolva_RecordReader xIn(rxStream);
    return m_xValue.ReadFromRecord(xIn);
}

void Kovo_ChooseNode_PickItem_TopXBase::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteStart(rxStream);
    m_xValue.WriteToChunkStream(rxStream);
}

Kovo_ChooseNode_PickItem_TopX::Kovo_ChooseNode_PickItem_TopX()
    : Kovo_ChooseNode_PickItem_TopXBase(TYPE_TOP_X, Kovo_MetaValue(Tolva_Any_Type(5), Kovo_MetaValue::kuLiteral))
{
}

bool Kovo_ChooseNode_PickItem_TopX::PrePickInitialise(Kovo_Behaviour const& rxBehaviour)
{
    // Pick reads m_iCount, not the meta value, so this has to run first whenever the value may
    // have changed.
    return Kovo_ChooseNode_ResolveAs(m_xValue, rxBehaviour, m_iCount);
}

bool Kovo_ChooseNode_PickItem_TopX::Pick(Kovo_ChooseNode_ObjectData* pxCandidates, unsigned int uCount, unsigned int& ruIndex)
{
    SortByScore(pxCandidates, uCount);
    // Counts 0 and 1 both mean the best alone. A count of 5 with 3 candidates is cut to 3 by the
    // next line.
    unsigned int uTop = m_iCount < 0 ? uCount : m_iCount >= 2 ? static_cast<unsigned int>(m_iCount) : 1u;
    uTop = std::min(uTop, uCount);
    // The limit is 0 only for an empty list, where the answer is still true with index 0; callers
    // must check the count themselves.
    ruIndex = RandomIndexBelow(uTop > 0 ? uTop : 1u);
    return true;
}

Kovo_ChooseNode_PickItem* Kovo_ChooseNode_PickItem_TopX::Clone() const
{
    return new (std::nothrow) Kovo_ChooseNode_PickItem_TopX(*this);
}

Kovo_ChooseNode_PickItem_TopXPercent::Kovo_ChooseNode_PickItem_TopXPercent()
    : Kovo_ChooseNode_PickItem_TopXBase(TYPE_TOP_X_PERCENT, Kovo_MetaValue::MakeLiteral(10.0f))
{
}

bool Kovo_ChooseNode_PickItem_TopXPercent::PrePickInitialise(Kovo_Behaviour const& rxBehaviour)
{
    return Kovo_ChooseNode_ResolveAs(m_xValue, rxBehaviour, m_fPercent);
}

bool Kovo_ChooseNode_PickItem_TopXPercent::Pick(Kovo_ChooseNode_ObjectData* pxCandidates, unsigned int uCount, unsigned int& ruIndex)
{
    SortByScore(pxCandidates, uCount);
    // The argument order matters: std::max returns its first argument when the comparison is
    // false, so a value that is not a number passes through to the test below. Percentages under 1
    // count as 1.
    float const fPercent = std::max(m_fPercent, 1.0f);
    // Not a number reads as all (the fraction 1).
    // In double precision: 10 percent of 25 must give 2.5 (and so 3), which
    // single precision misses by one step.
    double const dFraction = fPercent < 100.0f ? static_cast<double>(fPercent) * 0.01 : 1.0;
    long const lTop = std::lround(dFraction * static_cast<double>(uCount));
    // At least one candidate always qualifies: 10 percent of 4 is 0.4, which rounds to 0 and is
    // raised to 1.
    unsigned int uTop = lTop <= 1 ? 1u : static_cast<unsigned int>(lTop);
    uTop = std::min(uTop, uCount);
    ruIndex = RandomIndexBelow(uTop > 0 ? uTop : 1u);
    return true;
}

Kovo_ChooseNode_PickItem* Kovo_ChooseNode_PickItem_TopXPercent::Clone() const
{
    return new (std::nothrow) Kovo_ChooseNode_PickItem_TopXPercent(*this);
}

Kovo_ChooseNode_PickItem_TopXScorePercent::Kovo_ChooseNode_PickItem_TopXScorePercent()
    : Kovo_ChooseNode_PickItem_TopXBase(TYPE_TOP_X_SCORE_PERCENT, Kovo_MetaValue::MakeLiteral(10.0f))
{
}

bool Kovo_ChooseNode_PickItem_TopXScorePercent::PrePickInitialise(Kovo_Behaviour const& rxBehaviour)
{
    return Kovo_ChooseNode_ResolveAs(m_xValue, rxBehaviour, m_fPercent);
}

bool Kovo_ChooseNode_PickItem_TopXScorePercent::Pick(Kovo_ChooseNode_ObjectData* pxCandidates, unsigned int uCount,
                                                    unsigned int& ruIndex)
{
    SortByScore(pxCandidates, uCount);
    float const fPercent = std::max(m_fPercent, 0.0f);
    // The share of the best total a candidate must reach. At 100 percent or more, or for a value
    // that is not a number, it is 0, so all totals of at least 0 qualify.
    double const dFraction = fPercent < 100.0f ? (100.0 - static_cast<double>(fPercent)) * 0.01 : 0.0;
    unsigned int uTop = 1;
    if (uCount >= 2)
    {
        double const dThreshold = static_cast<double>(pxCandidates[0].m_fTotalScore) * dFraction;
        // Starts at 1, so the best itself always counts, and may stop at the first miss because
        // the totals are sorted. With 10 percent and totals 20, 18.5 and 17 the threshold is 18,
        // so two qualify.
        while (uTop < uCount && static_cast<double>(pxCandidates[uTop].m_fTotalScore) >= dThreshold)
            ++uTop;
    }
    ruIndex = RandomIndexBelow(uTop);
    return true;
}

Kovo_ChooseNode_PickItem* Kovo_ChooseNode_PickItem_TopXScorePercent::Clone() const
{
    return new (std::nothrow) Kovo_ChooseNode_PickItem_TopXScorePercent(*this);
}
