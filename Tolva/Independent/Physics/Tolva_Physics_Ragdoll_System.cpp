#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Description.h"

#include <map>
#include <new>

namespace Tolva_Physics_Ragdoll_System_Local
{
namespace
{
std::map<unsigned int, std::unique_ptr<Tolva_Physics_Ragdoll_Description>> g_xRagdollDescriptionTree;
} // namespace
} // namespace Tolva_Physics_Ragdoll_System_Local

void Tolva_Physics_Ragdoll_System::Shutdown() { Tolva_Physics_Ragdoll_System_Local::g_xRagdollDescriptionTree.clear(); }

Tolva_Physics_Ragdoll_Description* Tolva_Physics_Ragdoll_System::CreateNewRagdollDescription(Tolva_String const& rxName)
{
    unsigned int const uHash = Tolva_GetHashID(rxName.c_str());
    auto& rxTree = Tolva_Physics_Ragdoll_System_Local::g_xRagdollDescriptionTree;
    if (rxTree.count(uHash))
        return nullptr;
    std::unique_ptr<Tolva_Physics_Ragdoll_Description> pxNew(new (std::nothrow) Tolva_Physics_Ragdoll_Description());
    if (!pxNew)
        return nullptr;
    pxNew->m_xName = rxName.c_str();
    return rxTree.emplace(uHash, std::move(pxNew)).first->second.get();
}

Tolva_Physics_Ragdoll_Description* Tolva_Physics_Ragdoll_System::GetRagdollDescription(unsigned int uNameHash)
{
    auto& rxTree = Tolva_Physics_Ragdoll_System_Local::g_xRagdollDescriptionTree;
    auto xAt = rxTree.find(uNameHash);
    return xAt == rxTree.end() ? nullptr : xAt->second.get();
}

Tolva_Physics_Ragdoll_Description* Tolva_Physics_Ragdoll_System::GetRagdollDescription(Tolva_String const& rxName)
{
    return GetRagdollDescription(Tolva_GetHashID(rxName.c_str()));
}

unsigned int Tolva_Physics_Ragdoll_System::GetNumRagdollDescriptions()
{
    return static_cast<unsigned int>(Tolva_Physics_Ragdoll_System_Local::g_xRagdollDescriptionTree.size());
}
