#pragma once
// Test-only access to the layer handler, its full-body data and the layer
// system: the sequence a handler plays, the owner guid without an owner
// object, and the parallel-update switch.
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"

#include <cstdint>

struct Tolva_Animation_Layer_HandlerTestAccess
{
    static void SetSequence(Tolva_Animation_Layer_Handler& rxHandler, unsigned int uHash, uint16_t uState)
    {
        rxHandler.m_uSequenceHash = uHash;
        rxHandler.m_uSequenceState = uState;
        rxHandler.m_uFlags |= Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE;
    }
};

struct Tolva_Animation_Layer_FullBodyDataTestAccess
{
    static void SetOwnerGuid(Tolva_Animation_Layer_FullBodyData& rxData, unsigned int uGuid) { rxData.m_uOwnerGuid = uGuid; }
};

struct Tolva_Animation_Layer_SystemTestAccess
{
    static void SetPerformingMultiThreadedUpdate(bool bOn) { Tolva_Animation_Layer_System::s_bPerformingMultiThreadedUpdate = bOn; }
};
