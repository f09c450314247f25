/*
 * Routes the profile's calls to other systems through one replaceable object. Get answers with the
 * installed object or, when there is none, a built-in default whose methods here forward to the
 * statistics tracker, the item type store and the game core. Callers go through Get each time, so
 * a replacement takes effect from the next call.
 */
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Neighbours.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"

namespace ZT_PlayerProfile_Neighbours_Local
{
namespace
{
ZT_PlayerProfile_Neighbours s_xDefaults;
// Never null, so Get can dereference it unchecked.
ZT_PlayerProfile_Neighbours* s_pxCurrent = &s_xDefaults;
} // namespace
} // namespace ZT_PlayerProfile_Neighbours_Local

void ZT_PlayerProfile_Neighbours::Set(ZT_PlayerProfile_Neighbours* pxNeighbours)
{
    using namespace ZT_PlayerProfile_Neighbours_Local;
    // Only the pointer is kept: the caller still owns the object and must install another, or
    // null, before destroying it.
    s_pxCurrent = pxNeighbours ? pxNeighbours : &s_xDefaults;
}

ZT_PlayerProfile_Neighbours& ZT_PlayerProfile_Neighbours::Get()
{
    return *ZT_PlayerProfile_Neighbours_Local::s_pxCurrent;
}

void ZT_PlayerProfile_Neighbours::RaiseStatisticsEvent(unsigned int uEvent, Attribute const* axAttributes, unsigned int uCount)
{
    // The attributes are gathered into a local bag; with uCount 0 the event goes out with an empty
    // one.
    Shared_StatTracker_EventAttributeData xBag;
    for (unsigned int u = 0; u < uCount; ++u)
        xBag.AddAttribute(axAttributes[u].m_uID, axAttributes[u].m_uValue, true);
    Shared_StatTracker::HandleEvent(uEvent, 1, xBag);
}

bool ZT_PlayerProfile_Neighbours::GetItemSlotAndCategory(unsigned int uItem, unsigned int& ruSlot, unsigned int& ruCategory)
{
    // For an unknown item both outputs keep the caller's values, so the result must be tested
    // before they are used.
    ZT_ItemType const* const pxType = ZT_ItemTypeStore::GetItemType(uItem);
    if (!pxType)
        return false;
    ruSlot = static_cast<unsigned int>(pxType->GetInventorySlot());
    ruCategory = static_cast<unsigned int>(pxType->GetCategory());
    return true;
}

void ZT_PlayerProfile_Neighbours::RequestProfileSave() { ZT_Game_Core::RequestProfileSave(); }
