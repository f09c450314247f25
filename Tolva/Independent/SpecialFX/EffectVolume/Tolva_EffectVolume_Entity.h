#pragma once
// The effect volume entity (class 87, "TolvaEntityClass_EffectVolume"): a
// static level object that carries one set of effect volume parameters. The
// server half keeps them for saving and editing and hands them to the
// client half as its create data (message 169); the camera reads the
// client half's.
//
// Server record (version 1 written): u32 version (newer: nothing is read),
// the server half's record, the parameter record. Client create data: the
// parameter record alone.
//
//   Tolva_ServerEntity_EffectVolume* pxVolume = Tolva_ServerEntity_EffectVolume::Create(uGuid);
//   pxVolume->AddEffect(Tolva_EffectVolume_Effect_Fog::kuTypeHash);
//
// Both halves are listed by guid in their class's s_xList.
//
// Threads: main thread (the loading thread at load).
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_EntityParameters.h"

class Tolva_Chunk_Memory_Stream;
class Tolva_Chunk_Stream;
class Tolva_Message;

class Tolva_ServerEntity_EffectVolume : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 87;
    static constexpr unsigned int kuVersion = 1;
    static constexpr char const* kszClassName = "TolvaEntityClass_EffectVolume";

    // Never updates its client.
    explicit Tolva_ServerEntity_EffectVolume(unsigned int uGuid);
    ~Tolva_ServerEntity_EffectVolume() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // Null (nothing kept) when the record is damaged.
    static Tolva_ServerEntity_EffectVolume* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    // Registers both halves of the class.
    static void RegisterClass();

    // False (a console line) for a damaged record; afterwards the entity
    // never updates itself.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    // A new PFX (no guid), FSFX (no template) or fog (defaults) effect for
    // their hashes, appended and answered; null for any other hash.
    Tolva_EffectVolume_Effect* AddEffect(unsigned int uTypeHash);
    void RemoveEffect(unsigned int uIndex) { m_xParams.RemoveEffect(uIndex); }
    Tolva_EffectVolume_Effect* GetEffect(unsigned int uIndex) const { return m_xParams.GetEffect(uIndex); }
    unsigned int GetNumOfEffects() const { return m_xParams.GetNumOfEffects(); }

    Tolva_EffectVolume_EntityParameters& GetParameters() { return m_xParams; }
    Tolva_EffectVolume_EntityParameters const& GetParameters() const { return m_xParams; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_EffectVolume> s_xList;

private:
    Tolva_EffectVolume_EntityParameters m_xParams;
};

class Tolva_ClientEntity_EffectVolume : public Tolva_Entity_Client
{
public:
    static constexpr unsigned short kusClassID = Tolva_ServerEntity_EffectVolume::kusClassID;
    static constexpr unsigned short kusMsgCreate = 169;

    explicit Tolva_ClientEntity_EffectVolume(unsigned int uGuid);
    ~Tolva_ClientEntity_EffectVolume() override;

    // Only for create message 169: the client half of the message's guid,
    // which then reads the message.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    // 169 reads its payload as the create data; the rest as the client half.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // The parameter record; false (a console line, the parameters cleared)
    // when it is damaged.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream);

    Tolva_EffectVolume_EntityParameters const& GetParameters() const { return m_xParams; }

    static Tolva_EntityHashTable<Tolva_ClientEntity_EffectVolume> s_xList;

private:
    Tolva_EffectVolume_EntityParameters m_xParams;
};
