#include "Tolva/Independent/Physics/Tolva_Physics_PlacedBodies.h"

#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace Tolva_Physics_PlacedBodies_Local
{
namespace
{
struct Placed
{
    // The object keeps a pointer to its shape, so the shape lives here.
    std::unique_ptr<Tolva_Collision_Box> m_pxShape;
    int m_iHandle = -1;
};
std::vector<Placed> g_axPlaced;

bool Fault(char* szFault, unsigned int uFaultSize, char const* szText)
{
    if (szFault && uFaultSize)
        std::snprintf(szFault, uFaultSize, "%s", szText);
    return false;
}

bool AllFinite(float const* af, unsigned int uCount)
{
    for (unsigned int u = 0; u < uCount; ++u)
        if (!std::isfinite(af[u]))
            return false;
    return true;
}
} // namespace
} // namespace Tolva_Physics_PlacedBodies_Local

bool Tolva_Physics_PlacedBodies::IsValid(Record const& rxRecord, char* szFault, unsigned int uFaultSize)
{
    using namespace Tolva_Physics_PlacedBodies_Local;
    if (rxRecord.m_uFlags & ~kuFlagDynamic)
        return Fault(szFault, uFaultSize, "unknown flag bits");
    float const afScalars[3] = {rxRecord.m_fMass, rxRecord.m_fFriction, rxRecord.m_fElasticity};
    if (!AllFinite(rxRecord.m_afHalf, 3) || !AllFinite(rxRecord.m_afPosition, 3) || !AllFinite(rxRecord.m_afRotation, 4) ||
        !AllFinite(rxRecord.m_afVelocity, 3) || !AllFinite(afScalars, 3))
        return Fault(szFault, uFaultSize, "a value is not a finite number");
    for (float const fHalf : rxRecord.m_afHalf)
        if (!(fHalf >= kfMinHalfExtent && fHalf <= kfMaxHalfExtent))
            return Fault(szFault, uFaultSize, "a half extent is not from 0.001 to 1000");
    for (float const fCoordinate : rxRecord.m_afPosition)
        if (std::fabs(fCoordinate) > kfMaxCoordinate)
            return Fault(szFault, uFaultSize, "the position is out of the world");
    float const* q = rxRecord.m_afRotation;
    if (std::fabs(std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]) - 1.0f) > 0.001f)
        return Fault(szFault, uFaultSize, "the rotation is not a unit quaternion");
    bool const bDynamic = (rxRecord.m_uFlags & kuFlagDynamic) != 0;
    if (bDynamic && !(rxRecord.m_fMass > 0.0f))
        return Fault(szFault, uFaultSize, "a dynamic body's mass is not above 0");
    if (bDynamic && !(rxRecord.m_fMass >= kfMinMass && rxRecord.m_fMass <= kfMaxMass))
        return Fault(szFault, uFaultSize, "a dynamic body's mass is not from 0.001 to 1000000");
    // In double: the square of a finite float may overflow a float.
    double dSpeedSqd = 0.0;
    for (float const fVelocity : rxRecord.m_afVelocity)
        dSpeedSqd += static_cast<double>(fVelocity) * fVelocity;
    if (bDynamic && dSpeedSqd > static_cast<double>(kfMaxSpeed) * kfMaxSpeed)
        return Fault(szFault, uFaultSize, "a dynamic body's speed is above 1000");
    if (rxRecord.m_fFriction < 0.0f || rxRecord.m_fElasticity < 0.0f || rxRecord.m_fElasticity > 1.0f)
        return Fault(szFault, uFaultSize, "friction below 0 or elasticity outside 0 to 1");
    return true;
}

bool Tolva_Physics_PlacedBodies::Place(Record const& rxRecord, char* szFault, unsigned int uFaultSize)
{
    using namespace Tolva_Physics_PlacedBodies_Local;
    if (!IsValid(rxRecord, szFault, uFaultSize))
        return false;
    if (g_axPlaced.size() >= kuMaxBodies)
        return Fault(szFault, uFaultSize, "the level holds the most bodies it may");
    float const* h = rxRecord.m_afHalf;
    Placed xPlaced;
    xPlaced.m_pxShape.reset(new (std::nothrow) Tolva_Collision_Box(-h[0], h[0], -h[1], h[1], -h[2], h[2]));
    bool const bDynamic = (rxRecord.m_uFlags & kuFlagDynamic) != 0;
    Tolva_Physics_Object* const pxObject =
        xPlaced.m_pxShape ? Tolva_Physics_Object::Create(bDynamic ? Tolva_Physics_Object::TYPE_DYNAMIC : Tolva_Physics_Object::TYPE_STATIC)
                          : nullptr;
    if (!pxObject)
        return Fault(szFault, uFaultSize, "no physics object is free");
    pxObject->SetCollisionProxy(COLLISION_PROXY_BOX);
    pxObject->SetCollisionObject(xPlaced.m_pxShape.get(), true);
    float const* q = rxRecord.m_afRotation;
    pxObject->SetOrientation(Tolva_Quat(q[0], q[1], q[2], q[3]));
    float const* p = rxRecord.m_afPosition;
    pxObject->SetPosition(Tolva_Vector_3(p[0], p[1], p[2]));
    pxObject->SetFriction(rxRecord.m_fFriction);
    pxObject->SetElasticity(rxRecord.m_fElasticity);
    if (bDynamic)
    {
        pxObject->SetInvMass(1.0f / rxRecord.m_fMass);
        float const* v = rxRecord.m_afVelocity;
        pxObject->SetLinVelocity(Tolva_Vector_3(v[0], v[1], v[2]));
        pxObject->WakeUp();
    }
    xPlaced.m_iHandle = pxObject->GetHandle();
    g_axPlaced.push_back(std::move(xPlaced));
    return true;
}

void Tolva_Physics_PlacedBodies::Reset() { Tolva_Physics_PlacedBodies_Local::g_axPlaced.clear(); }

unsigned int Tolva_Physics_PlacedBodies::GetCount()
{
    return static_cast<unsigned int>(Tolva_Physics_PlacedBodies_Local::g_axPlaced.size());
}

Tolva_Physics_Object* Tolva_Physics_PlacedBodies::GetObject(unsigned int uIndex)
{
    using namespace Tolva_Physics_PlacedBodies_Local;
    return uIndex < g_axPlaced.size() ? Tolva_Physics_Object::GetPointer(g_axPlaced[uIndex].m_iHandle) : nullptr;
}
