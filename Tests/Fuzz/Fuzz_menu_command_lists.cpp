// Menu command lists: the first byte picks the form (0 one command record,
// anything else a counted list), the rest is the record. What reads must
// copy whole. Seeds: each form as the writer makes it, a command with an
// argument variable, an unknown version, a count past the bytes and a list
// cut in its second command.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 1), static_cast<unsigned int>(uSize - 1));
    Tolva_RecordReader xReader(xIn);
    Tolva_GUIMenu_ConsoleCmdManager xList;
    xList.ReadFromChunkStream(xReader, pData[0] == 0);
    Tolva_GUIMenu_ConsoleCmdManager xCopy;
    xCopy.Copy(xList);
    if (xCopy.m_axCommands.size() != xList.m_axCommands.size())
        std::abort();
    for (size_t u = 0; u < xList.m_axCommands.size(); ++u)
        if (xCopy.m_axCommands[u].m_uNameHash != xList.m_axCommands[u].m_uNameHash ||
            xCopy.m_axCommands[u].m_xArgument != xList.m_axCommands[u].m_xArgument)
            std::abort();
    return 0;
}
