#include "Tools/ContentBuilder/tamber4_character_kit_samples.h"
#include "Tools/ContentBuilder/tamber4_barrel_samples.h"
#include "Tools/ContentBuilder/tamber4_skin_samples.h"
#include "Tools/ContentBuilder/tamber4_stats_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_ObjectPayloads.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <utility>
#include <cstring>
#include <vector>

namespace Tamber4_CharacterKitSamples
{
namespace
{
constexpr unsigned short kusMsgTriggerEvent = 130;
// The stored payloads' own version words: the attachment's form reads its
// hash under 0 and 1, the trigger event's fields under 0.
constexpr uint32_t kuAttachmentPayloadVersion = 1;
constexpr uint32_t kuTriggerEventPayloadVersion = 0;
// The attachment messages go on from a server half to its client half at
// once, and a client half is made by its first client update: the kit goes
// on a moment into the level, once every character has one.
constexpr float kfKitOnTime = 0.5f;

// The blast beside the pyramid: the timeline's second entry sends the
// engine's radial force at an entity (117) centred on the pyramid's first
// crate, with the impulse blueprint "sample_blast".
constexpr unsigned short kusMsgRadialForceAtEntity = 117;
constexpr uint32_t kuRadialForcePayloadVersion = 0;
constexpr unsigned int kuBlastCentreGuid = 6000u;
constexpr float kfBlastTime = 1.5f;
char const* const kszBlastBlueprint = "sample_blast";
char const* const kszBlastEvent = "blast";

// The helmet in its own model space (up -y): its origin on the marker, its
// brim a little below it and its crown 0.06 m above the head's top.
constexpr float kafHelmetMin[3] = {-0.13f, -0.06f, -0.13f};
constexpr float kafHelmetMax[3] = {0.13f, 0.1f, 0.13f};

// A stored payload of words (the registry's node reads it into the message).
void SetPayload(Tolva_StaticMessage& rxMessage, std::vector<uint32_t> const& rxWords)
{
    rxMessage.AllocateMessageData(static_cast<unsigned int>(rxWords.size() * 4), true);
    std::memcpy(rxMessage.GetData(), rxWords.data(), rxWords.size() * 4);
}

void WriteDefinitions(Tolva_Chunk_Stream& out)
{
    Tolva_Container_Mesh xHelmet;
    xHelmet.SetClassification(Tolva_ContainerClass::kuMesh);
    xHelmet.SetContainerHash(Tolva_GetHashID(kszHelmetMesh));
    xHelmet.m_uSkinHash = Tolva_GetHashID(kszHelmetModel);
    // Carried, never simulated: the helmet makes no body of its own.
    xHelmet.m_uMeshFlags |= Tolva_Container_Mesh::kuFlagNoPhysics;
    Tolva_Chunk_Container::Create(&xHelmet, out);

    // "on" and "off" are every collection's own states: they pass on to
    // the part as they are.
    Tolva_Container_Collection xKit;
    xKit.SetClassification(Tolva_ContainerClass::kuCollection);
    xKit.SetContainerHash(Tolva_GetHashID(kszKitContainer));
    xKit.GetChildren().push_back(Tolva_GetHashID(kszHelmetMesh));
    Tolva_Chunk_Container::Create(&xKit, out);
}

void WriteBlueprint(Tolva_Chunk_Stream& out)
{
    using Manager = Tolva_PhysicalObject_AttachmentManager;
    unsigned int const uType = Manager::kuBlueprintTypeHash;
    unsigned int const uKit = Tolva_GetHashID(kszKitBlueprint);
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    auto* const pxKit = new Tolva_Blueprint();
    pxKit->SetHashIDs(uKit, 0);
    Tolva_Value xValue;
    xValue.SetValue(Tolva_GetHashID(kszKitContainer));
    pxKit->AddParameter(Tolva_GetHashID("Container"), xValue);
    xValue.SetValue(Tolva_GetHashID(kszHelmetMarker));
    pxKit->AddParameter(Tolva_GetHashID("MarkerPoint"), xValue);
    xValue.SetValue(Tolva_GetHashID("on"));
    pxKit->AddParameter(Manager::kuParamInitialState, xValue);
    pxType->GetBlueprints().AllocateBuckets(4);
    pxType->GetBlueprints().Insert(uKit, pxKit);
    Tolva_Chunk_Blueprints::Create(out, uType);
    Tolva_Blueprint_System::DestroyType(uType);
}

// The impulse blueprints: the kit's blast, 40 damage and an impulse of 1 up to
// 1 m, reaching 3 m.
void WriteBlastBlueprint(Tolva_Chunk_Stream& out)
{
    unsigned int const uType = ApplyForceMsg_ImpulseData::kuBlueprintTypeHash;
    unsigned int const uBlast = Tolva_GetHashID(kszBlastBlueprint);
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    auto* const pxBlast = new Tolva_Blueprint();
    pxBlast->SetHashIDs(uBlast, 0);
    struct Parameter
    {
        unsigned int uName;
        float fValue;
    };
    // Inner damage, inner and outer distance, inner impulse.
    for (Parameter const& rxParameter : {Parameter{0x6DD81B43u, 40.0f}, Parameter{0x911AC639u, 1.0f}, Parameter{0xD321C6E6u, 3.0f},
                                         Parameter{0xEB311BC9u, 1.0f}})
    {
        Tolva_Value xValue;
        xValue.SetValue(rxParameter.fValue);
        pxBlast->AddParameter(rxParameter.uName, xValue);
    }
    pxType->GetBlueprints().AllocateBuckets(4);
    pxType->GetBlueprints().Insert(uBlast, pxBlast);
    // The explosive barrel's blast shares the type's one chunk.
    Tamber4_BarrelSamples::AddForceBlueprint(*pxType);
    Tolva_Chunk_Blueprints::Create(out, uType);
    Tolva_Blueprint_System::DestroyType(uType);
}

// Blocks 0 to uCharacters - 1: character u adds the kit; block uCharacters:
// every character hears "kit on"; block uCharacters + 1: the blast; then
// the level's other blocks.
void WriteMessageBlocks(Tolva_Chunk_Stream& out, unsigned int uFirstGuid, unsigned int uCharacters, LevelBlocks const& rxMore)
{
    unsigned int const uKitBlocks = NumKitBlocks(uCharacters);
    std::vector<Tolva_StaticMessageBlock> axBlocks(uKitBlocks + rxMore.uCount);
    for (unsigned int u = 0; u < uCharacters; ++u)
    {
        Tolva_StaticMessage xAdd;
        xAdd.m_usMessageID = Tolva_PhysicalObject_AttachmentManager::kusMsgCreate;
        xAdd.m_uTargetGuid = uFirstGuid + u;
        // The kit under its blueprint's name, on the blueprint's marker (0).
        SetPayload(xAdd, {kuAttachmentPayloadVersion, Tolva_GetHashID(kszKitBlueprint), 0u, Tolva_GetHashID(kszKitBlueprint)});
        axBlocks[u].AddMessage(xAdd);

        Tolva_StaticMessage xEvent;
        xEvent.m_usMessageID = kusMsgTriggerEvent;
        xEvent.m_uTargetGuid = uFirstGuid + u;
        SetPayload(xEvent, {kuTriggerEventPayloadVersion, Tolva_GetHashID(kszKitOnEvent)});
        axBlocks[uCharacters].AddMessage(xEvent);
    }
    Tolva_StaticMessage xBlast;
    xBlast.m_usMessageID = kusMsgRadialForceAtEntity;
    // The radial force is the server's own message: it goes to the server, not to an entity.
    xBlast.m_uTargetGuid = TOLVA_MSGTARGET_SERVER;
    SetPayload(xBlast, {kuRadialForcePayloadVersion, kuBlastCentreGuid, Tolva_GetHashID(kszBlastBlueprint)});
    axBlocks[uCharacters + 1].AddMessage(xBlast);
    for (unsigned int u = 0; u < rxMore.uCount; ++u)
        rxMore.pfnMake(u, axBlocks[uKitBlocks + u]);
    Tolva_Chunk_StaticMessages::Create(out, axBlocks.data(), static_cast<unsigned int>(axBlocks.size()));
}

void WriteTimeline(Tolva_Chunk_Stream& out, unsigned int uCharacters)
{
    Tolva_ServerEntity_TimelineTrigger xTimeline(Tolva_ServerEntity_TimelineTrigger::kusClassID, kuKitTimelineGuid);
    Tolva_TimelineTrigger_MessageBlock axEntries[2];
    axEntries[0].uNameHash = Tolva_GetHashID(kszKitOnEvent);
    axEntries[0].fTime = kfKitOnTime;
    axEntries[0].xBlock.SetIndex(static_cast<unsigned short>(uCharacters));
    axEntries[1].uNameHash = Tolva_GetHashID(kszBlastEvent);
    axEntries[1].fTime = kfBlastTime;
    axEntries[1].xBlock.SetIndex(static_cast<unsigned short>(uCharacters + 1));
    xTimeline.SetEntries(2, axEntries);
    Tamber4_WorldSamples::WriteServerHalf(out, xTimeline);
}

// The content check's count of the kit's timeline records.
unsigned int s_uTimelines = 0;
bool CountTimeline(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    if ((rxHeader.m_auExtraWords[1] & 0xFFFFu) == Tolva_ServerEntity_TimelineTrigger::kusClassID &&
        rxHeader.m_auExtraWords[0] == kuKitTimelineGuid)
        ++s_uTimelines;
    return true;
}

// Whether the block sends the kit's attachment message to the guid.
bool AddsKit(Tolva_StaticMessageBlock const* pxBlock, unsigned int uGuid)
{
    if (!pxBlock)
        return false;
    for (unsigned int m = 0; m < pxBlock->GetNumMessages(); ++m)
    {
        Tolva_StaticMessage const* const pxMessage = pxBlock->GetMessagePointer(m);
        if (pxMessage->m_usMessageID != Tolva_PhysicalObject_AttachmentManager::kusMsgCreate || pxMessage->m_uTargetGuid != uGuid ||
            !pxMessage->GetData() || pxMessage->m_usDataLength < sizeof(Tolva_Msg_Attachment_Create))
            continue;
        Tolva_Msg_Attachment_Create xAdd;
        std::memcpy(&xAdd, pxMessage->GetData(), sizeof xAdd);
        if (xAdd.m_uAttachmentBlueprintHash == Tolva_GetHashID(kszKitBlueprint))
            return true;
    }
    return false;
}
} // namespace

void Write(Tolva_Chunk_Stream& out, uint32_t uMaterial, unsigned int uFirstGuid, unsigned int uCharacters, LevelBlocks const& rxMore)
{
    Tamber4_SkinSamples::Write(out, Tamber4_SkinSamples::MakeBox(kszHelmetModel, kafHelmetMin, kafHelmetMax, uMaterial, kuHelmetTint));
    WriteDefinitions(out);
    WriteBlueprint(out);
    WriteBlastBlueprint(out);
    WriteMessageBlocks(out, uFirstGuid, uCharacters, rxMore);
    WriteTimeline(out, uCharacters);
}

void CarryKit(Tolva_ServerEntity_PhysicalObject& rxCharacter, unsigned int uIndex)
{
    Tolva_ServerEntity_PhysicalObject::TriggerEvent xEvent;
    xEvent.uID = Tolva_GetHashID(kszKitOnEvent);
    xEvent.xBlock.SetIndex(static_cast<unsigned short>(uIndex));
    rxCharacter.SetTriggerEvents(1, &xEvent);
}

int Check(unsigned int uFirstGuid, unsigned int uCharacters)
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Container_System::Reset();
    Tolva_ContainerRegistry::UnregisterAllClasses();
    Tolva_Container_System::Initialise();
    Tolva_Blueprint_System::Initialise();
    Tolva_StaticMessage_System::Initialise();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &CountTimeline);
    s_uTimelines = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");

    auto const* const pxKit = static_cast<Tolva_Container_Collection const*>(
        Tolva_Container_System::FindContainer(Tolva_GetHashID(kszKitContainer)));
    auto const* const pxHelmet =
        static_cast<Tolva_Container_Mesh const*>(Tolva_Container_System::FindContainer(Tolva_GetHashID(kszHelmetMesh)));
    bool const bDefinitions = pxKit && pxKit->GetClassification() == Tolva_ContainerClass::kuCollection && pxHelmet &&
                              pxHelmet->GetClassification() == Tolva_ContainerClass::kuMesh &&
                              pxHelmet->m_uSkinHash == Tolva_GetHashID(kszHelmetModel) && pxKit->GetChildren().size() == 1 &&
                              pxKit->GetChildren()[0] == pxHelmet->GetContainerHash();
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(
        Tolva_PhysicalObject_AttachmentManager::kuBlueprintTypeHash, Tolva_GetHashID(kszKitBlueprint));
    bool const bBlueprint = pxBlueprint &&
                            pxBlueprint->GetParameterAsHash(Tolva_GetHashID("Container"), 0) == Tolva_GetHashID(kszKitContainer) &&
                            pxBlueprint->GetParameterAsHash(Tolva_GetHashID("MarkerPoint"), 0) == Tolva_GetHashID(kszHelmetMarker);
    unsigned int uCarried = 0;
    for (unsigned int u = 0; u < uCharacters; ++u)
        if (AddsKit(Tolva_StaticMessage_System::s_xHandler.GetMessageBlock(static_cast<unsigned short>(u)), uFirstGuid + u))
            ++uCarried;
    Tolva_Blueprint const* const pxBlast =
        Tolva_Blueprint_System::GetBlueprintByHashID(ApplyForceMsg_ImpulseData::kuBlueprintTypeHash, Tolva_GetHashID(kszBlastBlueprint));
    Tolva_StaticMessageBlock const* const pxBlastBlock =
        Tolva_StaticMessage_System::s_xHandler.GetMessageBlock(static_cast<unsigned short>(uCharacters + 1));
    bool const bBlast = pxBlast && pxBlast->GetParameterAsFloat(0xD321C6E6u, 0.0f) == 3.0f && pxBlastBlock &&
                        pxBlastBlock->GetNumMessages() == 1 && pxBlastBlock->GetMessagePointer(0)->m_usMessageID == kusMsgRadialForceAtEntity;
    bool const bOk = bLoaded && bDefinitions && bBlueprint && bBlast && uCarried == uCharacters && s_uTimelines == 1;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (definitions %s, blueprint %s, blast %s, %u kits given, %u timelines)",
                                 bOk ? "has the characters' kit" : "DOES NOT have the characters' kit", bDefinitions ? "read" : "MISSING",
                                 bBlueprint ? "read" : "MISSING", bBlast ? "read" : "MISSING", uCarried, s_uTimelines);
    Tolva_StaticMessage_System::Shutdown();
    Tolva_Blueprint_System::Shutdown();
    Tolva_Container_System::Shutdown();
    Tolva_ContainerRegistry::UnregisterAllClasses();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_CharacterKitSamples
