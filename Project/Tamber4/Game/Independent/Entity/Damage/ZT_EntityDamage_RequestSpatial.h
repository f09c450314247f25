#pragma once
// ZT_EntityDamage_RequestSpatial: the base of the area damage requests (a
// blast's impulse, the guid it never affects and the collision effect where
// it lands) and a single line test that damages whatever the ray meets
// first: the environment (an environment hit for the clients' effects) or an
// entity (a victim hit, applied at once).
//
//   ZT_EntityDamage_RequestSpatial xShot;
//   xShot.m_fDamage = 20.0f; xShot.m_uSourceGuid = uShooter; ...
//   xShot.LOSTest(xStart, xUnitDirection, 50.0f, 1.0f, false);
//
// The area neighbours (ZT_EntityDamage_RequestSpatial::SetNeighbours) are
// where its hits go and what it learns of the targets.
//
// Threads: main thread only (the server side of the frame).
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaNeighbours.h"

class ZT_EntityDamage_RequestSpatial : public ZT_EntityDamage_Request
{
public:
    // (The request hash is carried into every victim request.)
    // Physical impulse at full strength.
    float m_fImpulse = 0.0f;
    // The entity the damage never affects (the exploding object itself);
    // the gathering passes skip it too.
    unsigned int m_uIgnoredGuid = kuNoGuid;
    // Collision effect played where the damage lands.
    unsigned int m_uEffectHash = 0;

    // 999 (no entity) becomes 0, the ignore value of line queries.
    static unsigned int ConvertGuidForLOS(unsigned int uGuid) { return uGuid == kuNoGuid ? 0u : uGuid; }

    // A line from the start along the unit direction over the length,
    // ignoring the source: the nearest of the environment and (unless
    // skipped) the entities other than the ignored guid takes the damage,
    // the entity's scaled by fScale. True when something was damaged.
    bool LOSTest(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection, float fLength, float fScale, bool bSkipEntities) const;
    // The environment hit of a line; false when the line hit no environment.
    bool ApplyToEnvironment(Tolva_LOS_InputData const& rxInput, Tolva_LOS_OutputData const& rxOutput) const;
    // The victim hit of a line on a game physical object or a server container.
    bool ApplyToEntity(Tolva_LOS_InputData const& rxInput, Tolva_LOS_OutputData const& rxOutput, float fScale) const;

    // The neighbours of every area request; null restores the default.
    static void SetNeighbours(ZT_EntityDamage_AreaNeighbours* pxNeighbours)
    {
        s_pxNeighbours = pxNeighbours ? pxNeighbours : &DefaultNeighbours();
    }
    // Asked several times for every target: one load.
    static ZT_EntityDamage_AreaNeighbours& Neighbours() { return *s_pxNeighbours; }

protected:
    // A victim request with this request's own fields filled in.
    ZT_EntityDamage_RequestVictim MakeVictim() const
    {
        ZT_EntityDamage_RequestVictim xVictim;
        static_cast<ZT_EntityDamage_Request&>(xVictim) = *this;
        return xVictim;
    }
    ZT_EntityDamage_AreaEnvironment MakeEnvironment() const;
    // The damage type blueprint's environmental-damage switch.
    bool IsEnvironmentalDamage() const;

private:
    static ZT_EntityDamage_AreaNeighbours& DefaultNeighbours();
    static ZT_EntityDamage_AreaNeighbours* s_pxNeighbours;
};
