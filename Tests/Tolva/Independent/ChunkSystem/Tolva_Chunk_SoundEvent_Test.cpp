/*
 * Loads sound chunks through the fixture's Load and then reads what they left in the sound event
 * storage and the phonon system. Chunks in the current layout come from the Create functions;
 * older or damaged ones are written field by field, with OldEventStart and OldEventEnd each
 * writing one part of an event record. Names are resolved by hash while a chunk is read, so a
 * sample or event has to be loaded before the event that plays it, and a sound not known by then
 * is dropped. Some events and banks are created directly, to follow reference counts and phonon
 * links.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sound.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SoundEvent.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestSoundArchive.h"

#include <gtest/gtest.h>

namespace tolva_chunk_soundevent_test
{
class Tolva_Chunk_SoundEventTest : public Tolva_TestSoundArchive::Fixture
{
protected:
    static unsigned int Hash(char const* sz) { return Tolva_GetHashID(sz); }

    // An event record of an older version, up to its playables (written by hand).
    static void OldEventStart(Tolva_Chunk_Stream& rxOut, int iVersion, char const* szName, unsigned int uFlags,
                              unsigned int uPlayable)
    {
        // Leaves the chunk open: the caller finishes it with OldEventEnd, or with WriteChunk_End
        // alone when the record is to stop after its playables. The order of the writes is the
        // file layout, and the type of each literal chooses how it is written, so neither may be
        // changed freely.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_SoundEvent_Event::kuID), iVersion, 0);
        rxOut.WriteString(Tolva_String(szName));
        rxOut << 0u;
        for (float f : {0.5f, 0.75f, 1.0f, 1.0f, 0.0f, 0.0f, 0.5f, 1.0f})
            rxOut << f;
        // The 3 comes back as the volume model and 40.0 as the outer radius, over which the
        // version 20 curve is stretched.
        rxOut << 3 << uFlags << false << 2.0f << 40.0f;
        if (iVersion >= 27)
            rxOut << 10.0f << 50.0f;
        // Version 30 is the first to store the occlusion scale here. Version 29 has no such field,
        // and its flag bit 1 decides instead: flags 0x2 give 1.0.
        if (iVersion >= 30)
            rxOut << 0.0f;
        // Two playables, each a hash and an integer. Nothing is stored under "missing", so the
        // loaded event keeps one sound although the count says 2.
        rxOut << 2u << uPlayable << 0 << Hash("missing") << 0;
    }
    // The rest of an older event record; its maximum instances are 0.
    static void OldEventEnd(Tolva_Chunk_Stream& rxOut, int iVersion, bool bOldGraph)
    {
        rxOut.WriteString(Tolva_String("sfx"));
        for (int i = 0; i < 2; ++i)
            rxOut.WriteString(Tolva_String(""));
        rxOut << false << false;
        rxOut.WriteString(Tolva_String(""));
        rxOut << 100.0f << 0u << 0u;
        rxOut.WriteString(Tolva_String(""));
        rxOut << static_cast<unsigned char>(50);
        // The priority is in the record from version 23 on: version 29 gives 7, while version 20
        // has no such byte and loads with 100. Fields are found by position, so one that a version
        // lacks must be left out, not written as zero.
        if (iVersion >= 23)
            rxOut << static_cast<unsigned char>(7);
        rxOut << 0.0f << 0.0f << 0u << 0u << 0.0f << 0.25f << 2u;
        rxOut << 0u;                      // no modification info
        rxOut << 0u << 0u << Hash("duck") << 0.75f; // a preset, its blend time (no duration before 24)
        // Without this field, as in version 20, the preset duration loads as -1.
        if (iVersion >= 24)
            rxOut << 3.0f;
        if (iVersion >= 25)
            rxOut << 1;
        if (iVersion >= 28)
            rxOut << 0.0f;
        // The curve lies between other fields and is expected when flag 0x80 is set, so bOldGraph
        // has to agree with the uFlags given to OldEventStart.
        if (bOldGraph)
            Tolva_Graph<float>(2, 1.0f, 0.0f, 0.0f, 1.0f).WriteToChunkStream(rxOut, true, false);
        rxOut << 0 << 0 << 0;
        if (iVersion >= 22)
            rxOut << 0.0f;
        if (iVersion >= 26)
            rxOut << 0;
        if (iVersion >= 29)
            rxOut << 1.0f;
        rxOut.WriteChunk_End();
    }

};

TEST_F(Tolva_Chunk_SoundEventTest, EventsSamplesAndMappingsRoundTripAndTheFirstDefinitionStays)
{
    Tolva_Sound_Sample xHit(Hash("hit"));
    xHit.m_uWaveHash = Hash("hit.wav");
    xHit.m_fVolumeFactor = 0.5f;
    xHit.m_fPitchFactor = 1.25f;
    xHit.m_fPlayDuration = 1.5f;
    xHit.m_bLooping = xHit.m_bMusic = true;
    xHit.m_fStartOffsetMin = 0.1f;
    xHit.m_fStartOffsetMax = 0.2f;
    // The id is given outright and not hashed from the name "shot"; the mapping and the lookups
    // below use this number.
    Tolva_Sound_Event xShot(0x5150u);
    xShot.m_xSounds.push_back(&xHit);
    xShot.SetPlaybackType(TOLVA_SOUND_PLAYBACK_VARIABLE);
    xShot.GetVariableParams()->m_afValues[5] = 4.0f;
    xShot.m_iVolumeModel = 3;
    xShot.m_pxGraph.reset(new Tolva_Audio_Graph);
    // The points are added from far to near, and the graph has to order them by distance: on the
    // line from (0, 1) to (10, 0), the check at 2.5 expects 1 - 2.5 / 10 = 0.75.
    xShot.m_pxGraph->AddControlPoint(10.0f, 0.0f);
    xShot.m_pxGraph->AddControlPoint(0.0f, 1.0f);
    xShot.m_uMaxInstances = 3;
    xShot.m_iStealMode = 2;
    xShot.m_ucPlayProbability = 40;
    xShot.m_ucPriority = 200;
    xShot.m_uMixerPresetHash = Hash("duck");
    xShot.m_fMixerPresetBlendTime = 0.5f;
    xShot.m_fMixerPresetDuration = 2.0f;
    xShot.m_fOcclusionScale = 0.25f;
    xShot.m_fBinauralWetDry = 0.5f;
    // Differs from xHit in volume alone, so a stored 0.5 shows that the first definition stayed;
    // 0.125 would mean that the second replaced it.
    Tolva_Sound_Sample xOther = xHit;
    xOther.m_fVolumeFactor = 0.125f;
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_SoundEvent_Sample::Create(rxOut, "hit", xHit);
        Tolva_Chunk_SoundEvent_Event::Create(rxOut, "shot", xShot, "weapons");
        Tolva_Chunk_SoundEvent_Mapping::Create(rxOut, Hash("shot_alias"), 0x5150u);
        Tolva_Chunk_SoundEvent_Mapping::Create(rxOut, Hash("nowhere"), Hash("no_event"));
        // Second definitions are passed over.
        Tolva_Chunk_SoundEvent_Sample::Create(rxOut, "hit", xOther);
        // Has no sounds, so the sound count would drop to 0 if it replaced the first.
        Tolva_Chunk_SoundEvent_Event::Create(rxOut, "shot", Tolva_Sound_Event(0x5150u), "weapons");
    }));
    Tolva_Sound_Sample const* pxHit = Tolva_Sound_Event_Storage::FindSample(Hash("hit"));
    ASSERT_NE(nullptr, pxHit);
    EXPECT_EQ(Hash("hit.wav"), pxHit->m_uWaveHash);
    EXPECT_EQ(0.5f, pxHit->m_fVolumeFactor);
    EXPECT_EQ(1.25f, pxHit->m_fPitchFactor);
    EXPECT_EQ(1.5f, pxHit->m_fPlayDuration);
    EXPECT_TRUE(pxHit->m_bLooping && pxHit->m_bMusic && !pxHit->m_bStreamed);
    EXPECT_EQ(0.2f, pxHit->m_fStartOffsetMax);

    Tolva_Sound_Event const* pxShot = Tolva_Sound_Event_Storage::FindEvent(0x5150u);
    ASSERT_NE(nullptr, pxShot);
    EXPECT_EQ(pxShot, Tolva_Sound_Event_Storage::FindEvent(Hash("shot_alias")));
    EXPECT_EQ(nullptr, Tolva_Sound_Event_Storage::FindEvent(Hash("nowhere")));
    // One reference is held for the event itself and one for its alias; the second definition adds
    // none.
    EXPECT_EQ(2, pxShot->m_iReferenceCount);
    ASSERT_EQ(1u, pxShot->GetNumSounds());
    // The sound is the sample kept in the storage, not the local xHit: loading turns the hash in
    // the record back into a pointer.
    EXPECT_EQ(pxHit, pxShot->GetPlayableSound(0));
    ASSERT_NE(nullptr, pxShot->GetVariableParams());
    EXPECT_EQ(4.0f, pxShot->GetVariableParams()->m_afValues[5]);
    ASSERT_NE(nullptr, pxShot->m_pxGraph);
    EXPECT_EQ(0.75f, pxShot->m_pxGraph->Evaluate(2.5f));
    EXPECT_EQ(Hash("weapons"), pxShot->m_uMixerChannelHash);
    EXPECT_EQ(3u, pxShot->m_uMaxInstances);
    EXPECT_EQ(2, pxShot->m_iStealMode);
    EXPECT_EQ(40, pxShot->m_ucPlayProbability);
    EXPECT_EQ(200, pxShot->m_ucPriority);
    EXPECT_EQ(2.0f, pxShot->m_fMixerPresetDuration);
    EXPECT_EQ(0.25f, pxShot->m_fOcclusionScale);
    EXPECT_EQ(0.5f, pxShot->m_fBinauralWetDry);
}

// An event record that names itself (or an event naming it back) among its
// sounds: the event is not loaded yet while its sounds resolve, so that
// sound is dropped and playing it can never recurse.
TEST_F(Tolva_Chunk_SoundEventTest, AnEventNamingItselfLosesThatSound)
{
    Tolva_Sound_Sample xTick(Hash("tick"));
    Tolva_Sound_Event xSelf(Hash("self"));
    // Writing this event does not recurse, because a record lists its sounds by hash and does not
    // contain them.
    xSelf.m_xSounds = {&xTick, &xSelf};
    Tolva_Sound_Event xOuter(Hash("outer"));
    xOuter.m_xSounds = {&xSelf};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_SoundEvent_Sample::Create(rxOut, "tick", xTick);
        Tolva_Chunk_SoundEvent_Event::Create(rxOut, "self", xSelf, "sfx");
        Tolva_Chunk_SoundEvent_Event::Create(rxOut, "outer", xOuter, "sfx");
    }));
    Tolva_Sound_Event const* pxSelf = Tolva_Sound_Event_Storage::FindEvent(Hash("self"));
    ASSERT_NE(nullptr, pxSelf);
    ASSERT_EQ(1u, pxSelf->GetNumSounds());
    EXPECT_TRUE(pxSelf->GetPlayableSound(0)->IsSample());
    Tolva_Sound_Event const* pxOuter = Tolva_Sound_Event_Storage::FindEvent(Hash("outer"));
    ASSERT_NE(nullptr, pxOuter);
    ASSERT_EQ(1u, pxOuter->GetNumSounds());
    // "self" was complete when "outer" was read, so this reference holds. Swapping the two records
    // in the archive would drop it.
    EXPECT_EQ(pxSelf, pxOuter->GetPlayableSound(0));
}

TEST_F(Tolva_Chunk_SoundEventTest, OlderEventAndSampleRecordsReadByTheirVersions)
{
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // Sample version 0: three floats, the third is the volume.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_SoundEvent_Sample::kuID), 0, 0);
        rxOut.WriteString(Tolva_String("old_sample"));
        rxOut << 0u;
        rxOut.WriteString(Tolva_String(""));
        // The second float is read as the pitch and the bool as the loop flag, which the checks
        // below expect as 0.9 and true.
        rxOut << 0.1f << 0.9f << 0.7f << true;
        rxOut.WriteString(Tolva_String(""));
        rxOut.WriteString(Tolva_String(""));
        rxOut.WriteChunk_End();
        // Version 29, flag bit 1 set: occlusion 1.0 without a stored value.
        OldEventStart(rxOut, 29, "old29", 0x2u, Hash("old_sample"));
        OldEventEnd(rxOut, 29, false);
        // Version 30 storing 0 and flag bit 1 clear: occlusion 0.
        OldEventStart(rxOut, 30, "old30", 0x0u, Hash("old_sample"));
        OldEventEnd(rxOut, 30, false);
        // Version 20 with flag 0x80: a float curve becomes the audio graph over the outer radius.
        OldEventStart(rxOut, 20, "old20", 0x80u, Hash("old_sample"));
        OldEventEnd(rxOut, 20, true);
        // Versions outside 20..31 are not read.
        OldEventStart(rxOut, 32, "new32", 0x0u, 0u);
        rxOut.WriteChunk_End();
    }));
    Tolva_Sound_Sample const* pxSample = Tolva_Sound_Event_Storage::FindSample(Hash("old_sample"));
    ASSERT_NE(nullptr, pxSample);
    EXPECT_EQ(0.7f, pxSample->m_fVolumeFactor);
    EXPECT_EQ(0.9f, pxSample->m_fPitchFactor);
    EXPECT_TRUE(pxSample->m_bLooping);

    Tolva_Sound_Event const* px29 = Tolva_Sound_Event_Storage::FindEvent(Hash("old29"));
    Tolva_Sound_Event const* px30 = Tolva_Sound_Event_Storage::FindEvent(Hash("old30"));
    Tolva_Sound_Event const* px20 = Tolva_Sound_Event_Storage::FindEvent(Hash("old20"));
    ASSERT_TRUE(px29 && px30 && px20);
    EXPECT_EQ(nullptr, Tolva_Sound_Event_Storage::FindEvent(Hash("new32")));
    EXPECT_EQ(1.0f, px29->m_fOcclusionScale);
    EXPECT_EQ(0.0f, px30->m_fOcclusionScale);
    // A maximum of 0 is stored as 32; the missing playable is dropped without a gap.
    EXPECT_EQ(32u, px29->m_uMaxInstances);
    ASSERT_EQ(1u, px29->GetNumSounds());
    EXPECT_EQ(pxSample, px29->GetPlayableSound(0));
    EXPECT_EQ(7, px29->m_ucPriority);
    EXPECT_EQ(100, px20->m_ucPriority);
    EXPECT_EQ(3.0f, px29->m_fMixerPresetDuration);
    EXPECT_EQ(-1.0f, px20->m_fMixerPresetDuration);
    EXPECT_EQ(0.75f, px20->m_fMixerPresetBlendTime);
    EXPECT_EQ(TOLVA_SOUND_PLAYBACK_RANDOM, px29->GetPlaybackType());
    EXPECT_EQ(3, px20->m_iVolumeModel);
    ASSERT_NE(nullptr, px20->m_pxGraph);
    // The two-point curve comes back as 8 control points stretched to the outer radius of 40, so a
    // distance of 20 lies halfway and gives 0.5.
    EXPECT_EQ(8u, px20->m_pxGraph->GetNumControlPoints());
    EXPECT_FLOAT_EQ(40.0f, px20->m_pxGraph->GetDomainMaxX());
    EXPECT_FLOAT_EQ(0.5f, px20->m_pxGraph->Evaluate(20.0f));
}

TEST_F(Tolva_Chunk_SoundEventTest, DamagedRecordsMakeNothing)
{
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // A playable count the chunk cannot hold.
        OldEventStart(rxOut, 31, "cut_count", 0u, 0u);
        // Closing here leaves out everything OldEventEnd would write, so the record stops right
        // after its playables.
        rxOut.WriteChunk_End();
        // A sample cut inside its floats.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_SoundEvent_Sample::kuID), 9, 0);
        rxOut.WriteString(Tolva_String("cut_sample"));
        rxOut << 1u;
        rxOut.WriteString(Tolva_String(""));
        rxOut << 1.0f;
        rxOut.WriteChunk_End();
        // A mapping cut before its target.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_SoundEvent_Mapping::kuID), 0, 0);
        rxOut.WriteString(Tolva_String(""));
        rxOut << Hash("alias");
        rxOut.WriteChunk_End();
        // The chunk after them still loads.
        Tolva_Chunk_SoundEvent_Sample::Create(rxOut, "after", Tolva_Sound_Sample());
    }));
    EXPECT_EQ(nullptr, Tolva_Sound_Event_Storage::FindEvent(Hash("cut_count")));
    EXPECT_EQ(nullptr, Tolva_Sound_Event_Storage::FindSample(Hash("cut_sample")));
    // The sample was built without an id, so it is the name given to Create that it is stored
    // under.
    EXPECT_NE(nullptr, Tolva_Sound_Event_Storage::FindSample(Hash("after")));
}

TEST_F(Tolva_Chunk_SoundEventTest, AnAliasKeepsItsEventAfterTheFirstBankGoes)
{
    unsigned int const uFirst = 0xA1u, uSecond = 0xA2u;
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(uFirst, "First", 2));
    // Starts true, so the check after the call shows that CreateEvent clears it for a new event.
    bool bExists = true;
    // Created while First is the newest bank, so First holds the event under its own name.
    Tolva_Sound_Event* pxEvent = Tolva_Sound_Event_Storage::CreateEvent("bell", bExists, 0);
    ASSERT_TRUE(pxEvent && !bExists);
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(uSecond, "Second", 2));
    // Added after Second was created, so the alias belongs to that bank and holds a reference of
    // its own. "bell" has to exist at this point for the alias to take hold of it.
    Tolva_Sound_Event_Storage::AddEventMapping(Hash("chime"), Hash("bell"));
    // Removes the name "bell" and one reference, from 2 down to 1. The event stays alive through
    // the alias, which is why pxEvent can still be read in the checks that follow.
    Tolva_Resource_System::DestroyResourceBank(uFirst);
    EXPECT_EQ(nullptr, Tolva_Sound_Event_Storage::FindEvent(Hash("bell")));
    EXPECT_EQ(pxEvent, Tolva_Sound_Event_Storage::FindEvent(Hash("chime")));
    EXPECT_EQ(1, pxEvent->m_iReferenceCount);
    // The last reference goes here, so pxEvent must not be read after this line.
    Tolva_Resource_System::DestroyResourceBank(uSecond);
    EXPECT_EQ(nullptr, Tolva_Sound_Event_Storage::FindEvent(Hash("chime")));
}
} // namespace tolva_chunk_soundevent_test

namespace tolva_chunk_soundevent_test
{
TEST_F(Tolva_Chunk_SoundEventTest, PhononsLoadWithTheirSplineAndClipVolumes)
{
    bool bExists = false;
    // The phonon's event is looked up while its chunk is read, so "hum" has to be in the storage
    // before the load.
    Tolva_Sound_Event* pxHum = Tolva_Sound_Event_Storage::CreateEvent("hum", bExists, 0);
    Tolva_Phonon xBox(200007u);
    // Has to come before the fields are set; the clip volume used below is not made by the test,
    // but expected to be there after this call.
    xBox.Initialise();
    xBox.m_pxEvent = pxHum;
    xBox.m_uFlags = Tolva_Phonon::FLAG_BOX | Tolva_Phonon::FLAG_ACTIVE_AT_LOAD;
    // A box takes its largest radius from the length of its half extents: sqrt(3 * 3 + 0 + 4 * 4)
    // = 5, the value checked below.
    xBox.m_xOuterHalfExtents = Tolva_Vector_3(3.0f, 0.0f, 4.0f);
    xBox.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    xBox.m_fVolumeScale = 0.5f;
    xBox.m_fRetriggerInterval = 5.0f;
    xBox.m_pxClipVolume->AddVolume(new Tolva_Volume_Sphere);
    xBox.m_pxSpline.reset(new Tolva_Spline<Tolva_Vector_3>);
    Tolva_Vector_3 const axPoints[3] = {Tolva_Vector_3(), Tolva_Vector_3(10.0f, 0.0f, 0.0f), Tolva_Vector_3(10.0f, 0.0f, 10.0f)};
    xBox.m_pxSpline->SetPointPositions(3, axPoints);
    Tolva_Phonon xSphere(100003u);
    xSphere.Initialise();
    xSphere.m_fOuterRadius = 12.0f;
    Tolva_Phonon xTaken(200007u); // the same guid again: dropped
    xTaken.Initialise();
    // The order decides who keeps a shared guid: xBox comes first, so three written phonons give
    // two. The event and spline checks below fit xBox alone, as xTaken has neither.
    Tolva_Phonon const* const apxPhonons[3] = {&xBox, &xSphere, &xTaken};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_SoundEvent_Phonon::Create(rxOut, apxPhonons, 3); }));
    EXPECT_EQ(2u, Tolva_Phonon_System::s_xHandler.GetNumPhonons());
    Tolva_Phonon const* pxBox = Tolva_Phonon_System::s_xHandler.FindPhonon(200007u);
    Tolva_Phonon const* pxSphere = Tolva_Phonon_System::s_xHandler.FindPhonon(100003u);
    ASSERT_TRUE(pxBox && pxSphere);
    EXPECT_EQ(pxHum, pxBox->m_pxEvent);
    EXPECT_TRUE(pxBox->m_bActive);
    EXPECT_FALSE(pxSphere->m_bActive);
    EXPECT_FLOAT_EQ(5.0f, pxBox->m_fLargestRadius);
    EXPECT_EQ(12.0f, pxSphere->m_fLargestRadius);
    EXPECT_EQ(2.0f, pxBox->m_xPosition.y);
    EXPECT_EQ(0.5f, pxBox->m_fVolumeScale);
    EXPECT_EQ(5.0f, pxBox->m_fRetriggerInterval);
    ASSERT_NE(nullptr, pxBox->m_pxSpline);
    EXPECT_EQ(3u, pxBox->m_pxSpline->GetNumPoints());
    ASSERT_TRUE(pxBox->m_pxClipVolume && pxBox->m_pxClipVolume->GetNumVolumes() == 1);
    EXPECT_EQ(Tolva_Volume::CLASSIFICATION_SPHERE, pxBox->m_pxClipVolume->GetVolume(0)->GetClassification());
    // The guid counters moved past the loaded guids.
    EXPECT_EQ(200008u, Tolva_Phonon_System::AllocatePhononGuid(true));
    // The two counters are separate: one goes from 200007 to 200008, the other from 100003 to
    // 100004.
    EXPECT_EQ(100004u, Tolva_Phonon_System::AllocatePhononGuid(false));
}

TEST_F(Tolva_Chunk_SoundEventTest, OldPhononsTakeTheirFlagsFromBoolsAndDamagedChunksMakeNone)
{
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // Version 1 with the tool data flag: oriented, box, clip; a clip box with its orientation.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_SoundEvent_Phonon::kuID), 1, 1);
        // The phonon count comes first, then the guid and the other fields. The bool before the
        // quaternion becomes FLAG_ORIENTED.
        rxOut << 1u << 100020u << 0u << Tolva_Vector_3(5.0f, 0.0f, 0.0f) << true << Tolva_Quat() << 1.0f << 2.0f
              << Tolva_Vector_3() << Tolva_Vector_3(1.0f, 1.0f, 1.0f);
        rxOut << true << false << false << true << false; // box, active, retrigger, clip, invert
        // Minimum and maximum alternate for each axis, x then y then z, so the check further down
        // finds maxZ at 3.
        rxOut << Tolva_Bounding_Box(-1.0f, 1.0f, -2.0f, 2.0f, -3.0f, 3.0f) << Tolva_Quat();
        // True with 4.0 becomes the trigger sphere and its radius. The bounds after the false are
        // written all the same, because fields are read by position.
        rxOut << true << 4.0f << false << Tolva_Bounding_Box();
        rxOut << 0u << 0u;
        rxOut.WriteString(Tolva_String("tool"));
        rxOut.WriteChunk_End();
        // Two phonons claimed, the second cut short: neither is made.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_SoundEvent_Phonon::kuID), 10, 0);
        rxOut << 2u;
        rxOut.WriteChunk_End();
    }));
    ASSERT_EQ(1u, Tolva_Phonon_System::s_xHandler.GetNumPhonons());
    Tolva_Phonon const* pxOld = Tolva_Phonon_System::s_xHandler.FindPhonon(100020u);
    ASSERT_NE(nullptr, pxOld);
    // Bools that were true each turn into one flag; active, retrigger and invert were false and
    // leave no bit.
    EXPECT_EQ(Tolva_Phonon::FLAG_ORIENTED | Tolva_Phonon::FLAG_BOX | Tolva_Phonon::FLAG_CLIP | Tolva_Phonon::FLAG_TRIGGER_SPHERE,
              pxOld->m_uFlags);
    EXPECT_EQ(4.0f, pxOld->m_fTriggerRadius);
    ASSERT_EQ(1u, pxOld->m_pxClipVolume->GetNumVolumes());
    // The cast is not checked at run time; it relies on the clip box of a version 1 record being
    // loaded as a cuboid.
    Tolva_Volume_Cuboid const* pxClip = static_cast<Tolva_Volume_Cuboid const*>(pxOld->m_pxClipVolume->GetVolume(0));
    EXPECT_EQ(3.0f, pxClip->m_xBox.maxZ);

    Tolva_Phonon xWhole(100030u);
    xWhole.Initialise();
    Tolva_Phonon const* const apxOne[1] = {&xWhole};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_Memory_Stream xRecord(256u);
        Tolva_Chunk_SoundEvent_Phonon::Create(xRecord, apxOne, 1);
        // The same chunk claiming two phonons: the second is missing.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_SoundEvent_Phonon::kuID), 10, 0);
        rxOut << 2u;
        // The first 20 bytes hold the start of the old chunk and its count, both written anew just
        // above, so the copy begins after them. The body keeps the layout Create gave it, so the
        // version passed to WriteChunk_Start has to be the one Create writes.
        rxOut.Write(xRecord.GetPosition() - 20, xRecord.GetBuffer() + 20);
        rxOut.WriteChunk_End();
    }));
    // The first phonon was whole in the chunk, yet it is not made either: the phonons of a chunk
    // are made all together or not at all.
    EXPECT_EQ(nullptr, Tolva_Phonon_System::s_xHandler.FindPhonon(100030u));
}
} // namespace tolva_chunk_soundevent_test
