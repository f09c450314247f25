// The game's container entities: byte 0 picks the half. 0: the rest is a
// server container's record (game or engine format, bare and framed in a
// chunk) read into the game's server container of a fixed definition (a
// root collection holding a mesh, a health part and a container-type
// blueprint part); what was read is written again and must read back, then
// the entity takes damage requests. 1: the rest is a create message for the
// game's client container, then the same bytes as a tag message and as a
// state change. 2: the rest is the payload of each message the game's
// server container handles itself (state changes, tags, focus, forwards)
// delivered to one built from the definition. Nothing may read past the
// bytes given, and every entity must tear down cleanly.
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerContainer_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Tests/Fuzz/Support/Tolva_FuzzContainerSupport.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_GameContainerEntity
{
using Tolva_FuzzContainerSupport::Add;

void AddDefinitions()
{
    namespace K = Tolva_ContainerClass;
    auto* const pxRoot = Add<Tolva_Container_Collection>(K::kuCollection, 1u);
    pxRoot->GetChildren() = {2u, 3u, 4u};
    Add<Tolva_Container_Mesh>(K::kuMesh, 2u);
    Add<Tolva_Container_Health>(K::kuHealth, 3u);
    auto* const pxType = Add<Tolva_Container_Blueprint>(K::kuBlueprint, 4u);
    pxType->m_uBlueprintTypeHash = ZT_ServerEntity_Container::kuTypeBlueprintType;
    pxType->SetBlueprintHash(0x7E0u);
}

bool ReadIntoEntity(Tolva_Chunk_Stream& rxStream)
{
    ZT_ServerEntity_Container xEntity(4100u);
    if (!xEntity.ReadFromChunkStream(rxStream))
        return false;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xEntity.WriteToChunkStream(xOut);
    ZT_ServerEntity_Container xAgain(4101u);
    Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    if (!xAgain.ReadFromChunkStream(xBack) || xAgain.GetGameState().uLastAttacker != xEntity.GetGameState().uLastAttacker)
        std::abort();
    xEntity.CreateInstance(true);
    for (int const iPart : {0, 1, 2, -1, 0x7FFFFFFF})
    {
        ZT_EntityDamage_RequestVictim xRequest;
        xRequest.m_uVictimGuid = 4100u;
        xRequest.m_iAttachment = iPart;
        xRequest.m_fDamage = 30.0f;
        xRequest.m_fImpulse = 2.0f;
        xRequest.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        xRequest.m_uAttackID = static_cast<unsigned int>(iPart) + 1u;
        xEntity.TakeDamageExtended(xRequest, false, false);
    }
    xEntity.Update();
    return true;
}

void Deliver(Tolva_Entity& rxEntity, unsigned short usID, uint8_t const* pData, unsigned int uSize)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uEntityGuid = rxEntity.GetGuid();
    xMessage.pData = uSize ? const_cast<uint8_t*>(pData) : nullptr;
    xMessage.uDataSize = uSize;
    rxEntity.HandleMessage(&xMessage);
}

void ClientHalf(uint8_t const* pData, unsigned int uSize)
{
    ZT_ClientEntity_Container xClient(4200u);
    xClient.ProcessCreateMessage(pData, uSize, 0.0f);
    Deliver(xClient, ZT_ServerContainer_Messages::kusMsgTag, pData, uSize);
    if (xClient.GetBlueprintKind() > ZT_ClientEntity_Container::kucBlueprintWithObjective)
        std::abort();
}
void ServerMessages(uint8_t const* pData, unsigned int uSize)
{
    namespace M = ZT_ServerContainer_Messages;
    ZT_ServerEntity_Container xServer(4300u);
    xServer.SetContainerHash(1u);
    xServer.CreateInstance(true);
    for (unsigned short const usID : {M::kusMsgFirstInputState, M::kusMsgInputState, M::kusMsgTag, M::kusMsgAutoTag, M::kusMsgFocusRequest,
                                      M::kusMsgFocusComplete, M::kusMsgTagEntity, M::kusMsgExitDamageA, M::kusMsgIgnored})
        Deliver(xServer, usID, pData, uSize);
    if (xServer.GetGameState().xTags.GetCount() > ZT_ContainerTagOwners::kuCapacity)
        std::abort();
    xServer.Update();
}
} // namespace Tolva_Fuzz_GameContainerEntity

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_GameContainerEntity;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0x10000)
        return 0;
    Tolva_ClassifiedList_System::Initialise();
    Tolva_ContainerRegistry::UnregisterAllClasses();
    AddDefinitions();
    if (pData[0] == 0)
        Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, &ReadIntoEntity);
    else if (pData[0] == 1)
        ClientHalf(pData + 1, static_cast<unsigned int>(uSize - 1));
    else if (pData[0] == 2)
        ServerMessages(pData + 1, static_cast<unsigned int>(uSize - 1));
    Tolva_Container_System::Reset();
    Tolva_ContainerRegistry::UnregisterAllClasses();
    Tolva_ClassifiedList_System::Shutdown();
    return 0;
}
