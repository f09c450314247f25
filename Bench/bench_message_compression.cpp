// 1,000,000 damage-result field sets (an entity's damage outcome: guids,
// fixed-point health and damage, self-sizing floats, hashes, element ints,
// the attachment, the attack flags, a position and a unit vector) packed
// through ZT_Compression onto the engine's bit packer and read back through
// its unpacker, vs a hand-written shift-and-mask bit writer and reader of the
// same fields and widths into and out of a byte buffer. Both write the same
// bytes (checked once before timing).
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr unsigned int kuMessageCompressionSets = 1000000;
constexpr unsigned int kuMessageCompressionBytes = 128;

struct DamageResultFields
{
    unsigned int m_uVictimGuid = 999;
    float m_fHealthAfter = 0.0f;
    float m_fDamageDealt = 0.0f;
    float m_fImpulse = 0.0f;
    unsigned int m_uSurfaceTypeHash = 0;
    int m_iHitElement = -1;
    int m_iDamageElement = -1;
    int m_iAttachment = -1;
    float m_fScoringDistance = 0.0f;
    bool m_bSilent = false;
    bool m_bSoundMasked = false;
    bool m_bScoped = false;
    bool m_bIncapacitating = false;
    int m_iAttackType = 0;
    int m_iShotLocation = -1;
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xDirection;
    unsigned int m_uEffectHash = 0;
    unsigned int m_uItemHash = 0;
    unsigned int m_uSourceGuid = 999;
    bool m_bPlayerOwned = false;
    unsigned int m_uInstigatorGuid = 999;
    unsigned int m_uAttackID = 0;
    float m_fDamage = 0.0f;
};

std::vector<DamageResultFields> MakeMessageCompressionSets()
{
    // 4,096 distinct sets, cycled.
    std::vector<DamageResultFields> xSets(4096);
    for (unsigned int i = 0; i < xSets.size(); ++i)
    {
        DamageResultFields& x = xSets[i];
        float const fAngle = 0.0015f * static_cast<float>(i);
        x.m_uVictimGuid = i % 11 ? 3000 + i : 999;
        x.m_fHealthAfter = static_cast<float>(i % 120) * 0.75f;
        x.m_fDamageDealt = 2.5f + static_cast<float>(i % 90);
        x.m_fImpulse = 0.25f * static_cast<float>(i % 40);
        x.m_uSurfaceTypeHash = i % 2 ? 0xABCD0000u + i : 0;
        x.m_iHitElement = static_cast<int>(i % 30) - 1;
        x.m_iDamageElement = static_cast<int>(i % 12) - 1;
        x.m_iAttachment = i % 6 ? -1 : 3;
        x.m_fScoringDistance = static_cast<float>(i % 700) * 1.1f;
        x.m_bSilent = i % 3 == 0;
        x.m_bSoundMasked = i % 5 == 0;
        x.m_bScoped = i % 9 == 0;
        x.m_bIncapacitating = i % 17 == 0;
        x.m_iAttackType = static_cast<int>(i % 7);
        x.m_iShotLocation = static_cast<int>(i % 21) - 1;
        x.m_xPosition = Tolva_Vector_3(static_cast<float>(i % 900) * 0.7f, 1.5f, -static_cast<float>(i % 700) * 1.3f);
        x.m_xDirection = i % 13 ? Tolva_Vector_3(std::cos(fAngle), 0.0f, std::sin(fAngle)) : Tolva_Vector_3();
        x.m_uEffectHash = i % 4 ? 0 : 0x5151u + i;
        x.m_uItemHash = i % 3 ? 0x1234567u + i : 0;
        x.m_uSourceGuid = i % 4 ? 1000 + i % 8 : 999;
        x.m_bPlayerOwned = i % 2;
        x.m_uInstigatorGuid = i % 5 ? 1 + i % 3 : 300000 + i;
        x.m_uAttackID = i * 2654435761u;
        x.m_fDamage = 5.0f + static_cast<float>(i % 200) * 0.5f;
    }
    return xSets;
}

// --- through ZT_Compression -----------------------------------------------

unsigned int CompressionWrite(unsigned char* p, DamageResultFields const& x)
{
    using ZTC = ZT_Compression;
    Tolva_BitPacker w(p, kuMessageCompressionBytes);
    ZTC::PackGuid(w, x.m_uVictimGuid);
    ZTC::PackDamageFloat(w, x.m_fHealthAfter);
    ZTC::PackDamageFloat(w, x.m_fDamageDealt);
    ZTC::PackFloat(w, x.m_fImpulse);
    ZTC::PackHashID(w, x.m_uSurfaceTypeHash);
    ZTC::PackInt(w, x.m_iHitElement);
    ZTC::PackInt(w, x.m_iDamageElement);
    ZTC::PackAttachmentID(w, x.m_iAttachment);
    ZTC::PackFloat(w, x.m_fScoringDistance);
    ZTC::PackBool(w, x.m_bSilent);
    ZTC::PackBool(w, x.m_bSoundMasked);
    ZTC::PackBool(w, x.m_bScoped);
    ZTC::PackBool(w, x.m_bIncapacitating);
    ZTC::PackInt(w, x.m_iAttackType);
    ZTC::PackInt(w, x.m_iShotLocation);
    ZTC::PackVector(w, x.m_xPosition);
    ZTC::PackUnitVector(w, x.m_xDirection);
    ZTC::PackHashID(w, x.m_uEffectHash);
    ZTC::PackHashID(w, x.m_uItemHash);
    ZTC::PackGuid(w, x.m_uSourceGuid);
    ZTC::PackBool(w, x.m_bPlayerOwned);
    ZTC::PackGuid(w, x.m_uInstigatorGuid);
    ZTC::PackUIntBits(w, x.m_uAttackID, 32);
    ZTC::PackFloat(w, x.m_fDamage);
    return w.GetBytesUsed();
}

bool CompressionRead(unsigned char const* p, unsigned int uBytes, DamageResultFields& x)
{
    using ZTC = ZT_Compression;
    Tolva_BitUnpacker r(p, uBytes);
    x.m_uVictimGuid = ZTC::UnpackGuid(r);
    x.m_fHealthAfter = ZTC::UnpackDamageFloat(r);
    x.m_fDamageDealt = ZTC::UnpackDamageFloat(r);
    x.m_fImpulse = ZTC::UnpackFloat(r);
    x.m_uSurfaceTypeHash = ZTC::UnpackHashID(r);
    x.m_iHitElement = ZTC::UnpackInt(r);
    x.m_iDamageElement = ZTC::UnpackInt(r);
    x.m_iAttachment = ZTC::UnpackAttachmentID(r);
    x.m_fScoringDistance = ZTC::UnpackFloat(r);
    x.m_bSilent = ZTC::UnpackBool(r);
    x.m_bSoundMasked = ZTC::UnpackBool(r);
    x.m_bScoped = ZTC::UnpackBool(r);
    x.m_bIncapacitating = ZTC::UnpackBool(r);
    x.m_iAttackType = ZTC::UnpackInt(r);
    x.m_iShotLocation = ZTC::UnpackInt(r);
    x.m_xPosition = ZTC::UnpackVector(r);
    x.m_xDirection = ZTC::UnpackUnitVector(r);
    x.m_uEffectHash = ZTC::UnpackHashID(r);
    x.m_uItemHash = ZTC::UnpackHashID(r);
    x.m_uSourceGuid = ZTC::UnpackGuid(r);
    x.m_bPlayerOwned = ZTC::UnpackBool(r);
    x.m_uInstigatorGuid = ZTC::UnpackGuid(r);
    x.m_uAttackID = ZTC::UnpackUIntBits(r, 32);
    x.m_fDamage = ZTC::UnpackFloat(r);
    return !r.HasOverrun();
}

// --- the hand-written baseline -------------------------------------------

class MessageCompressionWriter
{
public:
    explicit MessageCompressionWriter(unsigned char* pBytes) : m_pBytes(pBytes) {}
    void Put(uint32_t uValue, unsigned int uBits)
    {
        m_uAcc = (m_uAcc << uBits) | (uValue & (uBits == 32 ? 0xFFFFFFFFu : (1u << uBits) - 1));
        m_uHeld += uBits;
        while (m_uHeld >= 8)
        {
            m_uHeld -= 8;
            m_pBytes[m_uAt++] = static_cast<unsigned char>(m_uAcc >> m_uHeld);
        }
    }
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

class MessageCompressionReader
{
public:
    MessageCompressionReader(unsigned char const* pBytes, unsigned int uBytes) : m_pBytes(pBytes), m_uBits(uBytes * 8) {}
    uint32_t Get(unsigned int uBits)
    {
        if (m_uAt + uBits > m_uBits)
        {
            m_bOver = true;
            m_uAt = m_uBits;
            return 0;
        }
        unsigned int const uByte = m_uAt >> 3;
        unsigned int const uAvailable = (m_uBits >> 3) - uByte;
        uint64_t uWord = 0;
        if (uAvailable >= 8)
        {
            std::memcpy(&uWord, m_pBytes + uByte, 8);
            uWord = __builtin_bswap64(uWord);
        }
        else
            for (unsigned int i = 0; i < 8; ++i)
                uWord = (uWord << 8) | (i < uAvailable ? m_pBytes[uByte + i] : 0u);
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

constexpr unsigned int kauMCWhole[4] = {0, 4, 9, 16};
constexpr unsigned int kauMCFraction[4] = {10, 8, 6, 4};
constexpr unsigned int kauMCGuid[4] = {2, 12, 18, 24};

void MCPutFloat(MessageCompressionWriter& w, float f)
{
    float const a = std::fabs(f);
    unsigned int const c = a < 1.0f ? 0 : a < 16.0f ? 1 : a < 512.0f ? 2 : 3;
    float const fWhole = std::floor(a);
    unsigned int const uMax = (1u << kauMCWhole[c]) - 1;
    unsigned int const uWhole = fWhole >= float(uMax) ? uMax : static_cast<unsigned int>(fWhole);
    unsigned int const uFraction = static_cast<unsigned int>((a - fWhole) * float(1u << kauMCFraction[c]));
    w.Put(c, 2);
    w.Put((uWhole << (kauMCFraction[c] + 1)) | (uFraction << 1) | (f < 0.0f ? 1u : 0u), kauMCWhole[c] + kauMCFraction[c] + 1);
}
float MCGetFloat(MessageCompressionReader& r)
{
    unsigned int const c = r.Get(2);
    uint32_t const u = r.Get(kauMCWhole[c] + kauMCFraction[c] + 1);
    float const f = float(u >> (kauMCFraction[c] + 1)) + float((u >> 1) & ((1u << kauMCFraction[c]) - 1)) / float(1u << kauMCFraction[c]);
    return (u & 1) ? -f : f;
}
void MCPutDamageFloat(MessageCompressionWriter& w, float f)
{
    float const a = std::fabs(f);
    float const fWhole = std::floor(a);
    unsigned int const uWhole = fWhole >= 1023.0f ? 1023u : static_cast<unsigned int>(fWhole);
    unsigned int const uFraction = static_cast<unsigned int>((a - fWhole) * 32.0f);
    w.Put((uWhole << 6) | (uFraction << 1) | (f < 0.0f ? 1u : 0u), 16);
}
float MCGetDamageFloat(MessageCompressionReader& r)
{
    uint32_t const u = r.Get(16);
    float const f = float(u >> 6) + float((u >> 1) & 31u) / 32.0f;
    return (u & 1) ? -f : f;
}
void MCPutGuid(MessageCompressionWriter& w, unsigned int g)
{
    if (g == 999)
        return w.Put(1, 1);
    unsigned int const c = g < 4 ? 0 : g < 2048 ? 1 : g < 262144 ? 2 : 3;
    w.Put(c, 3);
    w.Put(g, kauMCGuid[c]);
}
unsigned int MCGetGuid(MessageCompressionReader& r)
{
    if (r.Get(1))
        return 999;
    return r.Get(kauMCGuid[r.Get(2)]);
}
void MCPutHash(MessageCompressionWriter& w, unsigned int h)
{
    if (!h)
        return w.Put(0, 1);
    w.Put(1, 1);
    w.Put(h, 32);
}
unsigned int MCGetHash(MessageCompressionReader& r) { return r.Get(1) ? r.Get(32) : 0u; }
unsigned int MCUnitCode(float c)
{
    float const q = (c + 1.0f) * 255.0f / 2.0f;
    return static_cast<unsigned int>(static_cast<int>(q > 0.0f ? q + 0.5f : q - 0.5f));
}
void MCPutUnit(MessageCompressionWriter& w, Tolva_Vector_3 const& v)
{
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f)
        return w.Put(0, 1);
    w.Put(1, 1);
    w.Put(MCUnitCode(v.x), 8);
    w.Put(MCUnitCode(v.z), 8);
    w.Put(v.y < 0.0f, 1);
}
Tolva_Vector_3 MCGetUnit(MessageCompressionReader& r)
{
    if (!r.Get(1))
        return Tolva_Vector_3();
    float const x = -1.0f + 2.0f * float(r.Get(8)) / 255.0f;
    float const z = -1.0f + 2.0f * float(r.Get(8)) / 255.0f;
    float const y2 = 1.0f - x * x - z * z;
    float const y = y2 > 0.0f ? std::sqrt(y2) : 0.0f;
    return Tolva_Vector_3(x, r.Get(1) ? -y : y, z);
}
void MCPutInt(MessageCompressionWriter& w, int i) { w.Put(static_cast<unsigned int>(i) + 1u, 16); }
int MCGetInt(MessageCompressionReader& r) { return static_cast<int>(r.Get(16)) - 1; }

unsigned int HandWriteDamageResult(unsigned char* p, DamageResultFields const& x)
{
    std::memset(p, 0, kuMessageCompressionBytes); // as the packer zeroes its buffer
    MessageCompressionWriter w(p);
    MCPutGuid(w, x.m_uVictimGuid);
    MCPutDamageFloat(w, x.m_fHealthAfter);
    MCPutDamageFloat(w, x.m_fDamageDealt);
    MCPutFloat(w, x.m_fImpulse);
    MCPutHash(w, x.m_uSurfaceTypeHash);
    MCPutInt(w, x.m_iHitElement);
    MCPutInt(w, x.m_iDamageElement);
    if (x.m_iAttachment == -1)
        w.Put(0, 1);
    else
    {
        w.Put(1, 1);
        w.Put(static_cast<unsigned int>(x.m_iAttachment), 32);
    }
    MCPutFloat(w, x.m_fScoringDistance);
    w.Put((x.m_bSilent << 3) | (x.m_bSoundMasked << 2) | (x.m_bScoped << 1) | x.m_bIncapacitating, 4);
    MCPutInt(w, x.m_iAttackType);
    MCPutInt(w, x.m_iShotLocation);
    MCPutFloat(w, x.m_xPosition.x);
    MCPutFloat(w, x.m_xPosition.y);
    MCPutFloat(w, x.m_xPosition.z);
    MCPutUnit(w, x.m_xDirection);
    MCPutHash(w, x.m_uEffectHash);
    MCPutHash(w, x.m_uItemHash);
    MCPutGuid(w, x.m_uSourceGuid);
    w.Put(x.m_bPlayerOwned, 1);
    MCPutGuid(w, x.m_uInstigatorGuid);
    w.Put(x.m_uAttackID, 32);
    MCPutFloat(w, x.m_fDamage);
    return w.Finish();
}

bool HandReadDamageResult(unsigned char const* p, unsigned int uBytes, DamageResultFields& x)
{
    MessageCompressionReader r(p, uBytes);
    x.m_uVictimGuid = MCGetGuid(r);
    x.m_fHealthAfter = MCGetDamageFloat(r);
    x.m_fDamageDealt = MCGetDamageFloat(r);
    x.m_fImpulse = MCGetFloat(r);
    x.m_uSurfaceTypeHash = MCGetHash(r);
    x.m_iHitElement = MCGetInt(r);
    x.m_iDamageElement = MCGetInt(r);
    x.m_iAttachment = r.Get(1) ? static_cast<int>(r.Get(32)) : -1;
    x.m_fScoringDistance = MCGetFloat(r);
    unsigned int const uBools = r.Get(4);
    x.m_bSilent = uBools & 8;
    x.m_bSoundMasked = uBools & 4;
    x.m_bScoped = uBools & 2;
    x.m_bIncapacitating = uBools & 1;
    x.m_iAttackType = MCGetInt(r);
    x.m_iShotLocation = MCGetInt(r);
    x.m_xPosition.x = MCGetFloat(r);
    x.m_xPosition.y = MCGetFloat(r);
    x.m_xPosition.z = MCGetFloat(r);
    x.m_xDirection = MCGetUnit(r);
    x.m_uEffectHash = MCGetHash(r);
    x.m_uItemHash = MCGetHash(r);
    x.m_uSourceGuid = MCGetGuid(r);
    x.m_bPlayerOwned = r.Get(1);
    x.m_uInstigatorGuid = MCGetGuid(r);
    x.m_uAttackID = r.Get(32);
    x.m_fDamage = MCGetFloat(r);
    return !r.Over();
}

// The two writers must agree byte for byte, or the comparison means nothing.
bool MessageCompressionWritersAgree(std::vector<DamageResultFields> const& xSets)
{
    unsigned char aucA[kuMessageCompressionBytes];
    unsigned char aucB[kuMessageCompressionBytes];
    for (DamageResultFields const& rxSet : xSets)
    {
        unsigned int const uA = CompressionWrite(aucA, rxSet);
        unsigned int const uB = HandWriteDamageResult(aucB, rxSet);
        if (uA != uB || std::memcmp(aucA, aucB, uA) != 0)
            return false;
    }
    return true;
}

template <class TWrite, class TRead>
void RunMessageCompression(benchmark::State& state, TWrite fnWrite, TRead fnRead)
{
    std::vector<DamageResultFields> const xSets = MakeMessageCompressionSets();
    if (!MessageCompressionWritersAgree(xSets))
    {
        state.SkipWithError("the two writers' bytes differ");
        return;
    }
    alignas(8) unsigned char aucBuffer[kuMessageCompressionBytes];
    DamageResultFields xRead;
    for (auto _ : state)
    {
        unsigned int uBytes = 0;
        for (unsigned int i = 0; i < kuMessageCompressionSets; ++i)
        {
            unsigned int const uWritten = fnWrite(aucBuffer, xSets[i & 4095]);
            uBytes += uWritten;
            bool const bRead = fnRead(aucBuffer, uWritten, xRead);
            benchmark::DoNotOptimize(bRead);
            benchmark::DoNotOptimize(xRead);
        }
        benchmark::DoNotOptimize(uBytes);
    }
    state.SetItemsProcessed(state.iterations() * kuMessageCompressionSets);
}

void BM_MessageCompression_ZTCompression(benchmark::State& state)
{
    RunMessageCompression(state, CompressionWrite, CompressionRead);
}
BENCHMARK(BM_MessageCompression_ZTCompression)->Unit(benchmark::kMillisecond);

void BM_MessageCompression_HandWrittenBits(benchmark::State& state)
{
    RunMessageCompression(state, HandWriteDamageResult, HandReadDamageResult);
}
BENCHMARK(BM_MessageCompression_HandWrittenBits)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
