#pragma once
// Tolva_BitPacker / Tolva_BitUnpacker: the bit-level payloads of network
// messages. Message Pack / Unpack functions call these in matching order, so
// the layout is a wire format:
//   - fields are written most significant bit first; the stream's first bit
//     is bit 7 of byte 0; fields follow each other with no alignment;
//   - a field of n bits carries the low n bits of its value (1 <= n <= 32).
//
// Usage:
//     Tolva_BitPacker packer(256);
//     packer.Pack(kind, 3);
//     packer.PackFloat(speed, 0.0f, 20.0f, 10);
//     unsigned int bytes; unsigned char const* data = packer.GetResult(bytes);
//     ...
//     Tolva_BitUnpacker unpacker(data, bytes);
//     unsigned int kind = unpacker.Unpack(3);
//     float speed = unpacker.UnpackFloat(0.0f, 20.0f, 10);
//
// The writer does not stop at its capacity: HasOverflowed() tells the caller
// that the message outgrew it. Bytes beyond the buffer (plus the 64 spare
// bytes of an owned buffer) are dropped, never written. The reader never
// reads past its length: an over-long read yields 0 and leaves nothing to
// read, so every later read also yields 0; HasOverrun() then tells the
// caller that the data was cut short.
//
// Threads: no shared state; any thread may use its own values.

class Tolva_Vector_3;
class Tolva_Quat;

// A unit quaternion in 32 bits ("smallest three"): the largest component is
// dropped (and rebuilt from the others on reading); the other three, in
// storage order after it, take 10 bits each, (c + 1/sqrt(2)) * 1022 / sqrt(2)
// rounded, above a 2-bit selector:
//     c1 << 22 | c2 << 12 | c3 << 2 | g, with c1..c3 = q[g], q[g+1], q[g+2] (mod 4)
// and the dropped component q[g-1]. Components are x, y, z, w.
class Tolva_Comp_Quat_Fast
{
public:
    constexpr Tolva_Comp_Quat_Fast() = default;
    constexpr explicit Tolva_Comp_Quat_Fast(unsigned int packed) : m_uPacked(packed) {}
    explicit Tolva_Comp_Quat_Fast(Tolva_Quat const& q);

    Tolva_Quat GetQuat() const;
    unsigned int GetPacked() const { return m_uPacked; }

private:
    unsigned int m_uPacked = 0;
};

class Tolva_BitPacker
{
public:
    // Spare bytes allocated past the capacity of an owned buffer, so a
    // message that outgrows its capacity a little is still whole for HasOverflowed's caller.
    static constexpr unsigned int kSpareBytes = 64;
    // Payload layout of the four self-sizing float classes (PackFloat(float)):
    // whole bits and fraction bits, then a sign bit.
    static constexpr unsigned int kauFloatWholeBits[4] = {0, 4, 9, 16};
    static constexpr unsigned int kauFloatFractionBits[4] = {10, 8, 6, 4};

    explicit Tolva_BitPacker(unsigned int capacity);          // owns a zeroed buffer
    Tolva_BitPacker(void* buffer, unsigned int capacity);     // writes into (and zeroes) the caller's buffer
    ~Tolva_BitPacker();
    Tolva_BitPacker(Tolva_BitPacker const&) = delete;
    Tolva_BitPacker& operator=(Tolva_BitPacker const&) = delete;

    void Reset();

    // The low bits of value. [Limit: 0 <= bits <= 32; 0 writes nothing, more is taken as 32]
    [[gnu::always_inline]] void Pack(unsigned int value, unsigned int bits)
    {
        // A field spans at most five bytes: with eight writable bytes from its
        // first, one big-endian word takes it whole. The buffer is zero past
        // the bit position, so only the first byte's earlier bits need
        // keeping; the word's other bytes were zero and stay zero after the field.
        unsigned int const p = m_uBitPosition;
        unsigned int const uByte = p >> 3;
        if (bits - 1u < 32u && uByte + 8u <= GetWritableBytes())
        {
            m_uBitPosition = p + bits;
            unsigned long long const uField = static_cast<unsigned long long>(value) << (64u - bits) >> (p & 7u);
            StoreBigEndian64(m_pData + uByte, (static_cast<unsigned long long>(m_pData[uByte]) << 56) | uField);
            return;
        }
        if (bits != 0) // a field of no bits (a width of 0) writes nothing
            PackSlow(value, bits);
    }
    // Up to 57 bits at once, the same bits as Pack(value >> 32, bits - 32)
    // then Pack(value, 32) (or one Pack when bits <= 32): callers that join
    // neighbouring fields into one word store once for all of them.
    // [Limit: 0 <= bits <= 57; 0 writes nothing, more is taken as 57]
    [[gnu::always_inline]] void PackWide(unsigned long long value, unsigned int bits)
    {
        // At most 7 used bits in the first byte plus 57: one word still takes it whole.
        unsigned int const p = m_uBitPosition;
        unsigned int const uByte = p >> 3;
        if (bits - 1u < 57u && uByte + 8u <= GetWritableBytes())
        {
            m_uBitPosition = p + bits;
            unsigned long long const uField = value << (64u - bits) >> (p & 7u);
            StoreBigEndian64(m_pData + uByte, (static_cast<unsigned long long>(m_pData[uByte]) << 56) | uField);
            return;
        }
        if (bits != 0)
            PackWideSlow(value, bits);
    }
    // Up to 121 bits as one field (the value's low bits, most significant
    // first, as Pack writes them): a caller that joins a whole record's
    // fields in a register stores them at once.
    // [Limit: 0 <= bits <= 121; 0 writes nothing, more is taken as 121]
    [[gnu::always_inline]] void PackRun(unsigned __int128 value, unsigned int bits)
    {
        // At most 7 used bits in the first byte plus 121: two words take it whole.
        unsigned int const p = m_uBitPosition;
        unsigned int const uByte = p >> 3;
        if (bits - 1u < 121u && uByte + 16u <= GetWritableBytes())
        {
            m_uBitPosition = p + bits;
            unsigned __int128 const uField = (value << (128u - bits) >> (p & 7u)) |
                                             (static_cast<unsigned __int128>(m_pData[uByte]) << 120);
            StoreBigEndian64(m_pData + uByte, static_cast<unsigned long long>(uField >> 64));
            StoreBigEndian64(m_pData + uByte + 8, static_cast<unsigned long long>(uField));
            return;
        }
        if (bits != 0)
            PackRunSlow(value, bits);
    }
    // Ranged float: (value - min) * (2^bits - 1) / (max - min), rounded half
    // away from zero. Not clamped: keep value in [min, max]. bits 32 writes
    // the IEEE-754 pattern.
    // [Limit: 1 <= bits <= 32; min < max]
    void PackFloat(float value, float min, float max, unsigned int bits);
    // Self-sizing float: a 2-bit class then 11, 13, 16 or 21 payload bits
    // (|value| < 1, < 16, < 512, otherwise; the whole part saturates at 65535).
    void PackFloat(float value);
    // Fixed point: min(|whole|, 2^wholeBits - 1), fraction * 2^fractionBits
    // truncated, then (withSign) the sign bit; wholeBits + fractionBits + sign <= 32.
    void PackFloat(float value, unsigned int wholeBits, unsigned int fractionBits, bool withSign);
    static void CalculateCompressedFloat(float value, unsigned int& word, unsigned int wholeBits, unsigned int fractionBits, bool withSign);
    // A 2-bit class then the guid in 2, 12, 18 or 24 bits (guids below 4,
    // 2048, 262144, otherwise; higher bits are dropped).
    void PackGuid(unsigned int guid);
    // x, y and z, each a ranged float with its own range and width.
    void PackVector3(Tolva_Vector_3 const& value, Tolva_Vector_3 const& min, Tolva_Vector_3 const& max, unsigned int bitsX, unsigned int bitsY, unsigned int bitsZ);
    // x and z over [-1, 1] in (bits - 1) / 2 bits each, then 1 bit for y < 0.
    void PackUnitVector3(Tolva_Vector_3 const& value, unsigned int bits);
    // One 32-bit field in the Tolva_Comp_Quat_Fast form.
    void PackQuat(Tolva_Quat const& value);

    unsigned char const* GetResult(unsigned int& bytes) const;
    void GetResult(unsigned char const** data, unsigned int* bytes) const;
    void SetByte(unsigned int index, unsigned char value);
    // Reserves a header of `bytes` bytes at the start of an empty packer, to
    // be filled with SetByte.
    void SkipBytes(unsigned int bytes);
    bool HasOverflowed() const { return GetBytesUsed() > m_uCapacity; }

    unsigned int GetBitPosition() const { return m_uBitPosition; }
    unsigned int GetBytesUsed() const { return (m_uBitPosition + 7) >> 3; }
    unsigned int GetCapacity() const { return m_uCapacity; }

private:
    unsigned int GetWritableBytes() const { return m_bOwnsBuffer ? m_uCapacity + kSpareBytes : m_uCapacity; }
    void PackSlow(unsigned int value, unsigned int bits);
    void PackWideSlow(unsigned long long value, unsigned int bits);
    void PackRunSlow(unsigned __int128 value, unsigned int bits);
    static void StoreBigEndian64(unsigned char* p, unsigned long long u)
    {
        if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
            u = __builtin_bswap64(u);
        __builtin_memcpy(p, &u, 8);
    }

    unsigned int m_uBitPosition = 0;
    unsigned int m_uHeaderBytes = 0;
    unsigned int m_uCapacity = 0;
    unsigned char* m_pData = nullptr;
    // The bytes SetByte may have written past the bit position: Reset
    // zeroes those and the bytes used, the rest are zero already.
    unsigned int m_uSetBytesEnd = 0;
    bool m_bOwnsBuffer = false;
};

class Tolva_BitUnpacker
{
public:
    Tolva_BitUnpacker(void const* data, unsigned int bytes)
        : m_uBitsRemaining(data ? bytes * 8 : 0), m_pData(static_cast<unsigned char const*>(data))
    {
    }

    // The next field. [Limit: 0 <= bits <= 32; 0 answers 0; more than 32, or
    // more than remain, answers 0 and leaves nothing to read]
    [[gnu::always_inline]] unsigned int Unpack(unsigned int bits)
    {
        // The position and the bits left are read once and written once, and
        // the tail read is given values, not the reader: a caller's reader
        // that never leaves its function then stays in registers for a whole
        // block of reads instead of going through memory at every field.
        unsigned int const p = m_uBitPosition;
        unsigned int const r = m_uBitsRemaining;
        if (bits - 1u < 32u && bits <= r) [[likely]]
        {
            m_uBitsRemaining = r - bits;
            m_uBitPosition = p + bits;
            // With eight bytes of data from the field's first, one word holds it whole.
            unsigned int const uEnd = (p + r) >> 3; // the data's length in bytes
            if ((p >> 3) + 8u <= uEnd)
                return ReadWindow(m_pData + (p >> 3), p & 7u, bits);
            // Near the end: the data's last eight bytes hold the field.
            if (uEnd >= 8u)
                return ReadWindow(m_pData + uEnd - 8u, p - (uEnd - 8u) * 8u, bits);
            return ReadTail(m_pData, p, bits);
        }
        if (bits != 0)
        {
            m_uBitsRemaining = 0;
            m_bOverrun = true;
        }
        return 0;
    }
    unsigned int Peek(unsigned int bits);
    // The next bits in a register without reading them, the stream's next
    // bit in bit 127 (121 of them at least): a caller decodes a run of
    // fields from it, then moves past them with SkipPeeked. False, ruBits
    // untouched, with fewer than 16 bytes of data from the position's byte
    // or after an overrun: read the fields one by one then.
    [[gnu::always_inline]] bool PeekRun(unsigned __int128& ruBits) const
    {
        unsigned int const p = m_uBitPosition;
        if (m_bOverrun || (p >> 3) + 16u > (p + m_uBitsRemaining) >> 3)
            return false;
        unsigned long long uHigh, uLow;
        __builtin_memcpy(&uHigh, m_pData + (p >> 3), 8);
        __builtin_memcpy(&uLow, m_pData + (p >> 3) + 8, 8);
        if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
        {
            uHigh = __builtin_bswap64(uHigh);
            uLow = __builtin_bswap64(uLow);
        }
        ruBits = ((static_cast<unsigned __int128>(uHigh) << 64) | uLow) << (p & 7u);
        return true;
    }
    // Moves past bits taken from PeekRun. False, nothing changed, when fewer
    // remain (the caller then reads field by field, which reports the overrun).
    [[gnu::always_inline]] bool SkipPeeked(unsigned int bits)
    {
        if (bits > m_uBitsRemaining)
            return false;
        m_uBitsRemaining -= bits;
        m_uBitPosition += bits;
        return true;
    }

    // Inline, like Unpack, so a reader kept in registers stays there.
    [[gnu::always_inline]] float UnpackFloat(float min, float max, unsigned int bits)
    {
        if (bits >= 32)
        {
            unsigned int const u = Unpack(32);
            float f;
            __builtin_memcpy(&f, &u, 4);
            return f;
        }
        if (bits == 0)
            return min;
        unsigned int const uField = Unpack(bits);
        return min + (max - min) * float(uField) / float((1u << bits) - 1);
    }
    void UnpackFloat(float& value);
    void UnpackFloat(float& value, unsigned int wholeBits, unsigned int fractionBits, bool withSign);
    static void CalculateDecompressedFloat(unsigned int word, float& value, unsigned int fractionBits, bool withSign);
    unsigned int UnpackGuid();
    void UnpackVector3(Tolva_Vector_3& value, Tolva_Vector_3 const& min, Tolva_Vector_3 const& max, unsigned int bitsX, unsigned int bitsY, unsigned int bitsZ);
    void UnpackUnitVector3(Tolva_Vector_3& value, unsigned int bits);
    void UnpackQuat(Tolva_Quat& value);

    unsigned int GetBitsRemaining() const { return m_uBitsRemaining; }
    unsigned int GetBitPosition() const { return m_uBitPosition; }
    // A read asked for more than remained (or more than 32 bits).
    bool HasOverrun() const { return m_bOverrun; }

private:
    // The field of that many bits starting uOffset bits into the eight
    // bytes at pWindow (uOffset + bits <= 64).
    [[gnu::always_inline]] static unsigned int ReadWindow(unsigned char const* pWindow, unsigned int uOffset, unsigned int bits)
    {
        unsigned long long u;
        __builtin_memcpy(&u, pWindow, 8);
        if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
            u = __builtin_bswap64(u);
        return static_cast<unsigned int>((u << uOffset) >> (64u - bits));
    }
    // A field of data shorter than eight bytes, byte by byte (the caller
    // has checked that it lies inside the data). Out of line and given
    // values only: the rare tail costs a call, the common read nothing.
    static unsigned int ReadTail(unsigned char const* data, unsigned int position, unsigned int bits);

    unsigned int m_uBitsRemaining;
    unsigned int m_uBitPosition = 0;
    unsigned char const* m_pData;
    bool m_bOverrun = false;
};
