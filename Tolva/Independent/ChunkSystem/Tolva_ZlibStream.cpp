/*
 * Prepares zlib streams that the caller owns and supplies the pieces for checking a zlib wrapper
 * by hand. Nothing is remembered between calls: decoding state lives in the caller's stream, and
 * the checksum's state travels in through an argument and out through the result, so data may be
 * summed piece by piece. With SSE2 the checksum takes 32 bytes at a time and finishes the
 * remainder byte by byte; other builds hand the whole job to zlib.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ZlibStream.h"

#include <zlib.h>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tolva_ZlibStream_Local
{
namespace
{
// The version the engine was written against; zlib accepts any 1.x.
char const* const kszVersion = "1.2.3";
} // namespace
} // namespace Tolva_ZlibStream_Local

bool Tolva_ZlibStream::BeginInflate(z_stream_s& xStream, void const* pInput, unsigned int uInputSize, int iWindowBits)
{
    // Null allocator pointers make zlib use its own; left uninitialised, they would be called as
    // functions.
    std::memset(&xStream, 0, sizeof xStream);
    // The input is referenced, not copied, so it must outlive the inflating that reads it.
    xStream.next_in = const_cast<Bytef*>(static_cast<Bytef const*>(pInput));
    xStream.avail_in = uInputSize;
    return inflateInit2_(&xStream, iWindowBits, Tolva_ZlibStream_Local::kszVersion, static_cast<int>(sizeof xStream)) == Z_OK;
}

bool Tolva_ZlibStream::BeginDeflate(z_stream_s& xStream, int iWindowBits, int iMemLevel)
{
    std::memset(&xStream, 0, sizeof xStream);
    return deflateInit2_(&xStream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, iWindowBits, iMemLevel, Z_DEFAULT_STRATEGY,
                         Tolva_ZlibStream_Local::kszVersion, static_cast<int>(sizeof xStream)) == Z_OK;
}

bool Tolva_ZlibStream::CheckHeader(unsigned char const* pHeader, int iWindowBits)
{
    unsigned int const uMethod = pHeader[0] & 0x0F;
    // For the header 0x78 0x9C the low nibble is 8 (deflate), the high one gives 7 + 8 = 15 window
    // bits, and 0x789C = 30876 = 31 * 996 passes the check.
    unsigned int const uWindowBits = (pHeader[0] >> 4) + 8;
    bool const bDictionary = (pHeader[1] & 0x20) != 0;
    return uMethod == Z_DEFLATED && static_cast<int>(uWindowBits) <= iWindowBits && !bDictionary
        && (pHeader[0] * 256u + pHeader[1]) % 31 == 0;
}

unsigned int Tolva_ZlibStream::ReadTrailer(unsigned char const* pTrailer)
{
    return (static_cast<unsigned int>(pTrailer[0]) << 24) | (static_cast<unsigned int>(pTrailer[1]) << 16)
         | (static_cast<unsigned int>(pTrailer[2]) << 8) | pTrailer[3];
}

unsigned int Tolva_ZlibStream::Adler32(unsigned int uAdler, void const* pData, unsigned int uSize)
{
#if defined(__SSE2__)
    constexpr unsigned int kBase = 65521;
    // Bytes summed between reductions: a multiple of the 32-byte step that
    // keeps every 32-bit lane below overflow (zlib's bound is 5552).
    constexpr unsigned int kRun = 5536;
    unsigned char const* p = static_cast<unsigned char const*>(pData);
    unsigned int a = uAdler & 0xFFFF;
    unsigned int b = uAdler >> 16;
    __m128i const xZero = _mm_setzero_si128();
    // Each byte of a 32-byte step adds (32 - its place) times itself to b.
    __m128i const xWeight0 = _mm_setr_epi16(32, 31, 30, 29, 28, 27, 26, 25);
    __m128i const xWeight1 = _mm_setr_epi16(24, 23, 22, 21, 20, 19, 18, 17);
    __m128i const xWeight2 = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    __m128i const xWeight3 = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (uSize >= 32)
    {
        // For 6000 bytes the runs are 5536 and 448, leaving 16 for the byte loop.
        unsigned int const uRun = uSize < kRun ? uSize & ~31u : kRun;
        uSize -= uRun;
        // xSum: the bytes so far; xSumBefore: the sum, step by step, of the
        // byte sums of the steps before (each counts 32 more times into b
        // for every later step); xWeighted: the weighted bytes of each step.
        __m128i xSum = xZero, xSumBefore = xZero, xWeighted = xZero;
        for (unsigned int i = 0; i < uRun; i += 32, p += 32)
        {
            __m128i const x0 = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p));
            __m128i const x1 = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p + 16));
            // This must precede the update of xSum, or a step's own bytes, already weighted below,
            // would count 32 times too often.
            xSumBefore = _mm_add_epi32(xSumBefore, xSum);
            // The sums of absolute differences against zero land in lanes 0 and 2, which is why
            // only those two are added up later.
            xSum = _mm_add_epi32(xSum, _mm_add_epi32(_mm_sad_epu8(x0, xZero), _mm_sad_epu8(x1, xZero)));
            __m128i const xLow = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(x0, xZero), xWeight0),
                                               _mm_madd_epi16(_mm_unpackhi_epi8(x0, xZero), xWeight1));
            __m128i const xHigh = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(x1, xZero), xWeight2),
                                                _mm_madd_epi16(_mm_unpackhi_epi8(x1, xZero), xWeight3));
            xWeighted = _mm_add_epi32(xWeighted, _mm_add_epi32(xLow, xHigh));
        }
        xWeighted = _mm_add_epi32(xWeighted, _mm_slli_epi32(xSumBefore, 5));
        alignas(16) unsigned int auSum[4], auWeighted[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(auSum), xSum);
        _mm_store_si128(reinterpret_cast<__m128i*>(auWeighted), xWeighted);
        unsigned long long const uBytes = static_cast<unsigned long long>(auSum[0]) + auSum[2];
        unsigned long long const uWeighted = static_cast<unsigned long long>(auWeighted[0]) + auWeighted[1] + auWeighted[2] + auWeighted[3];
        // b goes first because it needs a as it stood before the run: that value enters b once per
        // byte. The 64-bit arithmetic keeps the product from wrapping.
        b = static_cast<unsigned int>((b + static_cast<unsigned long long>(a) * uRun + uWeighted) % kBase);
        a = static_cast<unsigned int>((a + uBytes) % kBase);
    }
    // At most 31 bytes remain, too few to overflow, so one reduction at the end is enough.
    for (; uSize; --uSize)
    {
        a += *p++;
        b += a;
    }
    return (a % kBase) | ((b % kBase) << 16);
#else
    return static_cast<unsigned int>(adler32(uAdler, static_cast<Bytef const*>(pData), uSize));
#endif
}
