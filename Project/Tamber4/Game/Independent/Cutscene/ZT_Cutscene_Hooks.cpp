// The game's cutscene hooks: every cutscene is a ZT_Cutscene, hierarchy
// actors and event kinds 1000 to 1003 are the game's, and cameras start with
// the game's field of view. (Kept apart from the classes so that code using the classes alone
// does not bring the hooks in.)
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_ClientCutscene_Actor_Hierarchy.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event.h"

float Tolva_Cutscene::Project_GetDefaultInitialFOV()
{
    return 0.8149291f;
}

Tolva_Cutscene* Tolva_Cutscene::Project_AllocateCutscene(int, Tolva_String const& rxName)
{
    return new ZT_Cutscene(rxName);
}

Tolva_Cutscene_Actor* Tolva_Cutscene_Actor::Project_AllocateActor(int iKind, bool, Tolva_Cutscene* pxCutscene)
{
    return iKind == KIND_HIERARCHY ? new ZT_ClientCutscene_Actor_Hierarchy(pxCutscene) : nullptr;
}

Tolva_Cutscene_Event* Tolva_Cutscene_Event::Project_AllocateEvent(int iKind, Tolva_Cutscene*)
{
    return ZT_Cutscene_Event::Allocate(iKind);
}
