#pragma once
// ZT_Behaviour_GS2Actor (type 6): the game's gamescene actor. Over the
// framework's actor it adds:
//
// - Occupation: one actor at a time per connected network. Using a node
//   (message 105) claims every game node and spline joined to it, in either
//   direction, for the owner; a network another actor holds stays his (the
//   other's use tests refuse the owner). Exiting (state 4 with no node),
//   pausing and deactivating free the network of the current node (or of
//   the current spline's end node), whoever held it.
// - Link choice: a pending forced link (the first of the route) when it is
//   usable, else the first usable preferred link, else a weighted draw over
//   the usable links when the node asks for weights (NaN, infinite and
//   negative weights count 0; all zero: uniform), else a uniform pick. A
//   link is usable when its spline and its end node accept the owner.
// - Messages: 100 and 101 are swallowed while an actor owner plays a
//   sequence; 206 attracts from states 0 and 3 (a link's network is freed
//   first); 0x80DE leaves the scene
//   when the current template has an exit entry (or no entries at all),
//   else the actor's next damage is forced.
// - Pause ends the scene (child asked to terminate, state 4), and a
//   reacting brain may pause it only while its child can be terminated.
//
//   unsigned int const uHeld = ZT_Behaviour_GS2Actor::SetOccupierGuid(uActor, uNode);   // nodes and splines collected
//
// Threads: main thread only (messages, per-frame update): the walks over a
// network use the nodes' and splines' visited marks, which every brain shares.
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Actor.h"

#include <vector>

class Kovo_Project_Brain;
class ZT_ServerNode_GS2Node;
class ZT_ServerNode_GS2Spline;
class ZT_Behaviour_BTA_LocationPatrol;

class ZT_Behaviour_GS2Actor : public Kovo_Behaviour_GS2Actor
{
public:
    static constexpr unsigned short kusMsgLeaveNode = 100;
    static constexpr unsigned short kusMsgExitGamescene = 101;
    static constexpr unsigned short kusMsgUseNode = 105;
    static constexpr unsigned short kusMsgAttract = 206;
    static constexpr unsigned short kusMsgEndScene = 0x80DE;

    // A network: the nodes and splines joined to one node.
    struct Network
    {
        std::vector<ZT_ServerNode_GS2Node*> m_xNodes;
        std::vector<ZT_ServerNode_GS2Spline*> m_xSplines;
    };

    explicit ZT_Behaviour_GS2Actor(Kovo_Brain& rxBrain);
    ~ZT_Behaviour_GS2Actor() override;

    void Deactivate() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Pause() override;
    bool CanPause() const override;
    int ChooseLinkToTake(unsigned int uNodeGuid, unsigned int& ruLinkGuid) override;
    void EnterState(int iState, unsigned int uGuid) override;

    // Collects the network of a node (nothing for a guid that names no game
    // node): clears every visited mark, then walks outgoing and incoming
    // splines breadth first.
    static void TraverseStructure(unsigned int uNodeGuid, Network& rxOut);
    // Every node and spline of the node's network whose occupier is the
    // given one or 999 takes the given one; 999 frees them all. Answers how
    // many nodes and splines the network holds.
    static unsigned int SetOccupierGuid(unsigned int uOccupier, unsigned int uNodeGuid);
    // Applied when the actor is 999 or the node is not 999.
    static void SetNetworkOccupied(unsigned int uActor, unsigned int uNodeGuid);
    static void SetNetworkUnoccupied(unsigned int uNodeGuid) { SetOccupierGuid(kuNoGuid, uNodeGuid); }
    // A weight as the draw counts it: NaN, infinite and negative weights are 0.
    static float CountedWeight(float fWeight);

    Kovo_Project_Brain* GetProjectBrain() const { return m_pxProjectBrain; }
    // The location patrol above, told each node the actor reaches (null none).
    void SetPatrol(ZT_Behaviour_BTA_LocationPatrol* pxPatrol) { m_pxPatrol = pxPatrol; }
    ZT_Behaviour_BTA_LocationPatrol* GetPatrol() const { return m_pxPatrol; }

private:
    // The network the actor stands on: its node's, or its spline's end node's.
    void FreeCurrentNetwork();
    bool IsLinkUsable(ZT_ServerNode_GS2Spline const* pxSpline) const;
    bool HandleEndScene();

    Kovo_Project_Brain* m_pxProjectBrain;
    ZT_Behaviour_BTA_LocationPatrol* m_pxPatrol = nullptr;
};
