/*
 * Test doubles that let a layer sequence run without a real world around it. A test first fills
 * the public answer members, then runs the sequence against the object; queries read those
 * members, while most commands only append a formatted line to one log. Commands don't feed back
 * into the answers, so the test stays in charge of what the next query returns. Afterwards Saw
 * looks for an exact line in the log. A separate access struct writes the engine manager's state
 * by hand, with no animation played to reach it.
 */
#pragma once
// The game's layer sequences under test: recording sequence neighbours
// (every call as a line of text, answers set by the test), the engine
// manager's interpolation state set directly, and record bytes.
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"

#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct Tolva_Animation_Layer_SequenceManagerTestAccess
{
    // Puts the manager in an animation state whose position interpolation
    // sets the owner's position directly (mode 2) or not (mode 0).
    static void SetPositionMode(Tolva_Animation_Layer_SequenceManager& rx, unsigned int uMode)
    {
        // The OR keeps whatever state flags were set before; it yields an int, hence the cast back
        // to a byte.
        rx.SetStateFlags(static_cast<uint8_t>(rx.GetStateFlags() | Tolva_Animation_Layer_SequenceManager::STATE_IN_ANIM_STATE));
        // Created only when missing, so a later call that just changes the mode keeps the same
        // interpolation object and its contents.
        if (!rx.m_pxPositionInterpolation)
            rx.m_pxPositionInterpolation = new Tolva_MoveData_PositionInterpolation();
        rx.m_uPositionMode = uMode;
    }
    static void SetCurrentVelocity(Tolva_Animation_Layer_SequenceManager& rx, Tolva_Vector_3 const& rxVelocity) { rx.m_xCurrentVelocity = rxVelocity; }
    static void SetProjectFlags(Tolva_Animation_Layer_SequenceManager& rx, unsigned int uFlags) { rx.m_uProjectFlags = uFlags; }
};

namespace ZT_TestSequence
{
class Neighbours : public ZT_AnimLayer_SequenceNeighbours
{
public:
    // Answers.
    std::vector<unsigned int> m_auActors{7};
    bool m_bServer = true;
    bool m_bClientMaster = true;
    bool m_bServerActor = false;
    bool m_bServerMaster = false;
    float m_fHealth = 1.0f;
    float m_fInputX = 0.0f, m_fInputY = 0.0f;
    bool m_bInput = false;
    unsigned int m_uSpeed = 1;
    unsigned int m_uFlagWord = 0;
    unsigned int m_uPassengerWord = 0;
    std::map<unsigned int, Tolva_Vector_3> m_xPoses;
    // Traversal offsets by kind * 10 + index.
    std::map<int, Tolva_Vector_3> m_xOffsets;
    // What was asked.
    std::vector<std::string> m_axCalls;

    // Compares whole lines: after SetMovementSpeed(7, 1) the line "speed 7 1" is found and "speed
    // 7" is not. Order and repeats need a look at m_axCalls itself.
    bool Saw(std::string const& rx) const { return std::find(m_axCalls.begin(), m_axCalls.end(), rx) != m_axCalls.end(); }
    // The format is argument 2 because the hidden this pointer counts as argument 1; the compiler
    // can then check each call's values against its format.
    void Log(char const* szFormat, ...) __attribute__((format(printf, 2, 3)))
    {
        char ac[160];
        va_list xArgs;
        va_start(xArgs, szFormat);
        std::vsnprintf(ac, sizeof(ac), szFormat, xArgs);
        va_end(xArgs);
        m_axCalls.emplace_back(ac);
    }

    bool IsServer() const override { return m_bServer; }
    bool HasClientActor(unsigned int u) const override { return std::find(m_auActors.begin(), m_auActors.end(), u) != m_auActors.end(); }
    float GetHealth(unsigned int) const override { return m_fHealth; }
    // An id without a pose gives false and leaves both outputs untouched; a found one gives the
    // stored position with a default-built rotation.
    bool GetActorPose(unsigned int u, Tolva_Vector_3& rxP, Tolva_Quat& rxQ) const override
    {
        auto const it = m_xPoses.find(u);
        if (it == m_xPoses.end())
            return false;
        rxP = it->second;
        rxQ = Tolva_Quat();
        return true;
    }
    bool GetMovementInput(unsigned int, float& rfX, float& rfY) const override
    {
        rfX = m_fInputX;
        rfY = m_fInputY;
        return m_bInput;
    }
    unsigned int GetMovementSpeed(unsigned int) const override { return m_uSpeed; }
    void SetMovementSpeed(unsigned int u, unsigned int s) override { Log("speed %u %u", u, s); }
    void SetStance(unsigned int u, int i, float f) override { Log("stance %u %d %.1f", u, i, f); }
    void RefreshPropertyCache(unsigned int u) override { Log("refresh %u", u); }
    void SetObstacleTraversalState(unsigned int u, unsigned int s) override { Log("traversal %u %u", u, s); }
    void SetTraversalAttractor(unsigned int u, int i) override { Log("attractor %u %d", u, i); }
    void SetLadderType(unsigned int u, int i) override { Log("ladder type %u %d", u, i); }
    void SetLadderFlag(unsigned int u, bool b) override { Log("ladder flag %u %d", u, b); }
    // Floats are logged rounded and bools as 0 or 1, so 0.256, true and false for actor 7 read
    // "transition 7 0.26 1 0".
    void SetTransition(unsigned int u, float f, bool b, bool b2) override { Log("transition %u %.2f %d %d", u, f, b, b2); }
    void ClearTransitionFlag(unsigned int u) override { Log("clear transition %u", u); }
    void SetDressing(unsigned int u, int i, float f, bool b) override { Log("dressing %u %d %.2f %d", u, i, f, b); }
    unsigned int GetPassengerWord(unsigned int) const override { return m_uPassengerWord; }
    void SetPassenger(unsigned int u, unsigned int v, unsigned int w) override { Log("passenger %u %u %#x", u, v, w); }
    unsigned int GetFlagWord(unsigned int) const override { return m_uFlagWord; }
    // Logged but not stored: GetFlagWord goes on returning the test's m_uFlagWord. With %#x a zero
    // word prints as plain 0, others with a 0x prefix.
    void SetFlagWord(unsigned int u, unsigned int w) override { Log("flags %u %#x", u, w); }
    void SetCarryWord(unsigned int u, uint32_t w) override { Log("carry %u %#x", u, w); }
    void SetCarriedBodyPair(unsigned int u, int i, unsigned int b) override { Log("body %u %d %u", u, i, b); }
    void RequestIK(ZT_Vertebrate_AnimationHandler&, bool bIn, bool bInstant) override { Log("ik %s %d", bIn ? "in" : "out", bInstant); }
    bool StopFlinches(unsigned int u, unsigned int uLayer) override
    {
        Log("flinch %u %#x", u, uLayer);
        return true;
    }
    // Kind 2 with index 1 is looked up at 21. Indices have to stay within 0 to 9 to keep the keys
    // apart, since kind 1 with index 10 would land on 20, the key of kind 2 with index 0.
    bool GetTraversalOffset(TRAVERSAL_OFFSET eKind, int iIndex, Tolva_Vector_3& rxOffset) const override
    {
        auto const it = m_xOffsets.find(static_cast<int>(eKind) * 10 + iIndex);
        if (it == m_xOffsets.end())
            return false;
        rxOffset = it->second;
        return true;
    }
    void SetMelee(unsigned int u, int iVariant, int iType, bool b) override { Log("melee %u %d %d %d", u, iVariant, iType, b); }
    bool IsClientEquipmentMaster(unsigned int) const override { return m_bClientMaster; }
    void StowClient(unsigned int u, bool b) override { Log("stow %u %d", u, b); }
    void UnstowClient(unsigned int u) override { Log("unstow %u", u); }
    bool HasServerActor(unsigned int) const override { return m_bServerActor; }
    bool IsBrainUnused(unsigned int) const override { return false; }
    bool IgnoresUnstow(unsigned int) const override { return false; }
    // This call and the next leave no line in the log, so Saw can't tell whether they were made.
    void SetServerStance(unsigned int, int) override {}
    void ClearServerAimMove(unsigned int) override {}
    bool IsServerEquipmentMaster(unsigned int) const override { return m_bServerMaster; }
    void RegisterStow(unsigned int u) override { Log("register stow %u", u); }
    void StowServer(unsigned int u, bool b) override { Log("server stow %u %d", u, b); }
    void SetServerSpeed(unsigned int u, unsigned int s) override { Log("server speed %u %u", u, s); }
    void SetServerAimingState(unsigned int u, int i) override { Log("server aiming %u %d", u, i); }
    // Logs and then reports success whatever the actor, like SetExternalControl and StopFlinches.
    bool RequestStopFiring(unsigned int u) override
    {
        Log("stop firing %u", u);
        return true;
    }
    bool SetExternalControl(unsigned int u, unsigned int r, bool bOn, bool bKeep) override
    {
        Log("external %u %u %d %d", u, r, bOn, bKeep);
        return true;
    }
};
} // namespace ZT_TestSequence
