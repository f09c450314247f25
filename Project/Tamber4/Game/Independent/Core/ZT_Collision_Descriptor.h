#pragma once
// ZT_Collision_Descriptor: a named collision box for characters, vehicles,
// turrets and traps. Actors switch descriptors when they change stance or
// become player or AI; their move tests probe the world with these boxes.
//
//   ZT_Collision_Descriptor const* pxCrouch = ZT_Collision_Descriptor::GetDataByHash(uCrouchHash);
//   if (pxCrouch) ...pxCrouch->GetBox()...
//
// The descriptors come from blueprints of type 0x5BCDCA76, the children of
// its blueprint `Base`: six float extents (CollisionBoxXMin ... ZMax,
// defaults -0.1 for a minimum and 0.1 for a maximum) and a kind 0-5 (a
// larger value leaves 0). A hash without a blueprint still gets a
// descriptor, with the default box and kind 0. They live, created on first
// request, in one tree keyed by the blueprint hash that owns them:
// Initialise (the game core's player initialisation) makes every one under
// `Base`, Shutdown (the game core's shut-down) frees them all. Callers keep
// pointers only while the tree lives.
//
// Threads: main thread only.
#include "Tolva/Independent/Collections/Tolva_TemplateTree.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"

class ZT_Collision_Descriptor
{
public:
    static constexpr unsigned int kuBlueprintType = 0x5BCDCA76u;
    static constexpr unsigned int kuBaseBlueprint = 0x002E06D1u;  // "Base"
    static constexpr unsigned int kuMaxKind = 5;

    // The descriptor of that blueprint hash, made on first request; null
    // only when the tree refuses a new node.
    static ZT_Collision_Descriptor* GetDataByHash(unsigned int uHash);
    static void Initialise();
    static void Shutdown();
    static unsigned int GetCount() { return s_xHashTree.GetCount(); }

    // Reads the extents and kind of the blueprint with that hash.
    void InitialiseFromBlueprint(unsigned int uHash);
    Tolva_Collision_Box const& GetBox() const { return m_xBox; }
    unsigned int GetType() const { return m_uType; }

private:
    Tolva_Collision_Box m_xBox{-0.1f, 0.1f, -0.1f, 0.1f, -0.1f, 0.1f};
    unsigned int m_uType = 0;

    static Tolva_TemplateHashTree<ZT_Collision_Descriptor> s_xHashTree;
};
