/*
 * Supplies the state rule for parts that bring none of their own: hold and equip are left at once,
 * other states return to hold with the animation.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Part.h"

#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"

int ZT_ActiveItem_Part::GetNextState(int iState, int iRequested, int& riExit) const
{
    if (iState == ZT_ITEMSTATE_HOLD || iState == ZT_ITEMSTATE_EQUIP)
    {
        riExit = ZT_ActiveItem::ZT_ITEMEXIT_IMMEDIATE;
        // Equip is never granted here; asking for it gives hold.
        return iRequested == ZT_ITEMSTATE_EQUIP ? ZT_ITEMSTATE_HOLD : iRequested;
    }
    riExit = ZT_ActiveItem::ZT_ITEMEXIT_ANIMATION;
    return ZT_ITEMSTATE_HOLD;
}
