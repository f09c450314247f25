/*
 * Turns a pickup's state word into what the player sees: container state or skin visibility,
 * effects and attachments. The state arrives first from the create stream and later through
 * ProcessClientUpdate; visibility and effects react at once, while a container picks up the change
 * in the next Update. Creation runs in steps that depend on each other: the blueprint gives the
 * container hash before InitContainer uses it, and the state must be read before
 * PostCreateInitialise decides on the idle effect. Constructor and destructor keep a shared list,
 * from which the query tree is refreshed on demand.
 */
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
#include "Tolva/Independent/Rendering/Tolva_Skin_Instance.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

#include <cmath>
#include <vector>

Tolva_EntityHashTable<Tolva_ClientEntity_PickupObject> Tolva_ClientEntity_PickupObject::s_xList(16);
// Raised when a pickup is constructed or destroyed and handed to the tree update, which works from
// raw pointers in the list.
bool Tolva_ClientEntity_PickupObject::s_bListHasChanged = false;

namespace Tolva_ClientEntity_PickupObject_Local
{
namespace
{
Tolva_DynamicBVH<Tolva_ClientEntity_PickupObject> g_xClientTree;
std::vector<Tolva_ClientEntity_PickupObject*> g_xClientGathered;

// Adapter with the plain function signature the tree update takes as its box callback.
Tolva_Bounding_Box SightBox(Tolva_ClientEntity_PickupObject& rxPickup)
{
    Tolva_Bounding_Box xBox;
    rxPickup.GetLineOfSightAABB(xBox);
    return xBox;
}

// An orientation whose third axis is the direction, its first axis as
// close to x as the direction allows (straight down: x, z, down).
Tolva_Matrix_3x3 FacingAlong(Tolva_Vector_3 const& rxDirection)
{
    Tolva_Vector_3 xForward = rxDirection;
    // A zero-length direction has no axis to build on, so the default matrix is returned.
    if (xForward.Normalise() <= 0.0f)
        return Tolva_Matrix_3x3();
    // A reference nearly parallel to the direction would leave almost nothing after the projection
    // below. Switching at 0.9 keeps the remainder at least about 0.44 long (the root of 1 - 0.81),
    // so it normalises reliably. For (0, 0, 2) the reference is x and the columns come out as x,
    // y, z.
    Tolva_Vector_3 const xReference = std::fabs(xForward.x) < 0.9f ? Tolva_Vector_3(1.0f, 0.0f, 0.0f) : Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    Tolva_Vector_3 xRight = xReference - xForward * xReference.Dot(xForward);
    xRight.Normalise();
    return Tolva_Matrix_3x3::FromColumns(xRight, xForward.Cross(xRight), xForward);
}
} // namespace
} // namespace Tolva_ClientEntity_PickupObject_Local

using namespace Tolva_ClientEntity_PickupObject_Local;

Tolva_ClientEntity_PickupObject::Tolva_ClientEntity_PickupObject(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_PhysicalObject(usClassID, uGuid), m_xContainer(this)
{
    SetBlueprint(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, GetBlueprintHash());
    s_xList.AddEntity(this);
    s_bListHasChanged = true;
}

Tolva_ClientEntity_PickupObject::~Tolva_ClientEntity_PickupObject()
{
    // The effect and container are released while the guid and members are still valid; the seam
    // finds its container by guid.
    StopIdleEffect();
    s_xList.InternalErase(GetGuid(), this);
    s_bListHasChanged = true;
    RemoveFromUpdateableList();
    DestroyContainer();
}

// Leaves the pickup ready for another InitContainer, and does no harm when no container exists.
void Tolva_ClientEntity_PickupObject::DestroyContainer()
{
    if (s_pxContainerSeam && m_bHasContainer)
        s_pxContainerSeam->DestroyInstance(GetGuid());
    m_xContainer.Destroy();
    m_bHasContainer = false;
}

void Tolva_ClientEntity_PickupObject::ChangeContainerState(Tolva_Container_InputState const& rxState)
{
    if (!m_bHasContainer)
        return;
    if (s_pxContainerSeam)
        s_pxContainerSeam->ChangeState(GetGuid(), rxState);
    else
        m_xContainer.ChangeState(rxState);
}

bool Tolva_ClientEntity_PickupObject::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uState = 0;
    // Read into a local first, so a short stream leaves the current state untouched.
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
    // Any earlier container goes first, so a repeated call replaces it, and a zero hash leaves the
    // pickup with none.
    DestroyContainer();
    if (m_uContainerHash == 0)
        return;
    // The container starts in the on state even for a hidden pickup; Update then puts it in the
    // state that fits.
    if (s_pxContainerSeam)
        m_bHasContainer = s_pxContainerSeam->CreateInstance(m_uContainerHash, Tolva_Container_InputState::s_xOnState, GetGuid());
    else if (m_xContainer.CreateAndLinkToBone(m_uContainerHash, Tolva_Container_InputState::s_xOnState, -1, false))
    {
        m_xContainer.SetModifyDontRenderFlag(false, false);
        m_bHasContainer = true;
    }
    if (m_bHasContainer)
        AddToUpdateableList();
}

void Tolva_ClientEntity_PickupObject::PostCreateInitialise()
{
    Tolva_ClientEntity_PhysicalObject::PostCreateInitialise();
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    // A missing blueprint also gives type 0, so the block below can use the blueprint pointer
    // unchecked.
    const unsigned int uType = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamAttachmentType, 0) : 0u;
    if (uType != 0 && CreateAttachmentManager())
    {
        const unsigned int uName = Tolva_GetHashID("Attachment");
        std::vector<unsigned int> xHashes;
        // The single attachment, when named, takes index 0 and the family follows. With one single
        // and a family of two the indices are 0, 1, 2; without the single, the family has 0 and 1.
        // A refused index does not shift the later ones.
        if (const unsigned int uOne = pxBlueprint->GetParameterAsHash(uName, 0))
            xHashes.push_back(uOne);
        for (unsigned int uHash : Tolva_PhysicalObject_AttachmentManager::GetFamily(*pxBlueprint, uName))
            xHashes.push_back(uHash);
        for (unsigned int u = 0; u < xHashes.size(); ++u)
            if (ShouldCreateAttachment(u))
                GetAttachmentManager()->AddAttachment(Tolva_Blueprint_System::GetBlueprintByHashID(uType, xHashes[u]), 0, 0, 0);
    }
    // A pickup that starts hidden gets its idle effect from ProcessClientUpdate when it is first
    // shown.
    if (IsEntityActive() && !IsHidden())
        m_uEffectHandle = CreatePFXEffect(kuEffectIdle);
}

void Tolva_ClientEntity_PickupObject::StopIdleEffect()
{
    if (m_uEffectHandle != 0)
    {
        if (s_pxEffectSeam)
            s_pxEffectSeam->Stop(m_uEffectHandle);
        else
            Tolva_PFX_EffectHost::Get().StopEffect(m_uEffectHandle, true);
    }
    // Zero means no idle effect, so a second stop does nothing.
    m_uEffectHandle = 0;
}

void Tolva_ClientEntity_PickupObject::ProcessClientUpdate(Tolva_UpdateMsgData_PickupObject const& rxData)
{
    // Taken before the state is overwritten, since the effects depend on the change and not on the
    // state itself.
    const bool bWasHidden = IsHidden();
    m_uPickupState = rxData.uPickupState;
    const bool bHidden = IsHidden();
    // With a container, visibility is left to the container's state, which Update sets.
    if (!m_bHasContainer)
        SetInvisibleFlag(bHidden);
    // Updates that keep the hidden bit start nothing. For shown, hidden, hidden, shown, the second
    // plays the taken effect, the third nothing, and the fourth the idle and respawn effects.
    if (!GetBlueprint() || bHidden == bWasHidden)
        return;
    if (bHidden)
    {
        StopIdleEffect();
        CreatePFXEffect(kuEffectTaken);
    }
    else
    {
        // Hiding stopped the previous idle effect and zeroed its handle. The respawn handle is not
        // kept, so StopIdleEffect never touches that effect.
        m_uEffectHandle = CreatePFXEffect(kuEffectIdle);
        CreatePFXEffect(kuEffectRespawn);
    }
}

// Returns 0 when the blueprint is absent or does not name the effect, so callers need no check of
// their own.
unsigned int Tolva_ClientEntity_PickupObject::CreatePFXEffect(unsigned int uParameterHash)
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    const unsigned int uTemplate = pxBlueprint ? pxBlueprint->GetParameterAsHash(uParameterHash, 0) : 0u;
    if (uTemplate == 0)
        return 0;
    Tolva_Vector_3 const xDown(0.0f, -1.0f, 0.0f);
    if (s_pxEffectSeam)
        return s_pxEffectSeam->Create(GetCurrentPosition(), xDown, uTemplate, kusEffectArgument, Tolva_Entity_System::kuNoGuid);
    return Tolva_PFX_EffectHost::Get().Create(GetCurrentPosition(), FacingAlong(xDown), uTemplate, nullptr, kusEffectArgument,
                                              Tolva_Entity_System::kuNoGuid, nullptr);
}

void Tolva_ClientEntity_PickupObject::ChangeToShownState()
{
    if (m_bHasContainer)
    {
        Tolva_Container_InputState xState;
        // Virtual, so a derived pickup can show a state other than on.
        GetShownState(xState);
        ChangeContainerState(xState);
    }
}

void Tolva_ClientEntity_PickupObject::ChangeToHiddenState()
{
    if (m_bHasContainer)
    {
        Tolva_Container_InputState xState;
        xState.SetCount(1);
        xState.SetHash(0, kuHiddenStateHash);
        ChangeContainerState(xState);
    }
}

void Tolva_ClientEntity_PickupObject::Update()
{
    if (m_bHasContainer)
    {
        // The state is set on every update, before the container's own update, so that update
        // already works with the current state.
        if (IsHidden())
            ChangeToHiddenState();
        else
            ChangeToShownState();
        if (s_pxContainerSeam)
            s_pxContainerSeam->Update(GetGuid());
        else
            m_xContainer.Update();
    }
    Tolva_ClientEntity_PhysicalObject::Update();
}

void Tolva_ClientEntity_PickupObject::RenderShadow()
{
    // A container's shadow takes the place of the physical object's, not an addition to it.
    if (!m_bHasContainer)
        Tolva_ClientEntity_PhysicalObject::RenderShadow();
    else if (s_pxContainerSeam)
        s_pxContainerSeam->RegisterShadow(GetGuid());
    else
    {
        // The object's own shadow switches hold for the container it shows.
        uint32_t const uFlags = GetRenderInstance().GetRenderFlags();
        m_xContainer.RegisterShadow((uFlags & Tolva_Skin_Instance::kuFlagNoLightShadows) != 0,
                                    (uFlags & Tolva_Skin_Instance::kuFlagNoSunShadows) != 0);
    }
}

// The tree is refreshed on each call and returned by reference, so a later call or Reset changes
// what the caller holds.
Tolva_DynamicBVH<Tolva_ClientEntity_PickupObject> const& Tolva_ClientEntity_PickupObject::GetPickupObjectBVH()
{
    Tolva_PickupObject_UpdateTree(g_xClientTree, g_xClientGathered, s_xList, s_bListHasChanged, &SightBox);
    return g_xClientTree;
}

// Drops the tree and the gathered pointers; the pickups are not owned here and stay in the list.
void Tolva_ClientEntity_PickupObject::Reset()
{
    g_xClientTree.Clear();
    g_xClientGathered.clear();
}
