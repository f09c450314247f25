#pragma once
// ZT_TurretMount_Neighbours: what the turret mount and dismount actions
// (1016, 1017) read of and ask of the soldier, behind one installable
// object. By default the built actors answer: the server actor's
// mounted-turret guid, the client actor's mount and dismount moves, the
// server actor's stance, and the move tests' requests (the mount through
// the Mount move's own request, which is how the move tests start a mount;
// the dismount through the AI's move request). Tests install a recording
// soldier.
//
//   ZT_TurretMount_Neighbours::Soldier const xSoldier = ZT_TurretMount_Neighbours::Get().GetSoldier(uGuid);
//   if (xSoldier.uMountedTurret == uTurret) ...
//
// Threads: GetSoldier from the brain's worker (reads only); Stand and
// RequestMove from the actions' activation.
class ZT_TurretMount_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    // The move tests' move kinds the actions ask for.
    static constexpr int kiMoveMount = 15;
    static constexpr int kiMoveDismount = 16;

    struct Soldier
    {
        bool bClient = false;          // a client half exists
        bool bMounting = false;        // its mount move plays or waits
        bool bDismounting = false;     // its dismount move plays
        unsigned int uMountedTurret = kuNoGuid;  // the server actor's turret
    };

    virtual ~ZT_TurretMount_Neighbours() = default;
    virtual Soldier GetSoldier(unsigned int uGuid) const;
    // The server actor stands (stance 2).
    virtual void Stand(unsigned int uGuid);
    // The move on the soldier's client actor, toward uTargetGuid (999 for
    // the dismount); false when it was not started.
    virtual bool RequestMove(unsigned int uGuid, int iMove, unsigned int uTargetGuid);

    static void Install(ZT_TurretMount_Neighbours* pxNeighbours);
    static ZT_TurretMount_Neighbours& Get();
};
