#pragma once
// ZT_ClientEntity_Container: the game's client container (class 83),
// registered with the container registry in place of the engine's
// (Register, with replace). It reads the game's part of the create message
// (ZT_ClientContainer_CreateData), keeps the tag byte and owner, the
// designer values and the game-container blueprint's values (found again
// after every state change), answers the tag message 0x80C3 for the local
// player's team and the tag properties, and gives the bullet camera its
// first direction.
//
// After every state change it also keeps the container-local line-of-sight
// box over its meshes (ZT_LOS_Container_BoundingBoxFunctor) and, where the
// server runs, registers the AI's reaction blueprint (0x05531521) with the
// AI's container reactions. Externally controllable containers (tag byte bit
// 0) smooth the server's poses where the server runs too (213 / 214).
//
// Tag byte: bit 0 externally controllable, 1 tagged, 2 auto-tagged, 3 set
// through property 0xC477F51B, 4 focus complete.
//
// What it asks of systems not built yet (the local player's team, the
// tagging system, collision effects) goes through
// ZT_ClientContainer_Neighbours, neutral by default.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_GameState.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"

#include <vector>

class Tolva_ClientContainerInstance_Mesh;

class ZT_ClientContainer_Neighbours
{
public:
    virtual ~ZT_ClientContainer_Neighbours() = default;
    // In a team mode: whether the owner plays on the local player's team
    // (both player infos exist with one team).
    virtual bool IsOnLocalPlayersTeam(unsigned int uOwner) const;
    // The game messages the tagging system, the focus handler and the
    // collision effects take (0x8068, 0x80AE/AF, 0x80C0/C1, 0x80C5, 0x80C6);
    // by default a hit's damage record (0x80AE/AF) and an exit wound's
    // record (0x80C0/C1, OnExitWound) start their collision effects
    // (ZT_CollisionFX_Callers.cpp) and the rest do nothing.
    // The tagging messages go to the live tagging system (TakeTaggingMessage).
    virtual void OnPresentationMessage(unsigned int uContainer, Tolva_Message const& rxMessage);
    virtual void OnExitWound(unsigned int uContainer, Tolva_Message const& rxMessage);
    // Whether the local player has a tagging system (the live one).
    virtual bool HasLocalTaggingSystem() const;
    // A tag reported to it (bTagged: added, with the focus prepared), then
    // whether the focus on the container is complete; by default the live
    // tagging system's.
    virtual void OnTagReported(unsigned int uContainer, unsigned int uOwner, bool bTagged, bool bFocusComplete);
    // The live tagging system takes a tag request (0x8068: tagged by the
    // local player's team), a focus reply (0x80C5: the watchers, checked;
    // a damaged one is dropped with a console line) or a focus completion
    // (0x80C6). False for other messages; without a system they are taken
    // and nothing is done.
    static bool TakeTaggingMessage(unsigned int uContainer, Tolva_Message const& rxMessage);
    // The container leaves the local player's interactable containers (by
    // default the HUD handler's list).
    virtual void RemoveInteractable(unsigned int uContainer);

    // Null installs the neutral default.
    static void Install(ZT_ClientContainer_Neighbours* pxNeighbours);
    static ZT_ClientContainer_Neighbours& Get();
};

class ZT_ClientEntity_Container : public Tolva_ClientEntity_Container
{
public:
    static constexpr unsigned int kuGameBlueprintType = 0x0E35AEF7u;
    static constexpr unsigned int kuParamContainerType = 0xF6786D02u;
    static constexpr unsigned int kauParamGameHashes[4] = {0x90272569u, 0x90290807u, 0x2D0D460Cu, 0x2D0F28AAu};
    static constexpr unsigned int kuDefaultContainerType = 20;
    // The statistics event of a completed focus on the local player's tag.
    static constexpr unsigned int kuStatEventFocusComplete = 93;
    // Properties.
    static constexpr unsigned int kuPropExternallyControllable = 0x2E7FC863u;
    static constexpr unsigned int kuPropAutoTagged = 0x4714BD76u;
    static constexpr unsigned int kuPropTagged = 0x5AB32487u;
    static constexpr unsigned int kuPropHasGameBlueprint = 0xFEEEEFA7u;
    static constexpr unsigned int kuPropBit3 = 0xC477F51Bu;
    // The AI reaction blueprint's parameters.
    static constexpr unsigned int kuParamReactionEvent = 0xE1ACB3F3u;
    static constexpr unsigned int kuParamReactionStimulus = 0x460EDC52u;
    static constexpr unsigned int kuParamReactionValue = 0x7797D782u;
    static constexpr float kfDefaultReactionValue = 20.0f;
    // Resistance blueprints among a part's collection.
    static constexpr unsigned int kuResistanceBlueprintType = 0x81D8F709u;
    // Containers kept as tagged at once.
    static constexpr unsigned int kuMaxTagged = 16;
    static constexpr unsigned short kusMoveTestMaskA = 0x400u;
    static constexpr unsigned short kusMoveTestMaskB = 0x4000u;
    enum : unsigned char
    {
        kucBlueprintNone = 0,
        kucBlueprintPresent = 1,
        kucBlueprintWithObjective = 2,
    };

    explicit ZT_ClientEntity_Container(unsigned int uGuid = 999) : Tolva_ClientEntity_Container(uGuid) {}
    ~ZT_ClientEntity_Container() override;
    static Tolva_ClientEntity_Container* Create() { return new ZT_ClientEntity_Container(); }
    static void Register();
    static ZT_ClientEntity_Container* Find(unsigned int uGuid);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // The tag the create data carried, checked against the local team and
    // reported to the local tagging system.
    void PostCreateInitialise() override;
    void PreDestructionShutdown() override;
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) override;
    void TeleportFromMessage(Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation, float fTime) override;
    void Update() override;
    // A rebuild keeps a container smoothed where the server runs updating.
    void OnInstanceRebuilt() override;
    void ProcessCreateMessageProjectData(Tolva_Container_Create_Stream& rxStream, float fTime) override;
    void PostChangeInitialisation() override;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    bool SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const& xArgument) override;

    // In a team mode the owner (999: the stored tag owner) shares the local
    // player's team; otherwise tagged in co-operative play.
    bool HasBeenTaggedByMyTeam(unsigned int uOwner) const;
    // In adversarial play a tag stays only when the local player or its team
    // owns it.
    void ValidateTag();
    Tolva_ClientContainerInstance_Mesh* FindFromUniqueID_Mesh(unsigned int uUniqueID) const;
    Tolva_Vector_3 GetBulletImpactCamPreferredInitialDirection(Tolva_Vector_3 const& rxHitPosition) const;
    // The resistance blueprint of the part's collection (the first enabled
    // blueprint part of type 0x81D8F709 among its children); 0 without one.
    unsigned int GetDamageResistanceID(unsigned int uUniqueID) const;
    // Skin effects and material response overrides of the meshes follow the
    // tag state (the settings may keep them off).
    void SetRespectMaterialOverridesAndSkinEffect(bool bOn);
    // Every live game container: on when its tag is the local player's team's
    // or the local player's own (or has no owner).
    static void UpdateMaterialResponseOverrides();
    static void ReportToPlayerTaggingSystem(ZT_ClientEntity_Container* pxContainer, unsigned int uOwner, bool bTagged);
    // Among the tagged containers (at most 16; a full list takes no more).
    void AddIsTagged();
    bool IsInTaggedList() const;
    // The tagged containers' guids, read-only, oldest first.
    static std::vector<unsigned int> const& GetTaggedList();
    // External control with smoothing of the server's poses.
    void SetExternallyControlled_AndInterpolate(bool bOn);
    // The newest pose from the server while smoothing, else the current one.
    Tolva_Vector_3 GetLastReportedPosition() const;
    bool NeedToSwitchTeamState() const { return false; }
    // Container-local; empty without meshes in it.
    Tolva_Bounding_Box const& GetLOSBox() const { return m_xLOSBox; }
    bool IsControlledByBulletCam() const { return m_bControlledByBulletCam; }
    void RegisterControlledByBulletCam() { m_bControlledByBulletCam = true; }
    void UnregisterControlledByBulletCam() { m_bControlledByBulletCam = false; }

    bool HasGameBlueprint() const { return m_ucBlueprintKind != kucBlueprintNone; }
    unsigned char GetBlueprintKind() const { return m_ucBlueprintKind; }
    unsigned int GetContainerType() const { return m_uContainerType; }
    void Test_SetContainerType(unsigned int uType) { m_uContainerType = uType; }
    unsigned char GetTagByte() const { return m_ucTagByte; }
    unsigned int GetTagOwner() const { return m_uTagOwner; }
    bool IsTagged() const { return (m_ucTagByte & ZT_ClientContainer_CreateData::kucTagByteTagged) != 0; }
    bool GetMoveTestA() const { return m_bMoveTestA; }
    bool GetMoveTestB() const { return m_bMoveTestB; }
    // The move-test masks (0x400, 0x4000) the container lets pass: those
    // whose flag is clear.
    unsigned short GetMoveTestPassableFlags() const
    {
        return static_cast<unsigned short>((m_bMoveTestA ? 0u : kusMoveTestMaskA) | (m_bMoveTestB ? 0u : kusMoveTestMaskB));
    }
    unsigned int GetBulletCamHash() const { return m_uBulletCamHash; }
    bool GetBulletCamSync() const { return m_bBulletCamSync; }
    // The create data's second bool: a shot ending on the container always
    // plays the bullet camera.
    bool GetBulletCamForce() const { return m_bDesignerFlag2; }
    // The bullet camera's blueprint for a shot ending on the part with that
    // id (-1: the container itself): the create data's hash, else the "BulletCam"
    // of the part's collection (a mesh part left out of damage gives none),
    // else the game-container blueprint's "BulletCam"; 0 none.
    unsigned int GetBulletCamBlueprintForPart(int iUniqueID) const;
    // The main impact sound its "BulletCamSounds" blueprint names; 0 none.
    unsigned int GetBulletCamImpactSound() const;
    static constexpr unsigned int kuBulletCamSoundsType = Tolva_GetHashID("BulletCamSounds");
    static constexpr unsigned int kuParamMainImpactSound = 0x4347BF02u;
    unsigned int GetObjectiveGuid() const { return m_uObjectiveGuid; }
    // The objective marker that follows this container (999 none).
    unsigned int GetObjectiveMarkerGuid() const { return m_uObjectiveMarkerGuid; }
    void SetObjectiveMarkerGuid(unsigned int uGuid) { m_uObjectiveMarkerGuid = uGuid; }
    unsigned int GetGameBlueprintHash(unsigned int uIndex) const { return m_auGameHashes[uIndex & 3u]; }

private:
    void ProcessTag(Tolva_Message const& rxMessage);
    void RefreshLOSBox();
    void RegisterAIReaction() const;
    void SetTagBit(unsigned char ucBit, bool bOn)
    {
        m_ucTagByte = static_cast<unsigned char>(bOn ? (m_ucTagByte | ucBit) : (m_ucTagByte & ~ucBit));
    }

    bool m_bMoveTestA = true;
    bool m_bMoveTestB = true;
    bool m_bControlledByBulletCam = false;
    unsigned char m_ucTagByte = 0;
    unsigned int m_uTagOwner = 999;
    unsigned int m_auGameHashes[4] = {};
    unsigned int m_uObjectiveGuid = 0;
    unsigned int m_uObjectiveMarkerGuid = 999;
    unsigned int m_uBulletCamHash = 0;
    bool m_bBulletCamSync = false;
    bool m_bDesignerFlag2 = false;
    bool m_bDesignerFlag3 = false;
    unsigned int m_uContainerType = kuDefaultContainerType;
    unsigned char m_ucBlueprintKind = kucBlueprintNone;
    Tolva_Bounding_Box m_xLOSBox;
};

// The game's container classes in place of the engine's, before any level
// data loads: the client and the server container entities (the game's
// early initialisation calls it).
void ZT_Container_RegisterProjectContainerTypeOverides();
