#pragma once
// Template instances (class 34, "Template Instance"): one placed instance
// of a reusable group of entities. It owns its members' guids and passes
// its own active and frozen state down to them as their template-instance
// status, exposes named inputs and outputs as static message blocks, fires
// its initial inputs once (flags bit 0 remembers it across saves), and
// forwards proxy-trigger and destroy messages. Server half only; it never
// sends client updates.
//
// Status: freezing or unfreezing the instance freezes or unfreezes every
// existing member and nothing else; coming on makes the members active and
// then sends event 351; going off sends event 352 first and then makes the
// members inactive.
//
// Messages (all answered handled; ignored while destroyed): 2 destroys the
// instance and forwards the destroy to every member; 17 fires the input,
// 18 the output of the payload's key; 143 / 144 / 145 send 54 / 55 / 56
// with the target guid to the payload's proxy trigger.
//
// Record (version 18, written as i32; above 18 stops after the version
// word): stored flag (i32), inputs and outputs (i32 count, then key u32 and
// block index u16 each, below version 13 the index read and dropped, up to
// version 8 two more bytes), from version 8 the members (u32 count and
// guids), from 9 the flags, an i32 length of bytes skipped, from 14 the
// position and orientation, from 9 the initial-trigger keys (u32 count and
// keys), from 6 the server record last. Negative counts and lengths, and
// counts that cannot fit the bytes left, refuse the record.
//
// Threads: main thread; GetProperty from expression workers (reads only).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <memory>

class Tolva_ServerEntity_Template : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 34;
    static constexpr char const* kszClassName = "Template Instance";
    static constexpr int kiRecordVersion = 18;
    static constexpr int kiEventActivated = 351;
    static constexpr int kiEventDeactivated = 352;
    static constexpr unsigned int kuFlagInitialTriggersFired = 1u << 0;
    static constexpr unsigned int kuPropPosition = 0x02A6AF24u;
    static constexpr unsigned short kusMsgTriggerInput = 17;
    static constexpr unsigned short kusMsgTriggerOutput = 18;
    static constexpr unsigned short kusMsgFirstProxyTrigger = 143;
    static constexpr unsigned short kusMsgLastProxyTrigger = 145;

    struct Entry
    {
        unsigned int uKey = 0;
        Tolva_Entity_StaticMessageBlock xBlock;
    };

    Tolva_ServerEntity_Template(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerEntity_Template() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // Null (console line) when the record is damaged.
    static Tolva_Entity_Server* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    static void RegisterClass();

    static int GeTemplateVersionNumber() { return kiRecordVersion; }

    bool HasClientEntities() const override { return false; }
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // The initial triggers, once; then the instance stops updating.
    void Update() override;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    void OnStatusChanged(Status eOld, Status eNew) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // The first input with the key sends its block; no match, nothing.
    void TriggerInput(unsigned int uKey);
    void TriggerOutput(unsigned int uKey);
    // 143 to 145: the proxy-trigger target message to the payload's proxy.
    void HandleProxyTriggerMessage(Tolva_Message const* pxMessage);

    // Level set-up (tools, tests).
    void SetInputs(unsigned int uCount, Entry const* pxEntries) { SetEntries(m_pxInputs, m_iNumInputs, uCount, pxEntries); }
    void SetOutputs(unsigned int uCount, Entry const* pxEntries) { SetEntries(m_pxOutputs, m_iNumOutputs, uCount, pxEntries); }
    void SetMembers(unsigned int uCount, unsigned int const* puGuids);
    // Updates again while keys are pending and they have not fired.
    void SetInitialTriggers(unsigned int uCount, unsigned int const* puKeys);
    void SetPlacement(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
    {
        m_xPosition = xPosition;
        m_xOrientation = xOrientation;
    }

    int GetNumInputs() const { return m_iNumInputs; }
    int GetNumOutputs() const { return m_iNumOutputs; }
    Entry const* GetInputs() const { return m_pxInputs.get(); }
    Entry const* GetOutputs() const { return m_pxOutputs.get(); }
    unsigned int GetNumMembers() const { return m_uNumMembers; }
    unsigned int const* GetMembers() const { return m_puMembers.get(); }
    unsigned int GetNumInitialTriggers() const { return m_uNumInitialTriggers; }
    unsigned int const* GetInitialTriggers() const { return m_puInitialTriggers.get(); }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }
    bool GetStoredFlag() const { return m_bStoredFlag; }
    unsigned int GetFlags() const { return m_uFlags; }

private:
    static void SetEntries(std::unique_ptr<Entry[]>& rpxEntries, int& riCount, unsigned int uCount, Entry const* pxEntries);
    void UpdateWhilePending();
    // Every member that exists (destroyed ones skipped).
    template <class Fn>
    void ForEachMember(Fn const& fn) const;

    int m_iNumInputs = 0;
    std::unique_ptr<Entry[]> m_pxInputs;
    int m_iNumOutputs = 0;
    std::unique_ptr<Entry[]> m_pxOutputs;
    unsigned int m_uNumMembers = 0;
    std::unique_ptr<unsigned int[]> m_puMembers;
    unsigned int m_uNumInitialTriggers = 0;
    std::unique_ptr<unsigned int[]> m_puInitialTriggers;
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
    bool m_bStoredFlag = false;
    unsigned int m_uFlags = 0;
};
