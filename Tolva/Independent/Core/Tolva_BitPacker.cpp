/*
 * Packs numbers, guids, vectors and quaternions into a bit stream, the highest bit of each field
 * first, and unpacks them again. The stream does not describe itself beyond the 2-bit class in
 * front of guids and self-sizing floats, so the reader must make the matching calls in the same
 * order with the same ranges and widths. The packer's stores rely on the buffer being zero past
 * the bit position; the constructors set that up and Reset restores it. A field that does not fit
 * is dropped byte by byte while the position still advances.
 */
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Tolva_BitPacker_Local
{
namespace
{
// Field widths of the four guid classes.
constexpr unsigned int kGuidBits[4] = { 2, 12, 18, 24 };
// Payload layout of the four self-sizing float classes: whole bits, fraction bits.
constexpr auto& kFloatWholeBits = Tolva_BitPacker::kauFloatWholeBits;
constexpr auto& kFloatFractionBits = Tolva_BitPacker::kauFloatFractionBits;

unsigned int FloatBits(float f)
{
    unsigned int u;
    std::memcpy(&u, &f, 4);
    return u;
}
// Truncation toward zero that stays defined for any float: NaN gives 0 and
// magnitudes beyond 2^62 saturate (only the low bits of the result are sent).
long long TruncateToInteger(double d)
{
    // Only a NaN differs from itself. It has to be caught here, because it would pass both range
    // tests below and reach a cast that is undefined for it.
    if (!(d == d))
        return 0;
    if (d > 4.6e18)
        return 4600000000000000000LL;
    if (d < -4.6e18)
        return -4600000000000000000LL;
    return static_cast<long long>(d);
}

long long RoundHalfAwayFromZero(float q)
{
    // 2.5 gives 3 and -2.5 gives -3. Zero and NaN take the second branch and still end as 0.
    return TruncateToInteger(q > 0.0f ? double(q) + 0.5 : double(q) - 0.5);
}

// A shift by 32 is undefined for a 32-bit value, hence the separate case for full width.
unsigned int LowBitsMask(unsigned int bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1; }

// Splits |value| into a whole part (saturated at maxWhole) and the fraction
// scaled by 2^fractionBits, truncated.
void SplitFixedPoint(float value, unsigned int maxWhole, unsigned int fractionBits, unsigned int& whole, unsigned int& fraction)
{
    // With 4 fraction bits, 5.75 splits into whole 5 and fraction 0.75 * 16 = 12. The sign is lost
    // here, so callers store it themselves.
    float const a = std::fabs(value);
    if (!(a == a))
    {
        whole = fraction = 0;
        return;
    }
    float const fWhole = std::floor(a);
    // The comparison comes before the cast because converting a float too large for the integer is
    // undefined. Only the whole part saturates: 20.75 with maxWhole 15 gives 15 and keeps the
    // fraction of 0.75. For infinity the fraction becomes NaN, which ends as 0.
    whole = fWhole >= float(maxWhole) ? maxWhole : static_cast<unsigned int>(fWhole);
    double const dFraction = double(a - fWhole) * double(1ull << fractionBits);
    fraction = static_cast<unsigned int>(TruncateToInteger(dFraction)) & LowBitsMask(fractionBits);
}
// fmax without its call: the other value when one is NaN.
float Larger(float a, float b)
{
    return (a < b || a != a) ? b : a;
}

// Quaternion components are in [-1/sqrt(2), 1/sqrt(2)] once the largest is dropped.
constexpr float kQuatOffset = 0.70710677f;
// 1022 steps rather than 1023 make the count even, so a component of 0 lands exactly on code 511
// and comes back as practically 0.
constexpr float kQuatScale = 722.66315f;        // 1022 / (2 / sqrt(2))
constexpr float kQuatInverseScale = 1.3837706e-3f;

float RebuildComponent(float a, float b, float c)
{
    // The squares of a unit quaternion or vector sum to 1, which yields the size of the missing
    // component. Rounded inputs can push the sum slightly above 1; the test then gives 0 where the
    // root would be NaN.
    float const fSquare = 1.0f - a * a - b * b - c * c;
    return fSquare > 0.0f ? std::sqrt(fSquare) : 0.0f;
}
} // namespace
} // namespace Tolva_BitPacker_Local

// ---------------------------------------------------------------------------
Tolva_Comp_Quat_Fast::Tolva_Comp_Quat_Fast(Tolva_Quat const& q)
{
    using namespace Tolva_BitPacker_Local;
    float const afQ[4] = { q.x, q.y, q.z, q.w };
    float const fMax = Larger(Larger(std::fabs(afQ[0]), std::fabs(afQ[1])), Larger(std::fabs(afQ[2]), std::fabs(afQ[3])));
    // g is the index after the largest component, modulo 4: x gives 1, y 2, z 3 and w 0. The
    // largest is thus at (g + 3) & 3 and the three that are sent start at g. On a tie the first in
    // x, y, z, w order wins.
    unsigned int const g = (std::fabs(afQ[0]) == fMax) ? 1 : (std::fabs(afQ[1]) == fMax) ? 2 : (std::fabs(afQ[2]) == fMax) ? 3 : 0;
    // q and -q are the same rotation, so the signs are flipped when the dropped component is
    // negative. GetQuat can then take the positive root without a sign bit.
    float const fSign = afQ[(g + 3) & 3] < 0.0f ? -1.0f : 1.0f;
    unsigned int auField[3];
    for (unsigned int i = 0; i < 3; ++i)
    {
        // A quaternion that is not quite unit stays inside its 10 bits.
        long long const iField = RoundHalfAwayFromZero((fSign * afQ[(g + i) & 3] + kQuatOffset) * kQuatScale);
        auField[i] = static_cast<unsigned int>(iField < 0 ? 0 : iField > 1023 ? 1023 : iField);
    }
    // The identity (0, 0, 0, 1) has g = 0 and 511 in all three fields.
    m_uPacked = (auField[0] << 22) | (auField[1] << 12) | (auField[2] << 2) | g;
}

Tolva_Quat Tolva_Comp_Quat_Fast::GetQuat() const
{
    using namespace Tolva_BitPacker_Local;
    // The index in the low two bits tells where the three fields go. The result may be the
    // negation of the quaternion that was packed, so compare rotations and not components.
    unsigned int const g = m_uPacked & 3;
    float afQ[4];
    float const c1 = float((m_uPacked >> 22) & 1023) * kQuatInverseScale - kQuatOffset;
    float const c2 = float((m_uPacked >> 12) & 1023) * kQuatInverseScale - kQuatOffset;
    float const c3 = float((m_uPacked >> 2) & 1023) * kQuatInverseScale - kQuatOffset;
    afQ[g] = c1;
    afQ[(g + 1) & 3] = c2;
    afQ[(g + 2) & 3] = c3;
    afQ[(g + 3) & 3] = RebuildComponent(c1, c2, c3);
    return Tolva_Quat(afQ[0], afQ[1], afQ[2], afQ[3]);
}

// ---------------------------------------------------------------------------
Tolva_BitPacker::Tolva_BitPacker(unsigned int capacity) : m_uCapacity(capacity), m_bOwnsBuffer(true)
{
    // The memory must start as zeros, since PackSlow ORs into a partly used byte and skips
    // trailing zero bytes.
    m_pData = static_cast<unsigned char*>(std::calloc(size_t(capacity) + kSpareBytes, 1));
    if (!m_pData)
        m_uCapacity = 0;   // every write is then dropped and the packer reports overflow
}

Tolva_BitPacker::Tolva_BitPacker(void* buffer, unsigned int capacity)
    : m_uCapacity(buffer ? capacity : 0), m_pData(static_cast<unsigned char*>(buffer)), m_bOwnsBuffer(false)
{
    // The caller's old contents are wiped for the same reason. The buffer stays the caller's, and
    // the destructor leaves it alone.
    if (m_pData)
        std::memset(m_pData, 0, m_uCapacity);
}

Tolva_BitPacker::~Tolva_BitPacker()
{
    if (m_bOwnsBuffer)
        std::free(m_pData);
}

void Tolva_BitPacker::Reset()
{
    // Past the bytes used (and those SetByte wrote) the buffer is zero
    // already: every field's store leaves the bytes after it zero.
    unsigned int const uUsed = GetBytesUsed() > m_uSetBytesEnd ? GetBytesUsed() : m_uSetBytesEnd;
    // The bit position can have run past the end after dropped writes, so the length to clear is
    // capped at the writable bytes.
    unsigned int const uWritable = GetWritableBytes();
    if (m_pData)
        std::memset(m_pData, 0, uUsed < uWritable ? uUsed : uWritable);
    m_uSetBytesEnd = 0;
    m_uBitPosition = 0;
    m_uHeaderBytes = 0;
}

// A field near the end of the buffer (or past it), byte by byte.
void Tolva_BitPacker::PackSlow(unsigned int value, unsigned int bits)
{
    // Returning here also avoids the shift by 32 that a width of 0 would cause below.
    if (bits == 0)
        return;
    if (bits > 32)
        bits = 32;
    unsigned int const p = m_uBitPosition;
    // Advances even when the bytes below are dropped, so later fields keep their places.
    m_uBitPosition = p + bits;
    // Aligns the field to the top of the word, which cuts off value bits above the width. Example:
    // 5 in 3 bits at position 6 becomes A0000000; its first two bits (10) end byte 0 and the last
    // (1) becomes the top bit of byte 1.
    unsigned int v = value << (32 - bits);
    unsigned int uByte = p >> 3;
    unsigned int const uLimit = GetWritableBytes();

    if (unsigned int const uUsed = p & 7)
    {
        unsigned int const k = 8 - uUsed;
        if (uByte < uLimit)
            m_pData[uByte] |= static_cast<unsigned char>(v >> (32 - k));
        v = (k >= bits) ? 0 : v << k;
        ++uByte;
    }
    // The buffer is zero past the bit position, so trailing zero bytes need no store.
    for (; v; v <<= 8, ++uByte)
        if (uByte < uLimit)
            m_pData[uByte] = static_cast<unsigned char>(v >> 24);
}

void Tolva_BitPacker::PackWideSlow(unsigned long long value, unsigned int bits)
{
    if (bits > 57)
        bits = 57;
    if (bits > 32)
    {
        // The high part goes first to keep the bit order: 40 bits are sent as 8 and then 32.
        PackSlow(static_cast<unsigned int>(value >> 32), bits - 32);
        PackSlow(static_cast<unsigned int>(value), 32);
        return;
    }
    PackSlow(static_cast<unsigned int>(value), bits);
}

void Tolva_BitPacker::PackRunSlow(unsigned __int128 value, unsigned int bits)
{
    if (bits > 121)
        bits = 121;
    // Takes 32-bit pieces from the top until 32 bits or fewer are left: 100 bits go as 32, 32, 32
    // and 4.
    for (; bits > 32; bits -= 32)
        Pack(static_cast<unsigned int>(value >> (bits - 32)), 32);
    Pack(static_cast<unsigned int>(value), bits);
}

void Tolva_BitPacker::PackFloat(float value, float min, float max, unsigned int bits)
{
    if (bits >= 32)
    {
        // At full width the float's own bits are sent, exact, and min and max play no part.
        Pack(Tolva_BitPacker_Local::FloatBits(value), 32);
        return;
    }
    // Both ends of the range have an exact code. With 8 bits over 0 to 10, a value of 5 gives
    // 127.5 and is sent as 128. The value must lie within the range and max must differ from min,
    // as q is not clamped.
    float const q = (value - min) * float((1u << bits) - 1) / (max - min);
    Pack(static_cast<unsigned int>(Tolva_BitPacker_Local::RoundHalfAwayFromZero(q)), bits);
}

void Tolva_BitPacker::PackFloat(float value)
{
    using namespace Tolva_BitPacker_Local;
    float const a = std::fabs(value);
    // The smallest class that covers the magnitude is chosen. A NaN fails all three tests, takes
    // class 3 and is sent as 0.
    unsigned int const uClass = (a < 1.0f) ? 0 : (a < 16.0f) ? 1 : (a < 512.0f) ? 2 : 3;
    unsigned int const uWholeBits = kFloatWholeBits[uClass];
    unsigned int const uFractionBits = kFloatFractionBits[uClass];
    unsigned int uWhole, uFraction;
    SplitFixedPoint(value, (1u << uWholeBits) - 1, uFractionBits, uWhole, uFraction);
    unsigned int const s = value < 0.0f ? 1 : 0;
    Pack(uClass, 2);
    // The sign sits in the lowest bit, below the fraction, where CalculateDecompressedFloat looks
    // for it.
    Pack((uWhole << (uFractionBits + 1)) | (uFraction << 1) | s, uWholeBits + uFractionBits + 1);
}

void Tolva_BitPacker::CalculateCompressedFloat(float value, unsigned int& word, unsigned int wholeBits, unsigned int fractionBits, bool withSign)
{
    using namespace Tolva_BitPacker_Local;
    unsigned int uWhole, uFraction;
    SplitFixedPoint(value, LowBitsMask(wholeBits), fractionBits, uWhole, uFraction);
    unsigned int const uSignBits = withSign ? 1 : 0;
    // Built in 64 bits because the shift can reach 32 or more. -5.75 with 4 fraction bits and a
    // sign gives 5 << 5 | 12 << 1 | 1 = 185. The widths and the sign bit must total at most 32 to
    // fit the word.
    unsigned long long const uWord = (static_cast<unsigned long long>(uWhole) << (fractionBits + uSignBits))
                                   | (static_cast<unsigned long long>(uFraction) << uSignBits)
                                   | (value < 0.0f ? 1u : 0u);
    word = static_cast<unsigned int>(uWord);
}

void Tolva_BitPacker::PackFloat(float value, unsigned int wholeBits, unsigned int fractionBits, bool withSign)
{
    unsigned int uWord;
    CalculateCompressedFloat(value, uWord, wholeBits, fractionBits, withSign);
    Pack(uWord, wholeBits + fractionBits + (withSign ? 1 : 0));
}

void Tolva_BitPacker::PackGuid(unsigned int guid)
{
    // Small guids cost fewer bits: 999 (TOLVA_GUID_NONE) is class 1 and takes 2 + 12 = 14 bits in
    // all. The widest class carries 24 bits.
    unsigned int const uClass = (guid < 4) ? 0 : (guid < 2048) ? 1 : (guid < 262144) ? 2 : 3;
    Pack(uClass, 2);
    Pack(guid, Tolva_BitPacker_Local::kGuidBits[uClass]);
}

void Tolva_BitPacker::PackVector3(Tolva_Vector_3 const& value, Tolva_Vector_3 const& min, Tolva_Vector_3 const& max, unsigned int bitsX, unsigned int bitsY, unsigned int bitsZ)
{
    PackFloat(value.x, min.x, max.x, bitsX);
    PackFloat(value.y, min.y, max.y, bitsY);
    PackFloat(value.z, min.z, max.z, bitsZ);
}

void Tolva_BitPacker::PackUnitVector3(Tolva_Vector_3 const& value, unsigned int bits)
{
    // Two equal fields and one sign bit have to fit in bits: 17 gives 8 + 8 + 1, while 16 gives 7
    // + 7 + 1 and uses only 15. The vector must have unit length, since y is rebuilt from x and z.
    unsigned int const n = (bits - 1) / 2;
    PackFloat(value.x, -1.0f, 1.0f, n);
    PackFloat(value.z, -1.0f, 1.0f, n);
    Pack(value.y < 0.0f ? 1 : 0, 1);
}

void Tolva_BitPacker::PackQuat(Tolva_Quat const& value)
{
    Pack(Tolva_Comp_Quat_Fast(value).GetPacked(), 32);
}

unsigned char const* Tolva_BitPacker::GetResult(unsigned int& bytes) const
{
    bytes = GetBytesUsed();
    // This is the packer's live buffer and not a copy: Reset clears it, and destroying a packer
    // that owns it frees it. It is null when the allocation failed.
    return m_pData;
}

void Tolva_BitPacker::GetResult(unsigned char const** data, unsigned int* bytes) const
{
    if (data)
        *data = m_pData;
    if (bytes)
        *bytes = GetBytesUsed();
}

void Tolva_BitPacker::SetByte(unsigned int index, unsigned char value)
{
    if (index < GetWritableBytes())
    {
        m_pData[index] = value;
        // Records how far direct writes reach, so that Reset clears them too. The bit position
        // does not move. A byte set ahead of it would mix with fields packed later, which expect
        // zeros there.
        if (index >= m_uSetBytesEnd)
            m_uSetBytesEnd = index + 1;
    }
}

void Tolva_BitPacker::SkipBytes(unsigned int bytes)
{
    // The position is counted from the start of the buffer, not from the current place, so this
    // belongs before the first field.
    m_uBitPosition = bytes * 8;
    m_uHeaderBytes = bytes;
}

// ---------------------------------------------------------------------------
unsigned int Tolva_BitUnpacker::ReadTail(unsigned char const* data, unsigned int position, unsigned int bits)
{
    // The field spans at most five bytes.
    unsigned int const uFirst = position >> 3;
    // bits must be 1 to 32; with 0 the last byte would be computed wrongly. Only bytes the field
    // touches are read, so nothing past its end is accessed. For 3 bits at position 6, bytes 0 and
    // 1 are joined and the 7 trailing bits shifted out.
    unsigned int const uLast = (position + bits - 1) >> 3;
    unsigned long long uAccumulator = 0;
    for (unsigned int i = uFirst; i <= uLast; ++i)
        uAccumulator = (uAccumulator << 8) | data[i];
    unsigned int const uTrailing = (uLast + 1) * 8 - (position + bits);
    return static_cast<unsigned int>((uAccumulator >> uTrailing) & Tolva_BitPacker_Local::LowBitsMask(bits));
}

unsigned int Tolva_BitUnpacker::Peek(unsigned int bits)
{
    // Peeking is a real Unpack whose effects are undone. The overrun flag is restored as well, so
    // looking past the end does not mark the reader as overrun.
    unsigned int const uRemaining = m_uBitsRemaining;
    unsigned int const uPosition = m_uBitPosition;
    bool const bOverrun = m_bOverrun;
    unsigned int const uValue = Unpack(bits);
    m_uBitsRemaining = uRemaining;
    m_uBitPosition = uPosition;
    m_bOverrun = bOverrun;
    return uValue;
}

void Tolva_BitUnpacker::UnpackFloat(float& value)
{
    using namespace Tolva_BitPacker_Local;
    unsigned int const uClass = Unpack(2);
    // The class has to be read first, as it decides the width of this word.
    unsigned int const uWord = Unpack(kFloatWholeBits[uClass] + kFloatFractionBits[uClass] + 1);
    CalculateDecompressedFloat(uWord, value, kFloatFractionBits[uClass], true);
}

void Tolva_BitUnpacker::UnpackFloat(float& value, unsigned int wholeBits, unsigned int fractionBits, bool withSign)
{
    unsigned int const uWord = Unpack(wholeBits + fractionBits + (withSign ? 1 : 0));
    CalculateDecompressedFloat(uWord, value, fractionBits, withSign);
}

void Tolva_BitUnpacker::CalculateDecompressedFloat(unsigned int word, float& value, unsigned int fractionBits, bool withSign)
{
    unsigned int const uSignBits = withSign ? 1 : 0;
    unsigned long long const uWord = word;
    // The reverse of CalculateCompressedFloat: 185 with 4 fraction bits and a sign gives whole 5,
    // fraction 12 / 16 = 0.75 and a set sign bit, so -5.75. A tiny negative value whose digits
    // were all truncated comes back as -0.
    unsigned long long const uWhole = uWord >> (fractionBits + uSignBits);
    unsigned long long const uFraction = (uWord >> uSignBits) & ((1ull << fractionBits) - 1);
    value = float(uWhole) + float(double(uFraction) / double(1ull << fractionBits));
    if (withSign && (word & 1))
        value = -value;
}

unsigned int Tolva_BitUnpacker::UnpackGuid()
{
    unsigned int const uClass = Unpack(2);
    return Unpack(Tolva_BitPacker_Local::kGuidBits[uClass]);
}

void Tolva_BitUnpacker::UnpackVector3(Tolva_Vector_3& value, Tolva_Vector_3 const& min, Tolva_Vector_3 const& max, unsigned int bitsX, unsigned int bitsY, unsigned int bitsZ)
{
    value.x = UnpackFloat(min.x, max.x, bitsX);
    value.y = UnpackFloat(min.y, max.y, bitsY);
    value.z = UnpackFloat(min.z, max.z, bitsZ);
}

void Tolva_BitUnpacker::UnpackUnitVector3(Tolva_Vector_3& value, unsigned int bits)
{
    unsigned int const n = (bits - 1) / 2;
    value.x = UnpackFloat(-1.0f, 1.0f, n);
    value.z = UnpackFloat(-1.0f, 1.0f, n);
    // The zero fills the unused third term, so y is the root of 1 - x*x - z*z. The sign bit
    // follows x and z in the stream and must be read after them.
    float const y = Tolva_BitPacker_Local::RebuildComponent(value.x, value.z, 0.0f);
    value.y = Unpack(1) ? -y : y;
}

void Tolva_BitUnpacker::UnpackQuat(Tolva_Quat& value)
{
    value = Tolva_Comp_Quat_Fast(Unpack(32)).GetQuat();
}
