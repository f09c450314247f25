// The AI system's sound registration: what AI may hear enters here, is
// attributed, masked or kept, and goes to the sound registry and to the
// bird and animal stimuli.
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Sound_Registry.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Settings.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <algorithm>
#include <vector>

namespace Kovo_Project_System_Sounds_Local
{
namespace
{
constexpr unsigned int kuFullMaskSound = 0x10004u;
constexpr unsigned short kusProjectileClass = 0x800B;
constexpr unsigned short kusTurretClass = 0x8018;
// Left as the last identifier by a masked sound, so a caller can tell it from 0, a sound that got
// none.
constexpr unsigned int kuMasked = 0xFFFFFFFFu;

bool IsIn(unsigned int uType, std::initializer_list<unsigned int> xTypes)
{
    return std::find(xTypes.begin(), xTypes.end(), uType) != xTypes.end();
}

// Decides which sounds get a number of their own: type 3 falls in the range 1 to 4 and does,
// 0x10005 is in neither group and is registered with 0.
bool TakesUniqueID(unsigned int uType)
{
    return (uType >= 1 && uType <= 4) ||
           IsIn(uType, {0x10000u, 0x10001u, 0x10002u, 0x1000Bu, 0x1000Cu, 0x1000Du, 0x1000Eu, 0x10013u, 0x10014u, 0x10015u,
                        0x10016u, 0x10018u, 0x10019u, 0x1001Bu, 0x1001Du, 0x1001Eu, 0x1001Fu, 0x10020u, 0x10021u, 0x10022u});
}

// Holds the position by value, because the caller's reference may be gone by the time the stimulus
// is passed on.
struct HeldStimulus
{
    unsigned int uType;
    Tolva_Vector_3 xPosition;
    bool bFromAI;
    float fStrength;
};
std::vector<HeldStimulus> s_axHeldStimuli;
unsigned int s_uNumRegistered = 0;
} // namespace
} // namespace Kovo_Project_System_Sounds_Local

// Starts at 1 because 0 stands for a sound without an identifier.
unsigned int Kovo_Project_System::s_uNextUniqueSoundID = 1;
unsigned int Kovo_Project_System::s_uLastRegisteredSoundID = 0;

void Kovo_Project_System::RegisterSound(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, unsigned int uType, float fRadius)
{
    RegisterSound(uGuid, rxPosition, uType, fRadius, 1.0f);
}

void Kovo_Project_System::RegisterSound(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, unsigned int uType, float fRadius,
                                        float fStrength)
{
    // This return comes before the clearing below, so a call with type 0 leaves the previous
    // identifier readable.
    if (uType == 0)
        return;
    // Cleared up front because RegisterSound_Internal writes it only for a masked or a registered
    // sound. A sound dropped for another reason, such as a turret without a user, then reads as 0
    // and not as the previous sound's number.
    s_uLastRegisteredSoundID = 0;
    Kovo_Project_Neighbours::Get().RegisterSound(uType, rxPosition, uGuid, fRadius, fStrength);
}

void Kovo_Project_System::RegisterSoundFromEvent(unsigned int uGuid, Tolva_Vector_3 const* pxPosition, unsigned int uType,
                                                 float fRadius)
{
    RegisterSound(uGuid, pxPosition ? *pxPosition : Tolva_Vector_3(), uType, fRadius);
}

bool Kovo_Project_System::QueryRegisterSound(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, unsigned int uType,
                                             float fRadius)
{
    // Asks RegisterSound_Internal directly instead of going through the neighbours' RegisterSound,
    // with the strength of 1 that the four-argument form uses.
    return uType != 0 && RegisterSound_Internal(uGuid, rxPosition, uType, fRadius, 1.0f, true);
}

bool Kovo_Project_System::RegisterSound_Internal(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, unsigned int uType,
                                                 float fRadius, float fStrength, bool bQuery)
{
    using namespace Kovo_Project_System_Sounds_Local;
    Kovo_Project_Neighbours& rxN = Kovo_Project_Neighbours::Get();
    // A working copy, so that a query about a full mask sound can be judged with the timer at zero
    // while the real timer runs on.
    float fMaskTimer = s_fTimeSinceLastFullMaskSound;
    unsigned int uOwner = uGuid;
    unsigned int uClassID = 0;
    unsigned short usClass = 0;
    Tolva_Vector_3 xSourcePosition;
    // Without a known source the class stays 0, the sound stays attributed to uGuid unless a
    // container owner is found below, and the test for masking at the source's position is
    // skipped.
    bool const bSource = rxN.FindSoundSource(uGuid, usClass, xSourcePosition);
    if (bSource)
    {
        uClassID = usClass;
        if (usClass == kusProjectileClass)
        {
            // Only the owner is replaced here: the class handed to the registry remains the
            // projectile's. The turret case below replaces both owner and class with those of its
            // user.
            unsigned int const uProjectileOwner = rxN.GetProjectileOwner(uGuid);
            if (uProjectileOwner != kuNoGuid)
                uOwner = uProjectileOwner;
        }
        else if (usClass == kusTurretClass)
        {
            unsigned int uUser = kuNoGuid;
            unsigned short usUserClass = 0;
            // A turret nobody uses makes no sound for the AI. This is not masking, so the last
            // identifier is not set to kuMasked.
            if (!rxN.GetTurretUser(uGuid, uUser, usUserClass))
                return false;
            uOwner = uUser;
            uClassID = usUserClass;
        }
    }
    // The type picks at most one branch of this chain. All of them run before the masking test, so
    // their noise pulses and visual events happen even when the sound itself is then masked.
    if (IsIn(uType, {1u, 0x10000u, 0x10014u, 0x10015u, 0x10016u}))
    {
        if (!bQuery)
            rxN.PulseCurrentNoise();
    }
    else if (IsIn(uType, {4u, 0x1000Bu, 0x1000Du, 0x1000Fu, 0x1001Bu}))
    {
        if (uType != 0x1000F)
            rxN.AddTransientSoundMask(rxPosition);
        if (IsIn(uType, {4u, 0x1000Du, 0x1001Bu}))
        {
            // A container's owner takes precedence over the attribution made from the source's
            // class above.
            unsigned int const uContainerOwner = rxN.GetContainerOwner(uGuid);
            if (uContainerOwner != kuNoGuid)
                uOwner = uContainerOwner;
        }
        if (!bQuery)
            rxN.RegisterVisualEventTest(uGuid, uOwner, rxPosition, uType == 0x1000D ? 4u : 3u);
    }
    else if (uType == kuFullMaskSound)
    {
        fMaskTimer = 0.0f;
        if (!bQuery)
        {
            // Restarts the masking period and shuts the actors' sounds off;
            // UpdateSoundMaskingTimer is what allows them again.
            s_fTimeSinceLastFullMaskSound = 0.0f;
            ZT_ServerEntity_Actor::AllowAllSounds(false);
        }
    }
    else if (uType == 0x10006 || uType == 0x1000E)
    {
        unsigned int const uObjectOwner = bSource ? rxN.GetPhysicalObjectOwner(uGuid) : kuNoGuid;
        if (uObjectOwner != kuNoGuid)
            uOwner = uObjectOwner;
    }
    // The time-out itself still counts as masked: with a time-out of 3, a timer at 3 masks and one
    // at 3.1 does not. A full mask sound has just put fMaskTimer to zero, so with a time-out of
    // zero or more it ends here too and never reaches the registry.
    if (uType != 0x1000D && uType != 0x10010 &&
        (fMaskTimer <= s_fFullMaskSoundTimeOut || (bSource && rxN.ShouldMaskSoundType(xSourcePosition, uType))))
    {
        // What is masked for the ears may still be seen.
        if (!bQuery && uType == 0x10005)
            rxN.RegisterVisualEventTest(uGuid, uOwner, rxPosition, 5);
        if (!bQuery && uType == 0x10018)
            rxN.RegisterVisualEventTest(uGuid, uOwner, rxPosition, 6);
        if (!bQuery)
            s_uLastRegisteredSoundID = kuMasked;
        return false;
    }
    if (bQuery)
        return true;
    // Taken only after queries and masked sounds have returned, so neither uses up a number. With
    // the counter at 7 this sound gets 7 and the next one 8.
    unsigned int const uID = TakesUniqueID(uType) ? s_uNextUniqueSoundID++ : 0u;
    // The cast gives null when there is no registry or one of another kind. The sound is then not
    // stored, but the stimulus, the identifier and the count below still follow.
    if (auto* const pxRegistry = dynamic_cast<Kovo_Project_Sound_Registry*>(GetSoundRegistry()))
        pxRegistry->RegisterProjectSound(uOwner, uClassID, rxPosition, fRadius, fStrength, uType, uID, uGuid);
    ZT_ServerEntity_PhysicalObject const* const pxOwner = ZT_ServerEntity_PhysicalObject::Find(uOwner);
    RegisterBirdsAndAnimalReaction(uType, rxPosition, pxOwner && pxOwner->IsPlayer(), fStrength);
    s_uLastRegisteredSoundID = uID;
    ++s_uNumRegistered;
    return true;
}

void Kovo_Project_System::RegisterBirdsAndAnimalReaction(unsigned int uType, Tolva_Vector_3 const& rxPosition, bool bFromAI,
                                                         float fStrength)
{
    using namespace Kovo_Project_System_Sounds_Local;
    // The bird and animal jobs drain the stimuli on the workers during the
    // pass: one added then would race them.
    if (s_bProcessingQueue)
    {
        // Kept in order of arrival until FlushHeldStimuli passes them on.
        s_axHeldStimuli.push_back({uType, rxPosition, bFromAI, fStrength});
        return;
    }
    Kovo_Project_Neighbours::Get().RegisterBirdsAndAnimalReaction(uType, rxPosition, bFromAI, fStrength);
}

void Kovo_Project_System::FlushHeldStimuli()
{
    using namespace Kovo_Project_System_Sounds_Local;
    std::vector<HeldStimulus> axHeld;
    // Emptying the shared list before the loop means that a stimulus held while these are passed
    // on lands in the fresh list and cannot disturb the vector being walked.
    axHeld.swap(s_axHeldStimuli);
    for (HeldStimulus const& rxStimulus : axHeld)
        Kovo_Project_Neighbours::Get().RegisterBirdsAndAnimalReaction(rxStimulus.uType, rxStimulus.xPosition, rxStimulus.bFromAI,
                                                                      rxStimulus.fStrength);
}

void Kovo_Project_System::UpdateSoundMaskingTimer()
{
    // The call that carries the timer over the time-out only adds. With a time-out of 3, a timer
    // at 2.9 and a frame of 0.2 it becomes 3.1, and the following call allows the sounds again,
    // given a discrepancy of zero or more. From then on the timer stands still.
    if (s_fTimeSinceLastFullMaskSound < s_fFullMaskSoundTimeOut)
        s_fTimeSinceLastFullMaskSound += Tolva_Timers::GetGameTime();
    else if (s_fTimeSinceLastFullMaskSound > s_fFullMaskSoundTimeOut - s_fSoundTimeOutDiscrepancyForHUD)
        ZT_ServerEntity_Actor::AllowAllSounds(true);
    // TimeSinceLastFullMaskSound hands out a writable reference, so the value is bounded here
    // whatever was put in. Masking lasts while the timer is not above the time-out, so the
    // time-out has to stay below 60 for it to end.
    s_fTimeSinceLastFullMaskSound = std::min(s_fTimeSinceLastFullMaskSound, 60.0f);
}

void Kovo_Project_System::RegisterWhizzBy(unsigned int uShooterGuid, unsigned int uNPCGuid)
{
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    ZT_ProxyEntityData const* const pxNPC = rxTable.Find(uNPCGuid);
    ZT_ProxyEntityData const* const pxShooter = rxTable.Find(uShooterGuid);
    // Both guids must be in the proxy table, and the one shot at needs a knowledge system, since
    // its settings are read below.
    if (!pxNPC || !pxShooter || !pxNPC->m_pxKnowledgeSystem || !pxShooter->IsPlayer() || pxNPC->IsPlayer() ||
        pxNPC->m_uAllegiance == pxShooter->m_uAllegiance)
        return;
    ZT_Knowledge_Settings const& rxSettings = pxNPC->m_pxKnowledgeSystem->GetSettings();
    float const fDistance = (pxNPC->m_xPosition - pxShooter->m_xPosition).Magnitude();
    // The distance is normalised by this AI's own bullet event range, so the same shot can give
    // different triangulation values to two AIs with different settings.
    float const fX = ZT_Knowledge_Hearing::NormalisedDistance(fDistance, rxSettings.GetBulletEventRange());
    float const fAlert = rxSettings.GetWhizzByAlertRatio();
    float const fTriangulation = rxSettings.GetSeeBulletEventTriangulation(fX);
    // This path goes straight to the hearing knowledge and skips RegisterSound_Internal, so
    // masking does not apply, the last identifier is untouched and the sound is not counted. The
    // number still comes from the shared counter, which keeps it distinct from the other sounds'
    // numbers.
    unsigned int const uID = TakeUniqueSoundID();
    ZT_Knowledge_Hearing& rxHearing = ZT_Knowledge_Hearing::Get();
    rxHearing.RegisterSoundInternally(uShooterGuid, uShooterGuid, uNPCGuid, pxNPC->m_xPosition, pxShooter->m_xPosition, 0x10011,
                                      uID, 0.0f, 0.0f);
    rxHearing.RegisterSoundWithRelocationData(uNPCGuid, uShooterGuid, pxShooter->m_xPosition, 0x10011, fAlert, fTriangulation);
    rxHearing.RegisterReaction(uNPCGuid, pxNPC->m_xPosition, pxShooter->m_xPosition);
}

// Counts what RegisterSound_Internal let through; masked sounds, queries and whizz-bys are not in
// it.
unsigned int Kovo_Project_System::GetNumSoundsRegistered() { return Kovo_Project_System_Sounds_Local::s_uNumRegistered; }

unsigned int Kovo_Project_System::GetNumSoundsHeard() { return ZT_Knowledge_Hearing::Get().GetNumHeard(); }

Kovo_Sound_Registry* Kovo_Project_System::CreateSoundRegistry()
{
    // A failed allocation gives null instead of an exception. Returning this type is what lets the
    // cast in RegisterSound_Internal succeed.
    return new (std::nothrow) Kovo_Project_Sound_Registry();
}
