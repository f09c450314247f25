#pragma once
// Shared_ServerEntity_SignalTrigger (class 0xC014,
// "SHARED_ENTITYCLASS_SIGNALTRIGGER"): a level trigger that fires when its
// named signal is sent (Shared_Modules::SendSignal). It listens under its
// own guid, so it is attached to its signal at most once; a signal sent
// several times before the trigger updates fires it once, and once fired it
// stays triggered (it never untriggers by itself).
//
// Record (after the trigger record; version 0 written): u32 version, then
// for version 0 triggered, client side and signalled (one byte each) and the
// signal name (a chunk-stream string). Another version keeps the defaults.
// Client create data (after the trigger's): the three flags and the signal
// hash.
//
// A trigger marked client side leaves the signal to its client half
// (Shared_ClientEntity_SignalTrigger, made from the create message 169),
// which listens and triggers on its own machine; the server does not listen.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ClientEntity_Trigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"

class Shared_ServerEntity_SignalTrigger : public Tolva_ServerEntity_Trigger
{
public:
    static constexpr unsigned short kusClassID = 0xC014;
    static constexpr char const* kszClassName = "SHARED_ENTITYCLASS_SIGNALTRIGGER";
    static constexpr unsigned int kuRecordVersion = 0;

    explicit Shared_ServerEntity_SignalTrigger(unsigned int uGuid);
    // Leaves the class's table and its signal.
    ~Shared_ServerEntity_SignalTrigger() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // The server and client factories; false when the server's class
    // identifier is taken.
    static bool RegisterClass();

    // Listens to its signal (server side only).
    void PostLoadInitialise() override;
    void MakeCreateMessage(unsigned int uMachine, bool bFlagged) override;
    bool HasClientEntities() const override { return m_bClientSide; }
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool ShouldTrigger() override { return !m_bTriggered && m_bSignalled; }
    bool ShouldUnTrigger() override { return false; }
    void OnTrigger() override;
    void OnUnTrigger() override;
    bool IsTriggered() const override { return m_bTriggered; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    // Run-time set-up: the name and its hash (the trigger listens to the new
    // signal from then on when it listened before).
    void SetSignalName(char const* szName);
    void SetClientSide(bool bClientSide) { m_bClientSide = bClientSide; }
    char const* GetSignalName() const { return m_xSignalName.c_str(); }
    unsigned int GetSignalHash() const { return m_uSignalHash; }
    bool IsClientSide() const { return m_bClientSide; }
    bool IsSignalled() const { return m_bSignalled; }
    bool IsListening() const { return m_bListening; }

    // The live trigger of that guid (every server trigger is in the class's
    // table from construction to destruction), or null.
    static Shared_ServerEntity_SignalTrigger* FindByGuid(unsigned int uGuid, bool bSkipDestroyed)
    {
        return s_xList.FindEntity(uGuid, bSkipDestroyed);
    }

private:
    static Tolva_EntityHashTable<Shared_ServerEntity_SignalTrigger> s_xList;

    static void OnSignal(unsigned int uSignalHash, Shared_ServerEntity_SignalTrigger* pxTrigger);
    void Listen();
    void StopListening();

    Tolva_String m_xSignalName;
    unsigned int m_uSignalHash = 0;
    unsigned int m_uListeningHash = 0;
    bool m_bTriggered = false;
    bool m_bClientSide = false;
    bool m_bSignalled = false;
    bool m_bListening = false;
};

// The client half: the flags and the signal hash come with the create data;
// it updates only when the trigger is client side.
class Shared_ClientEntity_SignalTrigger : public Tolva_ClientEntity_Trigger
{
public:
    explicit Shared_ClientEntity_SignalTrigger(unsigned int uGuid);
    // Leaves its signal.
    ~Shared_ClientEntity_SignalTrigger() override;

    // From a create message 169 (any other makes nothing).
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    // 169: the create data (a console line when it is damaged), then it
    // listens to its signal; the rest as the base.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // The trigger's create data, then the three flags and the signal hash.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream) override;
    void Update() override;
    bool ShouldTrigger() override { return !m_bTriggered && m_bSignalled; }
    bool ShouldUnTrigger() override { return false; }
    void OnTrigger() override;
    void OnUnTrigger() override;

    unsigned int GetSignalHash() const { return m_uSignalHash; }
    bool IsClientSide() const { return m_bClientSide; }
    bool IsTriggered() const { return m_bTriggered; }
    bool IsSignalled() const { return m_bSignalled; }
    bool IsListening() const { return m_bListening; }

private:
    static void OnSignal(unsigned int uSignalHash, Shared_ClientEntity_SignalTrigger* pxTrigger);

    unsigned int m_uSignalHash = 0;
    bool m_bTriggered = false;
    bool m_bClientSide = false;
    bool m_bSignalled = false;
    bool m_bListening = false;
};
