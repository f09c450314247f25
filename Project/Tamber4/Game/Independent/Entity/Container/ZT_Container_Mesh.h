#pragma once
// ZT_Container_Mesh and ZT_ClientContainerInstance_Mesh: the game's mesh
// part (classification 1), registered in place of the engine's with the
// container registry (RegisterMeshOverrides, with replace).
//
// The definition adds the game's fields (ZT_ContainerMesh_GameFields) after
// the engine's mesh record. Record: u32 1004, the engine's mesh record (its
// own version word first), the game's fields. A record whose first word is
// 999 or less is the engine's alone; an engine version this build cannot
// read ends the record there (the game's fields keep their defaults).
//
// The instance adds the skin effect (ZT_SkinEffect, made for the part's
// model when the definition names a skin-effect blueprint of type
// 0xBE07CD4E): a tag-driven effect waits until the container is tagged or
// seen through binoculars, any other is triggered at once. Flagged
// line-of-sight requests (input option bit 0) pass parts that ignore them;
// a hit takes the first material of the part's skin.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_GameState.h"
#include "Project/Tamber4/Game/Independent/Animation/ZT_Animation_ProjectData.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"

#include <memory>

class ZT_SkinEffect;

class ZT_Container_Mesh : public Tolva_Container_Mesh
{
public:
    static constexpr unsigned int kuSkinEffectBlueprintType = 0xBE07CD4Eu;
    // First words up to this one are engine mesh versions.
    static constexpr unsigned int kuLastEngineVersion = 999;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    ZT_ContainerMesh_GameFields const& GetGameFields() const { return m_xGame; }
    ZT_ContainerMesh_GameFields& GetGameFields() { return m_xGame; }

private:
    ZT_ContainerMesh_GameFields m_xGame;
};

class ZT_ClientContainerInstance_Mesh : public Tolva_ClientContainerInstance_Mesh
{
public:
    ZT_ClientContainerInstance_Mesh(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface);
    ~ZT_ClientContainerInstance_Mesh() override;

    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) override;
    void Initialise(Tolva_ClientContainerInstance_Collection* pxParent, Tolva_ContainerInstance_Properties& rxProperties) override;
    void OnTick() override;

    // The game's fields of the definition (defaults for an engine mesh
    // definition made before the game's was registered).
    ZT_ContainerMesh_GameFields const& GetGameFields() const;

    // With the blueprint (type 0xBE07CD4E) and a model: a new skin effect,
    // triggered at once unless tag-driven, and per-tick calls. Otherwise
    // none (the stored trigger flag cleared).
    void SetSkinEffectFromHash(unsigned int uHash, bool bTrigger);
    // On: an idle effect is triggered (the stored flag); off: a running or
    // complete one is reset.
    void UpdateSkinEffect(bool bOn);
    // Tag-driven parts only.
    void SetBinocularsOrTagged(bool bOn)
    {
        if (m_bTagDriven)
            UpdateSkinEffect(bOn);
    }
    // Triggers the effect from its start (reverse: from complete back).
    void TriggerSkinEffect(bool bReverse);
    // Back to idle (off, progress 0).
    void ResetSkinEffect();

    ZT_SkinEffect* GetSkinEffect() const { return m_xProjectData.GetSkinEffect(); }
    ZT_Animation_ProjectData const& GetProjectData() const { return m_xProjectData; }
    bool GetSkinEffectTrigger() const { return m_bSkinEffectTrigger; }
    bool IsTagDriven() const { return m_bTagDriven; }
    bool RespectsMaterialOverrides() const { return m_bRespectsMaterialOverrides; }

    // Registers the game's mesh definition and instance for classification 1
    // in place of the engine's.
    static void RegisterMeshOverrides();

private:
    // The instance's skin effect (made from its blueprint, so the project
    // data's own) and the model's custom renderer while it is in effect.
    ZT_Animation_ProjectData m_xProjectData;
    bool m_bSkinEffectTrigger = false;
    bool m_bTagDriven = false;
    bool m_bRespectsMaterialOverrides = false;
};
