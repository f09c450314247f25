#pragma once
// ZT_SurvivalGoals_Neighbours: what the survival goal assignment (team
// brain node 1070) reads and writes of the world beyond the goal nodes'
// shared ZT_TeamGoals_Neighbours picture: the players, the level's goal
// volumes, actors' places, the squads' survival fields and busy states,
// and the command posts.
//
//   std::vector<ZT_SurvivalGoals_Neighbours::Player> axPlayers;
//   ZT_SurvivalGoals_Neighbours::Get().GetPlayers(axPlayers);
//
// By default the built systems answer: the player table (Tolva_Network's
// player count, each player's puppet actor), the goal volume table, the
// actors, the squads' survival, shadow and capture-point fields and their
// members' brains (combat, reactions, movement, cover), and the level's
// command posts (their state, assigned squad and the squad found inside).
// Not built yet and neutral: the members' brains' AI threat record (none).
//
// Threads: main thread (the team brain's update).
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class ZT_SurvivalGoals_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    struct Player
    {
        unsigned int uActorGuid = kuNoGuid;
        bool bAlive = false;
        bool bHidden = false;          // stance 3 with status bit 0x80
        Tolva_Vector_3 xPosition;
    };
    struct Volume
    {
        unsigned int uGuid = kuNoGuid;
        bool bActive = false;
        bool bOccupied = false;
        bool bSniper = false;          // blueprint 0x72AA4510
        bool bCommandPost = false;     // entity class 0x803F
        Tolva_Vector_3 xPosition;
    };
    struct SquadState
    {
        unsigned int uShadowTarget = kuNoGuid;
        unsigned int uSurvivalTarget = kuNoGuid;
        unsigned int uCapturePoint = kuNoGuid;
        Tolva_Vector_3 xSurvivalSearchPosition;
        bool bInCombat = true;         // every member with a brain fights its best threat
        bool bReacting = false;        // a member reacts to "Investigate" or 0xE7F68DBA
        bool bMoving = false;          // a member's movement is under way
        bool bSniper = false;          // a member of enemy type 1
    };
    struct CommandPost
    {
        unsigned int uGuid = kuNoGuid;
        bool bActive = false;
        unsigned int uState = 0;       // 2: taken
        unsigned int uAssignedSquad = kuNoGuid;
        unsigned int uPresentSquad = kuNoGuid;
        Tolva_Vector_3 xPosition;
    };

    virtual ~ZT_SurvivalGoals_Neighbours() = default;
    // The player table in order (as many as the network counts).
    virtual void GetPlayers(std::vector<Player>& raxOut) const;
    // The level's goal volumes in table order.
    virtual void GetVolumes(std::vector<Volume>& raxOut) const;
    virtual bool VolumeContains(unsigned int uVolumeGuid, Tolva_Vector_3 const& rxAt) const;
    virtual void SetVolumeOccupied(unsigned int uVolumeGuid, bool bOccupied);
    // The actor's position; false when it does not exist. rbAlive: its health is above 0.
    virtual bool GetActor(unsigned int uActorGuid, Tolva_Vector_3& rxPosition, bool& rbAlive) const;
    virtual void GetSquadState(unsigned int uSquadGuid, SquadState& rxOut) const;
    virtual void SetShadowTarget(unsigned int uSquadGuid, unsigned int uTarget);
    virtual void SetSurvivalTarget(unsigned int uSquadGuid, unsigned int uTarget);
    virtual void SetCapturePoint(unsigned int uSquadGuid, unsigned int uPost);
    virtual void SetSurvivalSearchPosition(unsigned int uSquadGuid, Tolva_Vector_3 const& rxAt);
    virtual void FreeCapturePoint(unsigned int uSquadGuid);
    // Every member with a brain is at its cover point and one member stands in the volume.
    virtual bool IsSquadInsideVolumeAndAtCover(unsigned int uSquadGuid, unsigned int uVolumeGuid) const;
    // Where the squad's living, standing members that have a threat stand.
    virtual void GetEngagedMemberPositions(unsigned int uSquadGuid, std::vector<Tolva_Vector_3>& raxOut) const;
    // The level's command posts in table order.
    virtual void GetCommandPosts(std::vector<CommandPost>& raxOut) const;
    // The squad sent to capture the post (999: none); nothing for a guid that is no post.
    virtual void SetCommandPostSquad(unsigned int uPost, unsigned int uSquad);
    // The post's state (2: taken); 0 for a volume that is no post.
    virtual unsigned int GetCommandPostState(unsigned int uVolumeGuid) const;
    virtual void DeescalateToHide(unsigned int uThreat);

    // Null puts the defaults back.
    static void Install(ZT_SurvivalGoals_Neighbours* pxNeighbours);
    static ZT_SurvivalGoals_Neighbours& Get();

};
