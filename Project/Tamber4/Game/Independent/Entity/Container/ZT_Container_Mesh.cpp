// The game's mesh part: definition record, skin effect, line-of-sight
// options.
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_Mesh.h"

#include "Project/Tamber4/Game/Independent/SpecialFX/Pfx/ZT_PFX_SkinEffect.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"

namespace ZT_Container_Mesh_Local
{
namespace
{
// What an engine mesh definition answers for the game's fields.
ZT_ContainerMesh_GameFields const g_xEngineMeshFields;
} // namespace
} // namespace ZT_Container_Mesh_Local

// ---------------------------------------------------------------- definition

bool ZT_Container_Mesh::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    // The first word tells two layouts apart. Up to kuLastEngineVersion it is the engine's own
    // mesh version and no game fields follow; above that it is the game's version, with the
    // engine's version and record after it.
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    // An engine version newer than kiVersion counts as success with nothing more read, leaving the
    // fields as they are.
    if (uVersion <= kuLastEngineVersion)
        return static_cast<int>(uVersion) > kiVersion || ReadMeshRecord(rxIn, static_cast<int>(uVersion));
    int iEngineVersion = 0;
    if (!rxIn.Read(iEngineVersion))
        return false;
    // A mesh record this build cannot size leaves the game's fields unread.
    if (iEngineVersion < 0 || iEngineVersion > kiVersion)
        return true;
    if (!ReadMeshRecord(rxIn, iEngineVersion))
        return false;
    // The game's fields are read from the underlying stream through a reader of their own, so rxIn
    // has to be resynchronised before its state is asked for.
    bool const bRead = m_xGame.Read(rxIn.GetStream(), uVersion);
    rxIn.Resync();
    return bRead && rxIn.IsOk();
}

void ZT_Container_Mesh::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The game's version goes first because ReadFromChunkStream picks the layout by it; the
    // engine's record and then the game's fields must follow in this order.
    rxStream << ZT_ContainerMesh_GameFields::kuRecordVersion;
    Tolva_Container_Mesh::WriteToChunkStream(rxStream);
    m_xGame.Write(rxStream);
}

// ---------------------------------------------------------------- instance

ZT_ClientContainerInstance_Mesh::ZT_ClientContainerInstance_Mesh(Tolva_Container const& rxDefinition,
                                                                 Tolva_ContainerInterface_ClientInstance* pxInterface)
    : Tolva_ClientContainerInstance_Mesh(rxDefinition, pxInterface)
{
}

// The effect and the model's custom renderer go before the engine's
// destructor frees the model.
ZT_ClientContainerInstance_Mesh::~ZT_ClientContainerInstance_Mesh()
{
    // m_xProjectData dies with this instance, so the model must not keep a pointer to it. A
    // renderer set by someone else is left in place.
    if (Tolva_Animation* const pxAnimation = GetAnimation())
        if (pxAnimation->GetCustomRenderer() == &m_xProjectData)
            pxAnimation->SetCustomRenderer(nullptr);
    m_xProjectData.SetSkinEffect(nullptr, true);
}

void ZT_ClientContainerInstance_Mesh::RegisterMeshOverrides()
{
    // Definition and instance are registered under the same class, so that a mesh made through the
    // registry has game fields and an instance that reads them.
    Tolva_ContainerRegistry& rxRegistry = Tolva_ContainerRegistry::GetInstance();
    rxRegistry.AddTolvaContainer(Tolva_ContainerClass::kuMesh, &Tolva_ContainerRegisterContainer<ZT_Container_Mesh>::Create, true);
    rxRegistry.AddClientInstance(Tolva_ContainerClass::kuMesh,
                                 &Tolva_ContainerRegisterClientInstance<ZT_ClientContainerInstance_Mesh>::CreateInstance, true);
}

ZT_ContainerMesh_GameFields const& ZT_ClientContainerInstance_Mesh::GetGameFields() const
{
    // The pointer form of the cast gives null for a plain engine definition, which then answers
    // with the shared defaults: no effect, not tag-driven, no line-of-sight options. That object
    // is static, so the reference stays good.
    ZT_Container_Mesh const* const pxGame = dynamic_cast<ZT_Container_Mesh const*>(&GetDefinition());
    return pxGame ? pxGame->GetGameFields() : ZT_Container_Mesh_Local::g_xEngineMeshFields;
}

void ZT_ClientContainerInstance_Mesh::Initialise(Tolva_ClientContainerInstance_Collection* pxParent,
                                                 Tolva_ContainerInstance_Properties& rxProperties)
{
    Tolva_ClientContainerInstance_Mesh::Initialise(pxParent, rxProperties);
    ZT_ContainerMesh_GameFields const& rxFields = GetGameFields();
    // Copied before the effect is made, because SetSkinEffectFromHash reads m_bTagDriven to decide
    // whether to start it.
    m_bTagDriven = rxFields.bTagDriven;
    m_bRespectsMaterialOverrides = rxFields.bRespectsMaterialOverrides;
    // A model made again takes a new effect; the one it has stays.
    m_xProjectData.SetAnimation(GetAnimation());
    // Initialising again with the same model returns here, so a running effect is not restarted.
    if (ZT_SkinEffect const* const pxEffect = m_xProjectData.GetSkinEffect(); pxEffect && pxEffect->GetAnimation() == GetAnimation())
        return;
    // Hash 0 means no effect, and one left from an earlier model is then dropped.
    if (rxFields.uSkinEffectHash != 0)
        SetSkinEffectFromHash(rxFields.uSkinEffectHash, rxFields.bSkinEffectTrigger);
    else
        m_xProjectData.SetSkinEffect(nullptr, true);
}

void ZT_ClientContainerInstance_Mesh::SetSkinEffectFromHash(unsigned int uHash, bool bTrigger)
{
    Tolva_Animation* const pxAnimation = GetAnimation();
    Tolva_Blueprint const* const pxBlueprint =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Container_Mesh::kuSkinEffectBlueprintType, uHash);
    // Without a model or a blueprint any earlier effect is cleared too, rather than left attached
    // to what it had.
    if (!pxAnimation || !pxBlueprint)
    {
        m_xProjectData.SetSkinEffect(nullptr, true);
        m_bSkinEffectTrigger = false;
        return;
    }
    m_xProjectData.CreateSkinEffectFromBlueprint(*pxBlueprint, pxAnimation);
    // Kept because UpdateSkinEffect passes it on as the direction when it starts the effect later.
    m_bSkinEffectTrigger = bTrigger;
    // A tag-driven mesh gets its effect but leaves it off until UpdateSkinEffect turns it on;
    // others start at once.
    if (!m_bTagDriven)
        TriggerSkinEffect(bTrigger);
    // OnTick is where the effect is updated, so a mesh that has one needs the tick.
    RegisterEvent_OnTick();
}

void ZT_ClientContainerInstance_Mesh::TriggerSkinEffect(bool bReverse)
{
    m_xProjectData.TriggerSkinEffect(bReverse, 1.0f);
}

void ZT_ClientContainerInstance_Mesh::ResetSkinEffect()
{
    m_xProjectData.ResetSkinEffect();
}

void ZT_ClientContainerInstance_Mesh::UpdateSkinEffect(bool bOn)
{
    ZT_SkinEffect const* const pxEffect = m_xProjectData.GetSkinEffect();
    if (!pxEffect)
        return;
    // Comparing with the off state makes repeated calls harmless: a second call with on does not
    // restart a running effect, and off does nothing to an idle one.
    bool const bIdle = pxEffect->GetState() == ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF;
    if (bOn && bIdle)
        TriggerSkinEffect(m_bSkinEffectTrigger);
    else if (!bOn && !bIdle)
        ResetSkinEffect();
}

void ZT_ClientContainerInstance_Mesh::OnTick()
{
    // The engine's tick runs whether or not there is an effect.
    Tolva_ClientContainerInstance_Mesh::OnTick();
    ZT_SkinEffect* const pxEffect = m_xProjectData.GetSkinEffect();
    if (!pxEffect)
        return;
    bool const bEffected = pxEffect->UpdateForType();
    Tolva_Animation* const pxAnimation = GetAnimation();
    // While the effect covers the model it draws through the sorted passes.
    if (bEffected && pxAnimation)
        pxAnimation->SetAlpha(0.9999f, false);
    // The state is asked for after UpdateForType, so a change made there already counts in this
    // tick.
    if (pxEffect->GetState() != ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF)
        if (ZT_PFX_SkinEffect* const pxParticles = pxEffect->GetPFXEffect())
            pxParticles->UpdatePosition(pxAnimation);
    // The model is handed over again each tick, so the effect data follow it if it has been
    // replaced.
    m_xProjectData.SetAnimation(pxAnimation);
    // Decided anew each tick, so the custom renderer comes off as soon as none of its renders is
    // active.
    if (pxAnimation)
        pxAnimation->SetCustomRenderer(m_xProjectData.HasAnyCustomRendersActive() ? &m_xProjectData : nullptr);
}

bool ZT_ClientContainerInstance_Mesh::LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    // Only option bit 0 matters: with the mesh's flag set, options 3 miss at once while options 2
    // go on to the engine's test. A null input skips this check.
    if (pxInput && (pxInput->ucOptions & 1u) && GetGameFields().bIgnoreFlaggedLOS)
        return false;
    if (!Tolva_ClientContainerInstance_Mesh::LOSTest(pxInput, pxOutput))
        return false;
    Tolva_Animation* const pxAnimation = GetAnimation();
    unsigned int uMaterial = 0;
    // Replaces the surface the engine's test reported with the skin's first material. Without an
    // output, a model, a skin or a material the engine's answer stands, and the hit still counts.
    if (pxOutput && pxAnimation && pxAnimation->GetSkin() && pxAnimation->GetSkin()->Platform_GetMaterials(1, &uMaterial) > 0)
        pxOutput->uSurfaceID = uMaterial;
    return true;
}
