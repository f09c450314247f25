/*
 * Turns a guid into a collision object by way of the skin shown for it. The server's entity list
 * is tried before the client's, and both routes end in one helper that answers null for a missing
 * skin, so a failed step falls through to the next source.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_Dynamic_Extents.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_Dynamic_Extents_Local
{
namespace
{
Tolva_Collision_Object const* SkinCollisionObject(unsigned int uSkin)
{
    // Id 0 stands for no skin and skips the lookup, which lets callers pass 0 when their object is
    // missing.
    Tolva_Hierarchy_Skin const* const pxSkin = uSkin != 0 ? Tolva_Animation_System::GetSkin(uSkin) : nullptr;
    return pxSkin ? pxSkin->GetCollisionObject() : nullptr;
}
} // namespace
} // namespace ZT_Dynamic_Extents_Local

Tolva_Collision_Object const* ZT_Dynamic_Extents::GetCollisionObject(int, unsigned int uGuid)
{
    using namespace ZT_Dynamic_Extents_Local;
    if (Tolva_Network::GetProjectServerMessageHandler())
    {
        Tolva_ServerEntity_PhysicalObject const* const pxServer = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
        // Only a non-null result returns here; a guid unknown to the server list becomes skin 0
        // and goes on to the client lookup.
        if (Tolva_Collision_Object const* const pxObject = SkinCollisionObject(pxServer ? pxServer->GetSkinID(0) : 0u))
            return pxObject;
    }
    Tolva_ClientEntity_PhysicalObject const* const pxClient = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
    Tolva_Animation const* const pxAnimation = pxClient ? pxClient->GetAnimation() : nullptr;
    return SkinCollisionObject(pxAnimation ? pxAnimation->GetSkinHashID() : 0u);
}
