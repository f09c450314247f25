#pragma once
// ZT_EntityDamage_Intake: where a victim request reaches its victim on the
// server: the live game physical object, bird flock or game container of
// the victim guid takes it through its TakeDamageExtended. It counts what it
// is given and keeps the last request, so a test can see a request arrive.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"

class ZT_EntityDamage_Intake
{
public:
    // True when a victim took the request.
    static bool DeliverToVictim(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bSecondFlag);

    static unsigned int GetDelivered() { return s_uDelivered; }
    static ZT_EntityDamage_RequestVictim const& GetLastRequest() { return s_xLastRequest; }
    static void Test_Reset()
    {
        s_uDelivered = 0;
        s_xLastRequest = ZT_EntityDamage_RequestVictim();
    }

private:
    static inline unsigned int s_uDelivered = 0;
    static inline ZT_EntityDamage_RequestVictim s_xLastRequest;
};
