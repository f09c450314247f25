#pragma once
// Tolva_Data_Buffer: a fixed-capacity byte buffer with separate read and
// write positions, filled with text (reports, requests) or bytes. Writes
// never run past the end: a write that does not fit returns false and
// appends nothing. A buffer over read-only memory refuses every write.
//
//   Tolva_Data_Buffer buffer(1024, Tolva_Allocator::DefaultAllocator());
//   buffer.Printf("{\"id\":%u}", id);      // false when it does not fit
//
// Threads: not locked; one thread at a time per container (or under its owner's
// lock).

class Tolva_Allocator;

class Tolva_Data_Buffer
{
public:
    // Owns size bytes from the allocator; when it has none, every write fails.
    Tolva_Data_Buffer(unsigned int size, Tolva_Allocator& allocator);
    // Wraps caller memory of size bytes whose first used bytes are data.
    Tolva_Data_Buffer(char* memory, unsigned int size, unsigned int used);
    Tolva_Data_Buffer(char const* memory, unsigned int size, unsigned int used);
    virtual ~Tolva_Data_Buffer();
    Tolva_Data_Buffer(Tolva_Data_Buffer const&) = delete;
    Tolva_Data_Buffer& operator=(Tolva_Data_Buffer const&) = delete;

    // Read and write positions back to the start: the buffer is empty.
    void Reset();
    // Read position back to the start; the data stays.
    void ResetRead();

    // Appends the text without its terminator.
    bool Write(char const* text);
    bool Write(void const* data, unsigned int size);
    // Appends formatted text (no terminator is kept); the result must be
    // shorter than the room left. On failure the write position stays, but
    // the bytes past it may have been overwritten.
    bool Printf(char const* format, ...) __attribute__((format(printf, 2, 3)));

    // Copies size bytes from the read position and advances it; false (and
    // nothing read) when fewer bytes are unread.
    bool Read(void* destination, unsigned int size);

    char* GetStart() const { return m_pStart; }
    char* GetReadPointer() const { return m_pRead; }
    char* GetWritePointer() const { return m_pWrite; }
    char* GetEnd() const { return m_pEnd; }
    unsigned int GetCapacity() const { return m_uCapacity; }
    unsigned int GetNumBytesWritten() const { return static_cast<unsigned int>(m_pWrite - m_pStart); }
    unsigned int GetNumBytesUnread() const { return static_cast<unsigned int>(m_pWrite - m_pRead); }
    unsigned int GetRoomLeft() const { return static_cast<unsigned int>(m_pEnd - m_pWrite); }
    bool IsReadOnly() const { return m_bReadOnly; }

    // Moves the write position (to discard a partial record, say); false for
    // a position outside [read position, end].
    bool SetWritePointer(char* position);
    // Moves the read position; false for a position outside [start, write].
    bool SetReadPointer(char* position);

private:
    unsigned int m_uCapacity = 0;
    char* m_pStart = nullptr;
    char* m_pRead = nullptr;
    char* m_pWrite = nullptr;
    char* m_pEnd = nullptr;
    bool m_bReadOnly = false;
    Tolva_Allocator* m_pxAllocator = nullptr;
};
