#pragma once
// ZT_BulletCam2: the kill camera that follows a fired round. It keeps a
// copy of the shot's path (at most 32 nodes) and the trajectory through
// their positions (straight lines from node to node), and plays a list of
// guaranteed sections (ZT_BulletCam2_Section.h) along it, publishing the
// time scale the game follows while it is below 1.
//
// What is here: the path copy and trajectory, the owned section list
// (at most 22), the node queries the sections read and the time-scale
// services. Choosing sections from data, playing them and the shot's
// effects come with the rest of the camera.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Tracking_Camera_Path.h"

class ZT_BulletCam2_Guaranteed_Section;
class ZT_ClientEntity_Actor;

class ZT_BulletCam2
{
public:
    static constexpr unsigned int kuMaxPathNodes = ZT_Ballistics_PathNodeExtended::kuMaxNodes;
    static constexpr unsigned int kuMaxSections = 22;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr float kfMinTimeScale = 0.00001f;

    // 1 while the camera does not slow the game down.
    static inline float s_fBulletCamTimeScale = 1.0f;
    // The published scale, never below 0.00001.
    static void ApplyTimeScale(float fScale) { s_fBulletCamTimeScale = fScale > kfMinTimeScale ? fScale : kfMinTimeScale; }
    static void RestoreTimeScale() { s_fBulletCamTimeScale = 1.0f; }

    ZT_BulletCam2();
    ~ZT_BulletCam2();
    ZT_BulletCam2(ZT_BulletCam2 const&) = delete;
    ZT_BulletCam2& operator=(ZT_BulletCam2 const&) = delete;

    // Copies min(count, 32) nodes and lays the trajectory through them;
    // false (nothing changed) without nodes.
    bool SetPath(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uCount, unsigned int uFirerGuid);
    unsigned int GetPathNodeCount() const { return m_uPathNodeCount; }
    // Null out of range.
    ZT_Ballistics_PathNodeExtended const* GetPathNode(unsigned int uIndex) const
    {
        return uIndex < m_uPathNodeCount ? &m_axPathNodes[uIndex] : nullptr;
    }
    // The first node from uIndex on whose type is exactly usType.
    ZT_Ballistics_PathNodeExtended const* GetNextNodeOfType(unsigned int uIndex, unsigned short usType) const;
    ZT_Vector3_Spline const& GetTrajectory() const { return m_xTrajectory; }
    // The trajectory's position and unit tangent at a distance (left as
    // given with fewer than two nodes); false then.
    bool GetTrajectoryPoint(float fDistance, Tolva_Vector_3& rxPosition, Tolva_Vector_3* pxDirection) const;
    unsigned int GetFirerGuid() const { return m_uFirerGuid; }
    ZT_ClientEntity_Actor* GetFirer() const;

    // The owned sections, in play order. Add refuses (false, not taken) past 22.
    bool AddSection(ZT_BulletCam2_Guaranteed_Section* pxSection);
    void DestroySections();
    unsigned int GetNumSections() const { return m_uNumSections; }
    ZT_BulletCam2_Guaranteed_Section* GetSection(unsigned int uIndex) const
    {
        return uIndex < m_uNumSections ? m_apxSections[uIndex] : nullptr;
    }
    ZT_BulletCam2_Guaranteed_Section* GetLastGuaranteedSection() const
    {
        return m_uNumSections ? m_apxSections[m_uNumSections - 1] : nullptr;
    }
    unsigned int GetCurrentSectionIndex() const { return m_uCurrentSection; }
    ZT_BulletCam2_Guaranteed_Section* GetCurrentGuaranteedSection() const { return GetSection(m_uCurrentSection); }
    bool IsFirstSection(ZT_BulletCam2_Guaranteed_Section const* pxSection) const
    {
        return m_uNumSections && m_apxSections[0] == pxSection;
    }
    // Some section shows that node.
    bool PhaseExistsForNode(unsigned int uIndex) const;
    bool IsQuietShot() const { return m_bQuietShot; }
    void SetQuietShot(bool bQuiet) { m_bQuietShot = bQuiet; }
    bool IsSynchronised() const { return m_bSynchronised; }
    void SetSynchronised(bool bSynchronised) { m_bSynchronised = bSynchronised; }

    ZT_Tracking_Camera_Path const* GetMainTrackingPath() const { return m_pxMainTrackingPath; }
    void SetMainTrackingPath(ZT_Tracking_Camera_Path const* pxPath) { m_pxMainTrackingPath = pxPath; }

private:
    ZT_Ballistics_PathNodeExtended m_axPathNodes[kuMaxPathNodes];
    unsigned int m_uPathNodeCount = 0;
    unsigned int m_uFirerGuid = kuNoGuid;
    ZT_Vector3_Spline m_xTrajectory;
    ZT_BulletCam2_Guaranteed_Section* m_apxSections[kuMaxSections] = {};
    unsigned int m_uNumSections = 0;
    unsigned int m_uCurrentSection = 0;
    bool m_bQuietShot = false;
    bool m_bSynchronised = false;
    ZT_Tracking_Camera_Path const* m_pxMainTrackingPath = nullptr;
};
