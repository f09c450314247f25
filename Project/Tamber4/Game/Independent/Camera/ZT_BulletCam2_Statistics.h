#pragma once
// The statistics of the current shot that section requirements test, and
// the requirements themselves.
//
// A section blueprint may name a "SectionRequirements" blueprint (type
// 0xA3964B48) of tests on its path node: the organ hit (shot location 1-10
// with damaged parts, or a vehicle's damaged part), two named parts, a
// skeleton part, a multi-kill (two kills in the shot), the distance since
// the bullet last left a body, an actor victim, the x-ray option. Each test
// runs only when its parameter is present. With "OrganHit" true the first
// test that agrees validates (match any); otherwise the first that
// disagrees refuses.
//
// Threads: main thread.
class Tolva_Blueprint;
class ZT_BulletCam2;

// The kills of the shot: path nodes whose extended flag bit 0 (the hit
// kills) is set and whose type has the impact bit 0x0020.
class ZT_BulletCam2_Shot_Statistics
{
public:
    void Reset() { m_uCount = 0; }
    // Adds the camera's kills (nothing without a camera).
    void Initialise(ZT_BulletCam2 const* pxCamera);
    unsigned int GetCount() const { return m_uCount; }

private:
    unsigned int m_uCount = 0;
};

class ZT_BulletCam2_Statistics
{
public:
    static constexpr unsigned int kuRequirementsType = 0xA3964B48u;

    // The current shot's statistics (the local player's camera's).
    static ZT_BulletCam2_Shot_Statistics& GetShotStatistics();
    // The node's distance along the path minus that of the nearest earlier
    // body exit (type 0x0044); the node's distance without one; 0 out of range.
    static float GetDistanceSinceLastHit(ZT_BulletCam2 const& rxCamera, unsigned int uNodeIndex);
    // Whether the section may show that node of the camera's path (true
    // without requirements).
    static bool ValidateSectionRequirements(ZT_BulletCam2 const& rxCamera, Tolva_Blueprint const& rxSection,
                                            unsigned int uNodeIndex);
    // As above for the local player's camera; false without a local player.
    static bool ValidateSectionRequirements(Tolva_Blueprint const& rxSection, unsigned int uNodeIndex);
};
