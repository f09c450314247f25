#include "Tools/ContentBuilder/tamber4_cutscene_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"
#include "Tolva/Independent/Entity/Cutscene/Tolva_ServerEntity_CutsceneController.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tools/ContentBuilder/tamber4_cutscene_writers.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

namespace Tamber4_CutsceneSamples
{
namespace
{
// A camera sweeping along a two-point track over the level's start.
Tolva_Cutscene_Actor* MakeCamera()
{
    auto* camera = new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_CAMERA);
    camera->m_xName = "OpeningCamera";
    camera->m_xTargetName = "Camera Target";
    auto* track = new Tolva_Cutscene_Track;
    track->m_xName = "sweep";
    track->m_xPoints.resize(2);
    track->m_xPoints[0].m_afPosition[1] = 3.0f;
    track->m_xPoints[1].m_afPosition[1] = 3.0f;
    track->m_xPoints[1].m_afPosition[2] = 6.0f;
    track->m_xPoints[1].m_fTime = kfOpeningEnd;
    camera->m_xTracks.emplace_back(track);
    return camera;
}

void WriteOpening(Tolva_Chunk_Stream& out)
{
    Tamber4_Cutscene opening{Tolva_String(kszOpening)};
    opening.m_iFlags = static_cast<int>(Tolva_Cutscene::kuFlagOpening | Tolva_Cutscene::kuFlagWidescreenBars | Tolva_Cutscene::kuFlagSkippable |
                                        Tolva_Cutscene::kuFlagSoundTrackFromStart | Tolva_Cutscene::kuFlagSoundTrackPlaysOn);
    opening.m_fEndTime = kfOpeningEnd;
    opening.m_xActors.emplace_back(MakeCamera());
    Tolva_StaticMessage fire;
    fire.m_usMessageID = Tolva_CutsceneController_Messages::kusMsgActivate;
    fire.m_uTargetGuid = kuMessagesControllerGuid;
    fire.m_fProbability = 1.0f;
    opening.m_xMessages.AddMessage(fire);
    Tolva_Chunk_Cutscene::Create(out, opening);

    Tamber4_Cutscene messages{Tolva_String(kszMessages)};
    messages.m_fEndTime = 1.0f;
    Tolva_Chunk_Cutscene::Create(out, messages);
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    WriteOpening(out);
    Tolva_ServerEntity_CutsceneController opening(Tolva_ServerEntity_CutsceneController::kusClassID, Tolva_String(kszOpening),
                                                  kuOpeningControllerGuid);
    Tamber4_WorldSamples::WriteServerHalf(out, opening);
    Tolva_ServerEntity_CutsceneController messages(Tolva_ServerEntity_CutsceneController::kusClassID, Tolva_String(kszMessages),
                                                   kuMessagesControllerGuid);
    messages.SetControllerFlags(Tolva_ServerEntity_CutsceneController::kuFlagMessagesOnly);
    Tamber4_WorldSamples::WriteServerHalf(out, messages);
}
} // namespace Tamber4_CutsceneSamples
