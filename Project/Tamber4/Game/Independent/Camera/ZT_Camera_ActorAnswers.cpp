// ZT_Camera_Neighbours' actor state from the client actor: what the
// third-person, first-person and aiming cameras read of stance, cover and
// emerging, the movement shake's test for a sequence on the actor, and the
// lobby name of the player owning an actor.
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

// Gathers the actor's answers into one value, so a camera works from a single snapshot instead of
// asking the actor again halfway through its update.
ZT_Camera_Neighbours::ActorState ZT_Camera_Neighbours::GetActorState(ZT_ClientEntity_Actor const& rxActor)
{
    using Actor = ZT_ClientEntity_Actor;
    // Limits the state flags to the three emerge bits, so other states of the actor don't reach
    // the cameras through uCoverMovementFlags.
    constexpr unsigned int kuCoverMovementMask = Actor::kuStateEmergeLeft | Actor::kuStateEmergeRight | Actor::kuStateEmerged;
    constexpr unsigned int kuPostureMask = 0x3u;
    ActorState xState;
    xState.uPreviousStance = rxActor.GetPreviousStance();
    xState.fTimeInStance = rxActor.GetStanceTimer();
    xState.bEmergedFromCover = rxActor.HasEmergedFromCover();
    xState.bEmergePossible = rxActor.IsEmergePossibleLeft();
    xState.bSecondEmerge = rxActor.IsEmergePossibleRight();
    xState.bEmergeMoveAllowed = true;
    // The room test runs only for a prone actor; in any other stance the answer is true without
    // asking.
    xState.bCanCrouchFromStance = rxActor.GetStance() != static_cast<unsigned int>(ZT_ACTORSTANCE_PRONE) ||
                                  ZT_ClientActor_MessageNeighbours::Get().CanDoProneToCrouchOrStand(rxActor, false);
    // Keeps the two lowest role bits, giving a code from 0 to 3.
    xState.uPostureCode = rxActor.GetRoleFlags() & kuPostureMask;
    xState.uCoverMovementFlags = rxActor.GetStateFlags() & kuCoverMovementMask;
    xState.bEmergingFromCover = rxActor.IsEmergingFromCover();
    return xState;
}

bool ZT_Camera_Neighbours::IsSequenceActive(ZT_ClientEntity_Actor const& rxActor) { return rxActor.IsSequenceActive(); }

// Writes the name as UTF-8, cut to fit uBytes and closed with a zero. On false the buffer is left
// untouched, so the caller must not read it.
bool ZT_Camera_Neighbours::GetLobbyName(ZT_ClientEntity_Actor const& rxActor, char* pcOut, unsigned int uBytes)
{
    ZT_Settings_Neighbours::LobbyPlayer xPlayer;
    if (!pcOut || uBytes == 0 || !ZT_Settings::Neighbours().FindLobbyPlayer(rxActor.GetPlayerInfoGuid(), xPlayer))
        return false;
    unsigned int uAt = 0;
    // The size bound comes first because a name that fills the array has no terminating zero to
    // stop at.
    for (unsigned int u = 0; u < sizeof(xPlayer.awcName) / sizeof(xPlayer.awcName[0]) && xPlayer.awcName[u]; ++u)
    {
        unsigned int uCode = static_cast<unsigned int>(xPlayer.awcName[u]);
        // Surrogate values and codes past the Unicode range have no valid UTF-8 form, so each
        // becomes a question mark.
        if (uCode > 0x10FFFFu || (uCode >= 0xD800u && uCode <= 0xDFFFu))
            uCode = '?';
        unsigned char aucUnits[4];
        unsigned int uUnits = 0;
        if (uCode < 0x80u)
            aucUnits[uUnits++] = static_cast<unsigned char>(uCode);
        else
        {
            // Number of bytes after the lead byte. Code 0x20AC has two: the lead is 0xE0 | 0x2 =
            // 0xE2, then the loop adds 0x82 and 0xAC, six bits at a time from the top.
            unsigned int const uTrail = uCode < 0x800u ? 1u : (uCode < 0x10000u ? 2u : 3u);
            static constexpr unsigned char kaucLead[4] = {0x00u, 0xC0u, 0xE0u, 0xF0u};
            aucUnits[uUnits++] = static_cast<unsigned char>(kaucLead[uTrail] | (uCode >> (6u * uTrail)));
            for (unsigned int t = uTrail; t-- > 0;)
                aucUnits[uUnits++] = static_cast<unsigned char>(0x80u | ((uCode >> (6u * t)) & 0x3Fu));
        }
        // Stops before a character that would not fit whole together with the final zero. With
        // uBytes 4 and two bytes written, a two-byte character is dropped, since 2 + 2 >= 4. This
        // also keeps uAt below uBytes for the terminator.
        if (uAt + uUnits >= uBytes)
            break;
        for (unsigned int k = 0; k < uUnits; ++k)
            pcOut[uAt++] = static_cast<char>(aucUnits[k]);
    }
    pcOut[uAt] = '\0';
    return true;
}
