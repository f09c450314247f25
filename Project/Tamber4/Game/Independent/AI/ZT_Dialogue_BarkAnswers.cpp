// The barks the behaviours, knowledge, squads and actors ask for (their
// installable neighbours' defaults): each goes to the dialogue manager, the
// actor's hits and deaths as priority barks, the rest through the
// cooldowns and permissions.
#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_AdvanceOnPosition_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SuspiciousSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CloseCombat_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CombatReaction_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Explosive_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Grenade_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_LocationDefend_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Rescue_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SupportCall_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHands.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadTally.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle_Neighbours.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"

// Forwards bark requests from actors, squads, knowledge and behaviours to the static dialogue
// manager, keeping no state of its own. A caller names a speaker, by reference, guid or brain, and
// a category, and the manager decides whether anything is said. PlayPriorityBark alone takes the
// forced path; the others go through PlayDialogue, where a category on cooldown or a barred
// speaker makes the request end silently. The manager's bool result is dropped, so callers cannot
// tell whether the bark was heard.
void ZT_Actor_Neighbours::PlayPriorityBark(ZT_ServerEntity_Actor& rxActor, int iBark)
{
    // A negative number means no bark. Without this test -1 would become 4294967295 in the cast,
    // which the manager turns down but still counts as a bark asked for.
    if (iBark >= 0)
        ZT_Dialogue_Manager::PlayPriorityBark(static_cast<unsigned int>(iBark), &rxActor);
}

void ZT_Squad_Neighbours::PlayDialogue(unsigned int uCategory, ZT_ServerEntity_Actor& rxActor)
{
    ZT_Dialogue_Manager::PlayDialogue(uCategory, &rxActor);
}

// The listener is the one who speaks. The manager takes the category first, so the two arguments
// change places here; both are unsigned int, and a mix-up would compile and look the category up
// as a guid.
void ZT_Knowledge_HearingNeighbours::PlayBark(unsigned int uListener, unsigned int uCategory)
{
    ZT_Dialogue_Manager::PlayDialogue(uCategory, uListener);
}

void ZT_SquadTally_Neighbours::PlayDialogue(unsigned int uCategory, unsigned int uActorGuid)
{
    ZT_Dialogue_Manager::PlayDialogue(uCategory, uActorGuid);
}

void ZT_SuspiciousSearch_Neighbours::PlayDialogue(unsigned int uCategory, unsigned int uActor)
{
    ZT_Dialogue_Manager::PlayDialogue(uCategory, uActor);
}

void ZT_WeaponHands::PlayBark(unsigned int uOwner, unsigned int uCategory) { ZT_Dialogue_Manager::PlayDialogue(uCategory, uOwner); }

// The speaker is the actor that owns the brain. Cooldowns are kept per category and not per actor,
// so two soldiers asking for the same category through these Bark methods compete, and the second
// stays silent until the cooldown has run out.
void ZT_AdvanceOnPosition_Neighbours::Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory)
{
    ZT_Dialogue_Manager::PlayDialogue(uCategory, rxBrain.GetOwnerGuid());
}

void ZT_CloseCombat_Neighbours::Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory)
{
    ZT_Dialogue_Manager::PlayDialogue(uCategory, rxBrain.GetOwnerGuid());
}

void ZT_CombatReaction_Neighbours::Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory)
{
    ZT_Dialogue_Manager::PlayDialogue(uCategory, rxBrain.GetOwnerGuid());
}

void ZT_Explosive_Neighbours::Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory)
{
    ZT_Dialogue_Manager::PlayDialogue(uCategory, rxBrain.GetOwnerGuid());
}

// A refused bark has no effect on the caller, so the behaviour must not wait for the line to be
// spoken.
void ZT_Grenade_Neighbours::Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory)
{
    ZT_Dialogue_Manager::PlayDialogue(uCategory, rxBrain.GetOwnerGuid());
}

void ZT_LocationDefend_Neighbours::Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory)
{
    ZT_Dialogue_Manager::PlayDialogue(uCategory, rxBrain.GetOwnerGuid());
}

void ZT_Rescue_Neighbours::Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory)
{
    ZT_Dialogue_Manager::PlayDialogue(uCategory, rxBrain.GetOwnerGuid());
}

void ZT_SupportCall_Neighbours::Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory)
{
    ZT_Dialogue_Manager::PlayDialogue(uCategory, rxBrain.GetOwnerGuid());
}

// Takes the guid of the actor who is to speak, since the manager needs a speaker with both a brain
// and a squad.
void ZT_Brain_Vehicle_Neighbours::PlayBark(unsigned int uActorGuid, unsigned int uCategory)
{
    ZT_Dialogue_Manager::PlayDialogue(uCategory, uActorGuid);
}

// The wounded actor is the speaker here, so the bark is lost if that guid no longer finds an
// actor.
void ZT_Rescue_Manager_Neighbours::PlayBark(unsigned int uWounded, unsigned int uCategory)
{
    ZT_Dialogue_Manager::PlayDialogue(uCategory, uWounded);
}
