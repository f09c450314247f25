/*
 * Creates, finds and destroys dialogue records in four sets, one per record type. Creation goes
 * through a shared template that hashes the name, looks it up, makes a record if there is none and
 * adds it to the set; the public create functions differ only in the set and the constructor call
 * they pass in. Lookups skip the name and take the hash. The sets are static, so the whole program
 * shares them.
 */
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line_Template.h"

namespace Tolva_Dialogue_Storage_Local
{
namespace
{
template <class T, class SET, class MAKE>
T* Create(SET& rxSet, char const* szName, bool& rbExists, MAKE const& fnMake)
{
    unsigned int const uHash = Tolva_GetHashID(szName ? szName : "");
    T* pxRecord = rxSet.GetResource(uHash);
    // Set before the steps that can fail, so after a null result it still tells whether the name
    // was already stored.
    rbExists = pxRecord != nullptr;
    if (!pxRecord)
        pxRecord = fnMake(uHash);
    // AddResource runs for a found record too, since that call is what adds the current bank to
    // it. A failed allocation stops at the null test and never reaches the set.
    if (!pxRecord || !rxSet.AddResource(uHash, pxRecord))
    {
        // Only a record made in this call is deleted. One found in the set still belongs to it,
        // even when this add fails.
        if (!rbExists)
            delete pxRecord;
        return nullptr;
    }
    return pxRecord;
}
} // namespace
} // namespace Tolva_Dialogue_Storage_Local

// The set is a function-local static, built on the first call, so code that runs during static
// initialisation elsewhere can already use it. The other three containers work the same way.
Tolva_Dialogue_Storage::EventSet& Tolva_Dialogue_Storage::GetEventContainer()
{
    static EventSet s_xEventContainer;
    return s_xEventContainer;
}

Tolva_Dialogue_Storage::LineSet& Tolva_Dialogue_Storage::GetLineContainer()
{
    static LineSet s_xLineContainer;
    return s_xLineContainer;
}

Tolva_Dialogue_Storage::EventTemplateSet& Tolva_Dialogue_Storage::GetEventTemplateContainer()
{
    static EventTemplateSet s_xEventTemplateContainer;
    return s_xEventTemplateContainer;
}

Tolva_Dialogue_Storage::LineTemplateSet& Tolva_Dialogue_Storage::GetLineTemplateContainer()
{
    static LineTemplateSet s_xLineTemplateContainer;
    return s_xLineTemplateContainer;
}

Tolva_Dialogue_Event* Tolva_Dialogue_Storage::CreateEvent(char const* szName, bool& rbExists)
{
    return Tolva_Dialogue_Storage_Local::Create<Tolva_Dialogue_Event>(
        GetEventContainer(), szName, rbExists, [](unsigned int uHash) { return new (std::nothrow) Tolva_Dialogue_Event(uHash); });
}

Tolva_Dialogue_Line* Tolva_Dialogue_Storage::CreateLine(char const* szName, bool& rbExists)
{
    // A line is constructed from its name, not its hash, so the lambda captures szName and ignores
    // the argument.
    return Tolva_Dialogue_Storage_Local::Create<Tolva_Dialogue_Line>(GetLineContainer(), szName, rbExists, [szName](unsigned int) {
        return new (std::nothrow) Tolva_Dialogue_Line(szName);
    });
}

Tolva_Dialogue_Event_Template* Tolva_Dialogue_Storage::CreateEventTemplate(char const* szName, bool& rbExists)
{
    return Tolva_Dialogue_Storage_Local::Create<Tolva_Dialogue_Event_Template>(
        GetEventTemplateContainer(), szName, rbExists,
        [](unsigned int uHash) { return new (std::nothrow) Tolva_Dialogue_Event_Template(uHash); });
}

Tolva_Dialogue_Line_Template* Tolva_Dialogue_Storage::CreateLineTemplate(char const* szName, bool& rbExists)
{
    return Tolva_Dialogue_Storage_Local::Create<Tolva_Dialogue_Line_Template>(
        GetLineTemplateContainer(), szName, rbExists,
        [](unsigned int uHash) { return new (std::nothrow) Tolva_Dialogue_Line_Template(uHash); });
}

// Null when nothing is stored under the hash; Create relies on the same answer to decide whether
// to make a record.
Tolva_Dialogue_Event* Tolva_Dialogue_Storage::FindEvent(unsigned int uHash) { return GetEventContainer().GetResource(uHash); }
Tolva_Dialogue_Line* Tolva_Dialogue_Storage::FindLine(unsigned int uHash) { return GetLineContainer().GetResource(uHash); }
Tolva_Dialogue_Event_Template* Tolva_Dialogue_Storage::FindEventTemplate(unsigned int uHash)
{
    return GetEventTemplateContainer().GetResource(uHash);
}
Tolva_Dialogue_Line_Template* Tolva_Dialogue_Storage::FindLineTemplate(unsigned int uHash)
{
    return GetLineTemplateContainer().GetResource(uHash);
}

void Tolva_Dialogue_Storage::ResetInGameState()
{
    // Only events are reset here; lines and both kinds of template are left as they were loaded.
    GetEventContainer().ForEach([](Tolva_Dialogue_Event& rxEvent) { rxEvent.ResetInGameState(); });
}

void Tolva_Dialogue_Storage::Shutdown()
{
    GetEventContainer().DestroyAllResourceBanks();
    GetLineContainer().DestroyAllResourceBanks();
    GetEventTemplateContainer().DestroyAllResourceBanks();
    GetLineTemplateContainer().DestroyAllResourceBanks();
}
