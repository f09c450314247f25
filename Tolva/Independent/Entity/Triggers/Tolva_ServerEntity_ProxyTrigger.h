#pragma once
// Tolva_ServerEntity_ProxyTrigger (class 52): stands for a list of target
// entities. While active it forwards every message it receives, bar its own
// (52 on, 53 off, 54 add, 55 remove, 56 replace a target), to each target
// with itself as sender; while inactive it drops them. In event-proxy mode
// (mode bit 0) with event blocks of its own it also registers on each
// target, so that a target's events continue with its blocks of the same
// event while it is active. It never updates.
//
// A proxy never lists itself, and a message that arrives while it is still
// forwarding (a target that sends back to it, or a proxy that lists this
// one) is dropped: such a loop would otherwise bounce to the delivery depth
// limit.
//
// Record (the server record is its own; version 2 written): version, from
// version 1 the server record, the mode (versions 0 and 1: the active
// word), the class filter and the targets.
//
// Threads: main thread.
#include "Tolva/Independent/Collections/Tolva_LinkList.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

class Tolva_ServerEntity_ProxyTrigger : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 52;
    static constexpr char const* kszClassName = "TolvaEntityClass_ProxyTrigger";
    static constexpr int kiRecordVersion = 2;
    static constexpr unsigned int kuModeEventProxy = 1u << 0;
    static constexpr unsigned short kusMsgActivate = 52;
    static constexpr unsigned short kusMsgDeactivate = 53;
    static constexpr unsigned short kusMsgAddTarget = 54;
    static constexpr unsigned short kusMsgRemoveTarget = 55;
    static constexpr unsigned short kusMsgReplaceTargets = 56;

    Tolva_ServerEntity_ProxyTrigger(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerEntity_ProxyTrigger() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // The registry's factory.
    static void RegisterClass();
    static Tolva_Entity_Server* Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);

    // Clears the filter and the mode; off both update lists.
    void Initialise();
    // The server half's step, then the registrations on the listed targets.
    void PostLoadInitialise() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // Nothing in event-proxy mode: its event 0 and 1 blocks are its targets'.
    void OnEntityActivateMessage() override;
    void OnEntityDeactivateMessage() override;
    bool HasClientEntities() const override { return false; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // A copy to the guid with the proxy as sender.
    void ForwardMessage(Tolva_Message const* pxMessage, unsigned int uGuid) const;

    int GetClassFilter() const { return m_iClassFilter; }
    void SetClassFilter(int iClassFilter) { m_iClassFilter = iClassFilter; }
    unsigned int GetMode() const { return m_uMode; }
    void SetMode(unsigned int uMode) { m_uMode = uMode; }
    unsigned int GetTargetCount() const { return m_xTargets.GetCount(); }
    Tolva_LinkList<unsigned int> const& GetTargets() const { return m_xTargets; }
    bool IsTarget(unsigned int uGuid) const;

private:
    bool RegistersOnTargets() const { return (m_uMode & kuModeEventProxy) != 0 && GetEventCount() > 0; }
    void Register(unsigned int uGuid, bool bRegister) const;
    void AddTarget(unsigned int uGuid);
    void RemoveTarget(unsigned int uGuid);
    void ReplaceTargets(unsigned int uGuid);

    int m_iClassFilter = 0;
    Tolva_LinkList<unsigned int> m_xTargets;
    unsigned int m_uMode = 0;
    bool m_bForwarding = false;
};
