// The birds' models: their animations, first clips, ragdolls, death
// effects and the flock's take-off sound.
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ClientEntity_Flock.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_CreatureAnimation.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/Ragdoll/Tolva_Ragdoll_Wrapper.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <new>

void ZT_ClientEntity_Flock::CreateBirdModels(Tolva_Blueprint const& rxBlueprint)
{
    DestroyBirdModels();
    unsigned int const uSkin = rxBlueprint.GetParameterAsHash(kuParamSkin, 0);
    if (uSkin == 0)
        return;
    unsigned int const uIdle = rxBlueprint.GetParameterAsHash(kuParamIdle, 0);
    unsigned int const uAirborne = rxBlueprint.GetParameterAsHash(m_iCurrentState == ZT_FLOCK_STATE_ASCENDING ? kuParamFly : kuParamGlide, 0);
    bool const bFidgets = rxBlueprint.GetParameterAsHash(kuParamFidget, 0) != 0;
    for (unsigned int u = 0; u < GetNumBirds(); ++u)
    {
        auto pxAnimation = std::make_unique<Tolva_Animation>(uSkin, m_axBirdPositions[u], m_axBirdOrientations[u]);
        pxAnimation->SetOwnerGuid(GetGuid());
        if (!IsLive(u))
        {
            int const iRagdoll = MakeRagdoll(pxAnimation.get());
            if (iRagdoll != kiNoRagdoll)
                m_aiRagdolls.push_back(iRagdoll);
        }
        else if (m_iCurrentState >= ZT_FLOCK_STATE_ASCENDING && m_iCurrentState <= ZT_FLOCK_STATE_DESCENDING)
            ZT_CreatureAnimation::PlayController(*pxAnimation, kuFlyController, uAirborne, 0x10009u, 1000, new (std::nothrow) Tolva_AnimationBlend(1.0f));
        else if (m_iCurrentState != ZT_FLOCK_STATE_ALL_DEAD &&
                 ZT_CreatureAnimation::PlayController(*pxAnimation, kuIdleController, uIdle, 0x10009u, 1000,
                                                     new (std::nothrow) Tolva_AnimationBlend(1.0f)) && bFidgets)
            m_afBirdTimers[u] = 1.2f + 0.8f * Draw();
        m_apxBirdAnimations.push_back(std::move(pxAnimation));
    }
}

void ZT_ClientEntity_Flock::DestroyBirdModels()
{
    // The ragdolls hold the animations: they go first.
    for (int const iRagdoll : m_aiRagdolls)
        Tolva_Ragdoll_Wrapper::Destroy(iRagdoll, false);
    m_aiRagdolls.clear();
    m_apxBirdAnimations.clear();
}

int ZT_ClientEntity_Flock::MakeRagdoll(Tolva_Animation* pxAnimation) const
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(GetBlueprintTypeHash(), GetBlueprintHash());
    Tolva_Physics_Ragdoll_Description const* const pxDescription =
        pxBlueprint && pxAnimation ? Tolva_Physics_Ragdoll_System::GetRagdollDescription(pxBlueprint->GetParameterAsHash(kuParamRagdoll, 0))
                                   : nullptr;
    if (!pxDescription)
        return kiNoRagdoll;
    Tolva_Vector_3 const xZero(0.0f, 0.0f, 0.0f);
    return Tolva_Ragdoll_Wrapper::Create(GetGuid(), Tolva_Ragdoll_Wrapper::kuNoGuid, kiRagdollPriority, *pxDescription, pxAnimation,
                                         pxAnimation->GetPosition(), pxAnimation->GetOrientation(), xZero, xZero, xZero, 0.0f, false,
                                         false);
}

void ZT_ClientEntity_Flock::PlaceBirdModels()
{
    for (unsigned int u = 0; u < m_apxBirdAnimations.size() && u < GetNumBirds(); ++u)
        if (IsLive(u))
            m_apxBirdAnimations[u]->SetPositionAndOrientation(m_axBirdPositions[u], m_axBirdOrientations[u]);
}

void ZT_ClientEntity_Flock::QueueBirdModels()
{
    for (unsigned int u = 0; u < m_apxBirdAnimations.size() && u < GetNumBirds(); ++u)
        if (IsLive(u))
            Tolva_Animation_System::AddToUpdateList(m_apxBirdAnimations[u].get());
    for (int const iRagdoll : m_aiRagdolls)
        if (Tolva_Ragdoll_Wrapper const* const pxWrapper = Tolva_Ragdoll_Wrapper::GetRagdollWrapper(iRagdoll))
            m_xLineOfSightBox.Expand(pxWrapper->GetBB());
}

void ZT_ClientEntity_Flock::Render()
{
    for (auto const& rpxAnimation : m_apxBirdAnimations)
        Tolva_Animation_System::AddToRenderList(rpxAnimation.get(), 0);
}

void ZT_ClientEntity_Flock::RenderShadow()
{
    for (auto const& rpxAnimation : m_apxBirdAnimations)
        rpxAnimation->RegisterShadow(0);
}

void ZT_ClientEntity_Flock::PlayTakeoffSound()
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(GetBlueprintTypeHash(), GetBlueprintHash());
    if (Tolva_Sound_Event const* const pxEvent =
            pxBlueprint ? Tolva_Sound_Event_Storage::FindEvent(pxBlueprint->GetParameterAsHash(kuParamTakeoffSound, 0)) : nullptr)
        Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, &GetCurrentPosition(), 1.0f, TOLVA_GUID_NONE, 1.0f);
    m_ucSoundFlags = static_cast<unsigned char>(m_ucSoundFlags | kucSoundPlayed);
}
