#pragma once
// The level entities of the teleport system (Tolva_Teleport_System), both
// server-only: they never send client updates and never run Update.
//
// Tolva_ServerEntity_TeleportDestination (class 69): a place and an
// orientation. Record: u32 version (1), from version 1 the server record,
// the position (3 f32) and the orientation (quaternion x, y, z, w).
//
// Tolva_ServerEntity_Teleporter (class 68): names up to two destinations,
// one per player. Its own switch (flags bit 0, messages 3 and 4) is apart
// from the entity's active status. Trigger 5 sends the player-teleport
// message 198 to every client machine (with the fade when flags bit 1 is
// set); 83 moves the entity whose guid is its payload to destination 0 at
// once. Record: u32 version (1; a later version is not read further), in
// version 1 the server record, flags, second and first fade durations (f32),
// fade colour (0xAARRGGBB), destination count and that many guids (the
// first two kept, missing ones 999). A fade duration that is not a number
// keeps the current one, a negative one is 0.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

class Tolva_ServerEntity_TeleportDestination : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 69;
    static constexpr char const* kszClassName = "TolvaEntityClass_TeleportDestination";
    static constexpr unsigned int kuRecordVersion = 1;

    explicit Tolva_ServerEntity_TeleportDestination(unsigned int uGuid);
    ~Tolva_ServerEntity_TeleportDestination() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // With the entity class registry (engine start-up).
    static void RegisterClass();

    bool HasClientEntities() const override { return false; }
    // False (a console line, nothing changed) when the record is cut short.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation)
    {
        m_xPosition = rxPosition;
        m_xOrientation = rxOrientation;
    }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    Tolva_Quat const& GetOrientation() const { return m_xOrientation; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_TeleportDestination> s_xList;

private:
    Tolva_Vector_3 m_xPosition;
    Tolva_Quat m_xOrientation;
};

class Tolva_ServerEntity_Teleporter : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 68;
    static constexpr char const* kszClassName = "TolvaEntityClass_Teleporter";
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr unsigned int kuFlagActive = 1u << 0;
    static constexpr unsigned int kuFlagFade = 1u << 1;
    static constexpr unsigned int kuDestinations = 2;
    static constexpr unsigned short kusMsgTrigger = 5;
    static constexpr unsigned short kusMsgTeleportEntity = 83;

    explicit Tolva_ServerEntity_Teleporter(unsigned int uGuid);
    ~Tolva_ServerEntity_Teleporter() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static void RegisterClass();

    bool HasClientEntities() const override { return false; }
    // 3 / 4 switch the teleporter, 5 sends 198, 83 teleports an entity (all
    // handled, even when the teleporter is off); the rest as the server half.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // False (a console line, nothing changed) when the record is cut short.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // Sets flags bit 0; true when that changed it.
    virtual bool SetActive(bool bActive);

    unsigned int GetTeleporterFlags() const { return m_uFlags; }
    float GetSecondFadeDuration() const { return m_fSecondFadeDuration; }
    float GetFirstFadeDuration() const { return m_fFirstFadeDuration; }
    unsigned int GetFadeColour() const { return m_uFadeColour; }
    unsigned int GetDestinationGuid(unsigned int uIndex) const { return m_auDestinationGuids[uIndex % kuDestinations]; }

    // The 72-byte payload of 198 as a trigger now would send it.
    void FillPlayerTeleportPayload(unsigned char* pucPayload) const;

    static Tolva_EntityHashTable<Tolva_ServerEntity_Teleporter> s_xList;

private:
    unsigned int m_uFlags = kuFlagActive | kuFlagFade;
    float m_fSecondFadeDuration = 0.25f;
    float m_fFirstFadeDuration = 0.25f;
    unsigned int m_uFadeColour = 0xFF000000u;
    unsigned int m_auDestinationGuids[kuDestinations] = {999, 999};
};
