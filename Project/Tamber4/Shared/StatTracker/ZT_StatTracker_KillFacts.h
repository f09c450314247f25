#pragma once
// What a kill record needs to know about a kill's victim, killer and
// attacker, gathered by the actor, vehicle, lobby and game-mode layers
// (ZT_StatTracker_Neighbours::GetKillFacts) and read by
// ZT_StatTracker::RecordKill. 999 is "no entity" for every guid.
//
// Threads: main thread.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"

#include <vector>

struct ZT_StatTracker_KillFacts
{
    // How near a victim counts as near an objective (a snuff box, a zone, a
    // dropped flag, a command post).
    static constexpr float kfNearObjectiveDistance = 15.0f;

    // A teammate of the attacker (not the victim) and what he did to it.
    struct Teammate
    {
        unsigned int m_uPlayerGuid = 999;
        bool m_bLocal = false;
        bool m_bTaggedVictim = false; // tagged it, not by a shot tag
        float m_fDamageToVictim = 0.0f;
    };
    // A survival command-post volume of the level.
    struct CommandPost
    {
        bool m_bActive = false;
        unsigned char m_ucState = 0;
        bool m_bAttackerInside = false;
        float m_fVictimDistance = 0.0f;
        bool m_bVictimInAssignedSquad = false;
    };

    // -- The victim ------------------------------------------------------------
    ZT_StatTracker_Neighbours::ActorFacts m_xVictim;
    bool m_bVictimHasLobbyPlayer = false;
    unsigned int m_uVictimLobbyPlayer = 999; // its lobby identifier (and block key)
    unsigned int m_uVictimTeam = 0;
    unsigned int m_uVictimPlayerInfo = 999;
    unsigned char m_ucVictimMovementState = 0;
    unsigned char m_ucVictimSecondaryState = 0;
    unsigned char m_ucVictimState = 0;
    bool m_bVictimStateFlag16 = false;
    bool m_bVictimInTakedown = false;
    bool m_bVictimIsLeader = false;
    unsigned char m_ucVictimStance = 0;
    bool m_bVictimIncapacitated = false;
    unsigned char m_ucEnemyType = 0;
    bool m_bVictimVariant = false;
    float m_fVictimHeight = 0.0f; // the world's vertical axis, growing downwards
    bool m_bVictimInVehicleSeat = false; // seat-state bits clear and sitting in a vehicle
    bool m_bVictimVehicleDriverFlag = false;
    bool m_bTargetFocusComplete = false; // the local player's focus on the victim
    bool m_bVictimTagged = false;        // not by a shot tag
    unsigned char m_ucInvestigationKind = 0;
    float m_fInvestigationAge = 0.0f;
    unsigned int m_uInvestigationSubState = 0;
    bool m_bVictimInMidAirSequence = false; // its client actor plays 0x3FABD716
    bool m_bVictimIsEnemyVIP = false;       // elimination
    bool m_bVictimMultiplierActorFlag = false;
    bool m_bVictimInSnuffBoxState1 = false;
    bool m_bSnuffBoxOfAttackerTeam = false;
    float m_fSnuffBoxDistance = 0.0f;
    bool m_bVictimNearAttackerZone = false; // in or near a zone the attacker's team holds
    // The first dropped flag pickup near the victim: none, the attacker
    // team's, the other team's.
    int m_iNearFlag = 0;

    // A vehicle victim: its facts, whether it counts for score, its enemy
    // type, and whether the crew seat of a passenger kill is alive and
    // counted.
    bool m_bVictimIsVehicle = false;
    ZT_StatTracker_Neighbours::VehicleFacts m_xVehicle;
    bool m_bVehicleCountsForScore = false;
    unsigned char m_ucVehicleEnemyType = 0;
    bool m_bSeatAliveAndCounted = false;

    // -- The killer and the attacker ---------------------------------------------
    unsigned int m_uKillerGuid = 999;
    bool m_bKillerHasLobbyPlayer = false;
    unsigned int m_uKillerTeam = 0;
    unsigned int m_uAttackerGuid = 999;
    unsigned int m_uAttackerPlayerInfo = 999;
    bool m_bAttackerInTakedown = false;
    float m_fAttackerHealth = 0.0f;
    float m_fAttackerHeight = 0.0f;
    unsigned char m_ucAttackerState = 0;
    bool m_bAttackerStateFlag16 = false;
    bool m_bAttackerTeamLastMan = false;
    bool m_bTeammateNextToRespawn = false;
    int m_iAttackerScore = 0; // his team's score, or his own in free-for-all
    std::vector<Teammate> m_axTeammates;
    std::vector<CommandPost> m_axCommandPosts;

    // -- Items and the mode -----------------------------------------------------
    unsigned int m_uDamagingCategory = 0; // w
    unsigned int m_uFiringCategory = 0;   // a (w when both items are the same)
    bool m_bFiringItemIsDynamite = false;
    bool m_bNonLethalMelee = false;
    int m_iScoreLimit = 0; // the game's
};
