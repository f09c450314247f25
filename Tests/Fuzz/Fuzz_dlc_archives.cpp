// Downloadable-content archives found in "DLCData\": a file name (with or
// without the markers, any case, any length a file system takes) and the
// archive's bytes, through the header pass and the asset pass.
//
// Input: { name length u8, name bytes (a '/' or NUL becomes '_'), the
// archive's bytes }; the file is written as "DLCData/<name>.tlx" with an
// index "<name>.tts" holding the same bytes.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_ResourceManagement.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_System.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1)
        return 0;
    size_t const uNameLength = pData[0] < uSize - 1 ? pData[0] : uSize - 1;
    std::string xName(reinterpret_cast<char const*>(pData + 1), uNameLength);
    for (char& rc : xName)
        if (rc == '/' || rc == '\0')
            rc = '_';
    if (xName.empty() || xName == "." || xName == "..")
        xName = "x";
    uint8_t const* const pArchive = pData + 1 + uNameLength;
    size_t const uArchiveSize = uSize - 1 - uNameLength;
    std::string const xArchive = "DLCData/" + xName + ".tlx";
    std::string const xIndex = "DLCData/" + xName + ".tts";
    if (!Tolva_FuzzSupport::WriteBundleFile(xArchive.c_str(), pArchive, uArchiveSize))
        return 0;
    Tolva_FuzzSupport::WriteBundleFile(xIndex.c_str(), pArchive, uArchiveSize);
    ZT_DLC_System::LoadDLCHeaders(false, false);
    ZT_DLC_System::LoadDLCAssets(false, false);
    ZT_DLC_System::GetTotalNumberOfDLCPackages();
    Tolva_FuzzSupport::RemoveBundleFile(xArchive.c_str());
    Tolva_FuzzSupport::RemoveBundleFile(xIndex.c_str());
    ZT_DLC_ResourceManagement::Reset();
    return 0;
}
