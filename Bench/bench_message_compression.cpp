// 1,000,000 damage-result field sets (the fields of an entity damage result,
// in its wire order and widths) packed and unpacked through ZT_Compression's
// forms onto the engine's bit packer, vs a hand-written shift-and-mask bit
// writer and reader of the same widths (the same float, guid, unit-vector
// and fixed-point forms) straight into and out of a byte buffer. Each set is
// written into one reused buffer and read back; the rows fold the read
// values (floats by their bits) into a checksum so nothing is left out.
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"

#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// One timed iteration covers this many sets, so items per second means sets per second in both
// rows.
constexpr unsigned int kuSets = 1000000;
constexpr unsigned int kuBufferBytes = 72; // the largest set is 69 bytes

// In the hand-written stream the guid 999, a hash of 0 and an attachment of -1 each have a one-bit
// form. The hit element, damage element, attack type and shot location are stored plus one there,
// which is what lets them be -1.
struct DamageResultFields
{
    unsigned int uVictimGuid;
    float fHealthAfter, fDamageDealt, fImpulse;
    unsigned int uSurfaceTypeHash;
    int iHitElement, iDamageElement;
    int iAttachment;
    float fScoringDistance;
    bool bSilent, bSoundMasked, bScoped, bIncapacitating;
    int iAttackType, iShotLocation;
    Tolva_Vector_3 xPosition, xDirection, xNormal;
    unsigned int uEffectHash;
    unsigned int uItemHash, uSourceGuid;
    bool bPlayerOwned;
    unsigned int uInstigatorGuid, uAttackID;
    float fDamage;
};

// The values depend on the index alone, so both rows get identical input. The moduli differ
// between fields to mix short and long encodings: i = 12 gives surface hash 0, source guid 999 and
// instigator guid 999, while i = 15 gives 0xABCD, 1007 and 1000.
std::vector<DamageResultFields> MakeSets()
{
    std::vector<DamageResultFields> xSets(kuSets);
    for (unsigned int i = 0; i < kuSets; ++i)
    {
        DamageResultFields& x = xSets[i];
        // Runs from 0 to 6.282, just under a full turn, then repeats. The directions therefore
        // sweep the whole xz circle with y at 0.
        float const fAngle = 0.001f * static_cast<float>(i % 6283);
        x.uVictimGuid = 3000 + i % 5000;
        x.fHealthAfter = static_cast<float>(i % 100);
        x.fDamageDealt = 5.0f + static_cast<float>(i % 200) * 0.25f;
        x.fImpulse = 0.25f * static_cast<float>(i % 40);
        x.uSurfaceTypeHash = i % 2 ? 0xABCDu : 0;
        x.iHitElement = static_cast<int>(i % 30) - 1;
        x.iDamageElement = static_cast<int>(i % 12) - 1;
        x.iAttachment = i % 6 ? -1 : 3;
        x.fScoringDistance = static_cast<float>(i % 300);
        x.bSilent = i % 3 == 0;
        x.bSoundMasked = i % 5 == 0;
        x.bScoped = i % 9 == 0;
        x.bIncapacitating = i % 11 == 0;
        x.iAttackType = static_cast<int>(i % 7);
        x.iShotLocation = static_cast<int>(i % 21) - 1;
        // x reaches 629.3 and z reaches -908.7, so both cross the 512 limit where PutFloat changes
        // class, and z also uses the sign bit.
        x.xPosition = Tolva_Vector_3(static_cast<float>(i % 900) * 0.7f, 1.5f, -static_cast<float>(i % 700) * 1.3f);
        x.xDirection = Tolva_Vector_3(std::cos(fAngle), 0.0f, std::sin(fAngle));
        x.xNormal = -x.xDirection;
        x.uEffectHash = i % 4 ? 0 : 0x5150u;
        x.uItemHash = i % 3 ? 0x1234567u + i : 0;
        x.uSourceGuid = i % 4 ? 1000 + i % 8 : 999;
        x.bPlayerOwned = i % 2;
        x.uInstigatorGuid = i % 5 ? 999 : 1000;
        x.uAttackID = i;
        x.fDamage = 5.0f + static_cast<float>(i % 200);
    }
    return xSets;
}

// --- through ZT_Compression --------------------------------------------------

typedef ZT_Compression C;

// UnpackSet reads the fields back in this same order, so a call added, removed or moved here needs
// the matching change there.
[[gnu::always_inline]] inline void PackSet(Tolva_BitPacker& p, DamageResultFields const& x)
{
    C::PackGuid(p, x.uVictimGuid);
    C::PackDamageFloat(p, x.fHealthAfter);
    C::PackDamageFloat(p, x.fDamageDealt);
    C::PackFloat(p, x.fImpulse);
    C::PackHashID(p, x.uSurfaceTypeHash);
    C::PackInt(p, x.iHitElement);
    C::PackInt(p, x.iDamageElement);
    // The two skin element flags, and the damage hash further down, have no member in
    // DamageResultFields and go in as constant zeros.
    C::PackSkinElementFlags(p, 0);
    C::PackSkinElementFlags(p, 0);
    C::PackAttachmentID(p, x.iAttachment);
    C::PackFloat(p, x.fScoringDistance);
    C::PackBool(p, x.bSilent);
    C::PackBool(p, x.bSoundMasked);
    C::PackBool(p, x.bScoped);
    C::PackBool(p, x.bIncapacitating);
    C::PackInt(p, x.iAttackType);
    C::PackInt(p, x.iShotLocation);
    C::PackVector(p, x.xPosition);
    C::PackUnitVector(p, x.xDirection);
    C::PackUnitVector(p, x.xNormal);
    C::PackHashID(p, x.uEffectHash);
    C::PackDamageHash(p, 0);
    C::PackHashID(p, x.uItemHash);
    C::PackGuid(p, x.uSourceGuid);
    C::PackBool(p, x.bPlayerOwned);
    C::PackGuid(p, x.uInstigatorGuid);
    C::PackUIntBits(p, x.uAttackID, 32);
    C::PackFloat(p, x.fDamage);
}

// Reinterprets the float's bits without converting the value, so 1.0f gives 0x3F800000 and a
// difference in the last fraction bit still changes the checksum.
[[gnu::always_inline]] inline uint32_t Bits(float f) { return __builtin_bit_cast(uint32_t, f); }

[[gnu::always_inline]] inline uint32_t UnpackSet(Tolva_BitUnpacker& u)
{
    // The checksum is unsigned, so it wraps on overflow, and negative integers can be added
    // through a cast.
    uint32_t uSum = C::UnpackGuid(u);
    uSum += Bits(C::UnpackDamageFloat(u));
    uSum += Bits(C::UnpackDamageFloat(u));
    uSum += Bits(C::UnpackFloat(u));
    uSum += static_cast<uint32_t>(C::UnpackHashID(u));
    uSum += static_cast<uint32_t>(C::UnpackInt(u));
    uSum += static_cast<uint32_t>(C::UnpackInt(u));
    uSum += static_cast<uint32_t>(C::UnpackSkinElementFlags(u));
    uSum += static_cast<uint32_t>(C::UnpackSkinElementFlags(u));
    uSum += static_cast<uint32_t>(C::UnpackAttachmentID(u));
    uSum += Bits(C::UnpackFloat(u));
    // Adds one for each true flag; GetSet reaches the same amount with a popcount of its four-bit
    // group.
    for (unsigned int b = 0; b < 4; ++b)
        uSum += C::UnpackBool(u) ? 1u : 0u;
    uSum += static_cast<uint32_t>(C::UnpackInt(u));
    uSum += static_cast<uint32_t>(C::UnpackInt(u));
    // The vectors are read in separate statements because the operands of + have no fixed order of
    // evaluation, while the reads must follow the packed order.
    Tolva_Vector_3 const xPosition = C::UnpackVector(u);
    Tolva_Vector_3 const xDirection = C::UnpackUnitVector(u);
    Tolva_Vector_3 const xNormal = C::UnpackUnitVector(u);
    uSum += Bits(xPosition.x) + Bits(xPosition.y) + Bits(xPosition.z) + Bits(xDirection.x) + Bits(xDirection.y) + Bits(xNormal.z);
    uSum += static_cast<uint32_t>(C::UnpackHashID(u));
    uSum += static_cast<uint32_t>(C::UnpackDamageHash(u));
    uSum += static_cast<uint32_t>(C::UnpackHashID(u));
    uSum += static_cast<uint32_t>(C::UnpackGuid(u));
    uSum += C::UnpackBool(u) ? 1u : 0u;
    uSum += static_cast<uint32_t>(C::UnpackGuid(u));
    uSum += static_cast<uint32_t>(C::UnpackUIntBits(u, 32));
    uSum += Bits(C::UnpackFloat(u));
    return uSum;
}

void BM_Compression(benchmark::State& rxState)
{
    std::vector<DamageResultFields> const xSets = MakeSets();
    Tolva_BitPacker xPacker(kuBufferBytes);
    uint32_t uTotal = 0;
    for (auto _ : rxState)
    {
        for (DamageResultFields const& rxSet : xSets)
        {
            // Has to come before PackSet, so that a set starts at the front of the reused buffer
            // and not behind the previous one.
            xPacker.Reset();
            PackSet(xPacker, rxSet);
            unsigned int uBytes = 0;
            unsigned char const* pucData = xPacker.GetResult(uBytes);
            // The unpacker gets the byte count of this set, not the buffer's capacity, and
            // finishes with the data before the next Reset.
            Tolva_BitUnpacker xUnpacker(pucData, uBytes);
            uTotal += UnpackSet(xUnpacker);
        }
        // Keeps the checksum, and so the work feeding it, from being removed. The total carries
        // over from one iteration to the next, so its final value depends on the iteration count.
        benchmark::DoNotOptimize(uTotal);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuSets);
}

// --- the hand-written baseline ------------------------------------------------

class Writer
{
public:
    explicit Writer(unsigned char* pBytes) : m_pBytes(pBytes) {}
    // Appends the low uBits of uValue, highest bit first; uBits may be 0 to 32. Put(5, 3) followed
    // by Put(1, 1) holds 1011, which Finish stores as the byte 0xB0. The buffer's size is not
    // known here, so the caller must supply room for the whole set.
    [[gnu::always_inline]] void Put(uint32_t uValue, unsigned int uBits)
    {
        if (!uBits)
            return;
        // At most 7 bits are left over from earlier calls, so 39 bits is the most the 64-bit
        // accumulator has to hold. A width of 32 gets its own mask because shifting a 32-bit one
        // by 32 is undefined.
        m_uAcc = (m_uAcc << uBits) | (uValue & (uBits == 32 ? 0xFFFFFFFFu : (1u << uBits) - 1));
        m_uHeld += uBits;
        while (m_uHeld >= 8)
        {
            m_uHeld -= 8;
            // Bits already written stay above m_uHeld in the accumulator; the cast to a byte drops
            // them.
            m_pBytes[m_uAt++] = static_cast<unsigned char>(m_uAcc >> m_uHeld);
        }
    }
    // Pads the last partial byte with zero bits on the right and answers the bytes used. Clearing
    // m_uHeld means a second call adds nothing.
    unsigned int Finish()
    {
        if (m_uHeld)
            m_pBytes[m_uAt++] = static_cast<unsigned char>(m_uAcc << (8 - m_uHeld));
        m_uHeld = 0;
        return m_uAt;
    }

private:
    unsigned char* m_pBytes;
    uint64_t m_uAcc = 0;
    unsigned int m_uHeld = 0;
    unsigned int m_uAt = 0;
};

class Reader
{
public:
    Reader(unsigned char const* pBytes, unsigned int uBytes) : m_pBytes(pBytes), m_uBits(uBytes * 8) {}
    // Reads uBits, 0 to 32, in the order Put wrote them. The zero case must return early, since
    // the final shift would otherwise be by 64, which is undefined.
    [[gnu::always_inline]] uint32_t Get(unsigned int uBits)
    {
        if (!uBits)
            return 0;
        // A read past the end answers 0 and moves the position to the end, so later non-empty
        // reads answer 0 too. The limit counts whole bytes, so Finish's padding bits still count
        // as readable.
        if (m_uAt + uBits > m_uBits)
        {
            m_uAt = m_uBits;
            return 0;
        }
        unsigned int const uByte = m_uAt >> 3;
        unsigned int const uAvailable = (m_uBits >> 3) - uByte;
        uint64_t uWord = 0;
        // With eight bytes left they are loaded at once and byte-swapped, which on a little-endian
        // machine puts the first byte on top. Nearer the end the same layout is built byte by
        // byte, with zeros in place of bytes beyond the buffer.
        if (uAvailable >= 8)
        {
            std::memcpy(&uWord, m_pBytes + uByte, 8);
            uWord = __builtin_bswap64(uWord);
        }
        else
            for (unsigned int i = 0; i < 8; ++i)
                uWord = (uWord << 8) | (i < uAvailable ? m_pBytes[uByte + i] : 0u);
        // The left shift drops bits already read from the first byte and the right shift drops
        // those after the value. At position 10 with 3 bits wanted, uByte is 1 and the shifts are
        // 2 and 61.
        uint32_t const uValue = static_cast<uint32_t>((uWord << (m_uAt & 7)) >> (64 - uBits));
        m_uAt += uBits;
        return uValue;
    }

private:
    unsigned char const* m_pBytes;
    unsigned int m_uBits;
    unsigned int m_uAt = 0;
};

// These three tables are indexed by the two-bit class stored in front of the value. Writer and
// reader functions share them, so changing an entry changes both sides together.
constexpr unsigned int kauBaseWhole[4] = {0, 4, 9, 16};
constexpr unsigned int kauBaseFraction[4] = {10, 8, 6, 4};
constexpr unsigned int kauBaseGuid[4] = {2, 12, 18, 24};

// Larger values trade fraction bits for whole bits. 1.5 falls in class 1: whole 1, fraction 128 of
// 256, sign 0, giving 768 in 13 bits after the 2 class bits. GetFloat turns that back into 1 +
// 128/256.
[[gnu::always_inline]] inline void PutFloat(Writer& w, float f)
{
    float const a = std::fabs(f);
    unsigned int const c = a < 1.0f ? 0 : a < 16.0f ? 1 : a < 512.0f ? 2 : 3;
    float const fWhole = std::floor(a);
    unsigned int const uMax = (1u << kauBaseWhole[c]) - 1;
    // Only class 3 can really clamp, at 65535, because the limits of the lower classes already
    // keep the whole part in range. The fraction is kept even when the whole part is clamped.
    unsigned int const uWhole = fWhole >= float(uMax) ? uMax : static_cast<unsigned int>(fWhole);
    unsigned int const uFraction = static_cast<unsigned int>((a - fWhole) * float(1u << kauBaseFraction[c]));
    w.Put(c, 2);
    w.Put((uWhole << (kauBaseFraction[c] + 1)) | (uFraction << 1) | (f < 0.0f ? 1u : 0u), kauBaseWhole[c] + kauBaseFraction[c] + 1);
}
[[gnu::always_inline]] inline float GetFloat(Reader& r)
{
    static constexpr float kafScale[4] = {1.0f / 1024.0f, 1.0f / 256.0f, 1.0f / 64.0f, 1.0f / 16.0f};
    unsigned int const c = r.Get(2);
    uint32_t const u = r.Get(kauBaseWhole[c] + kauBaseFraction[c] + 1);
    float const v = float(u >> (kauBaseFraction[c] + 1)) + float((u >> 1) & ((1u << kauBaseFraction[c]) - 1)) * kafScale[c];
    return (u & 1) ? -v : v;
}
// Fixed layout of 10 whole bits, 5 fraction bits and a sign, with the whole part clamped to 1023.
// 5.25 becomes (5 << 6) | (8 << 1) = 336, and GetDamage returns 5 + 8/32. Finer fractions are cut
// off, not rounded.
[[gnu::always_inline]] inline void PutDamage(Writer& w, float f)
{
    float const a = std::fabs(f);
    float const fWhole = std::floor(a);
    unsigned int const uWhole = fWhole >= 1023.0f ? 1023u : static_cast<unsigned int>(fWhole);
    unsigned int const uFraction = static_cast<unsigned int>((a - fWhole) * 32.0f);
    w.Put((uWhole << 6) | (uFraction << 1) | (f < 0.0f ? 1u : 0u), 16);
}
[[gnu::always_inline]] inline float GetDamage(Reader& r)
{
    uint32_t const u = r.Get(16);
    float const v = float(u >> 6) + float((u >> 1) & 31u) * (1.0f / 32.0f);
    return (u & 1) ? -v : v;
}
[[gnu::always_inline]] inline void PutHash(Writer& w, uint32_t u)
{
    if (!u)
        return w.Put(0, 1);
    w.Put(1, 1);
    w.Put(u, 32);
}
[[gnu::always_inline]] inline uint32_t GetHash(Reader& r) { return r.Get(1) ? r.Get(32) : 0u; }
// 999 takes a single 1 bit. For other guids the class is below 4, so writing it in 3 bits puts a 0
// in front, which GetGuid tests first. 3000 is class 2 and takes 3 + 18 = 21 bits.
[[gnu::always_inline]] inline void PutGuid(Writer& w, uint32_t g)
{
    if (g == 999)
        return w.Put(1, 1);
    unsigned int const c = g < 4 ? 0 : g < 2048 ? 1 : g < 262144 ? 2 : 3;
    w.Put(c, 3);
    w.Put(g, kauBaseGuid[c]);
}
[[gnu::always_inline]] inline uint32_t GetGuid(Reader& r)
{
    if (r.Get(1))
        return 999;
    return r.Get(kauBaseGuid[r.Get(2)]);
}
// Maps -1..1 onto 0..255 with rounding: -1 gives 0, 0 gives 128 and 1 gives 255. A component
// slightly below -1 still rounds to 0.
[[gnu::always_inline]] inline unsigned int UnitCode(float c)
{
    float const q = (c + 1.0f) * 255.0f / 2.0f;
    return static_cast<unsigned int>(static_cast<int>(q > 0.0f ? q + 0.5f : q - 0.5f));
}
// Stores x, z and only the sign of y, so the input must have unit length for y to be recoverable.
// A zero vector is the exception and takes one bit.
[[gnu::always_inline]] inline void PutUnit(Writer& w, Tolva_Vector_3 const& v)
{
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f)
        return w.Put(0, 1);
    w.Put((1u << 17) | (UnitCode(v.x) << 9) | (UnitCode(v.z) << 1) | (v.y < 0.0f ? 1u : 0u), 18);
}
[[gnu::always_inline]] inline Tolva_Vector_3 GetUnit(Reader& r)
{
    if (!r.Get(1))
        return Tolva_Vector_3();
    float const x = -1.0f + 2.0f * float(r.Get(8)) / 255.0f;
    float const z = -1.0f + 2.0f * float(r.Get(8)) / 255.0f;
    // Rounding can push x and z past unit length. For (1, 0, 0) z comes back as about 0.0039,
    // which makes s slightly negative, and the square root must not see that.
    float const s = 1.0f - x * x - z * z;
    float const y = s > 0.0f ? std::sqrt(s) : 0.0f;
    return Tolva_Vector_3(x, r.Get(1) ? -y : y, z);
}

// GetSet must mirror this order and these widths exactly, as the stream holds no field markers;
// one mismatch shifts everything after it.
[[gnu::always_inline]] inline void PutSet(Writer& w, DamageResultFields const& x)
{
    PutGuid(w, x.uVictimGuid);
    PutDamage(w, x.fHealthAfter);
    PutDamage(w, x.fDamageDealt);
    PutFloat(w, x.fImpulse);
    PutHash(w, x.uSurfaceTypeHash);
    // The plus one stores -1 as 0, and GetSet subtracts it again.
    w.Put(static_cast<uint32_t>(x.iHitElement + 1), 16);
    w.Put(static_cast<uint32_t>(x.iDamageElement + 1), 16);
    if (x.iAttachment == -1)
        w.Put(0, 1);
    else
    {
        w.Put(1, 1);
        w.Put(static_cast<uint32_t>(x.iAttachment), 32);
    }
    PutFloat(w, x.fScoringDistance);
    w.Put((x.bSilent ? 8u : 0u) | (x.bSoundMasked ? 4u : 0u) | (x.bScoped ? 2u : 0u) | (x.bIncapacitating ? 1u : 0u), 4);
    w.Put(static_cast<uint32_t>(x.iAttackType + 1), 16);
    w.Put(static_cast<uint32_t>(x.iShotLocation + 1), 16);
    PutFloat(w, x.xPosition.x);
    PutFloat(w, x.xPosition.y);
    PutFloat(w, x.xPosition.z);
    PutUnit(w, x.xDirection);
    PutUnit(w, x.xNormal);
    PutHash(w, x.uEffectHash);
    PutHash(w, x.uItemHash);
    PutGuid(w, x.uSourceGuid);
    w.Put(x.bPlayerOwned ? 1u : 0u, 1);
    PutGuid(w, x.uInstigatorGuid);
    w.Put(x.uAttackID, 32);
    PutFloat(w, x.fDamage);
}

[[gnu::always_inline]] inline uint32_t GetSet(Reader& r)
{
    uint32_t uSum = GetGuid(r);
    uSum += Bits(GetDamage(r));
    uSum += Bits(GetDamage(r));
    uSum += Bits(GetFloat(r));
    uSum += static_cast<uint32_t>(GetHash(r));
    uSum += static_cast<uint32_t>(static_cast<int>(r.Get(16)) - 1);
    uSum += static_cast<uint32_t>(static_cast<int>(r.Get(16)) - 1);
    uSum += r.Get(1) ? static_cast<float>(static_cast<int>(r.Get(32))) : -1.0f;
    uSum += Bits(GetFloat(r));
    uint32_t const uFlags = r.Get(4);
    uSum += static_cast<uint32_t>(__builtin_popcount(uFlags));
    uSum += static_cast<uint32_t>(static_cast<int>(r.Get(16)) - 1);
    uSum += static_cast<uint32_t>(static_cast<int>(r.Get(16)) - 1);
    float const px = GetFloat(r);
    float const py = GetFloat(r);
    float const pz = GetFloat(r);
    Tolva_Vector_3 const xDirection = GetUnit(r);
    Tolva_Vector_3 const xNormal = GetUnit(r);
    uSum += Bits(px) + Bits(py) + Bits(pz) + Bits(xDirection.x) + Bits(xDirection.y) + Bits(xNormal.z);
    uSum += static_cast<uint32_t>(GetHash(r));
    uSum += static_cast<uint32_t>(GetHash(r));
    uSum += static_cast<uint32_t>(GetGuid(r));
    uSum += r.Get(1);
    uSum += static_cast<uint32_t>(GetGuid(r));
    uSum += static_cast<uint32_t>(r.Get(32));
    uSum += Bits(GetFloat(r));
    return uSum;
}

void BM_HandWritten(benchmark::State& rxState)
{
    std::vector<DamageResultFields> const xSets = MakeSets();
    unsigned char aucBuffer[kuBufferBytes] = {};
    uint32_t uTotal = 0;
    for (auto _ : rxState)
    {
        for (DamageResultFields const& rxSet : xSets)
        {
            // A fresh writer starts at byte 0, so each set overwrites the one before. The reader
            // is limited to the bytes just written and cannot run into older data.
            Writer xWriter(aucBuffer);
            PutSet(xWriter, rxSet);
            unsigned int const uBytes = xWriter.Finish();
            Reader xReader(aucBuffer, uBytes);
            uTotal += GetSet(xReader);
        }
        benchmark::DoNotOptimize(uTotal);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuSets);
}
} // namespace

BENCHMARK(BM_Compression)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWritten)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
