// Neutral game hooks of cutscene loading: the game makes no cutscene, actor,
// attachment or event of its own, so the engine makes its own kinds.
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Attachment.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

// Without a game: the field of view this game's cameras start with.
TOLVA_NEUTRAL_HOOK float Tolva_Cutscene::Project_GetDefaultInitialFOV() { return 0.8149291f; }
TOLVA_NEUTRAL_HOOK Tolva_Cutscene* Tolva_Cutscene::Project_AllocateCutscene(int, Tolva_String const&) { return nullptr; }
TOLVA_NEUTRAL_HOOK Tolva_Cutscene_Actor* Tolva_Cutscene_Actor::Project_AllocateActor(int, bool, Tolva_Cutscene*) { return nullptr; }
TOLVA_NEUTRAL_HOOK Tolva_Cutscene_Attachment* Tolva_Cutscene_Attachment::Project_AllocateAttachment(Tolva_Cutscene_Actor*, int)
{
    return nullptr;
}
TOLVA_NEUTRAL_HOOK Tolva_Cutscene_Event* Tolva_Cutscene_Event::Project_AllocateEvent(int, Tolva_Cutscene*) { return nullptr; }
