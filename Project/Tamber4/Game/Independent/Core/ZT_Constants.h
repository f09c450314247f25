#pragma once
// Tuning constants of the game that several systems read.
//
// Threads: any (constants).

// Seconds an actor waits after a pickup before it may pick up again.
constexpr float ZT_ClientEntity_Actor_PickupDelayTime() { return 0.1f; }
// The factor applied to an actor's velocity when it becomes a ragdoll.
constexpr float ZT_Vertebrate_AnimationHandler_VelocityMultiplier() { return 0.3f; }
// Upper horizontal speed limits (metres per second) of the idle, slow and
// medium movement bands; faster is the fast band.
constexpr float ZT_Move_MaxIdleSpeed() { return 1.25f; }
constexpr float ZT_Move_MaxSlowSpeed() { return 2.0f; }
constexpr float ZT_Move_MaxMediumSpeed() { return 6.0f; }
// The game's normal physics gravity scalar (the physics system's tuning
// value, which it starts with and returns to).
constexpr float Tolva_Physics_System_GravityScalar() { return 10.0f; }
