/*
 * Turns sound types into wildlife stimuli, scales and ranges them, stores them in save records,
 * and answers the questions wildlife code asks of the world. The stimulus helpers work from a
 * fixed sound table, the difficulty settings and an entity's blueprint. World access goes through
 * one shared neighbours pointer, which starts at a built-in default and can be swapped with
 * Install; the default methods forward to the flock, animal, actor, line-of-sight and knowledge
 * systems. The saved layout is shared between WriteStimuli and ReadStimuli, so the two must change
 * together.
 */
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_Wildlife.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ClientEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_ServerEntity_Animal.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Animal.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_RecentlyDestroyedEntity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_Agent_Wildlife_Local
{
namespace
{
struct SoundStimulus
{
    unsigned int uSoundType;
    unsigned char ucStimulus;
};
// Each sound type appears once, so the order of the rows does not matter, while several sounds may
// share a stimulus. A sound without a row raises no stimulus at all: MakeStimulus returns false
// for it.
constexpr SoundStimulus kaxWildlifeSounds[] = {
    {2, ZT_STIMULUS_0},        {0x10002, ZT_STIMULUS_1}, {4, ZT_STIMULUS_2},       {0x1000B, ZT_STIMULUS_2},
    {0x1000D, ZT_STIMULUS_2},  {0x1000F, ZT_STIMULUS_2}, {0x1001B, ZT_STIMULUS_2}, {0x10020, ZT_STIMULUS_2},
    {1, ZT_STIMULUS_3},        {0x10000, ZT_STIMULUS_3}, {0x10014, ZT_STIMULUS_3}, {0x10015, ZT_STIMULUS_3},
    {0x10001, ZT_STIMULUS_4},  {0x10005, ZT_STIMULUS_4}, {0x10013, ZT_STIMULUS_4}, {0x1001A, ZT_STIMULUS_5},
    {0x1001C, ZT_STIMULUS_6},
};
// The flock blueprint a recreated flock takes.
constexpr unsigned int kuWildlifeFlockBlueprintType = 0xC516C4B6u;
constexpr unsigned int kuWildlifeFlockBlueprint = 0xC3FFBFB2u;
// Tested against the actor's second flags word in QueryActors.
constexpr unsigned int kuDisturbsAnimalsFlag2 = 1u << 31;
// Bytes of one stimulus as WriteStimuli lays it out: 4 for the stimulus, 12 for the position, 1
// for the alarm flag and 4 for the strength. A change to the written fields must change this sum
// too.
constexpr unsigned int kuStimulusRecordBytes = 21;
// The shorter layout that ends after the position: 4 + 12, with no alarm flag or strength.
constexpr unsigned int kuOldStimulusRecordBytes = 16;

ZT_Wildlife_Neighbours s_xWildlifeDefault;
// Never null: it starts at the default object and Install puts that back when given null, so Get
// can dereference it unchecked.
ZT_Wildlife_Neighbours* s_pxWildlife = &s_xWildlifeDefault;
} // namespace
} // namespace ZT_Agent_Wildlife_Local

// Looks the sound up in the table and fills the event. On false, rxOut is left untouched, so the
// caller must not use it.
bool ZT_Wildlife::MakeStimulus(unsigned int uSoundType, Tolva_Vector_3 const& rxPosition, bool bAlarm, float fStrength,
                               ZT_StimulusEvent& rxOut)
{
    using namespace ZT_Agent_Wildlife_Local;
    for (SoundStimulus const& rxEntry : kaxWildlifeSounds)
        if (rxEntry.uSoundType == uSoundType)
        {
            rxOut.ucStimulus = rxEntry.ucStimulus;
            rxOut.xPosition = rxPosition;
            // The alarm survives for two stimuli only. Sound 0x1001C with bAlarm set gives
            // stimulus 6 with the alarm on; sound 2 with bAlarm set gives stimulus 0 with it off.
            rxOut.bAlarm = bAlarm && (rxEntry.ucStimulus == ZT_STIMULUS_3 || rxEntry.ucStimulus == ZT_STIMULUS_6);
            rxOut.fStrength = fStrength;
            return true;
        }
    return false;
}

// Groups the stimuli under three difficulty multipliers, fetched through the installed neighbours
// so that a replacement can supply its own values.
float ZT_Wildlife::GetHearingMultiplier(unsigned char ucStimulus)
{
    switch (ucStimulus)
    {
    case ZT_STIMULUS_0:
    case ZT_STIMULUS_2:
        return ZT_Wildlife_Neighbours::Get().GetHearingMultiplier(ZT_DIFFICULTY_AI_HEARING_GUNFIRE);
    case ZT_STIMULUS_1:
        return ZT_Wildlife_Neighbours::Get().GetHearingMultiplier(ZT_DIFFICULTY_AI_HEARING_SNIPER_GUNFIRE);
    case ZT_STIMULUS_3:
    case ZT_STIMULUS_4:
    case ZT_STIMULUS_6:
        return ZT_Wildlife_Neighbours::Get().GetHearingMultiplier(ZT_DIFFICULTY_AI_HEARING_FOOTSTEPS);
    // Stimulus 5 ends up here, as does any value out of range, and is not scaled by difficulty.
    default:
        return 1.0f;
    }
}

float ZT_Wildlife::GetBlueprintRange(Tolva_Blueprint const* pxBlueprint, unsigned char ucStimulus, float fDefault)
{
    // The range check must come before the lookup, because ucStimulus indexes kauRangeParams
    // directly.
    if (!pxBlueprint || ucStimulus >= ZT_STIMULUS_COUNT)
        return fDefault;
    return pxBlueprint->GetParameterAsFloat(kauRangeParams[ucStimulus], fDefault);
}

// Writes the count first, then the fields in the order ReadStimuli takes them back. The stimulus
// is widened to an unsigned int, which is why it takes 4 bytes of the record.
void ZT_Wildlife::WriteStimuli(Tolva_Chunk_Stream& rxStream, std::vector<ZT_StimulusEvent> const& rxStimuli)
{
    rxStream << static_cast<unsigned int>(rxStimuli.size());
    for (ZT_StimulusEvent const& rxStimulus : rxStimuli)
        rxStream << static_cast<unsigned int>(rxStimulus.ucStimulus) << rxStimulus.xPosition.x << rxStimulus.xPosition.y
                 << rxStimulus.xPosition.z << rxStimulus.bAlarm << rxStimulus.fStrength;
}

// Loads all or nothing: on any failure it prints the reason under szWho, returns false and leaves
// rxStimuli as it was. With bWithAlarm false it reads the shorter layout, and the alarm and
// strength keep the values a new ZT_StimulusEvent starts with.
bool ZT_Wildlife::ReadStimuli(Tolva_RecordReader& rxIn, std::vector<ZT_StimulusEvent>& rxStimuli, bool bWithAlarm, char const* szWho)
{
    using namespace ZT_Agent_Wildlife_Local;
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
    {
        Tolva_CommandConsole::Printf("%s: record cut short before its stimuli\n", szWho);
        return false;
    }
    // The count comes from the record, so it is checked before it sizes the reserve below. Three
    // stimuli, for example, need 63 bytes with the alarm fields and 48 without.
    if (uCount > kuMaxSavedStimuli || !rxIn.HasRoomFor(uCount, bWithAlarm ? kuStimulusRecordBytes : kuOldStimulusRecordBytes))
    {
        Tolva_CommandConsole::Printf("%s: record holds %u stimuli, more than it can: refused\n", szWho, uCount);
        return false;
    }
    std::vector<ZT_StimulusEvent> axRead;
    axRead.reserve(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uStimulus = 0;
        float afPosition[3] = {};
        ZT_StimulusEvent xStimulus;
        bool bOk = rxIn.Read(uStimulus) && rxIn.Read(afPosition);
        if (bOk && bWithAlarm)
            bOk = rxIn.ReadBool(xStimulus.bAlarm) && rxIn.Read(xStimulus.fStrength);
        // Compared while still an unsigned int: after the cast to unsigned char below, a damaged
        // 256 would pass as stimulus 0.
        if (!bOk || uStimulus >= ZT_STIMULUS_COUNT)
        {
            Tolva_CommandConsole::Printf("%s: stimulus %u of the record is damaged: refused\n", szWho, u);
            return false;
        }
        xStimulus.ucStimulus = static_cast<unsigned char>(uStimulus);
        xStimulus.xPosition = Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]);
        axRead.push_back(xStimulus);
    }
    // Only a fully read list replaces the caller's, and whatever it held before is dropped.
    rxStimuli.swap(axRead);
    return true;
}

// ---- The world by default ---------------------------------------------------

void ZT_Wildlife_Neighbours::Install(ZT_Wildlife_Neighbours* pxNeighbours)
{
    using namespace ZT_Agent_Wildlife_Local;
    // Only the pointer is kept, so an installed object must stay alive until another one, or null
    // for the default, is installed.
    s_pxWildlife = pxNeighbours ? pxNeighbours : &s_xWildlifeDefault;
}

ZT_Wildlife_Neighbours& ZT_Wildlife_Neighbours::Get() { return *ZT_Agent_Wildlife_Local::s_pxWildlife; }

float ZT_Wildlife_Neighbours::GetHearingMultiplier(unsigned int uWhich)
{
    return ZT_Settings::GetDifficulty().GetAIMultiplier(static_cast<ZT_DIFFICULTY_AI_MULTIPLIER>(uWhich));
}

float ZT_Wildlife_Neighbours::GetFrameTime() { return Tolva_Timers::GetGameTime(); }

bool ZT_Wildlife_Neighbours::AllBirdsIdle(ZT_ServerEntity_Flock& rxFlock) { return rxFlock.AllBirdsIdle(); }

bool ZT_Wildlife_Neighbours::AnyBirdLanded(ZT_ServerEntity_Flock& rxFlock) { return rxFlock.AnyBirdLanded(); }

bool ZT_Wildlife_Neighbours::AllBirdsDead(ZT_ServerEntity_Flock& rxFlock) { return rxFlock.AllBirdsDead(); }

unsigned int ZT_Wildlife_Neighbours::GetNumDeadBirds(ZT_ServerEntity_Flock& rxFlock) { return rxFlock.GetNumDeadBirds(); }

Tolva_Vector_3 ZT_Wildlife_Neighbours::GetNearestBird(ZT_ServerEntity_Flock& rxFlock, Tolva_Vector_3 const& rxPosition)
{
    return rxFlock.GetClosestBirdToPosition(rxPosition);
}

// Finds the client flock by the server flock's guid. Without one it returns false and rxBox is not
// written.
bool ZT_Wildlife_Neighbours::GetClientFlockBounds(ZT_ServerEntity_Flock& rxFlock, Tolva_Bounding_Box& rxBox)
{
    ZT_ClientEntity_Flock const* const pxClient = ZT_ClientEntity_Flock::Find(rxFlock.GetGuid());
    if (!pxClient)
        return false;
    pxClient->GetLineOfSightAABB(rxBox);
    return true;
}

float ZT_Wildlife_Neighbours::GetFlockRange(ZT_ServerEntity_Flock& rxFlock, unsigned char ucStimulus, float fDefault)
{
    return ZT_Wildlife::GetBlueprintRange(rxFlock.GetBlueprint(), ucStimulus, fDefault);
}

// Appends to rxOut without clearing it. Destroyed actors, dead bodies and actors at zero health or
// below are left out.
void ZT_Wildlife_Neighbours::QueryActors(Tolva_Bounding_Box const& rxBox, std::vector<ActorView>& rxOut)
{
    using namespace ZT_Agent_Wildlife_Local;
    ZT_ServerEntity_Actor::GetBVH().QueryBox(rxBox, [&](ZT_ServerEntity_Actor& rxActor) {
        if (rxActor.IsDestroyed() || rxActor.GetHealth() <= 0.0f || rxActor.IsADeadBody())
            return;
        rxOut.push_back({rxActor.GetPosition(), rxActor.IsPlayer(), (rxActor.GetFlags2() & kuDisturbsAnimalsFlag2) != 0});
    });
}

bool ZT_Wildlife_Neighbours::IsRayClear(Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxDirection, float fLength,
                                        unsigned int uIgnoreGuid)
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxOrigin, rxDirection, uIgnoreGuid, fLength);
    Tolva_LOS_OutputData xHit;
    // The hit distance starts at the full length, so a ray that meets nothing passes the test
    // below. With a length of 10, a hit at 9.5 blocks the ray, while one at exactly 10 still
    // counts as clear.
    xHit.Reset(fLength);
    Tolva_LOS::TestAgainstEverything(&xQuery, &xHit);
    return xHit.fHitDistance >= fLength;
}

bool ZT_Wildlife_Neighbours::IsAnyPlayerLKPStateEqualOrAbove(unsigned int uState)
{
    return ZT_Knowledge_Vision::IsAnyPlayerLKPStateEqualOrAbove(uState);
}

bool ZT_Wildlife_Neighbours::WasDestroyedRecently(unsigned int uGuid)
{
    float fTime = 0.0f;
    // The call needs somewhere to put a time; only its yes or no is used here.
    return Tolva_RecentlyDestroyedEntity_System::HasRecentlyBeenDestroyed(uGuid, fTime);
}

// Returns the new flock's guid, or 999 when no entity could be created.
unsigned int ZT_Wildlife_Neighbours::CreateFlockEntity()
{
    using namespace ZT_Agent_Wildlife_Local;
    Tolva_Entity_Server* const pxEntity = ZT_ServerEntity_Flock::Create(Tolva_Entity_System::GetCreatedByGameGuid());
    if (!pxEntity)
        return 999;
    // The blueprint has to be set before InitFromBlueprint, which initialises the entity from it.
    pxEntity->SetBlueprint(kuWildlifeFlockBlueprintType, kuWildlifeFlockBlueprint);
    pxEntity->InitFromBlueprint();
    pxEntity->SetEntityActive(true);
    pxEntity->PostLoadInitialise();
    return pxEntity->GetGuid();
}

void ZT_Wildlife_Neighbours::RegisterSound(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, unsigned int uType, float fRadius)
{
    Kovo_Project_System::RegisterSound(uGuid, rxPosition, uType, fRadius);
}

// Appends a view of every animal visited, dead ones included, so callers must look at bDead
// themselves.
void ZT_Wildlife_Neighbours::GatherAnimals(std::vector<AnimalView>& rxOut)
{
    ZT_ServerEntity_Animal::ForEachAnimal([&](ZT_ServerEntity_Animal& rxAnimal) {
        AnimalView xView;
        xView.uGuid = rxAnimal.GetGuid();
        xView.xPosition = rxAnimal.GetPosition();
        xView.xForward = rxAnimal.GetBoxOrientation().GetColumn(2);
        xView.xBox = rxAnimal.GetTreeBox();
        xView.bDead = rxAnimal.IsDead();
        // A range the blueprint does not give comes out as -1. Without a blueprint the loop is
        // skipped and afRanges keeps the values a new AnimalView starts with.
        if (Tolva_Blueprint const* const pxBlueprint = rxAnimal.GetBlueprint())
            for (unsigned char uc = 0; uc < ZT_STIMULUS_COUNT; ++uc)
                xView.afRanges[uc] = ZT_Wildlife::GetBlueprintRange(pxBlueprint, uc, -1.0f);
        rxOut.push_back(xView);
    });
}

// Unlike GatherAnimals, this skips dead animals and those without a brain, and
// TakeFleeNoisePending is not called for them.
void ZT_Wildlife_Neighbours::TakeAnimalBrains(std::vector<AnimalBrainView>& rxOut)
{
    ZT_ServerEntity_Animal::ForEachAnimal([&](ZT_ServerEntity_Animal& rxAnimal) {
        ZT_Brain_Animal* const pxBrain = rxAnimal.IsDead() ? nullptr : rxAnimal.GetAnimalBrain();
        if (pxBrain)
            rxOut.push_back({rxAnimal.GetGuid(), rxAnimal.GetPosition(), pxBrain->GetFleeRadius(), pxBrain->TakeFleeNoisePending()});
    });
}

// Looks the animal up afresh by guid, so one that has died or gone since it was gathered is
// handled. True means that a living animal's brain was given the threat, not that it reacted to
// it.
bool ZT_Wildlife_Neighbours::HandleAnimalThreat(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, bool bForce, bool bQuiet)
{
    ZT_ServerEntity_Animal* const pxAnimal = ZT_ServerEntity_Animal::Find(uGuid);
    ZT_Brain_Animal* const pxBrain = pxAnimal && !pxAnimal->IsDead() ? pxAnimal->GetAnimalBrain() : nullptr;
    if (!pxBrain)
        return false;
    pxBrain->HandleThreat(rxPosition, bForce, bQuiet);
    return true;
}
