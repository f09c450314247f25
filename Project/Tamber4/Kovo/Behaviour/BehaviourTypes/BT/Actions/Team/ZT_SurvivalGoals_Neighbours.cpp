// The survival goal assignment's world by default: the built player table,
// goal volumes, actors, squads and their members' brains.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_SurvivalGoals_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ServerEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace
{
// Answers the survival assignment's questions by finding entities by guid at the time of the call
// and copying what they report into plain structs, so a caller keeps values and not entity
// pointers. The list getters empty their output first and then append in table or member order,
// while the setters quietly do nothing when the guid finds no entity. Squad-wide answers come from
// folding one test over the members with ForEachSurvivalMember. The one piece of state held here
// is the installed pointer, which Get() consults each time it is called.
constexpr unsigned int kuSurvivalSniperVolume = 0x72AA4510u;
constexpr unsigned short kusSurvivalCommandPostClass = 0x803F;
constexpr unsigned int kuSurvivalInvestigateEvent = 0xEC1481DFu;
constexpr unsigned int kuSurvivalSecondReactionEvent = 0xE7F68DBAu;
constexpr unsigned char kucSurvivalSniper = 1;
// Used in two ways: GetPlayers needs this stance together with the status bit to call a player
// hidden, while GetEngagedMemberPositions drops a member in this stance whatever its status bits
// are.
constexpr int kiSurvivalIncapacitated = 3;
constexpr unsigned char kucSurvivalHiddenBit = 0x80;

ZT_SurvivalGoals_Neighbours& SurvivalGoalsDefaults()
{
    // Built on the first call and kept until the program ends, so Get() works even when nothing
    // was ever installed.
    static ZT_SurvivalGoals_Neighbours s_xDefaults;
    return s_xDefaults;
}

// Calls the function with each member's actor.
template <typename F>
void ForEachSurvivalMember(ZT_ServerEntity_Squad const& rxSquad, F&& rxCall)
{
    // The count is read once before the loop, so the callback must not add or remove squad
    // members.
    for (unsigned int u = 0, uCount = rxSquad.GetNumMembers(); u < uCount; ++u)
    {
        // Empty slots and members without an actor are skipped, so a callback may run fewer times
        // than GetNumMembers() says, or not at all.
        ZT_SquadMember const* const pxMember = rxSquad.GetMember(u);
        if (ZT_ServerEntity_Actor* const pxActor = pxMember ? pxMember->GetActor() : nullptr)
            rxCall(*pxActor);
    }
}
} // namespace

namespace ZT_SurvivalGoals_Neighbours_Installed
{
namespace
{
// Null means the defaults answer. The named outer namespace keeps this pointer distinct from the
// one of the same name behind ZT_TeamGoals_Neighbours, even if both sources end up in one
// translation unit.
ZT_SurvivalGoals_Neighbours* s_pxInstalledWorld = nullptr;
} // namespace
} // namespace ZT_SurvivalGoals_Neighbours_Installed

// Stores the bare pointer without taking ownership: the object must outlive its installation, and
// the caller has to install null or another object before destroying it.
void ZT_SurvivalGoals_Neighbours::Install(ZT_SurvivalGoals_Neighbours* pxNeighbours) { ZT_SurvivalGoals_Neighbours_Installed::s_pxInstalledWorld = pxNeighbours; }

// The choice is made per call, so a reference kept from before an Install() still leads to the
// earlier object.
ZT_SurvivalGoals_Neighbours& ZT_SurvivalGoals_Neighbours::Get() { return ZT_SurvivalGoals_Neighbours_Installed::s_pxInstalledWorld ? *ZT_SurvivalGoals_Neighbours_Installed::s_pxInstalledWorld : SurvivalGoalsDefaults(); }

// Each player index gives exactly one entry, so an entry's place in the output is the player's
// index. With three players of whom the second has no puppet, the result still has three entries,
// and entry 1 keeps guid 999 and bAlive false.
void ZT_SurvivalGoals_Neighbours::GetPlayers(std::vector<Player>& raxOut) const
{
    raxOut.clear();
    for (unsigned int u = 0; u < Tolva_Network::GetNumberOfPlayers(); ++u)
    {
        Player xPlayer;
        ZT_ServerEntity_PlayerInfo const* const pxInfo =
            ZT_ServerEntity_PlayerInfo::Find(ZT_ServerEntity_PlayerInfo::GetPlayerGuidByIndex(u));
        // Two lookups in a row: the player's info gives the puppet's guid, and that guid gives the
        // actor. Either may fail, which leaves xPlayer at its defaults.
        ZT_ServerEntity_Actor const* const pxActor = pxInfo ? ZT_ServerEntity_Actor::FindActor(pxInfo->GetPuppetGuid()) : nullptr;
        if (pxActor)
        {
            xPlayer.uActorGuid = pxActor->GetGuid();
            xPlayer.bAlive = pxActor->GetHealth() > 0.0f;
            // Both conditions must hold. In stance 3, status bits 0x81 give 0x81 & 0x80 = 0x80 and
            // so hidden, while 0x01 gives 0 and so not hidden.
            xPlayer.bHidden = pxActor->GetCurrentStance() == kiSurvivalIncapacitated &&
                              (pxActor->GetStatusBits() & kucSurvivalHiddenBit) != 0;
            xPlayer.xPosition = pxActor->GetPosition();
        }
        // Stands outside the actor test on purpose of the index rule: skipping a player here would
        // shift all later entries.
        raxOut.push_back(xPlayer);
    }
}

// Inactive and occupied volumes are listed too, so a caller that wants only usable ones must check
// the flags itself.
void ZT_SurvivalGoals_Neighbours::GetVolumes(std::vector<Volume>& raxOut) const
{
    raxOut.clear();
    ZT_ServerEntity_GoalVolume::GetList().ForEach([&](ZT_ServerEntity_GoalVolume* pxVolume) {
        Volume xVolume;
        xVolume.uGuid = pxVolume->GetGuid();
        xVolume.bActive = pxVolume->IsEntityActive();
        xVolume.bOccupied = pxVolume->IsOccupied();
        // The sniper flag comes from the blueprint and the command post flag from the entity
        // class, so the two are tested independently of each other.
        xVolume.bSniper = pxVolume->GetBlueprintHash() == kuSurvivalSniperVolume;
        xVolume.bCommandPost = pxVolume->GetClassID() == kusSurvivalCommandPostClass;
        xVolume.xPosition = pxVolume->GetShape().GetPosition();
        raxOut.push_back(xVolume);
    });
}

bool ZT_SurvivalGoals_Neighbours::VolumeContains(unsigned int uVolumeGuid, Tolva_Vector_3 const& rxAt) const
{
    ZT_ServerEntity_GoalVolume const* const pxVolume = ZT_ServerEntity_GoalVolume::GetList().FindEntity(uVolumeGuid, true);
    // False means either that the point lies outside or that no goal volume has this guid; the
    // caller cannot tell which.
    return pxVolume && pxVolume->Contains(rxAt);
}

void ZT_SurvivalGoals_Neighbours::SetVolumeOccupied(unsigned int uVolumeGuid, bool bOccupied)
{
    if (ZT_ServerEntity_GoalVolume* const pxVolume = ZT_ServerEntity_GoalVolume::GetList().FindEntity(uVolumeGuid, true))
        pxVolume->SetOccupied(bOccupied);
}

// A dead actor still returns true with its position, so existence and life must be checked
// separately. On false neither output is written, and the caller's old values remain.
bool ZT_SurvivalGoals_Neighbours::GetActor(unsigned int uActorGuid, Tolva_Vector_3& rxPosition, bool& rbAlive) const
{
    ZT_ServerEntity_Actor const* const pxActor = uActorGuid == kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(uActorGuid);
    if (!pxActor)
        return false;
    rxPosition = pxActor->GetPosition();
    rbAlive = pxActor->GetHealth() > 0.0f;
    return true;
}

// Starts from the struct's defaults and folds the members in: bInCombat starts true and is and-ed,
// the other flags start false and are or-ed. An unknown squad, or one in which no member has a
// brain, therefore reports bInCombat true. Health is not tested here, unlike in
// GetEngagedMemberPositions.
void ZT_SurvivalGoals_Neighbours::GetSquadState(unsigned int uSquadGuid, SquadState& rxOut) const
{
    rxOut = SquadState();
    ZT_ServerEntity_Squad const* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid);
    if (!pxSquad)
        return;
    rxOut.uShadowTarget = pxSquad->GetShadowTargetGuid();
    rxOut.uSurvivalTarget = pxSquad->GetSurvivalTargetGuid();
    rxOut.uCapturePoint = pxSquad->GetCapturedCommandPostGuid();
    rxOut.xSurvivalSearchPosition = pxSquad->GetSurvivalSearchPosition();
    Kovo_Project_BrainNeighbours const& rxBrains = Kovo_Project_BrainNeighbours::Get();
    ForEachSurvivalMember(*pxSquad, [&](ZT_ServerEntity_Actor& rxActor) {
        // Comes before the brain test, so a member without a brain still counts as the squad's
        // sniper.
        rxOut.bSniper = rxOut.bSniper || rxActor.GetEnemyType() == kucSurvivalSniper;
        Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain();
        // Leaves only the lambda; the loop goes on with the next member.
        if (!pxBrain)
            return;
        unsigned int const uActor = rxActor.GetGuid();
        // One member out of combat settles it: true, true, false gives false, and the members
        // after that are no longer asked.
        rxOut.bInCombat = rxOut.bInCombat && pxBrain->IsInCombat(pxBrain->GetBestThreatGuid(false));
        rxOut.bReacting = rxOut.bReacting || rxBrains.IsRunningReactionOfEvent(uActor, kuSurvivalInvestigateEvent) ||
                          rxBrains.IsRunningReactionOfEvent(uActor, kuSurvivalSecondReactionEvent);
        ZT_Behaviour_Movement const* const pxMovement = pxBrain->GetMovementBehaviour();
        rxOut.bMoving = rxOut.bMoving || (pxMovement && pxMovement->GetTraversalState() == 1);
    });
}

void ZT_SurvivalGoals_Neighbours::SetShadowTarget(unsigned int uSquadGuid, unsigned int uTarget)
{
    if (ZT_ServerEntity_Squad* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid))
        pxSquad->SetShadowTargetGuid(uTarget);
}

void ZT_SurvivalGoals_Neighbours::SetSurvivalTarget(unsigned int uSquadGuid, unsigned int uTarget)
{
    if (ZT_ServerEntity_Squad* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid))
        pxSquad->SetSurvivalTargetGuid(uTarget);
}

// Writes through the squad only; the post's side of the pairing is set separately with
// SetCommandPostSquad.
void ZT_SurvivalGoals_Neighbours::SetCapturePoint(unsigned int uSquadGuid, unsigned int uPost)
{
    if (ZT_ServerEntity_Squad* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid))
        pxSquad->SetCapturedCommandPostGuid(uPost);
}

void ZT_SurvivalGoals_Neighbours::SetSurvivalSearchPosition(unsigned int uSquadGuid, Tolva_Vector_3 const& rxAt)
{
    if (ZT_ServerEntity_Squad* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid))
        pxSquad->SetSurvivalSearchPosition(rxAt);
}

void ZT_SurvivalGoals_Neighbours::FreeCapturePoint(unsigned int uSquadGuid)
{
    if (ZT_ServerEntity_Squad* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid))
        pxSquad->FreeUpCatpurePoint();
}

// Runs two folds at once: all members with a brain must be at cover, but a single member inside
// the volume is enough. If two members are at cover outside and a third without a brain stands
// inside, the answer is true. A squad without actors gives false, because bAnyInside is never set.
bool ZT_SurvivalGoals_Neighbours::IsSquadInsideVolumeAndAtCover(unsigned int uSquadGuid, unsigned int uVolumeGuid) const
{
    ZT_ServerEntity_Squad const* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid);
    if (!pxSquad)
        return false;
    bool bAllAtCover = true, bAnyInside = false;
    ForEachSurvivalMember(*pxSquad, [&](ZT_ServerEntity_Actor& rxActor) {
        if (Kovo_Project_Brain const* const pxBrain = rxActor.GetProjectBrain())
            bAllAtCover = bAllAtCover && pxBrain->GetCoverPeekHelper().IsAtCoverpoint();
        // Looks the volume up by guid again until one member is found inside. An unknown volume
        // fails for each member, so the whole answer is false.
        bAnyInside = bAnyInside || VolumeContains(uVolumeGuid, rxActor.GetPosition());
    });
    return bAllAtCover && bAnyInside;
}

void ZT_SurvivalGoals_Neighbours::GetEngagedMemberPositions(unsigned int uSquadGuid, std::vector<Tolva_Vector_3>& raxOut) const
{
    // Cleared before the squad lookup, so an unknown squad yields an empty list and not the
    // positions of an earlier call.
    raxOut.clear();
    ZT_ServerEntity_Squad const* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquadGuid);
    if (!pxSquad)
        return;
    ForEachSurvivalMember(*pxSquad, [&](ZT_ServerEntity_Actor& rxActor) {
        Kovo_Project_Brain const* const pxBrain = rxActor.GetProjectBrain();
        // The null test on the brain must stay first, as the threat test at the end of the
        // condition calls through it.
        if (pxBrain && rxActor.GetHealth() > 0.0f && rxActor.GetCurrentStance() != kiSurvivalIncapacitated &&
            pxBrain->GetBestThreatGuid(false) != kuNoGuid)
            raxOut.push_back(rxActor.GetPosition());
    });
}

void ZT_SurvivalGoals_Neighbours::GetCommandPosts(std::vector<CommandPost>& raxOut) const
{
    raxOut.clear();
    ZT_ServerEntity_CommandPostVolume::GetList().ForEach([&](ZT_ServerEntity_CommandPostVolume* pxPost) {
        CommandPost xPost;
        xPost.uGuid = pxPost->GetGuid();
        xPost.bActive = pxPost->IsEntityActive();
        xPost.uState = static_cast<unsigned int>(pxPost->GetState());
        xPost.uAssignedSquad = pxPost->GetAssignedSquad();
        xPost.uPresentSquad = pxPost->GetSquadInside();
        xPost.xPosition = pxPost->GetShape().GetPosition();
        raxOut.push_back(xPost);
    });
}

void ZT_SurvivalGoals_Neighbours::SetCommandPostSquad(unsigned int uPost, unsigned int uSquad)
{
    if (ZT_ServerEntity_CommandPostVolume* const pxPost = ZT_ServerEntity_CommandPostVolume::Find(uPost))
        pxPost->SetAssignedSquad(uSquad);
}

unsigned int ZT_SurvivalGoals_Neighbours::GetCommandPostState(unsigned int uVolumeGuid) const
{
    ZT_ServerEntity_CommandPostVolume const* const pxPost = ZT_ServerEntity_CommandPostVolume::Find(uVolumeGuid);
    // A caller cannot tell this 0 from a post whose own state has the value 0.
    return pxPost ? static_cast<unsigned int>(pxPost->GetState()) : 0u;
}

void ZT_SurvivalGoals_Neighbours::DeescalateToHide(unsigned int uThreat)
{
    // Opened before the lookup and held until the function returns, so the record is both found
    // and changed within the scope.
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    if (ZT_Knowledge_Vision* const pxVision = uThreat == kuNoGuid ? nullptr : ZT_Knowledge_Vision::Find(uThreat))
        pxVision->GetRelocationData().DeescalateToHide();
}
