/*
 * Walks the server's list of physical objects and prints one console line for each whose brain is
 * a Kovo_Project_Brain, with the brain's remembered target and state pairs joined into one string.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_WorldReport_Knowledge.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <string>

void ZT_WorldReport_PrintKnowledge()
{
    Tolva_ServerEntity_PhysicalObject::s_xList.ForEach([](Tolva_ServerEntity_PhysicalObject const* pxObject) {
        Kovo_Project_Brain const* const pxBrain = dynamic_cast<Kovo_Project_Brain const*>(pxObject->GetBrain());
        // The cast gives null for an object without a brain as well as for another brain type, so
        // neither gets a line.
        if (!pxBrain)
            return;
        ZT_Knowledge_System_Actor const* const pxKnowledge = pxBrain->GetKnowledgeSystem();
        std::string szKnown;
        // Each pair brings its own leading blank: 7 with 2 and 9 with 1 print as "known 7:2 9:1",
        // and with no pairs the line ends at "known".
        for (auto const& [uTarget, uState] : pxBrain->GetKnownLKPStates())
            szKnown += " " + std::to_string(uTarget) + ":" + std::to_string(uState);
        Tolva_CommandConsole::Printf("World: knowledge %u alert %u best %u known%s", pxObject->GetGuid(), pxBrain->GetAlertState(),
                                     pxKnowledge ? pxKnowledge->GetBestGuid() : 999u, szKnown.c_str());
    });
}
