/*
 * Supplies three of the entity system's game hooks by passing each call to a function pointer that
 * a test may set. The pointer is looked up on every call, so setting or clearing it takes effect
 * from the next one.
 */
#include "Tests/Tolva/Independent/Network/Tolva_TestEntityHooks.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

bool Tolva_Entity_System::Project_ClientCreateEntity(Tolva_Message const* pxMessage)
{
    // The pointer is tested first, so a null one yields false and is never called.
    return Tolva_TestEntityHooks::g_pfnClientCreateEntity && Tolva_TestEntityHooks::g_pfnClientCreateEntity(pxMessage);
}

bool Tolva_Entity_System::Project_RegisterUpdateMessage(unsigned short usMsgID, unsigned short usEntityClassification)
{
    return Tolva_TestEntityHooks::g_pfnRegisterUpdateMessage &&
           Tolva_TestEntityHooks::g_pfnRegisterUpdateMessage(usMsgID, usEntityClassification);
}

float Tolva_Entity_System::Project_GetUpdateHeartbeat(unsigned short usMsgID, unsigned short usEntityClassification)
{
    return Tolva_TestEntityHooks::g_pfnUpdateHeartbeat ? Tolva_TestEntityHooks::g_pfnUpdateHeartbeat(usMsgID, usEntityClassification) : 0.0f;
}
