/*
 * Writes the sample cutscenes with their controllers and a camera shake, and supplies pieces that
 * other code adds to a walking cutscene. Write sends out the cutscene records first, then the
 * shake's blueprint and graphs, then one controller entity for each cutscene. The parts find each
 * other by name, hash or guid rather than by pointer: a controller holds its cutscene's name, a
 * message its target's guid, an event its actor's name. Both ends of such a link must therefore
 * change together. AddWalkCamera and AddWalkAttachments only extend the cutscene passed to them
 * and write nothing themselves.
 */
#include "Tools/ContentBuilder/tamber4_cutscene_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Cutscene.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Graph.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Attachment.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"
#include "Tolva/Independent/Entity/Cutscene/Tolva_ServerEntity_CutsceneController.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Shakes/Tolva_Shake.h"
#include "Tools/ContentBuilder/tamber4_collision_effect_samples.h"
#include "Tools/ContentBuilder/tamber4_cutscene_writers.h"
#include "Tools/ContentBuilder/tamber4_movement_shake_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include <cstring>
#include <utility>

namespace Tamber4_CutsceneSamples
{
namespace
{
// A camera sweeping along a two-point track over the level's start.
Tolva_Cutscene_Actor* MakeCamera(char const* szName = "OpeningCamera", float fEnd = kfOpeningEnd)
{
    // The returned actor is not yet in any cutscene; the caller puts it into m_xActors.
    auto* camera = new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_CAMERA);
    camera->m_xName = szName;
    camera->m_xTargetName = "Camera Target";
    auto* track = new Tolva_Cutscene_Track;
    track->m_xName = "sweep";
    track->m_xPoints.resize(2);
    track->m_xPoints[0].m_afPosition[1] = 3.0f;
    track->m_xPoints[1].m_afPosition[1] = 3.0f;
    track->m_xPoints[1].m_afPosition[2] = 6.0f;
    // The last point's time is the fEnd passed in, which both callers keep equal to their
    // cutscene's end time, so the sweep from z 0 to z 6 fills the whole cutscene.
    track->m_xPoints[1].m_fTime = fEnd;
    camera->m_xTracks.emplace_back(track);
    return camera;
}

// Declared early because WriteOpening needs it; the definition stands in the later unnamed
// namespace, which is the same namespace within one source file.
Tolva_Cutscene_Event* MakeShakeTrigger(float fTime);

// The bullet camera hands over to this one: its record names its
// controller, the entity the camera's activation message goes to.
void WriteHandover(Tolva_Chunk_Stream& out)
{
    Tamber4_Cutscene handover{Tolva_String(kszBulletCamHandover)};
    handover.m_iFlags = static_cast<int>(Tolva_Cutscene::kuFlagWidescreenBars | Tolva_Cutscene::kuFlagSkippable);
    handover.m_fEndTime = kfHandoverEnd;
    // Write builds the handover's controller with this same constant; a different guid there would
    // leave the record naming the wrong entity.
    handover.m_auWords[2] = kuHandoverControllerGuid;
    handover.m_xActors.emplace_back(MakeCamera("HandoverCamera", kfHandoverEnd));
    Tolva_Chunk_Cutscene::Create(out, handover);
}

// Writes all three cutscenes, not just the opening: the one that it activates by message and the
// bullet camera's handover follow it.
void WriteOpening(Tolva_Chunk_Stream& out)
{
    Tamber4_Cutscene opening{Tolva_String(kszOpening)};
    opening.m_iFlags = static_cast<int>(Tolva_Cutscene::kuFlagOpening | Tolva_Cutscene::kuFlagWidescreenBars | Tolva_Cutscene::kuFlagSkippable |
                                        Tolva_Cutscene::kuFlagSoundTrackFromStart | Tolva_Cutscene::kuFlagSoundTrackPlaysOn);
    opening.m_fEndTime = kfOpeningEnd;
    opening.m_xActors.emplace_back(MakeCamera());
    opening.m_xEvents.emplace_back(MakeShakeTrigger(kfOpeningShakeTime));
    // Addressed by guid to the controller that Write makes for the kszMessages cutscene. The
    // probability of 1 leaves the sending of it to no chance.
    Tolva_StaticMessage fire;
    fire.m_usMessageID = Tolva_CutsceneController_Messages::kusMsgActivate;
    fire.m_uTargetGuid = kuMessagesControllerGuid;
    fire.m_fProbability = 1.0f;
    opening.m_xMessages.AddMessage(fire);
    Tolva_Chunk_Cutscene::Create(out, opening);

    // This cutscene has no actors or events, only a name and a length of one second; its
    // controller is the one flagged as messages only.
    Tamber4_Cutscene messages{Tolva_String(kszMessages)};
    messages.m_fEndTime = 1.0f;
    Tolva_Chunk_Cutscene::Create(out, messages);
    WriteHandover(out);
}
} // namespace

void AddShakeParameter(Tolva_Blueprint& rxBlueprint, unsigned int uHash, Tolva_Value const& rxValue) { rxBlueprint.AddParameter(uHash, rxValue); }

// Stores a two-point graph running from rxStart to rxEnd over 0 to 1. Both ends must have the same
// type, since T is deduced from both: two floats give a float graph, two vectors a vector graph.
template <class T>
void AddShakeCurve(Tolva_BlueprintType& rxType, char const* szName, T const& rxStart, T const& rxEnd)
{
    auto* const pxNode = new Tolva_GraphStoreNode_Graph<T>();
    pxNode->GetGraph().Initialise(2, rxStart, rxEnd, 0.0f, 1.0f);
    rxType.GetGraphStore().AddNode(Tolva_GetHashID(szName), pxNode);
}

// A 1.5 s shake: a rotation fading from 0.02 radians at 6 Hz, and the first
// motor from 0.8 over its first second; seen from 50 m.
void WriteShakeBlueprint(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(Tolva_Shake::kuBlueprintType);
    pxType->GetBlueprints().AllocateBuckets(4);
    auto* const pxShake = new Tolva_Blueprint();
    pxShake->SetHashIDs(Tolva_GetHashID(kszWalkShake), 0);
    Tolva_Value xValue;
    // These three parameters hold plain floats; those of the next loop hold references to graphs.
    for (auto const& rxFloat : {std::pair<unsigned int, float>{0xF6FF363Du, 1.5f}, {0xC50717EBu, 50.0f}, {0x25CFAB89u, 1.0f}})
    {
        xValue.SetValue(rxFloat.second);
        AddShakeParameter(*pxShake, rxFloat.first, xValue);
    }
    for (auto const& rxCurve : {std::pair<unsigned int, char const*>{0x9573C8FAu, "walk_shake_amplitude"}, {0x4575B1D3u, "walk_shake_frequency"},
                                {0x40B1FD2Eu, "walk_shake_motor"}})
    {
        // The parameter holds only the hash of the graph's name. AddShakeCurve below stores the
        // graph under the hash of the same text, so a name changed in one place alone would leave
        // the parameter pointing at nothing.
        xValue.SetValue(Tolva_GetHashID(rxCurve.second));
        AddShakeParameter(*pxShake, rxCurve.first, xValue);
    }
    pxType->GetBlueprints().Insert(Tolva_GetHashID(kszWalkShake), pxShake);
    AddShakeCurve(*pxType, "walk_shake_amplitude", Tolva_Vector_3(0.02f, 0.01f, 0.01f), Tolva_Vector_3());
    AddShakeCurve(*pxType, "walk_shake_frequency", Tolva_Vector_3(6.0f, 6.0f, 6.0f), Tolva_Vector_3(6.0f, 6.0f, 6.0f));
    AddShakeCurve(*pxType, "walk_shake_motor", 0.8f, 0.0f);
    // The movement shakes share this blueprint type, so they have to be added before the linkage
    // and the two chunks below, or they would not be written.
    Tamber4_MovementShakeSamples::AddTo(*pxType);
    // Linkage comes after the last blueprint and graph has been added, so that every reference has
    // its target in place.
    Tolva_Blueprint_System::EstablishAllLinkage(Tolva_Shake::kuBlueprintType);
    // Blueprints and graphs go out as separate chunks of the same type. Both writers are given its
    // hash, so the type is destroyed only after the second.
    Tolva_Chunk_Blueprints::Create(out, Tolva_Shake::kuBlueprintType);
    Tolva_Chunk_Graph::Create(out, Tolva_Shake::kuBlueprintType);
    Tolva_Blueprint_System::DestroyType(Tolva_Shake::kuBlueprintType);
}

void Write(Tolva_Chunk_Stream& out)
{
    WriteOpening(out);
    WriteShakeBlueprint(out);
    Tolva_ServerEntity_CutsceneController opening(Tolva_ServerEntity_CutsceneController::kusClassID, Tolva_String(kszOpening),
                                                  kuOpeningControllerGuid);
    Tamber4_WorldSamples::WriteServerHalf(out, opening);
    Tolva_ServerEntity_CutsceneController messages(Tolva_ServerEntity_CutsceneController::kusClassID, Tolva_String(kszMessages),
                                                   kuMessagesControllerGuid);
    // The flag has to be set before WriteServerHalf, which writes the controller as it stands at
    // that moment. The controllers are locals and serve only to be written.
    messages.SetControllerFlags(Tolva_ServerEntity_CutsceneController::kuFlagMessagesOnly);
    Tamber4_WorldSamples::WriteServerHalf(out, messages);
    Tolva_ServerEntity_CutsceneController handover(Tolva_ServerEntity_CutsceneController::kusClassID, Tolva_String(kszBulletCamHandover),
                                                   kuHandoverControllerGuid);
    Tamber4_WorldSamples::WriteServerHalf(out, handover);
}

namespace
{
// Flags (player look, rectangular limits), yaw 30 and pitch 20 degrees,
// fall-offs from 20 and 10, strength 1, clips 0.1 and 2000, blend-in and
// blend-out 1 s.
Tolva_Cutscene_Actor* MakeWalkCamera()
{
    auto* camera = new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_CAMERA);
    camera->m_xName = "WalkCamera";
    camera->m_xTargetName = "Guard";
    camera->m_fFieldOfView = 1.0f;
    camera->m_xShake.m_uFlags = Tolva_Cutscene_Camera_Shake::kuFlagEnabled;
    // The words are read by position: the flags come first as an integer, then the nine floats in
    // the order given above the function. Inserting or dropping one would shift the meaning of all
    // that follow.
    camera->m_xWords.Add(1u | 16u);
    for (float f : {30.0f, 20.0f, 20.0f, 10.0f, 1.0f, 0.1f, 2000.0f, 1.0f, 1.0f})
        camera->m_xWords.AddFloat(f);
    auto* track = new Tolva_Cutscene_Track;
    track->m_xName = "overlook";
    track->m_xPoints.resize(2);
    track->m_xPoints[0].m_afPosition[1] = 4.0f;
    track->m_xPoints[0].m_afPosition[0] = -4.0f;
    track->m_xPoints[1].m_afPosition[1] = 4.0f;
    track->m_xPoints[1].m_afPosition[0] = 4.0f;
    // The camera moves from x -4 to x 4 at a constant y of 4, arriving at 6 s.
    track->m_xPoints[1].m_fTime = 6.0f;
    camera->m_xTracks.emplace_back(track);
    return camera;
}

// A trigger whose message 118 starts the global sample shake on the clients.
Tolva_Cutscene_Event* MakeShakeTrigger(float fTime)
{
    // Used by the opening and by the walk alike, so a change to the message affects both.
    auto* const shake = new Tolva_Cutscene_Event(Tolva_Cutscene_Event::KIND_TRIGGER);
    shake->m_fTime = fTime;
    shake->m_uCommonWord = Tolva_Cutscene_Event::kuFlagSkipSensitive;   // a skipped cutscene does not shake
    Tolva_StaticMessage start;
    start.m_usMessageID = 118;
    start.m_uTargetGuid = 1;   // the clients
    start.m_fProbability = 1.0f;
    // Its stored record: version 0, the blueprint hash, the source (global).
    unsigned int const auPayload[3] = {0u, Tolva_GetHashID(kszWalkShake), 999u};
    // The space must be allocated before GetData is written to. The payload is three unsigned
    // words, copied as one block, so their order in the array is the order in the record.
    start.AllocateMessageData(sizeof auPayload, true);
    std::memcpy(start.GetData(), auPayload, sizeof auPayload);
    shake->m_xMessages.AddMessage(start);
    return shake;
}

// Makes an event whose words are the given floats, in order. Actor names, text and integer words
// are left for the caller, and an integer added later lands behind the floats.
Tolva_Cutscene_Event* MakeWalkEvent(int iKind, float fTime, std::initializer_list<float> axFloats)
{
    auto* event = new Tolva_Cutscene_Event(iKind);
    event->m_fTime = fTime;
    for (float f : axFloats)
        event->m_xWords.AddFloat(f);
    return event;
}
} // namespace

// Appends the camera behind the actors already there, so the first actor keeps its index, on which
// AddWalkAttachments relies.
void AddWalkCamera(Tolva_Cutscene& rxWalk)
{
    rxWalk.m_xActors.emplace_back(MakeWalkCamera());
    Tolva_Cutscene_Event* const target = MakeWalkEvent(Tolva_Cutscene_Event::KIND_CHANGE_CAMERA_TARGET, 0.5f, {1.0f, 0.25f, 0.25f});
    // Must match the name set in MakeWalkCamera, as the event finds its camera by name.
    target->m_xFirstActorName = "WalkCamera";
    target->m_xText = "Guard";
    rxWalk.m_xEvents.emplace_back(target);
    rxWalk.m_xEvents.emplace_back(MakeWalkEvent(Tolva_Cutscene_Event::KIND_TIME_SCALE, 2.0f, {0.5f, 0.5f, 0.5f, 2.0f}));
    Tolva_Cutscene_Event* const fade = MakeWalkEvent(Tolva_Cutscene_Event::KIND_FADE, 5.0f, {0.0f, 0.0f, 0.0f, 1.0f});
    // Added after the four floats, so it is the event's fifth word.
    fade->m_xWords.Add(3u);   // towards black, cancelled at the end
    rxWalk.m_xEvents.emplace_back(fade);
    // This event, at 3 s, is added after the fade at 5 s: the list is not in order of time.
    rxWalk.m_xEvents.emplace_back(MakeShakeTrigger(3.0f));
}

// Needs a cutscene that already holds the guard as its first actor. Called on one whose first
// actor is the camera, it would hang the lamp, spark and creak on that instead; an empty actor
// list must not be passed.
void AddWalkAttachments(Tolva_Cutscene& rxWalk)
{
    using Attachment = Tolva_Cutscene_Attachment;
    Tolva_Cutscene_Actor& rxGuard = *rxWalk.m_xActors[0];
    // Puts the attachment into the guard's list at once and returns the pointer so that the caller
    // can fill in the words its kind needs. The identifiers should differ within the actor, as the
    // switching events below pick an attachment by actor name and identifier.
    auto Make = [&](int iKind, unsigned int uIdentifier, unsigned int uFlags) {
        auto* const pxAttachment = new Attachment(iKind);
        pxAttachment->m_uWord = uIdentifier;
        pxAttachment->m_uFlags = uFlags;
        rxGuard.m_xAttachments.emplace_back(pxAttachment);
        return pxAttachment;
    };
    Attachment* const pxCorona = Make(Attachment::KIND_CORONA, 11, Attachment::kuFlagStartActive);
    pxCorona->m_xName = "guard_lamp";
    pxCorona->m_xPoint = "head";
    for (float f : {1.0f, 0.8f, 0.5f, 0.3f})
        pxCorona->m_xWords.AddFloat(f);
    // An integer word following the four floats; the order must be kept.
    pxCorona->m_xWords.Add(0);   // not directional
    pxCorona->m_iTextureIndex = 0;
    // Unlike the lamp and the creak it lacks kuFlagStartActive, so it waits for the event below to
    // switch it on.
    Attachment* const pxSpark = Make(Attachment::KIND_PFX, kuWalkSparkAttachment, Attachment::kuFlagFollowActor);
    pxSpark->m_xWords.Add(Tolva_GetHashID(Tamber4_CollisionEffectSamples::kszSpark));
    Attachment* const pxCreak = Make(Attachment::KIND_SOUND_EVENT, 13, Attachment::kuFlagStartActive | Attachment::kuFlagFollowActor);
    // Three words in fixed order: the sound's hash, a float, then the sound flags.
    pxCreak->m_xWords.Add(Tolva_GetHashID("door_creak"));
    pxCreak->m_xWords.AddFloat(10.0f);
    pxCreak->m_xWords.Add(Attachment::kuSoundInRangeOnly | Attachment::kuSoundReplay);
    // Makes two events for the spark, on at 2 s and off at 4 s, so it runs for two seconds of the
    // walk.
    for (auto const& [iKind, fTime] : {std::pair{Tolva_Cutscene_Event::KIND_ATTACHMENT_ON, 2.0f}, std::pair{Tolva_Cutscene_Event::KIND_ATTACHMENT_OFF, 4.0f}})
    {
        auto* const pxSwitch = new Tolva_Cutscene_Event(iKind);
        pxSwitch->m_fTime = fTime;
        // Taken from the actor itself rather than written out, so the events still find the guard
        // if he is renamed.
        pxSwitch->m_xFirstActorName = rxGuard.m_xName;
        pxSwitch->m_xWords.Add(kuWalkSparkAttachment);
        rxWalk.m_xEvents.emplace_back(pxSwitch);
    }
}
} // namespace Tamber4_CutsceneSamples
