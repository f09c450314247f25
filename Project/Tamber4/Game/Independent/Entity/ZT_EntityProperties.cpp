/*
 * Answers a property read in two passes over the hash. The first switch holds the values that can
 * be given without a local player, the second those that need one, with the null check for the
 * player between them. The three values of the player's client actor take a further step through
 * AnswerFromActor, which works on a snapshot of the actor's state. Each successful path ends in an
 * Answer overload, which sets the result and reports true together, so false means that rxOut was
 * left alone.
 */
#include "Project/Tamber4/Game/Independent/Entity/ZT_EntityProperties.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"

namespace ZT_EntityProperties_Local
{
namespace
{
// The hashes serve as case labels, so two equal values within one switch would not compile.
constexpr unsigned int kuAudioAIInvestigatingDeadBody = 0x144F409Au;
constexpr unsigned int kuAudioAIInvestigatingSound = 0xD0E40C71u;
constexpr unsigned int kuAudioAIAttacking = 0x2E184405u;
constexpr unsigned int kuAudioAISearching = 0xB4A110A5u;
constexpr unsigned int kuSquadTargetFullySeen = 0x2FD8629Cu;
constexpr unsigned int kuActorRelocating = 0x6AFD18FDu;
constexpr unsigned int kuActorDead = 0xF32D60E1u;
constexpr unsigned int kuActorLastKnownPositionState = 0x8FF45387u;
constexpr unsigned int kuAIThreatGeneralState = 0x966A02E1u;
constexpr unsigned int kuAIThreatAlertState = 0xE1C6F0BCu;
constexpr unsigned int kuAIThreatNumAggressive = 0xA79FBC70u;
constexpr unsigned int kuAIThreatNumAlerted = 0xA7A1FACEu;
constexpr unsigned int kuAIThreatNumSuspicious = 0x8B05A12Bu;
constexpr unsigned int kuAIThreatNumInvestigating = 0xA78FFBFCu;
constexpr unsigned int kuAIThreatNumHiding = 0xBCCE5C5Fu;
constexpr unsigned int kuAIThreatNumCanSee = 0xC75FB484u;

// The argument's type picks the overload and with it the type that the reader finds in rxOut. Only
// bool and int are on offer: an unsigned or float argument converts equally well to both and would
// not compile without a cast.
bool Answer(Tolva_Any_Type& rxOut, bool bValue)
{
    rxOut = Tolva_Any_Type(bValue);
    return true;
}

bool Answer(Tolva_Any_Type& rxOut, int iValue)
{
    rxOut = Tolva_Any_Type(iValue);
    return true;
}

// The values of the local player's live client actor; false (nothing set)
// without one.
bool AnswerFromActor(ZT_Player const& rxPlayer, unsigned int uPropertyHash, Tolva_Any_Type& rxOut)
{
    // The snapshot is looked up anew for each read, so no pointer to the actor is kept between
    // reads.
    ZT_ClientEntity_Actor::PropertyState xActor;
    if (!ZT_ClientEntity_Actor::FindLivePropertyState(rxPlayer.GetActorGuid(), xActor))
        return false;
    switch (uPropertyHash)
    {
    case kuActorRelocating:
        // Both conditions must hold, and the threshold itself counts: with a threshold of 0.5, a
        // hearing level of 0.5 answers true and 0.49 false.
        return Answer(rxOut, xActor.bRelocationRequired && xActor.fHearingLevel >= xActor.fRelocationHearingThreshold);
    case kuActorDead: return Answer(rxOut, xActor.fHealth <= 0.0f);
    case kuActorLastKnownPositionState: return Answer(rxOut, static_cast<int>(xActor.ucLastKnownPositionState));
    default: return false;
    }
}
} // namespace
} // namespace ZT_EntityProperties_Local

bool ZT_GetEntityProperty(unsigned int uGuid, unsigned int uPropertyHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const&)
{
    using namespace ZT_EntityProperties_Local;
    if (uGuid != 0)
        return false;
    // May be null; the first switch tests it in each expression that uses it, the second relies on
    // the check between the two.
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    bool const bAttackGoal = ZT_Game_Core::IsAudioAIAttackGoalAssigned();
    bool const bSearching = ZT_Game_Core::IsAudioAISearchingLKP();
    switch (uPropertyHash)
    {
    case kuAudioAIInvestigatingDeadBody: return Answer(rxOut, ZT_Game_Core::IsAudioAIInvestigatingDeadBody());
    case kuAudioAIInvestigatingSound: return Answer(rxOut, ZT_Game_Core::IsAudioAIInvestigatingSound());
    // The player's own threat counts win; the network's audio flags stand in
    // for them without a player (a client hears what the server's AI does).
    case kuAudioAIAttacking:
        // The flags also decide when there is a player whose count is 0. With goal and search
        // flags both set and no counts, this is false and the searching property true. Flags alone
        // never make both true, but counts can: one aggressive and one investigating enemy do.
        return Answer(rxOut, (pxPlayer && pxPlayer->AIThreat_GetNumAggressive() != 0) || (bAttackGoal && !bSearching));
    case kuAudioAISearching:
        return Answer(rxOut, (pxPlayer && pxPlayer->AIThreat_GetNumInvestigating() != 0) || (bAttackGoal && bSearching));
    case kuSquadTargetFullySeen: return Answer(rxOut, ZT_ServerEntity_Squad::IsAnyTargetFullySeen());
    default: break;
    }
    // Everything below dereferences the player. An unknown hash without a player also ends here;
    // with one it reaches the last default.
    if (!pxPlayer)
        return false;
    switch (uPropertyHash)
    {
    case kuActorRelocating:
    case kuActorDead:
    case kuActorLastKnownPositionState: return AnswerFromActor(*pxPlayer, uPropertyHash, rxOut);
    case kuAIThreatGeneralState: return Answer(rxOut, pxPlayer->AIThreat_GetGeneralState());
    case kuAIThreatAlertState: return Answer(rxOut, pxPlayer->AIThreat_GetAlertState());
    case kuAIThreatNumAggressive: return Answer(rxOut, pxPlayer->AIThreat_GetNumAggressive());
    case kuAIThreatNumAlerted: return Answer(rxOut, pxPlayer->AIThreat_GetNumAlerted());
    case kuAIThreatNumSuspicious: return Answer(rxOut, pxPlayer->AIThreat_GetNumSuspicious());
    case kuAIThreatNumInvestigating: return Answer(rxOut, pxPlayer->AIThreat_GetNumInvestigating());
    case kuAIThreatNumHiding: return Answer(rxOut, pxPlayer->AIThreat_GetNumHiding());
    case kuAIThreatNumCanSee: return Answer(rxOut, pxPlayer->AIThreat_GetNumCanSee());
    default: return false;
    }
}
