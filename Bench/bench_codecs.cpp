// Archive decoding, each engine path next to its library baseline on the
// same bytes:
//   Huffman: Tolva_Huffman_Decoder over a package vs zlib inflate of a
//   Z_HUFFMAN_ONLY deflate stream of the same data.
//   "TolvaZsb": the archive read through the file layer (its read and
//   decompress threads) vs libzstd streaming decompression of the same file
//   read with stdio on the calling thread.
//   "TolvaZbb": the archive read through the file layer (the threaded block
//   reader) vs reading the same blocks with stdio and inflating them one
//   after another on the calling thread.
// The file benchmarks read the body in 256 KiB pieces, as a loader would, and
// run once bare and once with light per-piece work standing in for chunk
// processing (a running sum of the words), which the threads can overlap.
// Their "threads" counter is the number of threads a row runs, the calling
// thread included: "TolvaZsb" 3 (read and decompress threads), "TolvaZbb" 4
// (read, decompress and inflate threads), the baselines 1. Pin the program
// (taskset) to give them a known number of cores. "Zsb_Reference" decodes
// the zstd data from memory and nothing else: the floor of any reader with
// one decompress thread. The "_Checksummed" pair reads the same data as one
// frame with a checksum (whose last block the reader publishes only once
// the checksum holds).
#include "StandIn/Foundation/NS_Bundle.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Archive_Compressor.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Huffman.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

#include <benchmark/benchmark.h>
#include <zlib.h>
#include <zstd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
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

namespace
{
constexpr unsigned int kArchiveSize = 48u << 20;
constexpr unsigned int kPiece = 256u << 10;

// The archives, written once into a temporary bundle folder.
struct ArchiveFiles
{
    std::string folder;
    unsigned int bodySize = 0;

    ArchiveFiles()
    {
        char path[] = "/tmp/tolva_bench_XXXXXX";
        folder = ::mkdtemp(path) ? path : "/tmp";
        Bytes plain = MakeArchiveBytes(kArchiveSize);
        std::memcpy(plain.data(), "Tolva   ", 8);
        bodySize = kArchiveSize - 8;
        Write("bench_zsb.tlx", TOLVA_COMPRESSION_ZSTD, plain);
        WriteChecksummedZstd("bench_zsc.tlx", plain);
        Write("bench_zbb.tlx", TOLVA_COMPRESSION_ZLIB_BLOCK, plain);
        NS::Bundle::SetMainBundleResourcePath(folder.c_str());
        Tolva_FileAccess::Initialise();
    }
    ~ArchiveFiles()
    {
        Tolva_FileAccess::Shutdown();
        std::remove((folder + "/bench_zsb.tlx").c_str());
        std::remove((folder + "/bench_zsc.tlx").c_str());
        std::remove((folder + "/bench_zbb.tlx").c_str());
        ::rmdir(folder.c_str());
    }
    void Write(char const* name, TOLVA_COMPRESSION_TYPE type, Bytes const& plain) const
    {
        unsigned char* file = nullptr;
        unsigned int size = 0;
        Tolva_Archive_Compressor::Compress(type, plain.data(), unsigned(plain.size()), &file, &size);
        FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
        if (f)
        {
            std::fwrite(file, 1, size, f);
            std::fclose(f);
        }
        std::free(file);
    }
    // The same zstd archive with a frame checksum, as the zstd tool writes
    // by default (the engine's compressor writes none).
    void WriteChecksummedZstd(char const* name, Bytes const& plain) const
    {
        Bytes file(16 + ZSTD_compressBound(plain.size()));
        ZSTD_CCtx* const context = ZSTD_createCCtx();
        ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, Tolva_Archive_Compressor::kDefaultZstdLevel);
        ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
        size_t const frame = ZSTD_compress2(context, file.data() + 16, file.size() - 16, plain.data(), plain.size());
        ZSTD_freeCCtx(context);
        if (ZSTD_isError(frame))
            return;
        std::memcpy(file.data(), "TolvaZsb", 8);
        unsigned int const sizes[2] = { unsigned(frame), unsigned(plain.size()) };
        std::memcpy(file.data() + 8, sizes, 8);
        if (FILE* f = std::fopen((folder + "/" + name).c_str(), "wb"))
        {
            std::fwrite(file.data(), 1, 16 + frame, f);
            std::fclose(f);
        }
    }
    std::string Path(char const* name) const { return folder + "/" + name; }
};

ArchiveFiles const& Files()
{
    static ArchiveFiles const ls_xFiles;
    return ls_xFiles;
}

// Stand-in for chunk processing: a running sum of the piece's words.
unsigned long long Consume(unsigned char const* piece, unsigned int size, bool work)
{
    if (!work)
        return piece[0];
    unsigned long long sum = 0;
    for (unsigned int i = 0; i + 8 <= size; i += 8)
    {
        unsigned long long w;
        std::memcpy(&w, piece + i, 8);
        sum = sum * 31 + w;
    }
    return sum;
}

constexpr int kZsbThreads = 3;
constexpr int kZbbThreads = 4;

void ReadThroughFileLayer(benchmark::State& state, char const* name, int threads)
{
    ArchiveFiles const& files = Files();
    bool const work = state.range(0) != 0;
    Bytes piece(kPiece);
    for (auto _ : state)
    {
        int const handle = Tolva_FileAccess::Open(name);
        if (handle == -1 || !Tolva_FileAccess::ProcessTolvaFileHeader(handle))
        {
            state.SkipWithError("archive does not open");
            break;
        }
        unsigned long long sum = 0;
        for (unsigned int at = 0; at < files.bodySize; at += kPiece)
        {
            unsigned int const n = files.bodySize - at < kPiece ? files.bodySize - at : kPiece;
            if (!Tolva_FileAccess::ReadData(handle, piece.data(), int(n)))
            {
                state.SkipWithError("short read");
                break;
            }
            sum += Consume(piece.data(), n, work);
        }
        benchmark::DoNotOptimize(sum);
        Tolva_FileAccess::Close(handle);
    }
    state.SetBytesProcessed(state.iterations() * (long long)files.bodySize);
    state.counters["threads"] = threads;
}

void BM_Zsb_FileLayer(benchmark::State& state) { ReadThroughFileLayer(state, "bench_zsb.tlx", kZsbThreads); }
void BM_Zsb_FileLayer_Checksummed(benchmark::State& state) { ReadThroughFileLayer(state, "bench_zsc.tlx", kZsbThreads); }
void BM_Zbb_FileLayer_Threaded(benchmark::State& state) { ReadThroughFileLayer(state, "bench_zbb.tlx", kZbbThreads); }

// libzstd streaming on the calling thread: stdio reads of 1 MiB, one
// decompression stream per file, output in 256 KiB pieces.
void LibzstdStreaming(benchmark::State& state, char const* name)
{
    ArchiveFiles const& files = Files();
    bool const work = state.range(0) != 0;
    Bytes input(1u << 20), piece(kPiece);
    for (auto _ : state)
    {
        // A stream per file, as the engine's decoder makes one per archive.
        ZSTD_DStream* stream = ZSTD_createDStream();
        FILE* f = std::fopen(files.Path(name).c_str(), "rb");
        unsigned char header[16];
        if (!f || std::fread(header, 1, 16, f) != 16)
        {
            state.SkipWithError("archive does not open");
            ZSTD_freeDStream(stream);
            break;
        }
        ZSTD_initDStream(stream);
        unsigned long long sum = 0;
        bool skippedMagic = false;
        size_t got;
        while ((got = std::fread(input.data(), 1, input.size(), f)) > 0)
        {
            ZSTD_inBuffer in = { input.data(), got, 0 };
            while (in.pos < in.size)
            {
                ZSTD_outBuffer out = { piece.data(), piece.size(), 0 };
                ZSTD_decompressStream(stream, &out, &in);
                unsigned char const* p = piece.data();
                size_t n = out.pos;
                if (!skippedMagic && n >= 8)
                {
                    p += 8;
                    n -= 8;
                    skippedMagic = true;
                }
                if (n)
                    sum += Consume(p, unsigned(n), work);
            }
        }
        benchmark::DoNotOptimize(sum);
        std::fclose(f);
        ZSTD_freeDStream(stream);
    }
    state.SetBytesProcessed(state.iterations() * (long long)files.bodySize);
    state.counters["threads"] = 1;
}

void BM_Zsb_Baseline_LibzstdStreaming(benchmark::State& state) { LibzstdStreaming(state, "bench_zsb.tlx"); }
void BM_Zsb_Baseline_LibzstdStreaming_Checksummed(benchmark::State& state) { LibzstdStreaming(state, "bench_zsc.tlx"); }

// Reference, not a baseline: libzstd streaming of the archive's zstd data
// already in memory, into 256 KiB pieces, nothing else. Decoding one zstd
// stream is serial (each block refers back into the output before it), so
// a reader with one decompress thread can at best hide the file reading and
// the per-piece work behind it: the baseline's time over this row's is the
// most any such reader reaches against the baseline.
void BM_Zsb_Reference_DecodeOnlyFromMemory(benchmark::State& state)
{
    ArchiveFiles const& files = Files();
    Bytes file;
    if (FILE* f = std::fopen(files.Path("bench_zsb.tlx").c_str(), "rb"))
    {
        unsigned char buffer[1 << 16];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            file.insert(file.end(), buffer, buffer + got);
        std::fclose(f);
    }
    if (file.size() < 16)
    {
        state.SkipWithError("archive does not open");
        return;
    }
    Bytes piece(kPiece);
    for (auto _ : state)
    {
        ZSTD_DStream* stream = ZSTD_createDStream();
        ZSTD_initDStream(stream);
        ZSTD_inBuffer in = { file.data() + 16, file.size() - 16, 0 };
        unsigned long long sum = 0;
        while (in.pos < in.size)
        {
            ZSTD_outBuffer out = { piece.data(), piece.size(), 0 };
            if (ZSTD_isError(ZSTD_decompressStream(stream, &out, &in)))
                break;
            sum += out.pos ? piece[0] : 0;
        }
        benchmark::DoNotOptimize(sum);
        ZSTD_freeDStream(stream);
    }
    state.SetBytesProcessed(state.iterations() * (long long)files.bodySize);
    state.counters["threads"] = 1;
}

// The same blocks, read with stdio and inflated one after another into the
// 256 KiB pieces on the calling thread.
void BM_Zbb_Baseline_SingleThreadInflate(benchmark::State& state)
{
    ArchiveFiles const& files = Files();
    bool const work = state.range(0) != 0;
    Bytes block, piece(kPiece);
    for (auto _ : state)
    {
        FILE* f = std::fopen(files.Path("bench_zbb.tlx").c_str(), "rb");
        unsigned char header[16];
        if (!f || std::fread(header, 1, 16, f) != 16)
        {
            state.SkipWithError("archive does not open");
            break;
        }
        unsigned long long sum = 0;
        unsigned int fill = 0;
        bool skippedMagic = false;
        unsigned int sizes[2];
        while (std::fread(sizes, 4, 2, f) == 2)
        {
            block.resize(sizes[0]);
            if (std::fread(block.data(), 1, sizes[0], f) != sizes[0])
                break;
            z_stream z = {};
            inflateInit2(&z, 12);
            z.next_in = block.data();
            z.avail_in = sizes[0];
            int r = Z_OK;
            while (r == Z_OK)
            {
                z.next_out = piece.data() + fill;
                z.avail_out = kPiece - fill;
                r = inflate(&z, Z_NO_FLUSH);
                fill = kPiece - z.avail_out;
                if (fill == kPiece)
                {
                    unsigned int const skip = skippedMagic ? 0 : 8;
                    skippedMagic = true;
                    sum += Consume(piece.data() + skip, fill - skip, work);
                    fill = 0;
                }
            }
            inflateEnd(&z);
        }
        if (fill)
            sum += Consume(piece.data(), fill, work);
        benchmark::DoNotOptimize(sum);
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * (long long)files.bodySize);
    state.counters["threads"] = 1;
}
} // namespace

BENCHMARK(BM_Zsb_FileLayer)->Arg(0)->Arg(1)->ArgName("work")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Zsb_Baseline_LibzstdStreaming)->Arg(0)->Arg(1)->ArgName("work")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Zsb_FileLayer_Checksummed)->Arg(0)->Arg(1)->ArgName("work")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Zsb_Baseline_LibzstdStreaming_Checksummed)->Arg(0)->Arg(1)->ArgName("work")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Zsb_Reference_DecodeOnlyFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Zbb_FileLayer_Threaded)->Arg(0)->Arg(1)->ArgName("work")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Zbb_Baseline_SingleThreadInflate)->Arg(0)->Arg(1)->ArgName("work")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
