#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"

#include "Tolva/Independent/Entity/Container/Tolva_Container.h"

#include <unordered_map>

namespace Tolva_ContainerRegistry_Local
{
namespace
{
std::unordered_map<unsigned int, Tolva_ContainerRegistry::Factory> g_xFactories;
} // namespace
} // namespace Tolva_ContainerRegistry_Local

void Tolva_ContainerRegistry::RegisterClass(unsigned int uClassHash, Factory pfnCreate)
{
    Tolva_ContainerRegistry_Local::g_xFactories[uClassHash] = pfnCreate;
}

void Tolva_ContainerRegistry::UnregisterAllClasses()
{
    Tolva_ContainerRegistry_Local::g_xFactories.clear();
}

Tolva_Container* Tolva_ContainerRegistry::CreateTolvaClass(unsigned int uClassHash)
{
    auto const it = Tolva_ContainerRegistry_Local::g_xFactories.find(uClassHash);
    if (it == Tolva_ContainerRegistry_Local::g_xFactories.end() || !it->second)
        return nullptr;
    Tolva_Container* const pxContainer = it->second();
    if (pxContainer)
        pxContainer->SetClassHash(uClassHash);
    return pxContainer;
}
