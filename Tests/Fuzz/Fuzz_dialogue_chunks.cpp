// Archives through the chunk loader with the dialogue chunk kinds registered
// and a level bank current: events, event and line templates, lines (every
// version's layout) and the in-game checkpoint of the lines and events
// playing. Seeds: the seed writer's dialogue archive (new and old layouts,
// two checkpoint chunks).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Dialogue.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_FuzzSupport::WriteBundleFile("fuzz/dialogue.tlx", pData, uSize);
    Tolva_Resource_System::Initialise();
    Tolva_Resource_System::CreateResourceBank(0x1E7E1u, "Level", 2);
    Tolva_Dialogue_System::Initialise();
    Tolva_Chunk_Dialogue::RegisterHandlers();
    Tolva_ChunkLoading_System::LoadTolvaFile("fuzz\\dialogue.tlx");
    Tolva_Dialogue_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Resource_System::Shutdown();
    return 0;
}
