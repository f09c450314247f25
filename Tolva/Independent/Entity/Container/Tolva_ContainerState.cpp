/*
 * Works out which state a container and its children are in, and reads and writes that data. An
 * input state holds up to eight state hashes; the state machine resolves each hash to a state, and
 * the output state then asks those states what each child should be in. "On" and "off" are built
 * in and shared by all machines, while other states live in a machine's own list. FindState hands
 * out references into that list, so they go stale when the machine is read again. Overrides can
 * hold single inputs against a state change, and the index form replaces hashes with small numbers
 * that mean something only with the same machine.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_ContainerState_Local
{
namespace
{
Tolva_Container_InputState MakeSingle(unsigned int uHash)
{
    Tolva_Container_InputState xState;
    xState.SetHash(0, uHash);
    return xState;
}

// The count must be from 1 to the eight entries a state can hold; the table below uses exactly
// those.
Tolva_Container_InputState MakeUniform(unsigned int uHash, unsigned int uCount)
{
    Tolva_Container_InputState xState;
    xState.SetCount(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
        xState.SetHash(u, uHash);
    return xState;
}
// Children a collection's slots are hashed for (more are searched).
constexpr unsigned int kuMaxHashedSlots = 32;

// A small hash table from child hash to slots, with linear probing between different hashes and a
// chain for slots that share one. Buckets and links store slot + 1, so 0 can mean empty or end of
// chain.
class SlotTable
{
public:
    // Keeps the pointer and copies nothing, so the hash array must outlive the table and stay
    // unchanged.
    explicit SlotTable(unsigned int const* puHashes) : m_puHashes(puHashes) {}
    // Slot s heads its hash's chain (slots are added last first, so a
    // chain runs in slot order).
    void Add(unsigned int uSlot)
    {
        // Find gives either the bucket already holding this hash or an empty one; the old head, or
        // 0, becomes the new slot's link. Adding slot 5 and then slot 2 with equal hashes leaves 3
        // in the bucket, 6 as slot 2's link and 0 as slot 5's.
        unsigned char& rucBucket = m_aucBuckets[Find(m_puHashes[uSlot])];
        m_aucNext[uSlot] = rucBucket;
        rucBucket = static_cast<unsigned char>(uSlot + 1);
    }
    // Slot + 1 of the first slot holding the hash, 0 for none.
    unsigned int First(unsigned int uHash) const { return m_aucBuckets[Find(uHash)]; }
    // The argument must not be 0, since 1 is subtracted to reach the link.
    unsigned int Next(unsigned int uSlotPlusOne) const { return m_aucNext[uSlotPlusOne - 1]; }

private:
    static constexpr unsigned int kuBuckets = 2 * kuMaxHashedSlots;
    unsigned int Find(unsigned int uHash) const
    {
        // The product wraps at 32 bits, and the shift leaves a bucket from 0 to 63.
        unsigned int uBucket = (uHash * 2654435761u) >> 26;
        static_assert(kuBuckets == 1u << 6, "the bucket index takes the top 6 bits");
        // Ends because at most 32 of the 64 buckets are ever taken, so an empty one is always met.
        // The mask wraps bucket 63 round to 0.
        while (m_aucBuckets[uBucket] != 0 && m_puHashes[m_aucBuckets[uBucket] - 1] != uHash)
            uBucket = (uBucket + 1) & (kuBuckets - 1);
        return uBucket;
    }

    unsigned int const* m_puHashes;
    unsigned char m_aucBuckets[kuBuckets] = {};
    // Left uninitialised: Add writes a slot's link before a chain can lead to it.
    unsigned char m_aucNext[kuMaxHashedSlots];
};
} // namespace
} // namespace Tolva_ContainerState_Local

using Tolva_ContainerStateHash::kuOff;
using Tolva_ContainerStateHash::kuOn;

// These two states stand for "on" and "off" in every machine, so neither needs an entry in a
// machine's list.
Tolva_ContainerState const Tolva_ContainerState::s_xInvariantOn(kuOn);
Tolva_ContainerState const Tolva_ContainerState::s_xInvariantOff(kuOff);
Tolva_Container_InputState const Tolva_Container_InputState::s_xOffState = Tolva_ContainerState_Local::MakeSingle(kuOff);
Tolva_Container_InputState const Tolva_Container_InputState::s_xOnState = Tolva_ContainerState_Local::MakeSingle(kuOn);
// The first index is 0 for off and 1 for on, the second is the number of inputs less one:
// s_axUniform[1][2] is three inputs, all on.
Tolva_Container_InputState const Tolva_Container_InputState::s_axUniform[2][kuMaxEntries] = {
    {Tolva_ContainerState_Local::MakeUniform(kuOff, 1), Tolva_ContainerState_Local::MakeUniform(kuOff, 2),
     Tolva_ContainerState_Local::MakeUniform(kuOff, 3), Tolva_ContainerState_Local::MakeUniform(kuOff, 4),
     Tolva_ContainerState_Local::MakeUniform(kuOff, 5), Tolva_ContainerState_Local::MakeUniform(kuOff, 6),
     Tolva_ContainerState_Local::MakeUniform(kuOff, 7), Tolva_ContainerState_Local::MakeUniform(kuOff, 8)},
    {Tolva_ContainerState_Local::MakeUniform(kuOn, 1), Tolva_ContainerState_Local::MakeUniform(kuOn, 2),
     Tolva_ContainerState_Local::MakeUniform(kuOn, 3), Tolva_ContainerState_Local::MakeUniform(kuOn, 4),
     Tolva_ContainerState_Local::MakeUniform(kuOn, 5), Tolva_ContainerState_Local::MakeUniform(kuOn, 6),
     Tolva_ContainerState_Local::MakeUniform(kuOn, 7), Tolva_ContainerState_Local::MakeUniform(kuOn, 8)}};

// ---------------------------------------------------------------- state

unsigned int Tolva_ContainerState::GetDamageOverrideState(float fHealthPercent) const
{
    // Full health never triggers an override. The negated comparison also sends a NaN percentage
    // to the state's own hash.
    if (IsInvariant() || !(fHealthPercent < 100.0f) || m_xDamageOverrides.empty())
        return m_uHash;
    // The first match in stored order wins, so thresholds need to be ascending for the closest one
    // to be picked. With 25, 50 and 75, a health of 40 passes over 25 and takes the state at 50; a
    // health of 80 matches none and keeps the state's own hash.
    for (DamageOverride const& rxOverride : m_xDamageOverrides)
        if (rxOverride.fThreshold >= fHealthPercent)
            return rxOverride.uStateHash;
    return m_uHash;
}

bool Tolva_ContainerState::HasDamageOverrideChanged(float fA, float fB) const
{
    if (IsInvariant() || m_xDamageOverrides.empty())
        return false;
    // Compares the resulting states, not the percentages. With thresholds 25, 50 and 75, going
    // from 60 to 55 stays at the 75 entry and is no change, while 60 to 45 moves to the 50 entry.
    return GetDamageOverrideState(fA) != GetDamageOverrideState(fB);
}

// Clears the two lists only; the state keeps its hash.
void Tolva_ContainerState::FreeAll()
{
    m_xChildEntries.clear();
    m_xDamageOverrides.clear();
}

// A true result alone does not mean a state was read: for an unknown version the function also
// returns true, but sets *pbEnded. Callers that may meet other versions must pass the flag and
// check it.
bool Tolva_ContainerState::ReadFromChunkStream(Tolva_RecordReader& rxIn, bool* pbEnded)
{
    FreeAll();
    int iVersion = 0;
    if (!rxIn.Read(iVersion))
        return false;
    // The layout of an unknown version cannot be known, so nothing after the version number is
    // consumed.
    if (iVersion < 0 || iVersion > kiVersion)
    {
        if (pbEnded)
            *pbEnded = true;
        return true;
    }
    unsigned int uCount = 0;
    if (!rxIn.Read(m_uHash) || !rxIn.Read(uCount))
        return false;
    // Version 2 added an input index to each entry, making it three 4-byte values instead of two.
    // Entries from older data keep the index's default.
    unsigned int const uEntryBytes = iVersion >= 2 ? 12u : 8u;
    // The count is checked against the data that remains before the list is resized, so a damaged
    // count cannot ask for a huge allocation.
    if (!rxIn.HasRoomFor(uCount, uEntryBytes))
    {
        rxIn.Fail();
        return false;
    }
    m_xChildEntries.resize(uCount);
    for (ChildEntry& rxEntry : m_xChildEntries)
    {
        rxIn.Read(rxEntry.uContainerHash);
        rxIn.Read(rxEntry.uStateHash);
        if (iVersion >= 2)
            rxIn.Read(rxEntry.uInputIndex);
    }
    // Damage overrides exist from version 1 on; version 0 data ends after the child entries.
    if (iVersion >= 1)
    {
        if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 8))
        {
            rxIn.Fail();
            FreeAll();
            return false;
        }
        m_xDamageOverrides.resize(uCount);
        for (DamageOverride& rxOverride : m_xDamageOverrides)
        {
            rxIn.Read(rxOverride.uStateHash);
            rxIn.Read(rxOverride.fThreshold);
        }
    }
    // The loops above do not test their reads, so this is where a failure in them is noticed. The
    // half-filled lists are dropped, though m_uHash has already been overwritten.
    if (!rxIn.IsOk())
        FreeAll();
    return rxIn.IsOk();
}

// Writes the current version whatever version was read, so older data is brought up to date by
// saving it. The order of fields must match ReadFromChunkStream.
void Tolva_ContainerState::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion << m_uHash << static_cast<unsigned int>(m_xChildEntries.size());
    for (ChildEntry const& rxEntry : m_xChildEntries)
        rxStream << rxEntry.uContainerHash << rxEntry.uStateHash << rxEntry.uInputIndex;
    rxStream << static_cast<unsigned int>(m_xDamageOverrides.size());
    for (DamageOverride const& rxOverride : m_xDamageOverrides)
        rxStream << rxOverride.uStateHash << rxOverride.fThreshold;
}

// ---------------------------------------------------------------- input state

void Tolva_Container_InputState::SetMultipleStateHashes(unsigned int const* puHashes, unsigned int uNum)
{
    if (!puHashes)
        return;
    // The count never grows here and a hash of 0 leaves its entry alone: with two inputs, the
    // hashes A, 0, C set the first, keep the second and ignore the third.
    unsigned int const uEnd = uNum < m_uCount ? uNum : m_uCount;
    for (unsigned int u = 0; u < uEnd; ++u)
        if (puHashes[u] != 0)
            m_auHashes[u] = puHashes[u];
}

// Turns the index form back into hashes. Without a machine each entry becomes off, as does an
// index the machine has no state for.
void Tolva_Container_InputState::Set(Tolva_Container_InputState_Index const& rxIndex, Tolva_ContainerStateMachine const* pxMachine)
{
    // The count has to be set first, because the loop runs to m_uCount.
    SetCount(rxIndex.GetCount());
    for (unsigned int u = 0; u < m_uCount; ++u)
        m_auHashes[u] = pxMachine ? pxMachine->FindStateHashFromIndex(rxIndex.GetIndex(u)) : kuOff;
}

// ---------------------------------------------------------------- index form

Tolva_Container_InputState_Index::Tolva_Container_InputState_Index(Tolva_Container_InputState const& rxState,
                                                                   Tolva_ContainerStateMachine const* pxMachine)
    : m_uCount(rxState.GetCount())
{
    if (!pxMachine)
        return;
    // A hash the machine does not know becomes index 0, so it comes back from the index form as
    // off.
    for (unsigned int u = 0; u < m_uCount && u < Tolva_Container_InputState::kuMaxEntries; ++u)
        m_auIndices[u] = pxMachine->FindIndexFromStateHash(rxState.GetHash(u));
}

// Takes indices as raw bytes. The count and the length are independent: entries the bytes do not
// reach keep their default.
Tolva_Container_InputState_Index::Tolva_Container_InputState_Index(unsigned int uCount, unsigned char const* pucIndices, unsigned int uLength)
    : m_uCount(uCount)
{
    if (!pucIndices)
        return;
    for (unsigned int u = 0; u < uLength && u < Tolva_Container_InputState::kuMaxEntries; ++u)
        m_auIndices[u] = pucIndices[u];
}

// Only entries below the count are compared, so leftovers from an earlier, larger count do not
// make two states differ.
bool Tolva_Container_InputState::operator!=(Tolva_Container_InputState const& rxOther) const
{
    if (m_uCount != rxOther.m_uCount)
        return true;
    for (unsigned int u = 0; u < m_uCount; ++u)
        if (m_auHashes[u] != rxOther.m_auHashes[u])
            return true;
    return false;
}

bool Tolva_Container_InputState::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
        return false;
    if (!rxIn.HasRoomFor(uCount, 4))
    {
        rxIn.Fail();
        return false;
    }
    // All stored hashes are read even if they do not fit, so that the stream ends up just past
    // them: of ten hashes, eight are kept and two discarded.
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uHash = 0;
        if (!rxIn.Read(uHash))
            return false;
        if (u < kuMaxEntries)
            m_auHashes[u] = uHash;
    }
    // Set last, so a read that fails midway leaves the count as it was, although some hashes may
    // have been replaced.
    SetCount(uCount);
    return true;
}

void Tolva_Container_InputState::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << m_uCount;
    for (unsigned int u = 0; u < m_uCount; ++u)
        rxStream << m_auHashes[u];
}

// ---------------------------------------------------------------- overrides

bool Tolva_Container_OverrideFlags::ReadFromChunkStream(Tolva_RecordReader& rxIn, unsigned int& ruFlags)
{
    unsigned int uWord = 0;
    if (!rxIn.Read(uWord))
        return false;
    // Flags read from a stream are armed whatever was stored, so the next ChangeState also honours
    // one-shot overrides.
    ruFlags = uWord | kuArmed;
    return true;
}

void Tolva_Container_OverrideFlags::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uFlags)
{
    rxStream << uFlags;
}

// Lays override hashes over the held state, up to the smaller of the two counts. Input u uses bit
// u for a sticky override and bit u + 16 for a one-shot one, so input 3 uses 0x8 and 0x80000.
// Returns whether an entry's hash or kind changed.
bool Tolva_Container_InputStateWithOverride::MergeOverride(Tolva_Container_InputState const& rxOverride, unsigned int uFlags)
{
    bool bChanged = false;
    unsigned int const uCount = rxOverride.GetCount() < m_xState.GetCount() ? rxOverride.GetCount() : m_xState.GetCount();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int const uHash = rxOverride.GetHash(u);
        unsigned int const uStickyBit = 1u << u;
        unsigned int const uOneShotBit = 1u << (u + 16);
        // An entry needs both a hash and one of its two bits; otherwise the current state and
        // flags of that input stay.
        if (uHash == 0 || (uFlags & (uStickyBit | uOneShotBit)) == 0)
            continue;
        // If both bits are set, sticky wins.
        bool const bSticky = (uFlags & uStickyBit) != 0;
        unsigned int const uKindBit = bSticky ? uStickyBit : uOneShotBit;
        if (m_xState.GetHash(u) == uHash && (m_uOverrideFlags & uKindBit) != 0)
            continue;
        // The other kind's bit is cleared along with setting this one, so that after the change
        // the input is held in one way only.
        if (bSticky)
            m_uOverrideFlags = (m_uOverrideFlags | uStickyBit) & ~uOneShotBit;
        else
            m_uOverrideFlags = (m_uOverrideFlags | uOneShotBit) & ~uStickyBit;
        m_xState.SetHash(u, uHash);
        bChanged = true;
    }
    // Arming is taken over even when no entry changed, and does not count as a change in the
    // result.
    if ((uFlags & Tolva_Container_OverrideFlags::kuArmed) != 0)
        m_uOverrideFlags |= Tolva_Container_OverrideFlags::kuArmed;
    return bChanged;
}

// Moves to a new state except on inputs an override holds. Sticky overrides hold on each call,
// one-shot ones only on a call that finds the flags armed. With inputs 0 sticky and 1 one-shot,
// the first armed call holds both; the next holds input 0 and lets input 1 follow.
bool Tolva_Container_InputStateWithOverride::ChangeState(Tolva_Container_InputState& rxCurrent, unsigned int& ruFlags,
                                                         Tolva_Container_InputState const& rxNew)
{
    // The tests below use this copy, since the armed bit is cleared from the caller's flags right
    // after.
    unsigned int const uFlags = ruFlags;
    bool const bArmed = (uFlags & Tolva_Container_OverrideFlags::kuArmed) != 0;
    if (bArmed)
        ruFlags &= ~Tolva_Container_OverrideFlags::kuArmed;
    unsigned int const uMask = bArmed ? Tolva_Container_OverrideFlags::kuAnyOverride : Tolva_Container_OverrideFlags::kuSticky;
    // With no override that counts for this call, the new state is taken over whole.
    if ((uFlags & uMask) == 0)
    {
        bool const bChanged = rxCurrent != rxNew;
        rxCurrent = rxNew;
        return bChanged;
    }
    // The number of inputs follows the new state even when overrides hold some of the entries.
    bool bChanged = rxCurrent.GetCount() != rxNew.GetCount();
    if (bChanged)
        rxCurrent.SetCount(rxNew.GetCount());
    for (unsigned int u = 0; u < rxNew.GetCount(); ++u)
    {
        if ((uFlags & (1u << u)) != 0 || (bArmed && (uFlags & (1u << (u + 16))) != 0))
            continue;
        if (rxCurrent.GetHash(u) != rxNew.GetHash(u))
            bChanged = true;
        rxCurrent.SetHash(u, rxNew.GetHash(u));
    }
    return bChanged;
}

// ---------------------------------------------------------------- output state

void Tolva_Container_OutputState::SetNumInputs(unsigned int uNum)
{
    m_uCount = uNum > Tolva_Container_InputState::kuMaxEntries ? Tolva_Container_InputState::kuMaxEntries : uNum;
    // All eight, not the count: a fixed length clears in a few stores where
    // a variable one became a string instruction costing more than the
    // rest of a state change. Entries past the count are never read.
    for (Tolva_ContainerState const*& rpxState : m_apxStates)
        rpxState = nullptr;
}

unsigned int Tolva_Container_OutputState::GetOutputStateHash(unsigned int uIndex) const
{
    // Gives 0 both for an index past the count and for an input with no state set.
    return uIndex < m_uCount && m_apxStates[uIndex] ? m_apxStates[uIndex]->GetHash() : 0u;
}

void Tolva_Container_OutputState::GetChildInputState(unsigned int uChildHash, Tolva_Container_InputState& rxOut,
                                                     Tolva_Container const* pxChild) const
{
    // A caller that already has the child's definition passes it to save the lookup.
    if (!pxChild)
        pxChild = Tolva_Container_System::FindContainer(uChildHash);
    if (!pxChild)
    {
        // A child that cannot be found has no known number of inputs, so it gets the plain off
        // state.
        rxOut = Tolva_Container_InputState::s_xOffState;
        return;
    }
    rxOut = Tolva_Container_InputState();
    GetChildInputStateForInputs(uChildHash, pxChild->GetNumInputs(), rxOut);
}

// A shortcut for when all children get the same answer: off if no output has another state, on if
// any output is on. A result of 0 means a named state decides and each child must be asked
// separately.
unsigned int Tolva_Container_OutputState::GetUniformChildState() const
{
    unsigned int uUniform = kuOff;
    for (unsigned int i = 0; i < m_uCount; ++i)
    {
        Tolva_ContainerState const* const pxState = m_apxStates[i];
        if (!pxState || pxState->GetHash() == kuOff)
            continue;
        if (pxState->GetHash() == kuOn)
            return kuOn;
        // The scan goes on after a named state, because a later "on" still settles the answer for
        // every child.
        uUniform = 0;
    }
    return uUniform;
}

void Tolva_Container_OutputState::GetChildInputStateForInputs(unsigned int uChildHash, unsigned int uNumInputs,
                                                              Tolva_Container_InputState& rxOut) const
{
    rxOut.SetCount(uNumInputs);
    // Read back from rxOut, so the loops use the count it actually holds.
    unsigned int const uInputs = rxOut.GetCount();
    for (unsigned int j = 0; j < uInputs; ++j)
        rxOut.SetHash(j, kuOff);
    for (unsigned int i = 0; i < m_uCount; ++i)
    {
        Tolva_ContainerState const* const pxState = m_apxStates[i];
        if (!pxState || pxState->GetHash() == kuOff)
            continue;
        // "on" passes on to every input of every child, and nothing
        // replaces "on": the rest of the outputs cannot change the answer.
        if (pxState->GetHash() == kuOn)
        {
            for (unsigned int j = 0; j < uInputs; ++j)
                rxOut.SetHash(j, kuOn);
            return;
        }
        for (unsigned int j = 0; j < uInputs; ++j)
        {
            // Outputs combine in order: on beats a named state, a named state beats off, and of
            // two named states the later one wins. Outputs giving A then B leave B; A, on, B leave
            // on.
            unsigned int const uState = pxState->GetChildState(j, uChildHash);
            if (uState != kuOff && rxOut.GetHash(j) != kuOn)
                rxOut.SetHash(j, uState);
        }
    }
}

// Answers for many children in one pass, but only when exactly one output has a named state and
// the rest are off or unset. Otherwise it returns false with puStates untouched, and the caller
// must ask child by child. Slot s, input j is written at s * 8 + j, so puStates needs room for
// eight values per slot.
bool Tolva_Container_OutputState::GetChildStatesForSlots(unsigned int const* puChildHashes, unsigned int const* puNumInputs, unsigned int uSlots,
                                                         unsigned int* puStates) const
{
    Tolva_ContainerState const* pxNamed = nullptr;
    for (unsigned int i = 0; i < m_uCount; ++i)
    {
        Tolva_ContainerState const* const pxState = m_apxStates[i];
        if (!pxState || pxState->GetHash() == kuOff)
            continue;
        // An "on" output or a second named state needs the merging that
        // GetChildInputStateForInputs does.
        if (pxState->GetHash() == kuOn || pxNamed)
            return false;
        pxNamed = pxState;
    }
    if (!pxNamed)
        return false;
    constexpr unsigned int kuStride = Tolva_Container_InputState::kuMaxEntries;
    // Last entry first, so that the first entry for a child and input is
    // the one left standing.
    std::vector<Tolva_ContainerState::ChildEntry> const& rxEntries = pxNamed->GetChildEntries();
    // Past this many slots the table's link array would be too short, so each entry is compared
    // with every slot instead. The answers are the same.
    if (uSlots > Tolva_ContainerState_Local::kuMaxHashedSlots)
    {
        for (unsigned int s = 0; s < uSlots; ++s)
            for (unsigned int j = 0; j < puNumInputs[s]; ++j)
                puStates[s * kuStride + j] = kuOff;
        for (size_t e = rxEntries.size(); e-- > 0;)
        {
            Tolva_ContainerState::ChildEntry const& rxEntry = rxEntries[e];
            for (unsigned int s = 0; s < uSlots; ++s)
                if (puChildHashes[s] == rxEntry.uContainerHash && rxEntry.uInputIndex < puNumInputs[s])
                    puStates[s * kuStride + rxEntry.uInputIndex] = rxEntry.uStateHash;
        }
        return true;
    }
    // The slots by child hash in a table at most half full, so that an
    // entry costs one probe rather than a pass over the slots: a bucket
    // holds the first slot (+ 1) of a hash, the slots after it with the
    // same hash are chained.
    Tolva_ContainerState_Local::SlotTable xTable(puChildHashes);
    for (unsigned int s = uSlots; s-- > 0;)
    {
        // A child without inputs has nothing to receive, so it stays out of the table.
        if (puNumInputs[s] == 0)
            continue;
        for (unsigned int j = 0; j < puNumInputs[s]; ++j)
            puStates[s * kuStride + j] = kuOff;
        xTable.Add(s);
    }
    for (size_t e = rxEntries.size(); e-- > 0;)
    {
        Tolva_ContainerState::ChildEntry const& rxEntry = rxEntries[e];
        // Here s is a slot number plus one, which lets 0 end the chain. Following the chain gives
        // an entry to each slot holding the same child, and an input index the child does not have
        // is dropped.
        for (unsigned int s = xTable.First(rxEntry.uContainerHash); s != 0; s = xTable.Next(s))
            if (rxEntry.uInputIndex < puNumInputs[s - 1])
                puStates[(s - 1) * kuStride + rxEntry.uInputIndex] = rxEntry.uStateHash;
    }
    return true;
}

// ---------------------------------------------------------------- machine

Tolva_ContainerState const& Tolva_ContainerStateMachine::FindState(unsigned int uHash) const
{
    // On and off are answered before the list is searched, so a listed state with either hash
    // would never be returned.
    if (uHash == kuOn)
        return Tolva_ContainerState::s_xInvariantOn;
    if (uHash == kuOff)
        return Tolva_ContainerState::s_xInvariantOff;
    for (Tolva_ContainerState const& rxState : m_xStates)
        if (rxState.GetHash() == uHash)
            return rxState;
    // An unknown hash acts as off, so callers always get a usable state; DoesStateExist tells
    // whether the hash is really there.
    return Tolva_ContainerState::s_xInvariantOff;
}

// Index 0 is off or unknown, 1 is on, and listed states start at 2. With states A and B, B has
// index 3. Reordering the list changes what stored indices mean.
unsigned int Tolva_ContainerStateMachine::FindIndexFromStateHash(unsigned int uHash) const
{
    if (Tolva_ContainerStateHash::IsOff(uHash))
        return 0;
    if (uHash == kuOn)
        return 1;
    for (unsigned int u = 0; u < m_xStates.size(); ++u)
        if (m_xStates[u].GetHash() == uHash)
            return u + 2;
    return 0;
}

unsigned int Tolva_ContainerStateMachine::FindStateHashFromIndex(unsigned int uIndex) const
{
    if (uIndex == 1)
        return kuOn;
    // Undoes the offset of 2: with two states, index 3 gives the second, while index 4 is past the
    // end and falls through to off.
    if (uIndex >= 2 && uIndex - 2 < m_xStates.size())
        return m_xStates[uIndex - 2].GetHash();
    return kuOff;
}

bool Tolva_ContainerStateMachine::DoesStateExist(unsigned int uHash) const
{
    if (uHash == kuOn || uHash == kuOff)
        return true;
    for (Tolva_ContainerState const& rxState : m_xStates)
        if (rxState.GetHash() == uHash)
            return true;
    return false;
}

void Tolva_ContainerStateMachine::ConvertState(Tolva_Container_InputState const& rxIn, float fHealthPercent,
                                               Tolva_Container_OutputState& rxOut) const
{
    // The fixed percentage is wrapped in a callable, so this version shares the conversion used
    // when health is fetched on demand.
    ConvertStateHealthOnDemand(rxIn, [fHealthPercent] { return fHealthPercent; }, rxOut);
}

unsigned int Tolva_ContainerStateMachine::GetDamageOverrideState(Tolva_Container_InputState const& rxIn, float fHealthPercent,
                                                                 unsigned int uInput) const
{
    if (uInput >= rxIn.GetCount())
        return 0;
    // Without a matching override this is the state's own hash, so 0 appears only for an input
    // past the count or where a stored hash is itself 0.
    return FindState(rxIn.GetHash(uInput)).GetDamageOverrideState(fHealthPercent);
}

// One affected input is enough. Callers can use this to skip a conversion when a health change
// crosses no threshold that matters.
bool Tolva_ContainerStateMachine::HasDamageOverrideChanged(Tolva_Container_InputState const& rxIn, float fA, float fB) const
{
    for (unsigned int u = 0; u < rxIn.GetCount(); ++u)
        if (FindState(rxIn.GetHash(u)).HasDamageOverrideChanged(fA, fB))
            return true;
    return false;
}

bool Tolva_ContainerStateMachine::ReadFromChunkStream(Tolva_RecordReader& rxIn, bool* pbEnded)
{
    FreeAll();
    int iVersion = 0;
    if (!rxIn.Read(iVersion))
        return false;
    // As for a single state, an unknown version returns true with *pbEnded set, and the machine
    // stays emptied.
    if (iVersion < 0 || iVersion > kiVersion)
    {
        if (pbEnded)
            *pbEnded = true;
        return true;
    }
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
        return false;
    // Version 1 added the number of inputs, stored after the state count although it is applied
    // first.
    if (iVersion >= 1)
    {
        unsigned int uInputs = 1;
        if (!rxIn.Read(uInputs))
            return false;
        if (uInputs > kuMaxInputs)
        {
            Tolva_CommandConsole::Printf("Container state machine: %u inputs (at most %u); refused", uInputs, kuMaxInputs);
            rxIn.Fail();
            return false;
        }
        SetNumInputs(uInputs);
    }
    // The limit applies before the room check and the resize, and a refusal is reported on the
    // console with both numbers.
    if (uCount > kuMaxStates)
    {
        Tolva_CommandConsole::Printf("Container state machine: %u states (at most %u); refused", uCount, kuMaxStates);
        rxIn.Fail();
        return false;
    }
    // A state takes at least its version, hash and entry count.
    if (!rxIn.HasRoomFor(uCount, 12))
    {
        rxIn.Fail();
        FreeAll();
        return false;
    }
    m_xStates.resize(uCount);
    for (Tolva_ContainerState& rxState : m_xStates)
    {
        // A state of unknown version has an unknown length, so the states after it cannot be
        // located. The whole list is then dropped and the end is reported through the caller's
        // flag.
        bool bEnded = false;
        if (!rxState.ReadFromChunkStream(rxIn, &bEnded) || bEnded)
        {
            FreeAll();
            if (bEnded && pbEnded)
                *pbEnded = true;
            return !bEnded || rxIn.IsOk();
        }
    }
    return true;
}

// The state count goes before the number of inputs, the order ReadFromChunkStream expects, and
// each state then writes its own version number.
void Tolva_ContainerStateMachine::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion << static_cast<unsigned int>(m_xStates.size()) << m_uNumInputs;
    for (Tolva_ContainerState const& rxState : m_xStates)
        rxState.WriteToChunkStream(rxStream);
}
