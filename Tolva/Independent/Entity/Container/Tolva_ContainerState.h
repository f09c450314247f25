#pragma once
// Container states: the input states a collection instance holds (up to
// eight state name hashes), the state machine a collection definition
// carries, which turns an input state, corrected by the collection's health,
// into one output state per input, and the override flags that protect
// inputs against ordinary state changes. Server and client apply the same
// rules so that both reach the same states.
//
// Built-in state hashes: 3551 ("on") and 109935 ("off"); 0 means no state
// given, and a hash the machine does not hold behaves as "off".
//
// Stored forms (little-endian words):
// - state: i32 version (2); hash; child-entry count; per entry container
//   hash, state hash and (v2) input index; (v1+) override count, per
//   override state hash and f32 health threshold. Other versions: nothing
//   more is read and the state stays empty.
// - machine: i32 version (1); state count; (v1) input count; the states.
//   A machine of more than 8 inputs or 254 states is refused (false): an
//   input state holds eight entries, and states travel to clients as byte
//   indices (0 "off", 1 "on", 2 + k state k).
// - input state: count, then count hashes (all consumed, the first eight
//   kept; a count of 0 reads as 1 with the hashes unchanged).
// - override flags: one word; reading arms bit 31.
// Counts that cannot fit in the bytes left end the read (false).
//
// Threads: values; the machines are read while archives load and only read
// afterwards.
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <vector>

class Tolva_Chunk_Stream;
class Tolva_Container;
class Tolva_Container_InputState_Index;
class Tolva_ContainerStateMachine;
class Tolva_RecordReader;

namespace Tolva_ContainerStateHash
{
inline constexpr unsigned int kuOn = 3551u;
inline constexpr unsigned int kuOff = 109935u;
static_assert(Tolva_GetHashID("on") == kuOn && Tolva_GetHashID("off") == kuOff, "built-in state hashes");
// Whether a single entry counts as off (0 or "off").
inline constexpr bool IsOff(unsigned int uHash) { return uHash == 0 || uHash == kuOff; }
} // namespace Tolva_ContainerStateHash

class Tolva_ContainerState
{
public:
    struct ChildEntry
    {
        unsigned int uContainerHash = 0;
        unsigned int uStateHash = 0;
        unsigned int uInputIndex = 0;
    };
    struct DamageOverride
    {
        unsigned int uStateHash = 0;
        float fThreshold = 0.0f;
    };
    static constexpr int kiVersion = 2;

    Tolva_ContainerState() = default;
    explicit Tolva_ContainerState(unsigned int uHash) : m_uHash(uHash) {}

    unsigned int GetHash() const { return m_uHash; }
    bool IsInvariant() const { return m_uHash == Tolva_ContainerStateHash::kuOn || m_uHash == Tolva_ContainerStateHash::kuOff; }
    // Asked once per child and input whenever a collection changes state:
    // kept inline, it costs no call on that path.
    unsigned int GetChildState(unsigned int uInputIndex, unsigned int uChildHash) const
    {
        if (IsInvariant())
            return m_uHash;
        for (ChildEntry const& rxEntry : m_xChildEntries)
            if (rxEntry.uContainerHash == uChildHash && rxEntry.uInputIndex == uInputIndex)
                return rxEntry.uStateHash;
        return Tolva_ContainerStateHash::kuOff;
    }
    unsigned int GetDamageOverrideState(float fHealthPercent) const;
    bool HasDamageOverrideChanged(float fA, float fB) const;
    // Whether health can turn this state into another.
    bool HasDamageOverrides() const { return !IsInvariant() && !m_xDamageOverrides.empty(); }

    // False when cut short (the state is then left empty); *pbEnded is set
    // when the version is refused (nothing after it can be placed).
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, bool* pbEnded = nullptr);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    void FreeAll();

    std::vector<ChildEntry>& GetChildEntries() { return m_xChildEntries; }
    std::vector<DamageOverride>& GetDamageOverrides() { return m_xDamageOverrides; }
    std::vector<ChildEntry> const& GetChildEntries() const { return m_xChildEntries; }
    std::vector<DamageOverride> const& GetDamageOverrides() const { return m_xDamageOverrides; }
    void SetHash(unsigned int uHash) { m_uHash = uHash; }

    static Tolva_ContainerState const s_xInvariantOn;
    static Tolva_ContainerState const s_xInvariantOff;

private:
    unsigned int m_uHash = 0;
    std::vector<ChildEntry> m_xChildEntries;
    std::vector<DamageOverride> m_xDamageOverrides;
};

class Tolva_Container_InputState
{
public:
    static constexpr unsigned int kuMaxEntries = 8;

    unsigned int GetCount() const { return m_uCount; }
    void SetCount(unsigned int uCount) { m_uCount = uCount < 1 ? 1 : (uCount > kuMaxEntries ? kuMaxEntries : uCount); }
    unsigned int GetHash(unsigned int uIndex) const { return uIndex < kuMaxEntries ? m_auHashes[uIndex] : 0u; }
    void SetHash(unsigned int uIndex, unsigned int uHash)
    {
        if (uIndex < kuMaxEntries)
            m_auHashes[uIndex] = uHash;
    }
    // Off when every used entry is 0 or "off".
    bool IsOff() const
    {
        for (unsigned int u = 0; u < m_uCount; ++u)
            if (!Tolva_ContainerStateHash::IsOff(m_auHashes[u]))
                return false;
        return true;
    }
    void SetMultipleStateHashes(unsigned int const* puHashes, unsigned int uNum);

    // From the index form: the count clamped to 1..8, each entry the
    // machine's hash for its index ("off" for every entry without a machine,
    // and for an index the machine does not hold).
    void Set(Tolva_Container_InputState_Index const& rxIndex, Tolva_ContainerStateMachine const* pxMachine);

    bool operator!=(Tolva_Container_InputState const& rxOther) const;
    bool operator==(Tolva_Container_InputState const& rxOther) const { return !(*this != rxOther); }

    // False when cut short.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    static Tolva_Container_InputState const s_xOffState;
    static Tolva_Container_InputState const s_xOnState;
    // uCount entries (clamped to 1..8), all "on" or all "off": what most
    // children of a collection receive, handed out without building one.
    static Tolva_Container_InputState const& GetUniform(bool bOn, unsigned int uCount)
    {
        unsigned int const uIndex = uCount < 1 ? 0u : (uCount > kuMaxEntries ? kuMaxEntries - 1 : uCount - 1);
        return s_axUniform[bOn ? 1 : 0][uIndex];
    }

private:
    static Tolva_Container_InputState const s_axUniform[2][kuMaxEntries];

    unsigned int m_uCount = 1;
    unsigned int m_auHashes[kuMaxEntries] = {};
};

namespace Tolva_Container_OverrideFlags
{
inline constexpr unsigned int kuArmed = 0x80000000u;
inline constexpr unsigned int kuSticky = 0x7FFFu;
inline constexpr unsigned int kuAnyOverride = 0x7FFF7FFFu;
// Reading arms the one-shot bits (bit 31): a loaded override holds through
// the first ordinary change after the load.
bool ReadFromChunkStream(Tolva_RecordReader& rxIn, unsigned int& ruFlags);
void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uFlags);
} // namespace Tolva_Container_OverrideFlags

class Tolva_Container_InputStateWithOverride
{
public:
    Tolva_Container_InputState m_xState;
    unsigned int m_uOverrideFlags = 0;

    bool MergeOverride(Tolva_Container_InputState const& rxOverride, unsigned int uFlags);
    // An ordinary change of rxCurrent to rxNew under the override flags (bit
    // 31 is used up by the call); true when an entry or the count changed.
    static bool ChangeState(Tolva_Container_InputState& rxCurrent, unsigned int& ruFlags, Tolva_Container_InputState const& rxNew);
};

// An input state relative to one state machine, as small numbers: 0 "off",
// 1 "on", 2 + k the machine's state k (authored order). This is how states
// travel in client updates (one byte each).
class Tolva_Container_InputState_Index
{
public:
    Tolva_Container_InputState_Index() = default;
    // Every used entry mapped through the machine; entries past the count,
    // and every entry without a machine, are 0.
    Tolva_Container_InputState_Index(Tolva_Container_InputState const& rxState, Tolva_ContainerStateMachine const* pxMachine);
    // Entry i is byte i below uLength (and below 8), else 0.
    Tolva_Container_InputState_Index(unsigned int uCount, unsigned char const* pucIndices, unsigned int uLength);

    unsigned int GetCount() const { return m_uCount; }
    unsigned int GetIndex(unsigned int uEntry) const { return uEntry < Tolva_Container_InputState::kuMaxEntries ? m_auIndices[uEntry] : 0u; }

private:
    unsigned int m_uCount = 1;
    unsigned int m_auIndices[Tolva_Container_InputState::kuMaxEntries] = {};
};

class Tolva_Container_OutputState
{
public:
    void SetNumInputs(unsigned int uNum);
    unsigned int GetCount() const { return m_uCount; }
    unsigned int GetOutputStateHash(unsigned int uIndex) const;
    void SetState(unsigned int uIndex, Tolva_ContainerState const* pxState)
    {
        if (uIndex < Tolva_Container_InputState::kuMaxEntries)
            m_apxStates[uIndex] = pxState;
    }
    // The input state the child with that hash receives; pxChild, when
    // given, is its definition (saving the look-up).
    void GetChildInputState(unsigned int uChildHash, Tolva_Container_InputState& rxOut,
                            Tolva_Container const* pxChild = nullptr) const;
    // The same for a child whose input count is known (1..8 after clamping).
    void GetChildInputStateForInputs(unsigned int uChildHash, unsigned int uNumInputs, Tolva_Container_InputState& rxOut) const;
    // Every child slot's entries at once when the outputs name exactly one
    // state besides "off" and it is not "on" (the usual case of a machine
    // with one input): one pass over that state's entries in place of a
    // search of them per child, with the same answers (an input no entry
    // names is "off"; the first entry for a child and input wins). Slot s
    // has puNumInputs[s] inputs (1..8, or 0 for an empty slot) and gets
    // them at puStates[s * 8 + j]. False, writing nothing, for any other
    // outputs.
    bool GetChildStatesForSlots(unsigned int const* puChildHashes, unsigned int const* puNumInputs, unsigned int uSlots,
                                unsigned int* puStates) const;
    // "on" when every child receives "on" on every input (an output is
    // "on"), "off" when every child receives "off" (no output names a
    // state), 0 when the answer depends on the child.
    unsigned int GetUniformChildState() const;

private:
    unsigned int m_uCount = 0;
    Tolva_ContainerState const* m_apxStates[Tolva_Container_InputState::kuMaxEntries] = {};
};

class Tolva_ContainerStateMachine
{
public:
    static constexpr int kiVersion = 1;
    static constexpr unsigned int kuMaxInputs = Tolva_Container_InputState::kuMaxEntries;
    // Index bytes 2..255 name states.
    static constexpr unsigned int kuMaxStates = 254;

    Tolva_ContainerState const& FindState(unsigned int uHash) const;
    unsigned int FindIndexFromStateHash(unsigned int uHash) const;
    unsigned int FindStateHashFromIndex(unsigned int uIndex) const;
    bool DoesStateExist(unsigned int uHash) const;
    void ConvertState(Tolva_Container_InputState const& rxIn, float fHealthPercent, Tolva_Container_OutputState& rxOut) const;
    // The same, calling fnHealthPercent() (at most once) only when a state
    // with damage overrides needs the health: the health part is an
    // allocation of its own, not worth a cache miss when nothing reads it.
    template <class F>
    void ConvertStateHealthOnDemand(Tolva_Container_InputState const& rxIn, F&& fnHealthPercent, Tolva_Container_OutputState& rxOut) const
    {
        rxOut.SetNumInputs(rxIn.GetCount());
        float fHealthPercent = 100.0f;
        bool bHealthKnown = false;
        for (unsigned int u = 0; u < rxIn.GetCount(); ++u)
        {
            unsigned int const uHash = rxIn.GetHash(u);
            Tolva_ContainerState const* pxState = &FindState(uHash);
            // Without overrides the state found is the one output (an
            // unknown hash finds the invariant "off", as "off" itself does).
            if (pxState->HasDamageOverrides())
            {
                if (!bHealthKnown)
                {
                    fHealthPercent = fnHealthPercent();
                    bHealthKnown = true;
                }
                unsigned int const uDamaged = pxState->GetDamageOverrideState(fHealthPercent);
                if (uDamaged != uHash)
                    pxState = &FindState(uDamaged);
            }
            rxOut.SetState(u, pxState);
        }
    }
    unsigned int GetDamageOverrideState(Tolva_Container_InputState const& rxIn, float fHealthPercent, unsigned int uInput) const;
    bool HasDamageOverrideChanged(Tolva_Container_InputState const& rxIn, float fA, float fB) const;

    // The number of inputs is kept within 1..8 (an input state holds eight).
    unsigned int GetNumInputs() const { return m_uNumInputs; }
    void SetNumInputs(unsigned int uNum) { m_uNumInputs = uNum < 1 ? 1 : (uNum > 8 ? 8 : uNum); }
    std::vector<Tolva_ContainerState>& GetStates() { return m_xStates; }
    std::vector<Tolva_ContainerState> const& GetStates() const { return m_xStates; }

    // As for a state: *pbEnded when the machine's or a state's version is
    // refused (the machine is then left empty).
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, bool* pbEnded = nullptr);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    void FreeAll()
    {
        m_xStates.clear();
        m_uNumInputs = 1;
    }

private:
    std::vector<Tolva_ContainerState> m_xStates;
    unsigned int m_uNumInputs = 1;
};
