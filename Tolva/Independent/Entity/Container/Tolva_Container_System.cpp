#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Tolva_Container_System_Local
{
namespace
{
struct Timer
{
    float fDue;
    unsigned int uOrder;
    Tolva_ClientContainerInstance* pxInstance;
    unsigned int uTimerID;
};

// Sorted by container hash, with a hash index for the look-ups that tree
// changes make for every child.
std::vector<std::unique_ptr<Tolva_Container>> g_xContainers;
std::unordered_map<unsigned int, Tolva_Container*> g_xIndex;
std::vector<Timer> g_xTimers;
unsigned int g_uTimerOrder = 0;
std::vector<Tolva_ClientContainerInstance*> g_xTicks;
std::vector<Tolva_ClientContainerInstance*> g_xExternalMovement;
std::vector<unsigned int> g_xEventGuids;
std::vector<unsigned int> g_xServerEventGuids;
unsigned int g_uNextInterfaceHandle = 1;
// The hashes of the parts being constructed, outermost first: a collection
// builds its base children in its constructor, so a child naming itself or
// an ancestor would otherwise recurse for ever.
std::vector<unsigned int> g_xBuildPath;
unsigned int g_uLiveInterfaces = 0;

std::vector<std::unique_ptr<Tolva_Container>>::iterator LowerBound(unsigned int uHash)
{
    return std::lower_bound(g_xContainers.begin(), g_xContainers.end(), uHash,
                            [](std::unique_ptr<Tolva_Container> const& rxStored, unsigned int uKey) {
                                return rxStored->GetContainerHash() < uKey;
                            });
}

void Erase(std::vector<Tolva_ClientContainerInstance*>& rxList, Tolva_ClientContainerInstance const* pxInstance)
{
    rxList.erase(std::remove(rxList.begin(), rxList.end(), pxInstance), rxList.end());
}

Tolva_ClientContainerInstance* Create(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface,
                                      Tolva_ClientContainerInstance_Collection* pxParent)
{
    Tolva_ContainerRegistry::InstanceFactory const pfnCreate =
        Tolva_ContainerRegistry::GetInstance().GetClientInstanceCreator(rxDefinition.GetClassification());
    if (!pfnCreate)
        return nullptr;
    unsigned int const uHash = rxDefinition.GetContainerHash();
    bool bAncestor = std::find(g_xBuildPath.begin(), g_xBuildPath.end(), uHash) != g_xBuildPath.end();
    for (Tolva_ClientContainerInstance const* pxAncestor = pxParent; pxAncestor && !bAncestor; pxAncestor = pxAncestor->GetParentCollection())
        bAncestor = pxAncestor->GetContainerHash() == uHash;
    if (bAncestor)
    {
        Tolva_CommandConsole::Printf("Container 0x%08X holds itself as a part; that part is left out", uHash);
        return nullptr;
    }
    g_xBuildPath.push_back(uHash);
    Tolva_ClientContainerInstance* const pxInstance = pfnCreate(rxDefinition, pxInterface, pxParent);
    g_xBuildPath.pop_back();
    return pxInstance;
}

bool IsOnBuildPath(unsigned int uHash)
{
    return std::find(g_xBuildPath.begin(), g_xBuildPath.end(), uHash) != g_xBuildPath.end();
}
} // namespace
} // namespace Tolva_Container_System_Local

namespace L = Tolva_Container_System_Local;

void Tolva_Container_System::Initialise()
{
    Tolva_Chunk_Container::RegisterHandlers();
    Tolva_ContainerRegistry::RegisterEngineKinds();
}

void Tolva_Container_System::Reset()
{
    L::g_xTimers.clear();
    L::g_xTicks.clear();
    L::g_xExternalMovement.clear();
    L::g_xEventGuids.clear();
    L::g_xServerEventGuids.clear();
    L::g_xIndex.clear();
    L::g_xContainers.clear();
    s_bDoingStateChange = s_bDoingActivate = s_bDoingDeactivate = s_bDoingCreate = s_bDoingDamageOverrideChange = false;
}

void Tolva_Container_System::Update()
{
    // Timers registered while firing wait for the next update unless due.
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    std::stable_sort(L::g_xTimers.begin(), L::g_xTimers.end(),
                     [](L::Timer const& a, L::Timer const& b) { return a.fDue < b.fDue || (a.fDue == b.fDue && a.uOrder < b.uOrder); });
    while (!L::g_xTimers.empty() && L::g_xTimers.front().fDue <= fNow)
    {
        L::Timer const xTimer = L::g_xTimers.front();
        L::g_xTimers.erase(L::g_xTimers.begin());
        xTimer.pxInstance->OnTimerExpired(xTimer.uTimerID);
    }
    for (size_t u = 0; u < L::g_xTicks.size(); ++u)
        L::g_xTicks[u]->OnTick();
    for (size_t u = 0; u < L::g_xExternalMovement.size(); ++u)
        L::g_xExternalMovement[u]->OnExternalMovement();
    std::vector<unsigned int> xGuids;
    xGuids.swap(L::g_xEventGuids);
    for (unsigned int const uGuid : xGuids)
        if (Tolva_ClientEntity_Container* const pxEntity = Tolva_ClientEntity_Container::s_xList.FindEntity(uGuid, true))
            pxEntity->HandleEvents();
    xGuids.clear();
    xGuids.swap(L::g_xServerEventGuids);
    if (s_pfnHandleServerEntityEvents)
        for (unsigned int const uGuid : xGuids)
            s_pfnHandleServerEntityEvents(uGuid);
}

bool Tolva_Container_System::AddContainer(Tolva_Container* pxContainer)
{
    if (!pxContainer)
        return false;
    auto const it = L::LowerBound(pxContainer->GetContainerHash());
    if (it != L::g_xContainers.end() && (*it)->GetContainerHash() == pxContainer->GetContainerHash())
    {
        if ((*it)->GetLoadPriority() >= pxContainer->GetLoadPriority())
            return false;
        it->reset(pxContainer);
        L::g_xIndex[pxContainer->GetContainerHash()] = pxContainer;
        return true;
    }
    if (L::g_xContainers.size() >= kuMaxContainers)
        return false;
    L::g_xContainers.emplace(it, pxContainer);
    L::g_xIndex[pxContainer->GetContainerHash()] = pxContainer;
    return true;
}

Tolva_Container* Tolva_Container_System::FindContainer(unsigned int uHash)
{
    auto const it = L::g_xIndex.find(uHash);
    return it == L::g_xIndex.end() ? nullptr : it->second;
}

unsigned int Tolva_Container_System::GetNumContainers()
{
    return static_cast<unsigned int>(L::g_xContainers.size());
}

Tolva_Container* Tolva_Container_System::GetContainer(unsigned int uIndex)
{
    return uIndex < L::g_xContainers.size() ? L::g_xContainers[uIndex].get() : nullptr;
}

Tolva_ClientContainerInstance* Tolva_Container_System::CreateClientInstance(unsigned int uHash,
                                                                            Tolva_ContainerInterface_ClientInstance* pxInterface,
                                                                            Tolva_ClientContainerInstance_Collection* pxParent)
{
    Tolva_Container const* const pxDefinition = uHash == 0 ? nullptr : FindContainer(uHash);
    return pxDefinition ? L::Create(*pxDefinition, pxInterface, pxParent) : nullptr;
}

Tolva_ClientContainerInstance* Tolva_Container_System::CreateClientInstanceBase(unsigned int uHash,
                                                                                Tolva_ContainerInterface_ClientInstance* pxInterface,
                                                                                Tolva_ClientContainerInstance_Collection* pxParent)
{
    Tolva_Container const* const pxDefinition = uHash == 0 ? nullptr : FindContainer(uHash);
    if (!pxDefinition)
        return nullptr;
    unsigned int uClassification = pxDefinition->GetClassification();
    if (uClassification == Tolva_ContainerClass::kuAttachment)
        uClassification = static_cast<Tolva_Container_Attachment const*>(pxDefinition)->GetChildClassification();
    return IsBaseClassification(uClassification, pxInterface) ? L::Create(*pxDefinition, pxInterface, pxParent) : nullptr;
}

void Tolva_Container_System::DestroyClientInstance(Tolva_ClientContainerInstance* pxInstance)
{
    if (!pxInstance)
        return;
    L::Erase(L::g_xTicks, pxInstance);
    L::Erase(L::g_xExternalMovement, pxInstance);
    L::g_xTimers.erase(std::remove_if(L::g_xTimers.begin(), L::g_xTimers.end(),
                                      [pxInstance](L::Timer const& rxTimer) { return rxTimer.pxInstance == pxInstance; }),
                       L::g_xTimers.end());
    delete pxInstance;
}

Tolva_ServerContainerInstance* Tolva_Container_System::CreateServerInstance(unsigned int uHash,
                                                                            Tolva_ServerContainerInstance_Interface* pxInterface, void* pInstance)
{
    // Attachments are followed to the part they carry; every hash met is
    // kept on the build path so that a part holding itself (directly, through
    // a collection or through attachments) stops instead of recursing.
    size_t const uPathDepth = L::g_xBuildPath.size();
    Tolva_Container const* pxDefinition = nullptr;
    while (uHash != 0)
    {
        if (L::IsOnBuildPath(uHash))
        {
            Tolva_CommandConsole::Printf("Container 0x%08X holds itself as a part; that part is left out", uHash);
            pxDefinition = nullptr;
            break;
        }
        pxDefinition = FindContainer(uHash);
        if (!pxDefinition)
            break;
        L::g_xBuildPath.push_back(uHash);
        if (pxDefinition->GetClassification() != Tolva_ContainerClass::kuAttachment)
            break;
        uHash = static_cast<Tolva_Container_Attachment const*>(pxDefinition)->GetChildHash();
        pxDefinition = nullptr;
    }
    Tolva_ServerContainerInstance* const pxInstance =
        pxDefinition ? Tolva_ContainerRegistry::CreateServerInstance(*pxDefinition, pxInterface, pInstance) : nullptr;
    L::g_xBuildPath.resize(uPathDepth);
    return pxInstance;
}

void Tolva_Container_System::DestroyServerInstance(Tolva_ServerContainerInstance* pxInstance)
{
    delete pxInstance;
}

bool Tolva_Container_System::IsBaseClassification(unsigned int uClassification, Tolva_ContainerInterface_ClientInstance const*)
{
    return uClassification == Tolva_ContainerClass::kuCollection || uClassification == Tolva_ContainerClass::kuHealth ||
           uClassification == Tolva_ContainerClass::kuWaypointBlocker;
}

bool Tolva_Container_System::RegisterTimer(float fDelay, Tolva_ClientContainerInstance* pxInstance, unsigned int uTimerID)
{
    if (!pxInstance || !(fDelay == fDelay))
        return false;
    L::g_xTimers.push_back({Tolva_Timers::GetLocalScaledTime() + fDelay, L::g_uTimerOrder++, pxInstance, uTimerID});
    return true;
}

void Tolva_Container_System::RegisterTick(Tolva_ClientContainerInstance* pxInstance)
{
    if (pxInstance && std::find(L::g_xTicks.begin(), L::g_xTicks.end(), pxInstance) == L::g_xTicks.end())
        L::g_xTicks.push_back(pxInstance);
}

void Tolva_Container_System::UnregisterTick(Tolva_ClientContainerInstance* pxInstance) { L::Erase(L::g_xTicks, pxInstance); }

void Tolva_Container_System::RegisterExternalMovement(Tolva_ClientContainerInstance* pxInstance)
{
    if (pxInstance && std::find(L::g_xExternalMovement.begin(), L::g_xExternalMovement.end(), pxInstance) == L::g_xExternalMovement.end())
        L::g_xExternalMovement.push_back(pxInstance);
}

void Tolva_Container_System::UnregisterExternalMovement(Tolva_ClientContainerInstance* pxInstance)
{
    L::Erase(L::g_xExternalMovement, pxInstance);
}

unsigned int Tolva_Container_System::GetNumTimers() { return static_cast<unsigned int>(L::g_xTimers.size()); }
unsigned int Tolva_Container_System::GetNumTicks() { return static_cast<unsigned int>(L::g_xTicks.size()); }

unsigned int Tolva_Container_System::RegisterClientInstanceInterface(Tolva_ContainerInterface_ClientInstance*)
{
    ++L::g_uLiveInterfaces;
    return L::g_uNextInterfaceHandle++;
}

void Tolva_Container_System::UnregisterClientInstanceInterface(unsigned int uHandle)
{
    if (uHandle != 0 && L::g_uLiveInterfaces > 0)
        --L::g_uLiveInterfaces;
}

void Tolva_Container_System::RegisterClientEntityForHandleEvents(unsigned int uGuid)
{
    if (uGuid != 999 && std::find(L::g_xEventGuids.begin(), L::g_xEventGuids.end(), uGuid) == L::g_xEventGuids.end())
        L::g_xEventGuids.push_back(uGuid);
}

bool Tolva_Container_System::RegisterServerEntityForHandleEvents(unsigned int uGuid)
{
    if (uGuid == 999 || std::find(L::g_xServerEventGuids.begin(), L::g_xServerEventGuids.end(), uGuid) != L::g_xServerEventGuids.end())
        return false;
    L::g_xServerEventGuids.push_back(uGuid);
    return true;
}

unsigned int Tolva_Container_System::GetNumServerEntityEvents() { return static_cast<unsigned int>(L::g_xServerEventGuids.size()); }

bool Tolva_Container_System::IsLocalServer()
{
    return Tolva_Network::GetProjectServerMessageHandler() != nullptr;
}
