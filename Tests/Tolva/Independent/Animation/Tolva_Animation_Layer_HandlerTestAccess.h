#pragma once
// Test-only access to the layer handler, its full-body data and the layer
// system: the sequence a handler plays and its flags, the owner guid without an owner
// object, the animation and controllers it plays, and the parallel-update
// switch.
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
    static void SetFlags(Tolva_Animation_Layer_Handler& rxHandler, unsigned int uFlags) { rxHandler.m_uFlags = uFlags; }
    // The animation and the controllers the handler plays, without a graph.
    static void SetPlaying(Tolva_Animation_Layer_Handler& rxHandler, Tolva_Animation* pxAnimation, unsigned int uBestController,
                           unsigned int uBlendFirst = 0, unsigned int uBlendSecond = 0)
    {
        rxHandler.m_pxAnimation = pxAnimation;
        rxHandler.m_xPlayback.m_uBestControllerID = uBestController;
        rxHandler.m_xPlayback.m_xBlend.m_auControllerIDs[0] = uBlendFirst;
        rxHandler.m_xPlayback.m_xBlend.m_auControllerIDs[1] = uBlendSecond;
    }
    static void SetCompoundGroup(Tolva_Animation_Layer_Handler& rxHandler, unsigned int uGroupID)
    {
        rxHandler.m_xPlayback.m_uCompoundGroupID = uGroupID;
    }
};

struct Tolva_Animation_Layer_FullBodyDataTestAccess
{
    static void SetOwnerGuid(Tolva_Animation_Layer_FullBodyData& rxData, unsigned int uGuid) { rxData.m_uOwnerGuid = uGuid; }
};

struct Tolva_Animation_Layer_SystemTestAccess
{
    static void SetPerformingMultiThreadedUpdate(bool bOn) { Tolva_Animation_Layer_System::s_bPerformingMultiThreadedUpdate = bOn; }
    static bool IsOnUpdateList(Tolva_Animation_Layer_Handler const* pxHandler)
    {
        for (unsigned int u = 0; u < Tolva_Animation_Layer_System::s_uNumUpdateListEntries; ++u)
            if (Tolva_Animation_Layer_System::s_apxUpdateList[u] == pxHandler)
                return true;
        return false;
    }
};
