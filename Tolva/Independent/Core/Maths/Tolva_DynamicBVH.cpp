/*
 * Prints the console warning when a tree walk's full stack refuses a push.
 */
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void Tolva_DynamicBVH_ReportStackOverflow()
{
    // The depth does not depend on T, so the int instance serves every tree.
    Tolva_CommandConsole::Printf("Tree walk: deeper than %u levels, the rest of this branch is skipped\n",
                                 Tolva_DynamicBVH<int>::kuStackDepth);
}
