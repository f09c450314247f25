#pragma once
// Gives a server entity one designer entry per event, each sending the block
// whose index is the event's number, so that a test entity overriding
// SendMessageBlock notes which events were raised by their numbers.
//
//   Tolva_TestNumberedEvents::Set(*this, {10011, 10014});
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <initializer_list>
#include <vector>

namespace Tolva_TestNumberedEvents
{
inline void Set(Tolva_Entity_Server& rxEntity, std::initializer_list<unsigned short> xEvents)
{
    std::vector<Tolva_EventAndMessage> axEntries(xEvents.size());
    unsigned int u = 0;
    for (unsigned short const usEvent : xEvents)
    {
        axEntries[u].usEventID = usEvent;
        axEntries[u++].xBlock.SetIndex(usEvent);
    }
    rxEntity.SetEvents(static_cast<unsigned int>(axEntries.size()), axEntries.data());
}
} // namespace Tolva_TestNumberedEvents
