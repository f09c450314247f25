#pragma once
// The dynamic light entity (class 71, "TolvaEntityClass_DynamicLight"): a
// designer-placed omni, projector, spot or oriented omni light with an
// optional corona and light shaft, optionally fixed to a physical object,
// spinning or swinging, with a colour curve, flicker, random blinking, a
// trigger ramp and timed fades.
//
// The server half keeps the parameters and the light state, answers trigger
// (5), untrigger (10) and fade (85), passes them on to the client half and
// sends the fade targets as client update 168. It is on the update list only
// while a ramp or a fade runs. The client half owns the photon, the corona and
// the shaft link and recomputes colour, range and placement; it is on the
// client update list only while it fades or a curve, flicker or blinking is on.
//
// Server record (version 17 written; 1 to 17 read): u32 version, the server
// record (versions above 10), the parameters, bool "state follows" (from 12),
// the state. Client create data: the parameters' network form, then the state
// with its fade start relative to now written as 0.
//
//   Tolva_ServerEntity_DynamicLight* pxLight = Tolva_ServerEntity_DynamicLight::Create(uGuid);
//   pxLight->HandleMessage(&xTrigger);   // 5: the ramp runs up
//
// Threads: main thread (the loading thread at load).
#include "Tolva/Independent/Entity/DynamicLight/Tolva_DynamicLight_Parameters.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

class Tolva_Chunk_Memory_Stream;
class Tolva_Chunk_Stream;
class Tolva_Message;
class Tolva_Photon;

class Tolva_ServerEntity_DynamicLight : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 71;
    static constexpr char const* kszClassName = "TolvaEntityClass_DynamicLight";
    static constexpr uint32_t kuVersion = 17;
    static constexpr unsigned short kusMsgTrigger = 5;
    static constexpr unsigned short kusMsgUntrigger = 10;
    static constexpr unsigned int kuPropPosition = 0x02A6AF24u;

    // Default parameters, state from them; the client is updated in the
    // periodic list's count-down mode.
    explicit Tolva_ServerEntity_DynamicLight(unsigned int uGuid);
    ~Tolva_ServerEntity_DynamicLight() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // Null (nothing kept) when the record is damaged.
    static Tolva_ServerEntity_DynamicLight* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    // Both halves and the client update's description.
    static void RegisterClass();

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    void PostLoadInitialise() override;
    // False (a console line) for a record cut short; an unknown version
    // leaves the defaults. Either way the light leaves the update list, and
    // one that is not animated is not freezable.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;

    Tolva_DynamicLight_Parameters const& GetParameters() const { return m_xParams; }
    // Tools and tests: new parameters restart the state from them.
    void SetParameters(Tolva_DynamicLight_Parameters const& rxParams);
    Tolva_ServerEntity_DynamicLight_State const& GetState() const { return m_xState; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_DynamicLight> s_xList;

private:
    // What every record read ends with, whether it was read or skipped.
    void ApplyReadRecord();

    Tolva_DynamicLight_Parameters m_xParams;
    Tolva_ServerEntity_DynamicLight_State m_xState;
};

// The client state: the server's fields, then the colour of the frame.
class Tolva_ClientEntity_DynamicLight_State : public Tolva_ServerEntity_DynamicLight_State
{
public:
    float m_afOutputColour[3] = {1.0f, 1.0f, 1.0f};
    float m_fRangeScale = 1.0f;
    float m_fNextBlinkTime = 0.0f;

    // The frame's output colour and range scale from the curves, flicker and
    // blinking (the shared random generator for flicker and blink times).
    void UpdateCurrentRGB(Tolva_DynamicLight_Parameters const& rxParams);
};

class Tolva_ClientEntity_DynamicLight : public Tolva_Entity_Client
{
public:
    static constexpr unsigned short kusClassID = Tolva_ServerEntity_DynamicLight::kusClassID;
    static constexpr unsigned short kusMsgCreate = 169;
    static constexpr unsigned short kusMsgCreateFromChunkData = 170;

    explicit Tolva_ClientEntity_DynamicLight(unsigned int uGuid);
    // Destroys the photon and corona, lets the shaft go, leaves s_xList.
    ~Tolva_ClientEntity_DynamicLight() override;

    // Messages 169 and 170 only: the client half of the message's guid,
    // which then handles the message.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void PostCreateInitialise() override;
    void OnEntityActivate() override;
    void OnEntityDeactivate() override;
    void Update() override;

    // The network parameters and the state; false (a console line, the
    // defaults kept for what was not read) when the data is damaged.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream);
    void SetParams(Tolva_DynamicLight_Parameters const& rxParams);
    void SetState(Tolva_ServerEntity_DynamicLight_State const& rxState);
    bool ShouldUpdate() const;
    void UpdateParams();
    void UpdatePosition();
    void UpdateLightColourAndRange();
    void UpdateCorona();
    void UpdateLightShaft();
    void SetPositionAndOrientation(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    void SetSleeping(bool bSleep);
    // After every entity has updated: placement again for lights that spin,
    // are attached or must change their shaft link.
    void UpdatePositionAfterEntityUpdate();

    // The photon's handle, -1 without one.
    int GetDynamicLightSourceHandle() const;
    Tolva_Vector_3 GetDynamicLightPosition() const;
    Tolva_Matrix_3x3 GetDynamicLightOrientation() const;
    void RenderLightVolume() const;

    Tolva_DynamicLight_Parameters const& GetParameters() const { return m_xParams; }
    Tolva_ClientEntity_DynamicLight_State const& GetState() const { return m_xState; }
    Tolva_Photon* GetPhoton() const { return m_pxPhoton; }
    int GetCoronaIndex() const { return m_iCorona; }
    unsigned int GetLinkedLightShaftGuid() const { return m_uLinkedShaftGuid; }
    Tolva_Vector_3 const& GetWorldPosition() const { return m_xWorldPosition; }
    Tolva_Matrix_3x3 const& GetWorldOrientation() const { return m_xWorldOrientation; }

    static Tolva_EntityHashTable<Tolva_ClientEntity_DynamicLight> s_xList;
    // Set while a create stream is read: a missing attach entity then does
    // not yet put the light to sleep.
    static inline bool g_bReadingFromChunkStream = false;

private:
    // What the photon's frustum corners and planes were last built from.
    // Built again from the same values they come out the same, so a light
    // that neither moved nor changed shape keeps them.
    struct FrustumInputs
    {
        Tolva_Photon const* pxPhoton = nullptr;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        float fNearDistance = 0.0f;
        float fRange = 0.0f;
        float fFieldOfView = 0.0f;
        float fAspect = 0.0f;
        float fOrthographicSize = 0.0f;
        uint16_t uFlags = 0;
        bool operator==(FrustumInputs const&) const = default;
    };

    void DestroyPhoton();
    void DestroyCorona();
    void ApplyPhotonShape(Tolva_Photon& rxPhoton);
    // Tolva_Photon::UpdateVertices, unless nothing it reads changed since
    // the last time.
    void UpdatePhotonVertices(Tolva_Photon& rxPhoton);
    // True when the light, attached to a live entity, must run SetSleeping
    // (false): it was asleep, had not found the entity yet, or its photon is
    // inactive (a wake the photon system refused while the light set was
    // frozen is tried again).
    bool MustWake() const;

    Tolva_DynamicLight_Parameters m_xParams;
    Tolva_ClientEntity_DynamicLight_State m_xState;
    // Made and destroyed by this light only (never kept past DestroyPhoton).
    Tolva_Photon* m_pxPhoton = nullptr;
    int m_iCorona = -1;
    unsigned int m_uLinkedShaftGuid = Tolva_DynamicLight_Parameters::kuGuidNone;
    Tolva_Vector_3 m_xWorldPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xWorldOrientation{};
    FrustumInputs m_xBuiltFrustum;
};
