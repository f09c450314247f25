#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"

#include <map>
#include <set>
#include <utility>

Tolva_ControlMap* Tolva_GUIMenu_System::s_pxMenuControlMaps = nullptr;

namespace
{
std::map<std::pair<unsigned int, unsigned int>, Tolva_GUIMenu_Root*>& Objects()
{
    static std::map<std::pair<unsigned int, unsigned int>, Tolva_GUIMenu_Root*> ls_xObjects;
    return ls_xObjects;
}

std::set<unsigned int>& OpenPages()
{
    static std::set<unsigned int> ls_xOpen;
    return ls_xOpen;
}
} // namespace

Tolva_GUIMenu_Root* Tolva_GUIMenu_System::FindRootObjectOnMenuPage(unsigned int uPageHash, unsigned int uItemHash)
{
    auto const it = Objects().find({uPageHash, uItemHash});
    return it == Objects().end() ? nullptr : it->second;
}

bool Tolva_GUIMenu_System::IsMenuPageOpen(unsigned int uPageHash)
{
    return OpenPages().count(uPageHash) != 0;
}

void Tolva_GUIMenu_System::RegisterRootObject(unsigned int uPageHash, unsigned int uItemHash,
                                              Tolva_GUIMenu_Root* pxObject)
{
    if (pxObject)
        Objects()[{uPageHash, uItemHash}] = pxObject;
    else
        Objects().erase({uPageHash, uItemHash});
}

void Tolva_GUIMenu_System::SetMenuPageOpen(unsigned int uPageHash, bool bOpen)
{
    if (bOpen)
        OpenPages().insert(uPageHash);
    else
        OpenPages().erase(uPageHash);
}

void Tolva_GUIMenu_System::ForgetPages()
{
    Objects().clear();
    OpenPages().clear();
}

bool Tolva_GUIMenu_System::RegisterControlEntry(unsigned int uMapIndex, unsigned int uMenuControl, unsigned int uKey,
                                                unsigned int uHoldType, char const*)
{
    if (!s_pxMenuControlMaps || uMapIndex >= Platform_GetNumControlMaps())
        return false;
    return s_pxMenuControlMaps[uMapIndex].AddKeyMapping(uMenuControl, uKey, uHoldType, 0.0f, 1.0f);
}

void Tolva_GUIMenu_System::Initialise()
{
    Platform_InitInputMappings();
    for (unsigned int uMap = 0; s_pxMenuControlMaps && uMap < Platform_GetNumControlMaps(); ++uMap)
        Tolva_PriorityControlManager::AddControlMap(0x60000000u, true, &s_pxMenuControlMaps[uMap]);
}

void Tolva_GUIMenu_System::Shutdown()
{
    for (unsigned int uMap = 0; s_pxMenuControlMaps && uMap < Platform_GetNumControlMaps(); ++uMap)
        Tolva_PriorityControlManager::RemoveControlMap(&s_pxMenuControlMaps[uMap]);
    Platform_ShutdownInputMappings();
}
