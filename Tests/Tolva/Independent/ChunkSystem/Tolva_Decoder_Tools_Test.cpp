// The stream decoders against independent tools: files the zstd command-line
// tools and Python's zlib write are read back through the file layer, and on
// damaged copies the tool's verdict and the reader's agree. Each test is
// skipped where its tool is not installed; the decoders' own tests need none.
#include "Tolva/Independent/ChunkSystem/Tolva_Archive_Compressor.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace tolva_decoder_tools_test
{

using Bytes = std::vector<unsigned char>;

bool HasTool(char const* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// True when the shell command ran and exited with 0.
bool RunTool(std::string const& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Archive-like bytes: the plain magic, then chunk-like words and small numbers.
Bytes ArchiveBytes(unsigned int size, unsigned int seed)
{
    std::mt19937 rng(seed);
    char const* const words[] = { "ENTI", "BLUE", "HSKN", "texture", "Tamber", "sound" };
    Bytes b;
    b.reserve(size);
    while (b.size() < size)
    {
        char const* const word = words[rng() % 6];
        b.insert(b.end(), word, word + std::strlen(word));
        for (unsigned int k = rng() % 6; k; --k)
            b.push_back(static_cast<unsigned char>(rng() % 40));
    }
    b.resize(size);
    std::memcpy(b.data(), "Tolva   ", 8);
    return b;
}

// An archive file around data a tool wrote: the magic, the format's own
// header fields (a reserved word first for "TolvaZlb"), then the data.
Bytes Wrap(char const* magic, Bytes const& data, size_t plainSize)
{
    Bytes file(magic, magic + 8);
    if (!std::strcmp(magic, "TolvaZlb"))
        file.insert(file.end(), 4, 0);
    unsigned int const sizes[2] = { unsigned(data.size()), unsigned(plainSize) };
    file.insert(file.end(), reinterpret_cast<unsigned char const*>(sizes), reinterpret_cast<unsigned char const*>(sizes) + 8);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

class Tolva_Decoder_Tools_Test : public ::testing::Test
{
protected:
    std::string Path(char const* name) const { return m_xRoots.Root() + "/" + name; }

    // Reads the archive's body through the file layer in one read or in
    // pieces; true when every read delivered the plain bytes.
    bool ReadsBack(Bytes const& file, Bytes const& plain, unsigned int piece)
    {
        m_xRoots.WriteBundleFile("tool.tlx", file);
        int const handle = Tolva_FileAccess::Open("tool.tlx");
        bool ok = handle != -1 && Tolva_FileAccess::ProcessTolvaFileHeader(handle);
        Bytes body(plain.size() - 8);
        for (size_t at = 0; ok && at < body.size(); at += piece)
        {
            int const want = int(std::min<size_t>(piece, body.size() - at));
            ok = Tolva_FileAccess::ReadData(handle, body.data() + at, want);
        }
        Tolva_FileAccess::Close(handle);
        return ok && std::equal(body.begin(), body.end(), plain.begin() + 8);
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Decoder_Tools_Test, ZstdToolsFilesReadBackAndDamageIsJudgedAlike)
{
    if (!HasTool("zstd") || !HasTool("pzstd"))
        GTEST_SKIP() << "zstd or pzstd not installed";
    // Large enough that a window of its size does not fit the output ring:
    // the wide-window file is streamed, the others decoded block by block.
    Bytes const plain = ArchiveBytes(6u << 20, 51);
    Tolva_TestContentRoots::WriteFile(Path("plain.bin"), plain);
    struct Case
    {
        char const* szName;
        char const* szCommand;   // reads plain.bin, writes out.zst
        bool bChecksum;
    };
    Case const cases[] = {
        { "two threads, checksum", "zstd -q -f -T2 --check", true },
        { "no checksum", "zstd -q -f --no-check -9", false },
        { "wide window, checksum", "zstd -q -f -T2 --check --long=23", true },
        { "parallel tool: a skippable frame before every frame", "pzstd -q -f -p 2 -4", true },
    };
    for (Case const& xCase : cases)
    {
        SCOPED_TRACE(xCase.szName);
        ASSERT_TRUE(RunTool(std::string(xCase.szCommand) + " -o '" + Path("out.zst") + "' '" + Path("plain.bin") + "'"));
        Bytes const data = Tolva_TestContentRoots::ReadFile(Path("out.zst"));
        ASSERT_GT(data.size(), 16u);
        for (unsigned int const piece : { unsigned(plain.size()), 4096u, 0x10000u })
            EXPECT_TRUE(ReadsBack(Wrap("TolvaZsb", data, plain.size()), plain, piece)) << piece;
        if (!xCase.bChecksum)
            continue;
        // The last byte is the checksum's: the tool refuses the copy, and
        // so does the reader.
        Bytes damaged = data;
        damaged.back() ^= 0x01;
        Tolva_TestContentRoots::WriteFile(Path("damaged.zst"), damaged);
        EXPECT_FALSE(RunTool("zstd -q -t '" + Path("damaged.zst") + "'"));
        for (unsigned int const piece : { unsigned(plain.size()), 0x10000u })
            EXPECT_FALSE(ReadsBack(Wrap("TolvaZsb", damaged, plain.size()), plain, piece)) << piece;
    }
}

TEST_F(Tolva_Decoder_Tools_Test, PythonZlibStreamsReadBackAndDamageIsJudgedAlike)
{
    if (!HasTool("python3"))
        GTEST_SKIP() << "python3 not installed";
    Bytes const plain = ArchiveBytes(200000, 52);
    Tolva_TestContentRoots::WriteFile(Path("plain.bin"), plain);
    // Python's zlib with the format's 8 KiB window.
    ASSERT_TRUE(RunTool("python3 -c \"import sys, zlib; c = zlib.compressobj(9, zlib.DEFLATED, 13); "
                    "d = open(sys.argv[1], 'rb').read(); open(sys.argv[2], 'wb').write(c.compress(d) + c.flush())\" '" +
                    Path("plain.bin") + "' '" + Path("out.z") + "'"));
    Bytes const stream = Tolva_TestContentRoots::ReadFile(Path("out.z"));
    ASSERT_GT(stream.size(), 6u);
    std::string const check = "python3 -c \"import sys, zlib; zlib.decompress(open(sys.argv[1], 'rb').read(), 13)\" '";
    for (unsigned int const piece : { unsigned(plain.size()), 7u, 16384u })
        EXPECT_TRUE(ReadsBack(Wrap("TolvaZlb", stream, plain.size()), plain, piece)) << piece;
    // A changed checksum, and a changed byte in the deflate data: Python's
    // zlib refuses each, and so does the reader.
    for (size_t const at : { stream.size() - 1, stream.size() / 2 })
    {
        SCOPED_TRACE(at);
        Bytes damaged = stream;
        damaged[at] ^= 0x01;
        Tolva_TestContentRoots::WriteFile(Path("damaged.z"), damaged);
        EXPECT_FALSE(RunTool(check + Path("damaged.z") + "'"));
        for (unsigned int const piece : { unsigned(plain.size()), 7u, 16384u })
            EXPECT_FALSE(ReadsBack(Wrap("TolvaZlb", damaged, plain.size()), plain, piece)) << piece;
    }
    // The other way round: Python's zlib reads the engine's own stream.
    unsigned char* file = nullptr;
    unsigned int size = 0;
    ASSERT_TRUE(Tolva_Archive_Compressor::CompressZlib(plain.data(), unsigned(plain.size()), &file, &size));
    Tolva_TestContentRoots::WriteFile(Path("engine.z"), Bytes(file + 20, file + size));
    std::free(file);
    EXPECT_TRUE(RunTool("python3 -c \"import sys, zlib; assert zlib.decompress(open(sys.argv[1], 'rb').read(), 13) == "
                    "open(sys.argv[2], 'rb').read()\" '" + Path("engine.z") + "' '" + Path("plain.bin") + "'"));
}

}  // namespace tolva_decoder_tools_test
