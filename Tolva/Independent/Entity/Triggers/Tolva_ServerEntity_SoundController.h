#pragma once
// Tolva_ServerEntity_SoundController and Tolva_ClientEntity_SoundController:
// a designer's switch for one placed sound emitter (a phonon). The server
// half owns the on/off state and saves it; every change goes to the client
// half (3 activate, 4 deactivate, 5 trigger, 2 destroy), which mirrors it
// into the phonon of the same identifier on its machine. A phonon that is
// not found there makes the client half do nothing.
//
//   Tolva_ServerEntity_SoundController* pxController = Tolva_ServerEntity_SoundController::GetControllerFromPhonon(200004u);
//
// Record (after the activatable record): version i32 (1 written), phonon
// identifier u32, from version 1 the phonon's position (3 x f32; the server
// skips it, the client half built from level data moves the phonon there).
// Create data: own status byte, template status byte, phonon identifier,
// position.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Activatable.h"

class Tolva_Phonon;

class Tolva_ServerEntity_SoundController : public Tolva_ServerEntity_Activatable
{
public:
    static constexpr unsigned short kusClassID = 14;
    static constexpr char const* kszClassName = "TolvaEntityClass_SoundController";
    static constexpr int kiRecordVersion = 1;
    static constexpr unsigned int kuNoPhonon = 999;

    // Level entities: the phonon comes from the record.
    Tolva_ServerEntity_SoundController(unsigned short usClassID, unsigned int uGuid);
    // Run-time entities: the own status from bActive, not yet reported.
    Tolva_ServerEntity_SoundController(unsigned short usClassID, unsigned int uGuid, unsigned int uPhonon, bool bActive);
    ~Tolva_ServerEntity_SoundController() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static Tolva_Entity_Server* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    static void RegisterClass();
    // The first listed controller of that phonon, or null.
    static Tolva_ServerEntity_SoundController* GetControllerFromPhonon(unsigned int uPhonon);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void OnActivation() override;
    void OnDeactivation() override;
    void OnTrigger() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    unsigned int GetPhonon() const { return m_uPhonon; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_SoundController> s_xList;

private:
    void SendToClient(unsigned short usMsgID) const;

    unsigned int m_uPhonon = kuNoPhonon;
};

class Tolva_ClientEntity_SoundController : public Tolva_Entity_Client
{
public:
    static constexpr unsigned short kusClassID = Tolva_ServerEntity_SoundController::kusClassID;

    Tolva_ClientEntity_SoundController(unsigned short usClassID, unsigned int uGuid);
    // Run-time halves: the phonon switched as bActive says.
    Tolva_ClientEntity_SoundController(unsigned int uGuid, unsigned int uPhonon, bool bActive);
    ~Tolva_ClientEntity_SoundController() override;

    // Message 169 only: the half of the message's guid, built from its create data.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);
    // The half of the server's guid, built from the level record; null (a
    // console line) for a damaged record.
    static Tolva_Entity_Client* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    static void RegisterClass();

    // 3, 4, 5 switch and trigger the phonon; 2 switches it off before the
    // half goes; 169 reads the create data. All are answered as handled.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // False (a console line, nothing changed) when the data is cut short.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream);
    // The level record; false (a console line) when it is damaged.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;

    void ProcessActivationMessage();
    void ProcessDeactivationMessage();
    void ProcessTriggerMessage();
    void ProcessDestructMessage();
    void SetPosition(Tolva_Vector_3 const& xPosition);
    void Activate(bool bActive);

    unsigned int GetPhonon() const { return m_uPhonon; }

    static Tolva_EntityHashTable<Tolva_ClientEntity_SoundController> s_xList;

private:
    Tolva_Phonon* FindPhonon() const;

    unsigned int m_uPhonon = Tolva_ServerEntity_SoundController::kuNoPhonon;
};
