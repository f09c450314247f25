#pragma once
// ZT_ClientEntity_ViewPoint: a fixed point of view placed in a level that
// the player's camera handler can spectate from: a guid, a pose, whether it
// is active and whether it watches a flag zone. While it exists its guid is
// in the handlers' shared target list (ZT_Camera_Handler::AddToTargetList),
// and Find answers it by guid. It is not yet an entity read from a level
// (its record, class 0x800C and server half): tests and the handler use it.
//
// Threads: main thread.
#include <vector>

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_ClientEntity_ViewPoint
{
public:
    ZT_ClientEntity_ViewPoint(unsigned int uGuid, Tolva_Vector_3 const& rxPosition,
                              Tolva_Matrix_3x3 const& rxOrientation);
    ~ZT_ClientEntity_ViewPoint();
    ZT_ClientEntity_ViewPoint(ZT_ClientEntity_ViewPoint const&) = delete;
    ZT_ClientEntity_ViewPoint& operator=(ZT_ClientEntity_ViewPoint const&) = delete;

    // The viewpoint with the guid; null when none.
    static ZT_ClientEntity_ViewPoint* Find(unsigned int uGuid);

    unsigned int GetGuid() const { return m_uGuid; }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }
    bool IsEntityActive() const { return m_bActive; }
    void SetEntityActive(bool bActive) { m_bActive = bActive; }
    bool IsFlagZone() const { return m_bFlagZone; }
    void SetFlagZone(bool bFlagZone) { m_bFlagZone = bFlagZone; }

private:
    static std::vector<ZT_ClientEntity_ViewPoint*>& List();

    unsigned int m_uGuid;
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
    bool m_bActive = true;
    bool m_bFlagZone = false;
};
