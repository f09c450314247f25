// Container messages: the bytes are a run of messages, each a u16 message
// id, a u16 payload size and the payload (cut to what is left), handed to a
// client container entity over a fixed container: a root collection with a
// health part, a sub-collection holding a mesh, a strobe, a photon and a
// projector (which read the light volume of the create message), a graph
// colour and a sound. The entity
// must survive every payload and tear down cleanly.
#include "Tests/Fuzz/Support/Tolva_FuzzContainerSupport.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"

#include <cstring>
#include <memory>
#include <vector>

namespace Tolva_Fuzz_ContainerMessages
{
using Tolva_FuzzContainerSupport::Add;

void AddDefinitions()
{
    namespace K = Tolva_ContainerClass;
    auto* const pxRoot = Add<Tolva_Container_Collection>(K::kuCollection, 1u);
    pxRoot->GetChildren() = {2u, 3u, 4u, 6u, 7u, 8u, 9u};
    Tolva_ContainerState xLit(Tolva_GetHashID("lit"));
    xLit.GetChildEntries() = {{2u, Tolva_ContainerStateHash::kuOn, 0}, {3u, Tolva_ContainerStateHash::kuOn, 0},
                              {6u, Tolva_ContainerStateHash::kuOn, 0}, {7u, Tolva_ContainerStateHash::kuOn, 0},
                              {8u, Tolva_ContainerStateHash::kuOn, 0}, {9u, Tolva_ContainerStateHash::kuOn, 0}};
    xLit.GetDamageOverrides().push_back({Tolva_ContainerStateHash::kuOff, 50.0f});
    pxRoot->GetStateMachine().GetStates().push_back(xLit);
    pxRoot->GetStateMachine().SetNumInputs(2);
    Add<Tolva_Container_Health>(K::kuHealth, 2u);
    Add<Tolva_Container_Collection>(K::kuCollection, 3u)->GetChildren() = {5u};
    Add<Tolva_Container_Strobe>(K::kuStrobe, 4u);
    Add<Tolva_Container_Mesh>(K::kuMesh, 5u)->m_uMeshFlags = Tolva_Container_Mesh::kuFlagDynamic;
    Add<Tolva_Container_Photon>(K::kuPhoton, 6u)->m_xParam.m_uFlags = 0x7Fu;
    Add<Tolva_Container_Projector>(K::kuProjector, 7u)->m_xParam.m_uFlags = 0xF902u;
    Add<Tolva_Container_GraphColour>(K::kuGraphColour, 8u)->m_xParam.m_uFlags = 0xFu;
    Add<Tolva_Container_SoundEvent>(K::kuSoundEvent, 9u)->m_uSoundFlags = 0x1FFu;
}
} // namespace Tolva_Fuzz_ContainerMessages

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x10000)
        return 0;
    Tolva_ClassifiedList_System::Initialise();
    Tolva_Photon_System::Initialise();
    Tolva_ContainerRegistry::UnregisterAllClasses();
    Tolva_Fuzz_ContainerMessages::AddDefinitions();
    {
        auto const pxEntity = std::make_unique<Tolva_ClientEntity_Container>(3000u);
        pxEntity->SetContainerHash(1u);
        size_t uAt = 0;
        std::vector<unsigned char> xPayload;
        while (uSize - uAt >= 4)
        {
            unsigned short usID = 0, usSize = 0;
            std::memcpy(&usID, pData + uAt, 2);
            std::memcpy(&usSize, pData + uAt + 2, 2);
            uAt += 4;
            size_t const uTake = usSize < uSize - uAt ? usSize : uSize - uAt;
            xPayload.assign(pData + uAt, pData + uAt + uTake);
            uAt += uTake;
            Tolva_Message xMessage;
            xMessage.usMsgID = usID;
            xMessage.usEntityClassification = Tolva_ClientEntity_Container::kusClassID;
            xMessage.pData = xPayload.empty() ? nullptr : xPayload.data();
            xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
            xMessage.fTime = static_cast<float>(uAt);
            // Only the container's own messages: others belong to the entity base.
            if (usID == 104 || (usID >= 168 && usID <= 169) || usID == 197 || (usID >= 208 && usID <= 215) || usID == 226)
                pxEntity->HandleMessage(&xMessage);
        }
        pxEntity->IsDamageable();
        pxEntity->Render();
    }
    Tolva_Container_System::Reset();
    Tolva_ContainerRegistry::UnregisterAllClasses();
    Tolva_Photon_System::Shutdown();
    Tolva_ClassifiedList_System::Shutdown();
    return 0;
}
