#include "Project/Tamber4/Game/Independent/Camera/ZT_ClientEntity_ViewPoint.h"

#include <algorithm>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"

std::vector<ZT_ClientEntity_ViewPoint*>& ZT_ClientEntity_ViewPoint::List()
{
    static std::vector<ZT_ClientEntity_ViewPoint*> s_xList;
    return s_xList;
}

ZT_ClientEntity_ViewPoint::ZT_ClientEntity_ViewPoint(unsigned int uGuid, Tolva_Vector_3 const& rxPosition,
                                                     Tolva_Matrix_3x3 const& rxOrientation)
    : m_uGuid(uGuid), m_xPosition(rxPosition), m_xOrientation(rxOrientation)
{
    List().push_back(this);
    ZT_Camera_Handler::AddToTargetList(uGuid);
}

ZT_ClientEntity_ViewPoint::~ZT_ClientEntity_ViewPoint()
{
    std::vector<ZT_ClientEntity_ViewPoint*>& rxList = List();
    rxList.erase(std::remove(rxList.begin(), rxList.end(), this), rxList.end());
    ZT_Camera_Handler::RemoveFromTargetList(m_uGuid);
}

ZT_ClientEntity_ViewPoint* ZT_ClientEntity_ViewPoint::Find(unsigned int uGuid)
{
    for (ZT_ClientEntity_ViewPoint* pxViewPoint : List())
        if (pxViewPoint->m_uGuid == uGuid)
            return pxViewPoint;
    return nullptr;
}
