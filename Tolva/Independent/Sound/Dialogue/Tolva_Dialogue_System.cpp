#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveEvent.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveLine.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <new>

Tolva_Dialogue_ActiveLine* Tolva_Dialogue_System::s_apxActiveLines[kuMaxActiveLines] = {};
Tolva_Dialogue_ActiveEvent* Tolva_Dialogue_System::s_apxActiveEvents[kuMaxActiveEvents] = {};
Tolva_Dialogue_ActiveLine* (*Tolva_Dialogue_System::s_pfnProjectCreateActiveLine)(int) = nullptr;
Tolva_Dialogue_ActiveEvent* (*Tolva_Dialogue_System::s_pfnProjectCreateActiveEvent)(int) = nullptr;

void Tolva_Dialogue_System::Initialise()
{
    // Its messages from the network are taken; playing them is still to be built here.
    static constexpr unsigned short kausMsgIDs[] = {74, 75, 80, 217, 218, 224, 225};
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, kausMsgIDs, &Tolva_Network_MessageTable::Consume);
    for (Tolva_Dialogue_ActiveLine*& rpxLine : s_apxActiveLines)
        rpxLine = nullptr;
    for (Tolva_Dialogue_ActiveEvent*& rpxEvent : s_apxActiveEvents)
        rpxEvent = nullptr;
}

void Tolva_Dialogue_System::Reset()
{
    StopAll(true);
    Tolva_Dialogue_Storage::Reset();
}

void Tolva_Dialogue_System::Shutdown()
{
    Reset();
    Tolva_Dialogue_Storage::Shutdown();
}

int Tolva_Dialogue_System::GetNextActiveLineHandle()
{
    for (int iHandle = 0;; ++iHandle)
    {
        bool bUsed = false;
        for (Tolva_Dialogue_ActiveLine const* pxLine : s_apxActiveLines)
            bUsed = bUsed || (pxLine && pxLine->GetHandle() == iHandle);
        if (!bUsed)
            return iHandle;
    }
}

int Tolva_Dialogue_System::GetNextActiveEventHandle()
{
    for (int iHandle = kiFirstEventHandle;; ++iHandle)
    {
        bool bUsed = false;
        for (Tolva_Dialogue_ActiveEvent const* pxEvent : s_apxActiveEvents)
            bUsed = bUsed || (pxEvent && pxEvent->GetHandle() == iHandle);
        if (!bUsed)
            return iHandle;
    }
}

Tolva_Dialogue_ActiveLine* Tolva_Dialogue_System::AllocateNewActiveLine(bool bTakeSlot)
{
    auto fnMake = [](int iHandle) -> Tolva_Dialogue_ActiveLine* {
        return s_pfnProjectCreateActiveLine ? s_pfnProjectCreateActiveLine(iHandle)
                                            : new (std::nothrow) Tolva_Dialogue_ActiveLine(iHandle);
    };
    if (!bTakeSlot)
        return fnMake(-1);
    for (Tolva_Dialogue_ActiveLine*& rpxSlot : s_apxActiveLines)
    {
        if (rpxSlot)
            continue;
        rpxSlot = fnMake(GetNextActiveLineHandle());
        return rpxSlot;
    }
    return nullptr;
}

Tolva_Dialogue_ActiveEvent* Tolva_Dialogue_System::AllocateNewActiveEvent()
{
    for (Tolva_Dialogue_ActiveEvent*& rpxSlot : s_apxActiveEvents)
    {
        if (rpxSlot)
            continue;
        int const iHandle = GetNextActiveEventHandle();
        rpxSlot = s_pfnProjectCreateActiveEvent ? s_pfnProjectCreateActiveEvent(iHandle)
                                                : new (std::nothrow) Tolva_Dialogue_ActiveEvent(iHandle);
        return rpxSlot;
    }
    return nullptr;
}

unsigned int Tolva_Dialogue_System::GetNumActiveHandles()
{
    unsigned int uCount = 0;
    for (Tolva_Dialogue_ActiveLine const* pxLine : s_apxActiveLines)
        uCount += pxLine != nullptr;
    for (Tolva_Dialogue_ActiveEvent const* pxEvent : s_apxActiveEvents)
        uCount += pxEvent != nullptr;
    return uCount;
}

void Tolva_Dialogue_System::StopAll(bool)
{
    for (Tolva_Dialogue_ActiveEvent*& rpxEvent : s_apxActiveEvents)
    {
        delete rpxEvent;
        rpxEvent = nullptr;
    }
    for (Tolva_Dialogue_ActiveLine*& rpxLine : s_apxActiveLines)
    {
        delete rpxLine;
        rpxLine = nullptr;
    }
}
