#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <new>

Tolva_Collection_BinaryTree<unsigned int, Tolva_Sound_Event*> Tolva_Sound_Event_Storage::s_xEvents;
Tolva_Sound_Event_System::Placeholder* Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
Tolva_Sound_Mixer_System::Placeholder* Tolva_Sound_Mixer_System::s_pxPlaceholder = nullptr;
Tolva_Audio_Listener Tolva_Audio_System::s_axListeners[Tolva_Audio_System::kiMaxListeners];

Tolva_Sound_Event* Tolva_Sound_Event_Storage::CreateEvent(char const* szName, bool& rbExists, unsigned int uHash)
{
    if (uHash == 0)
        uHash = Tolva_GetHashID(szName ? szName : "");
    if (Tolva_Sound_Event** ppxEvent = s_xEvents.Find(uHash))
    {
        rbExists = true;
        return *ppxEvent;
    }
    rbExists = false;
    Tolva_Sound_Event* pxEvent = new (std::nothrow) Tolva_Sound_Event(uHash);
    if (pxEvent && !s_xEvents.Insert(uHash, pxEvent))
    {
        delete pxEvent;
        return nullptr;
    }
    return pxEvent;
}

Tolva_Sound_Event const* Tolva_Sound_Event_Storage::FindEvent(unsigned int uHash)
{
    Tolva_Sound_Event* const* ppxEvent = s_xEvents.Find(uHash);
    return ppxEvent ? *ppxEvent : nullptr;
}

void Tolva_Sound_Event_Storage::Clear()
{
    for (auto xIt = s_xEvents.Begin(); xIt.IsValid(); xIt.Next())
        delete xIt.GetValue();
    s_xEvents.Clear();
}
