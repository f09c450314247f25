#pragma once
// Tolva_ServerEntity_Affector (class 65) and Tolva_ServerEntity_Affector_Wind
// (class 66): designer-placed server entities that own a point affector and a
// global affector of Tolva_Affector_System. The affector is made with the
// entity and released with it; switching the entity on and off sets and
// clears the affector's active bit. Neither has a client half.
//
// Record: version (2 written), the server entity record (from version 2),
// then the affector's own record (none when its creation failed). A point
// affector entity ignores a record of a later version entirely; the wind
// entity reads the server record of any version from 2 and keeps its
// affector for a later one.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

class Tolva_Affector;
class Tolva_Affector_Global;

class Tolva_ServerEntity_Affector : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 65;
    static constexpr char const* kszClassName = "TolvaEntityClass_Affector";
    static constexpr int kiRecordVersion = 2;

    explicit Tolva_ServerEntity_Affector(unsigned int uGuid);
    ~Tolva_ServerEntity_Affector() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static void RegisterClass();

    Tolva_Affector* GetAffector();
    Tolva_Affector const* GetAffector() const;
    int GetAffectorHandle() const { return m_iAffectorHandle; }

    void OnEntityActivate() override;
    void OnEntityDeactivate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return false; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_Affector> s_xList;

private:
    int m_iAffectorHandle = -1;
};

class Tolva_ServerEntity_Affector_Wind : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 66;
    static constexpr char const* kszClassName = "TolvaEntityClass_Affector_Wind";
    static constexpr int kiRecordVersion = 2;

    explicit Tolva_ServerEntity_Affector_Wind(unsigned int uGuid);
    ~Tolva_ServerEntity_Affector_Wind() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static void RegisterClass();

    Tolva_Affector_Global* GetAffector();
    Tolva_Affector_Global const* GetAffector() const;
    int GetAffectorHandle() const { return m_iAffectorHandle; }

    void OnEntityActivate() override;
    void OnEntityDeactivate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return false; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_Affector_Wind> s_xList;

private:
    int m_iAffectorHandle = -1;
};
