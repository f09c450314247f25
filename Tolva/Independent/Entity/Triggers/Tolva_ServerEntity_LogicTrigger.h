#pragma once
// Tolva_ServerEntity_LogicTrigger (class 38): combines the on/off states of
// its inputs with AND, OR or XOR and sends its true or false block: on the
// trigger message (5) while active, and, with notify on change, whenever an
// input message (20 on, 21 off) changes the combined state while active.
// Inputs keep changing while it is inactive; only its outputs are silent.
// Blocks go straight out with its guid as sender and no extra delay.
//
// Record (after the activatable record; version 4 written): version,
// operator, input count, from version 4 position and has-position, the true
// and false blocks (dropped below version 3), from version 2 notify on
// change, the inputs (hash, state) and an extra length skipped. Reading
// replaces the inputs and takes the entity off the update list.
//
// Properties: 0x02A6AF24 position (only when it has one); 0x6D018FFD the
// combined state.
//
// Threads: main thread; GetProperty from expression workers (reads only).
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_LevelLogicPosition.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Activatable.h"

#include <memory>

struct Tolva_LogicTriggerInput
{
    unsigned int uInputHash = 0;
    unsigned int uState = 0;   // bit 0: on
    void SetDefaultValues() { uState = 0; }
};

class Tolva_ServerEntity_LogicTrigger : public Tolva_ServerEntity_Activatable
{
public:
    static constexpr unsigned short kusClassID = 38;
    static constexpr char const* kszClassName = "TolvaEntityClass_LogicTrigger";
    static constexpr int kiRecordVersion = 4;
    static constexpr unsigned int kuOperatorAnd = 0;
    static constexpr unsigned int kuOperatorOr = 1;
    static constexpr unsigned int kuOperatorXor = 2;
    static constexpr unsigned short kusMsgInputOn = 20;
    static constexpr unsigned short kusMsgInputOff = 21;
    static constexpr unsigned int kuPropPosition = Tolva_LevelLogicPosition::kuPropPosition;
    static constexpr unsigned int kuPropState = 0x6D018FFDu;

    // Run time: starts active.
    explicit Tolva_ServerEntity_LogicTrigger(unsigned short usClassID);
    Tolva_ServerEntity_LogicTrigger(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerEntity_LogicTrigger() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // The registry's factory.
    static void RegisterClass();
    // Null (nothing kept) when the record is damaged.
    static Tolva_Entity_Server* Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    bool HasClientEntities() const override { return false; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool EvaluateState() const;

    // Replaces the inputs with a copy.
    void SetInputs(unsigned int uCount, Tolva_LogicTriggerInput const* pxInputs);
    unsigned int GetInputCount() const { return m_uInputCount; }
    Tolva_LogicTriggerInput const* GetInputs() const { return m_pxInputs.get(); }
    unsigned int GetOperator() const { return m_uOperator; }
    void SetOperator(unsigned int uOperator) { m_uOperator = uOperator; }
    void SetBlocks(Tolva_Entity_StaticMessageBlock xTrue, Tolva_Entity_StaticMessageBlock xFalse)
    {
        m_xTrueBlock = xTrue;
        m_xFalseBlock = xFalse;
    }
    Tolva_Entity_StaticMessageBlock GetTrueBlock() const { return m_xTrueBlock; }
    Tolva_Entity_StaticMessageBlock GetFalseBlock() const { return m_xFalseBlock; }
    bool GetNotifyOnChange() const { return (m_uNotifyOnChange & 1u) != 0; }
    void SetNotifyOnChange(bool bNotify) { m_uNotifyOnChange = bNotify ? 1u : 0u; }
    void SetPosition(Tolva_Vector_3 const& xPosition) { m_xPosition.Set(xPosition); }
    bool HasPosition() const { return m_xPosition.Has(); }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition.Get(); }

    static Tolva_EntityHashTable<Tolva_ServerEntity_LogicTrigger> s_xList;

private:
    void SendBlockForState(bool bState) const;

    unsigned int m_uInputCount = 0;
    std::unique_ptr<Tolva_LogicTriggerInput[]> m_pxInputs;
    unsigned int m_uOperator = kuOperatorAnd;
    Tolva_Entity_StaticMessageBlock m_xTrueBlock;
    Tolva_Entity_StaticMessageBlock m_xFalseBlock;
    unsigned int m_uNotifyOnChange = 1;
    Tolva_LevelLogicPosition m_xPosition;
};
