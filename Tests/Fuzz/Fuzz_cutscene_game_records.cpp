// The game's cutscene records read straight from the bytes: the first byte
// picks the record (0 the game cutscene, 1 to 4 event kinds 1000 to 1003),
// the second the chunk version it is read with; the rest is the record. The
// cutscene the events look actors up in holds one actor. Seeds: records of
// each kind, written by hand (tolva_fuzz_seeds).
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 2 || uSize > 0x100000)
        return 0;
    Tolva_StaticMessage_System::Initialise();
    int const iRecord = pData[0] % 5;
    int const iVersion = pData[1];
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 2), static_cast<unsigned int>(uSize - 2));
    ZT_Cutscene xCutscene((Tolva_String("fuzz")));
    auto* pxHero = new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_HIERARCHY);
    pxHero->m_xName = "Hero";
    xCutscene.m_xActors.emplace_back(pxHero);
    if (iRecord == 0)
        xCutscene.ReadFromChunkStream(xIn, iVersion);
    else
    {
        std::unique_ptr<Tolva_Cutscene_Event> pxEvent(ZT_Cutscene_Event::Allocate(ZT_Cutscene_Event::KIND_STOP_REPLACING + iRecord - 1));
        pxEvent->ReadFromChunkStream(xIn, iVersion, xCutscene);
    }
    Tolva_StaticMessage_System::Shutdown();
    return 0;
}
