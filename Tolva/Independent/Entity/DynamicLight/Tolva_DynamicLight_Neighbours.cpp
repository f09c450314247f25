/*
 * Answers a dynamic light's questions about coronas, light shafts and attach objects by forwarding
 * to the live systems. Get hands out whichever object Set installed last, or the built-in default.
 * The light-shaft calls look the entity up by guid every time and do nothing when it is not found,
 * so callers need no check of their own.
 */
#include "Tolva/Independent/Entity/DynamicLight/Tolva_DynamicLight_Neighbours.h"

#include "Tolva/Independent/Entity/Lightshaft/Tolva_Entity_LightShaft.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"

namespace Tolva_DynamicLight_Neighbours_Local
{
namespace
{
// Despite its name this default is not empty: it is a plain base-class object whose virtual
// functions reach the real corona, shaft and physical object systems.
Tolva_DynamicLight_Neighbours g_xNothing;
// Set never stores null here, which is why Get can dereference it without a test.
Tolva_DynamicLight_Neighbours* g_pxInstalled = &g_xNothing;
} // namespace
} // namespace Tolva_DynamicLight_Neighbours_Local

int Tolva_DynamicLight_Neighbours::CreateCorona() { return Tolva_Corona_System::CreateCorona(); }

void Tolva_DynamicLight_Neighbours::DestroyCorona(int& riIndex) { Tolva_Corona_System::DestroyCorona(riIndex); }

Tolva_Corona* Tolva_DynamicLight_Neighbours::GetCorona(int iIndex) { return Tolva_Corona_System::GetCorona(iIndex); }

namespace Tolva_DynamicLight_Neighbours_Local
{
namespace
{
Tolva_ClientEntity_LightShaft* FindShaft(unsigned int uGuid)
{
    Tolva_ClientEntity_LightShaft* const pxShaft = Tolva_ClientEntity_LightShaft::s_xList.FindEntity(uGuid, true);
    // An entity that exists but holds no shaft counts as not found, so callers can use the result
    // without asking again.
    return pxShaft && pxShaft->GetLightShaft() ? pxShaft : nullptr;
}
} // namespace
} // namespace Tolva_DynamicLight_Neighbours_Local

bool Tolva_DynamicLight_Neighbours::HasClientLightShaft(unsigned int uShaftGuid)
{
    return Tolva_DynamicLight_Neighbours_Local::FindShaft(uShaftGuid) != nullptr;
}

// The light's guid is ignored here: the client shaft is only told that it is attached. The server
// half learns which light it is through SetServerLightShaftLight.
void Tolva_DynamicLight_Neighbours::AttachLightShaftToLight(unsigned int uShaftGuid, unsigned int)
{
    if (Tolva_ClientEntity_LightShaft* const pxShaft = Tolva_DynamicLight_Neighbours_Local::FindShaft(uShaftGuid))
        pxShaft->AttachToLight();
}

void Tolva_DynamicLight_Neighbours::DetachLightShaftFromLight(unsigned int uShaftGuid)
{
    if (Tolva_ClientEntity_LightShaft* const pxShaft = Tolva_DynamicLight_Neighbours_Local::FindShaft(uShaftGuid))
        pxShaft->DetachFromLight();
}

void Tolva_DynamicLight_Neighbours::PlaceLightShaft(unsigned int uShaftGuid, Tolva_Vector_3 const& rxPosition,
                                                    Tolva_Matrix_3x3 const& rxOrientation)
{
    if (Tolva_ClientEntity_LightShaft* const pxShaft = Tolva_DynamicLight_Neighbours_Local::FindShaft(uShaftGuid))
        pxShaft->SetPlacement(rxPosition, rxOrientation);
}

void Tolva_DynamicLight_Neighbours::SetLightShaftVisible(unsigned int uShaftGuid, bool bVisible)
{
    if (Tolva_ClientEntity_LightShaft* const pxShaft = Tolva_DynamicLight_Neighbours_Local::FindShaft(uShaftGuid))
        pxShaft->SetVisible(bVisible);
}

void Tolva_DynamicLight_Neighbours::SetLightShaftColour(unsigned int uShaftGuid, Tolva_RGBA const& rxColour)
{
    if (Tolva_ClientEntity_LightShaft* const pxShaft = Tolva_DynamicLight_Neighbours_Local::FindShaft(uShaftGuid))
        pxShaft->SetColourMultiplier(rxColour);
}

void Tolva_DynamicLight_Neighbours::SetServerLightShaftLight(unsigned int uShaftGuid, unsigned int uLightGuid)
{
    // Searches the server list directly, not through FindShaft, so the entity needs no shaft
    // object to take the light's guid.
    if (Tolva_ServerEntity_LightShaft* const pxShaft = Tolva_ServerEntity_LightShaft::s_xList.FindEntity(uShaftGuid, true))
        pxShaft->SetLightGuid(uLightGuid);
}

bool Tolva_DynamicLight_Neighbours::FindAttachment(unsigned int uGuid, Attachment& rxOut)
{
    // Destroyed objects are looked up too: the light must see them go.
    Tolva_ServerEntity_PhysicalObject const* const pxServer = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, false);
    Tolva_ClientEntity_PhysicalObject const* const pxClient = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uGuid, false);
    // The client object does not tell its pose yet: without the server half
    // there is nothing to place the light by.
    if (pxServer == nullptr)
        return false;
    // Either half being destroyed is enough. A client object that is merely absent does not count
    // as destroyed.
    rxOut.m_bDestroyed = pxServer->IsDestroyed() || (pxClient != nullptr && pxClient->IsDestroyed());
    rxOut.m_bClientObject = pxClient != nullptr;
    // The pose is the server's even when a client object exists. On a false return rxOut is left
    // untouched.
    rxOut.m_xPosition = pxServer->GetPosition();
    rxOut.m_xOrientation = pxServer->GetOrientation();
    return true;
}

bool Tolva_DynamicLight_Neighbours::GetMarkerLocation(unsigned int, unsigned int, Tolva_Vector_3&, Tolva_Matrix_3x3&)
{
    // The output references are not written, so a caller must not read them after false.
    return false;
}

bool Tolva_DynamicLight_Neighbours::AreAllEntitiesBeingDestroyed() { return false; }

void Tolva_DynamicLight_Neighbours::Set(Tolva_DynamicLight_Neighbours* pxNeighbours)
{
    using namespace Tolva_DynamicLight_Neighbours_Local;
    // Only the pointer is kept: an installed object must outlive its use, and Set(nullptr) has to
    // come before its destruction.
    g_pxInstalled = pxNeighbours ? pxNeighbours : &g_xNothing;
}

Tolva_DynamicLight_Neighbours& Tolva_DynamicLight_Neighbours::Get()
{
    return *Tolva_DynamicLight_Neighbours_Local::g_pxInstalled;
}
