// The menu object factory: objects made by code rather than read from data.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

#include <atomic>
#include <cstdio>

namespace Tolva_GUIMenu_System_Factory_Local
{
namespace
{
// Makes menu objects from a numeric type ID. Create checks the type, runs the allocator found for
// it and hands the object to InitTypeInstance, which sets its bounds, gives it a generated name
// and can register a page. CreateMenuPage and CreateCopy build on Create and then replace the
// generated name. The numbers in generated names come from three atomic counters, for pages,
// widgets and elements, which ClearLocalVariables sets back to zero. Null comes back when a type
// is refused or an object cannot be made or placed.
std::atomic<unsigned int> g_uMenuCounter{0};
std::atomic<unsigned int> g_uWidgetCounter{0};
std::atomic<unsigned int> g_uElementCounter{0};

struct NameWord
{
    unsigned int uType;
    char const* szWord;
};

// Types 1004 and 2012 carry the word Unknown, the same word GetTypeNameWord gives an ID that is
// not listed.
constexpr NameWord kaxNameWords[] = {
    {1001, "Image"},       {1002, "Text"},         {1003, "Path"},    {1004, "Unknown"},     {1005, "StatusText"},
    {1006, "FMV"},         {1007, "Custom"},       {2001, "Button"},  {2002, "CheckBox"},    {2003, "Slider"},
    {2004, "TextBox"},     {2005, "TextListBox"},  {2006, "Group"},   {2007, "AnimImage"},   {2008, "ProgressBar"},
    {2009, "Numeric"},     {2010, "ListBox"},      {2011, "ListBoxEntry"}, {2012, "Unknown"}, {2013, "DropDown"},
    {2014, "Grid"},        {2015, "ListView"},
};

// Both ranges include their ends, so 2015 is inside and 2016 is not. The carousel list box is
// refused even if its ID falls inside the widget range.
bool IsMadeByFactory(unsigned int uTypeId)
{
    return uTypeId == Tolva_GUIMenu_Root::kuTypeMenuPage || (uTypeId >= 1001 && uTypeId <= 1007) ||
           (uTypeId >= 2001 && uTypeId <= 2015 && uTypeId != Tolva_GUIMenu_Root::kuTypeCarouselListBox);
}

// szFormat must fit the arguments: a %s and then a number when szWord is given, a number alone
// when it is null. Otherwise snprintf would read the wrong arguments.
void NameWith(Tolva_GUIMenu_Root* pxObject, char const* szFormat, char const* szWord, std::atomic<unsigned int>& ruCounter)
{
    // Returning before the counter moves means a failed creation uses up no number.
    if (!pxObject)
        return;
    char acName[256];
    // fetch_add gives the value before the increment, so the first name ends in 0000, and two
    // threads naming objects at once draw different numbers.
    unsigned int const uNumber = ruCounter.fetch_add(1);
    if (szWord)
        std::snprintf(acName, sizeof acName, szFormat, szWord, uNumber);
    else
        std::snprintf(acName, sizeof acName, szFormat, uNumber);
    pxObject->SetName(acName);
}
} // namespace
} // namespace Tolva_GUIMenu_System_Factory_Local

using namespace Tolva_GUIMenu_System_Factory_Local;

char const* Tolva_GUIMenu_System::GetTypeNameWord(unsigned int uTypeId)
{
    // Includes both 3000 and 4000; no ID in this range is in the table.
    if (uTypeId >= 3000 && uTypeId <= 4000)
        return "Project";
    for (NameWord const& rxWord : kaxNameWords)
        if (rxWord.uType == uTypeId)
            return rxWord.szWord;
    return "Unknown";
}

// The format pads but does not cut: number 7 gives MenuPage_0007 and number 12345 gives
// MenuPage_12345.
void Tolva_GUIMenu_System::GenerateUniqueMenuName(Tolva_GUIMenu_Root* pxPage)
{
    NameWith(pxPage, "MenuPage_%04d", nullptr, g_uMenuCounter);
}

// One counter serves all widget types: a button and then a slider give Widget_Button_0000 and
// Widget_Slider_0001.
void Tolva_GUIMenu_System::GenerateUniqueWidgetName(Tolva_GUIMenu_Root* pxObject, unsigned int uTypeId)
{
    NameWith(pxObject, "Widget_%s_%04d", GetTypeNameWord(uTypeId), g_uWidgetCounter);
}

void Tolva_GUIMenu_System::GenerateUniqueElementName(Tolva_GUIMenu_Root* pxObject, unsigned int uTypeId)
{
    NameWith(pxObject, "Element_%s_%04d", GetTypeNameWord(uTypeId), g_uElementCounter);
}

// Numbering starts again at 0, so a name generated after this call can equal one generated before
// it.
void Tolva_GUIMenu_System::ClearLocalVariables()
{
    g_uMenuCounter = 0;
    g_uWidgetCounter = 0;
    g_uElementCounter = 0;
    ClearInputVariables();
    s_pfMessageCallback = nullptr;
}

Tolva_GUIMenu_Root* Tolva_GUIMenu_System::Create(unsigned int uTypeId, Tolva_Bounding_Rectangle const& rxBounds, bool bRegisterPage)
{
    if (!IsMadeByFactory(uTypeId))
        return nullptr;
    Tolva_GUIMenu_Root::Allocator const pfnAllocator = Tolva_GUIMenu_Root::GetAllocator(uTypeId);
    // A type without an allocator and an allocator that returns null both end as null, which
    // InitTypeInstance accepts and ignores.
    Tolva_GUIMenu_Root* pxObject = pfnAllocator ? pfnAllocator() : nullptr;
    InitTypeInstance(uTypeId, pxObject, rxBounds, bRegisterPage);
    return pxObject;
}

// uTypeId has to be the object's real type, since it selects the static_cast to a page. The ranges
// are wider than those of IsMadeByFactory: an object of type 2500 would be named as a widget here
// although Create refuses that type.
void Tolva_GUIMenu_System::InitTypeInstance(unsigned int uTypeId, Tolva_GUIMenu_Root* pxObject, Tolva_Bounding_Rectangle const& rxBounds,
                                            bool bRegisterPage)
{
    if (!pxObject)
        return;
    pxObject->SetUnscaledLocalBounds(rxBounds);
    if (uTypeId >= 2001 && uTypeId <= 2998)
    {
        GenerateUniqueWidgetName(pxObject, uTypeId);
    }
    else if (uTypeId >= 1001 && uTypeId <= 1998)
    {
        GenerateUniqueElementName(pxObject, uTypeId);
        if (uTypeId == 1001)
            pxObject->ChangeFlag(0x400000u, true);
    }
    else if (uTypeId == Tolva_GUIMenu_Root::kuTypeMenuPage)
    {
        GenerateUniqueMenuName(pxObject);
        // A page the registry refuses stays with the caller.
        if (bRegisterPage)
            AddToMenuList(static_cast<Tolva_GUIMenu_Menu_Page*>(pxObject));
    }
}

Tolva_GUIMenu_Menu_Page* Tolva_GUIMenu_System::CreateMenuPage(char const* szName, Tolva_Bounding_Rectangle const& rxBounds)
{
    // Passing false holds registration back; otherwise the page would enter the registry under its
    // generated name. That name still uses up one page number.
    Tolva_GUIMenu_Root* pxPage = Create(Tolva_GUIMenu_Root::kuTypeMenuPage, rxBounds, false);
    if (!pxPage)
        return nullptr;
    // Named before it is registered: the registry knows pages by name.
    pxPage->SetName(szName);
    // A page made by code is known by its name's hash.
    pxPage->SetID(pxPage->GetNameHash());
    Tolva_GUIMenu_Menu_Page* pxMenuPage = static_cast<Tolva_GUIMenu_Menu_Page*>(pxPage);
    if (!AddToMenuList(pxMenuPage))
    {
        // The refused page has no other owner, so it is deleted here and the caller gets either a
        // registered page or null.
        delete pxMenuPage;
        return nullptr;
    }
    return pxMenuPage;
}

// Copies a whole subtree into pxParent, or as a loose object when pxParent is null. Children are
// copied by recursion with a null name, so they take their names from the source.
Tolva_GUIMenu_Root* Tolva_GUIMenu_System::CreateCopy(Tolva_GUIMenu_Root* pxParent, Tolva_GUIMenu_Root const* pxSource, char const* szName)
{
    if (!pxSource)
        return nullptr;
    // Under a parent, a list box entry is not created: the first entry the parent already holds is
    // returned with its contents untouched, or null if it holds none.
    if (pxParent && pxSource->GetType() == Tolva_GUIMenu_Root::kuTypeListBoxEntry)
    {
        for (unsigned int u = 0; u < pxParent->GetNumContainerItems(); ++u)
            if (pxParent->GetContainerItem(u)->GetType() == Tolva_GUIMenu_Root::kuTypeListBoxEntry)
                return pxParent->GetContainerItem(u);
        return nullptr;
    }
    // A page copy is not registered: it is one object of the tree it joins.
    Tolva_GUIMenu_Root* pxCopy = Create(pxSource->GetType(), Tolva_Bounding_Rectangle(), false);
    if (!pxCopy)
        return nullptr;
    // A given name wins. Without one the source's name hash is used, and if the parent already
    // holds that hash it is extended with an underscore and the parent's item count, taken before
    // the copy is added. With 3 items present, the parts added are _ and 3.
    if (szName)
        pxCopy->SetName(szName);
    else if (pxParent && pxParent->FindContainerItemByLocalNameHash(pxSource->GetNameHash(), true))
        pxCopy->SetNameHash(Tolva_ConcatenateHashID(Tolva_ConcatenateHashID(pxSource->GetNameHash(), "_"),
                                                    std::to_string(pxParent->GetNumContainerItems()).c_str()));
    else
        pxCopy->SetNameHash(pxSource->GetNameHash());
    // The copy has no children yet, so a refusal by the parent needs only this one delete.
    if (pxParent && !pxParent->AddToThisContainer(pxCopy))
    {
        delete pxCopy;
        return nullptr;
    }
    pxCopy->GenerateHashID();
    // Each child runs its own Copy inside the recursion, so the deepest objects are filled first
    // and pxCopy last, with its children already in place.
    for (unsigned int u = 0; u < pxSource->GetNumContainerItems(); ++u)
        CreateCopy(pxCopy, pxSource->GetContainerItem(u), nullptr);
    pxCopy->Copy(pxSource);
    return pxCopy;
}
