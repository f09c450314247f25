// Whole-archive loads: decoding plus chunk dispatch through the chunk loader.
//
// The archive has the sample archive's chunk form ("SMPL": an index, a name,
// a word count and the words), scaled up to about 12 MiB of chunks of 1 to
// 4 KiB, and is read by a chunk parser that reads every field as the sample
// reader does. Each threaded row is next to the same work done serially:
//   Zbb threaded: the block reader's pipeline (read, decompress and inflate
//     threads) decodes while the loading thread dispatches chunks.
//   Zbb serial: the same loader and archive with the blocks inflated on the
//     loading thread (the block decoder's own path).
//   Zsb threaded: the zstd reader's read and decompress threads decode while
//     the loading thread dispatches chunks.
//   Zsb serial: libzstd decodes the whole file on the calling thread, then
//     the loader reads the same chunks from the plain archive.
// The "threads" counter is the number of threads the row runs (loading
// thread included); pin the program (taskset) to see what it gets from cores.
#include "StandIn/Foundation/NS_Bundle.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Archive_Compressor.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_ZlibBlock.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

#include <benchmark/benchmark.h>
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

constexpr TOLVA_CHUNKID kSampleID = Tolva_ChunkID("SMPL");
constexpr unsigned int kNumChunks = 4800;

// Threads of the readers: the loading thread, read and decompress threads,
// and the block reader's inflate helper.
constexpr int kZbbThreads = 4;
constexpr int kZsbThreads = 3;

Bytes PlainArchive()
{
    std::mt19937 random(77);
    Tolva_Chunk_Memory_Stream out(1u << 20);
    out.Write(8, "Tolva   ");
    for (unsigned int index = 0; index < kNumChunks; ++index)
    {
        out.WriteChunk_Start(static_cast<int>(kSampleID), 1, 0);
        char name[32];
        std::snprintf(name, sizeof name, "sample %u", index);
        out << index << name;
        unsigned int const words = 256 + random() % 768;
        out << words;
        for (unsigned int k = 0; k < words; ++k)
            out << static_cast<unsigned int>(random() % 4096u);
        out.WriteChunk_End();
    }
    unsigned char const end[16] = {};
    out.Write(16, end);
    return Bytes(out.GetBuffer(), out.GetBuffer() + out.GetPosition());
}

unsigned long long g_uChecksum = 0;

// Reads every field of a sample chunk.
bool ReadSampleChunk(Tolva_Chunk_Header* header, Tolva_Chunk_File_Stream& stream)
{
    if (header->m_uID != kSampleID || !stream.ReadChunk_GetNextHeader(*header, 16))
        return false;
    unsigned int index = 0, words = 0;
    char name[32];
    stream >> index;
    stream.ReadString(name, sizeof name);
    stream >> words;
    unsigned long long sum = index + static_cast<unsigned char>(name[0]);
    for (unsigned int k = 0; k < words; ++k)
    {
        unsigned int word = 0;
        stream >> word;
        sum = sum * 31 + word;
    }
    g_uChecksum += sum;
    return true;
}

struct LoadFiles
{
    std::string folder;
    Bytes plain;

    LoadFiles() : plain(PlainArchive())
    {
        char path[] = "/tmp/tolva_bench_load_XXXXXX";
        folder = ::mkdtemp(path) ? path : "/tmp";
        WriteFile("load_plain.tlx", plain.data(), unsigned(plain.size()));
        Write("load_zbb.tlx", TOLVA_COMPRESSION_ZLIB_BLOCK);
        Write("load_zsb.tlx", TOLVA_COMPRESSION_ZSTD);
        NS::Bundle::SetMainBundleResourcePath(folder.c_str());
        Tolva_FileAccess::Initialise();
        Tolva_ChunkLoading_System::SetProjectSpecificChunkParser(&ReadSampleChunk);
    }
    ~LoadFiles()
    {
        Tolva_ChunkLoading_System::SetProjectSpecificChunkParser(nullptr);
        Tolva_FileAccess::Shutdown();
        for (char const* name : { "load_plain.tlx", "load_zbb.tlx", "load_zsb.tlx" })
            std::remove(Path(name).c_str());
        ::rmdir(folder.c_str());
    }
    void Write(char const* name, TOLVA_COMPRESSION_TYPE type) const
    {
        unsigned char* file = nullptr;
        unsigned int size = 0;
        Tolva_Archive_Compressor::Compress(type, plain.data(), unsigned(plain.size()), &file, &size);
        WriteFile(name, file, size);
        std::free(file);
    }
    void WriteFile(char const* name, unsigned char const* data, unsigned int size) const
    {
        if (FILE* f = std::fopen(Path(name).c_str(), "wb"))
        {
            std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
    }
    std::string Path(char const* name) const { return folder + "/" + name; }
};

LoadFiles const& Files()
{
    static LoadFiles const ls_xFiles;
    return ls_xFiles;
}

bool Load(benchmark::State& state, char const* name)
{
    if (!Tolva_ChunkLoading_System::LoadTolvaFile(name))
    {
        state.SkipWithError("the archive does not load");
        return false;
    }
    return true;
}

void Finish(benchmark::State& state, int threads)
{
    benchmark::DoNotOptimize(g_uChecksum);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(Files().plain.size()));
    state.counters["threads"] = threads;
}

// Loads through the file layer's own decoder; the block decoder inflates on
// the loading thread when its pipeline is not allowed.
void LoadRows(benchmark::State& state, char const* name, bool pipeline, int threads)
{
    Files();
    Tolva_ZlibBlock_Decoder::Test_AllowHardware(pipeline);
    for (auto _ : state)
        if (!Load(state, name))
            break;
    Tolva_ZlibBlock_Decoder::Test_AllowHardware(true);
    Finish(state, threads);
}

void BM_Load_Zbb_Threaded(benchmark::State& state) { LoadRows(state, "load_zbb.tlx", true, kZbbThreads); }
void BM_Load_Zbb_Serial(benchmark::State& state) { LoadRows(state, "load_zbb.tlx", false, 1); }
void BM_Load_Zsb_Threaded(benchmark::State& state) { LoadRows(state, "load_zsb.tlx", true, kZsbThreads); }

void BM_Load_Zsb_Serial(benchmark::State& state)
{
    LoadFiles const& files = Files();
    Bytes file, plain(files.plain.size());
    for (auto _ : state)
    {
        FILE* f = std::fopen(files.Path("load_zsb.tlx").c_str(), "rb");
        if (!f)
        {
            state.SkipWithError("the archive does not open");
            break;
        }
        file.resize(size_t(::lseek(fileno(f), 0, SEEK_END)));
        std::fseek(f, 0, SEEK_SET);
        size_t const got = std::fread(file.data(), 1, file.size(), f);
        std::fclose(f);
        // The 16-byte header, then one frame.
        size_t const decoded = ZSTD_decompress(plain.data(), plain.size(), file.data() + 16, got - 16);
        if (ZSTD_isError(decoded) || decoded != plain.size())
        {
            state.SkipWithError("the archive does not decode");
            break;
        }
        benchmark::DoNotOptimize(plain.data());
        if (!Load(state, "load_plain.tlx"))
            break;
    }
    Finish(state, 1);
}
} // namespace

BENCHMARK(BM_Load_Zbb_Threaded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load_Zbb_Serial)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load_Zsb_Threaded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load_Zsb_Serial)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
