#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

#include <map>
#include <set>
#include <utility>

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
