// What the dialogue manager reads of and asks of other systems (the
// installable neighbours' defaults: the built entities and systems), and the
// squads' bark handlers' questions that the manager answers.
#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadBarkHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_ConversationVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Dialogue/Tolva_ServerEntity_DialogueGraph.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_Playback.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

namespace ZT_DialogueNeighbours_Local
{
// All eight bits except bit 3 (0x08) are set. ResolveMeetingPosition passes it on when it looks
// for an unoccupied spot.
constexpr unsigned char kucLockCategoryMask = 0xF7;

// Null both for an unknown guid and for an actor without a brain, so callers need only one check.
static Kovo_Project_Brain* BrainOf(unsigned int uActorGuid)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    return pxActor ? pxActor->GetProjectBrain() : nullptr;
}

// Null both for an unknown guid and for an actor whose squad is not found.
static ZT_ServerEntity_Squad* SquadOf(unsigned int uActorGuid)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    return pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
}

} // namespace ZT_DialogueNeighbours_Local

namespace DialogueNeighboursLocal = ZT_DialogueNeighbours_Local;

// Only the pointer is stored, and nothing here deletes it, so the object has to live for as long
// as it is installed. Null brings back the default.
void ZT_Dialogue_Neighbours::Install(ZT_Dialogue_Neighbours* pxNeighbours) { s_pxCurrent = pxNeighbours; }

// The default is a function-local static, built on the first call. The installed object is looked
// up anew on each call, so a change by Install takes effect at the next Get.
ZT_Dialogue_Neighbours& ZT_Dialogue_Neighbours::Get()
{
    static ZT_Dialogue_Neighbours s_xDefault;
    return s_pxCurrent ? *s_pxCurrent : s_xDefault;
}

// Copies what the manager needs to know about an actor into a plain record. The values are those
// at the time of the call and do not follow the actor, which is why the manager asks again on each
// update. False leaves rxSpeaker as it was.
bool ZT_Dialogue_Neighbours::FindActor(unsigned int uGuid, Speaker& rxSpeaker) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    // Clears what an earlier actor may have left in the record. Without it, an actor with no
    // blueprint or brain would keep the previous one's voice, role or combat state.
    rxSpeaker = Speaker();
    rxSpeaker.xPosition = pxActor->GetPosition();
    rxSpeaker.fHealth = pxActor->GetHealth();
    rxSpeaker.iStance = pxActor->GetCurrentStance();
    rxSpeaker.iEnemyType = pxActor->GetEnemyType();
    rxSpeaker.uNationality = pxActor->GetNationality();
    rxSpeaker.bHasSquad = ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) != nullptr;
    if (Tolva_Blueprint const* const pxBlueprint = pxActor->GetBlueprint())
        rxSpeaker.uConversationVoice = pxBlueprint->GetParameterAsHash(ZT_Dialogue_Manager::kuParamActorConversationVoice, 0);
    // The fields below stay at their defaults for an actor without a brain; bHasBrain tells such
    // an actor from one whose values happen to equal them.
    if (Kovo_Project_Brain const* const pxBrain = pxActor->GetProjectBrain())
    {
        rxSpeaker.bHasBrain = true;
        rxSpeaker.bInCombat = pxBrain->IsInCombat(ZT_Dialogue_Manager::kuNoGuid);
        // Can be true only together with bInCombat, because the brain is not asked otherwise.
        rxSpeaker.bLastAIInCombat = rxSpeaker.bInCombat && pxBrain->IsLastAIInCombat();
        rxSpeaker.uConversationRole = pxBrain->GetConversationRole();
        rxSpeaker.uVoice = pxBrain->GetVoice();
        rxSpeaker.fVoiceTime = pxBrain->GetVoiceTime();
    }
    return true;
}

// The bark goes through the squad's handler, so an actor without a squad plays nothing and gets
// false. Otherwise the handler's own answer is returned.
bool ZT_Dialogue_Neighbours::PlaySquadBark(unsigned int uCategory, unsigned int uActorGuid)
{
    ZT_ServerEntity_Squad* const pxSquad = DialogueNeighboursLocal::SquadOf(uActorGuid);
    return pxSquad && pxSquad->GetBarkHandler().PlayBark(uCategory, uActorGuid, true);
}

bool ZT_Dialogue_Neighbours::PlaySquadDialogue(unsigned int uCategory, unsigned int uActorGuid)
{
    ZT_ServerEntity_Squad* const pxSquad = DialogueNeighboursLocal::SquadOf(uActorGuid);
    return pxSquad && pxSquad->GetBarkHandler().PlayDialogue(uCategory, uActorGuid, true);
}

// bForce is passed straight to the actor: conversation lines come with false, lines from the bark
// handlers with true. An unknown guid does nothing.
void ZT_Dialogue_Neighbours::PlayLine(unsigned int uActorGuid, unsigned int uLineHash, bool bForce)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid))
        pxActor->PlayDialogue(uLineHash, bForce);
}

bool ZT_Dialogue_Neighbours::IsPlayingDialogue(unsigned int uActorGuid) const
{
    // Speech can come from two systems, and either one counts. If one were left out,
    // UpdateConversationLines could take a line for finished while the other was still playing it.
    return Tolva_Dialogue_System::IsGuidCurrentlyPlayingDialogue(uActorGuid, nullptr) ||
           Tolva_PhysicalObject_Playback::Get().IsAnyLinePlayingFor(uActorGuid);
}

void ZT_Dialogue_Neighbours::SetBrainVoice(unsigned int uActorGuid, unsigned int uVoice)
{
    if (Kovo_Project_Brain* const pxBrain = DialogueNeighboursLocal::BrainOf(uActorGuid))
        pxBrain->SetVoice(uVoice);
}

bool ZT_Dialogue_Neighbours::IsCutsceneControllingCamera() const { return Tolva_Render::GetNumCutscenesControllingCamera() != 0; }

// Visits the whole list, but once a graph is found executing the others are no longer asked. An
// empty list gives false.
bool ZT_Dialogue_Neighbours::AreAnyDialogueGraphsExecuting() const
{
    bool bExecuting = false;
    Tolva_ServerEntity_DialogueGraph::s_xList.ForEach([&](Tolva_ServerEntity_DialogueGraph* pxGraph) {
        bExecuting = bExecuting || pxGraph->IsExecuting();
    });
    return bExecuting;
}

bool ZT_Dialogue_Neighbours::IsPlayerInInitialLevelArea() const { return ZT_Actor_HUDHandler::IsPlayerInInitialLevelArea(); }

// While this is true, ZT_Dialogue_Manager::Update keeps the conversation cooldown at its full
// length.
bool ZT_Dialogue_Neighbours::DoesAnyPlayerHaveLKP() const { return ZT_Knowledge_RelocationData::GetAnyPlayerHasLKP(); }

float ZT_Dialogue_Neighbours::GetLocalScaledTime() const { return Tolva_Timers::GetLocalScaledTime(); }

unsigned int ZT_Dialogue_Neighbours::GetMissionHash() const { return ZT_Settings::GetBaseMissionHashID(); }

// Looks up a volume by the first position alone and then tests whether that same volume is live
// and holds the second. With only one soldier inside, the answer is false, so FindConversation
// treats the pair as standing outside and picks from the general conversations. ruConversation is
// written on success only, so the caller must set it beforehand.
bool ZT_Dialogue_Neighbours::FindConversationVolume(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB,
                                                    unsigned int& ruConversation) const
{
    ZT_ServerEntity_ConversationVolume const* const pxVolume =
        ZT_ServerEntity_ConversationVolume::GetVolumeThatContainsPosition(rxA, ZT_Dialogue_Manager::kuNoGuid);
    if (!pxVolume || !pxVolume->IsLiveAndHolds(rxB))
        return false;
    ruConversation = pxVolume->GetBlueprintHash();
    return true;
}

// EndCurrentConversation calls this for volume-only conversations, with the same hash that
// FindConversationVolume is matched against.
void ZT_Dialogue_Neighbours::TriggerConversationEnd(unsigned int uConversationHash)
{
    ZT_ServerEntity_ConversationVolume::TriggerConversationEnd(uConversationHash);
}

// Turns the midpoint between two soldiers into a place to meet. It works on a copy, so a step that
// changes nothing hands its input on.
Tolva_Vector_3 ZT_Dialogue_Neighbours::ResolveMeetingPosition(Tolva_Vector_3 const& rxMidpoint) const
{
    Tolva_Vector_3 xPosition = rxMidpoint;
    Tolva_AI_Navigation_System::ResolveToValidPosition(xPosition, ZT_Navigation_System::GetTestParams(), 0xFFFFu);
    // Has to come second, since it starts from the position the navigation step has found. The
    // other way round, navigation could shift the point again after the check for occupied spots.
    ZT_LockSpace::ResolveToUnoccupiedPosition(xPosition, ZT_Dialogue_Manager::kuNoGuid, DialogueNeighboursLocal::kucLockCategoryMask);
    return xPosition;
}

// The generator is shared, so each call also moves the sequence on for its other users.
unsigned int ZT_Dialogue_Neighbours::NextRandom() { return Tolva_Random::s_xSharedGenerator.Step(); }

// -- what the bark handlers ask of the manager -------------------------------------------

ZT_CallResponseScript* ZT_SquadBark_Neighbours::FindCallResponseScript(unsigned int uComboHash, unsigned int uCategory) const
{
    return ZT_Dialogue_Manager::FindCallResponseScript(uComboHash, uCategory);
}

unsigned int ZT_SquadBark_Neighbours::GetBarkLine(unsigned int uVoice, unsigned int uCategory) const
{
    return ZT_Dialogue_Manager::GetBarkLine(uVoice, uCategory);
}

// A negative voice is refused before the cast, which would turn -1 into 4294967295. The call then
// returns false without reaching the manager.
bool ZT_SquadBark_Neighbours::SwapVoice(unsigned int uActorGuid, int iVoice)
{
    return iVoice >= 0 && ZT_Dialogue_Manager::SwapVoice(uActorGuid, static_cast<unsigned int>(iVoice), false);
}

unsigned int ZT_SquadBark_Neighbours::ChooseRandomVoice(unsigned int uAITypeHash, unsigned int uNationality)
{
    return ZT_Dialogue_Manager::ChooseRandomVoice(uAITypeHash, uNationality);
}

// Goes through Get(), so an installed neighbours object receives the call in place of the default
// one.
void ZT_SquadBark_Neighbours::SetVoice(unsigned int uActorGuid, unsigned int uVoice)
{
    ZT_Dialogue_Neighbours::Get().SetBrainVoice(uActorGuid, uVoice);
}

// Forced, unlike the lines of a conversation, which UpdateConversationLines plays with false.
void ZT_SquadBark_Neighbours::PlayLine(unsigned int uActorGuid, unsigned int uLine)
{
    ZT_Dialogue_Neighbours::Get().PlayLine(uActorGuid, uLine, true);
}

// Fills in only what it can find. An unknown guid leaves rxActor as it was, and an actor without a
// brain gets only his nationality, so the caller has to start from sensible values.
void ZT_SquadBark_Neighbours::FillSpeakerFacts(unsigned int uActorGuid, Actor& rxActor) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    if (!pxActor)
        return;
    rxActor.uNationality = pxActor->GetNationality();
    // The brain holds the soldier's type (its blueprint's enemy-type name).
    if (Kovo_Project_Brain const* const pxBrain = pxActor->GetProjectBrain())
    {
        rxActor.uAITypeHash = pxBrain->GetNodeMatchingHash();
        rxActor.uVoice = pxBrain->GetVoice();
    }
}
