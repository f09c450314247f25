// Tolva_Entity_System: the radial force messages (216 and 117) and the world
// objects they reach.
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_WorldObjects.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <algorithm>

namespace Tolva_Entity_RadialForce_Local
{
namespace
{
constexpr unsigned short kusMsgRadialForceAtEntity = 117;
constexpr unsigned short kusMsgRadialForce = 216;
// 216: centre (three floats), blueprint hash, excluded guid, target guid.
constexpr unsigned int kuRadialForceBytes = 24;
// 117: the guid of the centre's entity, blueprint hash.
constexpr unsigned int kuRadialForceAtEntityBytes = 8;

// By default the physical objects answer for themselves.
Tolva_PhysicalObject_WorldObjects g_xDefaultWorldObjects;
// Never null: SetWorldObjects swaps a null for the default, so GetWorldObjects can dereference it
// without a check.
Tolva_Entity_WorldObjects* g_pxWorldObjects = &g_xDefaultWorldObjects;
} // namespace
} // namespace Tolva_Entity_RadialForce_Local

// The installed world objects get the first chance to fill the data; the blueprint is read here
// only when they decline. False means that neither source knew the hash, and the caller must not
// use the data.
bool ApplyForceMsg_ImpulseData::FillFromBlueprint(unsigned int uBlueprintHash)
{
    if (Tolva_Entity_System::GetWorldObjects().FillImpulseFromBlueprint(uBlueprintHash, *this))
        return true;
    Tolva_Blueprint const* pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintTypeHash, uBlueprintHash);
    if (!pxBlueprint)
        return false;
    m_fInnerDamage = pxBlueprint->GetParameterAsFloat(0x6DD81B43u, 0.0f);
    m_fOuterDamage = pxBlueprint->GetParameterAsFloat(0x89C29598u, 0.0f);
    m_fInnerDistance = pxBlueprint->GetParameterAsFloat(0x911AC639u, 0.0f);
    m_fOuterDistance = pxBlueprint->GetParameterAsFloat(0xD321C6E6u, 0.0f);
    m_fInnerImpulse = pxBlueprint->GetParameterAsFloat(0xEB311BC9u, 0.0f);
    m_fOuterImpulse = pxBlueprint->GetParameterAsFloat(0xE8A46C52u, 0.0f);
    m_uHashA = pxBlueprint->GetParameterAsHash(0x2E590A59u, 0u);
    // A value of 1 is folded into 0, the same as the default; m_uHashB and m_uHashC are kept as
    // read.
    if (m_uHashA == 1)
        m_uHashA = 0;
    m_uHashB = pxBlueprint->GetParameterAsHash(0xE294E98Eu, 0u);
    m_uHashC = pxBlueprint->GetParameterAsHash(0x912F1E5Bu, 0u);
    m_bFlag = pxBlueprint->GetParameterAsBool(0x26650A5Fu, false);
    // The reach is the outer distance: with 12 there, the box query in ApplyRadialForceMessage
    // spans 24 on each axis, and a targeted physical object further away than 12 is left alone.
    m_fRadius = m_fOuterDistance;
    m_uBlueprintHash = uBlueprintHash;
    return true;
}

Tolva_PhysicsQueryResultStorage::Tolva_PhysicsQueryResultStorage()
{
    std::fill(m_auGuids, m_auGuids + kuCapacity, kuNoGuid);
}

// Compares only with the last guid stored, so 4, 4, 9, 4 is kept as 4, 9, 4 and RemoveDuplicates
// has to deal with the rest. Once kuCapacity guids are held, further ones are dropped silently.
void Tolva_PhysicsQueryResultStorage::Add(unsigned int uGuid)
{
    // The empty case is tested first, so that the slot before the first one is never read.
    if (m_uCount == 0 || (m_uCount < kuCapacity && m_auGuids[m_uCount - 1] != uGuid))
        m_auGuids[m_uCount++] = uGuid;
}

// Marks duplicates instead of closing the gaps: the count stays the same and users of the list
// must skip kuNoGuid. For 7, 3, 7 the sort gives 3, 7, 7 and the pass leaves 3, kuNoGuid, 7.
void Tolva_PhysicsQueryResultStorage::RemoveDuplicates()
{
    if (m_uCount < 2)
        return;
    std::sort(m_auGuids, m_auGuids + m_uCount);
    // Only the left one of an equal pair is overwritten, so the right one is intact for the next
    // comparison and a run of equal guids keeps its last member.
    for (unsigned int u = 0; u + 1 < m_uCount; ++u)
        if (m_auGuids[u] == m_auGuids[u + 1])
            m_auGuids[u] = kuNoGuid;
}

// The pointer is stored as it is, so the object must stay alive until another one, or null for the
// default, is set.
void Tolva_Entity_System::SetWorldObjects(Tolva_Entity_WorldObjects* pxWorldObjects)
{
    using namespace Tolva_Entity_RadialForce_Local;
    g_pxWorldObjects = pxWorldObjects ? pxWorldObjects : &g_xDefaultWorldObjects;
}

Tolva_Entity_WorldObjects& Tolva_Entity_System::GetWorldObjects()
{
    return *Tolva_Entity_RadialForce_Local::g_pxWorldObjects;
}

// A project handler replaces the whole function and even sees a null message, as that check comes
// after it. Otherwise both message kinds are reduced to a centre, a blueprint hash and optional
// guids.
bool Tolva_Entity_System::HandleRadialForceMessage(Tolva_Message const* pxMessage)
{
    using namespace Tolva_Entity_RadialForce_Local;
    if (s_pfnProjectHandleRadialForceMessage)
        return s_pfnProjectHandleRadialForceMessage(pxMessage);
    if (!pxMessage)
        return false;
    Tolva_Entity_WorldObjects& rxObjects = GetWorldObjects();
    unsigned int const uSourceGuid = pxMessage->uEntityGuid;
    Tolva_Vector_3 xCentre;
    unsigned int uBlueprintHash = 0;
    unsigned int uExcludedGuid = kuNoGuid;
    unsigned int uTargetGuid = kuNoGuid;
    switch (pxMessage->usMsgID)
    {
    case kusMsgRadialForce:
        // The size is tested before a word is read: words 0 to 5 take 6 × 4 = 24 bytes.
        if (!Tolva_Network_MessageTable::HasPayload(pxMessage, kuRadialForceBytes))
            return false;
        xCentre = Tolva_Vector_3(Tolva_Network_MessageTable::FloatWord(pxMessage, 0), Tolva_Network_MessageTable::FloatWord(pxMessage, 1),
                                 Tolva_Network_MessageTable::FloatWord(pxMessage, 2));
        uBlueprintHash = Tolva_Network_MessageTable::Word(pxMessage, 3);
        uExcludedGuid = Tolva_Network_MessageTable::Word(pxMessage, 4);
        uTargetGuid = Tolva_Network_MessageTable::Word(pxMessage, 5);
        break;
    case kusMsgRadialForceAtEntity:
        if (!Tolva_Network_MessageTable::HasPayload(pxMessage, kuRadialForceAtEntityBytes))
            return false;
        // The entity named in the payload gives the centre, and the message's own entity stands in
        // when no position is found for it. The excluded and target guids keep kuNoGuid, so this
        // message takes the untargeted path below.
        if (!rxObjects.GetEntityPositionFromPhysics(Tolva_Network_MessageTable::Word(pxMessage, 0), xCentre) &&
            !rxObjects.GetEntityPositionFromPhysics(pxMessage->uEntityGuid, xCentre))
            return false;
        uBlueprintHash = Tolva_Network_MessageTable::Word(pxMessage, 1);
        break;
    default:
        return false;
    }
    ApplyForceMsg_ImpulseData xData;
    if (!xData.FillFromBlueprint(uBlueprintHash))
        return false;
    if (uTargetGuid == kuNoGuid)
    {
        ApplyRadialForceMessage(xData, xCentre, uSourceGuid, uExcludedGuid);
        return true;
    }
    Tolva_Vector_3 const xZero(0.0f, 0.0f, 0.0f);
    Tolva_Vector_3 xPosition;
    // A named target is pushed directly, without a query. The distance test belongs to the
    // physical object branch; a target that is not found or out of range still counts as handled,
    // so the result is true.
    if (rxObjects.IsServerContainer(uTargetGuid))
        rxObjects.PushContainer(uTargetGuid, xCentre, xZero, xZero, xData, uSourceGuid, -1);
    else if (rxObjects.FindServerPhysicalObject(uTargetGuid, xPosition) && (xPosition - xCentre).Magnitude() <= xData.m_fRadius)
        rxObjects.PushPhysicalObject(uTargetGuid, xCentre, xZero, xData, uSourceGuid);
    return true;
}

void Tolva_Entity_System::ApplyRadialForceMessage(ApplyForceMsg_ImpulseData const& rxData, Tolva_Vector_3 const& xCentre,
                                                  unsigned int uSourceGuid, unsigned int uExcludedGuid)
{
    if (s_pfnProjectApplyRadialForceMessage)
    {
        s_pfnProjectApplyRadialForceMessage(rxData, xCentre, uSourceGuid, uExcludedGuid);
        return;
    }
    if (!Tolva_Network::IsServer())
        return;
    // The query volume is a cube, so its corners lie further out than the radius: with a radius of
    // 10 a corner is about 17.3 from the centre. This function makes no distance test of its own
    // on what the box returns.
    Tolva_Vector_3 const xHalf(rxData.m_fRadius, rxData.m_fRadius, rxData.m_fRadius);
    Tolva_Physics_Broadphase_Query xQuery;
    xQuery.MakeQuery(Tolva_Bounding_Box(xCentre - xHalf, xCentre + xHalf), true, true, true, true);
    Tolva_PhysicsQueryResultStorage xOwners;
    for (Tolva_Physics_Broadphase_Entry const* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
    {
        unsigned int const uOwner = pxEntry->GetBody()->GetAssociatedEntityGuid();
        if (uOwner != kuNoGuid)
            xOwners.Add(uOwner);
    }
    // An entity with several bodies in the box can be collected more than once; without this step
    // it would be pushed once for each copy.
    xOwners.RemoveDuplicates();
    Tolva_Entity_WorldObjects& rxObjects = GetWorldObjects();
    Tolva_Vector_3 const xZero(0.0f, 0.0f, 0.0f);
    for (unsigned int u = 0; u < xOwners.GetCount(); ++u)
    {
        unsigned int const uGuid = xOwners.GetGuid(u);
        if (uGuid == kuNoGuid || uGuid == uExcludedGuid)
            continue;
        Tolva_Vector_3 xPosition;
        if (rxObjects.FindServerPhysicalObject(uGuid, xPosition))
            rxObjects.PushPhysicalObject(uGuid, xCentre, xZero, rxData, uSourceGuid);
        else if (rxObjects.IsServerContainer(uGuid))
            rxObjects.PushContainer(uGuid, xCentre, xZero, xZero, rxData, uSourceGuid, -1);
    }
}
