#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"

#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <unordered_map>
#include <vector>

namespace Tolva_EntityClass_Registry_Local
{
namespace
{
std::unordered_map<unsigned short, Tolva_EntityClass_Registry::ServerFactory> g_xServerFactories;
std::unordered_map<unsigned short, Tolva_EntityClass_Registry::ClientFactory> g_xClientFactories;
std::vector<Tolva_Entity_Server*> g_xCreatedServer;
std::vector<Tolva_Entity_Renderable*> g_xCreatedClient;

template <class T, class FACTORIES>
T* CreateFromRecord(FACTORIES const& rxFactories, Tolva_EntityHashTable<T>& rxList, std::vector<T*>& rxCreated,
                    char const* szHalf, unsigned short usClassID, unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    if (T* const pxLive = rxList.FindEntity(uGuid, true))
    {
        if (pxLive->GetClassID() != usClassID || !pxLive->ReadFromChunkStream(rxStream))
        {
            Tolva_CommandConsole::Printf("Entity %u (class %u): the %s record could not be read into the live entity", uGuid,
                                         static_cast<unsigned>(usClassID), szHalf);
            return nullptr;
        }
        return pxLive;
    }
    auto const it = rxFactories.find(usClassID);
    T* const pxEntity = it != rxFactories.end() && it->second ? it->second(uGuid) : nullptr;
    if (!pxEntity)
    {
        Tolva_CommandConsole::Printf("Entity %u: no %s entity class %u", uGuid, szHalf, static_cast<unsigned>(usClassID));
        return nullptr;
    }
    pxEntity->SetClassID(usClassID);
    // Server entities join their table when constructed.
    bool const bListed = rxList.FindEntity(pxEntity->GetGuid(), false) == pxEntity || rxList.AddEntity(pxEntity);
    if (!pxEntity->ReadFromChunkStream(rxStream) || !bListed)
    {
        Tolva_CommandConsole::Printf("Entity %u (class %u): damaged %s record or guid not usable; not created", uGuid,
                                     static_cast<unsigned>(usClassID), szHalf);
        delete pxEntity;
        return nullptr;
    }
    rxCreated.push_back(pxEntity);
    return pxEntity;
}

template <class T>
void DestroyAll(Tolva_EntityHashTable<T>& rxList, std::vector<T*>& rxCreated)
{
    for (T* pxEntity : rxCreated)
    {
        if (rxList.FindEntity(pxEntity->GetGuid(), false) == pxEntity)
            rxList.RemoveEntity(pxEntity->GetGuid());
        delete pxEntity;
    }
    rxCreated.clear();
}
} // namespace
} // namespace Tolva_EntityClass_Registry_Local

void Tolva_EntityClass_Registry::Shutdown()
{
    DestroyCreatedEntities();
    UnregisterAllClasses();
}

void Tolva_EntityClass_Registry::RegisterServerClass(unsigned short usClassID, ServerFactory pfnCreate)
{
    Tolva_EntityClass_Registry_Local::g_xServerFactories[usClassID] = pfnCreate;
}

void Tolva_EntityClass_Registry::RegisterClientClass(unsigned short usClassID, ClientFactory pfnCreate)
{
    Tolva_EntityClass_Registry_Local::g_xClientFactories[usClassID] = pfnCreate;
}

void Tolva_EntityClass_Registry::UnregisterAllClasses()
{
    Tolva_EntityClass_Registry_Local::g_xServerFactories.clear();
    Tolva_EntityClass_Registry_Local::g_xClientFactories.clear();
}

Tolva_Entity_Server* Tolva_EntityClass_Registry::CreateServerEntityFromChunkStream(unsigned short usClassID, unsigned int uGuid,
                                                                                   Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityClass_Registry_Local::CreateFromRecord(Tolva_EntityClass_Registry_Local::g_xServerFactories,
                                                               Tolva_Entity_Server::s_xList,
                                                               Tolva_EntityClass_Registry_Local::g_xCreatedServer, "server",
                                                               usClassID, uGuid, rxStream);
}

Tolva_Entity_Renderable* Tolva_EntityClass_Registry::CreateClientEntityFromChunkStream(unsigned short usClassID, unsigned int uGuid,
                                                                                       Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityClass_Registry_Local::CreateFromRecord(Tolva_EntityClass_Registry_Local::g_xClientFactories,
                                                               Tolva_Entity_Renderable::s_xList,
                                                               Tolva_EntityClass_Registry_Local::g_xCreatedClient, "client",
                                                               usClassID, uGuid, rxStream);
}

void Tolva_EntityClass_Registry::DestroyCreatedEntities()
{
    Tolva_EntityClass_Registry_Local::DestroyAll(Tolva_Entity_Server::s_xList, Tolva_EntityClass_Registry_Local::g_xCreatedServer);
    Tolva_EntityClass_Registry_Local::DestroyAll(Tolva_Entity_Renderable::s_xList, Tolva_EntityClass_Registry_Local::g_xCreatedClient);
}
