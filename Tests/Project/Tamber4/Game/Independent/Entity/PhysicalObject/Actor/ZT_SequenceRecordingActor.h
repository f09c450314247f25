/*
 * Provides an actor for tests that records sequence starts instead of playing them, so that a test
 * can inspect m_axStarts afterwards. The constructor attaches its own layer handler and places the
 * actor, HandleMessage picks out the start messages, and the destructor detaches the handler
 * again.
 */
#pragma once
// A client actor whose layer handler keeps the sequences it is asked to
// start: each start-sequence message (230) is read back into its sequence
// hash, target and data (a sequence data record, or the raw bytes of data
// that is none). Every other message goes to the actor as usual.
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_SequenceData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <memory>
#include <vector>

class ZT_SequenceRecordingActor final : public ZT_ClientEntity_Actor
{
public:
    // One recorded start. It owns copies of its data, so it stays valid after the message is gone;
    // pxData is filled only when the data flag is non-zero.
    struct Start
    {
        unsigned int uSequence = 0;
        unsigned int uTarget = 0;
        bool bGuaranteed = false;
        unsigned int uDataFlag = 0;
        std::vector<unsigned char> aucData;
        std::unique_ptr<Tolva_AnimLayer_SequenceData_Base> pxData;
    };

    // The physical object is a virtual base, so this most derived class must initialise it itself.
    ZT_SequenceRecordingActor(unsigned int uGuid, Tolva_Vector_3 const& rxAt)
        : Tolva_ClientEntity_PhysicalObject(ZT_ServerEntity_Actor::kusClassID, uGuid), ZT_ClientEntity_Actor(ZT_ServerEntity_Actor::kusClassID, uGuid)
    {
        SetLayerHandler(&m_xLayers);
        Tolva_Matrix_3x3 xFacing;
        xFacing.SetIdentity();
        TeleportTo(rxAt, xFacing);
    }
    // Members are destroyed before the base class part, so the base would otherwise be left
    // pointing at a dead m_xLayers.
    ~ZT_SequenceRecordingActor() override { SetLayerHandler(nullptr); }
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        if (pxMessage->usMsgID != Tolva_AnimLayer_Messages::kusMsgStartSequence)
            return ZT_ClientEntity_Actor::HandleMessage(pxMessage);
        unsigned char const* const puc = static_cast<unsigned char const*>(pxMessage->pData);
        std::vector<unsigned char> const aucBytes(puc, puc + pxMessage->uDataSize);
        Tolva_AnimLayer_StartSequencePayload xPayload;
        // An unreadable start is swallowed: it counts as handled but is not recorded.
        if (!Tolva_AnimLayer_Messages::ReadStartSequence(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()), xPayload))
            return true;
        Start xStart;
        xStart.uSequence = xPayload.m_uSequenceHash;
        xStart.uTarget = xPayload.m_uTargetGuid;
        xStart.bGuaranteed = pxMessage->bGuaranteed;
        xStart.uDataFlag = xPayload.m_uDataFlag;
        if (xPayload.m_puData)
            xStart.aucData.assign(xPayload.m_puData, xPayload.m_puData + xPayload.m_uDataLength);
        if (xPayload.m_uDataFlag != 0)
        {
            // Starts null, so pxData stays empty if no instance is created. Otherwise the record
            // takes ownership of the instance.
            Tolva_AnimLayer_SequenceData_Base* pxData = nullptr;
            ZT_Animation_Layer_SequenceManager::CreateSequenceDataInstance(pxData, xPayload.m_puData, xPayload.m_uDataLength);
            xStart.pxData.reset(pxData);
        }
        // Moved because the unique_ptr makes a Start impossible to copy.
        m_axStarts.push_back(std::move(xStart));
        return true;
    }

    Tolva_Animation_Layer_Handler m_xLayers;
    std::vector<Start> m_axStarts;
};
