/*
 * Picks the squad mate to follow on activation, then turns the follow state into a speed that
 * starts or stops the walk. The follow state comes from the framework's base class; this code
 * supplies the target, the movement behaviour and the speeds.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FollowActor.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FrameworkForms_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include <vector>

static_assert(sizeof(ZT_Behaviour_BTA_FollowActor) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

bool ZT_Behaviour_BTA_FollowActor::Activate()
{
    // The base result is returned on both paths; a missing mate is reported through Finish, not
    // through the return value.
    bool const bActive = Kovo_Behaviour_BTA_FollowActor::Activate();
    std::vector<ZT_FrameworkForms_Neighbours::Mate> axMates;
    if (ZT_FrameworkForms_Neighbours::Get().GetSquadMates(GetBrain(), axMates))
        for (ZT_FrameworkForms_Neighbours::Mate const& rxMate : axMates)
            if (rxMate.bVIP || rxMate.bOfficer)
            {
                SetGuidToFollow(rxMate.uGuid);
                return bActive;
            }
    Finish(true);
    return bActive;
}

Kovo_Behaviour_Movement* ZT_Behaviour_BTA_FollowActor::GetMovementBehaviour() const { return ZT_FrameworkForms::BrainMovement(GetBrain()); }

float ZT_Behaviour_BTA_FollowActor::SpeedOfState(int iState)
{
    // kfStop is -1, distinct from 0: state 0 stops the walk, while state 1 still starts one at
    // speed 0.
    constexpr float kafSpeeds[] = {kfStop, 0.0f, kfStop, 0.5f, 0.5f};
    return iState >= 0 && iState < 5 ? kafSpeeds[iState] : 0.0f;
}

float ZT_Behaviour_BTA_FollowActor::DetermineMovementSpeed() const { return SpeedOfState(GetState()); }

void ZT_Behaviour_BTA_FollowActor::BeginMovement()
{
    ZT_Behaviour_Movement* const pxMove = static_cast<ZT_Behaviour_Movement*>(GetMovementBehaviour());
    if (!pxMove)
        return;
    float const fSpeed = DetermineMovementSpeed();
    // The exact comparison holds because the constant comes out of the table unchanged. A state
    // outside the table, such as 5, gives 0 and so walks.
    if (fSpeed == kfStop)
    {
        pxMove->StopPathTraversalWithAnim();
        return;
    }
    // Continuous movement: a stop between legs keeps the brain's velocity.
    pxMove->SetKeepVelocityOnStop(true);
    pxMove->SetFollowMode(true);
    pxMove->SetSpeed(fSpeed);
    pxMove->StartPathTraversal();
}
