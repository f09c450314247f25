// The game's checkpoint chunk as a save block carries it: the first byte
// picks parse (even) or apply (odd) mode, the rest is a chunk sequence
// whose first chunk is handed to the checkpoint reader. Seeds: today's
// chunk, the older versions, a version too old, a non-zero reserved word,
// a package count beyond the chunk, a physics time past a step.
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 1u << 20)
        return 0;
    bool const bParse = (pData[0] & 1) == 0;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 1), static_cast<unsigned int>(uSize - 1));
    SaveSlotInfo xInfo;
    ZT_SaveGame_System::ProcessChunk(xIn, xInfo, bParse);
    if (std::memchr(xInfo.m_acEntityDataFileName, 0, sizeof xInfo.m_acEntityDataFileName) == nullptr)
        __builtin_trap();
    ZT_SaveGame_System::ClearLastError(false);
    ZT_Settings::Test_Reset();
    return 0;
}
