#pragma once
// ZT_ServerEntity_SnuffBox (class 0x8039): the authoritative half of the
// capture-box mode's box. It counts down to its appearance, waits to be
// captured, scores for the capturing team within a window, lets players of
// either team re-capture, collect, steal or arm it, counts down to a
// detonation that damages everything around it (and may call artillery onto
// the other team), then goes and the spawners place the next box. The score
// lives in each lobby player's project server data: u32 0 the player's
// points, u32 8 + 4 x team the team's, byte 326 the detonation match points,
// byte 327 the captures (the bytes stop at 255).
//
// States (ZT_SNUFFBOX_STATE): 0 off, 1 respawn countdown, 2 spawning in,
// 3 spawned, 4 capturing, 5 arming, 6 scoring, 7 countdown, 8 changing
// ownership, 9 interacting while scoring, 10 interacting while counting
// down, 11 collected or stolen, 12 detonated. The fuse starts at the
// countdown time on entering 7 or 10; a return from 10 to 7 keeps it running
// (the clients keep their countdown then too).
//
// Requests: 0x8116 (start) names a player info; it is taken only from that
// player's machine, for a living player within kfInteractionReach of the box
// whom the blocking mode lets in, in a state that can be interacted with;
// while someone interacts it is ignored, otherwise refused with 0x8117.
// 0x8118 (abort) is taken only from the interacting player's machine. The
// payloads are in ZT_SnuffBox_Messages.h; a short one is refused with a
// console line. The box has no save record.
//
// What it asks of the world goes through ZT_SnuffBox_Neighbours.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_SnuffBox_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"

class ZT_ServerEntity_SnuffBox : public ZT_ServerEntity_PhysicalObject
{
public:
    static constexpr unsigned short kusClassID = 0x8039;
    static constexpr char const* kszClassName = "ZT_ENTITYCLASS_SNUFFBOX";
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuNoTeam = 2;
    static constexpr unsigned short kusMsgRequestCreate = 173;
    static constexpr float kfInteractionReach = 3.0f;
    static constexpr unsigned int kuModeBlueprintType = 0x96983C95u; // "GameMode"
    static constexpr unsigned int kuModeBlueprint = 0x3288D7D1u;
    static constexpr unsigned int kuParamBoxBlueprint = 0xB9920DE2u;
    static constexpr unsigned int kuBlueprintType = 0x2184E15Au;
    static constexpr unsigned int kuParamDescription = 0xF43AAF5Eu;
    // Blueprint parameters.
    static constexpr unsigned int kuParamContainer = 0xE7814C81u;
    static constexpr unsigned int kuParamMaxWindowShift = 0xCD031709u;
    static constexpr unsigned int kuParamCountdownTime = 0xFF76C1E2u;
    static constexpr unsigned int kuParamArmingTime = 0x18B61621u;
    static constexpr unsigned int kuParamCaptureTime = 0xF418B247u;
    static constexpr unsigned int kuParamOwnTeamTime = 0x0BD05C33u;
    static constexpr unsigned int kuParamOtherTeamTime = 0xFA3E8634u;
    static constexpr unsigned int kuParamRespawnTime = 0x0307B4A9u;
    static constexpr unsigned int kuParamSpawningTime = 0x2C039680u;
    static constexpr unsigned int kuParamRemovalTime = 0x6B20BD5Bu;
    static constexpr unsigned int kuParamInnerRadius = 0xB1BE374Cu;
    static constexpr unsigned int kuParamOuterRadius = 0x1014546Fu;
    static constexpr unsigned int kuParamDamage = 0x6E244F40u;
    static constexpr unsigned int kuParamImpulse = 0x73925B44u;
    static constexpr unsigned int kuParamArtilleryDelay = 0xBDE4248Cu;
    static constexpr unsigned int kuParamDamageType = 0xF2D2C4D2u;
    static constexpr unsigned int kuParamMatchPoint = 0x591DE34Cu;
    static constexpr unsigned int kuParamStealBonus = 0x68D93566u;
    static constexpr unsigned int kuParamOwnTeamArms = 0x1B007015u;
    static constexpr unsigned int kuParamOtherTeamArms = 0x01B72768u;
    static constexpr unsigned int kuParamArtillery = 0xCE84FB11u;
    static constexpr unsigned int kuParamOwnershipChange = 0x9137BF34u;
    static constexpr unsigned int kuParamFirstCapturePoints = 0xB270AD49u;
    static constexpr unsigned int kuParamCollectPoints = 0x4AF94D01u;
    static constexpr unsigned int kuParamOtherTeamPoints = 0xD9F8FCFCu;
    static constexpr unsigned int kuParamScoringMax = 0x4C73C1D9u;
    static constexpr unsigned int kuParamScoringMin = 0xE8FE2ABCu;
    // Lobby data.
    static constexpr unsigned int kuLobbyPlayerPoints = 0;
    static constexpr unsigned int kuLobbyTeamPoints = 8;
    static constexpr unsigned int kuLobbyMatchPoints = 326;
    static constexpr unsigned int kuLobbyCaptures = 327;
    static constexpr unsigned int kuStanceExcluded = 3;

    explicit ZT_ServerEntity_SnuffBox(unsigned int uGuid);
    ~ZT_ServerEntity_SnuffBox() override;

    // The class's factory: only constructs.
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // A box of the current box blueprint at the place, told to every machine;
    // null without the mode's or the box's blueprint.
    static ZT_ServerEntity_SnuffBox* Create(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                            unsigned int uSpawnerGuid);
    static ZT_ServerEntity_SnuffBox* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    static Tolva_EntityHashTable<ZT_ServerEntity_SnuffBox> const& GetList() { return s_xList; }
    // Destroy on every live box.
    static void DestroyAll();
    // "ZT.Multiplayer.SnuffBox.BlueprintOverride".
    static void CreateConsoleVars();
    static void RemoveConsoleVars();
    static bool BlueprintOverrideCommand(bool bHelp);
    static unsigned int GetBlueprintOverride() { return s_uBlueprintOverride; }
    static void Test_SetBlueprintOverride(unsigned int uHash) { s_uBlueprintOverride = uHash; }
    void Test_SetOwnerTeam(unsigned int uTeam) { m_uOwnerTeam = uTeam; }

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void Update() override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;

    // The box and its container, on the server and their clients.
    void Destroy();
    void EnterState(unsigned int uState);
    void UpdateState();
    // Timer -= dt, at least 0; whether it reached 0.
    bool UpdateStateTimer();
    bool UpdateFuseTimer();
    void SpawnArtilleryStrike();
    void AwardPoints(unsigned int uPoints);
    void SendStateChangeMessage() const;
    void SendEndInteractionMessage() const;
    bool IsBlocked(unsigned int uPlayerGuid) const;
    bool CanStateBeInteractedWith() const { return m_uState == 3 || m_uState == 6 || m_uState == 7; }
    bool CanStateBeAborted() const { return m_uState == 4 || m_uState == 8 || m_uState == 9 || m_uState == 10; }
    void SetInteractingPlayer(unsigned int uGuid) { m_uInteractingPlayer = uGuid; }
    void ClearInteractingPlayer() { m_uInteractingPlayer = kuNoGuid; }
    // The player info's multiplayer team, 2 when there is none.
    unsigned int GetInteractingPlayerTeam(unsigned int uPlayerGuid) const;

    unsigned int GetState() const { return m_uState; }
    unsigned int GetInteractingPlayer() const { return m_uInteractingPlayer; }
    unsigned int GetLastInteractingPlayer() const { return m_uLastInteractingPlayer; }
    unsigned int GetOwnerTeam() const { return m_uOwnerTeam; }
    unsigned int GetBlockingMode() const { return m_uBlockingMode; }
    unsigned int GetSpawnerGuid() const { return m_uSpawnerGuid; }
    unsigned int GetBoxBlueprintHash() const { return m_uBoxBlueprintHash; }
    unsigned int GetContainerGuid() const { return m_uContainerGuid; }
    float GetStateTimer() const { return m_fStateTimer; }
    float GetFuse() const { return m_fFuse; }
    float GetScoringStart() const { return m_fScoringStart; }
    float GetScoringEnd() const { return m_fScoringEnd; }
    float GetScoringDuration() const { return m_fScoringDuration; }

private:
    void HandleStartInteraction(Tolva_Message const* pxMessage);
    void HandleAbortInteraction(Tolva_Message const* pxMessage);
    // Whether the start request may speak for the player it names.
    bool MaySpeakFor(Tolva_Message const& rxMessage, unsigned int uPlayerGuid) const;
    void AbortInteraction();
    void EnterScoring(unsigned int uPrevious);
    void EnterCollected(unsigned int uPrevious);
    void EnterDetonated(unsigned int uPrevious);
    void UpdateInteractingWhileScoring();
    void FinishRemoval();
    void AddToLobbyByte(unsigned int uPlayerGuid, unsigned int uOffset) const;
    void ReadTimes(Tolva_Blueprint const& rxBlueprint);
    void ReadRules(Tolva_Blueprint const& rxBlueprint);
    void SendToClients(unsigned short usMsgID, unsigned char const* pucPayload, unsigned int uBytes) const;

    unsigned int m_uContainerGuid = kuNoGuid;
    float m_fStateTimer = 0.0f;
    float m_fFuse = 0.0f;
    float m_fScoringDuration = 10.0f;
    float m_fScoringStart = 0.0f;
    float m_fScoringEnd = 1.0f;
    float m_fMaxWindowShift = 0.0f;
    float m_fCountdownTime = 20.0f;
    float m_fArmingTime = 5.0f;
    float m_fCaptureTime = 1.0f;
    float m_fOwnTeamTime = 1.0f;
    float m_fOtherTeamTime = 3.0f;
    float m_fRespawnTime = 5.0f;
    float m_fSpawningTime = 5.0f;
    float m_fRemovalTime = 5.0f;
    float m_fInnerRadius = 10.0f;
    float m_fOuterRadius = 50.0f;
    float m_fDamage = 1000.0f;
    float m_fImpulse = 100.0f;
    float m_fArtilleryDelay = 0.0f;
    unsigned int m_uDamageType = 0;
    bool m_bMatchPoint = false;
    bool m_bStealBonus = true;
    bool m_bOwnTeamArms = false;
    bool m_bOtherTeamArms = false;
    bool m_bArtilleryPending = false;
    bool m_bOwnershipChange = false;
    unsigned int m_uFirstCapturePoints = 0;
    unsigned int m_uCollectPoints = 0;
    unsigned int m_uOtherTeamPoints = 0;
    unsigned int m_uState = ZT_SNUFFBOX_OFF;
    unsigned int m_uInteractionState = ZT_SNUFFBOX_CAPTURING;
    unsigned int m_uAbortState = ZT_SNUFFBOX_OFF;
    unsigned int m_uInteractingPlayer = kuNoGuid;
    unsigned int m_uLastInteractingPlayer = kuNoGuid;
    unsigned int m_uSpawnerGuid = kuNoGuid;
    unsigned int m_uOwnerTeam = kuNoTeam;
    unsigned int m_uBlockingMode = 0;
    unsigned int m_uBoxBlueprintHash = 0;

    static Tolva_EntityHashTable<ZT_ServerEntity_SnuffBox> s_xList;
    static inline unsigned int s_uBlueprintOverride = 0;
};
