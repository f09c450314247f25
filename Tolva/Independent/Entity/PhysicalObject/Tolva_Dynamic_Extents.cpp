/*
 * Resolves a guid to a collision shape through a chain of sources, where a source declines by
 * giving null and the next one is tried. The one piece of changeable state is the handler pointer,
 * read afresh on each lookup, so a newly set handler counts from the next call on.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Dynamic_Extents.h"

#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"

// Constant-initialised, so lookups work before a project has set a handler.
Tolva_Dynamic_Extents::Handler Tolva_Dynamic_Extents::s_pfnProjectHandler = nullptr;

Tolva_Collision_Object const* Tolva_Dynamic_Extents::GetCollisionObject(int iIndex, unsigned int uGuid)
{
    if (s_pfnProjectHandler)
    {
        if (Tolva_Collision_Object const* pxObject = s_pfnProjectHandler(iIndex, uGuid))
            return pxObject;
    }
    if (Tolva_Collision_Object const* pxObject = GetCollisionObjectForEntity(uGuid))
        return pxObject;
    return &GetDefaultBox();
}

Tolva_Collision_Object const* Tolva_Dynamic_Extents::GetCollisionObjectForEntity(unsigned int uGuid)
{
    Tolva_ServerEntity_PhysicalObject const* const pxObject = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
    // Skin 0 means no skin, so it ends the search before the animation system is asked.
    if (!pxObject || pxObject->GetSkinID(0) == 0)
        return nullptr;
    Tolva_Hierarchy_Skin const* const pxSkin = Tolva_Animation_System::GetSkin(pxObject->GetSkinID(0));
    return pxSkin ? pxSkin->GetCollisionObject() : nullptr;
}

Tolva_Collision_Box const& Tolva_Dynamic_Extents::GetDefaultBox()
{
    // Made once, on first use, and kept for the process: bodies point at it.
    static Tolva_Collision_Box const s_xDefault(-0.3f, 0.3f, -1.8f, 0.0f, -0.3f, 0.3f);
    return s_xDefault;
}
