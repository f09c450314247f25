// tolva_fuzz_replay: runs checked-in fuzz inputs through their harnesses
// without libFuzzer, so the normal test build (any compiler, ASan + UBSan)
// catches a harness input that crashes again.
//
//   tolva_fuzz_replay HARNESS PATH...   each PATH a file or a folder (its files, sorted)
//   tolva_fuzz_replay --list            the harness names
//
// Each harness's LLVMFuzzerTestOneInput is renamed at compile time to
// TolvaFuzz_<name> (see Tests/Fuzz/CMakeLists.txt), and the generated table
// below lists them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define TOLVA_FUZZ_ENTRY(name) extern "C" int TolvaFuzz_##name(uint8_t const* pData, size_t uSize);
#include "tolva_fuzz_table.inc"
#undef TOLVA_FUZZ_ENTRY

namespace Tolva_FuzzReplay_Local
{
struct Harness
{
    char const* szName;
    int (*pfnEntry)(uint8_t const*, size_t);
};
#define TOLVA_FUZZ_ENTRY(name) { #name, &TolvaFuzz_##name },
Harness const kaxHarnesses[] = {
#include "tolva_fuzz_table.inc"
};
#undef TOLVA_FUZZ_ENTRY

bool RunFile(Harness const& rxHarness, std::filesystem::path const& xPath)
{
    std::ifstream xIn(xPath, std::ios::binary);
    if (!xIn)
    {
        std::fprintf(stderr, "fuzz replay: cannot read %s\n", xPath.c_str());
        return false;
    }
    std::vector<uint8_t> axBytes((std::istreambuf_iterator<char>(xIn)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "fuzz replay: %s %s (%zu bytes)\n", rxHarness.szName, xPath.filename().c_str(), axBytes.size());
    // A copy of exactly the input's size, so a read past its end is reported.
    uint8_t* pCopy = new uint8_t[axBytes.size() ? axBytes.size() : 1];
    if (!axBytes.empty())
        std::memcpy(pCopy, axBytes.data(), axBytes.size());
    rxHarness.pfnEntry(pCopy, axBytes.size());
    delete[] pCopy;
    return true;
}
} // namespace Tolva_FuzzReplay_Local

int main(int argc, char** argv)
{
    using namespace Tolva_FuzzReplay_Local;
    if (argc == 2 && !std::strcmp(argv[1], "--list"))
    {
        for (Harness const& x : kaxHarnesses)
            std::printf("%s\n", x.szName);
        return 0;
    }
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: tolva_fuzz_replay HARNESS PATH... | --list\n");
        return 2;
    }
    Harness const* pxHarness = nullptr;
    for (Harness const& x : kaxHarnesses)
        if (!std::strcmp(x.szName, argv[1]))
            pxHarness = &x;
    if (!pxHarness)
    {
        std::fprintf(stderr, "fuzz replay: no harness named %s\n", argv[1]);
        return 2;
    }
    unsigned int uFiles = 0;
    for (int i = 2; i < argc; ++i)
    {
        std::filesystem::path const xPath(argv[i]);
        std::error_code xError;
        if (std::filesystem::is_directory(xPath, xError))
        {
            std::vector<std::filesystem::path> axFiles;
            for (auto const& xEntry : std::filesystem::directory_iterator(xPath, xError))
                if (xEntry.is_regular_file())
                    axFiles.push_back(xEntry.path());
            std::sort(axFiles.begin(), axFiles.end());
            for (auto const& xFile : axFiles)
                uFiles += RunFile(*pxHarness, xFile) ? 1 : 0;
        }
        else if (RunFile(*pxHarness, xPath))
            ++uFiles;
        else
            return 1;
    }
    if (!uFiles)
    {
        std::fprintf(stderr, "fuzz replay: no inputs for %s\n", pxHarness->szName);
        return 1;
    }
    std::fprintf(stderr, "fuzz replay: %s ran %u inputs\n", pxHarness->szName, uFiles);
    return 0;
}
