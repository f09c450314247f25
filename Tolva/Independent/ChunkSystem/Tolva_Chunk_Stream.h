#pragma once
// Tolva_Chunk_Stream: the byte stream on which every archive, save block and
// serialised record is read and written.
//
// Stored form (fixed; every data file and save depends on it):
// - little-endian, unaligned; only strings are padded (to 4 bytes);
// - a chunk is a 16-byte header { identifier (4 characters in file order),
//   size of the whole chunk header included, version, flags } and its payload;
//   some kinds put further fixed words after the 16 bytes (an extended header
//   of up to 64 bytes, read together with it); identifier 0 ends a sequence;
// - a string of n bytes is its bytes, a NUL and zeros up to a multiple of 4
//   (4 * (n / 4 + 1) bytes); a null string is the word 0x00FFFF00.
//
// Reading a chunk sequence:
//   Tolva_Chunk_Header xHeader;
//   while (xStream.ReadChunk_GetNextID(xHeader)) {
//       if (!xStream.ReadChunk_GetNextHeader(xHeader, 16)) ...;
//       bool bOk = ReadMyPayload(xStream, xHeader.m_iVersion);
//       if (!xStream.ReadChunk_End(bOk)) break;   // skips what was left unread
//   }
// Writing one:
//   xStream.WriteChunk_Start(Tolva_ChunkID("WTHR"), 3, 0);
//   xStream << iValue;
//   xStream.WriteChunk_End();                     // patches the size word
//
// One chunk is open per stream object at a time; code that reads chunks
// inside a chunk opens a second stream on the same source. A handler that
// reads past its chunk's end puts the stream in a sticky error state, which
// ends the chunk loop; one that reads less is harmless.
//
// Typed operators transfer the value's bytes as they lie in memory. Stream
// kinds that hold their bytes in memory expose a direct window, which the
// operators use without a virtual call; others go through Read and Write.
//
// Threads: one thread at a time per object (for archives, the thread that loads
// them).
#include <cstddef>
#include <cstring>

typedef unsigned int TOLVA_CHUNKID;

class Tolva_String;
class Tolva_Vector_2;
class Tolva_Vector_3;
class Tolva_Euler_3;
class Tolva_AVector3;
class Tolva_AVector4;
class Tolva_Quat;
class Tolva_RGBA;
class Tolva_Bounding_Rectangle;
class Tolva_Bounding_Box;
class Tolva_Matrix_3x3;
class Tolva_AMatrix3x3;
class Tolva_AMatrix4x4;

// The identifier of a four-character text, as it compares in memory.
constexpr TOLVA_CHUNKID Tolva_ChunkID(char const (&acText)[5])
{
    return static_cast<TOLVA_CHUNKID>(static_cast<unsigned char>(acText[0])) |
           static_cast<TOLVA_CHUNKID>(static_cast<unsigned char>(acText[1])) << 8 |
           static_cast<TOLVA_CHUNKID>(static_cast<unsigned char>(acText[2])) << 16 |
           static_cast<TOLVA_CHUNKID>(static_cast<unsigned char>(acText[3])) << 24;
}

// An identifier as printable text for console lines ('?' for bytes that are
// not printable ASCII).
struct Tolva_ChunkIDText
{
    char acText[5];
    explicit Tolva_ChunkIDText(TOLVA_CHUNKID uID)
    {
        for (int i = 0; i < 4; ++i)
        {
            unsigned char uc = static_cast<unsigned char>(uID >> (8 * i));
            acText[i] = uc >= 0x20 && uc < 0x7F ? static_cast<char>(uc) : '?';
        }
        acText[4] = 0;
    }
};

// A chunk header as read into memory: the 16 fixed bytes and the fixed words
// that some kinds add (an extended header of 20 to 64 bytes).
struct Tolva_Chunk_Header
{
    static constexpr unsigned int kuBaseSize = 16;
    static constexpr unsigned int kuMaxSize = 64;

    TOLVA_CHUNKID m_uID = 0;
    unsigned int m_uSize = 0; // the whole chunk, header included
    int m_iVersion = 0;
    unsigned int m_uFlags = 0; // bits defined by each chunk kind
    unsigned int m_auExtraWords[(kuMaxSize - kuBaseSize) / 4] = {};

    char* GetBuffer() { return reinterpret_cast<char*>(this); }
    char const* GetBuffer() const { return reinterpret_cast<char const*>(this); }
};
static_assert(sizeof(Tolva_Chunk_Header) == Tolva_Chunk_Header::kuMaxSize, "header buffer holds the largest header");

class Tolva_Chunk_Stream
{
public:
    enum STATE : int
    {
        STATE_ERROR = -1,
        STATE_IDLE = 0,
        STATE_END = 1,         // the end marker (identifier 0) was read
        STATE_ID_READ = 2,
        STATE_HEADER_READ = 3,
        STATE_WRITING = 4,
    };

    static constexpr unsigned int kuNullStringMarker = 0x00FFFF00u;
    static constexpr TOLVA_CHUNKID kuResourceChunkID = Tolva_ChunkID("RSCF");
    // Longest string ReadString(Tolva_String*) keeps (its stack buffer less the terminator).
    static constexpr unsigned int kuMaxReadStringBuffer = 2048;

    Tolva_Chunk_Stream() {}
    virtual ~Tolva_Chunk_Stream() {}
    Tolva_Chunk_Stream(Tolva_Chunk_Stream const&) = delete;
    Tolva_Chunk_Stream& operator=(Tolva_Chunk_Stream const&) = delete;

    // ---------------------------------------------------------------------
    // Transfers, implemented by each kind. Each answers the bytes moved.
    virtual unsigned int Read(unsigned int uSize, void* pDst) = 0;
    virtual unsigned int Skip(unsigned int uSize) = 0;
    virtual unsigned int Write(unsigned int uSize, void const* pSrc) = 0;
    // Writes at an absolute position without moving the stream (used to patch
    // size words); answers non-zero when it did.
    virtual unsigned int Write(unsigned int uSize, void const* pSrc, unsigned int uPosition) = 0;
    // The next 32-bit word, not consumed: Read, Skip and GetPosition behave as
    // if it had not been called. 0 where no whole word follows.
    virtual int PeekInt() = 0;
    // The engine file handle under the stream; -1 for kinds not over a file.
    virtual int GetFileHandle() { return -1; }
    virtual unsigned int GetPosition() const = 0;
    // Bytes that can still be read from the position on, for kinds that know
    // where their data ends (memory, chunk buffers, files); kuUnknownBytesLeft
    // for the others. Readers check stored counts and sizes against it.
    static constexpr unsigned int kuUnknownBytesLeft = 0xFFFFFFFFu;
    virtual unsigned int GetBytesLeft() const { return kuUnknownBytesLeft; }

    // ---------------------------------------------------------------------
    // Writing chunks.
    virtual void WriteChunk_Start(int iID, int iVersion, int iFlags);
    virtual void WriteChunk_End();
    // A resource chunk ("RSCF"): type, sub-type, the size of the data after
    // the name (patched by the end call) and the name in lower case.
    virtual void WriteResourceChunk_Start(unsigned int uType, unsigned int uSubType, int iVersion, int iFlags,
                                          Tolva_String const& rxName);
    virtual void WriteResourceChunk_End();
    // Writes the string encoding (a string that never held text is the null
    // marker); answers the bytes written.
    virtual unsigned int WriteString(Tolva_String const& rxText);

    void WritePadding(unsigned int uCount, unsigned char ucValue);
    void SkipPadding(unsigned int uCount);

    // ---------------------------------------------------------------------
    // Reading chunks. Each fails at once in the error state, which is sticky
    // until a chunk is started for writing.
    // Reads the identifier into the first 4 bytes of the header buffer; false
    // at the end marker. A read that fails yields identifier 0, so a truncated
    // file ends like a terminated one.
    bool ReadChunk_GetNextID(char* pcHeader);
    bool ReadChunk_GetNextID(Tolva_Chunk_Header& xHeader) { return ReadChunk_GetNextID(xHeader.GetBuffer()); }
    // Reads the rest of a header of iHeaderSize bytes (16 to 64, a multiple of
    // 4) after the identifier and notes where the chunk ends. A header that
    // does not arrive, whose size is smaller than the header itself, or whose
    // chunk would run past the end of the data (where the kind knows it), is
    // damage: error state and false.
    bool ReadChunk_GetNextHeader(char* pcHeader, int iHeaderSize);
    bool ReadChunk_GetNextHeader(Tolva_Chunk_Header& xHeader, int iHeaderSize)
    {
        return ReadChunk_GetNextHeader(xHeader.GetBuffer(), iHeaderSize);
    }
    // Skips whatever the reader left of the chunk. False (and the error state)
    // when the reader went past the chunk's end or the rest cannot be skipped.
    // bHandled is the reader's result; it does not change the outcome.
    bool ReadChunk_End(bool bHandled);
    // For a handler given only the file under a chunk: a fresh stream over it,
    // standing after the header, takes on the chunk being read (header-read
    // state, the chunk ending uBytesLeft bytes on), so its readers stop at
    // the chunk's end as they do on the loader's own stream.
    void ReadChunk_Resume(TOLVA_CHUNKID uID, unsigned int uBytesLeft);

    int GetState() const { return m_iState; }
    TOLVA_CHUNKID GetCurrentID() const { return m_uCurrentID; }
    unsigned int GetChunkEnd() const { return m_uChunkEnd; }
    // Bytes moved since the current chunk began.
    unsigned int GetByteCounter() const
    {
        return m_uByteCounter + static_cast<unsigned int>(m_pucCursor - m_pucCounterOrigin);
    }

    // ---------------------------------------------------------------------
    // Strings.
    // Reads 4-byte groups into pcDst until one holds a NUL, using at most
    // uMaxSize rounded down to a multiple of 4 bytes (callers pass at least
    // 4). A longer string is cut (the room's last byte becomes NUL) and the
    // rest of it consumed. Answers the bytes consumed.
    unsigned int ReadString(char* pcDst, unsigned int uMaxSize);
    // Reads a string of at most kuMaxReadStringBuffer - 1 characters (longer
    // ones are cut) and assigns it; the null marker gives a string that never
    // held text. A null target consumes the string and drops it.
    unsigned int ReadString(Tolva_String* pxText);
    // True for a null pointer or a text that begins with the null marker.
    // pcText holds at least 4 bytes, as buffers filled by ReadString do.
    static bool HasNullStringID(char const* pcText);

    // ---------------------------------------------------------------------
    // Typed values (both directions for every type).
    Tolva_Chunk_Stream& operator<<(char x) { return WriteValue(x); }
    Tolva_Chunk_Stream& operator<<(signed char x) { return WriteValue(x); }
    Tolva_Chunk_Stream& operator<<(unsigned char x) { return WriteValue(x); }
    Tolva_Chunk_Stream& operator<<(bool b) { return WriteValue(static_cast<unsigned char>(b ? 1 : 0)); }
    Tolva_Chunk_Stream& operator<<(short x) { return WriteValue(x); }
    Tolva_Chunk_Stream& operator<<(unsigned short x) { return WriteValue(x); }
    // Stored as one 16-bit unit; characters above U+FFFF do not survive.
    Tolva_Chunk_Stream& operator<<(wchar_t x) { return WriteValue(static_cast<unsigned short>(x)); }
    Tolva_Chunk_Stream& operator<<(int x) { return WriteValue(x); }
    Tolva_Chunk_Stream& operator<<(unsigned int x) { return WriteValue(x); }
    Tolva_Chunk_Stream& operator<<(long long x) { return WriteValue(x); }
    Tolva_Chunk_Stream& operator<<(unsigned long long x) { return WriteValue(x); }
    Tolva_Chunk_Stream& operator<<(float x) { return WriteValue(x); }
    // The text in the string encoding (a null pointer writes the null marker).
    Tolva_Chunk_Stream& operator<<(char const* szText)
    {
        WriteStringText(szText);
        return *this;
    }

    Tolva_Chunk_Stream& operator>>(char& x) { return ReadValue(x); }
    Tolva_Chunk_Stream& operator>>(signed char& x) { return ReadValue(x); }
    Tolva_Chunk_Stream& operator>>(unsigned char& x) { return ReadValue(x); }
    Tolva_Chunk_Stream& operator>>(bool& b)
    {
        // Copied, not loaded as bool: callers often pass an uninitialised flag.
        unsigned char uc;
        std::memcpy(&uc, &b, 1);
        ReadValue(uc);
        b = uc != 0;
        return *this;
    }
    Tolva_Chunk_Stream& operator>>(short& x) { return ReadValue(x); }
    Tolva_Chunk_Stream& operator>>(unsigned short& x) { return ReadValue(x); }
    Tolva_Chunk_Stream& operator>>(wchar_t& x)
    {
        unsigned short u = static_cast<unsigned short>(x);
        ReadValue(u);
        x = static_cast<wchar_t>(u);
        return *this;
    }
    Tolva_Chunk_Stream& operator>>(int& x) { return ReadValue(x); }
    Tolva_Chunk_Stream& operator>>(unsigned int& x) { return ReadValue(x); }
    Tolva_Chunk_Stream& operator>>(long long& x) { return ReadValue(x); }
    Tolva_Chunk_Stream& operator>>(unsigned long long& x) { return ReadValue(x); }
    Tolva_Chunk_Stream& operator>>(float& x) { return ReadValue(x); }
    // One plain value whole, through the direct window when it fits: false,
    // with the value unchanged, when fewer bytes are left.
    template <class T>
    bool ReadWhole(T& x)
    {
        T xValue;
        if (m_pucReadLimit - m_pucCursor >= static_cast<std::ptrdiff_t>(sizeof(T)))
        {
            std::memcpy(&xValue, m_pucCursor, sizeof(T));
            m_pucCursor += sizeof(T);
        }
        else if (Read(sizeof(T), &xValue) != sizeof(T))
            return false;
        x = xValue;
        return true;
    }

    // Maths types, as floats in member order, each one transfer. Tolva_AVector3
    // moves x, y, z only (its fourth lane is neither written nor changed);
    // Tolva_AMatrix3x3 moves three rows of three (its padding lanes read as 0).
    Tolva_Chunk_Stream& operator<<(Tolva_Vector_2 const& v);
    Tolva_Chunk_Stream& operator<<(Tolva_Vector_3 const& v);
    Tolva_Chunk_Stream& operator<<(Tolva_Euler_3 const& v);
    Tolva_Chunk_Stream& operator<<(Tolva_AVector3 const& v);
    Tolva_Chunk_Stream& operator<<(Tolva_AVector4 const& v);
    Tolva_Chunk_Stream& operator<<(Tolva_Quat const& q);
    Tolva_Chunk_Stream& operator<<(Tolva_RGBA const& c);
    Tolva_Chunk_Stream& operator<<(Tolva_Bounding_Rectangle const& r);
    Tolva_Chunk_Stream& operator<<(Tolva_Bounding_Box const& b);
    Tolva_Chunk_Stream& operator<<(Tolva_Matrix_3x3 const& m);
    Tolva_Chunk_Stream& operator<<(Tolva_AMatrix3x3 const& m);
    Tolva_Chunk_Stream& operator<<(Tolva_AMatrix4x4 const& m);
    Tolva_Chunk_Stream& operator>>(Tolva_Vector_2& v);
    Tolva_Chunk_Stream& operator>>(Tolva_Vector_3& v);
    Tolva_Chunk_Stream& operator>>(Tolva_Euler_3& v);
    Tolva_Chunk_Stream& operator>>(Tolva_AVector3& v);
    Tolva_Chunk_Stream& operator>>(Tolva_AVector4& v);
    Tolva_Chunk_Stream& operator>>(Tolva_Quat& q);
    Tolva_Chunk_Stream& operator>>(Tolva_RGBA& c);
    Tolva_Chunk_Stream& operator>>(Tolva_Bounding_Rectangle& r);
    Tolva_Chunk_Stream& operator>>(Tolva_Bounding_Box& b);
    Tolva_Chunk_Stream& operator>>(Tolva_Matrix_3x3& m);
    Tolva_Chunk_Stream& operator>>(Tolva_AMatrix3x3& m);
    Tolva_Chunk_Stream& operator>>(Tolva_AMatrix4x4& m);

protected:
    // One value through the direct window when the kind has one and the
    // value fits, else through the virtual transfer. A failed read leaves the
    // value as the kind leaves it.
    // The value goes through a local and a typed store, so the compiler knows
    // the store cannot touch the stream's own members and keeps the cursor in
    // a register across a run of reads.
    template <class T>
    Tolva_Chunk_Stream& ReadValue(T& x)
    {
        if (m_pucReadLimit - m_pucCursor >= static_cast<std::ptrdiff_t>(sizeof(T)))
        {
            T xValue;
            std::memcpy(&xValue, m_pucCursor, sizeof(T));
            m_pucCursor += sizeof(T);
            x = xValue;
        }
        else
            Read(sizeof(T), &x);
        return *this;
    }
    template <class T>
    Tolva_Chunk_Stream& WriteValue(T const& x)
    {
        if (m_pucWriteLimit - m_pucCursor >= static_cast<std::ptrdiff_t>(sizeof(T)))
        {
            std::memcpy(m_pucCursor, &x, sizeof(T));
            m_pucCursor += sizeof(T);
        }
        else
            Write(sizeof(T), &x);
        return *this;
    }

    // The string encoding of szText (null: the null marker); bytes written.
    unsigned int WriteStringText(char const* szText);

    // The float members of a maths value, in the listed order, as one
    // transfer (Tolva_Chunk_Stream_Maths.cpp). Reads start from the members'
    // current values, so a refused read leaves them as ReadFloats would.
    template <class T, unsigned int N>
    void WriteMembers(T const& xValue, float T::* const (&apMembers)[N]);
    template <class T, unsigned int N>
    void ReadMembers(T& xValue, float T::* const (&apMembers)[N]);
    // The same for the R rows of a matrix, row after row; a row read is made
    // afresh, so members not listed (a padding lane) read as 0.
    template <class T, unsigned int R, unsigned int N>
    void WriteRows(T const (&axRows)[R], float T::* const (&apMembers)[N]);
    template <class T, unsigned int R, unsigned int N>
    void ReadRows(T (&axRows)[R], float T::* const (&apMembers)[N]);

    // uCount floats as one transfer. A failed read leaves pfValues as the kind
    // leaves a destination (unchanged, or zero-filled on a file stream).
    void ReadFloats(float* pfValues, unsigned int uCount)
    {
        unsigned int uBytes = uCount * 4;
        if (m_pucReadLimit - m_pucCursor >= static_cast<std::ptrdiff_t>(uBytes))
        {
            std::memcpy(pfValues, m_pucCursor, uBytes);
            m_pucCursor += uBytes;
        }
        else
            Read(uBytes, pfValues);
    }
    void WriteFloats(float const* pfValues, unsigned int uCount)
    {
        unsigned int uBytes = uCount * 4;
        if (m_pucWriteLimit - m_pucCursor >= static_cast<std::ptrdiff_t>(uBytes))
        {
            std::memcpy(m_pucCursor, pfValues, uBytes);
            m_pucCursor += uBytes;
        }
        else
            Write(uBytes, pfValues);
    }

    // Chunk bookkeeping.
    int m_iState = STATE_IDLE;
    TOLVA_CHUNKID m_uCurrentID = 0;
    unsigned int m_uChunkEnd = 0;   // position just past the chunk being read
    unsigned int m_uChunkStart = 0; // position of the identifier of the chunk being written
    // Bytes moved since the current chunk began: kinds with a direct window
    // count by how far the cursor moved from the origin, the others add every
    // transfer to m_uByteCounter.
    void ResetByteCounter()
    {
        m_uByteCounter = 0;
        m_pucCounterOrigin = m_pucCursor;
    }
    unsigned int m_uByteCounter = 0;
    unsigned char* m_pucCounterOrigin = nullptr;
    unsigned int m_uResourceHeaderSize = 0;

    // The direct window of kinds that hold their bytes in memory: the next
    // byte, and the ends of what may be read and written from it. Kinds
    // without one leave all three null; a kind that cannot write keeps the
    // write limit at or below the cursor.
    unsigned char* m_pucCursor = nullptr;
    unsigned char* m_pucReadLimit = nullptr;
    unsigned char* m_pucWriteLimit = nullptr;
};
