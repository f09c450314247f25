// Archive decoding, each engine path next to its library baseline on the
// same bytes:
//   Huffman: Tolva_Huffman_Decoder over a package vs zlib inflate of a
//   Z_HUFFMAN_ONLY deflate stream of the same data.
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Huffman.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;
constexpr unsigned int kDataSize = 4u << 20;

// Archive-like bytes: chunk headers, small integers, floats and names.
Bytes MakeArchiveBytes(unsigned int size)
{
    Bytes b(size);
    std::mt19937 rng(1234);
    std::normal_distribution<float> position(0.0f, 300.0f);
    char const* const names[] = { "props\\barrel_01", "characters\\soldier", "textures\\rock_diffuse", "sound\\rifle_shot" };
    unsigned int i = 0;
    while (i + 64 <= size)
    {
        switch (rng() % 4)
        {
        case 0:
            std::memcpy(&b[i], "ENTI", 4);
            i += 4;
            for (int k = 0; k < 3; ++k, i += 4)
            {
                unsigned int const v = rng() % 512;
                std::memcpy(&b[i], &v, 4);
            }
            break;
        case 1:
            for (int k = 0; k < 6; ++k, i += 4)
            {
                float const f = position(rng);
                std::memcpy(&b[i], &f, 4);
            }
            break;
        case 2:
        {
            char const* n = names[rng() % 4];
            unsigned int const len = unsigned(std::strlen(n)) + 1;
            std::memcpy(&b[i], n, len);
            i += (len + 3) & ~3u;
            break;
        }
        default:
            for (int k = 0; k < 16; ++k)
                b[i++] = static_cast<unsigned char>(rng() % 3 == 0 ? rng() : 0);
            break;
        }
    }
    return b;
}

Bytes const& Data()
{
    static Bytes const ls_xData = MakeArchiveBytes(kDataSize);
    return ls_xData;
}

Bytes const& HuffmanPackage()
{
    static Bytes const ls_xPackage = [] {
        Bytes const& in = Data();
        Bytes out(Tolva_Huffman_Encoder::GetMaxPackageSize(unsigned(in.size())));
        out.resize(Tolva_Huffman_Encoder::CompressPackage(in.data(), unsigned(in.size()), out.data()));
        return out;
    }();
    return ls_xPackage;
}

Bytes const& HuffmanOnlyDeflate()
{
    static Bytes const ls_xStream = [] {
        Bytes const& in = Data();
        Bytes out(compressBound(uLong(in.size())) + 1024);
        z_stream s = {};
        deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_HUFFMAN_ONLY);
        s.next_in = const_cast<Bytef*>(in.data());
        s.avail_in = uInt(in.size());
        s.next_out = out.data();
        s.avail_out = uInt(out.size());
        deflate(&s, Z_FINISH);
        out.resize(s.total_out);
        deflateEnd(&s);
        return out;
    }();
    return ls_xStream;
}

void BM_Huffman_Decode(benchmark::State& state)
{
    Bytes const& package = HuffmanPackage();
    Bytes out(kDataSize);
    Tolva_Huffman_Decoder decoder;
    for (auto _ : state)
    {
        decoder.Begin(reinterpret_cast<Tolva_Huffman_Package const*>(package.data()));
        benchmark::DoNotOptimize(decoder.Decompress(out.data(), kDataSize));
        decoder.End();
    }
    if (out != Data())
        state.SkipWithError("Huffman decode does not match");
    state.SetBytesProcessed(state.iterations() * kDataSize);
    state.counters["ratio"] = double(package.size()) / kDataSize;
}

void BM_Huffman_Decode_Baseline_ZlibHuffmanOnly(benchmark::State& state)
{
    Bytes const& stream = HuffmanOnlyDeflate();
    Bytes out(kDataSize);
    for (auto _ : state)
    {
        z_stream s = {};
        inflateInit(&s);
        s.next_in = const_cast<Bytef*>(stream.data());
        s.avail_in = uInt(stream.size());
        s.next_out = out.data();
        s.avail_out = kDataSize;
        benchmark::DoNotOptimize(inflate(&s, Z_FINISH));
        inflateEnd(&s);
    }
    if (out != Data())
        state.SkipWithError("inflate does not match");
    state.SetBytesProcessed(state.iterations() * kDataSize);
    state.counters["ratio"] = double(stream.size()) / kDataSize;
}
} // namespace

BENCHMARK(BM_Huffman_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Huffman_Decode_Baseline_ZlibHuffmanOnly)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
