#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Storage.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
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
    Platform_InitGUIRenderToTexture();
    InitSoundEntries();
    ClearLocalVariables();
    Tolva_GUIMenu_MessageBox_System::Initialise();
    AddConsoleCmdsAndVars();
}

void Tolva_GUIMenu_System::Shutdown()
{
    Tolva_GUIMenu_MessageBox_System::Shutdown();
    Reset();
    for (unsigned int uMap = 0; s_pxMenuControlMaps && uMap < Platform_GetNumControlMaps(); ++uMap)
        Tolva_PriorityControlManager::RemoveControlMap(&s_pxMenuControlMaps[uMap]);
    Platform_ShutdownInputMappings();
    Platform_ShutdownGUIRenderToTexture();
}

unsigned int Tolva_GUIMenu_System::s_uMenuPageCount = 0;
Tolva_GUIMenu_Menu_Page* Tolva_GUIMenu_System::s_apxMenuPages[kuMaxMenuPages] = {};

void Tolva_GUIMenu_System::Reset()
{
    ResetSoundEntries();
    ResetFastWidgetLookUpTree();
    while (s_uMenuPageCount)
        DestroyMenuPage(s_apxMenuPages[s_uMenuPageCount - 1], true);
    Tolva_GUIMenu_Audio::ClearLocalVariables();
    Tolva_GUIMenu_Animator_Storage::Reset();
}

void Tolva_GUIMenu_System::Update(bool)
{
    UpdateSoundEntries();
    Tolva_GUIMenu_MessageBox_System::Update();
    ApplyPageDisplayConditions();
    // The loaded pages' modifiers follow their conditions (the pages' own
    // updates are still to come).
    for (unsigned int u = 0; u < s_uMenuPageCount; ++u)
        s_apxMenuPages[u]->RefreshModifiers(true);
    Tolva_GUIMenu_Animator_Sequence::Update();
}

bool Tolva_GUIMenu_System::AddToMenuList(Tolva_GUIMenu_Menu_Page* pxPage)
{
    if (!pxPage || s_uMenuPageCount >= kuMaxMenuPages)
        return false;
    int const iExisting = FindExistingMenuPage(pxPage->GetNameHash());
    if (iExisting >= 0)
    {
        ++s_apxMenuPages[iExisting]->m_uLoadCount;
        return false;
    }
    s_apxMenuPages[s_uMenuPageCount++] = pxPage;
    pxPage->m_uLoadCount = 1;
    return true;
}

bool Tolva_GUIMenu_System::DestroyMenuPage(Tolva_GUIMenu_Menu_Page* pxPage, bool bForce)
{
    for (unsigned int u = 0; pxPage && u < s_uMenuPageCount; ++u)
    {
        if (s_apxMenuPages[u] != pxPage)
            continue;
        if (pxPage->m_uLoadCount)
            --pxPage->m_uLoadCount;
        if (pxPage->m_uLoadCount && !bForce)
            return false;
        for (unsigned int v = u + 1; v < s_uMenuPageCount; ++v)
            s_apxMenuPages[v - 1] = s_apxMenuPages[v];
        s_apxMenuPages[--s_uMenuPageCount] = nullptr;
        delete pxPage;
        return true;
    }
    return false;
}

Tolva_GUIMenu_Menu_Page* Tolva_GUIMenu_System::GetMenuPageByID(unsigned int uID)
{
    for (unsigned int u = 0; u < s_uMenuPageCount; ++u)
        if (s_apxMenuPages[u]->GetPageID() == uID)
            return s_apxMenuPages[u];
    return nullptr;
}

Tolva_GUIMenu_Menu_Page* Tolva_GUIMenu_System::GetMenuPageByIndex(unsigned int uIndex)
{
    return uIndex < s_uMenuPageCount ? s_apxMenuPages[uIndex] : nullptr;
}

Tolva_GUIMenu_Root* Tolva_GUIMenu_System::FindRootObjectByID(unsigned int uID)
{
    for (unsigned int u = 0; u < s_uMenuPageCount; ++u)
    {
        if (s_apxMenuPages[u]->GetID() == uID)
            return s_apxMenuPages[u];
        if (Tolva_GUIMenu_Root* pxFound = s_apxMenuPages[u]->FindContainerObject(uID))
            return pxFound;
    }
    return nullptr;
}

int Tolva_GUIMenu_System::FindExistingMenuPage(unsigned int uNameHash)
{
    for (unsigned int u = s_uMenuPageCount; u-- > 0;)
        if (s_apxMenuPages[u]->GetNameHash() == uNameHash)
            return static_cast<int>(u);
    return -1;
}

bool Tolva_GUIMenu_System::LoadMenuText(char const* szPageName, unsigned int uTextPageID, int iLanguage, bool)
{
    unsigned int const uLanguage =
        iLanguage <= 0 ? Tolva_LocalisedText::GetCurrentLanguage() : static_cast<unsigned int>(iLanguage);
    if (Tolva_HashedLocalisedText::GetPage(uTextPageID))
        return true;
    // A page name is a plain file name: one that could lead out of the
    // Text folder (separators, "..", a drive) is refused.
    std::string const xName = szPageName ? szPageName : "";
    if (xName.empty() || xName.find_first_of("/\\:") != std::string::npos || xName.find("..") != std::string::npos)
    {
        Tolva_CommandConsole::Printf("Menu text \"%s\": not a plain page name; not loaded", xName.c_str());
        return false;
    }
    char acPath[256];
    int const iLength = std::snprintf(acPath, sizeof acPath, "Text\\%s.tlx_%s", xName.c_str(),
                                      Tolva_LocalisedText::GetTwoCharCodeForLang(static_cast<Tolva_LocalisedText_Language>(uLanguage)));
    // A cut name would name another file.
    if (iLength < 0 || iLength >= static_cast<int>(sizeof acPath))
        return false;
    if (!Tolva_ChunkLoading_System::LoadTolvaFile(acPath))
        return false;
    GetConsoleVars().iLanguageCurrent = static_cast<int>(uLanguage);
    return true;
}
