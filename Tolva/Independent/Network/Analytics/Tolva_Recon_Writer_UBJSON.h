#pragma once
// Tolva_Recon_Writer_UBJSON: writes analytics batches and events in the
// binary item encoding into the write half of a Tolva_Recon_DoubleBuffer.
// A batch reads: header, array start, the static-parameters object, the
// event objects, array end; when the batch moves to the send half it is
// scrambled in place under a fresh 64-bit key.
//
//   Tolva_Recon_Writer_UBJSON xWriter(xBuffers);
//   if (xWriter.StartEvent(xEvent) && xWriter.AddUint64(xId, uValue) && xWriter.EndEvent()) ...
//
// An event that does not fit leaves the buffer as it was before the event.
//
// Threads: main thread (the writer is not shared; the double buffer's lock is).

#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"

#include <cstdint>

class Tolva_Data_Buffer;
class Tolva_Recon_DoubleBuffer;
struct Tolva_Recon_Identifier;

class Tolva_Recon_Writer_UBJSON
{
public:
    explicit Tolva_Recon_Writer_UBJSON(Tolva_Recon_DoubleBuffer& rxBuffers);
    ~Tolva_Recon_Writer_UBJSON() = default;
    Tolva_Recon_Writer_UBJSON(Tolva_Recon_Writer_UBJSON const&) = delete;
    Tolva_Recon_Writer_UBJSON& operator=(Tolva_Recon_Writer_UBJSON const&) = delete;

    // The batch just moved to the send half: scramble it, then bind to the
    // (emptied) write half.
    void OnBufferFlip();
    void Reset();

    // Object start and the (xEVENT, event) pair; on failure nothing stays.
    bool StartEvent(Tolva_Recon_Identifier const& rxEvent);
    // Object end; true only when 2 bytes remain to close the batch.
    bool EndEvent();
    // Back over the batch's array-end marker, so later events extend it.
    bool ResumeBatch();
    // Drops everything written since the current event started.
    void AbandonEvent() { MoveTo(m_iEventStart); }

    bool AddStaticString(Tolva_Recon_Identifier const& rxId, Tolva_Recon_Identifier const& rxValue);
    bool AddDynamicString(Tolva_Recon_Identifier const& rxId, char const* szText);
    bool AddUint64(Tolva_Recon_Identifier const& rxId, uint64_t uValue);
    bool AddHashedString(Tolva_Recon_Identifier const& rxId, unsigned int uHash);
    void UpdateDebugOutput() {}

    // Used bytes of the bound buffer.
    int GetUsedBytes() const;
    // The batch ends here, just before its array-end marker (EndBatch).
    void SetBatchEndOffset(int iOffset) { m_iBatchEnd = iOffset; }
    int GetEventStartOffset() const { return m_iEventStart; }
    // Moves the cursor back to iOffset when it is usable; false otherwise.
    bool MoveTo(int iOffset);

    Tolva_UBJSON_Writer& GetItemWriter() { return m_xWriter; }
    Tolva_Data_Buffer* GetBuffer() const { return m_xWriter.GetBuffer(); }

private:
    Tolva_UBJSON_Writer m_xWriter{nullptr};
    bool m_bNotOwner = true;
    Tolva_Recon_DoubleBuffer* m_pxBuffers;
    int m_iEventStart = 0;
    int m_iBatchEnd = 0;
};
