// The in-game static message chunk ("SMGM") as a save hands it over: the
// whole chunk, header first, through Tolva_Chunk_StaticMessages_InGame's
// memory form; what it restored is written back and counted down once (no
// network: due messages go nowhere), then freed. The engine's message types
// are registered, so saved payloads meet their records' sizes. Seeds:
// chunks written by Tolva_Chunk_StaticMessages_InGame::Create.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    static bool const s_bRegistered = (Tolva_StaticMessage_System::Initialise(), true);
    (void)s_bRegistered;
    if (uSize > 0x100000)
        return 0;
    if (Tolva_Chunk_StaticMessages_InGame::Process(reinterpret_cast<char const*>(pData), static_cast<unsigned int>(uSize)))
    {
        Tolva_Chunk_Memory_Stream xOut(4096u);
        Tolva_Chunk_StaticMessages_InGame::Create(xOut);
        Tolva_StaticMessage_System::Update();
    }
    Tolva_StaticMessage_System::ResetDelayedMessages();
    return 0;
}
