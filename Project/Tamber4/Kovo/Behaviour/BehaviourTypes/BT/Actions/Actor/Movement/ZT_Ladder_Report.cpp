/*
 * Reads the counters that the ladder, hook and flinch traversers keep and prints one console line
 * for each kind. A kind whose start count is zero prints nothing.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Ladder_Report.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_EnvHook.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Flinch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Ladder.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void ZT_Ladder_Report::Print()
{
    // Each start count is read once, so the value tested against zero is also the value printed,
    // even if a worker adds to the counter in between.
    unsigned int const uStarts = ZT_LinkTraverser_Ladder::GetNumStarts();
    if (uStarts != 0)
        Tolva_CommandConsole::Printf("Ladders: %u started, %u climbed", uStarts, ZT_LinkTraverser_Ladder::GetNumClimbs());
    unsigned int const uHooks = ZT_LinkTraverser_EnvHook::GetNumStarts();
    if (uHooks != 0)
        Tolva_CommandConsole::Printf("Hooks: %u started, %u passed", uHooks, ZT_LinkTraverser_EnvHook::GetNumPassed());
    unsigned int const uFlinches = ZT_LinkTraverser_Flinch::GetNumStarts();
    if (uFlinches != 0)
        Tolva_CommandConsole::Printf("Flinches: %u started", uFlinches);
}
