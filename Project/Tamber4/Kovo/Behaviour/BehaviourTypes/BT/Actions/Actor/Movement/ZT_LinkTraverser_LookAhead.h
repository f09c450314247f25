#pragma once
// ZT_LinkTraverser_LookAhead (kind 5): never takes the path itself; each
// time the movement asks it, it notes the move type of the next special
// link within 1.5 m ahead of the actor and whether that link goes down, so
// the ladder and environment-hook traversers know what is coming.
//
// Special links: a path point whose waypoint has flag 0x100 and whose link
// to the next waypoint has 0x200 or 0x400. Move type 27 is a vertical link:
// its sense is 1 when the next waypoint is lower (the world's up is -y), 0
// otherwise; any other move type has sense 2.
//
// Threads: inside the owning movement behaviour's update.
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraverser.h"

class Kovo_Brain_OwnerInterface;

class ZT_LinkTraverser_LookAhead final : public Kovo_LinkTraverser
{
public:
    static constexpr int kiKind = 5;
    static constexpr float kfScanDistance = 1.5f;
    static constexpr unsigned short kusSpecialPointFlag = 0x100;
    static constexpr unsigned short kusSpecialLinkFlags = 0x200 | 0x400;
    static constexpr int kiVerticalMoveType = 27;
    static constexpr int kiSenseClimbs = 0;
    static constexpr int kiSenseDescends = 1;
    static constexpr int kiSenseOther = 2;

    ZT_LinkTraverser_LookAhead() : Kovo_LinkTraverser(kiKind) {}

    // Records what lies ahead; always false.
    bool ShouldStart() override;
    bool IsValidLinkToTraverse(Tolva_AI_NavConnection const* pxLink) const override;
    bool IsValidPathPointToTraverse(Tolva_Navigation::PathElt const* pxElement) const override;

    int GetMoveType() const { return m_iMoveType; }
    int GetVerticalSense() const { return m_iVerticalSense; }

private:
    int m_iMoveType = 0;
    int m_iVerticalSense = kiSenseOther;
    // Where the actor's position comes from (its brain's owner), found once
    // per owner: the scan reads it beside the path point, not behind the
    // movement and the brain.
    Kovo_Behaviour_Movement const* m_pxSeenOwner = nullptr;
    Kovo_Brain_OwnerInterface const* m_pxPositionSource = nullptr;
};
