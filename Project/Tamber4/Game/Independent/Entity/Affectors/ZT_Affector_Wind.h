#pragma once
// The level's wind (class 0x8012): a direction placed in the level and a
// speed that wanders between a minimum and a maximum, with short gusts above
// the maximum now and then.
//
// ZT_ServerEntity_Affector_Wind owns it: the tuning comes from a preset
// blueprint chosen by the game settings' wind level (the entity's own
// blueprint when the preset is missing); each change runs 2-5 s towards a
// new speed and is held 1-10 s, and at the end of a hold a gust may start
// (0.5 s up, then held for the gust durations). Only one wind exists: a
// second placed wind is refused with a console line.
//
// ZT_ClientEntity_Affector_Wind receives the velocity (create 169: 20 bytes,
// gust speed, velocity, blueprint hash; update 168: 12 bytes, velocity),
// drives the engine's global directional affector with it and answers it to
// the game (GetVelocity: the zero vector without a wind).
//
//   level data -> ZT_ServerEntity_Affector_Wind::Create -> ReadFromChunkStream
//   -> InitialiseFromBlueprint -> PostLoadInitialise -> Update each frame
//
// Outside bytes: the save record (version 2: the server record and the
// direction; another version reads the server record only) and the two
// client messages (shorter payloads are refused with a console line).
//
// Threads: main thread; FillThreadedClientUpdateMessage on the update workers.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

class Tolva_Blueprint;

// The wind's tuning (zero until the first InitialiseFromBlueprint: a wind
// never initialised is still).
struct ZT_WindTuning
{
    float fBaseSpeed = 0.0f;
    float fMinSpeed = 0.0f;
    float fMaxSpeed = 0.0f;
    float fMaxGustSpeed = 0.0f;
    float fMinGustDuration = 0.0f;
    float fMaxGustDuration = 0.0f;
    float fGustInterval = 0.0f;
    float fGustProbability = 0.0f;
};

namespace ZT_Wind
{
constexpr unsigned short kusClassID = 0x8012;
constexpr unsigned int kuBlueprintType = 0x0037B008u;
constexpr unsigned int kuParamBaseSpeed = 0x6F74D98Eu;
constexpr unsigned int kuParamVariation = 0x04429218u;
constexpr unsigned int kuParamMaxGustSpeed = 0xE5121CF4u;
constexpr unsigned int kuParamMinGustDuration = 0xFCF461B5u;
constexpr unsigned int kuParamMaxGustDuration = 0x3F24BFC7u;
constexpr unsigned int kuParamGustInterval = 0x32FF0B94u;
constexpr unsigned int kuParamGustProbability = 0xB6135906u;
constexpr unsigned int kuCreateBytes = 20;
constexpr unsigned int kuUpdateBytes = 12;

// The preset's name hash for a wind level (0 outside -1..3; -1: none, the
// entity's own blueprint).
unsigned int PresetNameForLevel(int iLevel);
// The game settings' wind level: the front end's wind strength plus one.
int GetWindLevel();
// The preset blueprint of the level in the type, else the own blueprint
// (null when neither exists).
Tolva_Blueprint const* ChooseBlueprint(unsigned int uTypeHash, unsigned int uOwnHash);
// The replicated descriptions of the create (169) and update (168)
// messages; false for any other identifier.
bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
}  // namespace ZT_Wind

class Tolva_RecordReader;

class ZT_ServerEntity_Affector_Wind final : public Tolva_Entity_Server
{
public:
    // Version 3 carries the running change after the direction (version 2
    // is read too: its wind starts a change at its first update).
    static constexpr unsigned int kuRecordVersion = 3;
    static constexpr float kfGustRiseDuration = 0.5f;
    static constexpr float kfGustTimeLeft = 0.4f;

    explicit ZT_ServerEntity_Affector_Wind(unsigned int uGuid);
    ~ZT_ServerEntity_Affector_Wind() override;
    // The wind, or null (a console line) when the level already has one.
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static ZT_ServerEntity_Affector_Wind* GetInstance();
    static ZT_WindTuning const& GetTuning();

    void PostLoadInitialise() override;
    void Update() override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void MakeCreateMessage(unsigned int uMachine, bool bFlagged) override;
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;

    Tolva_Vector_3 const& GetVelocity() const { return m_xVelocity; }
    float GetSpeed() const { return m_xVelocity.Magnitude(); }
    float GetCurrentSpeed() const { return m_fSpeed; }
    bool IsGusting() const { return m_bGusting; }
    float GetHoldTime() const { return m_fHoldTime; }
    float GetChangeTimeLeft() const { return m_fChangeTimeLeft; }
    Tolva_Vector_3 const& GetDirection() const { return m_xDirection; }
    void SetDirection(Tolva_Vector_3 const& xDirection) { m_xDirection = xDirection; }

private:
    void StartNextChange();
    void EndChange();
    bool ReadRunningChange(Tolva_RecordReader& rxIn);

    float m_fSpeed = 0.0f;
    float m_fLastGustCheckTime = 0.0f;
    float m_fTargetSpeed = 0.0f;
    float m_fStartSpeed = 0.0f;
    float m_fChangeDuration = 0.0f;
    float m_fChangeTimeLeft = 0.0f;
    float m_fHoldTime = 0.0f;
    bool m_bGusting = false;
    Tolva_Vector_3 m_xVelocity{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xDirection{0.0f, 0.0f, 0.0f};
};

class ZT_ClientEntity_Affector_Wind final : public Tolva_Entity_Client
{
public:
    explicit ZT_ClientEntity_Affector_Wind(unsigned int uGuid);
    ~ZT_ClientEntity_Affector_Wind() override;
    // Message 169 while no client wind exists: the wind, which then reads
    // it; otherwise nothing.
    static Tolva_Entity* Create(Tolva_Message const* pxMessage);
    static Tolva_Vector_3 GetVelocity();
    // Whether the level's client wind exists.
    static bool HasInstance();
    static float GetMaxGustSpeed();
    static int GetAffectorHandle();
    static void AddVars() {}

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void SetVelocity(Tolva_Vector_3 const& xVelocity);
    // The affector's box spans the direction times the lowest and highest
    // speeds the tuning allows (zero always inside).
    void SetAffectorParams();

private:
    Tolva_Vector_3 m_xVelocity{0.0f, 0.0f, 0.0f};
    float m_fMaxGustSpeed = 0.0f;
};
