// 10,000 victim damage requests packed and unpacked through their message
// (ZT_Message_EntityDamage_RequestVictim: SetDamage, then Receive, with the
// packed form on), vs a hand-written bit writer and reader of the same
// fields and widths (the same float, guid and unit-vector forms, bounds
// checked on reading) straight into and out of a byte buffer.
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Both benchmarks multiply their iterations by this count for the item rate, so it has to stay the
// size of the vector MakeRequests returns.
constexpr unsigned int kuRequests = 10000;

// Fills each request from its index alone, so both benchmarks pack identical data. The moduli mix
// short and long forms of a field: request 0 has no item hash and source guid 999, one bit each,
// while request 5 has a 33-bit hash and guid 1005 in 15 bits.
std::vector<ZT_EntityDamage_RequestVictim> MakeRequests()
{
    std::vector<ZT_EntityDamage_RequestVictim> xRequests(kuRequests);
    for (unsigned int i = 0; i < kuRequests; ++i)
    {
        ZT_EntityDamage_RequestVictim& x = xRequests[i];
        float const fAngle = 0.001f * static_cast<float>(i);
        x.m_uItemHash = i % 3 ? 0x1234567u + i : 0;
        x.m_uSourceGuid = i % 4 ? 1000 + i % 8 : 999;
        x.m_bPlayerOwned = i % 2;
        x.m_uInstigatorGuid = i % 5 ? 999 : 1000;
        x.m_uAttackID = i;
        x.m_fDamage = 5.0f + static_cast<float>(i % 200);
        x.m_uRequestHash = i % 7 ? 0 : 0xBEEFu;
        x.m_uVictimGuid = 3000 + i;
        // x reaches 629.3 and z -908.7, so the positions pass through all four size classes of
        // PutFloat.
        x.m_xPosition = Tolva_Vector_3(static_cast<float>(i % 900) * 0.7f, 1.5f, -static_cast<float>(i % 700) * 1.3f);
        x.m_xDirection = Tolva_Vector_3(std::cos(fAngle), 0.0f, std::sin(fAngle));
        x.m_xNormal = -x.m_xDirection;
        x.m_fImpulse = 0.25f * static_cast<float>(i % 40);
        x.m_uSurfaceTypeHash = i % 2 ? 0xABCDu : 0;
        x.m_iHitElement = static_cast<int>(i % 30) - 1;
        x.m_iAttachment = i % 6 ? -1 : 3;
        x.m_bScoped = i % 9 == 0;
        x.m_ucAttackType = static_cast<unsigned char>(i % 7);
        // The remainder becomes an int before the subtraction, so 0 gives -1 and not a wrapped
        // unsigned value.
        x.m_cShotLocation = static_cast<signed char>(static_cast<int>(i % 21) - 1);
        x.m_fShotDistance = static_cast<float>(i % 300);
    }
    return xRequests;
}

// --- the hand-written baseline -------------------------------------------

class Writer
{
public:
    // The buffer is borrowed and its length is not known here: the caller must supply room for all
    // the bits it puts.
    explicit Writer(unsigned char* pBytes) : m_pBytes(pBytes) {}
    // Appends the low uBits (at most 32) of uValue, most significant bit first. Put(1, 1), Put(5,
    // 3), Put(15, 4) gives 1 101 1111, the byte 0xDF.
    void Put(uint32_t uValue, unsigned int uBits)
    {
        if (!uBits)
            return;
        // Width 32 has its own mask because shifting a 32-bit 1 by 32 is undefined. At most 7 bits
        // are held over between calls, so 39 live bits fit the accumulator; older ones above them
        // are cut off by the byte cast.
        m_uAcc = (m_uAcc << uBits) | (uValue & (uBits == 32 ? 0xFFFFFFFFu : (1u << uBits) - 1));
        m_uHeld += uBits;
        while (m_uHeld >= 8)
        {
            m_uHeld -= 8;
            m_pBytes[m_uAt++] = static_cast<unsigned char>(m_uAcc >> m_uHeld);
        }
    }
    // Must follow the last Put, or up to 7 bits stay in the accumulator. The last byte is filled
    // up with zero bits: 522 bits end in a byte with 2 used bits, shifted up by 6.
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
    uint32_t Get(unsigned int uBits)
    {
        // A zero width would shift by 64 below, which is undefined.
        if (!uBits)
            return 0;
        // An overrun moves the position to the end, so later reads fail too and give 0. Callers
        // can therefore read a whole record and ask Over() once.
        if (m_uAt + uBits > m_uBits)
        {
            m_bOver = true;
            m_uAt = m_uBits;
            return 0;
        }
        // Up to eight bytes from the field's first, most significant first.
        unsigned int const uByte = m_uAt >> 3;
        unsigned int const uAvailable = (m_uBits >> 3) - uByte;
        uint64_t uWord = 0;
        // The single load needs eight bytes left in the buffer; nearer the end the loop builds the
        // same word with zeros for the bytes past it.
        if (uAvailable >= 8)
        {
            std::memcpy(&uWord, m_pBytes + uByte, 8);
            uWord = __builtin_bswap64(uWord);
        }
        else
            for (unsigned int i = 0; i < 8; ++i)
                uWord = (uWord << 8) | (i < uAvailable ? m_pBytes[uByte + i] : 0u);
        // The left shift drops the bits already read from the first byte, the right shift brings
        // the field down. With 0xDF, position 1 and width 3, the top bits become 101, which is 5.
        uint32_t const uValue = static_cast<uint32_t>((uWord << (m_uAt & 7)) >> (64 - uBits));
        m_uAt += uBits;
        return uValue;
    }
    bool Over() const { return m_bOver; }

private:
    unsigned char const* m_pBytes;
    unsigned int m_uBits;
    unsigned int m_uAt = 0;
    bool m_bOver = false;
};

// Bit widths by size class. PutFloat and GetFloat share the first two tables, PutGuid and GetGuid
// the third, so a change here alters both directions together.
constexpr unsigned int kauWhole[4] = {0, 4, 9, 16};
constexpr unsigned int kauFraction[4] = {10, 8, 6, 4};
constexpr unsigned int kauGuid[4] = {2, 12, 18, 24};

void PutFloat(Writer& w, float f)
{
    float const a = std::fabs(f);
    unsigned int const c = a < 1.0f ? 0 : a < 16.0f ? 1 : a < 512.0f ? 2 : 3;
    float const fWhole = std::floor(a);
    unsigned int const uMax = (1u << kauWhole[c]) - 1;
    // Caps the whole part at what its field holds, 65535 in the largest class.
    unsigned int const uWhole = fWhole >= float(uMax) ? uMax : static_cast<unsigned int>(fWhole);
    unsigned int const uFraction = static_cast<unsigned int>((a - fWhole) * float(1u << kauFraction[c]));
    w.Put(c, 2);
    w.Put((uWhole << (kauFraction[c] + 1)) | (uFraction << 1) | (f < 0.0f ? 1u : 0u), kauWhole[c] + kauFraction[c] + 1);
}
float GetFloat(Reader& r)
{
    unsigned int const c = r.Get(2);
    uint32_t const u = r.Get(kauWhole[c] + kauFraction[c] + 1);
    float const f = float(u >> (kauFraction[c] + 1)) + float((u >> 1) & ((1u << kauFraction[c]) - 1)) / float(1u << kauFraction[c]);
    // A small negative can come back as -0: for -0.0005 the fraction is cut to 0 but the sign bit
    // stays set.
    return (u & 1) ? -f : f;
}
// 999 costs one bit. Others take 3 bits plus the class width, so 3000 takes 21. Only 24 bits are
// kept at most; the guids made here end at 12999.
void PutGuid(Writer& w, unsigned int g)
{
    if (g == 999)
        return w.Put(1, 1);
    unsigned int const c = g < 4 ? 0 : g < 2048 ? 1 : g < 262144 ? 2 : 3;
    w.Put(c, 3); // the 0 flag bit and the class
    w.Put(g, kauGuid[c]);
}
unsigned int GetGuid(Reader& r)
{
    if (r.Get(1))
        return 999;
    // The inner Get runs first, since the class decides how many bits the guid has.
    return r.Get(kauGuid[r.Get(2)]);
}
void PutHash(Writer& w, unsigned int h)
{
    if (!h)
        return w.Put(0, 1);
    w.Put(1, 1);
    w.Put(h, 32);
}
unsigned int GetHash(Reader& r) { return r.Get(1) ? r.Get(32) : 0u; }
// Stores x and z in 8 bits each and just the sign of y, 18 bits with the flag. GetUnit rebuilds y
// from unit length, hence the normalising first; a zero vector is left alone and takes one bit.
void PutUnit(Writer& w, Tolva_Vector_3 v)
{
    float const s = v.Dot(v);
    if (std::fabs(1.0f - s) >= 1e-5f && s != 0.0f)
        v = v / std::sqrt(s);
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f)
        return w.Put(0, 1);
    w.Put(1, 1);
    w.Put(static_cast<unsigned int>(std::lround((v.x + 1.0f) * 127.5f)), 8);
    w.Put(static_cast<unsigned int>(std::lround((v.z + 1.0f) * 127.5f)), 8);
    w.Put(v.y < 0.0f, 1);
}
Tolva_Vector_3 GetUnit(Reader& r)
{
    Tolva_Vector_3 v;
    if (!r.Get(1))
        return v;
    v.x = -1.0f + 2.0f * float(r.Get(8)) / 255.0f;
    v.z = -1.0f + 2.0f * float(r.Get(8)) / 255.0f;
    // Rounding can push x and z past unit length. Direction (1, 0, 0) is stored as 255 and 128 and
    // read as x = 1, z = 1/255, so y2 is slightly negative and must not reach the square root.
    float const y2 = 1.0f - v.x * v.x - v.z * v.z;
    v.y = y2 > 0.0f ? std::sqrt(y2) : 0.0f;
    if (r.Get(1))
        v.y = -v.y;
    float const s = v.Dot(v);
    if (std::fabs(1.0f - s) >= 1e-5f && s != 0.0f)
        v = v / std::sqrt(s);
    return v;
}

// The order and widths of these calls are the format: HandRead has to mirror them one for one, or
// the fields after a mismatch are read from the wrong bits.
unsigned int HandWrite(unsigned char* p, ZT_EntityDamage_RequestVictim const& x)
{
    Writer w(p);
    PutGuid(w, x.m_uVictimGuid);
    PutFloat(w, x.m_xPosition.x);
    PutFloat(w, x.m_xPosition.y);
    PutFloat(w, x.m_xPosition.z);
    PutUnit(w, x.m_xDirection);
    PutUnit(w, x.m_xNormal);
    PutFloat(w, x.m_fImpulse);
    PutHash(w, x.m_uSurfaceTypeHash);
    PutHash(w, x.m_uEffectHash);
    // The added 1 maps -1 to 0, through unsigned wrap-around, so it fits the 16-bit field;
    // HandRead subtracts it again.
    w.Put(static_cast<unsigned int>(x.m_iHitElement) + 1, 16);
    w.Put(static_cast<unsigned int>(x.m_iDamageElement) + 1, 16);
    if (x.m_iAttachment == -1)
        w.Put(0, 1);
    else
    {
        w.Put(1, 1);
        w.Put(static_cast<unsigned int>(x.m_iAttachment), 32);
    }
    w.Put((x.m_bSilent << 3) | (x.m_bSoundMasked << 2) | (x.m_bFlag << 1) | x.m_bScoped, 4);
    w.Put(x.m_ucAttackType + 1u, 16);
    w.Put(static_cast<unsigned int>(x.m_cShotLocation) + 1, 16);
    PutFloat(w, x.m_fShotDistance);
    w.Put(x.m_bForced, 1);
    PutHash(w, x.m_uRequestHash);
    PutHash(w, x.m_uItemHash); // the damage hash takes no bits without a table
    PutGuid(w, x.m_uSourceGuid);
    w.Put(x.m_bPlayerOwned, 1);
    PutGuid(w, x.m_uInstigatorGuid);
    w.Put(x.m_uAttackID, 32);
    PutFloat(w, x.m_fDamage);
    return w.Finish();
}

// Reads to the end even after an overrun, so on false xRead has been overwritten, partly from zero
// bits.
bool HandRead(unsigned char const* p, unsigned int uBytes, ZT_EntityDamage_RequestVictim& x)
{
    Reader r(p, uBytes);
    x.m_uVictimGuid = GetGuid(r);
    x.m_xPosition.x = GetFloat(r);
    x.m_xPosition.y = GetFloat(r);
    x.m_xPosition.z = GetFloat(r);
    x.m_xDirection = GetUnit(r);
    x.m_xNormal = GetUnit(r);
    x.m_fImpulse = GetFloat(r);
    x.m_uSurfaceTypeHash = GetHash(r);
    x.m_uEffectHash = GetHash(r);
    x.m_iHitElement = static_cast<int>(r.Get(16)) - 1;
    x.m_iDamageElement = static_cast<int>(r.Get(16)) - 1;
    x.m_iAttachment = r.Get(1) ? static_cast<int>(r.Get(32)) : -1;
    unsigned int const uBools = r.Get(4);
    x.m_bSilent = uBools & 8;
    x.m_bSoundMasked = uBools & 4;
    x.m_bFlag = uBools & 2;
    x.m_bScoped = uBools & 1;
    x.m_ucAttackType = static_cast<unsigned char>((r.Get(16) - 1) & 0xFF);
    x.m_cShotLocation = static_cast<signed char>((r.Get(16) - 1) & 0xFF);
    x.m_fShotDistance = GetFloat(r);
    x.m_bForced = r.Get(1);
    x.m_uRequestHash = GetHash(r);
    x.m_uItemHash = GetHash(r);
    x.m_uSourceGuid = GetGuid(r);
    x.m_bPlayerOwned = r.Get(1);
    x.m_uInstigatorGuid = GetGuid(r);
    x.m_uAttackID = r.Get(32);
    x.m_fDamage = GetFloat(r);
    return !r.Over();
}

void BM_DamageMessages_VictimRequests(benchmark::State& state)
{
    // The setting is global: it is changed before the timed loop and set to true at the end,
    // whatever it was before.
    ZT_Settings::s_bIsSinglePlayer = false;
    std::vector<ZT_EntityDamage_RequestVictim> const xRequests = MakeRequests();
    ZT_EntityDamage_RequestVictim xRead;
    for (auto _ : state)
    {
        unsigned int uBytes = 0;
        for (ZT_EntityDamage_RequestVictim const& rxRequest : xRequests)
        {
            ZT_Message_EntityDamage_RequestVictim xMessage;
            xMessage.SetDamage(rxRequest);
            uBytes += xMessage.GetDataSize();
            bool const bRead = ZT_Message_EntityDamage_RequestVictim::Receive(xRead, xMessage.GetData(), xMessage.GetDataSize());
            benchmark::DoNotOptimize(bRead);
            benchmark::DoNotOptimize(xRead);
        }
        benchmark::DoNotOptimize(uBytes);
    }
    state.SetItemsProcessed(state.iterations() * kuRequests);
    ZT_Settings::s_bIsSinglePlayer = true;
}
BENCHMARK(BM_DamageMessages_VictimRequests);

void BM_DamageMessages_HandWrittenBits(benchmark::State& state)
{
    std::vector<ZT_EntityDamage_RequestVictim> const xRequests = MakeRequests();
    ZT_EntityDamage_RequestVictim xRead;
    // Reused for each request. The longest record HandWrite can produce is 522 bits, 66 bytes, so
    // a field added there has to be counted against this size.
    unsigned char aucBuffer[96];
    for (auto _ : state)
    {
        unsigned int uBytes = 0;
        for (ZT_EntityDamage_RequestVictim const& rxRequest : xRequests)
        {
            unsigned int const uWritten = HandWrite(aucBuffer, rxRequest);
            uBytes += uWritten;
            // Passing the written size, not the buffer's, makes the reader's bounds check work
            // against the real end of the record.
            bool const bRead = HandRead(aucBuffer, uWritten, xRead);
            benchmark::DoNotOptimize(bRead);
            benchmark::DoNotOptimize(xRead);
        }
        benchmark::DoNotOptimize(uBytes);
    }
    state.SetItemsProcessed(state.iterations() * kuRequests);
}
BENCHMARK(BM_DamageMessages_HandWrittenBits);
} // namespace

BENCHMARK_MAIN();
