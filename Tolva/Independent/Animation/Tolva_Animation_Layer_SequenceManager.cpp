/*
 * Runs the extra state that a playing sequence needs on top of its layer handler: command states,
 * loop counts, waits for a partner, timed attachment operations and interpolation settings. The
 * static entry points check the manager and its flags, then hand over to its members. During the
 * parallel layer update, effects that reach other objects are queued, and
 * ProcessDeferredSequenceCommands later runs them in owner order; outside it they happen at once.
 * Pack and Unpack carry the state as bits, and Unpack reads a block to its end before
 * ApplyPackedState touches the manager.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"

#include "Tolva/Independent/Animation/Tolva_AnimLayer_SequenceData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_CommandDataReader.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Collections/Tolva_Concurrent_Queue.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_CompressedPositions.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tolva_Animation_Layer_SequenceManager_Local
{
namespace
{
// With the defaults installed a clip counts as finished with no time left, so a manager without
// real neighbour functions does not wait for one.
bool DefaultHasAnimFinishedPlaying(Tolva_Animation_Layer_Handler const&, float& rfTimeLeft)
{
    rfTimeLeft = 0.0f;
    return true;
}
bool DefaultHasAnimLoopedThisFrame(Tolva_Animation_Layer_Handler const&) { return false; }
void DefaultClearAllLoopedFlags(Tolva_Animation_Layer_Handler&) {}
void DefaultSetDuration(Tolva_Animation_Layer_Handler&, float) {}
// False makes LoopCountFromRecord fall back to a count of 1.
bool DefaultGetProperty(Tolva_Animation_Layer_Handler const&, unsigned int, int&) { return false; }
bool DefaultIsPlayingBlendPairOrList(Tolva_Animation_Layer_Handler const&) { return false; }
// False makes StartAnimation and OnRefreshAnim record a duration of 0, which in turn makes the
// sync and remaining-time functions return early.
bool DefaultGetControllerTiming(Tolva_Animation_Layer_Handler const&, float&, float&) { return false; }
void DefaultSetControllerPaused(Tolva_Animation_Layer_Handler&, bool) {}
unsigned long long DefaultGetControllerFlags(Tolva_Animation_Layer_Handler const&) { return 0; }
// A null manager ends a partner wait, because CheckWaitForPartner then answers that there is
// nobody to wait for.
Tolva_Animation_Layer_SequenceManager* DefaultFindSequenceManager(unsigned int) { return nullptr; }
Tolva_PhysicalObject_AttachmentManager* DefaultGetAttachmentManager(Tolva_Animation_Layer_Handler const&) { return nullptr; }

// The three queues live for the whole process: workers add to them during
// the parallel layer update and only the main thread drains them.
struct Queues
{
    Tolva_Concurrent_Queue<Tolva_AL_Deferred_Sequence_Command> xCommands{Tolva_Animation_Layer_SequenceManager::kuSequenceCommandQueueSize};
    Tolva_Concurrent_Queue<Tolva_AL_Deferred_Attachment_Operation> xAttachments{
        Tolva_Animation_Layer_SequenceManager::kuAttachmentOperationQueueSize};
    Tolva_Concurrent_Queue<Tolva_AL_Deferred_Clear_Delay> xClearDelays{Tolva_Animation_Layer_SequenceManager::kuClearDelayQueueSize};
};
Queues& GetQueues()
{
    // Built on first use; C++ runs this initialisation once even when several threads arrive
    // together.
    static Queues ls_xQueues;
    return ls_xQueues;
}

// The entries ProcessDeferredSequenceCommands has drained and is running.
// Running them can destroy managers that queued some of them (an attachment
// operation destroys a skin attachment and the manager of its own layer
// handler; a game command removes an entity): a dying manager clears its
// own entries here and in the queues. Main thread only.
struct Draining
{
    Tolva_AL_Deferred_Sequence_Command* pxCommands = nullptr;
    unsigned int uCommands = 0;
    Tolva_AL_Deferred_Clear_Delay* pxClears = nullptr;
    unsigned int uClears = 0;
};
Draining& GetDraining()
{
    static Draining ls_xDraining;
    return ls_xDraining;
}

// Takes out the queue's entries naming the manager, the others in order.
template <class ENTRY>
void RemoveQueued(Tolva_Concurrent_Queue<ENTRY>& rxQueue, Tolva_Animation_Layer_SequenceManager const* pxManager, unsigned int uCapacity)
{
    std::vector<ENTRY> axKept;
    ENTRY xEntry;
    // Entries are taken from the queue one by one, so it is emptied and the kept ones are put back
    // in their old order. Nothing is added back until the loop ends, so no entry is seen twice,
    // and the capacity bounds the number of steps.
    for (unsigned int u = 0; u < uCapacity && rxQueue.TryToRemove(xEntry); ++u)
        if (xEntry.m_pxManager != pxManager)
            axKept.push_back(xEntry);
    for (ENTRY const& rxKept : axKept)
        rxQueue.TryToAdd(rxKept);
}

// Drained entries are blanked in place, because ProcessDeferredSequenceCommands may be walking
// those arrays, while entries still queued are taken out. Attachment operations are left alone:
// they hold an attachment manager and no pointer to this class.
void ForgetDeferredEntries(Tolva_Animation_Layer_SequenceManager const* pxManager)
{
    Draining& rxDraining = GetDraining();
    for (unsigned int u = 0; u < rxDraining.uCommands; ++u)
        if (rxDraining.pxCommands[u].m_pxManager == pxManager)
            rxDraining.pxCommands[u].m_pxManager = nullptr;
    for (unsigned int u = 0; u < rxDraining.uClears; ++u)
        if (rxDraining.pxClears[u].m_pxManager == pxManager)
            rxDraining.pxClears[u].m_pxManager = nullptr;
    // Workers add to the queues only during the parallel update, when no
    // manager is destroyed; outside it the main thread owns them.
    if (Tolva_Animation_Layer_System::IsPerformingMultiThreadedUpdate())
        return;
    Queues& rxQueues = GetQueues();
    RemoveQueued(rxQueues.xCommands, pxManager, Tolva_Animation_Layer_SequenceManager::kuSequenceCommandQueueSize);
    RemoveQueued(rxQueues.xClearDelays, pxManager, Tolva_Animation_Layer_SequenceManager::kuClearDelayQueueSize);
}

// The table is read at each call, so functions installed later take effect for managers that
// already exist.
Tolva_Animation_Layer_SequenceNeighbours const& Neighbours() { return Tolva_Animation_Layer_SequenceNeighbours::s_xInstalled; }


// Reads a record's fields into a copy, so a block cut short changes nothing.
bool HasBytes(Tolva_Chunk_Stream const& rxIn, unsigned int uBytes) { return rxIn.GetBytesLeft() >= uBytes; }

// Refuses a record that is shorter than its version word or newer than the reader knows. The
// callers return before they write a member, so a refused record leaves their fields as they were.
bool ReadVersion(Tolva_Chunk_Stream& rxIn, unsigned int uMaxVersion, unsigned int& ruVersion)
{
    if (!HasBytes(rxIn, 4))
        return false;
    rxIn >> ruVersion;
    return ruVersion <= uMaxVersion;
}

// Positions and orientations in the packed block.
void PackPosition(Tolva_BitPacker& rxPacker, Tolva_Vector_3 const& rxPosition) { Tolva_NetMsg_System::CompressPosition(rxPosition, rxPacker); }

// An unpacker that notices when a block runs out. A read past the end
// answers 0 and leaves the position where it was, so a block that ran out
// ends short of the bits its reads asked for: each read adds its width, and
// one comparison tells. It reads from its own copy of the caller's unpacker;
// Commit hands the position back to the caller (the game's own fields
// follow the engine's block). Every read is forced inline: the copy's
// address then never leaves Unpack and its position and bits left stay in
// registers for the whole block.
class CheckedUnpacker
{
public:
    explicit CheckedUnpacker(Tolva_BitUnpacker& rxUnpacker)
        : m_rxCaller(rxUnpacker), m_xIn(rxUnpacker), m_uStart(rxUnpacker.GetBitPosition())
    {
    }
    // Without this call the caller's unpacker stays where it was, so a refused block consumes
    // nothing from it.
    void Commit() { m_rxCaller = m_xIn; }
    [[gnu::always_inline]] unsigned int Unpack(unsigned int uBits)
    {
        // Counted whether or not the read succeeds, since the gap to the real position is the sign
        // of a short block. With 10 bits left, reads of 8 and 5 request 13 while the position
        // moves by 8, so IsShort is true.
        m_uRequested += uBits;
        return m_xIn.Unpack(uBits);
    }
    [[gnu::always_inline]] bool Bit() { return Unpack(1) != 0; }
    [[gnu::always_inline]] float UnpackFloat(float fMin, float fMax, unsigned int uBits)
    {
        m_uRequested += uBits;
        return m_xIn.UnpackFloat(fMin, fMax, uBits);
    }
    // The self-sizing form: a 2-bit class, then that class's payload.
    [[gnu::always_inline]] float UnpackFloat()
    {
        // The class chooses the payload width: whole bits plus fraction bits plus one. A class
        // read past the end is 0, which still indexes both tables, so the short block can be
        // noticed later.
        unsigned int const uClass = Unpack(2);
        unsigned int const uFraction = Tolva_BitPacker::kauFloatFractionBits[uClass];
        unsigned int const uWord = Unpack(Tolva_BitPacker::kauFloatWholeBits[uClass] + uFraction + 1);
        float f = 0.0f;
        Tolva_BitUnpacker::CalculateDecompressedFloat(uWord, f, uFraction, true);
        return f;
    }
    [[gnu::always_inline]] Tolva_Vector_3 UnpackPosition()
    {
        // Read into locals first, because C++ does not fix the order in which function arguments
        // are evaluated, and x, y and z have to come off the block in turn.
        unsigned int const uX = Unpack(Tolva_NetMsg_CompressedPositions::GetBitsX());
        unsigned int const uY = Unpack(Tolva_NetMsg_CompressedPositions::GetBitsY());
        unsigned int const uZ = Unpack(Tolva_NetMsg_CompressedPositions::GetBitsZ());
        Tolva_Vector_3 x;
        Tolva_NetMsg_CompressedPositions::ToVector(x, uX, uY, uZ);
        return x;
    }
    [[gnu::always_inline]] Tolva_Quat UnpackQuat() { return Tolva_Comp_Quat_Fast(Unpack(32)).GetQuat(); }
    [[gnu::always_inline]] bool IsShort() const { return m_xIn.GetBitPosition() != m_uStart + m_uRequested; }

private:
    Tolva_BitUnpacker& m_rxCaller;
    Tolva_BitUnpacker m_xIn;
    unsigned int m_uStart;
    unsigned int m_uRequested = 0;
};

// One attachment operation into rxOut (which a failure leaves part-written:
// callers read into a record of their own).
[[gnu::always_inline]] inline bool UnpackAttachment(CheckedUnpacker& rxIn, Tolva_Animation_Layer_CmdData_Attachment& rxOut)
{
    unsigned int const uVersion = rxIn.Unpack(5);
    // A version that could not be read comes back as 0 and would pass as version 0, so running
    // short is tested first.
    if (rxIn.IsShort() || uVersion > Tolva_Animation_Layer_CmdData_Attachment::kuPackVersion)
        return false;
    float const fLeft = rxIn.UnpackFloat();
    rxOut.m_uBlueprintTypeHash = rxIn.Unpack(32);
    rxOut.m_uBlueprintHash = rxIn.Unpack(32);
    rxOut.m_uStateHash = rxIn.Bit() ? rxIn.Unpack(32) : 0u;
    // Version 0 has no marker flag. The short-circuit keeps the reader from consuming a bit that
    // the block does not hold for it.
    rxOut.m_uMarkerHash = (uVersion >= 1 && rxIn.Bit()) ? rxIn.Unpack(32) : 0u;
    rxOut.m_iOperation = static_cast<int>(rxIn.Unpack(4));
    if (rxIn.IsShort() || !Tolva_IsFinite(fLeft))
        return false;
    // Operations travel as time left and are put back on the local clock: 1.5 left at local time
    // 100 becomes 101.5. A negative time left counts as 0, which makes the operation due now.
    rxOut.m_fTime = std::max(fLeft, 0.0f) + Tolva_Timers::GetLocalScaledTime();
    return true;
}

// Bounds what goes into the self-sizing float form: 70000 goes out as 65535, and a time that is
// not finite or is negative as 0.
float ClampPackedTime(float f) { return Tolva_IsFinite(f) ? std::clamp(f, 0.0f, 65535.0f) : 0.0f; }
} // namespace
} // namespace Tolva_Animation_Layer_SequenceManager_Local

using namespace Tolva_Animation_Layer_SequenceManager_Local;

// The entries are positional, so they have to stay in the order in which the struct declares its
// pointers.
Tolva_Animation_Layer_SequenceNeighbours const Tolva_Animation_Layer_SequenceNeighbours::kxDefaults = {
    &DefaultHasAnimFinishedPlaying, &DefaultHasAnimLoopedThisFrame, &DefaultClearAllLoopedFlags,  &DefaultSetDuration,
    &DefaultGetProperty,            &DefaultIsPlayingBlendPairOrList, &DefaultGetControllerTiming, &DefaultSetControllerPaused,
    &DefaultGetControllerFlags,     &DefaultFindSequenceManager,      &DefaultGetAttachmentManager,
};
// Starts as a copy of the defaults, so calls through the table have a target before other
// functions are installed.
Tolva_Animation_Layer_SequenceNeighbours Tolva_Animation_Layer_SequenceNeighbours::s_xInstalled =
    Tolva_Animation_Layer_SequenceNeighbours::kxDefaults;

// ---------------------------------------------------------------------------
// Command records.
bool Tolva_Animation_Layer_CmdData_Exit::ReadFromChunkStream(Tolva_Chunk_Stream& rxIn)
{
    unsigned int uVersion = 0;
    if (!ReadVersion(rxIn, 0, uVersion) || !HasBytes(rxIn, 8))
        return false;
    unsigned int uHash = 0;
    rxIn >> uHash;
    rxIn.ReadString(static_cast<Tolva_String*>(nullptr));   // the exit's name, for tools only
    // The member is set last, so a record refused above leaves the earlier hash in place.
    m_uExitHash = uHash;
    return true;
}

bool Tolva_Animation_Layer_CmdData_Flags::ReadFromChunkStream(Tolva_Chunk_Stream& rxIn)
{
    unsigned int uVersion = 0;
    if (!ReadVersion(rxIn, 0, uVersion) || !HasBytes(rxIn, 4))
        return false;
    rxIn >> m_uFlags;
    return true;
}

bool Tolva_Animation_Layer_CmdData_WaitForPartner::ReadFromChunkStream(Tolva_Chunk_Stream& rxIn)
{
    unsigned int uVersion = 0;
    if (!ReadVersion(rxIn, 0, uVersion) || !HasBytes(rxIn, 4))
        return false;
    rxIn >> m_fTime;
    return true;
}

bool Tolva_Animation_Layer_CmdData_SetPTime::ReadFromChunkStream(Tolva_Chunk_Stream& rxIn)
{
    unsigned int uVersion = 0;
    if (!ReadVersion(rxIn, 0, uVersion) || !HasBytes(rxIn, 4))
        return false;
    rxIn >> m_fParametricTime;
    return true;
}

bool Tolva_Animation_Layer_CmdData_LoopNumber::ReadFromChunkStream(Tolva_Chunk_Stream& rxIn)
{
    unsigned int uVersion = 0;
    // Two 4-byte fields make 8 bytes, and the maximum that version 1 adds makes 12. A version 0
    // record leaves m_iMaxLoopCount as it was.
    if (!ReadVersion(rxIn, 1, uVersion) || !HasBytes(rxIn, uVersion == 1 ? 12u : 8u))
        return false;
    rxIn >> m_iLoopCount >> m_uPropertyHash;
    if (uVersion == 1)
        rxIn >> m_iMaxLoopCount;
    return true;
}

bool Tolva_Animation_Layer_CmdData_Interpolate::ReadFromChunkStream(Tolva_Chunk_Stream& rxIn)
{
    unsigned int uVersion = 0;
    // Five mode bytes, plus a 4-byte duration in version 1; a version 0 record leaves the duration
    // as it was.
    if (!ReadVersion(rxIn, 1, uVersion) || !HasBytes(rxIn, uVersion == 1 ? 9u : 5u))
        return false;
    uint8_t au[5];
    rxIn.Read(5, au);
    m_uOrientationMode = au[0];
    m_uPositionMode = au[1];
    m_uOrientationOffsetMode = au[2];
    m_uPositionOffsetMode = au[3];
    m_uVelocityMode = au[4];
    if (uVersion == 1)
        rxIn >> m_fDuration;
    return true;
}

bool Tolva_Animation_Layer_CmdData_Attachment::ReadFromChunkStream(Tolva_Chunk_Stream& rxIn)
{
    unsigned int uVersion = 0;
    // Four 4-byte fields make 16 bytes; version 1 adds a 4-byte marker hash and one operation
    // byte, 21 together. A version 0 record leaves marker and operation as they were.
    if (!ReadVersion(rxIn, 1, uVersion) || !HasBytes(rxIn, uVersion == 1 ? 21u : 16u))
        return false;
    rxIn >> m_fTime >> m_uBlueprintTypeHash >> m_uBlueprintHash >> m_uStateHash;
    if (uVersion == 1)
    {
        // The record stores the operation in a single byte, so it is read as one and then widened
        // to the int member.
        uint8_t uOperation = 0;
        rxIn >> m_uMarkerHash >> uOperation;
        m_iOperation = uOperation;
    }
    return true;
}

void Tolva_Animation_Layer_CmdData_Attachment::Pack(Tolva_BitPacker& rxPacker) const
{
    rxPacker.Pack(kuPackVersion, 5);
    // Issued and superseded operations travel as due at once.
    float const fLeft = m_fTime > 0.0f ? ClampPackedTime(m_fTime - Tolva_Timers::GetLocalScaledTime()) : 0.0f;
    rxPacker.PackFloat(fLeft);
    rxPacker.Pack(m_uBlueprintTypeHash, 32);
    rxPacker.Pack(m_uBlueprintHash, 32);
    // The state and marker flags and the operation go out together where no
    // hash lies between them.
    unsigned int const uOperation = static_cast<unsigned int>(m_iOperation) & 0xFu;
    if (m_uStateHash != 0)
    {
        rxPacker.Pack(1, 1);
        rxPacker.Pack(m_uStateHash, 32);
        if (m_uMarkerHash == 0)
        {
            // Five bits: a clear marker flag in front of the four operation bits. UnpackAttachment
            // reads the flag and the operation as separate fields from the same bits.
            rxPacker.Pack(uOperation, 5);
            return;
        }
        rxPacker.Pack(1, 1);
    }
    else if (m_uMarkerHash == 0)
    {
        // Six bits: a clear state flag, a clear marker flag, then the four operation bits.
        rxPacker.Pack(uOperation, 6);
        return;
    }
    else
        rxPacker.Pack(1, 2);
    // Reached only with a marker hash, whose set flag has just gone out: alone after a state hash,
    // or as the second bit of 01 when there is none.
    rxPacker.Pack(m_uMarkerHash, 32);
    rxPacker.Pack(uOperation, 4);
}

bool Tolva_Animation_Layer_CmdData_Attachment::Unpack(Tolva_BitUnpacker& rxUnpacker)
{
    CheckedUnpacker xIn(rxUnpacker);
    // Read into a record of its own and copied at the end, so a refused operation changes neither
    // this object nor the caller's read position.
    Tolva_Animation_Layer_CmdData_Attachment xRead;
    if (!UnpackAttachment(xIn, xRead) || xIn.IsShort())
        return false;
    xIn.Commit();
    *this = xRead;
    return true;
}


// These explicit instantiations emit the reader for the record types here, so sources that see
// only its declaration can link to it.
template bool Tolva_Animation_Layer_GetCommandData(Tolva_Animation_Layer_CommandData const*, Tolva_Animation_Layer_CmdData_Exit&);
template bool Tolva_Animation_Layer_GetCommandData(Tolva_Animation_Layer_CommandData const*, Tolva_Animation_Layer_CmdData_Flags&);
template bool Tolva_Animation_Layer_GetCommandData(Tolva_Animation_Layer_CommandData const*, Tolva_Animation_Layer_CmdData_WaitForPartner&);
template bool Tolva_Animation_Layer_GetCommandData(Tolva_Animation_Layer_CommandData const*, Tolva_Animation_Layer_CmdData_SetPTime&);
template bool Tolva_Animation_Layer_GetCommandData(Tolva_Animation_Layer_CommandData const*, Tolva_Animation_Layer_CmdData_LoopNumber&);
template bool Tolva_Animation_Layer_GetCommandData(Tolva_Animation_Layer_CommandData const*, Tolva_Animation_Layer_CmdData_Interpolate&);
template bool Tolva_Animation_Layer_GetCommandData(Tolva_Animation_Layer_CommandData const*, Tolva_Animation_Layer_CmdData_Attachment&);

// ---------------------------------------------------------------------------
// Life cycle.
Tolva_Animation_Layer_SequenceManager::Tolva_Animation_Layer_SequenceManager() { Reset(); }

Tolva_Animation_Layer_SequenceManager::~Tolva_Animation_Layer_SequenceManager()
{
    // This comes first: the queues and the drained lists may hold this pointer, and an entry run
    // after the manager is gone would use freed memory.
    Tolva_Animation_Layer_SequenceManager_Local::ForgetDeferredEntries(this);
    DestroyInterpolators();
    DestroySequenceDataInstance();
}

void Tolva_Animation_Layer_SequenceManager::CreateInterpolators()
{
    if (!m_pxOwnerHandler)
        return;
    // A fresh interpolation in place of the old one, in the old one's room
    // (restores replace them every time).
    if (m_uPositionMode == 0)
    {
        // Mode 0 means no interpolation of this kind. The null pointer is what HasFinished and
        // Pack take as its absence, and deleting a pointer that is already null does nothing.
        delete m_pxPositionInterpolation;
        m_pxPositionInterpolation = nullptr;
    }
    else
    {
        // A fresh one is a reset one.
        if (m_pxPositionInterpolation)
            *m_pxPositionInterpolation = Tolva_MoveData_PositionInterpolation();
        else
            m_pxPositionInterpolation = new Tolva_MoveData_PositionInterpolation();
        m_pxPositionInterpolation->SetLocalSpaceMode(m_uPositionOffsetMode & 0xFu);
        uint16_t const uFlags = m_pxPositionInterpolation->GetFlags();
        // Replaces the velocity source and keeps the other flags. The mode goes to bits 9 and 10,
        // so mode 2 sets 0x400.
        m_pxPositionInterpolation->SetFlags(static_cast<uint16_t>((uFlags & ~Tolva_MoveData_PositionInterpolation::kuMaskVelocitySource) |
                                                                  ((m_uVelocityMode & 3u) << 9)));
        m_pxPositionInterpolation->SetStartCondition(Tolva_MoveData::START_AT_ONCE);
    }
    // The orientation side follows the same pattern but has no velocity source to set.
    if (m_uOrientationMode == 0)
    {
        delete m_pxOrientationInterpolation;
        m_pxOrientationInterpolation = nullptr;
    }
    else
    {
        if (m_pxOrientationInterpolation)
            *m_pxOrientationInterpolation = Tolva_MoveData_OrientationInterpolation();
        else
            m_pxOrientationInterpolation = new Tolva_MoveData_OrientationInterpolation();
        m_pxOrientationInterpolation->SetLocalSpaceMode(m_uOrientationOffsetMode & 0xFu);
        m_pxOrientationInterpolation->SetStartCondition(Tolva_MoveData::START_AT_ONCE);
    }
}

void Tolva_Animation_Layer_SequenceManager::DestroyInterpolators()
{
    // Both pointers are nulled after the delete, so the call can be repeated, as when Finish has
    // run before the destructor.
    delete m_pxPositionInterpolation;
    m_pxPositionInterpolation = nullptr;
    delete m_pxOrientationInterpolation;
    m_pxOrientationInterpolation = nullptr;
}

void Tolva_Animation_Layer_SequenceManager::ClearInterpolationSettings()
{
    m_uOrientationMode = m_uPositionMode = m_uOrientationOffsetMode = m_uPositionOffsetMode = m_uVelocityMode = 0;
    m_fInterpolationDuration = 0.0f;
}

// Clears the running values but not the partner guid, the change flags, the interpolators or the
// sequence data instance, which Finish and Shutdown deal with. Starting relies on that, since the
// data instance is created just before Start resets the rest.
void Tolva_Animation_Layer_SequenceManager::Reset()
{
    // Clears the run state in the upper four bits and keeps the lower four.
    m_uAnimationState &= 0x0F;
    m_fRemainingAnimationTime = kfNever;
    ClearInterpolationSettings();
    m_xCurrentOffsetPosition = m_xFinalOffsetPosition = Tolva_Vector_3();
    m_xCurrentOffsetRotation = m_xFinalOffsetRotation = Tolva_Quat();
    m_xInitialPosition = m_xPreviousPosition = m_xCurrentPosition = Tolva_Vector_3();
    m_xInitialVelocity = m_xCurrentVelocity = Tolva_Vector_3();
    m_xInitialOrientation = m_xPreviousOrientation = m_xCurrentOrientation = Tolva_Quat();
    m_fPartnerWaitTime = 0.0f;
    m_uExitHash = 0;
    m_fStartParametricTime = 0.0f;
    m_iLoopCount = 1;
    m_bLoopCountSet = false;
    m_auLoopingCommands.clear();
    m_uProjectFlags = s_uDefaultProjectFlags;
    // Written with SetStateFlags and not SetStateFlag, so a reset does not mark the data as
    // changed.
    SetStateFlags(0);
    m_fAnimationDurationAtStart = 0.0f;
    m_fPlaybackRateFactor = 1.0f;
    m_axAttachments.clear();
    // With nothing pending the next time is kfNever, so UpdateAttachOperations returns at its
    // first test for an ordinary time.
    m_fNextAttachmentTime = kfNever;
}

void Tolva_Animation_Layer_SequenceManager::SetDataChanged()
{
    // Values set while restoring come from the stored block, so they are not reported as new
    // changes.
    if (!(m_uChangeFlags & CHANGE_RESTORING))
        m_uChangeFlags |= CHANGE_DATA_CHANGED;
}

void Tolva_Animation_Layer_SequenceManager::SetStateFlag(uint8_t uFlag, bool bSet)
{
    uint8_t const uFlags = GetStateFlags();
    uint8_t const uNew = static_cast<uint8_t>(bSet ? (uFlags | uFlag) : (uFlags & ~uFlag));
    // Marks a change only when the bit really flips. Code that calls SetStateFlags directly has to
    // call SetDataChanged itself where the change should be reported.
    if (uNew != uFlags)
    {
        SetStateFlags(uNew);
        SetDataChanged();
    }
}

void Tolva_Animation_Layer_SequenceManager::SetInitialMovement(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxVelocity,
                                                               Tolva_Quat const& rxOrientation)
{
    m_xInitialPosition = rxPosition;
    m_xInitialVelocity = rxVelocity;
    m_xInitialOrientation = rxOrientation;
    SetDataChanged();
}

void Tolva_Animation_Layer_SequenceManager::SetCurrentMovement(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxVelocity,
                                                               Tolva_Quat const& rxOrientation)
{
    // The last position and orientation move to the previous fields before the new ones are
    // stored; in the other order both would be equal.
    m_xPreviousPosition = m_xCurrentPosition;
    m_xPreviousOrientation = m_xCurrentOrientation;
    m_xCurrentPosition = rxPosition;
    m_xCurrentVelocity = rxVelocity;
    m_xCurrentOrientation = rxOrientation;
    SetDataChanged();
}

Tolva_Animation_Layer_SequenceGraph const* Tolva_Animation_Layer_SequenceManager::GetSequenceGraph() const
{
    if (!m_pxOwnerHandler)
        return nullptr;
    // The handler's sequence hash counts only while its in-sequence flag is set; otherwise 0 is
    // looked up.
    unsigned int const uHash =
        (m_pxOwnerHandler->GetFlags() & Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE) ? m_pxOwnerHandler->GetSequenceHash() : 0u;
    return Tolva_Animation_Layer_System::FindSequence(uHash);
}

// Decides only whether a sequence data instance is built. The static Start goes on to start the
// manager either way.
bool Tolva_Animation_Layer_SequenceManager::ShouldUseSequenceManager() const
{
    Tolva_Animation_Layer_SequenceGraph const* pxGraph = GetSequenceGraph();
    return pxGraph && (pxGraph->m_uSequenceFlags & Tolva_Animation_Layer_SequenceGraph::kuFlagCreatesSequenceData) != 0;
}

void Tolva_Animation_Layer_SequenceManager::CreateSequenceDataInstance()
{
    // The old instance goes first even when no new one can be made, so data of an earlier sequence
    // does not live on.
    DestroySequenceDataInstance();
    if (!m_pxOwnerHandler)
        return;
    Tolva_Animation_Layer_FullBodyData const& rxFullBody = m_pxOwnerHandler->GetFullBodyData();
    std::vector<uint8_t> const& raucData = rxFullBody.GetSequenceData();
    // Both the flag and some bytes are needed. Otherwise the pointer stays null, and the places
    // that notify the instance skip it.
    if ((rxFullBody.GetFlags() & Tolva_Animation_Layer_FullBodyData::FLAG_SEQUENCE_DATA) && !raucData.empty())
        m_pxSequenceData =
            Tolva_Animation_Layer_System::CreateSequenceDataInstance(raucData.data(), static_cast<unsigned int>(raucData.size()));
}

void Tolva_Animation_Layer_SequenceManager::DestroySequenceDataInstance()
{
    delete m_pxSequenceData;
    m_pxSequenceData = nullptr;
}

void Tolva_Animation_Layer_SequenceManager::SetEarlyProperties(bool bEarly)
{
    if (m_pxSequenceData)
        m_pxSequenceData->SetEarlyProperties(GetOwnerGuid(), bEarly);
}

void Tolva_Animation_Layer_SequenceManager::Start()
{
    // Reset clears the state flags, so STATE_STARTED is set after it. The restoring bit is among
    // the change flags, which Reset leaves alone, so the next line can still read it.
    Reset();
    SetEarlyProperties((m_uChangeFlags & CHANGE_RESTORING) != 0);
    SetStateFlags(STATE_STARTED);
    SetDataChanged();
}

void Tolva_Animation_Layer_SequenceManager::Restart()
{
    // A restart keeps the state flags, the loop count and the stored attachments; only the data
    // instance, rebuilt by the static Restart, is given its properties again.
    SetEarlyProperties(false);
    SetDataChanged();
}

void Tolva_Animation_Layer_SequenceManager::Finish()
{
    // The data instance hears of the end before the state around it is torn down.
    if (m_pxSequenceData)
        m_pxSequenceData->Finish(GetOwnerGuid());
    DestroyInterpolators();
    SetStateFlags(0);
    m_uProjectFlags = s_uDefaultProjectFlags;
    // Stored through its atomic, because a partner's worker may read it during the parallel
    // update. Relaxed order promises nothing about the other fields.
    m_uPartnerGuid.store(kuNoGuid, std::memory_order_relaxed);
    ClearLoopCount();
    // Passing kfNever as the present time makes the pending operations due, so delayed ones are
    // still issued. DestroyAttachments has to follow, because it undoes only attachments that were
    // already issued.
    UpdateAttachOperations(kfNever);
    DestroyAttachments();
    DestroySequenceDataInstance();
    SetDataChanged();
}

void Tolva_Animation_Layer_SequenceManager::Shutdown()
{
    // The static form leaves a manager alone that was not started, and first closes an animation
    // state that is still open.
    Finish(this);
    Reset();
    // Cleared last, since finishing marks the data as changed.
    m_uChangeFlags = 0;
}

// ---------------------------------------------------------------------------
// Static entry points.
void Tolva_Animation_Layer_SequenceManager::Start(Tolva_Animation_Layer_SequenceManager* pxManager)
{
    if (!pxManager)
        return;
    // The instance has to exist before Start, which hands it the early properties.
    if (pxManager->ShouldUseSequenceManager())
        pxManager->CreateSequenceDataInstance();
    pxManager->Start();
}

void Tolva_Animation_Layer_SequenceManager::Restart(Tolva_Animation_Layer_SequenceManager* pxManager)
{
    if (!pxManager || !pxManager->HasStateFlag(STATE_STARTED))
        return;
    pxManager->CreateSequenceDataInstance();
    pxManager->Restart();
}

void Tolva_Animation_Layer_SequenceManager::Finish(Tolva_Animation_Layer_SequenceManager* pxManager)
{
    if (!pxManager || !pxManager->HasStateFlag(STATE_STARTED))
        return;
    // Closed before Finish, while the data instance that OnExitAnimState notifies still exists.
    if (pxManager->HasStateFlag(STATE_IN_ANIM_STATE))
        pxManager->OnExitAnimState();
    pxManager->Finish();
    pxManager->SetStateFlags(static_cast<uint8_t>(pxManager->GetStateFlags() & ~STATE_STARTED));
}

void Tolva_Animation_Layer_SequenceManager::EnterState(Tolva_Animation_Layer_SequenceManager* pxManager, Tolva_Animation_Layer_State const* pxState,
                                                       bool bRestoring)
{
    if (!pxManager || !pxState || !pxManager->HasStateFlag(STATE_STARTED))
        return;
    // The restoring bit lasts for this call: it is set or cleared here and cleared again at the
    // end, so changes made on entry are marked only when the state is not being restored.
    pxManager->m_uChangeFlags =
        static_cast<uint8_t>(bRestoring ? (pxManager->m_uChangeFlags | CHANGE_RESTORING) : (pxManager->m_uChangeFlags & ~CHANGE_RESTORING));
    switch (pxState->m_uKind)
    {
    case Tolva_Animation_Layer_State::KIND_COMMAND:
        pxManager->OnEnterCommandState(*pxState);
        break;
    case Tolva_Animation_Layer_State::KIND_ANIMATION:
    case Tolva_Animation_Layer_State::KIND_COMPOUND:
    case Tolva_Animation_Layer_State::KIND_BLUEPRINT:
        // A state without content has nothing to play, so the manager does not go into the
        // animation state for it.
        if (pxState->m_uContentHash != 0)
        {
            // Looping is settled before entry, so the loop count is already right when the
            // animation state begins.
            pxManager->SetLooping((pxState->m_uAnimationFlags & 0x10000u) != 0);
            pxManager->OnEnterAnimState();
        }
        break;
    default:
        break;
    }
    pxManager->m_uChangeFlags &= static_cast<uint8_t>(~CHANGE_RESTORING);
}

void Tolva_Animation_Layer_SequenceManager::ExitState(Tolva_Animation_Layer_SequenceManager* pxManager)
{
    if (pxManager && pxManager->HasStateFlag(STATE_IN_ANIM_STATE))
        pxManager->OnExitAnimState();
}

void Tolva_Animation_Layer_SequenceManager::Update(Tolva_Animation_Layer_SequenceManager* pxManager, bool bVisible)
{
    if (pxManager && pxManager->HasStateFlag(STATE_IN_ANIM_STATE))
        pxManager->Update(bVisible);
}

void Tolva_Animation_Layer_SequenceManager::RefreshAnim(Tolva_Animation_Layer_SequenceManager* pxManager)
{
    if (pxManager && pxManager->HasStateFlag(STATE_STARTED) && pxManager->HasStateFlag(STATE_IN_ANIM_STATE))
        pxManager->OnRefreshAnim();
}

void Tolva_Animation_Layer_SequenceManager::RequestCancel(Tolva_Animation_Layer_SequenceManager* pxManager, CANCEL_ACTION& reAction,
                                                          unsigned int uReason)
{
    // When the manager is missing or not started, reAction keeps the value the caller gave it.
    if (pxManager && pxManager->HasStateFlag(STATE_STARTED))
        pxManager->RequestCancel(reAction, uReason);
}

void Tolva_Animation_Layer_SequenceManager::RequestRestart(Tolva_Animation_Layer_SequenceManager* pxManager, RESTART_ACTION& reAction)
{
    if (pxManager && pxManager->HasStateFlag(STATE_STARTED))
        pxManager->RequestRestart(reAction);
}

void Tolva_Animation_Layer_SequenceManager::RestoreFromPackedData(Tolva_Animation_Layer_SequenceManager* pxManager, uint8_t const* puData,
                                                                  unsigned int uLength)
{
    if (!pxManager)
        return;
    // Set before anything else: Start reads this bit to choose early properties, and
    // SetDataChanged reads it to stay quiet.
    pxManager->m_uChangeFlags |= CHANGE_RESTORING;
    if (pxManager->ShouldUseSequenceManager())
        pxManager->CreateSequenceDataInstance();
    pxManager->Start();
    // Without data the manager is still started and initialised, with the values that Reset gives.
    if (puData && uLength != 0)
    {
        Tolva_BitUnpacker xUnpacker(puData, uLength);
        // A refused block leaves the manager as Start left it, and initialisation goes on from
        // there.
        pxManager->Unpack(xUnpacker);
    }
    pxManager->PostLoadInitialise();
    pxManager->m_uChangeFlags &= static_cast<uint8_t>(~CHANGE_RESTORING);
}

void Tolva_Animation_Layer_SequenceManager::ProcessDeferredSequenceCommands()
{
    // The queues fill in worker order. Each is drained and then run by owner
    // guid (one owner's entries keep their order: one worker queued them),
    // so the outcome is the same on one worker or many.
    Queues& rxQueues = GetQueues();
    // Stops at the array's size as well as at an empty queue; the arrays below have the queues'
    // own capacities.
    auto Drain = [](auto& rxQueue, auto& raxItems, unsigned int& ruCount) {
        ruCount = 0;
        while (ruCount < raxItems.size() && rxQueue.TryToRemove(raxItems[ruCount]))
            ++ruCount;
    };
    auto ByOwner = [](auto& raxItems, unsigned int uCount) {
        // Guids 7, 3, 7 become 3, 7, 7 with both entries of 7 in their queued order, which a plain
        // sort would not promise.
        std::stable_sort(raxItems.begin(), raxItems.begin() + uCount,
                         [](auto const& a, auto const& b) { return a.m_uOwnerGuid < b.m_uOwnerGuid; });
    };
    std::array<Tolva_AL_Deferred_Attachment_Operation, kuAttachmentOperationQueueSize> axOperations;
    std::array<Tolva_AL_Deferred_Sequence_Command, kuSequenceCommandQueueSize> axCommands;
    std::array<Tolva_AL_Deferred_Clear_Delay, kuClearDelayQueueSize> axClears;
    unsigned int uOperations = 0, uCommands = 0, uClears = 0;
    // The three queues are drained before the first entry runs, so the run works on a fixed set of
    // entries.
    Drain(rxQueues.xAttachments, axOperations, uOperations);
    Drain(rxQueues.xCommands, axCommands, uCommands);
    Drain(rxQueues.xClearDelays, axClears, uClears);
    ByOwner(axOperations, uOperations);
    ByOwner(axCommands, uCommands);
    ByOwner(axClears, uClears);
    // Any of these may destroy a manager named further on: a dying manager
    // clears its entries in the drained lists (ForgetDeferredEntries).
    Draining& rxDraining = GetDraining();
    rxDraining = Draining{axCommands.data(), uCommands, axClears.data(), uClears};
    for (unsigned int u = 0; u < uOperations; ++u)
        ProcessAttachmentOperation(axOperations[u]);
    // The pointer is read from the array at each step and not kept from an earlier look, because a
    // command that ran before may have blanked it.
    for (unsigned int u = 0; u < uCommands; ++u)
        if (axCommands[u].m_pxManager)
            axCommands[u].m_pxManager->OnCommand(axCommands[u]);
    for (unsigned int u = 0; u < uClears; ++u)
        if (axClears[u].m_pxManager)
            axClears[u].m_pxManager->ClearDelay();
    // The arrays are about to go out of scope, so the shared record must stop pointing at them.
    rxDraining = Draining{};
}

// Entries are taken out and thrown away; none of them is run.
void Tolva_Animation_Layer_SequenceManager::ClearDeferredSequenceCommands()
{
    Queues& rxQueues = GetQueues();
    Tolva_AL_Deferred_Attachment_Operation xOperation;
    while (rxQueues.xAttachments.TryToRemove(xOperation))
    {
    }
    Tolva_AL_Deferred_Sequence_Command xCommand;
    while (rxQueues.xCommands.TryToRemove(xCommand))
    {
    }
    Tolva_AL_Deferred_Clear_Delay xClear;
    while (rxQueues.xClearDelays.TryToRemove(xClear))
    {
    }
}

// Puts process-wide state back: the queues, the default project flags and their packed width, and
// the neighbour table. The width matters beyond this class's fields, since Pack and Unpack both
// take it from the shared variable.
void Tolva_Animation_Layer_SequenceManager::Test_Reset()
{
    ClearDeferredSequenceCommands();
    s_uDefaultProjectFlags = 0;
    s_uNumBitsProjectFlags = 32;
    Tolva_Animation_Layer_SequenceNeighbours::s_xInstalled = Tolva_Animation_Layer_SequenceNeighbours::kxDefaults;
}

// ---------------------------------------------------------------------------
// States and commands.
uint16_t Tolva_Animation_Layer_SequenceManager::GetStateIndex(Tolva_Animation_Layer_State const& rxState) const
{
    Tolva_Animation_Layer_SequenceGraph const* pxGraph = GetSequenceGraph();
    if (!pxGraph || pxGraph->m_xStates.GetCount() == 0)
        return 0xFFFF;
    Tolva_Animation_Layer_State const* pxFirst = pxGraph->m_xStates.begin();
    // The state may belong to another graph, where an index would mean something else, so its
    // address is tested against the range of this graph's array.
    if (&rxState < pxFirst || &rxState >= pxFirst + pxGraph->m_xStates.GetCount())
        return 0xFFFF;
    return static_cast<uint16_t>(&rxState - pxFirst);
}

void Tolva_Animation_Layer_SequenceManager::OnEnterCommandState(Tolva_Animation_Layer_State const& rxState)
{
    // Commands met before a loop count is set are run but not kept. Later ones are stored as well,
    // so that further rounds of the loop can replay them.
    if (m_bLoopCountSet)
        StoreLoopingCommand(rxState);
    ExecuteCommandState(rxState);
}

Tolva_Animation_Layer_CommandData const* Tolva_Animation_Layer_SequenceManager::GetCommandData(Tolva_Animation_Layer_State const& rxState) const
{
    Tolva_Animation_Layer_SequenceGraph const* pxGraph = GetSequenceGraph();
    // An index past the graph's command data gives null, and that null travels on with the command
    // as its data.
    if (!pxGraph || rxState.m_uCommandDataIndex >= pxGraph->m_xCommandData.GetCount())
        return nullptr;
    return &pxGraph->m_xCommandData[rxState.m_uCommandDataIndex];
}

bool Tolva_Animation_Layer_SequenceManager::ExecuteCommandState(Tolva_Animation_Layer_State const& rxState)
{
    SetDataChanged();
    // Only command states have a command hash. Another kind becomes 0, which OnCommand accepts and
    // does nothing for.
    unsigned int const uHash = rxState.m_uKind == Tolva_Animation_Layer_State::KIND_COMMAND ? rxState.m_uContentHash : 0u;
    Tolva_AL_Deferred_Sequence_Command const xCommand{GetCommandData(rxState), this, uHash, GetOwnerGuid()};
    // Queued only when workers are running and the command is not one of the built-in ones. A
    // queued command answers true although its outcome is not known yet.
    if (Tolva_Animation_Layer_System::IsPerformingMultiThreadedUpdate() && ShouldDeferCommand(uHash))
    {
        GetQueues().xCommands.TryToAdd(xCommand);   // a full queue drops the command
        return true;
    }
    return OnCommand(xCommand);
}

// The built-in commands work on this manager or its own handler, or queue their outside effects
// themselves, so a worker can run them at once. A new command belongs in this list only if the
// same holds for it; otherwise it waits for the main thread.
bool Tolva_Animation_Layer_SequenceManager::ShouldDeferCommand(unsigned int uHash) const
{
    switch (uHash)
    {
    case 0:
    case COMMAND_EXIT:
    case COMMAND_PROJECT_FLAGS:
    case COMMAND_LOOP_NUMBER:
    case COMMAND_SET_PTIME:
    case COMMAND_UNLOCK_PROPERTIES:
    case COMMAND_LOCK_PROPERTIES:
    case COMMAND_INTERPOLATE:
    case COMMAND_ATTACHMENT:
    case COMMAND_WAIT_FOR_PARTNER:
    case COMMAND_CLEAR_FINISH:
    case COMMAND_CLEAR_RESTART:
    case COMMAND_FLUSH_ATTACH:
        return false;
    default:
        return true;
    }
}

int Tolva_Animation_Layer_SequenceManager::ClampLoopCount(int iCount)
{
    // A negative count becomes a single play. Zero is kept, because UpdateAnimation treats it as
    // looping without end.
    if (iCount < 0)
        return 1;
    return std::min(iCount, kiMaxLoopCount);
}

int Tolva_Animation_Layer_SequenceManager::LoopCountFromRecord(Tolva_Animation_Layer_CmdData_LoopNumber const& rxRecord) const
{
    int iCount = rxRecord.m_iLoopCount;
    if (rxRecord.m_uPropertyHash != 0)
    {
        // When the property cannot be read the count falls back to 1, not to the number in the
        // record.
        if (!m_pxOwnerHandler || !Neighbours().pfnGetProperty(*m_pxOwnerHandler, rxRecord.m_uPropertyHash, iCount))
            iCount = 1;
        // The maximum applies only to counts taken from a property, and an endless 0 counts as
        // being above it. With maximum 5, property values 0 and 9 both give 5, while 3 stays 3.
        if (rxRecord.m_iMaxLoopCount >= 1 && (iCount == 0 || iCount > rxRecord.m_iMaxLoopCount))
            iCount = rxRecord.m_iMaxLoopCount;
    }
    return ClampLoopCount(iCount);
}

bool Tolva_Animation_Layer_SequenceManager::OnCommand(Tolva_AL_Deferred_Sequence_Command const& rxCommand)
{
    Tolva_Animation_Layer_CommandData const* pxData = rxCommand.m_pxData;
    switch (rxCommand.m_uHash)
    {
    case 0:
        return true;
    case COMMAND_EXIT:
    {
        Tolva_Animation_Layer_CmdData_Exit xRecord;
        Tolva_Animation_Layer_GetCommandData(pxData, xRecord);
        m_uExitHash = xRecord.m_uExitHash;
        return true;
    }
    case COMMAND_PROJECT_FLAGS:
    {
        Tolva_Animation_Layer_CmdData_Flags xRecord;
        Tolva_Animation_Layer_GetCommandData(pxData, xRecord);
        SetProjectFlags(xRecord);
        return true;
    }
    case COMMAND_LOOP_NUMBER:
    {
        Tolva_Animation_Layer_CmdData_LoopNumber xRecord;
        Tolva_Animation_Layer_GetCommandData(pxData, xRecord);
        m_iLoopCount = LoopCountFromRecord(xRecord);
        m_bLoopCountSet = true;
        // The new count begins a new loop, so commands stored for the old one are dropped.
        m_auLoopingCommands.clear();
        return true;
    }
    case COMMAND_SET_PTIME:
    {
        Tolva_Animation_Layer_CmdData_SetPTime xRecord;
        Tolva_Animation_Layer_GetCommandData(pxData, xRecord);
        // A time from data that is no number starts from the beginning.
        m_fStartParametricTime = Tolva_IsFinite(xRecord.m_fParametricTime) ? xRecord.m_fParametricTime : 0.0f;
        return true;
    }
    case COMMAND_UNLOCK_PROPERTIES:
        // SetStateFlags is enough here, because ExecuteCommandState marked the change before it
        // ran the command.
        SetStateFlags(static_cast<uint8_t>(GetStateFlags() & ~STATE_PROPERTIES_LOCKED));
        return true;
    case COMMAND_LOCK_PROPERTIES:
        SetStateFlags(static_cast<uint8_t>(GetStateFlags() | STATE_PROPERTIES_LOCKED));
        return true;
    case COMMAND_INTERPOLATE:
    {
        Tolva_Animation_Layer_CmdData_Interpolate xRecord;
        Tolva_Animation_Layer_GetCommandData(pxData, xRecord);
        // These lines store settings only; CreateInterpolators builds the interpolations from
        // them.
        m_uOrientationMode = xRecord.m_uOrientationMode;
        m_uPositionMode = xRecord.m_uPositionMode;
        m_uOrientationOffsetMode = xRecord.m_uOrientationOffsetMode;
        m_uPositionOffsetMode = xRecord.m_uPositionOffsetMode;
        m_uVelocityMode = xRecord.m_uVelocityMode;
        m_fInterpolationDuration = Tolva_IsFinite(xRecord.m_fDuration) ? xRecord.m_fDuration : 0.0f;
        return true;
    }
    case COMMAND_ATTACHMENT:
    {
        Tolva_Animation_Layer_CmdData_Attachment xRecord;
        Tolva_Animation_Layer_GetCommandData(pxData, xRecord);
        if (!Tolva_IsFinite(xRecord.m_fTime))
        {
            Tolva_CommandConsole::Printf("Layer sequence command: attachment delay is not a number; ignored");
            return true;
        }
        // The record holds a delay, but a stored entry holds a moment on the local scaled clock. A
        // delay of 2 read at time 30 is due at 32.
        xRecord.m_fTime += Tolva_Timers::GetLocalScaledTime();
        StoreAttachOperation(xRecord);
        return true;
    }
    case COMMAND_WAIT_FOR_PARTNER:
    {
        Tolva_Animation_Layer_CmdData_WaitForPartner xRecord;
        Tolva_Animation_Layer_GetCommandData(pxData, xRecord);
        if (!Tolva_IsFinite(xRecord.m_fTime))
        {
            // A wait that never counts down would hold both partners forever.
            Tolva_CommandConsole::Printf("Layer sequence command: partner wait time is not a number; no wait");
            xRecord.m_fTime = 0.0f;
        }
        m_fPartnerWaitTime = xRecord.m_fTime;
        // This flag is how the partner's ShouldWaitForPartner sees that this side has reached its
        // wait.
        SetStateFlags(static_cast<uint8_t>(GetStateFlags() | STATE_WAITING_FOR_PARTNER));
        return true;
    }
    case COMMAND_CLEAR_FINISH:
    case COMMAND_CLEAR_RESTART:
        if (m_pxOwnerHandler)
        {
            Tolva_Animation_Layer_FullBodyData& rxFullBody = m_pxOwnerHandler->GetFullBodyData();
            // The two commands differ only in the request bit they clear on the full body; its
            // other flags stay.
            uint8_t const uBit = rxCommand.m_uHash == COMMAND_CLEAR_FINISH ? Tolva_Animation_Layer_FullBodyData::FLAG_CANCEL_REQUESTED
                                                                           : Tolva_Animation_Layer_FullBodyData::FLAG_RESTART_REQUESTED;
            rxFullBody.SetFlags(static_cast<uint8_t>(rxFullBody.GetFlags() & ~uBit));
        }
        return true;
    case COMMAND_FLUSH_ATTACH:
        // A present time of kfNever makes the pending operations due, whatever delay they have
        // left.
        UpdateAttachOperations(kfNever);
        return true;
    // False tells the caller that the command is not one of those handled above.
    default:
        return false;
    }
}

void Tolva_Animation_Layer_SequenceManager::SetProjectFlags(Tolva_Animation_Layer_CmdData_Flags const& rxFlags)
{
    m_uProjectFlags = rxFlags.m_uFlags;
    SetDataChanged();
}

void Tolva_Animation_Layer_SequenceManager::StoreLoopingCommand(Tolva_Animation_Layer_State const& rxState)
{
    // A single play has no further round, so there is nothing to remember.
    if (m_iLoopCount == 1)
        return;
    // A new loop count starts the list over, and the command itself is not stored, so replaying
    // the list does not set the count again.
    if (rxState.m_uKind == Tolva_Animation_Layer_State::KIND_COMMAND && rxState.m_uContentHash == COMMAND_LOOP_NUMBER)
    {
        m_auLoopingCommands.clear();
        return;
    }
    uint16_t const uIndex = GetStateIndex(rxState);
    // A state outside this graph has no index to replay, and a full list drops further commands.
    // Pack and ReplayLoopingCommands work with the same limit.
    if (uIndex == 0xFFFF || m_auLoopingCommands.size() >= kuMaxLoopingCommands)
        return;
    if (m_auLoopingCommands.size() == m_auLoopingCommands.capacity())
        m_auLoopingCommands.reserve(m_auLoopingCommands.size() + 8);
    m_auLoopingCommands.push_back(uIndex);
    SetDataChanged();
}

void Tolva_Animation_Layer_SequenceManager::ReplayLoopingCommands()
{
    Tolva_Animation_Layer_SequenceGraph const* pxGraph = GetSequenceGraph();
    if (!pxGraph || m_auLoopingCommands.empty())
        return;
    // A replayed LoopNumber empties the stored list: walk a copy of it.
    uint16_t auCommands[kuMaxLoopingCommands];
    size_t const uCount = std::min<size_t>(m_auLoopingCommands.size(), kuMaxLoopingCommands);
    std::copy_n(m_auLoopingCommands.begin(), uCount, auCommands);
    for (size_t u = 0; u < uCount; ++u)
    {
        uint16_t const uIndex = auCommands[u];
        // Stored indices can come from a packed block, so range and kind are both tested before
        // the state is run.
        if (uIndex < pxGraph->m_xStates.GetCount() && pxGraph->m_xStates[uIndex].m_uKind == Tolva_Animation_Layer_State::KIND_COMMAND)
            ExecuteCommandState(pxGraph->m_xStates[uIndex]);
    }
}

void Tolva_Animation_Layer_SequenceManager::SetLooping(bool bLooping)
{
    if (!bLooping)
        return;
    // A looping clip without an explicit count runs without end. With an explicit count of 1 the
    // looped flags are cleared instead, as UpdateAnimation also does on the way into the last
    // round.
    if (!m_bLoopCountSet)
        m_iLoopCount = 0;
    else if (m_iLoopCount == 1 && m_pxOwnerHandler)
        Neighbours().pfnClearAllLoopedFlags(*m_pxOwnerHandler);
}

// Does from code what the LoopNumber command does from data, including the start of an empty
// command list.
void Tolva_Animation_Layer_SequenceManager::SetLoopCount(int iCount)
{
    m_iLoopCount = ClampLoopCount(iCount);
    m_bLoopCountSet = true;
    m_auLoopingCommands.clear();
    SetDataChanged();
}

void Tolva_Animation_Layer_SequenceManager::ClearLoopCount()
{
    m_iLoopCount = 1;
    m_bLoopCountSet = false;
    m_auLoopingCommands.clear();
}

// ---------------------------------------------------------------------------
// Animation states.
void Tolva_Animation_Layer_SequenceManager::OnEnterAnimState()
{
    SetStateFlags(static_cast<uint8_t>(GetStateFlags() | STATE_IN_ANIM_STATE));
    EnterAnimStateMovement();
    SetDataChanged();
}

void Tolva_Animation_Layer_SequenceManager::StartAnimation()
{
    m_uAnimationState = static_cast<uint8_t>((m_uAnimationState & 0x0F) | (RUN_RUNNING << 4));
    // Set to kfNever until UpdateAnimation finds the real value, so a caller asking for the time
    // left does not see a leftover 0.
    m_fRemainingAnimationTime = kfNever;
    // The whole clip's root motion: where a state that follows it ends.
    if (m_pxPositionInterpolation)
        CalculateMovementOffset(1.0f, &m_xFinalOffsetPosition, &m_xFinalOffsetRotation);
    float fParametricTime = 0.0f;
    float fDuration = 0.0f;
    // The duration stays 0 without an owner or controller timing, and the sync and remaining-time
    // functions take 0 as nothing to work with.
    m_fAnimationDurationAtStart =
        m_pxOwnerHandler && Neighbours().pfnGetControllerTiming(*m_pxOwnerHandler, fParametricTime, fDuration) ? fDuration : 0.0f;
    m_fPlaybackRateFactor = 1.0f;
}

void Tolva_Animation_Layer_SequenceManager::OnExitAnimState()
{
    // The movement is closed first, while the flags still say that the animation state is active.
    ExitAnimStateMovement();
    uint8_t uFlags = GetStateFlags();
    // Both early-finish bits go with the state, so a request meant for this clip does not end the
    // next one. The handed-over bit stays behind as the sign that an animation state has been
    // left.
    uFlags = static_cast<uint8_t>((uFlags | STATE_HANDED_OVER) & ~(STATE_IN_ANIM_STATE | STATE_EARLY_FINISH_WINDOW | STATE_FINISH_EARLY));
    SetStateFlags(uFlags);
    m_uAnimationState &= 0x0F;
    m_fRemainingAnimationTime = kfNever;
    SetDataChanged();
    // Notified last, once the manager's own flags and times are final.
    if (m_pxSequenceData)
        m_pxSequenceData->OnExitAnimState(GetOwnerGuid());
}

void Tolva_Animation_Layer_SequenceManager::OnRefreshAnim()
{
    float fParametricTime = 0.0f;
    float fDuration = 0.0f;
    // The refreshed clip may have another length, so the duration is read again and the present
    // factor is applied to it. With 2 seconds and a factor of 0.9 the controller is given 1.8
    // seconds.
    m_fAnimationDurationAtStart =
        m_pxOwnerHandler && Neighbours().pfnGetControllerTiming(*m_pxOwnerHandler, fParametricTime, fDuration) ? fDuration : 0.0f;
    float const fScaled = m_fAnimationDurationAtStart * m_fPlaybackRateFactor;
    if (m_fPlaybackRateFactor != 1.0f && fScaled > 0.0f && m_pxOwnerHandler)
        Neighbours().pfnSetDuration(*m_pxOwnerHandler, fScaled);
}

// Answers whether the animation goes on. False makes Update call FinishAnimation, and the answer
// stays false once the run state is finished.
bool Tolva_Animation_Layer_SequenceManager::UpdateAnimation()
{
    uint8_t const uRun = GetAnimationRunState();
    if (uRun == RUN_NOT_STARTED)
        return true;
    if (uRun == RUN_FINISHED)
        return false;
    // Count 0 loops without end: the time left stays kfNever, and the stored commands run again in
    // a frame in which the clip looped.
    if (m_iLoopCount == 0)
    {
        if (!m_auLoopingCommands.empty() && m_pxOwnerHandler && Neighbours().pfnHasAnimLoopedThisFrame(*m_pxOwnerHandler))
            ReplayLoopingCommands();
        m_fRemainingAnimationTime = kfNever;
        return true;
    }
    int const iCount = m_iLoopCount;
    float fTimeLeft = 0.0f;
    // Without a handler there is no clip to wait for, so the animation counts as finished.
    bool const bFinished = !m_pxOwnerHandler || Neighbours().pfnHasAnimFinishedPlaying(*m_pxOwnerHandler, fTimeLeft);
    if (!bFinished)
    {
        // No time left although the clip is not finished, with rounds still to go, is a point
        // between two rounds. Keeping the 0 would make the return below end the animation too
        // soon.
        m_fRemainingAnimationTime = (fTimeLeft == 0.0f && iCount > 1) ? kfNever : fTimeLeft;
    }
    else
    {
        // Count 3 becomes 2 and the clip goes on. Count 2 becomes 1, and the looped flags are
        // cleared for the last round. Count 1 leaves the time at 0, which ends the animation.
        if (iCount > 1)
        {
            m_iLoopCount = iCount - 1;
            SetDataChanged();
            if (iCount == 2 && m_pxOwnerHandler)
                Neighbours().pfnClearAllLoopedFlags(*m_pxOwnerHandler);
            ReplayLoopingCommands();
        }
        // Tests the count from before the replay, because a replayed command may have changed the
        // member.
        m_fRemainingAnimationTime = iCount > 1 ? kfNever : 0.0f;
    }
    // A time of exactly 0 is the signal to finish; kfNever and positive times both mean that the
    // clip goes on.
    return m_fRemainingAnimationTime != 0.0f;
}

void Tolva_Animation_Layer_SequenceManager::FinishAnimation()
{
    uint8_t const uRun = GetAnimationRunState();
    if (uRun == RUN_RUNNING || uRun == RUN_RUNNING_2)
    {
        // An interpolation in local space is moved to the final offset, so the end does not depend
        // on where in the clip the last frame happened to fall.
        if (m_pxPositionInterpolation && m_pxPositionInterpolation->GetLocalSpaceMode() != 0)
            m_xCurrentOffsetPosition = m_xFinalOffsetPosition;
        if (m_pxOrientationInterpolation && m_pxOrientationInterpolation->GetLocalSpaceMode() != 0)
            m_xCurrentOffsetRotation = m_xFinalOffsetRotation;
        m_uAnimationState = static_cast<uint8_t>((m_uAnimationState & 0x0F) | (RUN_FINISHED << 4));
        m_fRemainingAnimationTime = 0.0f;
    }
    // Stands outside the test above, so the count is dropped even when the clip had finished
    // before; it belonged to this clip and must not reach the next one.
    ClearLoopCount();
}

void Tolva_Animation_Layer_SequenceManager::Update(bool)
{
    // A handler without an animation is skipped entirely, so a partner wait does not run down and
    // due attachment operations are held back meanwhile.
    if (!HasStateFlag(STATE_IN_ANIM_STATE) || !m_pxOwnerHandler || !m_pxOwnerHandler->HasAnimation())
        return;
    float const fTimeStep = Tolva_Timers::GetGameTime();
    UpdateCurrentLMSO();
    CheckStatesToStart();
    UpdateWaitingForPartner(fTimeStep);
    // The clip is advanced before the interpolations, so final offsets set by FinishAnimation are
    // in place when those update.
    if (!UpdateAnimation())
        FinishAnimation();
    UpdateInterpolations(fTimeStep);
    UpdateFromAnimFlags(Neighbours().pfnGetControllerFlagsForLastFrame(*m_pxOwnerHandler));
    uint8_t const uFlags = GetStateFlags();
    // The early end needs the project flag, an open window and no earlier request.
    // ShouldEndAnimEarly is asked last, once those three hold.
    if ((m_uProjectFlags & kuProjectFlagEarlyFinish) && (uFlags & STATE_EARLY_FINISH_WINDOW) && !(uFlags & STATE_FINISH_EARLY) &&
        ShouldEndAnimEarly())
        SetStateFlag(STATE_FINISH_EARLY, true);
    // The same clock that the delays were added to when the operations were stored; times from
    // another clock could not be compared with them.
    UpdateAttachOperations(Tolva_Timers::GetLocalScaledTime());
    if (m_pxSequenceData)
        m_pxSequenceData->Update(GetOwnerGuid(), fTimeStep);
}

void Tolva_Animation_Layer_SequenceManager::RequestFinishEarly()
{
    // Unlike the test in Update, a request does not look at the early-finish window: the project
    // flag and an active animation state are enough.
    if (!(m_uProjectFlags & kuProjectFlagEarlyFinish) || !HasStateFlag(STATE_IN_ANIM_STATE))
        return;
    SetStateFlags(static_cast<uint8_t>(GetStateFlags() | STATE_FINISH_EARLY));
    SetDataChanged();
}

bool Tolva_Animation_Layer_SequenceManager::HasFinished(float& rfTimeLeft) const
{
    // The order of these tests is their priority. A partner wait holds the sequence whatever else
    // is true; then an early finish ends it even with interpolations still running; then an
    // unfinished interpolation holds it; only after that does the clip's run state count.
    if (m_fPartnerWaitTime > 0.0f)
    {
        rfTimeLeft = kfNever;
        return false;
    }
    bool const bInAnim = HasStateFlag(STATE_IN_ANIM_STATE);
    if (bInAnim && HasStateFlag(STATE_FINISH_EARLY))
    {
        rfTimeLeft = 0.0f;
        return true;
    }
    if ((m_pxOrientationInterpolation && !m_pxOrientationInterpolation->IsFinished()) ||
        (m_pxPositionInterpolation && !m_pxPositionInterpolation->IsFinished()))
    {
        rfTimeLeft = kfNever;
        return false;
    }
    if (bInAnim)
    {
        rfTimeLeft = m_fRemainingAnimationTime;
        return GetAnimationRunState() == RUN_FINISHED;
    }
    if (!m_pxOwnerHandler)
    {
        rfTimeLeft = 0.0f;
        return true;
    }
    // Outside an animation state the manager has no run state of its own to judge by, so the
    // handler's clip decides.
    return Neighbours().pfnHasAnimFinishedPlaying(*m_pxOwnerHandler, rfTimeLeft);
}

// ---------------------------------------------------------------------------
// Partner waits.
void Tolva_Animation_Layer_SequenceManager::UpdateWaitingForPartner(float fTimeStep)
{
    if (m_fPartnerWaitTime <= 0.0f)
        return;
    // The partner is checked before time is taken off, so a partner who is ready ends the wait at
    // once, and the wait time acts as an upper limit.
    if (CheckWaitForPartner())
        UpdateDelay(fTimeStep);
    else
        ClearDelay();
}

bool Tolva_Animation_Layer_SequenceManager::CheckWaitForPartner()
{
    unsigned int const uPartner = GetPartnerGuid();
    // Without a partner, or without a manager for it, nobody can arrive, so false ends the wait.
    if (uPartner == kuNoGuid)
        return false;
    Tolva_Animation_Layer_SequenceManager* pxPartner = Neighbours().pfnFindSequenceManager(uPartner);
    if (!pxPartner)
        return false;
    if (ShouldWaitForPartner(pxPartner))
        return true;
    // The partner is ready too, so both waits end together. During the parallel update another
    // worker may be busy with the partner, so its release is queued; this side's wait is cleared
    // by UpdateWaitingForPartner when it gets the false below.
    if (Tolva_Animation_Layer_System::IsPerformingMultiThreadedUpdate())
        GetQueues().xClearDelays.TryToAdd(Tolva_AL_Deferred_Clear_Delay{pxPartner, pxPartner->GetOwnerGuid()});   // a full queue drops the release
    else
        pxPartner->ClearDelay();
    return false;
}

bool Tolva_Animation_Layer_SequenceManager::ShouldWaitForPartner(Tolva_Animation_Layer_SequenceManager const* pxPartner) const
{
    if (!pxPartner)
        return false;
    // Another worker may be updating the partner: its flags and guid are
    // read through their atomics.
    uint8_t const uFlags = pxPartner->GetStateFlags();
    // A partner that has not started may still do so, so the wait goes on until its time runs out.
    if (!(uFlags & STATE_STARTED))
        return true;
    // Ready means that the partner names this owner and has reached its own wait. ClearDelay does
    // not clear the waiting flag, so a partner whose time has already run out still counts as
    // having reached it.
    return !(pxPartner->GetPartnerGuid() == GetOwnerGuid() && (uFlags & STATE_WAITING_FOR_PARTNER));
}

void Tolva_Animation_Layer_SequenceManager::UpdateDelay(float fTimeStep)
{
    // With 0.5 left and steps of 0.2 the controller is paused on two steps, at 0.3 and 0.1, and
    // released on the third.
    m_fPartnerWaitTime -= fTimeStep;
    if (m_fPartnerWaitTime <= 0.0f)
        ClearDelay();
    else if (m_pxOwnerHandler)
        Neighbours().pfnSetControllerPaused(*m_pxOwnerHandler, true);
}

void Tolva_Animation_Layer_SequenceManager::ClearDelay()
{
    // Also reached through a partner's check and through the drained queue, when this manager's
    // wait may already be over; the result is the same then.
    m_fPartnerWaitTime = 0.0f;
    if (m_pxOwnerHandler)
        Neighbours().pfnSetControllerPaused(*m_pxOwnerHandler, false);
}

// ---------------------------------------------------------------------------
// Attachment operations.
Tolva_PhysicalObject_AttachmentManager* Tolva_Animation_Layer_SequenceManager::GetAttachmentManager() const
{
    return m_pxOwnerHandler ? Neighbours().pfnGetAttachmentManager(*m_pxOwnerHandler) : nullptr;
}

void Tolva_Animation_Layer_SequenceManager::StoreAttachOperation(Tolva_Animation_Layer_CmdData_Attachment const& rxRecord)
{
    // Operation 0 or a missing hash names nothing to do. A time that is not finite is refused,
    // because the list is kept sorted by time and a value that is no number has no place in that
    // order.
    if (rxRecord.m_iOperation == 0 || rxRecord.m_uBlueprintHash == 0 || rxRecord.m_uBlueprintTypeHash == 0 || !Tolva_IsFinite(rxRecord.m_fTime))
        return;
    if (m_axAttachments.size() == m_axAttachments.capacity())
        m_axAttachments.reserve(m_axAttachments.size() + 2);
    // The upper bound puts a new entry behind those with the same time, so operations due together
    // are issued in the order they were stored. With times 1, 2, 2 and 5, a new 2 goes in just
    // before the 5.
    auto const itAt = std::upper_bound(
        m_axAttachments.begin(), m_axAttachments.end(), rxRecord.m_fTime,
        [](float fTime, Tolva_Animation_Layer_CmdData_Attachment const& rxEntry) { return fTime < rxEntry.m_fTime; });
    m_axAttachments.insert(itAt, rxRecord);
    m_fNextAttachmentTime = std::min(m_fNextAttachmentTime, rxRecord.m_fTime);
    SetDataChanged();
}

void Tolva_Animation_Layer_SequenceManager::UpdateAttachOperations(float fNow)
{
    if (fNow < m_fNextAttachmentTime)
        return;
    // Assumes that nothing is left; the loop lowers it again when it meets an entry that is not
    // due yet.
    m_fNextAttachmentTime = kfNever;
    Tolva_PhysicalObject_AttachmentManager* pxAttachmentManager = nullptr;
    bool bHaveManager = false;
    for (size_t u = 0; u < m_axAttachments.size(); ++u)
    {
        Tolva_Animation_Layer_CmdData_Attachment& rxEntry = m_axAttachments[u];
        // Times at or below 0 mark entries that have already been dealt with.
        if (rxEntry.m_fTime <= 0.0f)
            continue;
        // The list is sorted, so the first entry in the future ends the search and gives the next
        // due time.
        if (rxEntry.m_fTime > fNow)
        {
            m_fNextAttachmentTime = rxEntry.m_fTime;
            break;
        }
        // The lookup happens once, and only when an operation is due. A flag of its own records
        // this, because the result itself may be null.
        if (!bHaveManager)
        {
            pxAttachmentManager = GetAttachmentManager();
            bHaveManager = true;
        }
        AddDeferredAttachmentOperation(rxEntry, pxAttachmentManager, GetOwnerGuid());
        SetDataChanged();
        // Time 0 marks an issued attachment that has to be destroyed at the end of the sequence,
        // and -1 an entry that can be pruned. Entries are handled from the front, so the zeros
        // gather there and the list stays sorted.
        rxEntry.m_fTime = rxEntry.m_iOperation == Tolva_Animation_Layer_CmdData_Attachment::OPERATION_ATTACH ? 0.0f : -1.0f;
        // A newer operation on the same blueprint replaces the earlier ones. After an attach at
        // time 1 and a destroy at time 3 both entries end at -1, and DestroyAttachments finds
        // nothing left to undo.
        for (size_t v = 0; v < u; ++v)
            if (m_axAttachments[v].m_uBlueprintTypeHash == rxEntry.m_uBlueprintTypeHash &&
                m_axAttachments[v].m_uBlueprintHash == rxEntry.m_uBlueprintHash)
                m_axAttachments[v].m_fTime = -1.0f;
    }
    // Pruned after the loop, because erasing inside it would shift the entries under the index and
    // the reference.
    PruneAttachmentOperations();
}

void Tolva_Animation_Layer_SequenceManager::PruneAttachmentOperations()
{
    // The exact comparison works because the mark is assigned as the literal -1 and not
    // calculated.
    m_axAttachments.erase(std::remove_if(m_axAttachments.begin(), m_axAttachments.end(),
                                         [](Tolva_Animation_Layer_CmdData_Attachment const& rx) { return rx.m_fTime == -1.0f; }),
                          m_axAttachments.end());
}

void Tolva_Animation_Layer_SequenceManager::DestroyAttachments()
{
    Tolva_PhysicalObject_AttachmentManager* pxAttachmentManager = m_axAttachments.empty() ? nullptr : GetAttachmentManager();
    for (Tolva_Animation_Layer_CmdData_Attachment& rxEntry : m_axAttachments)
    {
        // Entries other than attaches leave nothing to take back, and a time above 0 means that
        // the attach was not issued, so only issued attaches are turned into destroys.
        if (rxEntry.m_iOperation != Tolva_Animation_Layer_CmdData_Attachment::OPERATION_ATTACH || rxEntry.m_fTime > 0.0f)
            continue;
        rxEntry.m_iOperation = Tolva_Animation_Layer_CmdData_Attachment::OPERATION_DESTROY;
        AddDeferredAttachmentOperation(rxEntry, pxAttachmentManager, GetOwnerGuid());
    }
    m_axAttachments.clear();
    m_fNextAttachmentTime = kfNever;
}

void Tolva_Animation_Layer_SequenceManager::AddDeferredAttachmentOperation(Tolva_Animation_Layer_CmdData_Attachment const& rxRecord,
                                                                           Tolva_PhysicalObject_AttachmentManager* pxAttachmentManager,
                                                                           unsigned int uOwnerGuid)
{
    // Without an attachment manager there is nothing to act on. UpdateAttachOperations still marks
    // the entry as dealt with and does not try it again.
    if (!pxAttachmentManager)
        return;
    // The operation copies the fields it needs, because the list entry may be pruned or cleared
    // before the queue is drained.
    Tolva_AL_Deferred_Attachment_Operation const xOperation{pxAttachmentManager,   rxRecord.m_fTime,      rxRecord.m_uBlueprintTypeHash,
                                                            rxRecord.m_uBlueprintHash, rxRecord.m_uStateHash, rxRecord.m_uMarkerHash,
                                                            rxRecord.m_iOperation,    uOwnerGuid};
    if (Tolva_Animation_Layer_System::IsPerformingMultiThreadedUpdate())
        GetQueues().xAttachments.TryToAdd(xOperation);   // a full queue drops the operation
    else
        ProcessAttachmentOperation(xOperation);
}

void Tolva_Animation_Layer_SequenceManager::ProcessAttachmentOperation(Tolva_AL_Deferred_Attachment_Operation const& rxOperation)
{
    Tolva_PhysicalObject_AttachmentManager* pxManager = rxOperation.m_pxAttachmentManager;
    if (!pxManager)
        return;
    Tolva_Blueprint const* pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(rxOperation.m_uBlueprintTypeHash, rxOperation.m_uBlueprintHash);
    // Blueprints are looked up by hash when the operation runs, and one that cannot be found drops
    // the operation.
    if (!pxBlueprint)
        return;
    // The id falls back to the blueprint's own hash. Blueprints that name the same id parameter
    // therefore address one and the same attachment.
    unsigned int const uID = pxBlueprint->GetParameterAsHash(kuAttachmentIDParameter, pxBlueprint->GetHashID());
    bool const bExists = pxManager->DoesAttachmentExist(uID);
    switch (rxOperation.m_iOperation)
    {
    case Tolva_Animation_Layer_CmdData_Attachment::OPERATION_ATTACH:
    {
        // A marker in the record takes priority over the blueprint's parameter; 0 in both means
        // that no marker is named.
        unsigned int const uMarker =
            rxOperation.m_uMarkerHash != 0 ? rxOperation.m_uMarkerHash : pxBlueprint->GetParameterAsHash(kuAttachmentMarkerParameter, 0);
        if (!bExists)
        {
            unsigned int const uState =
                rxOperation.m_uStateHash != 0 ? rxOperation.m_uStateHash : pxBlueprint->GetParameterAsHash(kuAttachmentStateParameter, 0);
            // Added before the state change, because that call finds the attachment by its id.
            pxManager->AddAttachment(pxBlueprint, uID, uMarker, 0);
            if (uState != 0)
                pxManager->ChangeAttachmentState(uID, uState, 0);
        }
        else
        {
            // For an attachment that already exists the last fallback is the attached state, not
            // 0, so one that was in some other state is brought back when neither record nor
            // blueprint names a state.
            unsigned int const uState = rxOperation.m_uStateHash != 0
                                            ? rxOperation.m_uStateHash
                                            : pxBlueprint->GetParameterAsHash(kuAttachmentStateParameter, kuAttachedStateHash);
            pxManager->ChangeAttachmentState(uID, uState, 0);
            // Without a marker the attachment stays where it is.
            if (uMarker != 0)
                pxManager->MoveAttachment(uID, uMarker, 0);
        }
        break;
    }
    case Tolva_Animation_Layer_CmdData_Attachment::OPERATION_DESTROY:
        // Tested because the attachment may be gone by the time a queued operation runs.
        if (bExists)
            pxManager->DestroyAttachment(uID);
        break;
    case Tolva_Animation_Layer_CmdData_Attachment::OPERATION_DETACH:
        if (bExists)
            pxManager->DetachAttachment(uID, Tolva_Vector_3());
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Timing.
float Tolva_Animation_Layer_SequenceManager::GetRemainingGameTimeIncludingLoops() const
{
    float fParametricTime = 0.0f;
    float fDuration = 0.0f;
    if (!m_pxOwnerHandler || m_fAnimationDurationAtStart == 0.0f ||
        !Neighbours().pfnGetControllerTiming(*m_pxOwnerHandler, fParametricTime, fDuration))
        return 0.0f;
    // With duration 2, parametric time 0.25 and loop count 3 this gives 2 * (0.75 + 2) = 5.5
    // seconds. For an endless count of 0 the maximum keeps -1 from being added, so just the
    // present round is counted.
    return m_fAnimationDurationAtStart * ((1.0f - fParametricTime) + static_cast<float>(std::max(m_iLoopCount - 1, 0)));
}

void Tolva_Animation_Layer_SequenceManager::ProcessSyncTimeDifference(float fDifference)
{
    if (!HasStateFlag(STATE_STARTED) || HasStateFlag(STATE_WAITING_FOR_PARTNER) || !m_pxOwnerHandler || m_fAnimationDurationAtStart == 0.0f ||
        Neighbours().pfnIsPlayingBlendPairOrListCompoundAnim(*m_pxOwnerHandler))
        return;
    // A difference that is not finite or lies beyond kfMaxSyncDifference counts as 0, which also
    // takes an earlier speed change back to a factor of 1.
    float fD = (Tolva_IsFinite(fDifference) && std::fabs(fDifference) <= kfMaxSyncDifference) ? fDifference : 0.0f;
    float const fDuration = m_fAnimationDurationAtStart;
    float fFactor = 1.0f;
    bool bForced = false;
    if (m_iLoopCount == 0)
    {
        // Endless clips of 0.2 seconds or less are not adjusted; bForced keeps their factor at 1.
        if (fDuration <= 0.2f)
            bForced = true;
        else
        {
            // In an endless loop only the phase matters, so the difference is folded into half a
            // round either way. With a duration of 2, a difference of 3.5 becomes 1.5 and then
            // -0.5, which gives a factor of 1.3 below.
            fD = std::fmod(fD, fDuration);
            if (fD > fDuration * 0.5f)
                fD -= fDuration;
            else if (fD < -fDuration * 0.5f)
                fD += fDuration;
        }
    }
    if (!bForced)
    {
        // The factor multiplies the duration, so a value below 1 plays the clip faster. With a
        // duration of 2, a difference of 0.1 gives 0.9 and thus 1.8 seconds; differences from
        // -0.05 to 0.05 leave the factor at 1.
        if (fD > 0.15f)
            fFactor = 0.7f;
        else if (fD < -0.15f)
            fFactor = 1.3f;
        else if (fD > 0.05f)
            fFactor = 0.9f;
        else if (fD < -0.05f)
            fFactor = 1.1f;
    }
    // An unchanged factor returns here, so repeated calls with similar differences do not set the
    // controller's duration again.
    if (fFactor == m_fPlaybackRateFactor)
        return;
    m_fPlaybackRateFactor = fFactor;
    if (fFactor * fDuration > 0.0f)
        Neighbours().pfnSetDuration(*m_pxOwnerHandler, fFactor * fDuration);
}

// ---------------------------------------------------------------------------
// Queries.
unsigned int Tolva_Animation_Layer_SequenceManager::GetOwnerGuid() const
{
    return m_pxOwnerHandler ? m_pxOwnerHandler->GetFullBodyData().GetOwnerGuid() : kuNoGuid;
}

uint16_t Tolva_Animation_Layer_SequenceManager::GetSequenceStateIndex() const
{
    return m_pxOwnerHandler ? m_pxOwnerHandler->GetSequenceState() : uint16_t(0xFFFF);
}

// ---------------------------------------------------------------------------
// Packing.
struct Tolva_Animation_Layer_SequenceManager::PackedState
{
    // Holds the fields of one block between reading and applying, which is what lets Unpack refuse
    // a block after most of it has been read.
    unsigned int uVersion = 0;
    unsigned int uOrientationMode = 0, uPositionMode = 0, uOrientationOffsetMode = 0, uPositionOffsetMode = 0, uVelocityMode = 0;
    float fInterpolationDuration = 0.0f;
    uint8_t uFlagsSet = 0;   // the five packed state flags, as read
    Tolva_Vector_3 xInitialPosition, xCurrentPosition, xInitialVelocity, xCurrentVelocity;
    Tolva_Quat xInitialOrientation, xCurrentOrientation;
    unsigned int uProjectFlags = 0;
    unsigned int uExitHash = 0;
    float fParametricTime = 0.0f;
    bool bLoopCountSet = false;
    int iLoopCount = 1;
    // Interpolation blocks (version 1).
    bool bPositionBlock = false, bPositionStarted = false;
    Tolva_Vector_3 xPositionStart, xPositionTarget;
    float fPositionDuration = 0.0f, fPositionElapsed = 0.0f;
    bool bOrientationBlock = false, bOrientationStarted = false;
    Tolva_Quat xOrientationStart, xOrientationTarget;
    float fOrientationDuration = 0.0f, fOrientationElapsed = 0.0f;
    // The lists go into the thread's scratch room (the counts are 6-bit),
    // so reading a block neither allocates nor clears 63 records.
    unsigned int uLoopingCommands = 0;
    unsigned int uAttachments = 0;
    // Both pointers lead into Unpack's scratch room and hold this block only until the same thread
    // unpacks another. ApplyPackedState copies what they point at.
    uint16_t* puLoopingCommands = nullptr;
    Tolva_Animation_Layer_CmdData_Attachment* pxAttachments = nullptr;
};

// Fields go out in the order in which Unpack reads them, without tags, so a field added or widened
// here needs the same change there and a new version.
void Tolva_Animation_Layer_SequenceManager::Pack(Tolva_BitPacker& rxPacker) const
{
    uint8_t const uFlags = GetStateFlags();
    // Neighbouring fixed fields go out as one field of their summed width
    // (the same bits, fewer writes): version 8, the five modes 1, 2, 2, 2, 1,
    // the duration flag.
    bool const bDuration = m_fInterpolationDuration != 0.0f;
    // Orientation mode 1 and position mode 2 with the rest 0 give 0x80 | 0x40 = 0xC0. The masks
    // cut a mode to its width, so higher bits would not arrive.
    unsigned int const uModes = (m_uOrientationMode & 1u) << 7 | (m_uPositionMode & 3u) << 5 | (m_uOrientationOffsetMode & 3u) << 3 |
                                (m_uPositionOffsetMode & 3u) << 1 | (m_uVelocityMode & 1u);
    // Version, modes and flag take 8, 8 and 1 bits, 17 together. The version sits on top, because
    // the reader takes the high bits first.
    rxPacker.Pack(kuPackVersion << 9 | uModes << 1 | (bDuration ? 1u : 0u), 17);
    // Eight bits over 0.01 to 2.0 give steps of about 0.008 seconds. A duration outside the range
    // is clamped, and one that is not finite goes out as 0.01.
    if (bDuration)
        rxPacker.PackFloat(std::clamp(Tolva_IsFinite(m_fInterpolationDuration) ? m_fInterpolationDuration : 0.01f, 0.01f, 2.0f), 0.01f, 2.0f, 8);
    // The bits follow the order of auFlags in Unpack, from the early-finish window down to the
    // handed-over flag. The started and in-animation flags are not sent, so the receiver keeps its
    // own.
    unsigned int const uPackedFlags = ((uFlags & STATE_EARLY_FINISH_WINDOW) ? 16u : 0u) | ((uFlags & STATE_FINISH_EARLY) ? 8u : 0u) |
                                      ((uFlags & STATE_WAITING_FOR_PARTNER) ? 4u : 0u) | ((uFlags & STATE_PROPERTIES_LOCKED) ? 2u : 0u) |
                                      ((uFlags & STATE_HANDED_OVER) ? 1u : 0u);
    rxPacker.Pack(uPackedFlags, 5);
    PackPosition(rxPacker, m_xInitialPosition);
    PackPosition(rxPacker, m_xCurrentPosition);
    // Velocities use the same compression as positions, so its range and precision apply to them
    // too.
    PackPosition(rxPacker, m_xInitialVelocity);
    PackPosition(rxPacker, m_xCurrentVelocity);
    rxPacker.PackQuat(m_xInitialOrientation);
    rxPacker.PackQuat(m_xCurrentOrientation);
    // The width is a process-wide setting and is not part of the block, so sender and receiver
    // have to agree on it.
    rxPacker.Pack(m_uProjectFlags, s_uNumBitsProjectFlags);
    rxPacker.Pack(m_uExitHash != 0 ? 1u : 0u, 1);
    if (m_uExitHash != 0)
        rxPacker.Pack(m_uExitHash, 32);
    // Begins as the stored start time, which goes out when there is no handler or the timing query
    // leaves it untouched; otherwise the controller's present time is sent.
    float fParametricTime = m_fStartParametricTime;
    float fDuration = 0.0f;
    if (m_pxOwnerHandler)
        Neighbours().pfnGetControllerTiming(*m_pxOwnerHandler, fParametricTime, fDuration);
    fParametricTime = Tolva_IsFinite(fParametricTime) ? std::clamp(fParametricTime, 0.0f, 1.0f) : 0.0f;
    // A time of 0 costs one clear bit, and the receiver's reset value of 0 stands in for it.
    rxPacker.Pack(fParametricTime != 0.0f ? 1u : 0u, 1);
    if (fParametricTime != 0.0f)
        rxPacker.PackFloat(fParametricTime, 0.0f, 1.0f, 10);
    rxPacker.Pack(m_bLoopCountSet ? 1u : 0u, 1);
    // Count and commands travel only when a count was set; otherwise the receiver goes back to a
    // single play with an empty command list.
    if (m_bLoopCountSet)
    {
        rxPacker.Pack(static_cast<unsigned int>(std::clamp(m_iLoopCount, 0, kiMaxLoopCount)), 7);
        unsigned int const uCount = std::min<unsigned int>(static_cast<unsigned int>(m_auLoopingCommands.size()), kuMaxLoopingCommands);
        rxPacker.Pack(uCount, 6);
        for (unsigned int u = 0; u < uCount; ++u)
            rxPacker.Pack(m_auLoopingCommands[u], 16);
    }
    rxPacker.Pack(m_axAttachments.empty() ? 0u : 1u, 1);
    if (!m_axAttachments.empty())
    {
        // The 6-bit count holds up to 63, so a longer list is cut there. As the list is sorted by
        // time, the entries left out are the latest ones.
        unsigned int const uCount = std::min<unsigned int>(static_cast<unsigned int>(m_axAttachments.size()), 63u);
        rxPacker.Pack(uCount, 6);
        for (unsigned int u = 0; u < uCount; ++u)
            m_axAttachments[u].Pack(rxPacker);
    }
    rxPacker.Pack(m_pxPositionInterpolation ? 1u : 0u, 1);
    if (m_pxPositionInterpolation)
    {
        Tolva_MoveData_PositionInterpolation const& rx = *m_pxPositionInterpolation;
        // Points within 1e-3 of the initial position are sent as a flag: the
        // receiver takes its own.
        auto Differs = [this](Tolva_Vector_3 const& rxPoint) { return (rxPoint - m_xInitialPosition).MagnitudeSqd() >= 1e-6f; };
        bool const bStart = Differs(rx.GetStart());
        rxPacker.Pack(bStart ? 1u : 0u, 1);
        if (bStart)
            PackPosition(rxPacker, rx.GetStart());
        bool const bTarget = Differs(rx.GetTarget());
        rxPacker.Pack(bTarget ? 1u : 0u, 1);
        if (bTarget)
            PackPosition(rxPacker, rx.GetTarget());
        rxPacker.PackFloat(ClampPackedTime(rx.GetDuration()));
        // The bit is set for an interpolation that has not started, and Unpack turns it round into
        // its started fields. Elapsed time follows only when the bit is clear.
        bool const bNotStarted = rx.GetState() == Tolva_MoveData::STATE_NOT_STARTED;
        rxPacker.Pack(bNotStarted ? 1u : 0u, 1);
        if (!bNotStarted)
            rxPacker.PackFloat(ClampPackedTime(rx.GetElapsed()));
    }
    rxPacker.Pack(m_pxOrientationInterpolation ? 1u : 0u, 1);
    if (m_pxOrientationInterpolation)
    {
        Tolva_MoveData_OrientationInterpolation const& rx = *m_pxOrientationInterpolation;
        auto Differs = [this](Tolva_Quat const& rxQuat) {
            // A quaternion and its negative are the same rotation, hence the absolute value.
            // Between unit quaternions a dot product within 1e-6 of 1 counts as equal, which is a
            // turn of about 0.16 degrees at the most.
            return std::fabs(rxQuat.Dot(m_xInitialOrientation)) < rxQuat.MagnitudeSqd() - 1e-6f;
        };
        bool const bStart = Differs(rx.GetStart());
        rxPacker.Pack(bStart ? 1u : 0u, 1);
        if (bStart)
            rxPacker.PackQuat(rx.GetStart());
        bool const bTarget = Differs(rx.GetTarget());
        rxPacker.Pack(bTarget ? 1u : 0u, 1);
        if (bTarget)
            rxPacker.PackQuat(rx.GetTarget());
        rxPacker.PackFloat(ClampPackedTime(rx.GetDuration()));
        bool const bNotStarted = rx.GetState() == Tolva_MoveData::STATE_NOT_STARTED;
        rxPacker.Pack(bNotStarted ? 1u : 0u, 1);
        if (!bNotStarted)
            rxPacker.PackFloat(ClampPackedTime(rx.GetElapsed()));
    }
}

bool Tolva_Animation_Layer_SequenceManager::Unpack(Tolva_BitUnpacker& rxUnpacker)
{
    // Network and save data: the whole block is read before anything is
    // applied, so a damaged block never leaves a half-restored manager.
    // The state read lives in the thread's scratch room too: clearing a
    // fresh one for every block cost more than the fields it guards. Every
    // field a block may leave unread is reset here; the rest are always read.
    struct Scratch
    {
        PackedState xState;
        uint16_t auLoopingCommands[kuMaxLoopingCommands];
        Tolva_Animation_Layer_CmdData_Attachment axAttachments[kuMaxLoopingCommands];
    };
    // One room per thread, so parallel workers do not write into each other's block.
    static thread_local Scratch tl_xScratch;
    CheckedUnpacker xIn(rxUnpacker);
    PackedState& xState = tl_xScratch.xState;
    xState.fInterpolationDuration = 0.0f;
    xState.uFlagsSet = 0;
    xState.uExitHash = 0;
    xState.fParametricTime = 0.0f;
    xState.iLoopCount = 1;
    xState.uLoopingCommands = xState.uAttachments = 0;
    xState.bPositionBlock = xState.bPositionStarted = xState.bOrientationBlock = xState.bOrientationStarted = false;
    xState.fPositionDuration = xState.fPositionElapsed = xState.fOrientationDuration = xState.fOrientationElapsed = 0.0f;
    xState.puLoopingCommands = tl_xScratch.auLoopingCommands;
    xState.pxAttachments = tl_xScratch.axAttachments;
    xState.uVersion = xIn.Unpack(8);
    // An empty block reads as version 0, which would be accepted, so running short is tested as
    // well as the version.
    if (xIn.IsShort() || xState.uVersion > kuPackVersion) [[unlikely]]
    {
        Tolva_CommandConsole::Printf("Layer sequence state: %s; refused", xIn.IsShort() ? "block is empty" : "block version is not known");
        return false;
    }
    xState.uOrientationMode = xIn.Unpack(1);
    xState.uPositionMode = xIn.Unpack(2);
    xState.uOrientationOffsetMode = xIn.Unpack(2);
    xState.uPositionOffsetMode = xIn.Unpack(2);
    xState.uVelocityMode = xIn.Unpack(1);
    if (xIn.Bit())
        xState.fInterpolationDuration = xIn.UnpackFloat(0.01f, 2.0f, 8);
    // The same order as the five packed bits in Pack, highest bit first; a changed order would
    // swap flags without an error.
    uint8_t const auFlags[5] = {STATE_EARLY_FINISH_WINDOW, STATE_FINISH_EARLY, STATE_WAITING_FOR_PARTNER, STATE_PROPERTIES_LOCKED,
                                STATE_HANDED_OVER};
    for (uint8_t uFlag : auFlags)
        if (xIn.Bit())
            xState.uFlagsSet |= uFlag;
    xState.xInitialPosition = xIn.UnpackPosition();
    xState.xCurrentPosition = xIn.UnpackPosition();
    xState.xInitialVelocity = xIn.UnpackPosition();
    xState.xCurrentVelocity = xIn.UnpackPosition();
    xState.xInitialOrientation = xIn.UnpackQuat();
    xState.xCurrentOrientation = xIn.UnpackQuat();
    xState.uProjectFlags = xIn.Unpack(s_uNumBitsProjectFlags);
    if (xIn.Bit())
        xState.uExitHash = xIn.Unpack(32);
    if (xIn.Bit())
        xState.fParametricTime = xIn.UnpackFloat(0.0f, 1.0f, 10);
    xState.bLoopCountSet = xIn.Bit();
    if (xState.bLoopCountSet)
    {
        xState.iLoopCount = static_cast<int>(xIn.Unpack(7));
        // Limited to the size of the scratch array before the loop writes to it. The loop also
        // stops once the block has run out, and such a block is refused further down.
        unsigned int const uCount = std::min(xIn.Unpack(6), kuMaxLoopingCommands);
        for (unsigned int u = 0; u < uCount && !xIn.IsShort(); ++u)
            xState.puLoopingCommands[xState.uLoopingCommands++] = static_cast<uint16_t>(xIn.Unpack(16));
    }
    if (xIn.Bit())
    {
        // The attachment array has as many places as the command array, hence the same limit.
        unsigned int const uCount = std::min(xIn.Unpack(6), kuMaxLoopingCommands);
        for (unsigned int u = 0; u < uCount && !xIn.IsShort(); ++u)
        {
            // A block that runs out is refused below; an unknown operation
            // version here.
            if (!UnpackAttachment(xIn, xState.pxAttachments[xState.uAttachments++]) && !xIn.IsShort()) [[unlikely]]
            {
                Tolva_CommandConsole::Printf("Layer sequence state: attachment operation %u has an unknown version; refused", u);
                return false;
            }
        }
    }
    if (xState.uVersion >= 1)
    {
        // These stand in for points that the sender left out because they match the initial ones,
        // so they can be set only after the initial position and orientation have been read.
        xState.xPositionStart = xState.xPositionTarget = xState.xInitialPosition;
        xState.xOrientationStart = xState.xOrientationTarget = xState.xInitialOrientation;
        xState.bPositionBlock = xIn.Bit();
        if (xState.bPositionBlock)
        {
            if (xIn.Bit())
                xState.xPositionStart = xIn.UnpackPosition();
            if (xIn.Bit())
                xState.xPositionTarget = xIn.UnpackPosition();
            xState.fPositionDuration = xIn.UnpackFloat();
            xState.bPositionStarted = !xIn.Bit();
            if (xState.bPositionStarted)
                xState.fPositionElapsed = xIn.UnpackFloat();
        }
        xState.bOrientationBlock = xIn.Bit();
        if (xState.bOrientationBlock)
        {
            if (xIn.Bit())
                xState.xOrientationStart = xIn.UnpackQuat();
            if (xIn.Bit())
                xState.xOrientationTarget = xIn.UnpackQuat();
            xState.fOrientationDuration = xIn.UnpackFloat();
            xState.bOrientationStarted = !xIn.Bit();
            if (xState.bOrientationStarted)
                xState.fOrientationElapsed = xIn.UnpackFloat();
        }
    }
    // One test covers the reads above: once a read has failed, the requested total stays ahead of
    // the position, whatever is read after it.
    if (xIn.IsShort()) [[unlikely]]
    {
        Tolva_CommandConsole::Printf("Layer sequence state: block runs out; refused");
        return false;
    }
    // From here on the block is accepted, so the caller's position moves past it before the state
    // is applied.
    xIn.Commit();
    ApplyPackedState(xState);
    return true;
}

void Tolva_Animation_Layer_SequenceManager::ApplyPackedState(PackedState const& rxState)
{
    m_uOrientationMode = rxState.uOrientationMode;
    m_uPositionMode = rxState.uPositionMode;
    m_uOrientationOffsetMode = rxState.uOrientationOffsetMode;
    m_uPositionOffsetMode = rxState.uPositionOffsetMode;
    m_uVelocityMode = rxState.uVelocityMode;
    m_fInterpolationDuration = rxState.fInterpolationDuration;
    uint8_t const uPacked = STATE_EARLY_FINISH_WINDOW | STATE_FINISH_EARLY | STATE_WAITING_FOR_PARTNER | STATE_PROPERTIES_LOCKED | STATE_HANDED_OVER;
    // The five packed flags are replaced even where the block has 0, so a flag cleared at the
    // sender is cleared here too. The other flags keep their local values.
    SetStateFlags(static_cast<uint8_t>((GetStateFlags() & ~uPacked) | rxState.uFlagsSet));
    m_xInitialPosition = rxState.xInitialPosition;
    m_xInitialVelocity = rxState.xInitialVelocity;
    m_xInitialOrientation = rxState.xInitialOrientation;
    // Previous is set equal to current, so a restore does not look like a movement from the old
    // position to the new one.
    m_xCurrentPosition = m_xPreviousPosition = rxState.xCurrentPosition;
    m_xCurrentVelocity = rxState.xCurrentVelocity;
    m_xCurrentOrientation = m_xPreviousOrientation = rxState.xCurrentOrientation;
    m_uProjectFlags = rxState.uProjectFlags;
    m_uExitHash = rxState.uExitHash;
    m_fStartParametricTime = rxState.fParametricTime;
    if (rxState.bLoopCountSet)
    {
        m_iLoopCount = rxState.iLoopCount;
        m_auLoopingCommands.assign(rxState.puLoopingCommands, rxState.puLoopingCommands + rxState.uLoopingCommands);
        m_bLoopCountSet = true;
    }
    else
    {
        m_iLoopCount = 1;
        m_bLoopCountSet = false;
        m_auLoopingCommands.clear();
    }
    m_axAttachments.assign(rxState.pxAttachments, rxState.pxAttachments + rxState.uAttachments);
    // The sender wrote its list in time order, so the front entry is the earliest. Attaches that
    // the sender had already issued arrive as due now, and this side issues them itself.
    m_fNextAttachmentTime = m_axAttachments.empty() ? kfNever : m_axAttachments.front().m_fTime;
    // Comes after the fields above, because it reads the modes, the duration and the initial
    // position and orientation from the members.
    RestoreInterpolations(rxState);
    SetDataChanged();
}

void Tolva_Animation_Layer_SequenceManager::RestoreInterpolations(PackedState const& rxState)
{
    // Builds or removes the interpolators by the modes just applied. A null pointer below
    // therefore means mode 0, and nothing is restored for it even if the block holds its values.
    CreateInterpolators();
    float const fTimes[2] = {rxState.fPositionDuration, rxState.fOrientationDuration};
    bool const bVersion0 = rxState.uVersion == 0;
    if (Tolva_MoveData_PositionInterpolation* px = m_pxPositionInterpolation)
    {
        // Version 0 blocks carry no points or times, so start and target are both the initial
        // position, and the duration comes from the settings or else from the version 0 constant.
        if (bVersion0)
        {
            px->SetTarget(m_xInitialPosition);
            px->SetFlag(Tolva_MoveData_Interpolation::kuFlagDurationBased, true);
            px->SetDuration(m_fInterpolationDuration > 0.0f ? m_fInterpolationDuration : kfVersion0InterpolationDuration);
            px->Start(m_xInitialPosition, -1.0f);
        }
        else if (rxState.bPositionBlock)
        {
            px->SetFlag(Tolva_MoveData_Interpolation::kuFlagDurationBased, true);
            px->SetTarget(rxState.xPositionTarget);
            px->SetDuration(fTimes[0]);
            // A negative elapsed time stands for none. Start runs in either case, so an
            // interpolation that had not begun at the sender is put back to that state afterwards.
            px->Start(rxState.xPositionStart, rxState.bPositionStarted ? rxState.fPositionElapsed : -1.0f);
            if (!rxState.bPositionStarted)
                px->SetState(Tolva_MoveData::STATE_NOT_STARTED);
        }
    }
    if (Tolva_MoveData_OrientationInterpolation* px = m_pxOrientationInterpolation)
    {
        // Turns of half a circle or more go the way the owner turns: about -y.
        px->SetPreferredAxis(Tolva_Vector_3(0.0f, -1.0f, 0.0f));
        if (bVersion0)
        {
            px->SetTarget(m_xInitialOrientation);
            px->SetFlag(Tolva_MoveData_Interpolation::kuFlagDurationBased, true);
            px->SetDuration(m_fInterpolationDuration > 0.0f ? m_fInterpolationDuration : kfVersion0InterpolationDuration);
            // The offset rotations passed here are the manager's present ones, since a block does
            // not carry them.
            px->Start(m_xInitialOrientation, m_xCurrentOffsetRotation, m_xFinalOffsetRotation);
        }
        else if (rxState.bOrientationBlock)
        {
            px->SetFlag(Tolva_MoveData_Interpolation::kuFlagDurationBased, true);
            px->SetTarget(rxState.xOrientationTarget);
            px->SetDuration(fTimes[1]);
            px->Start(rxState.xOrientationStart, m_xCurrentOffsetRotation, m_xFinalOffsetRotation);
            // The position takes its elapsed time in Start, but the orientation is started first
            // and then moved on by one Update. An elapsed time of 0 needs no such step.
            if (!rxState.bOrientationStarted)
                px->SetState(Tolva_MoveData::STATE_NOT_STARTED);
            else if (rxState.fOrientationElapsed > 0.0f)
                px->Update(rxState.fOrientationElapsed);   // the interpolation's time runs on from its start
        }
    }
}
