#pragma once
// An artillery strike (class 0x803D): an off-map barrage onto a target
// point. The whole plan is made at once from a seed with the strike's own
// generator (never the shared one): up to 16 waves, each a row of up to 16
// shells across the firing line, each scattered within a ball of the
// scatter radius and snapped to the ground below it. Each wave's firing is
// announced to the clients (0x8125), each shell's arrival too (0x8126:
// seconds until impact, impact point), and at its impact time a radial blast
// is applied through the area damage. Once every shell has gone off the
// strike and its clients are destroyed.
//
//   uGuid = Tolva_Entity_System::GetCreatedByGameGuid();
//   ZT_ServerEntity_ArtilleryStrike::Create(uGuid);
//   pxStrike = ZT_ServerEntity_ArtilleryStrike::GetList().FindEntity(uGuid, true);
//   pxStrike->SetBlueprint(kuBlueprintType, uBlueprintHash);
//   pxStrike->InitFromBlueprint();
//   pxStrike->Initialise(iSeed, xTarget, xUnused, fStartTime, uOwner);
//   pxStrike->PostLoadInitialise();
//   pxStrike->SendCreateMessage(999, true);
//
// Outside bytes: the save record (version 0; the waves are not saved, so a
// loaded strike ends at its first update after its start time; another
// version reads nothing more; a wave count above 16 is refused).
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

class Tolva_Blueprint;

struct ZT_ArtilleryStrike_Round
{
    Tolva_Vector_3 xPosition{0.0f, 0.0f, 0.0f};
    float fIncomingTime = 0.0f; // local scaled time of the incoming message
    float fImpactTime = 0.0f;   // local scaled time of the blast
    bool bIncomingSent = false;
    bool bExploded = false;
};

struct ZT_ArtilleryStrike_Wave
{
    static constexpr unsigned int kuMaxRounds = 16;
    float fStartTime = 0.0f;
    bool bBarrageSent = false;
    unsigned int uRoundCount = 0;
    unsigned int uRoundsDone = 0;
    ZT_ArtilleryStrike_Round axRounds[kuMaxRounds];
};

// The plan's own generator, started from a hash of the seed.
class ZT_ArtilleryStrike_Generator
{
public:
    explicit ZT_ArtilleryStrike_Generator(int iSeed);
    // The value before any step (31 bits).
    unsigned int GetHashValue() const { return m_uD >> 1; }
    // One step: its value (31 bits), fraction [0, 1) and signed fraction [-1, 1).
    unsigned int Step();
    float StepFraction() { return static_cast<float>(Step()) * (1.0f / 2147483648.0f); }
    float StepSignedFraction() { return 2.0f * StepFraction() - 1.0f; }

private:
    unsigned int m_uD = 0;
    unsigned int m_uA = 0;
};

class ZT_ServerEntity_ArtilleryStrike final : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 0x803D;
    static constexpr unsigned int kuBlueprintType = 0x48871C78u;
    static constexpr unsigned int kuRecordVersion = 0;
    static constexpr unsigned int kuMaxWaves = 16;
    static constexpr unsigned int kuNoMachine = 999; // a create message to every machine
    static constexpr unsigned short kusMsgBarrage = 0x8125;
    static constexpr unsigned short kusMsgIncomingShell = 0x8126;
    static constexpr unsigned int kuIncomingShellBytes = 16;
    static constexpr unsigned int kuWeaponHash = 0x60D4E6B2u;
    // A scatter draw outside the unit ball is drawn again at most this often;
    // then the shell falls on its row point.
    static constexpr unsigned int kuMaxScatterTries = 64;
    static constexpr float kfGroundProbeHeight = 20.0f;
    static constexpr float kfGroundProbeLength = 21.0f;

    // The blueprint's parameters.
    static constexpr unsigned int kuParamWavesA = 0xAC26BAD4u, kuParamWavesB = 0xAC26BBC2u;
    static constexpr unsigned int kuParamRoundsA = 0x5469900Bu, kuParamRoundsB = 0x546990F9u;
    static constexpr unsigned int kuParamWaveSpacing = 0x4B10CAC3u;
    static constexpr unsigned int kuParamRoundSpacing = 0x0F45479Cu;
    static constexpr unsigned int kuParamBatteryDistance = 0x87604BA5u;
    static constexpr unsigned int kuParamScatterRadius = 0xBAD59C05u;
    static constexpr unsigned int kuParamFirstWaveDelay = 0xF12BBFC8u;
    static constexpr unsigned int kuParamWaveInterval = 0x294FCB9Bu;
    static constexpr unsigned int kuParamRandomFlightTime = 0xF8E661C4u;
    static constexpr unsigned int kuParamFlightTime = 0xA9564FBAu;
    static constexpr unsigned int kuParamIncomingToImpact = 0x5054A0FAu;
    static constexpr unsigned int kuParamFiringAngle = 0x7C791BC6u;
    static constexpr unsigned int kuParamDamageType = 0xF2D2C4D2u;
    static constexpr unsigned int kuParamEffect = 0x8FDD8145u;
    static constexpr unsigned int kuParamSecondEffect = 0xB120F678u;
    static constexpr unsigned int kuParamDamage = 0x7D86C198u;
    static constexpr unsigned int kuParamSecondMagnitude = 0x507E33ECu;
    static constexpr unsigned int kuParamInnerRadius = 0xEDA9BFE2u;
    static constexpr unsigned int kuParamOuterRadius = 0xFF68741Du;
    static constexpr unsigned int kuParamWhizzX = 0xAAF55B6Du, kuParamWhizzY = 0xAAF55B6Eu, kuParamWhizzZ = 0xAAF55B6Fu;

    explicit ZT_ServerEntity_ArtilleryStrike(unsigned int uGuid);
    ~ZT_ServerEntity_ArtilleryStrike() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static Tolva_EntityHashTable<ZT_ServerEntity_ArtilleryStrike> const& GetList();
    // The strikes made since the start (the world report's figure).
    static unsigned int GetStrikesMade();

    // Plans the barrage from the blueprint (none: no waves). xUnused is not read.
    void Initialise(int iSeed, Tolva_Vector_3 const& xTarget, Tolva_Vector_3 xUnused, float fStartTime, unsigned int uOwnerGuid);
    // The client create stream in a 169 to the machine of that player (999: everyone).
    void SendCreateMessage(unsigned int uMachine, bool bFlagged);
    void Update() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    void SendBarrageMessage(ZT_ArtilleryStrike_Wave& rxWave);
    void SendIncomingShellMessage(ZT_ArtilleryStrike_Round& rxRound);
    void CreateExplosionDamage(ZT_ArtilleryStrike_Round& rxRound);

    int GetSeed() const { return m_iSeed; }
    Tolva_Vector_3 const& GetTargetPosition() const { return m_xTargetPosition; }
    Tolva_Vector_3 const& GetBatteryPosition() const { return m_xBatteryPosition; }
    Tolva_Vector_3 const& GetWhizzOffset() const { return m_xWhizzOffset; }
    float GetStartTime() const { return m_fStartTime; }
    unsigned int GetWaveCount() const { return m_uWaveCount; }
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    ZT_ArtilleryStrike_Wave const& GetWave(unsigned int uIndex) const { return m_axWaves[uIndex]; }

private:
    void ReadTuning(Tolva_Blueprint const& rxBlueprint);
    void PlanWave(ZT_ArtilleryStrike_Generator& rxRandom, Tolva_Blueprint const& rxBlueprint, unsigned int uWave);
    Tolva_Vector_3 SnapToGround(Tolva_Vector_3 const& xPoint) const;
    // True once every shell of the wave has gone off.
    bool RunWave(ZT_ArtilleryStrike_Wave& rxWave, float fNow);

    int m_iSeed = 0;
    Tolva_Vector_3 m_xTargetPosition{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xBatteryPosition{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xWhizzOffset{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xDirection{0.0f, 0.0f, 1.0f};
    float m_fAngle = 0.0f;
    float m_fStartTime = 0.0f;
    float m_fReplicatedValue = 0.0f;
    float m_fDamage = 0.0f;
    float m_fSecondMagnitude = 0.0f;
    float m_fInnerRadius = 0.0f;
    float m_fOuterRadius = 0.0f;
    unsigned int m_uRadialDamageType = 0;
    unsigned int m_uEffectHash = 0;
    unsigned int m_uSecondEffectHash = 0;
    unsigned int m_uWaveCount = 0;
    unsigned int m_uCurrentWave = 0;
    unsigned int m_uOwnerGuid = 999;
    ZT_ArtilleryStrike_Wave m_axWaves[kuMaxWaves];

    static Tolva_EntityHashTable<ZT_ServerEntity_ArtilleryStrike> s_xList;
};
