#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PickupObject.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PickupObject_Tree.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <vector>

Tolva_EntityHashTable<Tolva_ClientEntity_PickupObject> Tolva_ClientEntity_PickupObject::s_xList(16);
bool Tolva_ClientEntity_PickupObject::s_bListHasChanged = false;

namespace Tolva_ClientEntity_PickupObject_Local
{
namespace
{
Tolva_DynamicBVH<Tolva_ClientEntity_PickupObject> g_xClientTree;
std::vector<Tolva_ClientEntity_PickupObject*> g_xClientGathered;

Tolva_Bounding_Box SightBox(Tolva_ClientEntity_PickupObject& rxPickup)
{
    Tolva_Bounding_Box xBox;
    rxPickup.GetLineOfSightAABB(xBox);
    return xBox;
}
} // namespace
} // namespace Tolva_ClientEntity_PickupObject_Local

using namespace Tolva_ClientEntity_PickupObject_Local;

Tolva_ClientEntity_PickupObject::Tolva_ClientEntity_PickupObject(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_PhysicalObject(usClassID, uGuid)
{
    SetBlueprint(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, GetBlueprintHash());
    s_xList.AddEntity(this);
    s_bListHasChanged = true;
}

Tolva_ClientEntity_PickupObject::~Tolva_ClientEntity_PickupObject()
{
    StopIdleEffect();
    s_xList.InternalErase(GetGuid(), this);
    s_bListHasChanged = true;
    RemoveFromUpdateableList();
    if (m_bHasContainer && s_pxContainerSeam)
        s_pxContainerSeam->DestroyInstance(GetGuid());
    m_bHasContainer = false;
}

bool Tolva_ClientEntity_PickupObject::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uState = 0;
    if (!xIn.Read(uState))
    {
        Tolva_CommandConsole::Printf("Pickup %u: create stream cut short\n", GetGuid());
        return false;
    }
    m_uPickupState = uState;
    return true;
}

void Tolva_ClientEntity_PickupObject::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    m_uContainerHash = rxBlueprint.GetParameterAsHash(Tolva_GetHashID("Container"), 0);
}

void Tolva_ClientEntity_PickupObject::InitContainer()
{
    if (m_bHasContainer && s_pxContainerSeam)
        s_pxContainerSeam->DestroyInstance(GetGuid());
    m_bHasContainer = m_uContainerHash != 0 && s_pxContainerSeam &&
                      s_pxContainerSeam->CreateInstance(m_uContainerHash, Tolva_Container_InputState::s_xOnState, GetGuid());
    if (m_bHasContainer)
        AddToUpdateableList();
}

void Tolva_ClientEntity_PickupObject::PostCreateInitialise()
{
    Tolva_ClientEntity_PhysicalObject::PostCreateInitialise();
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    const unsigned int uType = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamAttachmentType, 0) : 0u;
    if (uType != 0 && CreateAttachmentManager())
    {
        const unsigned int uName = Tolva_GetHashID("Attachment");
        std::vector<unsigned int> xHashes;
        if (const unsigned int uOne = pxBlueprint->GetParameterAsHash(uName, 0))
            xHashes.push_back(uOne);
        for (unsigned int uHash : Tolva_PhysicalObject_AttachmentManager::GetFamily(*pxBlueprint, uName))
            xHashes.push_back(uHash);
        for (unsigned int u = 0; u < xHashes.size(); ++u)
            if (ShouldCreateAttachment(u))
                GetAttachmentManager()->AddAttachment(Tolva_Blueprint_System::GetBlueprintByHashID(uType, xHashes[u]), 0, 0, 0);
    }
    if (IsEntityActive() && !IsHidden())
        m_uEffectHandle = CreatePFXEffect(kuEffectIdle);
}

void Tolva_ClientEntity_PickupObject::StopIdleEffect()
{
    if (m_uEffectHandle != 0 && s_pxEffectSeam)
        s_pxEffectSeam->Stop(m_uEffectHandle);
    m_uEffectHandle = 0;
}

void Tolva_ClientEntity_PickupObject::ProcessClientUpdate(Tolva_UpdateMsgData_PickupObject const& rxData)
{
    const bool bWasHidden = IsHidden();
    m_uPickupState = rxData.uPickupState;
    const bool bHidden = IsHidden();
    if (!m_bHasContainer)
        SetInvisibleFlag(bHidden);
    if (!GetBlueprint() || bHidden == bWasHidden)
        return;
    if (bHidden)
    {
        StopIdleEffect();
        CreatePFXEffect(kuEffectTaken);
    }
    else
    {
        m_uEffectHandle = CreatePFXEffect(kuEffectIdle);
        CreatePFXEffect(kuEffectRespawn);
    }
}

unsigned int Tolva_ClientEntity_PickupObject::CreatePFXEffect(unsigned int uParameterHash)
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    const unsigned int uTemplate = pxBlueprint ? pxBlueprint->GetParameterAsHash(uParameterHash, 0) : 0u;
    if (uTemplate == 0 || !s_pxEffectSeam)
        return 0;
    return s_pxEffectSeam->Create(GetCurrentPosition(), Tolva_Vector_3(0.0f, -1.0f, 0.0f), uTemplate, kusEffectArgument,
                                  Tolva_Entity_System::kuNoGuid);
}

void Tolva_ClientEntity_PickupObject::ChangeToShownState()
{
    if (m_bHasContainer && s_pxContainerSeam)
    {
        Tolva_Container_InputState xState;
        GetShownState(xState);
        s_pxContainerSeam->ChangeState(GetGuid(), xState);
    }
}

void Tolva_ClientEntity_PickupObject::ChangeToHiddenState()
{
    if (m_bHasContainer && s_pxContainerSeam)
    {
        Tolva_Container_InputState xState;
        xState.SetCount(1);
        xState.SetHash(0, kuHiddenStateHash);
        s_pxContainerSeam->ChangeState(GetGuid(), xState);
    }
}

void Tolva_ClientEntity_PickupObject::Update()
{
    if (m_bHasContainer && s_pxContainerSeam)
    {
        if (IsHidden())
            ChangeToHiddenState();
        else
            ChangeToShownState();
        s_pxContainerSeam->Update(GetGuid());
    }
    Tolva_ClientEntity_PhysicalObject::Update();
}

void Tolva_ClientEntity_PickupObject::RenderShadow()
{
    if (m_bHasContainer && s_pxContainerSeam)
        s_pxContainerSeam->RegisterShadow(GetGuid());
    else
        Tolva_ClientEntity_PhysicalObject::RenderShadow();
}

Tolva_DynamicBVH<Tolva_ClientEntity_PickupObject> const& Tolva_ClientEntity_PickupObject::GetPickupObjectBVH()
{
    Tolva_PickupObject_UpdateTree(g_xClientTree, g_xClientGathered, s_xList, s_bListHasChanged, &SightBox);
    return g_xClientTree;
}

void Tolva_ClientEntity_PickupObject::Reset()
{
    g_xClientTree.Clear();
    g_xClientGathered.clear();
}
