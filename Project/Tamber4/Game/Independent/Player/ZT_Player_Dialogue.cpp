// Where the local player's lines are spoken from: its actor's client half.
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"

bool ZT_Player::GetPositionForDialogue(Tolva_Vector_3& rxPosition) const
{
    if (m_uActorGuid == GetGuid())
        return false; // no actor of its own: never ask itself
    Tolva_Entity const* const pxActor = Tolva_Entity_Client::s_xList.FindEntity(m_uActorGuid, true);
    return pxActor && pxActor->GetPositionForDialogue(rxPosition);
}
