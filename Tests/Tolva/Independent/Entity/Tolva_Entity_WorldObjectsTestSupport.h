/*
 * Answers the entity system's world queries from maps that a test fills in, and stores the pushes
 * and line-of-sight tests it receives in vectors for the test to check. The constructor registers
 * the object with Tolva_Entity_System and the destructor clears that registration, so it must
 * outlive the calls under test. Fill the maps before the calls that read them.
 */
#pragma once
// A recording stand-in for the world objects the entity system reaches
// (radial-force pushes, physics positions, impulse blueprints, the server
// physical objects' line of sight), installed for the life of the object.
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Tolva_Entity_WorldObjectsTestSupport
{
class RecordingWorldObjects : public Tolva_Entity_WorldObjects
{
public:
    RecordingWorldObjects() { Tolva_Entity_System::SetWorldObjects(this); }
    // Sets null and not the previous object, so of two overlapping instances the first to end
    // leaves none installed.
    ~RecordingWorldObjects() override { Tolva_Entity_System::SetWorldObjects(nullptr); }
    // A copy would clear the original's registration when it was destroyed.
    RecordingWorldObjects(RecordingWorldObjects const&) = delete;
    RecordingWorldObjects& operator=(RecordingWorldObjects const&) = delete;

    struct Push
    {
        unsigned int uGuid;
        bool bContainer;
        Tolva_Vector_3 xCentre;
        unsigned int uSource;
        float fRadius;
    };

    bool FillImpulseFromBlueprint(unsigned int uHash, ApplyForceMsg_ImpulseData& rxData) override
    {
        // An unknown hash fails with rxData untouched; a known one sets just the radius and hash,
        // and other fields keep the caller's values.
        auto const it = m_xBlueprintRadius.find(uHash);
        if (it == m_xBlueprintRadius.end())
            return false;
        rxData.m_fRadius = it->second;
        rxData.m_uBlueprintHash = uHash;
        return true;
    }
    bool FindServerPhysicalObject(unsigned int uGuid, Tolva_Vector_3& rxPosition) override
    {
        auto const it = m_xObjects.find(uGuid);
        if (it == m_xObjects.end())
            return false;
        rxPosition = it->second;
        return true;
    }
    bool IsServerContainer(unsigned int uGuid) override { return m_xContainers.count(uGuid) != 0; }
    bool GetEntityPositionFromPhysics(unsigned int uGuid, Tolva_Vector_3& rxPosition) override
    {
        return FindServerPhysicalObject(uGuid, rxPosition);
    }
    void PushPhysicalObject(unsigned int uGuid, Tolva_Vector_3 const& xCentre, Tolva_Vector_3 const&, ApplyForceMsg_ImpulseData const& rxData,
                            unsigned int uSource) override
    {
        m_xPushes.push_back({uGuid, false, xCentre, uSource, rxData.m_fRadius});
    }
    void PushContainer(unsigned int uGuid, Tolva_Vector_3 const& xCentre, Tolva_Vector_3 const&, Tolva_Vector_3 const&,
                       ApplyForceMsg_ImpulseData const& rxData, unsigned int uSource, int iHandle) override
    {
        // Containers share m_xPushes with plain objects, but m_xHandles grows here alone, so the
        // indices differ: after one object and then one container, handle 0 belongs to push 1.
        m_xPushes.push_back({uGuid, true, xCentre, uSource, rxData.m_fRadius});
        m_xHandles.push_back(iHandle);
    }
    void ForEachActiveServerPhysicalObject(void (*pfnVisit)(void*, unsigned int, unsigned int), void* pContext) override
    {
        for (auto const& rxLink : m_xLinked)
            pfnVisit(pContext, rxLink.first, rxLink.second);
    }
    bool ServerPhysicalObjectLOSTest(unsigned int uGuid, Tolva_LOS_InputData const*, Tolva_LOS_OutputData* pxOutput) override
    {
        m_xLOSTested.push_back(uGuid);
        auto const it = m_xLOSHits.find(uGuid);
        // A hit must be strictly nearer than the distance already in pxOutput, so the caller has
        // to set fHitDistance first. Starting at 10, a hit at 4 lowers it to 4; a later one at 7,
        // or another at 4, returns false.
        if (it == m_xLOSHits.end() || it->second >= pxOutput->fHitDistance)
            return false;
        pxOutput->fHitDistance = it->second;
        pxOutput->uHitGuid = uGuid;
        return true;
    }

    std::map<unsigned int, float> m_xBlueprintRadius;
    std::map<unsigned int, Tolva_Vector_3> m_xObjects;
    std::set<unsigned int> m_xContainers;
    // Line of sight without a client: the active objects (guid, linked
    // guid) and the distances at which their own tests hit.
    std::map<unsigned int, unsigned int> m_xLinked;
    std::map<unsigned int, float> m_xLOSHits;

    std::vector<Push> m_xPushes;
    std::vector<int> m_xHandles;
    // Includes the tests that missed, since the guid is stored before the distance is compared.
    std::vector<unsigned int> m_xLOSTested;
};
} // namespace Tolva_Entity_WorldObjectsTestSupport
