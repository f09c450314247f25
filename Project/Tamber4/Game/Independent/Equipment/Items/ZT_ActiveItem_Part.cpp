#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Part.h"

#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"

int ZT_ActiveItem_Part::GetNextState(int iState, int iRequested, int& riExit) const
{
    if (iState == ZT_ITEMSTATE_HOLD || iState == ZT_ITEMSTATE_EQUIP)
    {
        riExit = ZT_ActiveItem::ZT_ITEMEXIT_IMMEDIATE;
        return iRequested == ZT_ITEMSTATE_EQUIP ? ZT_ITEMSTATE_HOLD : iRequested;
    }
    riExit = ZT_ActiveItem::ZT_ITEMEXIT_ANIMATION;
    return ZT_ITEMSTATE_HOLD;
}

bool ZT_ActiveItem_Firearm::Initialise(ZT_ActiveType const& rxType)
{
    ZT_ActiveType_Firearm const* pxFirearm = rxType.GetFirearm();
    m_uCapacity = pxFirearm ? pxFirearm->m_uMagazineSize : 0;
    m_uFireMode = pxFirearm ? pxFirearm->m_uActionKind : 0;
    for (unsigned int& ruRounds : m_auRounds)
        ruRounds = m_uCapacity;
    m_uCurrentMagazine = 0;
    return true;
}

unsigned int ZT_ActiveItem_Firearm::GetMagazineRounds(int iMagazine) const
{
    unsigned int const uMagazine = (iMagazine < 0 || iMagazine >= int(kuMagazines)) ? m_uCurrentMagazine : unsigned(iMagazine);
    return m_auRounds[uMagazine];
}

void ZT_ActiveItem_Firearm::SetMagazineRounds(int iMagazine, unsigned int uRounds)
{
    unsigned int const uMagazine = (iMagazine < 0 || iMagazine >= int(kuMagazines)) ? m_uCurrentMagazine : unsigned(iMagazine);
    m_auRounds[uMagazine] = uRounds;
}

unsigned int ZT_ActiveItem_Firearm::GetMagazineCapacity(int) const { return m_uCapacity; }

void ZT_ActiveItem_Firearm::FillCurrentMagazine() { m_auRounds[m_uCurrentMagazine] = m_uCapacity; }
