/*
 * Finds numbered blueprint parameters by building candidate name hashes and asking the blueprint
 * for each, and walks the child blueprints of a parent. The parameter iterator is a chain with one
 * object per level: a call for level n is passed down the chain with n reduced by one until it
 * reaches 0. Outer levels contribute their index and a '.' to the hash, and the level asked for
 * does the lookup. A hash of 0 means that no parameter was found. The child iterator filters the
 * blueprint system's own iterator and rests on a match or at the end.
 */
#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_ParameterIterator.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <new>

unsigned int Shared_Blueprint_GetHashWithIndex(unsigned int uHash, unsigned int uIndex, unsigned int uWidth)
{
    return Tolva_ConcatenateHashID(uHash, uIndex, uWidth);
}

unsigned int Shared_Blueprint_GetHashWithHexIndex(unsigned int uHash, unsigned int uIndex, unsigned int uWidth)
{
    // Eight digits hold any 32-bit index. The do loop runs at least once, so index 0 still yields
    // one '0'.
    char acDigits[8] = {};
    unsigned int uCount = 0;
    do
    {
        acDigits[uCount++] = "0123456789ABCDEF"[uIndex & 0xFu];
        uIndex >>= 4;
    } while (uIndex != 0);
    // A hash can only be continued on the right, so the fill goes in first and the digits,
    // collected lowest first, are replayed backwards. Index 0x2F at width 3 collects F, 2 and
    // appends 0, 2, F.
    for (; uWidth > uCount; --uWidth)
        uHash = Tolva_ConcatenateHashID(uHash, '0');
    while (uCount > 0)
        uHash = Tolva_ConcatenateHashID(uHash, acDigits[--uCount]);
    return uHash;
}

unsigned int Shared_Blueprint_FindNumberedParameter(Tolva_Blueprint const& xBlueprint, unsigned int uBase,
                                                    unsigned int uIndex)
{
    // Index 7 tries the endings 7, 07 and 007 in that order, and the first one held wins.
    for (unsigned int uWidth = 1; uWidth <= 3; ++uWidth)
    {
        unsigned int const uName = Shared_Blueprint_GetHashWithIndex(uBase, uIndex, uWidth);
        if (xBlueprint.GetParameterByHashID(uName, true))
            return uName;
    }
    return uIndex == 1 && xBlueprint.GetParameterByHashID(uBase, true) ? uBase : 0u;
}

template <class TBlueprint>
Shared_Blueprint_ParameterIteratorBase<TBlueprint>::Shared_Blueprint_ParameterIteratorBase(
    int iLevels, TBlueprint const* pxBlueprint, unsigned int uPrefixHash, bool bZeroBased, bool bHexadecimal)
    : m_pxBlueprint(pxBlueprint), m_uPrefixHash(uPrefixHash), m_iIndex(bZeroBased ? 0 : 1), m_bZeroBased(bZeroBased),
      m_bHexadecimal(bHexadecimal)
{
    // Inner levels use decimal digits whatever the outer level uses. If the allocation fails,
    // m_pxChild stays null and the methods below treat the inner level as absent.
    if (iLevels > 1)
        m_pxChild = new (std::nothrow)
            Shared_Blueprint_ParameterIteratorBase(iLevels - 1, pxBlueprint, uPrefixHash, bZeroBased, false);
}

template <class TBlueprint>
Shared_Blueprint_ParameterIteratorBase<TBlueprint>::~Shared_Blueprint_ParameterIteratorBase()
{
    delete m_pxChild;
}

template <class TBlueprint>
unsigned int Shared_Blueprint_ParameterIteratorBase<TBlueprint>::HashWithIndex(unsigned int uHash,
                                                                               unsigned int uWidth) const
{
    unsigned int const uIndex = static_cast<unsigned int>(m_iIndex);
    return m_bHexadecimal ? Shared_Blueprint_GetHashWithHexIndex(uHash, uIndex, uWidth)
                          : Shared_Blueprint_GetHashWithIndex(uHash, uIndex, uWidth);
}

template <class TBlueprint>
unsigned int Shared_Blueprint_ParameterIteratorBase<TBlueprint>::GetCurrentHash(unsigned int uHash, int iLevel) const
{
    unsigned int const uBase = uHash ? uHash : m_uPrefixHash;
    // A reverse walk can step below the first index; stopping here also keeps a negative index out
    // of the unsigned conversion in HashWithIndex.
    if (m_iIndex < GetMinimumIndex() || !m_pxBlueprint || !uBase)
        return 0;
    // The outer index is appended without fill, so Prefix3.1 can be found but Prefix03.1 is not
    // tried. The outer name need not exist as a parameter itself.
    if (iLevel > 0)
        return m_pxChild ? m_pxChild->GetCurrentHash(Tolva_ConcatenateHashID(HashWithIndex(uBase, 0), '.'), iLevel - 1)
                         : 0;
    for (unsigned int uWidth = 1; uWidth <= 3; ++uWidth)
    {
        unsigned int const uName = HashWithIndex(uBase, uWidth);
        if (m_pxBlueprint->GetParameterByHashID(uName, true))
            return uName;
    }
    // Tried after the numbered forms, so Name1 wins over a bare Name.
    if (m_iIndex == GetMinimumIndex() && m_pxBlueprint->GetParameterByHashID(uBase, true))
        return uBase;
    return 0;
}

template <class TBlueprint>
unsigned int Shared_Blueprint_ParameterIteratorBase<TBlueprint>::GetCurrentHash(char const* szText, int iLevel) const
{
    // The text is appended even when no parameter is current, so a nonzero result does not prove
    // that one exists; ask IsDone first.
    return Tolva_ConcatenateHashID(GetCurrentHash(0u, iLevel), szText);
}

template <class TBlueprint>
int Shared_Blueprint_ParameterIteratorBase<TBlueprint>::GetCurrentIndex(int iLevel) const
{
    if (iLevel > 0)
        return m_pxChild ? m_pxChild->GetCurrentIndex(iLevel - 1) : 0;
    return m_iIndex;
}

template <class TBlueprint>
bool Shared_Blueprint_ParameterIteratorBase<TBlueprint>::IsDone(int iLevel) const
{
    // A reverse walk at level 0 ends on the index alone, so a gap in the numbering does not stop
    // it, and GetCurrentHash may return 0 on the way.
    if (m_bReverse)
        return GetCurrentIndex(iLevel) < GetMinimumIndex();
    return GetCurrentHash(0u, iLevel) == 0;
}

template <class TBlueprint>
void Shared_Blueprint_ParameterIteratorBase<TBlueprint>::Next(int iLevel)
{
    if (iLevel > 0)
    {
        if (m_pxChild)
            m_pxChild->Next(iLevel - 1);
        return;
    }
    m_iIndex += m_bReverse ? -1 : 1;
    // The inner levels begin again under the new outer index: after 1.3 comes 2.1.
    if (m_pxChild)
        m_pxChild->Restart(0);
}

template <class TBlueprint>
void Shared_Blueprint_ParameterIteratorBase<TBlueprint>::Restart(int iLevel)
{
    if (iLevel > 0)
    {
        if (m_pxChild)
            m_pxChild->Restart(iLevel - 1);
        return;
    }
    m_iIndex = GetMinimumIndex();
    if (m_pxChild)
        m_pxChild->Restart(0);
}

template <class TBlueprint>
void Shared_Blueprint_ParameterIteratorBase<TBlueprint>::AppendToString(Tolva_String& rxString) const
{
    // The index is written in decimal without fill, even for a hexadecimal iterator, so the text
    // can differ from the parameter's name.
    rxString.Append(m_iIndex, "%d");
    if (m_pxChild)
    {
        rxString += ".";
        m_pxChild->AppendToString(rxString);
    }
}

// The member bodies are in this source file, so a further blueprint type needs its own
// instantiation here.
template class Shared_Blueprint_ParameterIteratorBase<Tolva_Blueprint>;

Shared_Blueprint_ChildIterator::Shared_Blueprint_ChildIterator(unsigned int uTypeHash, unsigned int uParentHash,
                                                               bool bDirectOnly)
    : m_xIt(uTypeHash), m_uTypeHash(uTypeHash), m_uParentHash(uParentHash), m_bDirectOnly(bDirectOnly)
{
    // Moves to the first match, so GetBlueprint can be used before any call to Next.
    Settle();
}

void Shared_Blueprint_ChildIterator::Next()
{
    if (!m_xIt.GetBlueprint())
        return;
    // Settle accepts the blueprint it stands on, so without this step the walk would stay on the
    // same match.
    m_xIt.Next();
    Settle();
}

void Shared_Blueprint_ChildIterator::Settle()
{
    for (; Tolva_Blueprint const* pxBlueprint = m_xIt.GetBlueprint(); m_xIt.Next())
        if (pxBlueprint->IsChildOf(m_uTypeHash, m_uParentHash, m_bDirectOnly))
            return;
}
