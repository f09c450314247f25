#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"

#include <memory>
#include <vector>

Tolva_Physics_Environment* Tolva_Environment_System::s_pxCurrentEnvironment = nullptr;

namespace Tolva_Environment_System_Local
{
namespace
{
// Every environment made, the default one included; owned here.
std::vector<std::unique_ptr<Tolva_Physics_Environment>>& GetEnvironments()
{
    static std::vector<std::unique_ptr<Tolva_Physics_Environment>> ls_xEnvironments;
    return ls_xEnvironments;
}
} // namespace
} // namespace Tolva_Environment_System_Local

void Tolva_Environment_System::Initialise()
{
    if (!s_pxCurrentEnvironment)
    {
        Tolva_Environment_System_Local::GetEnvironments().push_back(std::make_unique<Tolva_Physics_Environment>());
        s_pxCurrentEnvironment = Tolva_Environment_System_Local::GetEnvironments().back().get();
    }
}

void Tolva_Environment_System::Reset()
{
    Tolva_Physics_Environment::Reset();
    if (s_pxCurrentEnvironment)
        s_pxCurrentEnvironment->m_xStartPositions.clear();
}

void Tolva_Environment_System::Shutdown()
{
    Tolva_Physics_Environment::Shutdown();
    Tolva_Environment_System_Local::GetEnvironments().clear();
    s_pxCurrentEnvironment = nullptr;
}

Tolva_Physics_Environment* Tolva_Environment_System::CreateEnvironment(char const* szName)
{
    if (!szName || !szName[0])
        return nullptr;
    auto& rxEnvironments = Tolva_Environment_System_Local::GetEnvironments();
    for (auto const& rxEnvironment : rxEnvironments)
        if (rxEnvironment->m_xName == szName)
            return rxEnvironment.get();
    rxEnvironments.push_back(std::make_unique<Tolva_Physics_Environment>());
    rxEnvironments.back()->m_xName = szName;
    return rxEnvironments.back().get();
}

bool Tolva_Environment_System::DestroyEnvironment(unsigned int uNameHash)
{
    auto& rxEnvironments = Tolva_Environment_System_Local::GetEnvironments();
    for (auto xIt = rxEnvironments.begin(); xIt != rxEnvironments.end(); ++xIt)
        if (Tolva_GetHashID((*xIt)->m_xName.c_str()) == uNameHash)
        {
            if (xIt->get() == s_pxCurrentEnvironment)
                s_pxCurrentEnvironment = nullptr;
            rxEnvironments.erase(xIt);
            return true;
        }
    return false;
}
