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
#include "Tolva/Independent/Affectors/Tolva_Affector_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

// Which pool of the affector system an affector kind lives in.
template <class TAffector>
struct Tolva_AffectorPool;

template <>
struct Tolva_AffectorPool<Tolva_Affector>
{
    static int Create() { return Tolva_Affector_System::CreateAffector(); }
    static void Destroy(int iHandle) { Tolva_Affector_System::DestroyAffector(iHandle); }
    static Tolva_Affector* Get(int iHandle) { return Tolva_Affector_System::GetAffectorPointer(iHandle); }
};

template <>
struct Tolva_AffectorPool<Tolva_Affector_Global>
{
    static int Create() { return Tolva_Affector_System::CreateGlobalAffector(); }
    static void Destroy(int iHandle) { Tolva_Affector_System::DestroyGlobalAffector(iHandle); }
    static Tolva_Affector_Global* Get(int iHandle) { return Tolva_Affector_System::GetGlobalAffectorPointer(iHandle); }
};

// What both entities share: the owned affector, its switch and the record
// they write.
template <class TAffector>
class Tolva_ServerEntity_AffectorOwner : public Tolva_Entity_Server
{
public:
    static constexpr int kiRecordVersion = 2;
    using Pool = Tolva_AffectorPool<TAffector>;

    Tolva_ServerEntity_AffectorOwner(unsigned short usClassID, unsigned int uGuid)
        : Tolva_Entity_Server(usClassID, uGuid), m_iAffectorHandle(Pool::Create())
    {
    }
    ~Tolva_ServerEntity_AffectorOwner() override { Pool::Destroy(m_iAffectorHandle); }

    // Null when its creation failed.
    TAffector* GetAffector() { return Pool::Get(m_iAffectorHandle); }
    TAffector const* GetAffector() const { return Pool::Get(m_iAffectorHandle); }
    int GetAffectorHandle() const { return m_iAffectorHandle; }

    void OnEntityActivate() override
    {
        Tolva_Entity_Server::OnEntityActivate();
        if (TAffector* pxAffector = GetAffector())
            pxAffector->SetActive(true);
    }
    void OnEntityDeactivate() override
    {
        Tolva_Entity_Server::OnEntityDeactivate();
        if (TAffector* pxAffector = GetAffector())
            pxAffector->SetActive(false);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kiRecordVersion;
        Tolva_Entity_Server::WriteToChunkStream(rxStream);
        if (TAffector const* pxAffector = GetAffector())
            pxAffector->WriteToChunkStream(rxStream);
    }
    bool HasClientEntities() const override { return false; }

protected:
    // A fresh affector, its record read from the stream when it was made (a
    // later affector record leaves it at its defaults).
    void RecreateAffectorFrom(Tolva_Chunk_Stream& rxStream)
    {
        Pool::Destroy(m_iAffectorHandle);
        m_iAffectorHandle = Pool::Create();
        if (TAffector* pxAffector = GetAffector())
            pxAffector->ReadFromChunkStream(rxStream);
    }

private:
    int m_iAffectorHandle = -1;
};

class Tolva_ServerEntity_Affector : public Tolva_ServerEntity_AffectorOwner<Tolva_Affector>
{
public:
    static constexpr unsigned short kusClassID = 65;
    static constexpr char const* kszClassName = "TolvaEntityClass_Affector";

    explicit Tolva_ServerEntity_Affector(unsigned int uGuid);
    ~Tolva_ServerEntity_Affector() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static void RegisterClass();

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;

    static Tolva_EntityHashTable<Tolva_ServerEntity_Affector> s_xList;
};

class Tolva_ServerEntity_Affector_Wind : public Tolva_ServerEntity_AffectorOwner<Tolva_Affector_Global>
{
public:
    static constexpr unsigned short kusClassID = 66;
    static constexpr char const* kszClassName = "TolvaEntityClass_Affector_Wind";

    explicit Tolva_ServerEntity_Affector_Wind(unsigned int uGuid);
    ~Tolva_ServerEntity_Affector_Wind() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static void RegisterClass();

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;

    static Tolva_EntityHashTable<Tolva_ServerEntity_Affector_Wind> s_xList;
};
