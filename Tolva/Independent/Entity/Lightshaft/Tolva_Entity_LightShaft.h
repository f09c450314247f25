#pragma once
// The light shaft entity (class 75, "TolvaEntityClass_LightShaft"): places a
// volumetric light shaft, a textured, coloured, truncated cone along its
// third axis with an optional corona at its origin. The server half keeps
// the parameters for the level record and the create stream; the client half
// owns the Tolva_LightShaft render object and copies the parameters into it.
// A dynamic light can take the shaft over: while attached, the light sets its
// position, orientation, visibility and colour multiplier.
//
// Server record (version 4 written, 0 to 4 read): u32 version, the server
// record (from version 3), the parameters by version (far fade from 1,
// corona from 2, near fade from 4). Create data: the network form, plain
// colours and hashes, then a bit-packed block of at most kuPackedBlockSize
// bytes behind its u32 length.
//
//   Tolva_ClientEntity_LightShaft* pxShaft = Tolva_ClientEntity_LightShaft::s_xList.FindEntity(uGuid, true);
//   if (pxShaft) pxShaft->AttachToLight();
//
// The render object has no visibility or bounds of its own yet: the client
// half keeps whether the shaft is shown.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft_System.h"

#include <cstdint>
#include <memory>

class Tolva_Chunk_Memory_Stream;
class Tolva_Chunk_Stream;
class Tolva_LightShaft;
class Tolva_Message;
class Tolva_RecordReader;

struct Tolva_LightShaft_Parameters
{
    static constexpr uint32_t kuVersion = 4;
    static constexpr uint32_t kuPackedBlockSize = 232;

    void SetDefaults();
    void CopyToThis(Tolva_LightShaft_Parameters const& rxOther) { *this = rxOther; }

    // The chunk form of that version; false when cut short. A version above 4
    // reads nothing and succeeds (the defaults stay).
    bool ReadFromRecord(Tolva_RecordReader& rxIn, uint32_t uVersion);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // The network form; false for a block length above kuPackedBlockSize or
    // the bytes left, or a record cut short (what was read stays).
    bool ReadFromNetworkRecord(Tolva_RecordReader& rxIn);
    void WriteToNetworkChunkStream(Tolva_Chunk_Stream& rxStream) const;

    Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xOrientation{};
    uint32_t m_uFlags = 0;
    float m_fStartRadius = 1.0f;
    float m_fEndRadius = 2.0f;
    float m_fStartDistance = 0.0f;
    float m_fEndDistance = 5.0f;
    Tolva_RGBA m_xStartColour{1.0f, 1.0f, 1.0f, 1.0f};
    Tolva_RGBA m_xEndColour{0.0f, 0.0f, 0.0f, 1.0f};
    uint32_t m_auTextureHash[2] = {0, 0};
    Tolva_String m_axTextureName[2];
    float m_afTextureValue[2] = {1.0f, 1.0f};
    float m_afScrollSpeed[2] = {0.0f, 0.0f};
    float m_fFarFadeDistance = 100.0f;
    float m_fFarFadeLength = 50.0f;
    float m_fNearFadeDistance = 0.0f;
    float m_fNearFadeLength = 10.0f;
    uint32_t m_uCoronaTextureHash = 0;
    Tolva_String m_xCoronaTextureName;
    float m_fCoronaSize = 3.0f;
    float m_fCoronaAngleRange = 0.6f;
    float m_fCoronaExtent = 2.0f;
    Tolva_RGBA m_xCoronaColour{1.0f, 1.0f, 1.0f, 1.0f};
    // Set at run time by the light that drives the shaft; never stored.
    uint32_t m_uLightGuid = 999;
};

class Tolva_ServerEntity_LightShaft : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 75;
    static constexpr char const* kszClassName = "TolvaEntityClass_LightShaft";
    static constexpr uint32_t kuVersion = Tolva_LightShaft_Parameters::kuVersion;
    static constexpr unsigned int kuPropPosition = 0x02A6AF24u;

    explicit Tolva_ServerEntity_LightShaft(unsigned int uGuid);
    ~Tolva_ServerEntity_LightShaft() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static void RegisterClass();

    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    // False (a console line) for a record cut short.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // An empty 168: the client half takes nothing from it.
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override {}
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    Tolva_LightShaft_Parameters const& GetParameters() const { return m_xParams; }
    void SetParameters(Tolva_LightShaft_Parameters const& rxParams) { m_xParams.CopyToThis(rxParams); }
    // The dynamic light that drives this shaft (after loading).
    void SetLightGuid(unsigned int uLightGuid) { m_xParams.m_uLightGuid = uLightGuid; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_LightShaft> s_xList;

private:
    Tolva_LightShaft_Parameters m_xParams;
};

class Tolva_ClientEntity_LightShaft : public Tolva_Entity_Client
{
public:
    static constexpr unsigned short kusClassID = Tolva_ServerEntity_LightShaft::kusClassID;

    explicit Tolva_ClientEntity_LightShaft(unsigned int uGuid);
    ~Tolva_ClientEntity_LightShaft() override;

    // Messages 169 and 170 only.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    // 168 is handled and changes nothing; 169 reads the create data.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void OnEntityActivate() override;
    void OnEntityDeactivate() override;

    void SetParams(Tolva_LightShaft_Parameters const& rxParams);
    void AttachToLight() { m_bAttachedToLight = true; }
    void DetachFromLight();

    // What the driving light sets while attached.
    void SetPlacement(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    // Also the pooled shaft's switch: a hidden shaft is not drawn.
    void SetVisible(bool bVisible);
    void SetColourMultiplier(Tolva_RGBA const& rxColour);

    bool IsAttachedToLight() const { return m_bAttachedToLight; }
    bool IsVisible() const { return m_bVisible; }
    Tolva_LightShaft const* GetLightShaft() const { return m_xShaft.Get(); }
    Tolva_LightShaft_Parameters const& GetParameters() const { return m_xParams; }

    static Tolva_EntityHashTable<Tolva_ClientEntity_LightShaft> s_xList;

private:
    Tolva_LightShaft_Parameters m_xParams;
    bool m_bAttachedToLight = false;
    bool m_bVisible = false;
    Tolva_LightShaft_Holder m_xShaft;
};
