/*
 * Warns the local player about snipers who are aiming a rifle and acquiring them. Each Update
 * starts the warning level from zero, checks the settings, takes a snapshot of the actors from the
 * neighbours and walks those that pass the sniper filter. The tracked guids last from one Update
 * to the next, which is how a sniper who goes from acquiring to acquired is recognised. Warn then
 * counts the warning and asks for the tutorial, the glint and the audio sting. The level and the
 * shine flag are statics that the console variables expose.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_EnemySniperSystem.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

namespace ZT_HUD_EnemySniperSystem_Local
{
namespace
{
constexpr wchar_t kwszLevel[] = L"ZT.HUD.Sniper.MaxAcquiringTimer";
constexpr wchar_t kwszShine[] = L"ZT.HUD.Sniper.ShineVisible";

ZT_HUD_EnemySniperNeighbours g_xDefaultNeighbours;
// Never null: it starts at the default object and Set puts that back for a null, so Get can
// dereference it unchecked. An installed object is not owned and must outlive its use here.
ZT_HUD_EnemySniperNeighbours* g_pxNeighbours = &g_xDefaultNeighbours;
} // namespace
} // namespace ZT_HUD_EnemySniperSystem_Local

ZT_HUD_EnemySniperNeighbours& ZT_HUD_EnemySniperNeighbours::Get() { return *ZT_HUD_EnemySniperSystem_Local::g_pxNeighbours; }

void ZT_HUD_EnemySniperNeighbours::Set(ZT_HUD_EnemySniperNeighbours* pxNeighbours)
{
    ZT_HUD_EnemySniperSystem_Local::g_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_HUD_EnemySniperSystem_Local::g_xDefaultNeighbours;
}

bool ZT_HUD_EnemySniperNeighbours::IsPlayerActorPresent() { return ZT_Game_Core::GetPlayerActor() != nullptr; }

// False when the actor is gone or the effect did not start, which keeps the glint out of the shown
// count.
bool ZT_HUD_EnemySniperNeighbours::PlayGlintEffect(unsigned int uGuid, unsigned int uEffectHash)
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    return pxActor && pxActor->GetEquipment(0).PlayGlintEffect(-1.0f, 1.0f, 0.0f, uEffectHash);
}

// Appends without clearing, so the caller passes an empty vector. The facts are plain values, so
// Update works on guids and holds no actor pointers.
void ZT_HUD_EnemySniperNeighbours::GetActors(std::vector<ActorFacts>& rxActors)
{
    unsigned int const uPlayer = ZT_Game_Core::GetPlayerGuid();
    ZT_ClientEntity_Actor::GetList().ForEach([&rxActors, uPlayer](ZT_ClientEntity_Actor* pxActor) {
        ZT_Equipment_Interface const& rxHands = pxActor->GetEquipment(0);
        ActorFacts xFacts;
        xFacts.uGuid = pxActor->GetGuid();
        xFacts.iEnemyType = pxActor->GetEnemyType();
        xFacts.uItemCategory = rxHands.CurrentCategory();
        // Either sign is enough: aiming down the sights, or a visible aiming state of 1.
        xFacts.bAiming = pxActor->IsAimingDownSights(false) || rxHands.CurrentAimingStateVisible(false) == 1;
        // The stage is the one towards the local player; whom else the actor is acquiring does not
        // count.
        xFacts.uAcquiringStage = pxActor->GetCurrentAcquiringPair(uPlayer).uState;
        xFacts.bInCombat = pxActor->IsInCombat();
        rxActors.push_back(xFacts);
    });
}

bool ZT_HUD_EnemySniperNeighbours::PlaySniperAudioSting(unsigned int uGuid)
{
    ZT_ClientEntity_PlayerInfo* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Game_Core::GetPlayerGuid(), true);
    if (!pxInfo)
        return false;
    pxInfo->PlaySniperAudioSting(uGuid);
    return true;
}

void ZT_HUD_EnemySniperSystem::AddCmdsAndVars()
{
    using namespace ZT_HUD_EnemySniperSystem_Local;
    // Removing first lets this be called again without registering the names twice.
    RemoveCmdsAndVars();
    Tolva_CommandConsole::AddVar(kwszLevel, &s_fMaxAcquiringTimer, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(kwszShine, &s_bShineVisible);
}

void ZT_HUD_EnemySniperSystem::RemoveCmdsAndVars()
{
    using namespace ZT_HUD_EnemySniperSystem_Local;
    Tolva_CommandConsole::RemoveVar(kwszLevel);
    Tolva_CommandConsole::RemoveVar(kwszShine);
}

void ZT_HUD_EnemySniperSystem::Test_Reset()
{
    s_fMaxAcquiringTimer = 0.0f;
    s_bShineVisible = true;
    s_uWarnings = s_uAcquiredWarnings = s_uGlintsShown = 0;
}

// Reads the current level to tell acquired warnings from the rest, so Update must set the level
// before calling this.
void ZT_HUD_EnemySniperSystem::Warn(unsigned int uGuid)
{
    ZT_HUD_EnemySniperNeighbours& rxN = ZT_HUD_EnemySniperNeighbours::Get();
    ++s_uWarnings;
    if (s_fMaxAcquiringTimer >= kfLevelAcquired)
        ++s_uAcquiredWarnings;
    ZT_HUD_TutorialTriggerSystem::RequestTutorial(kuTutorial, false, false);
    if (rxN.PlayGlintEffect(uGuid, kuGlintEffect))
        ++s_uGlintsShown;
    rxN.PlaySniperAudioSting(uGuid);
}

void ZT_HUD_EnemySniperSystem::Update()
{
    ZT_HUD_EnemySniperNeighbours& rxN = ZT_HUD_EnemySniperNeighbours::Get();
    // The level is rebuilt on each Update, so the early return below leaves it at 0. The shine
    // flag is overwritten as well, so a value set through the console lasts only until the next
    // Update.
    s_fMaxAcquiringTimer = 0.0f;
    s_bShineVisible = ZT_Settings::s_xGame.GetDifficulty().GetHUDOption(ZT_DIFFICULTY_HUD_SNIPER_GLINT);
    if (!s_bShineVisible || !ZT_Settings::s_xGame.m_bSniperScopeGlint || !rxN.IsPlayerActorPresent())
        return;
    std::vector<ZT_HUD_EnemySniperNeighbours::ActorFacts> xActors;
    rxN.GetActors(xActors);
    for (ZT_HUD_EnemySniperNeighbours::ActorFacts const& rxActor : xActors)
    {
        // An actor that fails the filter is skipped before the tracked list is looked at, so its
        // entry there stays as it was.
        if (rxActor.iEnemyType != kiEnemyTypeSniper || rxActor.uItemCategory != kuCategoryRifle || !rxActor.bAiming)
            continue;
        auto const it = std::find(m_xTracked.begin(), m_xTracked.end(), rxActor.uGuid);
        if (it == m_xTracked.end())
        {
            // A sniper enters the list only in stage 1. One first met in another stage is warned
            // about only if an actor earlier in this pass has raised the level, so the order of
            // the snapshot matters.
            if (rxActor.uAcquiringStage == 1)
            {
                m_xTracked.push_back(rxActor.uGuid);
                s_fMaxAcquiringTimer = kfLevelAcquiring;
                Warn(rxActor.uGuid);
            }
            else if (s_fMaxAcquiringTimer > 0.0f)
                Warn(rxActor.uGuid);
            continue;
        }
        // Example: stage 1 in one Update adds the guid and warns at the acquiring level; stage 3
        // in the next finds it tracked, raises the level to acquired, removes it and warns once
        // more. If it is still in stage 3 after that, it is untracked and raises nothing itself.
        if (rxActor.uAcquiringStage == 3 || rxActor.bInCombat)
            s_fMaxAcquiringTimer = kfLevelAcquired;
        // The iterator is invalid after the erase; the warning below uses the guid from the
        // snapshot. A removed sniper can be tracked again on returning to stage 1.
        if (rxActor.uAcquiringStage != 1)
            m_xTracked.erase(it);
        if (s_fMaxAcquiringTimer > 0.0f)
            Warn(rxActor.uGuid);
    }
}
