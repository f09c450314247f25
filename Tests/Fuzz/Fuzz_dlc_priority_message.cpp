// Lobby message 26 (a peer's file-load priority list) into the priority list.
#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_ResourceManagement.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"

#include <cstdlib>

// Seeds the priority list from one archive name, passes the input to the message handler as its
// payload, then aborts if the list exceeds its maximum or is out of order.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    // The handler takes an unsigned short size, so 0x10000 bytes would arrive as 0.
    if (uSize > 0xFFFF)
        return 0;
    ZT_DLC_ResourceManagement::Reset();
    ZT_DLC_ResourceManagement::CreateResourceFileContentList("dlc_weapon_pack.tlx");
    ZT_DLC_ResourceManagement::CreateFileLoadPriorityList();
    ZT_DLC_ResourceManagement::HandleMessage(ZT_DLC_ResourceManagement::kusFileLoadPriorityListMessage,
                                             static_cast<unsigned short>(uSize), reinterpret_cast<char const*>(pData));
    unsigned int const uCount = ZT_DLC_ResourceManagement::GetNumFileLoadPriorities();
    if (uCount > ZT_DLC_ResourceManagement::kuMaxFiles)
        std::abort();
    // Starts at 1 so that each entry has a predecessor; equal neighbours pass.
    for (unsigned int uEntry = 1; uEntry < uCount; ++uEntry)
        if (*ZT_DLC_ResourceManagement::GetFileLoadPriority(uEntry) < *ZT_DLC_ResourceManagement::GetFileLoadPriority(uEntry - 1))
            std::abort();
    ZT_DLC_ResourceManagement::Reset();
    return 0;
}
