#pragma once
// Numbered blueprint parameters and blueprint walks.
//
// A numbered list is written as Name, Name2, Name3 or as Name1, Name02,
// Name003 alike: index i names the base continued with i without fill, else
// zero-filled to 2, else to 3 digits, whichever the blueprint holds first; the
// first index may also be the bare base. A list ends at the first missing
// number. Several levels read like Prefix3.1 (the outer index, '.', then the
// inner level's name), walked by a chain of iterators, one per level.
//
//   for (Shared_Blueprint_ParameterIterator it(1, pxBP, Tolva_GetHashID("Event"), false, false);
//        !it.IsDone(0); it.Next(0))
//       Use(pxBP->GetParameterValueByHashID(it.GetCurrentHash(0u, 0)));
//
// Threads: read-only over loaded blueprints; any thread may walk its own.
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

class Tolva_Blueprint;
class Tolva_String;

// The hash continued with the index's decimal (or upper-case hexadecimal)
// digits, zero-filled on the left to the width (0 and 1: no fill).
unsigned int Shared_Blueprint_GetHashWithIndex(unsigned int uHash, unsigned int uIndex, unsigned int uWidth);
unsigned int Shared_Blueprint_GetHashWithHexIndex(unsigned int uHash, unsigned int uIndex, unsigned int uWidth);

// The name of entry n of a numbered list under uBase (the iterator's rule:
// n without fill, then 2 and 3 digits, entry 1 also bare); 0 when the
// blueprint holds none.
unsigned int Shared_Blueprint_FindNumberedParameter(Tolva_Blueprint const& xBlueprint, unsigned int uBase,
                                                    unsigned int uIndex);

template <class TBlueprint>
class Shared_Blueprint_ParameterIteratorBase
{
public:
    // Index starts at 0 when zero-based, else 1. More than one level makes a
    // child iterator for the next level (decimal digits).
    Shared_Blueprint_ParameterIteratorBase(int iLevels, TBlueprint const* pxBlueprint, unsigned int uPrefixHash,
                                           bool bZeroBased, bool bHexadecimal);
    Shared_Blueprint_ParameterIteratorBase(Shared_Blueprint_ParameterIteratorBase const&) = delete;
    Shared_Blueprint_ParameterIteratorBase& operator=(Shared_Blueprint_ParameterIteratorBase const&) = delete;
    virtual ~Shared_Blueprint_ParameterIteratorBase();

    // The current numbered parameter's name hash below the base (uHash, or
    // the prefix when 0); 0 when there is none.
    virtual unsigned int GetCurrentHash(unsigned int uHash, int iLevel) const;
    // GetCurrentHash(0, level) continued with the text.
    virtual unsigned int GetCurrentHash(char const* szText, int iLevel) const;
    virtual int GetCurrentIndex(int iLevel) const;
    // Reverse: the index fell below the first; otherwise no parameter is named.
    virtual bool IsDone(int iLevel) const;
    // Level 0 steps the index (and restarts the inner levels); higher levels
    // step the inner level.
    virtual void Next(int iLevel);
    virtual void Restart(int iLevel);
    // "3" for one level, "3.1" for two.
    virtual void AppendToString(Tolva_String& rxString) const;

    void SetReverse(bool bReverse) { m_bReverse = bReverse; }
    int GetMinimumIndex() const { return m_bZeroBased ? 0 : 1; }

private:
    unsigned int HashWithIndex(unsigned int uHash, unsigned int uWidth) const;

    Shared_Blueprint_ParameterIteratorBase* m_pxChild = nullptr;
    TBlueprint const* m_pxBlueprint;
    unsigned int m_uPrefixHash;
    int m_iIndex;
    bool m_bReverse = false;
    bool m_bZeroBased;
    bool m_bHexadecimal;
};

extern template class Shared_Blueprint_ParameterIteratorBase<Tolva_Blueprint>;

class Shared_Blueprint_ParameterIterator : public Shared_Blueprint_ParameterIteratorBase<Tolva_Blueprint>
{
public:
    using Shared_Blueprint_ParameterIteratorBase<Tolva_Blueprint>::Shared_Blueprint_ParameterIteratorBase;
};

// The blueprints of one type that are children of a parent (at any depth,
// or the direct children only), in the blueprint system's order.
class Shared_Blueprint_ChildIterator
{
public:
    Shared_Blueprint_ChildIterator(unsigned int uTypeHash, unsigned int uParentHash, bool bDirectOnly);
    void Next();
    // Null when the walk is over.
    Tolva_Blueprint const* GetBlueprint() const { return m_xIt.GetBlueprint(); }

private:
    void Settle();

    Tolva_Blueprint_ConstIterator m_xIt;
    unsigned int m_uTypeHash;
    unsigned int m_uParentHash;
    bool m_bDirectOnly;
};
