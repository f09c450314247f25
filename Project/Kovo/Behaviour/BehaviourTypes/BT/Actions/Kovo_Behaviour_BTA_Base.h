#pragma once
// Kovo_Behaviour_BTA_Base (type 100): the runtime base of the framework's
// actions, the leaves of a tree that make the owner do something, and the
// simple actions:
//   idle (103)               runs until its parent ends it.
//   debug breakpoint (120),  answer CanRun 1 and finish at once (the actor
//   actor output (119),      output only once its restored timer has run
//   log output (116)         out); they exist only in trees built without
//                            the brain's debug-node rule.
//   exit gamescene (115)     hands message 101 (keep momentum) to the brain.
//   leave gamescene node     hands message 99 (the link to take, when it
//   (114)                    names one) and message 100 to the brain.
//   play animation (108)     plays the template (physics type 3 while it
//                            runs) and waits for it; a pause fails it.
//   play dialogue (113),     start the event and wait for it when asked.
//   play sound event (122)
//   set variable (110)       writes the source's value through the target.
//   expression set (121)     evaluates the record's expression.
//   teleport to (123)        teleports the owner to the resolved pose.
// Every action answers CanRun 2 unless it says otherwise.
//
// Runtime records: u32 version, the action base record (u32 version 0, the
// tree-node record), the action's own fields. Versions written: idle 1
// (0: two f32 dropped), actor output 1 (f32 timer; 0 none), log output 0
// (string), play animation 1 (u32 hash, bool wait, bool started; 0 the
// hash), play dialogue 1 (none; 0: a meta value and a u32, dropped), set
// variable 4 (none; 1: four u32 and a variant, 2: four u32 and a meta value,
// 3: two meta values, all dropped), expression set 1 (none; 0: an
// expression, dropped); the rest 0 without fields. A newer version reads
// nothing after its word.
//
// Threads: those of the brain; play animation, dialogue and sound poll from
// the brains' threaded update, the rest works when activated.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Kovo_Behaviour_BT_Base.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"
#include "Tolva/Independent/Core/Tolva_String.h"

class Kovo_MetaValue;
class Tolva_RecordReader;

class Kovo_Behaviour_BTA_Base : public Kovo_Behaviour_BT_Base
{
public:
    static constexpr unsigned int kuTypeID = 100;

    Kovo_Behaviour_BTA_Base(unsigned int uTypeID, Kovo_Brain& rxBrain) : Kovo_Behaviour_BT_Base(uTypeID, rxBrain) {}

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == GetTypeID() || uTypeID == kuTypeID || Kovo_Behaviour_BT_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    CanRunResult CanRun() override { return CANRUN_RUNNABLE; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

protected:
    void Finish(bool bFailed)
    {
        SetFailed(bFailed);
        SetFinished(true);
    }
    // The start of a derived runtime record: its version word, then for a
    // version up to uNewest the action base record.
    enum ReadStart
    {
        READ_CUT,
        READ_SKIP,
        READ_ON,
    };
    ReadStart StartActionRecord(Tolva_Chunk_Stream& rxStream, unsigned int uNewest, unsigned int& ruVersion);
    // The version word and the action base record whatever the version (the
    // records that test their version only after the base).
    bool ReadVersionAndBase(Tolva_Chunk_Stream& rxStream, unsigned int& ruVersion);
    void WriteActionRecord(Tolva_Chunk_Stream& rxStream, unsigned int uVersion) const;
    // A record of version uNewest without fields, whose older versions held
    // uDroppedBytes after the base.
    bool ReadRecordWithoutFields(Tolva_Chunk_Stream& rxStream, unsigned int uNewest, unsigned int uDroppedBytes);
    // The meta value resolved against this node, when it holds a T.
    template <typename T>
    bool Resolve(Kovo_MetaValue const& rxValue, T& rxOut, Tolva_Any_Type const& rxContext = Tolva_Any_Type()) const
    {
        Tolva_Any_Type xValue;
        if (!rxValue.ResolveToValue(*this, xValue, rxContext))
            return false;
        T const* pxValue = xValue.GetValuePointer<T>();
        if (!pxValue)
            return false;
        rxOut = *pxValue;
        return true;
    }
    // A message with a payload of uSize bytes handed to the brain and
    // destroyed; false when the message could not be made.
    bool SendToBrain(unsigned short usMsgID, void const* pPayload, unsigned int uSize);
};

// An action of its own type whose record carries nothing and that adds no
// behaviour: runtime record version VERSION without fields; older versions
// hold DROPPED bytes after the base.
template <unsigned int TYPE, unsigned int VERSION, unsigned int DROPPED>
class Kovo_Behaviour_BTA_Simple : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = TYPE;
    explicit Kovo_Behaviour_BTA_Simple(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        return ReadRecordWithoutFields(rxStream, VERSION, DROPPED);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteActionRecord(rxStream, VERSION); }
};
using Kovo_Behaviour_BTA_Idle = Kovo_Behaviour_BTA_Simple<103, 1, 8>;

// Exit gamescene (115), leave gamescene node (114) and teleport to (123):
// their work is done in Activate.
class Kovo_Behaviour_BTA_ExitGamescene final : public Kovo_Behaviour_BTA_Simple<115, 0, 0>
{
public:
    using Kovo_Behaviour_BTA_Simple::Kovo_Behaviour_BTA_Simple;
    bool Activate() override;
};

class Kovo_Behaviour_BTA_LeaveGS2Node final : public Kovo_Behaviour_BTA_Simple<114, 0, 0>
{
public:
    using Kovo_Behaviour_BTA_Simple::Kovo_Behaviour_BTA_Simple;
    bool Activate() override;
};

class Kovo_Behaviour_BTA_TeleportTo final : public Kovo_Behaviour_BTA_Simple<123, 0, 0>
{
public:
    using Kovo_Behaviour_BTA_Simple::Kovo_Behaviour_BTA_Simple;
    bool Activate() override;
    // The record's position; false without one.
    bool GetTeleportToPosition(Tolva_Vector_3& rxPosition) const;
    // The owner's current orientation, unless the record asks for its own
    // (a quaternion); false without either.
    bool GetTeleportToOrientation(Tolva_Matrix_3x3& rxOrientation) const;
    void Teleport(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
};

class Kovo_Behaviour_BTA_Dbg_Breakpoint final : public Kovo_Behaviour_BTA_Simple<120, 0, 0>
{
public:
    using Kovo_Behaviour_BTA_Simple::Kovo_Behaviour_BTA_Simple;
    CanRunResult CanRun() override { return CANRUN_PASS; }
    bool Activate() override;
    void PerFrameUpdate(float fTimeStep) override;
};

class Kovo_Behaviour_BTA_Dbg_OutputToActor final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 119;
    explicit Kovo_Behaviour_BTA_Dbg_OutputToActor(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    CanRunResult CanRun() override { return CANRUN_PASS; }
    bool Activate() override;
    void PerFrameUpdate(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    float GetTimer() const { return m_fTimer; }

private:
    float m_fTimer = 0.0f;
};

class Kovo_Behaviour_BTA_Dbg_OutputToLog final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 116;
    explicit Kovo_Behaviour_BTA_Dbg_OutputToLog(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    CanRunResult CanRun() override { return CANRUN_PASS; }
    void HandleParams(Kovo_BehaviourParams const* pxParams) override;
    bool Activate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Tolva_String const& GetText() const { return m_xText; }

private:
    Tolva_String m_xText;
};

class Kovo_Behaviour_BTA_PlayAnim final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 108;
    static constexpr unsigned int kuRecordVersion = 1;
    explicit Kovo_Behaviour_BTA_PlayAnim(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    void HandleParams(Kovo_BehaviourParams const* pxParams) override;
    bool Activate() override;
    void Deactivate() override;
    void Pause() override;
    void Unpause() override;
    void ThreadedUpdate(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    unsigned int GetTemplateHash() const { return m_uTemplateHash; }
    bool GetWaitForCompletion() const { return m_bWaitForCompletion; }
    bool GetStarted() const { return m_bStarted; }

private:
    // Whether the owner's handler plays this node's template now.
    bool IsHandlerPlayingThisTemplate() const;
    void StopAndRelease();

    unsigned int m_uTemplateHash = 0xFFFFFFFFu;
    bool m_bWaitForCompletion = true;
    bool m_bStarted = false;
    // The owner holds the physics-object type this action pushed: a pause
    // releases it, so the deactivation that follows must not pop another's.
    bool m_bHoldsPhysicsType = false;
};

class Kovo_Behaviour_BTA_PlayDialogue final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 113;
    explicit Kovo_Behaviour_BTA_PlayDialogue(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool Activate() override;
    void ThreadedUpdate(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteActionRecord(rxStream, 1); }

private:
    unsigned int m_uEventHash = 0;
};

class Kovo_Behaviour_BTA_PlaySoundEvent final : public Kovo_Behaviour_BTA_Simple<122, 0, 0>
{
public:
    using Kovo_Behaviour_BTA_Simple::Kovo_Behaviour_BTA_Simple;
    bool Activate() override;
    void ThreadedUpdate(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }

private:
    unsigned int m_uEventHash = 0;
};

class Kovo_Behaviour_BTA_SetVariable final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 110;
    explicit Kovo_Behaviour_BTA_SetVariable(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool Activate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteActionRecord(rxStream, 4); }
};

class Kovo_Behaviour_BTA_ExprSetVariable final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 121;
    explicit Kovo_Behaviour_BTA_ExprSetVariable(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool Activate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteActionRecord(rxStream, 1); }
};

namespace Kovo_Behaviour_BTA_Actions
{
// Whether uType is one of the framework's actions this library builds;
// their size and placement creation.
bool IsActionType(unsigned int uType);
unsigned int GetSize(unsigned int uType);
Kovo_Behaviour* CreateHere(unsigned int uType, Kovo_Brain& rxBrain, void* pMemory);
} // namespace Kovo_Behaviour_BTA_Actions
