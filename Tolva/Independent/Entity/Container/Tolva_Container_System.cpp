#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"

#include "Tolva/Independent/Entity/Container/Tolva_Container.h"

#include <memory>
#include <vector>

namespace Tolva_Container_System_Local
{
namespace
{
std::vector<std::unique_ptr<Tolva_Container>> g_xContainers;
} // namespace
} // namespace Tolva_Container_System_Local

void Tolva_Container_System::Reset()
{
    Tolva_Container_System_Local::g_xContainers.clear();
}

bool Tolva_Container_System::AddContainer(Tolva_Container* pxContainer)
{
    auto& rxContainers = Tolva_Container_System_Local::g_xContainers;
    if (!pxContainer || rxContainers.size() >= kuMaxContainers)
        return false;
    rxContainers.emplace_back(pxContainer);
    return true;
}

unsigned int Tolva_Container_System::GetNumContainers()
{
    return static_cast<unsigned int>(Tolva_Container_System_Local::g_xContainers.size());
}

Tolva_Container* Tolva_Container_System::GetContainer(unsigned int uIndex)
{
    auto const& rxContainers = Tolva_Container_System_Local::g_xContainers;
    return uIndex < rxContainers.size() ? rxContainers[uIndex].get() : nullptr;
}

void Tolva_Container_System::Initialise() { Tolva_Chunk_Container::RegisterHandlers(); }
