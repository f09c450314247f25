/*
 * Stands in for the world around a volume entity. A test fills the public maps and vectors of
 * World, and the overrides answer from them by guid, while queries and changes leave a trace in
 * counters and lists the test can read afterwards. PlacedReceiver covers the other end: messages
 * that reach it become lines in the log of the trigger test support.
 */
#pragma once
// Shared by the volume entity tests: a recording stand-in for the world
// objects the volume entities ask about, and a positioned receiver that
// logs what reaches it.
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/AI/Tolva_AI_NavConnection_Index.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActivatableWithPosition.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeEntity_Neighbours.h"

#include <map>
#include <string>
#include <vector>

namespace Tolva_VolumeEntityTestSupport
{
struct Pose
{
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xMatrix;
};

struct Container
{
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
    // When false, instance enumeration fails for this container, though its pose and its instance
    // positions can still be fetched.
    bool bDescribed = true;
    std::vector<Tolva_Vector_3> xInstances;
};

// Answers from its maps and records what it was asked to change.
class World final : public Tolva_VolumeEntity_Neighbours
{
public:
    // Set takes one pointer and the destructor passes null, so keep a single World alive at a
    // time: the end of one would also unset another.
    World() { Set(this); }
    ~World() override { Set(nullptr); }

    bool GetPhysicalObjectPose(unsigned int uGuid, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxMatrix) override
    {
        // Counted before the lookup, so queries for unknown guids count too. Container pose
        // queries do not.
        ++m_iPoseQueries;
        auto const xIt = m_xObjects.find(uGuid);
        // An unknown guid leaves both outputs as the caller had them.
        if (xIt == m_xObjects.end())
            return false;
        rxPosition = xIt->second.xPosition;
        rxMatrix = xIt->second.xMatrix;
        return true;
    }
    bool GetContainerPose(unsigned int uGuid, Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) override
    {
        auto const xIt = m_xContainers.find(uGuid);
        if (xIt == m_xContainers.end())
            return false;
        rxPosition = xIt->second.xPosition;
        rxOrientation = xIt->second.xOrientation;
        return true;
    }
    bool ForEachContainerInstance(unsigned int uGuid, InstanceCallback const& rxCallback) override
    {
        auto const xIt = m_xContainers.find(uGuid);
        // False means unknown or undescribed. A described container without instances returns true
        // and makes no callback.
        if (xIt == m_xContainers.end() || !xIt->second.bDescribed)
            return false;
        // The callback gets the index into xInstances, the same number
        // GetContainerInstancePosition takes.
        for (unsigned int u = 0; u < xIt->second.xInstances.size(); ++u)
            rxCallback.Execute(u);
        return true;
    }
    bool GetContainerInstancePosition(unsigned int uGuid, unsigned int uInstance, Tolva_Vector_3& rxPosition) override
    {
        auto const xIt = m_xContainers.find(uGuid);
        if (xIt == m_xContainers.end() || uInstance >= xIt->second.xInstances.size())
            return false;
        rxPosition = xIt->second.xInstances[uInstance];
        return true;
    }
    // The key alone decides; the stored bool is not read.
    bool IsPhysicsObjectRelayable(unsigned int uGuid) override { return m_xRelayable.count(uGuid) != 0; }
    void CollectAttractors(Tolva_Bounding_Box const& xBox, AttractorCallback const& rxCallback) override
    {
        // The box is only recorded, never used as a filter: every attractor goes to the callback,
        // however far away it lies.
        m_xAttractorBoxes.push_back(xBox);
        for (Tolva_Attractor_Compiled& rxAttractor : m_xAttractors)
            rxCallback.Execute(rxAttractor);
    }
    void MarkConnectionAsBlocked(Tolva_AI_NavConnection_Index const& rxLink, bool bBlocked) override
    {
        // Waypoint 3, connection 1 gives "3-1 blocked" or "3-1 open", in call order and with
        // repeats kept.
        m_xMarks.push_back(std::to_string(rxLink.m_usWaypoint) + "-" + std::to_string(rxLink.m_usConnection) + (bBlocked ? " blocked" : " open"));
    }

    std::map<unsigned int, Pose> m_xObjects;
    std::map<unsigned int, Container> m_xContainers;
    std::map<unsigned int, bool> m_xRelayable;
    std::vector<Tolva_Attractor_Compiled> m_xAttractors;
    std::vector<Tolva_Bounding_Box> m_xAttractorBoxes;
    std::vector<std::string> m_xMarks;
    int m_iPoseQueries = 0;
};

// A positioned server entity of class 72 that logs its messages.
class PlacedReceiver final : public Tolva_ServerEntity_ActivatableWithPosition
{
public:
    PlacedReceiver(unsigned int uGuid, Tolva_Vector_3 const& xPosition, unsigned short usClassID = 72)
        : Tolva_ServerEntity_ActivatableWithPosition(usClassID, uGuid)
    {
        SetPositionAndOrientation(xPosition, Tolva_Matrix_3x3());
    }
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        // Receivers share this log, so it shows the order across them: guid 7 receiving message 12
        // adds "7 got 12".
        Tolva_TriggerTestSupport::g_xLog.push_back(std::to_string(GetGuid()) + " got " + std::to_string(pxMessage->usMsgID));
        return true;
    }
    bool HasClientEntities() const override { return false; }
};
} // namespace Tolva_VolumeEntityTestSupport
