#pragma once
// Tolva_Dynamic_Extents: the collision object a physical object's body takes.
// A project handler (index, guid) answers first; without one, or when it
// answers null, the shape is the collision object of the skin the server
// physical object of that guid shows as its first skin; failing that, the
// default box, 1.8 units tall above the origin (up is -y) and 0.6 wide. The
// answer is never null and is owned by whoever made it (the handler, the
// skin, or this table for the default box): bodies only point at it.
//
//   pxBody->SetCollisionObject(Tolva_Dynamic_Extents::GetCollisionObject(iIndex, uGuid), false);
//
// Threads: main thread (the physical objects' record reading and set-up).
class Tolva_Collision_Box;
class Tolva_Collision_Object;

class Tolva_Dynamic_Extents
{
public:
    using Handler = Tolva_Collision_Object const* (*)(int iIndex, unsigned int uGuid);

    // Null removes the handler.
    static void SetExtentsHandler(Handler pfnHandler) { s_pfnProjectHandler = pfnHandler; }
    static Tolva_Collision_Object const* GetCollisionObject(int iIndex, unsigned int uGuid);
    // Null when there is no live server physical object of that guid, its
    // first skin is 0, no skin of that hash is loaded or the skin has no
    // collision object.
    static Tolva_Collision_Object const* GetCollisionObjectForEntity(unsigned int uGuid);
    static Tolva_Collision_Box const& GetDefaultBox();

private:
    static Handler s_pfnProjectHandler;
};
