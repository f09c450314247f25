/*
 * Two fakes let tests run code that reaches physical objects and sounds through an installed
 * interface, without the real systems behind it. Each constructor installs its fake and the
 * destructor sets the interface back to null, so a test should keep no more than one of each kind
 * alive at a time. A test seeds what exists with the Add methods, the code under test calls the
 * overrides, and the test then reads the recorded teleports, the log or the table of playing
 * sounds.
 */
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
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_Playback.h"

#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tolva_TestPhysicalObjects
{
class Fake final : public Tolva_PhysicalObject_Placeholder
{
public:
    // One accepted teleport; a refused one leaves no entry.
    struct Teleport
    {
        bool bServer;
        unsigned int uGuid;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
    };

    Fake() { Tolva_PhysicalObject_Placeholder::Set(this); }
    ~Fake() override { Tolva_PhysicalObject_Placeholder::Set(nullptr); }
    // A copy's destructor would uninstall the original, so copying is ruled out.
    Fake(const Fake&) = delete;
    Fake& operator=(const Fake&) = delete;

    bool TeleportServerObject(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override
    {
        // Server and client calls look in the same table, so an object added once answers on both
        // sides, and bServer tells which side was used.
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
        // Gives two answers: the return value says whether the object exists, the handle whether
        // it has physics. An object added without a handle gives true and -1, an unknown guid
        // false and -1.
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
        // Logged before the lookup, so a question about an unknown container shows up too, though
        // it is answered with -1.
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
// A recording dialogue and sound-event system: lines and events it holds,
// what plays on each handle (handles from 1), and a log of starts, stops and
// moves. Installed for the fake's lifetime.
class FakePlayback final : public Tolva_PhysicalObject_Playback
{
public:
    struct Playing
    {
        unsigned int uHash;
        unsigned int uGuid;
        Tolva_Vector_3 xPosition;
        bool bLooping;
        // Lines and sound events share one table and one handle counter. This tells them apart, so
        // IsLinePlaying says no to a sound event's handle and IsSoundEventPlaying says no to a
        // line's.
        bool bLine;
    };

    FakePlayback() { Tolva_PhysicalObject_Playback::Set(this); }
    ~FakePlayback() override { Tolva_PhysicalObject_Playback::Set(nullptr); }
    FakePlayback(const FakePlayback&) = delete;
    FakePlayback& operator=(const FakePlayback&) = delete;

    bool HasLine(unsigned int uHash) override { return m_xLines.count(uHash) != 0; }
    int PlayLine(unsigned int uHash, unsigned int uGuid, unsigned int) override
    {
        m_xLog.push_back("line " + std::to_string(uHash));
        // The counter is raised first and is not set back, so handles are not reused: a line
        // followed by an event get 1 and 2. No position is passed in for a line; MoveLine supplies
        // it.
        m_xPlaying[++m_iLast] = {uHash, uGuid, {}, false, true};
        return m_iLast;
    }
    bool IsAnyLinePlayingFor(unsigned int uGuid) override
    {
        for (auto const& rxEntry : m_xPlaying)
            if (rxEntry.second.bLine && rxEntry.second.uGuid == uGuid)
                return true;
        return false;
    }
    bool IsLinePlaying(int iHandle, unsigned int& ruLine) override
    {
        auto const it = m_xPlaying.find(iHandle);
        if (it == m_xPlaying.end() || !it->second.bLine)
            return false;
        ruLine = it->second.uHash;
        return true;
    }
    void StopAllLinesFor(unsigned int uGuid) override
    {
        // erase hands back the following entry, so the loop goes on without touching a removed
        // one. Sound events on the same guid keep playing, and nothing is logged.
        for (auto it = m_xPlaying.begin(); it != m_xPlaying.end();)
            it = it->second.bLine && it->second.uGuid == uGuid ? m_xPlaying.erase(it) : std::next(it);
    }
    // A move shows in the playing table, not in the log.
    void MoveLine(int iHandle, Tolva_Vector_3 const& rxPosition) override { m_xPlaying[iHandle].xPosition = rxPosition; }
    bool HasSoundEvent(unsigned int uHash) override { return m_xEvents.count(uHash) != 0; }
    int PlaySoundEvent(unsigned int uHash, Tolva_Vector_3 const& rxPosition, unsigned int uGuid) override
    {
        m_xLog.push_back("event " + std::to_string(uHash));
        // The looping setting is copied from what AddEvent stored, so changing it there later
        // affects just the plays that follow.
        m_xPlaying[++m_iLast] = {uHash, uGuid, rxPosition, m_xEvents[uHash], false};
        return m_iLast;
    }
    bool IsSoundEventPlaying(int iHandle, unsigned int& ruHash, bool& rbLooping) override
    {
        auto const it = m_xPlaying.find(iHandle);
        if (it == m_xPlaying.end() || it->second.bLine)
            return false;
        ruHash = it->second.uHash;
        rbLooping = it->second.bLooping;
        return true;
    }
    void StopSoundEvent(int iHandle) override
    {
        // Logged even if the handle has already finished, in which case the erase does nothing.
        // Finish erases without logging, so a test can tell a natural end from a stop.
        m_xLog.push_back("stop " + std::to_string(iHandle));
        m_xPlaying.erase(iHandle);
    }
    void MoveSoundEvent(int iHandle, Tolva_Vector_3 const& rxPosition) override { m_xPlaying[iHandle].xPosition = rxPosition; }

    void AddLine(unsigned int uHash) { m_xLines[uHash] = true; }
    void AddEvent(unsigned int uHash, bool bLooping) { m_xEvents[uHash] = bLooping; }
    // The line or event on the handle plays to its end.
    void Finish(int iHandle) { m_xPlaying.erase(iHandle); }
    std::map<int, Playing> const& GetPlaying() const { return m_xPlaying; }
    std::vector<std::string> const& GetLog() const { return m_xLog; }

private:
    std::map<unsigned int, bool> m_xLines;
    std::map<unsigned int, bool> m_xEvents;
    std::map<int, Playing> m_xPlaying;
    std::vector<std::string> m_xLog;
    int m_iLast = 0;
};
} // namespace Tolva_TestPhysicalObjects
