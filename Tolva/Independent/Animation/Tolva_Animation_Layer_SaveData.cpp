/*
 * Captures the sequence a layer handler plays, or is about to enter, in a plain record and moves
 * that record through two encodings, a versioned chunk and a compact bit stream. SetData and
 * HasDataChanged share Gather, so capture and comparison judge the handler in the same way. Both
 * readers reset the record before they start and leave it reset on failure, so a caller gets a
 * whole record or an empty one. After a chunk read, ValidateSaveData matches the stored hashes
 * against the loaded graphs, as a state number alone can shift between saves.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SaveData.h"

#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_Animation_Layer_SaveData_Local
{
namespace
{
// A state of the graph that plays the sequence.
bool IsSequenceState(Tolva_Animation_Layer_Graph const& rxGraph, unsigned int uState, unsigned int uSequenceHash)
{
    // The index may come from a saved record, so its range is tested before it reaches the state
    // array.
    if (uState >= rxGraph.GetNumStates())
        return false;
    Tolva_Animation_Layer_State const& rxState = rxGraph.m_xStates[uState];
    return rxState.m_uKind == Tolva_Animation_Layer_State::KIND_SEQUENCE && rxState.m_uContentHash == uSequenceHash;
}

// What a record of the handler would say: its states, hashes and whether
// the sequence plays (rather than waits to be entered).
struct Gathered
{
    unsigned short m_uLayerState = Tolva_Animation_Layer_SaveData::kuNoState;
    unsigned short m_uSequenceState = Tolva_Animation_Layer_SaveData::kuNoState;
    unsigned int m_uGraphHash = 0;
    unsigned int m_uSequenceHash = 0;
    bool m_bPlaying = false;
    bool HasSequence() const { return m_uLayerState != Tolva_Animation_Layer_SaveData::kuNoState; }
};

// Three outcomes: no sequence when the in-sequence flag is clear; the playing states when a
// sequence state is set; otherwise, if asked for, the desired layer state with the entry state of
// its sequence. Only the playing outcome sets m_bPlaying, which later decides whether restart and
// cancel requests and the manager's data count.
Gathered Gather(Tolva_Animation_Layer_Handler const& rxHandler, bool bIncludeWaiting)
{
    Gathered xOut;
    if (!(rxHandler.GetFlags() & Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE))
        return xOut;
    if (rxHandler.GetSequenceState() == Tolva_Animation_Layer_SaveData::kuNoState)
    {
        if (!bIncludeWaiting)
            return xOut;
        unsigned short const uDesired = rxHandler.GetLayerData().GetDesired();
        unsigned short const uEntry = Tolva_Animation_Layer_SaveData::GetSequenceEntryPoint(rxHandler, uDesired, xOut.m_uGraphHash, xOut.m_uSequenceHash);
        if (uEntry == Tolva_Animation_Layer_SaveData::kuNoState)
        {
            // The graph hash stays filled in, but HasSequence is false, so SetData stores none of
            // it.
            xOut.m_uSequenceHash = 0;
            return xOut;
        }
        xOut.m_uLayerState = uDesired;
        xOut.m_uSequenceState = uEntry;
        return xOut;
    }
    xOut.m_bPlaying = true;
    xOut.m_uLayerState = rxHandler.GetLayerData().GetCurrent();
    xOut.m_uSequenceState = rxHandler.GetSequenceState();
    // Called for its two hashes; the entry state it returns is dropped, because the sequence
    // already has a current state of its own.
    Tolva_Animation_Layer_SaveData::GetSequenceEntryPoint(rxHandler, xOut.m_uLayerState, xOut.m_uGraphHash, xOut.m_uSequenceHash);
    return xOut;
}

// Translates the full-body flags into the record's own bits, so saved values do not depend on how
// the full-body flags are numbered.
unsigned int FlagsOf(Tolva_Animation_Layer_FullBodyData const& rxFullBody, bool bPlaying)
{
    uint8_t const uFlags = rxFullBody.GetFlags();
    unsigned int uOut = (uFlags & Tolva_Animation_Layer_FullBodyData::FLAG_SEQUENCE_DATA) ? Tolva_Animation_Layer_SaveData::FLAG_DATA : 0u;
    if (bPlaying)
    {
        uOut |= (uFlags & Tolva_Animation_Layer_FullBodyData::FLAG_RESTART_REQUESTED) ? Tolva_Animation_Layer_SaveData::FLAG_RESTART : 0u;
        uOut |= (uFlags & Tolva_Animation_Layer_FullBodyData::FLAG_CANCEL_REQUESTED) ? Tolva_Animation_Layer_SaveData::FLAG_CANCEL : 0u;
    }
    return uOut;
}

int OwnerLoopCount(Tolva_Animation_Layer_Handler const& rxHandler)
{
    Tolva_ClientEntity_PhysicalObject const* const pxOwner = rxHandler.GetFullBodyData().GetOwner();
    // Without an owner the count is 1, the same value that Reset gives.
    return pxOwner ? static_cast<int>(pxOwner->GetSequenceProperty()) : 1;
}

bool ReadBlock(Tolva_RecordReader& rxIn, std::vector<unsigned char>& raucOut)
{
    unsigned short uLength = 0;
    // The room check comes before the resize, so a length larger than what is left is refused
    // before memory is taken for it.
    if (!rxIn.Read(uLength) || !rxIn.HasRoomFor(uLength, 1))
        return false;
    raucOut.resize(uLength);
    return uLength == 0 || rxIn.ReadBytes(raucOut.data(), uLength);
}

void WriteBlock(Tolva_Chunk_Stream& rxStream, std::vector<unsigned char> const& raucBlock)
{
    // The length is a 16-bit field: a longer block is stored cut to it.
    unsigned short const uLength = static_cast<unsigned short>(raucBlock.size() > 0xFFFFu ? 0xFFFFu : raucBlock.size());
    rxStream << uLength;
    if (uLength)
        rxStream.Write(uLength, raucBlock.data());
}

void PackBlock(Tolva_BitPacker& rxPacker, std::vector<unsigned char> const& raucBlock)
{
    // A block of 1023 bytes still fits the 10-bit length. From 1024 on a zero length is sent, and
    // UnpackBlock then yields an empty block, which keeps the fields behind it aligned.
    if (raucBlock.size() > Tolva_Animation_Layer_SaveData::kuMaxPackedValue)
    {
        rxPacker.Pack(0, Tolva_Animation_Layer_SaveData::kuLengthBits);
        return;
    }
    rxPacker.Pack(static_cast<unsigned int>(raucBlock.size()), Tolva_Animation_Layer_SaveData::kuLengthBits);
    for (unsigned char ucByte : raucBlock)
        rxPacker.Pack(ucByte, 8);
}

bool UnpackBlock(Tolva_BitUnpacker& rxUnpacker, std::vector<unsigned char>& raucOut)
{
    if (rxUnpacker.GetBitsRemaining() < Tolva_Animation_Layer_SaveData::kuLengthBits)
        return false;
    unsigned int const uLength = rxUnpacker.Unpack(Tolva_Animation_Layer_SaveData::kuLengthBits);
    // Checked in bits before the resize: a length of 20 needs 160 bits left.
    if (rxUnpacker.GetBitsRemaining() < uLength * 8u)
        return false;
    raucOut.resize(uLength);
    for (unsigned char& rucByte : raucOut)
        rucByte = static_cast<unsigned char>(rxUnpacker.Unpack(8));
    return true;
}
} // namespace
} // namespace Tolva_Animation_Layer_SaveData_Local

void Tolva_Animation_Layer_SaveData::Reset()
{
    m_aucSequenceData.clear();
    m_aucManagerData.clear();
    m_uLayerState = m_uSequenceState = kuNoState;
    m_uFlags = 0;
    m_iGeneratorB = m_iGeneratorA = 0;
    m_iLoopCount = 1;
    m_uGraphHash = m_uSequenceHash = 0;
}

bool Tolva_Animation_Layer_SaveData::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Animation_Layer_SaveData_Local;
    Reset();
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    if (uVersion > kuVersion)
    {
        Tolva_CommandConsole::Printf("Layer save data: version %u is newer than %u; no sequence restored", uVersion, kuVersion);
        return false;
    }
    // Later versions add their fields at the end, so an older record simply stops being read
    // sooner and keeps Reset's defaults for the rest. A version 4 record, for example, keeps loop
    // count 1.
    bool bOk = xIn.Read(m_uLayerState) && xIn.Read(m_uSequenceState) && ReadBlock(xIn, m_aucSequenceData);
    if (bOk && uVersion >= 1u)
        bOk = ReadBlock(xIn, m_aucManagerData);
    if (bOk && uVersion >= 2u)
        bOk = xIn.Read(m_uFlags);
    if (bOk && uVersion >= 3u)
        bOk = xIn.Read(m_uGraphHash) && xIn.Read(m_uSequenceHash);
    if (bOk && uVersion >= 4u)
        bOk = xIn.Read(m_iGeneratorB) && xIn.Read(m_iGeneratorA);
    if (bOk && uVersion >= 5u)
        bOk = xIn.Read(m_iLoopCount);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Layer save data: record cut short; no sequence restored");
        Reset();
    }
    return bOk;
}

void Tolva_Animation_Layer_SaveData::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace Tolva_Animation_Layer_SaveData_Local;
    // The order has to match ReadFromChunkStream field by field, including generator b before a.
    // The version goes first, because the reader chooses its fields by it.
    rxStream << kuVersion << m_uLayerState << m_uSequenceState;
    WriteBlock(rxStream, m_aucSequenceData);
    WriteBlock(rxStream, m_aucManagerData);
    rxStream << m_uFlags << m_uGraphHash << m_uSequenceHash << m_iGeneratorB << m_iGeneratorA << m_iLoopCount;
}

void Tolva_Animation_Layer_SaveData::Pack(Tolva_BitPacker& rxPacker) const
{
    using namespace Tolva_Animation_Layer_SaveData_Local;
    // A state the field cannot hold would arrive as another state: say none.
    if (!HasSequence() || m_uLayerState > kuMaxPackedValue || m_uSequenceState > kuMaxPackedValue)
    {
        rxPacker.Pack(0, 1);
        return;
    }
    rxPacker.Pack(1, 1);
    rxPacker.Pack(m_uLayerState, kuStateBits);
    rxPacker.Pack(m_uSequenceState, kuStateBits);
    PackBlock(rxPacker, m_aucSequenceData);
    PackBlock(rxPacker, m_aucManagerData);
    rxPacker.Pack((m_uFlags & FLAG_RESTART) ? 1u : 0u, 1);
    rxPacker.Pack((m_uFlags & FLAG_CANCEL) ? 1u : 0u, 1);
    rxPacker.Pack((m_uFlags & FLAG_DATA) ? 1u : 0u, 1);
    // The cast keeps the bit pattern, so a negative generator word survives the 32-bit field and
    // the cast back in Unpack.
    rxPacker.Pack(static_cast<unsigned int>(m_iGeneratorB), 32);
    rxPacker.Pack(static_cast<unsigned int>(m_iGeneratorA), 32);
    // Seven bits hold 0 to 127, so -1 goes out as 0 and 200 as 127.
    int const iLoops = m_iLoopCount < 0 ? 0 : (m_iLoopCount > kiMaxPackedLoops ? kiMaxPackedLoops : m_iLoopCount);
    rxPacker.Pack(static_cast<unsigned int>(iLoops), kuLoopBits);
}

bool Tolva_Animation_Layer_SaveData::Unpack(Tolva_BitUnpacker& rxUnpacker)
{
    using namespace Tolva_Animation_Layer_SaveData_Local;
    Reset();
    if (rxUnpacker.GetBitsRemaining() < 1u)
        return false;
    // A clear first bit is a valid record that means no sequence, so the answer is true with the
    // record left reset.
    if (rxUnpacker.Unpack(1) == 0)
        return true;
    bool bOk = rxUnpacker.GetBitsRemaining() >= 2u * kuStateBits;
    if (bOk)
    {
        m_uLayerState = static_cast<unsigned short>(rxUnpacker.Unpack(kuStateBits));
        m_uSequenceState = static_cast<unsigned short>(rxUnpacker.Unpack(kuStateBits));
        // The fixed tail takes 3 flag bits, 64 generator bits and 7 loop bits, 74 together.
        // Checking it once here spares the reads below checks of their own.
        bOk = UnpackBlock(rxUnpacker, m_aucSequenceData) && UnpackBlock(rxUnpacker, m_aucManagerData) &&
              rxUnpacker.GetBitsRemaining() >= 3u + 64u + kuLoopBits;
    }
    if (!bOk)
    {
        // Half a record would restore a sequence that was never saved.
        Reset();
        return false;
    }
    m_uFlags = rxUnpacker.Unpack(1) ? FLAG_RESTART : 0u;
    m_uFlags |= rxUnpacker.Unpack(1) ? FLAG_CANCEL : 0u;
    m_uFlags |= rxUnpacker.Unpack(1) ? FLAG_DATA : 0u;
    m_iGeneratorB = static_cast<int>(rxUnpacker.Unpack(32));
    m_iGeneratorA = static_cast<int>(rxUnpacker.Unpack(32));
    m_iLoopCount = static_cast<int>(rxUnpacker.Unpack(kuLoopBits));
    return true;
}

void Tolva_Animation_Layer_SaveData::ValidateSaveData()
{
    using namespace Tolva_Animation_Layer_SaveData_Local;
    // Records from the bit-packed form and chunks older than version 3 carry no hashes, so there
    // is nothing to match against.
    if (!HasSequence() || !m_uGraphHash || !m_uSequenceHash)
        return;
    unsigned int uGraphIndex = 0;
    if (!Tolva_Animation_Layer_System::FindFullBodyIndex(m_uGraphHash, uGraphIndex))
    {
        Tolva_CommandConsole::Printf("Layer save data: graph 0x%08X is not loaded; the sequence is dropped", m_uGraphHash);
        Reset();
        return;
    }
    Tolva_Animation_Layer_Graph const& rxGraph = Tolva_Animation_Layer_System::s_xLayerList[uGraphIndex];
    // The stored number still plays the same sequence, so the record stands as read.
    if (IsSequenceState(rxGraph, m_uLayerState, m_uSequenceHash))
        return;
    // The graph was rebuilt since the save: find the sequence's state anew.
    Tolva_AnimLayer_TargetArray const* const pxTargets = rxGraph.FindSequence(m_uSequenceHash);
    // Only the first listed target is tried, and it is tested against the graph again before its
    // number is taken over.
    if (pxTargets && pxTargets->m_uCount && IsSequenceState(rxGraph, pxTargets->m_auStates[0], m_uSequenceHash))
    {
        m_uLayerState = pxTargets->m_auStates[0];
        return;
    }
    Tolva_CommandConsole::Printf("Layer save data: sequence 0x%08X has no state in graph 0x%08X; the sequence is dropped", m_uSequenceHash,
                                 m_uGraphHash);
    Reset();
}

unsigned short Tolva_Animation_Layer_SaveData::GetSequenceEntryPoint(Tolva_Animation_Layer_Handler const& rxHandler, unsigned short uState,
                                                                     unsigned int& ruGraphHash, unsigned int& ruSequenceHash)
{
    // Both outputs are written before the first check, so a failing call still reports the graph
    // hash together with a zero sequence hash.
    ruGraphHash = rxHandler.GetGraphNameHash();
    ruSequenceHash = 0;
    Tolva_Animation_Layer_Graph const* const pxGraph = rxHandler.GetGraph();
    if (!pxGraph || uState >= pxGraph->GetNumStates())
        return kuNoState;
    Tolva_Animation_Layer_State const& rxState = pxGraph->m_xStates[uState];
    if (rxState.m_uKind != Tolva_Animation_Layer_State::KIND_SEQUENCE || !rxState.m_uContentHash)
        return kuNoState;
    Tolva_Animation_Layer_SequenceGraph const* const pxSequence = Tolva_Animation_Layer_System::FindSequence(rxState.m_uContentHash);
    // An entry state outside the sequence's own states counts as no entry, because callers store
    // the result as a state index.
    if (!pxSequence || pxSequence->m_uEntryState >= pxSequence->GetNumStates())
        return kuNoState;
    ruSequenceHash = rxState.m_uContentHash;
    return pxSequence->m_uEntryState;
}

// Although the handler is const, taking a record has a side effect: once the manager's state is
// stored its change mark is cleared, which alters what a later HasDataChanged answers.
void Tolva_Animation_Layer_SaveData::SetData(Tolva_Animation_Layer_Handler const& rxHandler, bool bIncludeWaiting)
{
    using namespace Tolva_Animation_Layer_SaveData_Local;
    Reset();
    Gathered const xGathered = Gather(rxHandler, bIncludeWaiting);
    if (!xGathered.HasSequence())
        return;
    Tolva_Animation_Layer_FullBodyData const& rxFullBody = rxHandler.GetFullBodyData();
    m_uLayerState = xGathered.m_uLayerState;
    m_uSequenceState = xGathered.m_uSequenceState;
    m_uGraphHash = xGathered.m_uGraphHash;
    m_uSequenceHash = xGathered.m_uSequenceHash;
    m_uFlags = FlagsOf(rxFullBody, xGathered.m_bPlaying);
    m_aucSequenceData.assign(rxFullBody.GetSequenceData().begin(), rxFullBody.GetSequenceData().end());
    m_iGeneratorA = static_cast<int>(rxFullBody.GetGeneratorA());
    m_iGeneratorB = static_cast<int>(rxFullBody.GetGeneratorB());
    m_iLoopCount = OwnerLoopCount(rxHandler);
    Tolva_Animation_Layer_SequenceManager* const pxManager = rxHandler.GetSequenceManager();
    if (!xGathered.m_bPlaying || !pxManager)
        return;
    Tolva_BitPacker xPacker(kuMaxManagerBytes);
    pxManager->Pack(xPacker);
    // A state that does not fit is dropped whole. The record then holds no manager bytes, and the
    // manager's change mark stays as it was.
    if (xPacker.HasOverflowed())
        return;
    unsigned int uBytes = 0;
    unsigned char const* const puBytes = xPacker.GetResult(uBytes);
    m_aucManagerData.assign(puBytes, puBytes + uBytes);
    // The record now holds the manager's state: only later changes count.
    pxManager->ClearDataChanged();
}

bool Tolva_Animation_Layer_SaveData::HasDataChanged(Tolva_Animation_Layer_Handler const* pxHandler, bool bIncludeWaiting) const
{
    using namespace Tolva_Animation_Layer_SaveData_Local;
    if (!pxHandler)
        return false;
    Gathered const xGathered = Gather(*pxHandler, bIncludeWaiting);
    if (xGathered.m_uLayerState != m_uLayerState || xGathered.m_uSequenceState != m_uSequenceState)
        return true;
    Tolva_Animation_Layer_FullBodyData const& rxFullBody = pxHandler->GetFullBodyData();
    bool const bSequence = xGathered.HasSequence();
    // A record without a sequence holds zeros here after Reset, so zeros are compared and not the
    // full body's generator words, which would report a change although nothing would be recorded.
    if (m_iGeneratorA != (bSequence ? static_cast<int>(rxFullBody.GetGeneratorA()) : 0) ||
        m_iGeneratorB != (bSequence ? static_cast<int>(rxFullBody.GetGeneratorB()) : 0))
        return true;
    if (m_iLoopCount != OwnerLoopCount(*pxHandler))
        return true;
    // While the handler only waits to enter a sequence, SetData stores no manager state, so the
    // checks below do not apply.
    if (!xGathered.m_bPlaying)
        return false;
    if (m_uFlags != FlagsOf(rxFullBody, true) || m_aucSequenceData.size() != rxFullBody.GetSequenceData().size())
        return true;
    Tolva_Animation_Layer_SequenceManager const* const pxManager = pxHandler->GetSequenceManager();
    // The change mark is the one SetData clears, so this answers whether the manager has changed
    // since its state was last recorded.
    return pxManager && pxManager->HasStateFlag(Tolva_Animation_Layer_SequenceManager::STATE_STARTED) && pxManager->HasDataChanged();
}
