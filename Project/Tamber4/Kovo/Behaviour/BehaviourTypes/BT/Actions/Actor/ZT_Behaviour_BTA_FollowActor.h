#pragma once
// ZT_Behaviour_BTA_FollowActor (type 102): the game's follow-actor, the
// framework's action (Kovo_Behaviour_BTA_FollowActor) following the first
// squad mate (in squad order, with an actor brain) who is a VIP or an
// officer, on the actor brain's one movement behaviour. Without a squad or
// such a mate it fails as it activates. Its speeds by follow state 0 to 4
// are stop, 0, stop, 0.5 and 0.5 (any other state 0); a stop ends the walk
// with its stop animation, any other speed walks in follow mode.
//
// Runtime record: the framework's.
//
// Threads: the main thread (as the framework's).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_FollowActor.h"

class ZT_Behaviour_BTA_FollowActor final : public Kovo_Behaviour_BTA_FollowActor
{
public:
    static constexpr float kfStop = -1.0f;

    explicit ZT_Behaviour_BTA_FollowActor(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_FollowActor(rxBrain) {}

    bool Activate() override;
    // The actor brain's movement behaviour (null under another brain).
    Kovo_Behaviour_Movement* GetMovementBehaviour() const override;
    Kovo_Behaviour_Movement* CreateMovementBehaviour() override { return GetMovementBehaviour(); }
    void BeginMovement() override;
    float DetermineMovementSpeed() const override;
    // The speed of a follow state.
    static float SpeedOfState(int iState);
};
