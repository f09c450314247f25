#pragma once
// ZT_ComputeDamageResults: what a hit does to a physical object, worked out
// by the object's client half (ZT_ClientEntity_PhysicalObject::ComputeDamage)
// and applied by its server half (TakeDamageExtended).
//
// Threads: main thread only.

struct ZT_ComputeDamageResults
{
    bool m_bFatal = false;
    bool m_bApply = false;        // health, incapacitation and death apply to the object itself
    bool m_bItemHit = false;      // an item or attachment was struck rather than the body
    bool m_bExplosive = false;    // the damage type is explosive
    bool m_bIncapacitate = false;
    bool m_bDowned = false;
    float m_fDamage = 0.0f;       // taken from health
    unsigned int m_uKillerGuid = 999;
    bool m_bKillerIsPlayerOwned = false;
};
