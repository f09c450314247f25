#pragma once
// A recording stand-in for the physical objects and containers the
// teleporters and constraint entities reach through
// Tolva_PhysicalObject_Placeholder: objects and containers by guid with the
// physics handles they answer, and a log of every teleport and container
// registration. Installed for the fake's lifetime.
//
// Threads: test main thread only.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_Placeholder.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tolva_TestPhysicalObjects
{
class Fake final : public Tolva_PhysicalObject_Placeholder
{
public:
    struct Teleport
    {
        bool bServer;
        unsigned int uGuid;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
    };

    Fake() { Tolva_PhysicalObject_Placeholder::Set(this); }
    ~Fake() override { Tolva_PhysicalObject_Placeholder::Set(nullptr); }
    Fake(const Fake&) = delete;
    Fake& operator=(const Fake&) = delete;

    bool TeleportServerObject(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override
    {
        if (!m_xObjects.count(uGuid))
            return false;
        m_xTeleports.push_back({true, uGuid, rxPosition, rxOrientation});
        return true;
    }
    bool TeleportClientObject(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override
    {
        if (!m_xObjects.count(uGuid))
            return false;
        m_xTeleports.push_back({false, uGuid, rxPosition, rxOrientation});
        return true;
    }
    bool FindServerObjectPhysicsHandle(unsigned int uGuid, int& riHandle) override
    {
        auto const it = m_xObjects.find(uGuid);
        riHandle = it == m_xObjects.end() ? -1 : it->second;
        return it != m_xObjects.end();
    }
    bool IsServerContainer(unsigned int uGuid) override { return m_xContainers.count(uGuid) != 0; }
    void AddConstraintToContainer(unsigned int uContainerGuid, unsigned int uConstraintGuid) override
    {
        m_xLog.push_back("container " + std::to_string(uContainerGuid) + " keeps " + std::to_string(uConstraintGuid));
    }
    int GetContainerPhysicsHandleForMeshGroup(unsigned int uContainerGuid, unsigned int uPart, unsigned int uWhich) override
    {
        m_xLog.push_back("container " + std::to_string(uContainerGuid) + " part " + std::to_string(uPart) + " which " +
                         std::to_string(uWhich));
        auto const it = m_xContainers.find(uContainerGuid);
        return it == m_xContainers.end() ? -1 : it->second;
    }

    // A physical object whose physics object has the handle (-1: none).
    void AddObject(unsigned int uGuid, int iHandle = -1) { m_xObjects[uGuid] = iHandle; }
    // A container whose mesh groups all answer the handle.
    void AddContainer(unsigned int uGuid, int iHandle) { m_xContainers[uGuid] = iHandle; }

    std::vector<Teleport> m_xTeleports;
    std::vector<std::string> m_xLog;

private:
    std::map<unsigned int, int> m_xObjects;
    std::map<unsigned int, int> m_xContainers;
};
} // namespace Tolva_TestPhysicalObjects
