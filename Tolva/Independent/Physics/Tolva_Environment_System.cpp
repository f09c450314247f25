/*
 * Keeps the level environments in one map that owns them, beside a raw pointer to the current one.
 * Initialise and Reset install the default entry; CreateEnvironment and GetEnvironment add named
 * entries through the same Insert. Pointers handed out stay valid until DestroyEnvironment removes
 * that entry, or Reset or Shutdown clears the map.
 */
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"

#include <map>
#include <memory>

Tolva_Environment* Tolva_Environment_System::s_pxCurrentEnvironment = nullptr;

namespace Tolva_Environment_System_Local
{
namespace
{
// Every environment by name hash, the default one (hash of "") included.
std::map<unsigned int, std::unique_ptr<Tolva_Environment>>& GetEnvironments()
{
    static std::map<unsigned int, std::unique_ptr<Tolva_Environment>> ls_xEnvironments;
    return ls_xEnvironments;
}

Tolva_Environment* Insert(unsigned int uHash, char const* szName)
{
    // One lookup both tests and reserves the key: a present entry is left untouched, while a new
    // one holds a null pointer until the lines below fill it.
    auto [xAt, bNew] = GetEnvironments().try_emplace(uHash);
    if (!bNew)
        return nullptr;
    xAt->second = std::make_unique<Tolva_Environment>();
    xAt->second->m_xName = szName;
    return xAt->second.get();
}

void MakeDefault()
{
    Tolva_Environment* pxDefault = Insert(Tolva_GetHashID(""), "");
    if (pxDefault)
        Tolva_Environment_System::s_pxCurrentEnvironment = pxDefault;
}
} // namespace
} // namespace Tolva_Environment_System_Local

void Tolva_Environment_System::Initialise()
{
    if (!s_pxCurrentEnvironment)
        Tolva_Environment_System_Local::MakeDefault();
}

void Tolva_Environment_System::Reset()
{
    Tolva_Physics_Environment::Reset();
    s_pxCurrentEnvironment = nullptr;
    Tolva_Environment_System_Local::GetEnvironments().clear();
    // Must follow the clear: Insert refuses a hash already present, which would leave the current
    // pointer null.
    Tolva_Environment_System_Local::MakeDefault();
}

void Tolva_Environment_System::Shutdown()
{
    Tolva_Physics_Environment::Shutdown();
    s_pxCurrentEnvironment = nullptr;
    Tolva_Environment_System_Local::GetEnvironments().clear();
}

void Tolva_Environment_System::Update()
{
    if (s_pxCurrentEnvironment)
        s_pxCurrentEnvironment->m_auFrameValues[0] = s_pxCurrentEnvironment->m_auFrameValues[1] = 0;
}

Tolva_Environment* Tolva_Environment_System::CreateEnvironment(char const* szName)
{
    if (!szName || !szName[0])
        return nullptr;
    Tolva_Environment* pxEnvironment = Tolva_Environment_System_Local::Insert(Tolva_GetHashID(szName), szName);
    // With the default already current, a new environment does not take over; the caller assigns
    // the pointer itself.
    if (pxEnvironment && !s_pxCurrentEnvironment)
        s_pxCurrentEnvironment = pxEnvironment;
    return pxEnvironment;
}

Tolva_Environment* Tolva_Environment_System::GetEnvironment(char const* szName)
{
    if (!szName || !szName[0])
        return nullptr;
    auto& rxEnvironments = Tolva_Environment_System_Local::GetEnvironments();
    auto xAt = rxEnvironments.find(Tolva_GetHashID(szName));
    // A miss changes state: it adds an environment, which also becomes current if there was none.
    return xAt != rxEnvironments.end() ? xAt->second.get() : CreateEnvironment(szName);
}

bool Tolva_Environment_System::DestroyEnvironment(unsigned int uNameHash)
{
    auto& rxEnvironments = Tolva_Environment_System_Local::GetEnvironments();
    auto xAt = rxEnvironments.find(uNameHash);
    if (xAt == rxEnvironments.end())
        return false;
    // The current pointer must not outlive what it points at.
    if (s_pxCurrentEnvironment == xAt->second.get())
        s_pxCurrentEnvironment = nullptr;
    // Frees the environment; pointers to the others stay valid. No successor is chosen, so Update
    // does nothing until one is current.
    rxEnvironments.erase(xAt);
    return true;
}

unsigned int Tolva_Environment_System::GetEnvironmentCount()
{
    // Counts the default too: after Reset it is 1, and one new name makes it 2.
    return static_cast<unsigned int>(Tolva_Environment_System_Local::GetEnvironments().size());
}
