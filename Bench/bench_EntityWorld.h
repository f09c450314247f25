#pragma once
// A local server for the entity benchmarks: the classified-list pools, the
// entity system and a network whose server handler takes every message,
// made once per process.
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace bench_EntityWorld
{
inline bool AnyMessage(Tolva_Message const*) { return true; }

inline void Ensure()
{
    static bool const s_bMade = [] {
        Tolva_ClassifiedList_System::Initialise();
        Tolva_Entity_System::Initialise();
        Tolva_Network::Initialise(false, true, &AnyMessage, nullptr, 1, 1, 1, nullptr);
        Tolva_Network::SetReadyForMessages(true);
        return true;
    }();
    (void)s_bMade;
}
} // namespace bench_EntityWorld
