// Saves as the save-game core loads them (Tolva_LoadAndSave::LoadFromBuffer,
// resetting first): the framing walk, the header, and every chunk handed to
// its reader: pending static messages ("SMGM"), entities ("ENTI", class 7
// reads a string, a count and that many words), the mixer's queue ("SMXG"),
// the passed-over music, dialogue and attractor chunks, and the stop at a
// chunk nobody knows. Seeds: saves written by SaveToBuffer
// (Tolva_FuzzSeeds_Sound.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"

#include <vector>

namespace Fuzz_save_load_Local
{
class FuzzEntity : public Tolva_Entity_Server
{
public:
    using Tolva_Entity_Server::Tolva_Entity_Server;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        return Tolva_FuzzSupport::ReadNamedWords(rxStream, &m_uWord);
    }
    bool HasClientEntities() const override { return false; }
    unsigned int m_uWord = 0;
};

bool AnyMessage(Tolva_Message const*)
{
    return true;
}
} // namespace Fuzz_save_load_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    std::vector<char> acCopy(pData, pData + uSize);
    Tolva_ExternalStaticSaveBlock xBlock(acCopy.data(), static_cast<int>(acCopy.size()), static_cast<int>(acCopy.size()));
    Tolva_Audio_Systems_Manager::Initialise();
    Tolva_EntityClass_Registry::RegisterServerClass(7, [](unsigned int g) -> Tolva_Entity_Server* {
        return new Fuzz_save_load_Local::FuzzEntity(g);
    });
    Tolva_Network::SetProjectServerMessageHandler(&Fuzz_save_load_Local::AnyMessage);
    Tolva_LoadAndSave::LoadFromBuffer(xBlock, true);
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    Tolva_Entity_System::DestroyAllEntities();
    Tolva_EntityClass_Registry::UnregisterAllClasses();
    Tolva_StaticMessage_System::ResetDelayedMessages();
    Tolva_Audio_Systems_Manager::Shutdown();
    return 0;
}
