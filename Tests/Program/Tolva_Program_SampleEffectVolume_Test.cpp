// The sample level's effect volume as the camera meets it: the level's
// record makes the class's server half, whose create data make the client
// half; a camera where the player's follow camera stands takes the grade in
// over the volume's fade-in and the volume's fog, and leaving the box drops
// them. The timeline trigger's block carries message 39, which raises the
// sample's template in the default handler. The archives hold the sample
// templates as the builder wrote them: the engine sample's night bloom and
// its override, the radial blur, and the grade with its 16^3 table.
#include "StandIn/Foundation/NS_Bundle.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Program/Tolva_Program_LevelEntities.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_VolumeTexture_SystemTestAccess.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FSFX.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_VolumeTexture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_Handler.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Components.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/RUVO/Tolva_VolumeTexture_System.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_Entity.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_System.h"
#include "Tools/ContentBuilder/tamber4_fsfx_samples.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Tolva_Program_SampleEffectVolume_Test_Local
{
namespace S = Tamber4_FSFXSamples;

using Tolva_Program_LevelEntities::AnyMessage;
using Tolva_Program_LevelEntities::Made;

float GradeIntensity()
{
    Tolva_FSFX_InterpolatedTemplate const& rx = Tolva_EffectVolume_System::GetInterpolatedFSFX();
    for (unsigned int u = 0; u < rx.GetNumEntries(); ++u)
        if (rx.GetEntry(u).m_uHash == S::kuGradeTemplate)
            return rx.GetEntry(u).m_fIntensity;
    return 0.0f;
}

TEST(Tolva_Program_SampleEffectVolume, TheCameraOnThePlayersPathTakesTheGradeAndTheFog)
{
    NS::Bundle::SetMainBundleResourcePath(TOLVA_TAMBER4_CONTENT);
    Tolva_FileAccess::Initialise();
    Tolva_Network::Initialise(false, true, &AnyMessage, &AnyMessage, 1, 1, 1, nullptr);
    Tolva_EntityClass_Registry::Initialise();
    Tolva_FSFX_System::Initialise();
    Tolva_Chunk_FSFX::RegisterHandlers();
    Tolva_StaticMessage_System::Initialise();
    Tolva_Chunk_StaticMessages::RegisterHandlers();
    Tolva_Program_LevelEntities::Want({S::kuEffectVolumeGuid, S::kuMessageTimelineGuid});
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &Tolva_Program_LevelEntities::Make);
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx"));

    auto* const pxServer = Made<Tolva_ServerEntity_EffectVolume>(S::kuEffectVolumeGuid);
    ASSERT_NE(pxServer, nullptr);
    EXPECT_EQ(pxServer->GetNumOfEffects(), 2u);
    auto* const pxTimeline = Made<Tolva_ServerEntity_TimelineTrigger>(S::kuMessageTimelineGuid);
    ASSERT_NE(pxTimeline, nullptr);
    ASSERT_EQ(pxTimeline->GetEntryCount(), 1u);
    EXPECT_FLOAT_EQ(pxTimeline->GetEntries()[0].fTime, S::kfMessageTime);

    Tolva_Chunk_Memory_Stream xCreate(1024u);
    pxServer->WriteToClientCreateStream(xCreate);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xCreate.GetBuffer()), xCreate.GetPosition());
    auto pxClient = std::make_unique<Tolva_ClientEntity_EffectVolume>(S::kuEffectVolumeGuid);
    ASSERT_TRUE(pxClient->ReadFromClientCreateStream(xIn));

    Tolva_EffectVolume_System::Reset();
    Tolva_Camera::GetCurrentCamera().m_xPosition = Tolva_Vector_3(0.5f, -1.6f, -16.5f);
    // Half the fade-in a step: half strength, then full.
    Tolva_TimersTestAccess::SetGameTime(S::kfVolumeFadeIn * 0.5f);
    Tolva_EffectVolume_System::Update();
    EXPECT_FLOAT_EQ(GradeIntensity(), 0.5f);
    Tolva_EffectVolume_System::Update();
    EXPECT_FLOAT_EQ(GradeIntensity(), 1.0f);
    // The world fog blended all the way to the volume's.
    EXPECT_FLOAT_EQ(Tolva_Fog::s_xFogParamsGroupOverwrite.m_xDistance.m_fEnd, S::kfVolumeFogEnd);
    EXPECT_NE(Tolva_EffectVolume_System::GetCamera().FindEntityData(S::kuEffectVolumeGuid), nullptr);
    // Out of the box: the grade fades out again.
    Tolva_Camera::GetCurrentCamera().m_xPosition = Tolva_Vector_3(0.0f, -1.7f, 20.0f);
    Tolva_TimersTestAccess::SetGameTime(S::kfVolumeFadeIn);
    Tolva_EffectVolume_System::Update();
    EXPECT_FLOAT_EQ(GradeIntensity(), 0.0f);

    // The timeline's block holds message 39: delivered, the default handler
    // raises the template to 1 over the message's time.
    Tolva_StaticMessageBlock const* const pxBlock =
        Tolva_StaticMessage_System::s_xHandler.GetMessageBlock(pxTimeline->GetEntries()[0].xBlock.GetIndex());
    ASSERT_NE(pxBlock, nullptr);
    ASSERT_EQ(pxBlock->GetNumMessages(), 1u);
    Tolva_StaticMessage const& rxRaise = *pxBlock->GetMessagePointer(0);
    ASSERT_EQ(rxRaise.m_usMessageID, Tolva_FSFX_System::kusValueMessageID);
    std::vector<unsigned char> aucPayload(rxRaise.GetData(), rxRaise.GetData() + rxRaise.m_usDataLength);
    Tolva_Message xMessage;
    xMessage.usMsgID = rxRaise.m_usMessageID;
    xMessage.uDataSize = rxRaise.m_usDataLength;
    xMessage.pData = aucPayload.data();
    EXPECT_TRUE(Tolva_FSFX_System::HandleValueMessage(&xMessage));
    ASSERT_NE(Tolva_FSFX_System::GetDefaultHandler()->GetHandlerItemByHash(S::kuMessageTemplate), nullptr);
    // Half the raise time in: on the way up; a frame past the time: raised.
    Tolva_TimersTestAccess::SetFrameTime(S::kfMessageRaiseTime * 0.5f);
    Tolva_FSFX_System::Update();
    float const fHalfway = Tolva_FSFX_System::GetFirstValueFromAllHandlers(S::kuMessageTemplate);
    EXPECT_GT(fHalfway, 0.0f);
    EXPECT_LT(fHalfway, 1.0f);
    for (int i = 0; i < 3; ++i)
        Tolva_FSFX_System::Update();
    EXPECT_FLOAT_EQ(Tolva_FSFX_System::GetFirstValueFromAllHandlers(S::kuMessageTemplate), 1.0f);
    xMessage.pData = nullptr;

    Tolva_EffectVolume_System::Reset();
    Tolva_FSFX_System::ClearAllHandlerTemplates();
    Tolva_FSFX_System::s_xTemplateContainer.DestroyAllResourceBanks();
    Tolva_FSFX_System::Shutdown();
    Tolva_StaticMessage_System::Shutdown();
    Tolva_Timers::Test_Reset();
    pxClient.reset();
    Tolva_Program_LevelEntities::Clear();
    Tolva_EntityClass_Registry::Shutdown();
    Tolva_Network::Shutdown();
    Tolva_FileAccess::Shutdown();
}

// The one component of a stored template, of the kind asked; null when the
// template is missing or holds anything else.
template <class T>
T const* OnlyComponent(unsigned int uTemplate, unsigned int uType)
{
    Tolva_FSFX_Template const* const px = Tolva_FSFX_System::s_xTemplateContainer.GetResource(uTemplate);
    if (!px || px->GetComponentList().size() != 1 || px->GetComponentList()[0]->GetType() != uType)
        return nullptr;
    return static_cast<T const*>(px->GetComponentList()[0]);
}

TEST(Tolva_Program_SampleEffectVolume, TheArchivesHoldTheNightBloomTheBlurAndTheGradeWithItsTable)
{
    NS::Bundle::SetMainBundleResourcePath(TOLVA_TAMBER4_CONTENT);
    Tolva_FileAccess::Initialise();
    Tolva_FSFX_System::Initialise();
    Tolva_VolumeTexture_System::Platform_Initialise();
    Tolva_Chunk_FSFX::RegisterHandlers();
    Tolva_Chunk_VolumeTextureData::RegisterHandlers();
    struct Case
    {
        char const* szArchive;
        bool bNight; // the engine sample's night grade and its override
    };
    Case const axCases[] = {{"Samples\\level.tlx", true}, {"Samples\\sample_level.tlx", false}};
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szArchive);
        ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile(c.szArchive));
        auto const* const pxBloom =
            OnlyComponent<Tolva_FSFX_Component_SM30_Bloom>(S::kuNightTemplate, Tolva_FSFX_Component::TYPE_BLOOM);
        EXPECT_EQ(pxBloom != nullptr, c.bNight);
        if (pxBloom)
        {
            EXPECT_EQ(pxBloom->m_xParams.m_iBlurIterations, S::kiNightBlurIterations);
            EXPECT_EQ(Tolva_FSFX_System::s_xTemplateContainer.GetResource(S::kuNightTemplate)->m_iPriority, 7);
            EXPECT_EQ(Tolva_FSFX_System::s_xTemplateContainer.GetOverride(Tolva_GetHashID("storm"), S::kuNightTemplate),
                      S::kuNightTemplate + 1);
        }
        auto const* const pxBlur = OnlyComponent<Tolva_FSFX_Component_RadialBlur>(
            S::kuBlurTemplate, Tolva_FSFX_Component::TYPE_RADIAL_BLUR);
        ASSERT_NE(pxBlur, nullptr);
        EXPECT_FLOAT_EQ(pxBlur->m_xParams.m_fStrength, 2.0f);
        auto const* const pxGrade = OnlyComponent<Tolva_FSFX_Component_ColourCorrection>(
            S::kuGradeTemplate, Tolva_FSFX_Component::TYPE_COLOUR_CORRECTION);
        ASSERT_NE(pxGrade, nullptr);
        unsigned int const uTable = Tolva_GetHashID("night_grade");
        EXPECT_EQ(pxGrade->m_xParams.m_uTableHash, uTable);
        unsigned int uWidth = 0, uHeight = 0, uDepth = 0;
        ASSERT_TRUE(Tolva_VolumeTexture_SystemTestAccess::StoredSize(uTable, uWidth, uHeight, uDepth));
        EXPECT_EQ(uWidth, S::kuGradeTableSize);
        EXPECT_EQ(uHeight, S::kuGradeTableSize);
        EXPECT_EQ(uDepth, S::kuGradeTableSize);
        Tolva_FSFX_System::s_xTemplateContainer.DestroyAllResourceBanks();
        Tolva_VolumeTexture_System::Platform_Reset();
    }
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_VolumeTexture_System::Platform_Shutdown();
    Tolva_FSFX_System::Shutdown();
    Tolva_FileAccess::Shutdown();
}
} // namespace Tolva_Program_SampleEffectVolume_Test_Local
