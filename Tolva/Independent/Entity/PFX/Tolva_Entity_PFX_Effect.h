#pragma once
// The particle-effect entity (class 33, "TolvaEntityClass_PFX_Effect"): a
// designer-placed particle effect played at a fixed place, optionally into
// a volume, along a spline, respawning after a random delay, with a
// collision plane for its particles. The server half only keeps the placed
// data for the level record and the create stream (never updated, never
// sends client updates); the client half plays the effect through
// Tolva_PFX_EffectHost, restarts it on activation and respawns it.
//
// Level record (version 12 written; 8 to 12 read): u32 version, the server
// record (from 9), the data record with position and orientation and an
// f32 age (from 10), or for 8 and 9 a fixed 60-byte block and the volume.
// Records up to 10 take the active status from data flag bit 0; records up
// to 11 get the default plane when theirs is unusable.
// Create stream: own and outside status bytes, the network form of the data
// (a bit-packed block of at most kuPackedBlockSize bytes behind its u32
// length) and the f32 age the client starts its effect at.
//
//   Tolva_ClientEntity_PFX_Effect* px = Tolva_ClientEntity_PFX_Effect::s_xList.FindEntity(uGuid, true);
//   if (px) px->Activate(true);
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Spline.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include <cstdint>
#include <memory>

class Tolva_Chunk_Memory_Stream;
class Tolva_Chunk_Stream;
class Tolva_Message;

// The chunk and network forms of an emission volume: type, flags and the
// shape values of the type (box 6, sphere 1, ellipsoid 3, torus 2,
// elliptical torus 3). False when cut short; the network reader also refuses
// a packed length above kuPackedBlockSize or the bytes left.
struct Tolva_PFX_VolumeRecord
{
    static constexpr uint32_t kuPackedBlockSize = 32;
    static bool ReadFromChunkStream(Tolva_PFX_Volume& rxVolume, Tolva_Chunk_Stream& rxStream);
    static void WriteToChunkStream(Tolva_PFX_Volume const& rxVolume, Tolva_Chunk_Stream& rxStream);
    static bool ReadFromNetworkChunkStream(Tolva_PFX_Volume& rxVolume, Tolva_Chunk_Stream& rxStream);
    static void WriteToNetworkChunkStream(Tolva_PFX_Volume const& rxVolume, Tolva_Chunk_Stream& rxStream);
};

class Tolva_Entity_PFX_Effect_Data
{
public:
    static constexpr uint32_t kuVersion = 1;
    static constexpr uint32_t kuPackedBlockSize = 96;
    static constexpr uint32_t kuFlagStartsActive = 1u << 0;
    static constexpr uint32_t kuFlagRenderType2 = 1u << 2;
    static constexpr uint32_t kuFlagRenderType4 = 1u << 3;
    static constexpr uint32_t kuFlagSpline = 1u << 4;
    static constexpr uint32_t kuFlagIgnoreActivation = 1u << 5;

    Tolva_Entity_PFX_Effect_Data() = default;
    Tolva_Entity_PFX_Effect_Data(Tolva_Entity_PFX_Effect_Data const& rxOther) { *this = rxOther; }
    Tolva_Entity_PFX_Effect_Data& operator=(Tolva_Entity_PFX_Effect_Data const& rxOther);
    virtual ~Tolva_Entity_PFX_Effect_Data() = default;

    // The record with the entity's position and orientation. A data version
    // above 1 reads nothing more. False (nothing kept) for a record cut
    // short or holding a value that is not a finite number.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) const;
    // The network form. False (nothing kept) for a packed length above
    // kuPackedBlockSize or the bytes left, a form cut short or values that
    // are not finite numbers.
    bool ReadFromNetworkChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation);
    void WriteToNetworkChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3 const& rxPosition,
                                   Tolva_Matrix_3x3 const& rxOrientation) const;

    // The default plane: a floor one unit below the position.
    void SetDefaultPlane(Tolva_Vector_3 const& rxPosition);
    bool IsFinite() const;

    uint32_t m_uEffectHash = 0;
    Tolva_Vector_3 m_xPlanePoint{0.0f, 1.0f, 0.0f};
    Tolva_Vector_3 m_xPlaneNormal{0.0f, -1.0f, 0.0f};
    Tolva_PFX_Volume m_xVolume;
    float m_fRespawnDelayMin = 0.0f;
    float m_fRespawnDelayMax = 0.0f;
    std::unique_ptr<Tolva_Spline<Tolva_Vector_3>> m_pxSpline;
    uint32_t m_uFlags = 0;
};

class Tolva_ServerEntity_PFX_Effect : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 33;
    static constexpr char const* kszClassName = "TolvaEntityClass_PFX_Effect";
    static constexpr int32_t kiVersion = 12;
    static constexpr unsigned int kuPropPosition = 0x02A6AF24u;
    // A stored plane point further than this from the entity is not its plane.
    static constexpr float kfMaxPlaneDistance = 100.0f;

    explicit Tolva_ServerEntity_PFX_Effect(unsigned int uGuid);
    ~Tolva_ServerEntity_PFX_Effect() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static Tolva_Entity_Server* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    static void RegisterClass();

    void InitialisePositionAndOrientation(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    // The age of the live client half of this guid; 0 without one.
    float GetAge() const;

    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    // False (a console line) for a damaged record.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }
    Tolva_Entity_PFX_Effect_Data const& GetData() const { return m_xData; }
    void SetData(Tolva_Entity_PFX_Effect_Data const& rxData) { m_xData = rxData; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_PFX_Effect> s_xList;

private:
    Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xOrientation{};
    Tolva_Entity_PFX_Effect_Data m_xData;
};

class Tolva_ClientEntity_PFX_Effect;

class Tolva_PFX_Effect_PostCreateFunctor_ClientEntity : public Tolva_PFX_Effect_PostCreateFunctor
{
public:
    explicit Tolva_PFX_Effect_PostCreateFunctor_ClientEntity(Tolva_ClientEntity_PFX_Effect& rxEntity) : m_rxEntity(rxEntity) {}
    void PostCreate(Tolva_PFX_Effect* pxEffect) override;

private:
    Tolva_ClientEntity_PFX_Effect& m_rxEntity;
};

class Tolva_ClientEntity_PFX_Effect : public Tolva_Entity_Client
{
public:
    static constexpr unsigned short kusClassID = Tolva_ServerEntity_PFX_Effect::kusClassID;
    // What the effect is created with; its meaning lies with the particle system.
    static constexpr uint16_t kusCreateFlags = 15;

    explicit Tolva_ClientEntity_PFX_Effect(unsigned int uGuid);
    ~Tolva_ClientEntity_PFX_Effect() override;

    // Messages 169 and 170 only.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void PostCreateInitialise() override;
    void Update() override;
    virtual Tolva_Vector_3 const& GetCurrentPosition() const { return m_xPosition; }
    virtual Tolva_Matrix_3x3 const& GetCurrentOrientation() const { return m_xOrientation; }
    // False (a console line, nothing kept) for damaged create data.
    virtual bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream);
    virtual unsigned int CreateEffect(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uHash,
                                      Tolva_PFX_Volume const* pxVolume);

    void Activate(bool bOn);
    void StartEffect();
    void StopEffect(bool bForget);
    void SetPositionAndOrientation(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bFlag);
    // 1 while inactive; else the effect's age, 0 without one.
    float GetAge() const;

    // What a new effect is set up with (the post-create step).
    void SetUpNewEffect(Tolva_PFX_Effect& rxEffect);

    unsigned int GetEffectHandle() const { return m_uEffectHandle; }
    Tolva_Entity_PFX_Effect_Data const& GetData() const { return m_xData; }
    float GetStartAge() const { return m_fStartAge; }
    float GetRespawnTimer() const { return m_fRespawnTimer; }

    static Tolva_EntityHashTable<Tolva_ClientEntity_PFX_Effect> s_xList;

private:
    unsigned int m_uEffectHandle = 0;
    Tolva_Entity_PFX_Effect_Data m_xData;
    float m_fStartAge = 0.0f;
    float m_fRespawnTimer = 0.0f;
    Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xOrientation{};
};
