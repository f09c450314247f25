// Level archives through the chunk loader with the entity placement chunks
// ("ENTI", "ENTT") able to build both halves and containers ("CONA") able to
// be built: the server and client message handlers are installed, entity
// classes 7 and 12 and container class 0x5A4B0040 are registered (each reads
// a string, a count and that many words, so damaged records reach the record
// reader's checks). An external network counts as active and class 12 keeps
// client create data, so its records also build a temporary server half. Seeds: the content builder's level sample
// (Tools/ContentBuilder/tamber4_world_samples.cpp) and a save-style archive
// of entity chunks.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetworkTestAccess.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_WorldChunk_Systems.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace Fuzz_entity_chunks_Local
{
bool ReadFuzzRecord(Tolva_Chunk_Stream& rxStream)
{
    return Tolva_FuzzSupport::ReadNamedWords(rxStream);
}

template <class BASE>
class FuzzEntity : public BASE
{
public:
    using BASE::BASE;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override { return ReadFuzzRecord(rxStream); }
    bool AllowOverwriteOnLoad(bool) override { return true; }
};

class FuzzClientEntity : public FuzzEntity<Tolva_Entity_Renderable>
{
public:
    using FuzzEntity<Tolva_Entity_Renderable>::FuzzEntity;
    void Render() override {}
};

class FuzzContainer : public Tolva_Container
{
public:
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override
    {
        bool const bRead = ReadFuzzRecord(rxIn.GetStream());
        rxIn.Resynchronise();
        return bRead && rxIn.IsOk();
    }
};

bool AnyMessage(Tolva_Message const*)
{
    return true;
}
} // namespace Fuzz_entity_chunks_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using Fuzz_entity_chunks_Local::FuzzEntity;
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_FuzzSupport::WriteBundleFile("fuzz/entities.tlx", pData, uSize);
    Tolva_WorldChunk_Systems::Initialise();
    for (unsigned short usClass : {static_cast<unsigned short>(7), static_cast<unsigned short>(12)})
    {
        Tolva_EntityClass_Registry::RegisterServerClass(usClass, [](unsigned int g) -> Tolva_Entity_Server* {
            return new FuzzEntity<Tolva_Entity_Server>(g);
        });
        Tolva_EntityClass_Registry::RegisterEntityClass_Client(
            usClass, "fuzz", nullptr, nullptr,
            [](unsigned int g) -> Tolva_Entity_Client* { return new Fuzz_entity_chunks_Local::FuzzClientEntity(g); }, usClass == 12);
    }
    Tolva_NetworkTestAccess::SetExternalNetworkActive(true);
    Tolva_ContainerRegistry::GetInstance().AddTolvaContainer(
        Tolva_ContainerClass::kuFirstGame, []() -> Tolva_Container* { return new Fuzz_entity_chunks_Local::FuzzContainer; }, true);
    Tolva_Network::SetProjectServerMessageHandler(&Fuzz_entity_chunks_Local::AnyMessage);
    Tolva_Network::SetProjectClientMessageHandler(&Fuzz_entity_chunks_Local::AnyMessage);
    Tolva_ChunkLoading_System::LoadTolvaFile("fuzz\\entities.tlx");
    Tolva_WorldChunk_Systems::Shutdown();
    Tolva_Entity_System::Reset();
    Tolva_NetworkTestAccess::SetExternalNetworkActive(false);
    Tolva_EntityClass_Registry::UnregisterAllClasses();
    Tolva_ContainerRegistry::UnregisterAllClasses();
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    Tolva_Network::SetProjectClientMessageHandler(nullptr);
    return 0;
}
