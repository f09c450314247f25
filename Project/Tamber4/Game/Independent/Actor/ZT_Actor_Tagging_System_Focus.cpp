// The tagging system's focus information: the lines a tagged target shows in
// the binoculars' focus list box, how they are built for each kind of target,
// kept current while the target is in focus, and printed for the list box.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tag.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZT_Actor_Tagging_System_FocusLocal
{
typedef ZT_Tagging_Neighbours::Target Target;
typedef ZT_Tagging_Neighbours N;
typedef ZT_Actor_Tagging_System S;

// Text hashes (page "menu" unless noted).
constexpr unsigned int kuHeaderWeapons = 0x4EC94049u;
constexpr unsigned int kuHeaderSpecialItems = 0x8653BB46u;
constexpr unsigned int kuHeaderInfo = 0x49618BD2u;
constexpr unsigned int kuHeaderObjectiveInfo = 0xF871CC4Cu;
constexpr unsigned int kuHeaderPartisanInfo = 0x589B9B1Du;
constexpr unsigned int kuHeaderVehicleWeakSpots = 0x20CD0DD6u;
constexpr unsigned int kuHeaderAmmo = 0xB1A885B2u;
constexpr unsigned int kuHeaderBlastRadius = 0xD6428EA7u;
constexpr unsigned int kuHeaderPlantedBy = 0xAB75FAD4u;
constexpr unsigned int kuHeaderDistance = 0xDE89D8EBu;
constexpr unsigned int kuDistanceUnit = 0x66F1E07Cu;
constexpr unsigned int kuHeaderItems = 0xACA62400u;
constexpr unsigned int kuHeaderStatus = 0xCAD98B0Eu;
constexpr unsigned int kuObjectiveStatus = 0xF6DB9508u;
constexpr unsigned int kuObjectiveReady = 0x21D8E7FDu;
constexpr unsigned int kuObjectiveComplete = 0x9E74701Bu;
constexpr unsigned int kuObjectiveFailed = 0x40E8C79Du;
constexpr unsigned int kuUnknownSoldier = 0x2D113F61u;   // page "info"
constexpr unsigned int kuUnknownPlayer = 0x41796780u;    // page "info"
constexpr unsigned int kuReinforcement = 0xC566B685u;    // page "info"
constexpr unsigned int kuStatusPassive = 0xCF5924F9u;
constexpr unsigned int kuStatusCautious = 0xB65BB51Fu;
constexpr unsigned int kuStatusHiding = 0xB76EB17Fu;
constexpr unsigned int kuStatusSearching = 0x69FD713Au;
constexpr unsigned int kuStatusInCombat = 0xC381CB4Eu;
constexpr unsigned int kuStatusInvestigating = 0x38FBA2DCu;
constexpr unsigned int kuStatusBoobyTrapped = 0x18C4F21Cu;
constexpr unsigned int kuStatusDead = 0x002EFC64u;
constexpr unsigned int kuStatusKnockedOut = 0x77281582u;
constexpr unsigned int kuWeakSpotDestroyed = 0xFB748547u;
constexpr unsigned int kuWeakSpotOK = 0xABD36F64u;
constexpr unsigned int kuWeakSpotDriver = 0xE546C295u;
constexpr unsigned int kuWeakSpotGunner = 0xEA91BAC8u;
constexpr unsigned int kauCollectibles[9] = {0x0AEE849Du, 0xE7E93B25u, 0x2BB5FFA2u, 0xFE541EF1u, 0x263CA464u,
                                             0x741A6E6Fu, 0x217EB4E1u, 0x857C9DD3u, 0x0648B00Cu};

// Size of the line buffers in wide characters, terminator included, so a composed line holds at
// most 255 characters.
constexpr unsigned int kuTextChars = 256;
// 32 characters of name plus the terminator. SetTrapFocusInfo and TrapFocusInfoLine both size
// their buffers by it.
constexpr unsigned int kuNameChars = 33;

// The HUD's icon-timeline values for the entity-type indicator.
constexpr float kfTypeNone = 0.0f;
constexpr float kfGrunt = 0.011f, kfSniper = 0.021f, kfOfficer = 0.031f, kfElite = 0.041f, kfRocketman = 0.051f;
constexpr float kfSpotter = 0.061f, kfRadioOperator = 0.071f, kfPartisan = 0.081f, kfVIP = 0.091f, kfScientist = 0.101f;
constexpr float kfSurvivalTower = 0.111f, kfControlBox = 0.121f;
constexpr float kfArmouredCar = 0.411f, kfBoat = 0.421f, kfPillbox = 0.431f, kfPlane = 0.441f, kfTank = 0.451f;
constexpr float kfTransport = 0.461f, kfTurret = 0.471f, kfRadioTower = 0.481f, kfTrain = 0.491f, kfCivilianCar = 0.501f;
constexpr float kfLock = 0.511f, kfGeneric = 0.601f, kfAmmoCrate = 0.611f, kfEnvironmentTrap = 0.621f, kfExplosive = 0.631f;
constexpr float kfGenerator = 0.641f, kfMousehole = 0.651f, kfSafe = 0.661f, kfSearchableCrate = 0.671f, kfSoundMasker = 0.681f;
constexpr float kfStoneEagle = 0.691f, kfTrapRed = 0.711f, kfTrapBlue = 0.721f, kfTrapFriendly = 0.731f, kfTrapEnemy = 0.741f;

// One value for the list box (never read as a format).
static void PrintText(wchar_t const* wszText) { Tolva_CommandConsole::Printf(L"%ls", wszText ? wszText : L""); }

// Prints a value through the localised unit text, for the tag distance in slot 1 and for a trap's
// blast radius.
static void PrintDistanceFormat(float fValue)
{
    wchar_t awcLine[kuTextChars];
    // The localised text itself is the format here, so the "f" tells the checked formatter which
    // argument it is given. The finished line then goes through PrintText as plain data, and a
    // percent sign in it is not read a second time.
    ZT_HUD_CheckedFormat(awcLine, kuTextChars, S::GetFocusLineInfo(S::kuMenuPage, kuDistanceUnit), "f", static_cast<double>(fValue));
    PrintText(awcLine);
}

// A line may hold no text, as the blast radius line does, or an objective status line whose state
// has no text. Hash 0 stands in then, so callers need not test the vector.
static unsigned int FirstText(S::FocusInfoLine const& rxLine) { return rxLine.m_auTexts.empty() ? 0u : rxLine.m_auTexts[0]; }

// Prints all the texts of the line, joined into one string. A living soldier's status, weapons and
// identity use it, and so does the collectible of a living or dead one.
class InfantryFocusInfoLine : public S::FocusInfoLine
{
public:
    using FocusInfoLine::FocusInfoLine;
    void PrintInfo() override
    {
        // The base call comes first in each of the line classes here: it plays the popup sound the
        // first time the line is printed.
        FocusInfoLine::PrintInfo();
        wchar_t awcLine[kuTextChars];
        unsigned int uLength = 0;
        for (unsigned int const uText : m_auTexts)
        {
            // Stops copying at 255 characters, which leaves room for the terminator written after
            // the loop. Text past that is cut off, not wrapped.
            for (wchar_t const* pwc = S::GetFocusLineInfo(m_uTextPage, uText); *pwc && uLength + 1 < kuTextChars; ++pwc)
                awcLine[uLength++] = *pwc;
            // The space follows each text, the last one included, so two texts "A" and "B" print
            // as "A B ".
            if (uLength + 1 < kuTextChars)
                awcLine[uLength++] = L' ';
        }
        awcLine[uLength] = 0;
        PrintText(awcLine);
    }
};

// Despite its name this also carries the items of living soldiers, since SetGeneratedItemFocusInfo
// builds its lines for both cases.
class CorpseFocusInfoLine : public S::FocusInfoLine
{
public:
    using FocusInfoLine::FocusInfoLine;
    void PrintInfo() override
    {
        FocusInfoLine::PrintInfo();
        PrintText(S::GetFocusLineInfo(m_uTextPage, FirstText(*this)));
    }
    // Copied from the item once its line has been added; the corpse's status line leaves it at 0.
    unsigned int m_uItemCount = 0;
};

class ObjectiveInfoLine : public S::FocusInfoLine
{
public:
    using FocusInfoLine::FocusInfoLine;
    void PrintInfo() override
    {
        FocusInfoLine::PrintInfo();
        PrintText(S::GetFocusLineInfo(m_uTextPage, FirstText(*this)));
    }
};

// One vehicle part with its condition. SetVehicleFocusInfo sets the status when it adds the line,
// and UpdateVehicleWeakspots later rewrites the status alone.
class VehicleFocusInfoLine : public S::FocusInfoLine
{
public:
    using FocusInfoLine::FocusInfoLine;
    void PrintInfo() override
    {
        FocusInfoLine::PrintInfo();
        // Status 0 means there is no condition to show, so the part's name is printed alone,
        // looked up on the vehicle page whatever page the line carries.
        if (m_uStatus == 0)
        {
            PrintText(S::GetFocusLineInfo(S::kuVehicleTextPage, FirstText(*this)));
            return;
        }
        wchar_t awcLine[kuTextChars];
        // The part's name comes from the line's own page, because weak spots are named on the
        // vehicle page but driver and gunner on the menu page. The status text is on the menu page
        // in all cases.
        ZT_HUD_CheckedFormat(awcLine, kuTextChars, L"%s : %s", "ss", S::GetFocusLineInfo(m_uTextPage, FirstText(*this)),
                             S::GetFocusLineInfo(S::kuMenuPage, m_uStatus));
        PrintText(awcLine);
    }
    unsigned int m_uStatus = 0;
};

// Either the blast radius or the planter, told apart by the line type. For the planter a stored
// player name wins, and the line's text hash is the fallback when the name is missing or empty.
class TrapFocusInfoLine : public S::FocusInfoLine
{
public:
    using FocusInfoLine::FocusInfoLine;
    void PrintInfo() override
    {
        FocusInfoLine::PrintInfo();
        if (m_uLineType == S::FOCUS_TRAP_PLANTED_BY)
            PrintText(m_pwcName && m_pwcName[0] ? m_pwcName.get() : S::GetFocusLineInfo(m_uTextPage, FirstText(*this)));
        else if (m_uLineType == S::FOCUS_TRAP_BLAST_RADIUS)
            PrintDistanceFormat(m_fBlastRadius);
    }
    // Kept to its 33 characters.
    void SetPlayerName(wchar_t const* wszName)
    {
        // The buffer is allocated on the first call and reused afterwards, so lines without a
        // player name carry none.
        if (!m_pwcName)
            m_pwcName.reset(new wchar_t[kuNameChars]);
        // Copies at most 32 characters and then terminates. A null name leaves an empty string,
        // which PrintInfo treats as no name at all.
        unsigned int u = 0;
        for (; wszName && wszName[u] && u + 1 < kuNameChars; ++u)
            m_pwcName[u] = wszName[u];
        m_pwcName[u] = 0;
    }
    float m_fBlastRadius = 0.0f;
    std::unique_ptr<wchar_t[]> m_pwcName;
};

class ContainerObjectInfoLine : public S::FocusInfoLine
{
public:
    using FocusInfoLine::FocusInfoLine;
    void PrintInfo() override
    {
        FocusInfoLine::PrintInfo();
        // A line of another type still goes through the base call, popup sound included, but
        // prints no text.
        switch (m_uLineType)
        {
        case S::FOCUS_CONTAINER_INFO:
        case S::FOCUS_OBJECTIVE:
        case S::FOCUS_OBJECTIVE_STATUS:
        case S::FOCUS_CONTAINER_STATUS:
            PrintText(S::GetFocusLineInfo(m_uTextPage, FirstText(*this)));
            break;
        default:
            break;
        }
    }
};

// Appends a line; the header shows only on the first line of its group.
template <typename Line>
Line& AddLine(S::TargetFocusInfo& rxEntry, unsigned int uType, bool& rbHeaderShown, unsigned int uHeader, unsigned int uTextPage,
              unsigned int uText)
{
    // Header page 0 makes GetFocusLineInfo return an empty string, so later lines of a group print
    // a blank header. The flag belongs to the caller: setting it back to false starts a new group,
    // leaving it set continues the old one.
    Line* const pxLine = new Line(uType, rbHeaderShown ? 0u : S::kuMenuPage, uHeader, uTextPage);
    rbHeaderShown = true;
    // Hash 0 adds the line without a text. It still takes up a slot in the list box.
    if (uText != 0)
        pxLine->m_auTexts.push_back(uText);
    rxEntry.axLines.emplace_back(pxLine);
    // The line lives on the heap, so this reference survives growth of the vector. It ends when
    // GetFocusInfoIterator drops the entry for a rebuild.
    return *pxLine;
}

// Gives 0 for states outside 1 to 3. The status line then exists but holds no text.
static unsigned int ObjectiveStateText(unsigned int uState)
{
    switch (uState)
    {
    case 1:
        return kuObjectiveReady;
    case 2:
        return kuObjectiveComplete;
    case 3:
        return kuObjectiveFailed;
    default:
        return 0;
    }
}

// A booby trap outranks the other two states, so a trapped body reads as trapped whether the
// soldier is knocked out or dead.
static unsigned int CorpseStatus(N::FocusActor const& rxActor)
{
    if (rxActor.uBoobyTrapOwner != S::kuNoGuid)
        return kuStatusBoobyTrapped;
    return rxActor.bKnockedOut ? kuStatusKnockedOut : kuStatusDead;
}

// The actor's focus details; a client actor the world tells nothing more
// about has none of them (no weapons, items, name).
static N::FocusActor const& ReadActor(unsigned int uGuid, N::FocusActor& rxScratch)
{
    // Cleared before the read, so nothing from an earlier actor stays behind in fields the lookup
    // does not fill. The reference returned is the caller's own scratch object.
    rxScratch = N::FocusActor();
    N::Get().GetFocusActor(uGuid, rxScratch);
    return rxScratch;
}
} // namespace ZT_Actor_Tagging_System_FocusLocal

using namespace ZT_Actor_Tagging_System_FocusLocal;

// ---- lines -------------------------------------------------------------------

ZT_Actor_Tagging_System::FocusInfoLine::FocusInfoLine(unsigned int uType, unsigned int uHeaderPage, unsigned int uHeader, unsigned int uTextPage)
    : m_uHeaderPage(uHeaderPage), m_uHeader(uHeader), m_uTextPage(uTextPage), m_uLineType(uType)
{
    m_auTexts.reserve(3);
}

// Shared first step of printing a line: the popup sound plays once per line object. The flag is
// set even if there is no live system to ask for the sound, so a missed sound is not made up for
// later. UpdateFocusInfoSFXStatus sets the same flag to keep lines silent.
void ZT_Actor_Tagging_System::FocusInfoLine::PrintInfo()
{
    if (m_bPopupPlayed)
        return;
    if (S const* const pxSystem = S::GetLive())
        N::Get().PlaySound(pxSystem->GetInfoPopupSound());
    m_bPopupPlayed = true;
}

void ZT_Actor_Tagging_System::FocusInfoLine::PrintHeader() const { PrintText(GetFocusLineInfo(m_uHeaderPage, m_uHeader)); }

// Does not return null: page 0 and unknown texts both give an empty string. InfantryFocusInfoLine
// walks the result and VehicleFocusInfoLine formats it without a test, so both depend on this.
wchar_t const* ZT_Actor_Tagging_System::GetFocusLineInfo(unsigned int uPage, unsigned int uText)
{
    if (uPage == 0)
        return L"";
    wchar_t const* const pwc = N::Get().GetText(uPage, uText);
    return pwc ? pwc : L"";
}

// ---- entries -------------------------------------------------------------------

ZT_Actor_Tagging_System::TargetFocusInfo* ZT_Actor_Tagging_System::GetFocusInfoIterator(unsigned int uGuid, bool bKeep)
{
    auto const it = m_xTargetFocusInfo.find(uGuid);
    // With bKeep this is a plain lookup that leaves the table alone; the Update methods use it so.
    // Without it the caller gets an entry with no lines, ready to fill, or null if the table is
    // full.
    if (bKeep)
        return it == m_xTargetFocusInfo.end() ? nullptr : &it->second;
    // The revealed count outlives a rebuild. Had two searchable lines been revealed before,
    // UpdateSearchCorpseModifier sends nothing for the new entry until it counts three.
    unsigned int uRevealed = 0;
    if (it != m_xTargetFocusInfo.end())
    {
        uRevealed = it->second.uSearchableLinesRevealed;
        // Destroys the old lines, so pointers to this entry or its lines are invalid from here on.
        // It also frees the place in the table, which is why the limit is tested just for targets
        // that had no entry.
        m_xTargetFocusInfo.erase(it);
    }
    else if (m_xTargetFocusInfo.size() >= uZT_MAXIMUM_TAGS_ALLOWED)
        return nullptr;
    TargetFocusInfo& rxEntry = m_xTargetFocusInfo[uGuid];
    rxEntry.uSearchableLinesRevealed = uRevealed;
    rxEntry.axLines.reserve(m_uMaxFocusLines);
    return &rxEntry;
}

ZT_Actor_Tagging_System::TargetFocusInfo const* ZT_Actor_Tagging_System::FindFocusInfo(unsigned int uGuid) const
{
    auto const it = m_xTargetFocusInfo.find(uGuid);
    return it == m_xTargetFocusInfo.end() ? nullptr : &it->second;
}

// Builds the focus entry for a target, choosing the builder by kind and, for actors, by health.
// Without bForce an existing entry is left as it is, with one exception for dead actors.
void ZT_Actor_Tagging_System::PrepareFocusInfo(unsigned int uGuid, bool bForce)
{
    if (uGuid == kuNoGuid)
        return;
    Target xTarget;
    bool const bFound = N::Get().FindTarget(uGuid, xTarget);
    // A dead actor is let through even if it has an entry, so that lines built while it was alive
    // give way to the corpse's. The test looks at health alone, so an entry already built for the
    // corpse is replaced as well.
    if (!bForce && m_xTargetFocusInfo.count(uGuid) && !(bFound && xTarget.eKind == Target::Kind::Actor && xTarget.fHealth <= 0.0f))
        return;
    // A full table still accepts a rebuild, since that takes no further place.
    if (m_xTargetFocusInfo.size() >= uZT_MAXIMUM_TAGS_ALLOWED && !m_xTargetFocusInfo.count(uGuid))
        return;
    // For a target the world does not know no entry is made, and an existing one keeps its old
    // lines.
    if (!bFound)
        return;
    switch (xTarget.eKind)
    {
    case Target::Kind::Actor:
        // Zero health counts as dead, the same bound as in the test above, so an entry let through
        // there goes to the corpse builder.
        if (xTarget.fHealth > 0.0f)
            SetInfantryFocusInfo(uGuid, bForce);
        else
            SetCorpseFocusInfo(uGuid, bForce);
        break;
    case Target::Kind::Vehicle:
        SetVehicleFocusInfo(uGuid);
        break;
    case Target::Kind::Trap:
        SetTrapFocusInfo(uGuid);
        break;
    case Target::Kind::Container:
        SetContainerFocusInfo(uGuid);
        break;
    default:
        break;
    }
}

bool ZT_Actor_Tagging_System::IsFocusInfoReady(unsigned int uGuid) const
{
    // An entry waiting for its items has no lines yet and does not count as ready, although
    // FindFocusInfo returns it.
    TargetFocusInfo const* const pxEntry = FindFocusInfo(uGuid);
    return pxEntry && !pxEntry->bWaitingForItems;
}

unsigned int ZT_Actor_Tagging_System::GetNumFocusTargetLines(unsigned int uGuid) const
{
    TargetFocusInfo const* const pxEntry = FindFocusInfo(uGuid);
    // The largest unsigned value means there is no entry, which keeps it apart from an entry with
    // 0 lines. Test for it before using the result as a count or bound.
    return pxEntry ? static_cast<unsigned int>(pxEntry->axLines.size()) : 0xFFFFFFFFu;
}

// ---- builders ------------------------------------------------------------------

unsigned int ZT_Actor_Tagging_System::GetInfantryCurrentStatusHashID(N::FocusActor const& rxActor)
{
    switch (rxActor.uAlertState)
    {
    case 0:
        // In state 0 wariness is tested before investigation, so an actor with both flags reads as
        // cautious. State 3 reads as investigating whatever the flags are.
        return rxActor.bWary ? kuStatusCautious : (rxActor.bInvestigating ? kuStatusInvestigating : kuStatusPassive);
    case 1:
        return kuStatusHiding;
    case 2:
        return kuStatusSearching;
    case 3:
        return kuStatusInvestigating;
    case 4:
        return kuStatusInCombat;
    default:
        return kuStatusPassive;
    }
}

// Adds the lines in the order the list box shows them: status, weapons, items, collectible,
// objective, identity. If the items do not exist yet it asks for them and leaves the entry empty;
// UpdateCorpseInfo starts the build again once they do.
void ZT_Actor_Tagging_System::SetInfantryFocusInfo(unsigned int uGuid, bool /*bForce*/)
{
    N& rxN = N::Get();
    TargetFocusInfo* const pxEntry = GetFocusInfoIterator(uGuid, false);
    if (!pxEntry)
        return;
    N::FocusActor xActor;
    ReadActor(uGuid, xActor);
    N::LocalPlayer const xLocal = rxN.GetLocalPlayer();
    // Generation is asked for on behalf of the local player's actor. Without such an actor nothing
    // is requested, and the lines are built from what is already known.
    if (xLocal.bActor && !xActor.bItemsGenerated)
    {
        pxEntry->bWaitingForItems = true;
        rxN.GenerateCorpseItems(uGuid, xLocal.uActor);
        return;
    }
    bool bHeader = false;
    AddLine<InfantryFocusInfoLine>(*pxEntry, FOCUS_ACTOR_STATUS, bHeader, kuHeaderStatus, kuMenuPage, GetInfantryCurrentStatusHashID(xActor));
    // Each reset of the flag starts a new group, so the first weapon line shows its own header and
    // is not counted into the status group.
    bHeader = false;
    for (unsigned int u = 0; u < 3; ++u)
    {
        if (!xActor.abWeapons[u])
            continue;
        AddLine<InfantryFocusInfoLine>(*pxEntry, FOCUS_WEAPON, bHeader, kuHeaderWeapons, xActor.axWeapons[u].uPage, xActor.axWeapons[u].uString);
        // Weapons count as searchable while the soldier lives. UpdateSearchCorpseModifier counts
        // the same line types, so both places must change together.
        ++pxEntry->uSearchableLines;
    }
    // The result tells whether the special items header is already showing, so that the
    // collectible joins that group and does not repeat the header.
    bool const bSpecialHeader = SetGeneratedItemFocusInfo(xActor, *pxEntry, false);
    SetCollectibleItemFocusInfo(xActor, *pxEntry, bSpecialHeader);
    if (xActor.xObjective.IsSet())
    {
        bHeader = false;
        AddLine<ObjectiveInfoLine>(*pxEntry, FOCUS_OBJECTIVE, bHeader, kuHeaderObjectiveInfo, xActor.xObjective.uPage, xActor.xObjective.uString);
    }
    bHeader = false;
    // The identity line is present in all cases: the reinforcement text comes before the actor's
    // own name, and the unknown soldier text is used if neither applies.
    if (xActor.bReinforcement)
        AddLine<InfantryFocusInfoLine>(*pxEntry, FOCUS_IDENTITY, bHeader, kuHeaderPartisanInfo, kuInfoPage, kuReinforcement);
    else if (xActor.xName.IsSet())
        AddLine<InfantryFocusInfoLine>(*pxEntry, FOCUS_IDENTITY, bHeader, kuHeaderPartisanInfo, xActor.xName.uPage, xActor.xName.uString);
    else
        AddLine<InfantryFocusInfoLine>(*pxEntry, FOCUS_IDENTITY, bHeader, kuHeaderPartisanInfo, kuInfoPage, kuUnknownSoldier);
}

void ZT_Actor_Tagging_System::SetCorpseFocusInfo(unsigned int uGuid, bool /*bForce*/)
{
    N& rxN = N::Get();
    TargetFocusInfo* const pxEntry = GetFocusInfoIterator(uGuid, false);
    if (!pxEntry)
        return;
    // Set before the early returns, so the entry is marked as a corpse even while it has no lines.
    pxEntry->bCorpse = true;
    N::FocusActor xActor;
    ReadActor(uGuid, xActor);
    N::LocalPlayer const xLocal = rxN.GetLocalPlayer();
    // Unlike the builder for the living, this one stops without a local actor: the entry stays
    // empty and is not marked as waiting, so UpdateCorpseInfo passes over it.
    if (!xLocal.bActor)
        return;
    if (!xActor.bItemsGenerated)
    {
        // The flag is what UpdateCorpseInfo looks for when it checks whether the items have
        // arrived.
        pxEntry->bWaitingForItems = true;
        rxN.GenerateCorpseItems(uGuid, xLocal.uActor);
        return;
    }
    bool bHeader = false;
    AddLine<CorpseFocusInfoLine>(*pxEntry, FOCUS_ACTOR_STATUS, bHeader, kuHeaderStatus, kuMenuPage, CorpseStatus(xActor));
    bool const bSpecialHeader = SetGeneratedItemFocusInfo(xActor, *pxEntry, true);
    if (!xActor.bCollectibleSuppressed)
        SetCollectibleItemFocusInfo(xActor, *pxEntry, bSpecialHeader);
}

bool ZT_Actor_Tagging_System::SetGeneratedItemFocusInfo(N::FocusActor& rxActor, TargetFocusInfo& rxEntry, bool bDead)
{
    // By category, ascending; an item without its type never sorts first.
    std::stable_sort(rxActor.axItems.begin(), rxActor.axItems.end(), [](N::FocusItem const& rxA, N::FocusItem const& rxB) {
        return rxA.bItemType && rxB.bItemType && rxA.uCategory < rxB.uCategory;
    });
    // One header flag per group. Categories 9 and 6 share a header text but not a flag, so with
    // both present the header shows twice. Just the flag for 9 is returned, so a collectible after
    // a category 6 item alone brings its own header.
    bool bSpecial9 = false, bSpecial6 = false, bAmmo = false, bItems = false;
    unsigned int uSearchable = 0;
    for (N::FocusItem const& rxItem : rxActor.axItems)
    {
        if (!rxItem.bItemBlueprint || !rxItem.bItemType)
            continue;
        CorpseFocusInfoLine* pxLine = nullptr;
        switch (rxItem.uCategory)
        {
        case 9:
            pxLine = &AddLine<CorpseFocusInfoLine>(rxEntry, FOCUS_SPECIAL_ITEM, bSpecial9, kuHeaderSpecialItems, rxItem.xText.uPage, rxItem.xText.uString);
            break;
        case 6:
            pxLine = &AddLine<CorpseFocusInfoLine>(rxEntry, FOCUS_OBJECTIVE, bSpecial6, kuHeaderSpecialItems, rxItem.xText.uPage, rxItem.xText.uString);
            break;
        case 2:
            // A living soldier's ammunition gets no line and is not counted. The pointer stays
            // null, which the test after the switch relies on.
            if (!bDead)
                break;
            pxLine = &AddLine<CorpseFocusInfoLine>(rxEntry, FOCUS_AMMO, bAmmo, kuHeaderAmmo, rxItem.xText.uPage, rxItem.xText.uString);
            ++uSearchable;
            break;
        default:
            pxLine = &AddLine<CorpseFocusInfoLine>(rxEntry, FOCUS_ITEM, bItems, kuHeaderItems, rxItem.xText.uPage, rxItem.xText.uString);
            ++uSearchable;
            // While the soldier lives, items are added to the weapons already counted. For a
            // corpse the total is taken over after the loop.
            if (!bDead)
                ++rxEntry.uSearchableLines;
            break;
        }
        if (pxLine)
            pxLine->m_uItemCount = rxItem.uCount;
    }
    // Alive with 2 weapons and 3 ordinary items, the entry already holds 5 and the local count is
    // 3, so 5 stays. For a corpse with 1 ammunition and 3 ordinary items the local count of 4 is
    // taken. Categories 9 and 6 add to neither.
    rxEntry.uSearchableLines = std::max(rxEntry.uSearchableLines, uSearchable);
    return bSpecial9;
}

void ZT_Actor_Tagging_System::SetCollectibleItemFocusInfo(N::FocusActor const& rxActor, TargetFocusInfo& rxEntry, bool bHeaderShown)
{
    // Kinds 0 to 8 index the table of nine texts; a larger value means no collectible, and this
    // test keeps it from reading past the end.
    if (rxActor.uCollectibleKind >= 9)
        return;
    AddLine<InfantryFocusInfoLine>(rxEntry, FOCUS_SPECIAL_ITEM, bHeaderShown, kuHeaderSpecialItems, kuMenuPage,
                                   kauCollectibles[rxActor.uCollectibleKind]);
}

void ZT_Actor_Tagging_System::SetVehicleFocusInfo(unsigned int uGuid)
{
    TargetFocusInfo* const pxEntry = GetFocusInfoIterator(uGuid, false);
    if (!pxEntry)
        return;
    N::FocusVehicle xVehicle;
    N::Get().GetFocusVehicle(uGuid, xVehicle);
    // One flag serves weak spots, driver and gunner, so they form a single group and whichever
    // line comes first shows the header.
    bool bHeader = false;
    for (N::FocusVehicle::WeakSpot const& rxSpot : xVehicle.axWeakSpots)
    {
        // Spots without a description get no line. UpdateVehicleWeakspots must skip the same ones,
        // because it pairs lines with spots by order.
        if (rxSpot.uDescription == 0)
            continue;
        AddLine<VehicleFocusInfoLine>(*pxEntry, FOCUS_VEHICLE_WEAK_SPOT, bHeader, kuHeaderVehicleWeakSpots, kuVehicleTextPage, rxSpot.uDescription)
            .m_uStatus = rxSpot.bDestroyed ? kuWeakSpotDestroyed : kuWeakSpotOK;
    }
    if (xVehicle.bActorDriver)
        AddLine<VehicleFocusInfoLine>(*pxEntry, FOCUS_VEHICLE_DRIVER, bHeader, kuHeaderVehicleWeakSpots, kuMenuPage, kuWeakSpotDriver).m_uStatus =
            xVehicle.bDriverDead ? kuStatusDead : kuWeakSpotOK;
    if (xVehicle.bGunner)
        AddLine<VehicleFocusInfoLine>(*pxEntry, FOCUS_VEHICLE_GUNNER, bHeader, kuHeaderVehicleWeakSpots, kuMenuPage, kuWeakSpotGunner).m_uStatus =
            xVehicle.bGunnerDead ? kuStatusDead : kuWeakSpotOK;
    if (xVehicle.xObjective.IsSet())
    {
        bHeader = false;
        AddLine<ObjectiveInfoLine>(*pxEntry, FOCUS_OBJECTIVE, bHeader, kuHeaderObjectiveInfo, xVehicle.xObjective.uPage, xVehicle.xObjective.uString);
    }
}

void ZT_Actor_Tagging_System::SetTrapFocusInfo(unsigned int uGuid)
{
    N& rxN = N::Get();
    TargetFocusInfo* const pxEntry = GetFocusInfoIterator(uGuid, false);
    if (!pxEntry)
        return;
    N::FocusTrap xTrap;
    rxN.GetFocusTrap(uGuid, xTrap);
    bool bHeader = false;
    // No text is passed because PrintInfo formats the radius itself for this line type.
    AddLine<TrapFocusInfoLine>(*pxEntry, FOCUS_TRAP_BLAST_RADIUS, bHeader, kuHeaderBlastRadius, kuMenuPage, 0).m_fBlastRadius = xTrap.fRadius;
    bHeader = false;
    if (xTrap.bPlanter)
    {
        // The unknown player text goes in first and remains as the fallback; a name that is found
        // takes precedence when the line is printed.
        TrapFocusInfoLine& rxLine = AddLine<TrapFocusInfoLine>(*pxEntry, FOCUS_TRAP_PLANTED_BY, bHeader, kuHeaderPlantedBy, kuInfoPage, kuUnknownPlayer);
        wchar_t awcName[kuNameChars] = {};
        if (rxN.GetPlayerName(xTrap.uPlanter, awcName, kuNameChars))
        {
            // Ends the string inside the buffer whatever the name lookup wrote to its last
            // character.
            awcName[kuNameChars - 1] = 0;
            rxLine.SetPlayerName(awcName);
        }
    }
    else if (xTrap.uBlueprintText != 0)
        AddLine<TrapFocusInfoLine>(*pxEntry, FOCUS_TRAP_PLANTED_BY, bHeader, kuHeaderPlantedBy, kuMenuPage, xTrap.uBlueprintText);
}

void ZT_Actor_Tagging_System::SetContainerFocusInfo(unsigned int uGuid)
{
    TargetFocusInfo* const pxEntry = GetFocusInfoIterator(uGuid, false);
    if (!pxEntry)
        return;
    N::FocusContainer xContainer;
    N::Get().GetFocusContainer(uGuid, xContainer);
    bool bHeader = false;
    if (xContainer.bStatusBlueprint)
        AddLine<ContainerObjectInfoLine>(*pxEntry, FOCUS_CONTAINER_STATUS, bHeader, kuHeaderStatus, xContainer.xStatus.uPage, xContainer.xStatus.uString);
    if (xContainer.uFocusKind == 2)
    {
        // Without an objective the entry keeps at most the status line added above.
        if (!xContainer.bObjective)
            return;
        bHeader = false;
        AddLine<ContainerObjectInfoLine>(*pxEntry, FOCUS_OBJECTIVE, bHeader, kuHeaderObjectiveInfo, xContainer.xObjective.uPage,
                                         xContainer.xObjective.uString);
        bHeader = false;
        // The line is added even if the state has no text, so that UpdateObjectiveStatus has a
        // line to fill when the state changes.
        AddLine<ContainerObjectInfoLine>(*pxEntry, FOCUS_OBJECTIVE_STATUS, bHeader, kuObjectiveStatus, kuMenuPage,
                                         ObjectiveStateText(xContainer.uObjectiveState));
    }
    else if (xContainer.uFocusKind == 1 && xContainer.xInformation.IsSet())
    {
        bHeader = false;
        AddLine<ContainerObjectInfoLine>(*pxEntry, FOCUS_CONTAINER_INFO, bHeader, kuHeaderInfo, xContainer.xInformation.uPage,
                                         xContainer.xInformation.uString);
    }
}

// ---- keeping lines current -------------------------------------------------------

void ZT_Actor_Tagging_System::UpdateCorpseInfo()
{
    N& rxN = N::Get();
    N::FocusActor xActor;
    // Collects the entries whose items have arrived, for living soldiers as well as corpses, since
    // both builders set the waiting flag. The forced rebuild then swaps each waiting entry for one
    // built from the items.
    m_auScratch.clear();
    for (auto const& [uGuid, rxEntry] : m_xTargetFocusInfo)
    {
        if (!rxEntry.bWaitingForItems)
            continue;
        // The object is reused from one entry to the next, so it is cleared to keep one actor's
        // flags from counting for another.
        xActor = N::FocusActor();
        if (rxN.GetFocusActor(uGuid, xActor) && xActor.bItemsGenerated)
            m_auScratch.push_back(uGuid);
    }
    // Rebuilding replaces the entries: not while walking the table.
    for (unsigned int const uGuid : m_auScratch)
        PrepareFocusInfo(uGuid, true);
    m_auScratch.clear();
}

void ZT_Actor_Tagging_System::UpdateInfantryStatus()
{
    TargetFocusInfo* const pxEntry = GetFocusInfoIterator(m_uFocusTargetGuid, true);
    Target xTarget;
    if (!pxEntry || !N::Get().FindTarget(m_uFocusTargetGuid, xTarget) || xTarget.eKind != Target::Kind::Actor)
        return;
    N::FocusActor xActor;
    ReadActor(m_uFocusTargetGuid, xActor);
    // Health decides here too, so a soldier who dies in focus shows the corpse status even before
    // the entry is rebuilt.
    unsigned int const uStatus = xTarget.fHealth <= 0.0f ? CorpseStatus(xActor) : GetInfantryCurrentStatusHashID(xActor);
    for (std::unique_ptr<FocusInfoLine>& rxLine : pxEntry->axLines)
        if (rxLine->m_uLineType == FOCUS_ACTOR_STATUS)
        {
            // The old text has to go first, because InfantryFocusInfoLine prints all the texts it
            // holds and would show both states.
            rxLine->m_auTexts.clear();
            rxLine->m_auTexts.push_back(uStatus);
        }
}

void ZT_Actor_Tagging_System::UpdateVehicleWeakspots()
{
    TargetFocusInfo* const pxEntry = GetFocusInfoIterator(m_uFocusTargetGuid, true);
    N::FocusVehicle xVehicle;
    if (!pxEntry || !N::Get().GetFocusVehicle(m_uFocusTargetGuid, xVehicle))
        return;
    std::size_t uSpot = 0;
    for (std::unique_ptr<FocusInfoLine>& rxLine : pxEntry->axLines)
    {
        // The casts below rely on SetVehicleFocusInfo making lines of these three types as
        // VehicleFocusInfoLine. A line of another class under one of these types would break them.
        switch (rxLine->m_uLineType)
        {
        case FOCUS_VEHICLE_GUNNER:
            static_cast<VehicleFocusInfoLine&>(*rxLine).m_uStatus = xVehicle.bGunnerDead ? kuStatusDead : kuWeakSpotOK;
            break;
        case FOCUS_VEHICLE_DRIVER:
            static_cast<VehicleFocusInfoLine&>(*rxLine).m_uStatus = xVehicle.bDriverDead ? kuStatusDead : kuWeakSpotOK;
            break;
        case FOCUS_VEHICLE_WEAK_SPOT:
            // Skips spots that got no line. With descriptions A, 0, B there are two lines: the
            // first reads spot 0, the second steps over spot 1 and reads spot 2.
            while (uSpot < xVehicle.axWeakSpots.size() && xVehicle.axWeakSpots[uSpot].uDescription == 0)
                ++uSpot;
            // If the vehicle now reports fewer spots than there are lines, the remaining lines
            // keep their last status.
            if (uSpot < xVehicle.axWeakSpots.size())
                static_cast<VehicleFocusInfoLine&>(*rxLine).m_uStatus = xVehicle.axWeakSpots[uSpot++].bDestroyed ? kuWeakSpotDestroyed : kuWeakSpotOK;
            break;
        default:
            break;
        }
    }
}

// Reports how much of the searchable content has been revealed, as a share, and sends a message
// just when the count has grown.
void ZT_Actor_Tagging_System::UpdateSearchCorpseModifier()
{
    TargetFocusInfo* const pxEntry = GetFocusInfoIterator(m_uFocusTargetGuid, true);
    if (!pxEntry || pxEntry->uSearchableLinesRevealed >= pxEntry->uSearchableLines)
        return;
    Target xTarget;
    bool const bDead = N::Get().FindTarget(m_uFocusTargetGuid, xTarget) && xTarget.eKind == Target::Kind::Actor && xTarget.fHealth <= 0.0f;
    // Matches what the builders count: ammunition and items for a corpse, weapons and items for
    // the living.
    unsigned int const uA = bDead ? FOCUS_AMMO : FOCUS_WEAPON;
    // The revealed count is kept apart from the entry and may exceed its lines, so it is clamped
    // before it is used as an index bound.
    std::size_t const uShown = std::min<std::size_t>(pxEntry->axLines.size(), m_xFocusInfoHandler.GetNumOfRevealedInfo(m_uFocusTargetGuid));
    unsigned int uCount = 0;
    for (std::size_t u = 0; u < uShown; ++u)
    {
        unsigned int const uType = pxEntry->axLines[u]->m_uLineType;
        uCount += uType == uA || uType == FOCUS_ITEM;
    }
    if (uCount <= pxEntry->uSearchableLinesRevealed || pxEntry->uSearchableLines == 0)
        return;
    pxEntry->uSearchableLinesRevealed = uCount;
    // With 5 searchable lines and 2 of them revealed the share is 0.4. The test above rules out a
    // division by zero.
    float const fShare = static_cast<float>(uCount) / static_cast<float>(pxEntry->uSearchableLines);
    // The message carries the four raw bytes of the float, in the byte order of the sending
    // machine.
    unsigned char auc[4];
    std::memcpy(auc, &fShare, 4);
    N::Get().SendFocusMessage(ZT_Actor_FocusInfoHandler::kusMsgCorpseSearchModifier, m_uFocusTargetGuid, s_uOwnerGuid, auc, 4);
}

void ZT_Actor_Tagging_System::UpdateContainerStatus()
{
    TargetFocusInfo* const pxEntry = GetFocusInfoIterator(m_uFocusTargetGuid, true);
    N::FocusContainer xContainer;
    if (!pxEntry || !N::Get().GetFocusContainer(m_uFocusTargetGuid, xContainer) || !xContainer.bStatusBlueprint)
        return;
    for (std::unique_ptr<FocusInfoLine>& rxLine : pxEntry->axLines)
        if (rxLine->m_uLineType == FOCUS_CONTAINER_STATUS)
        {
            // Page and text are replaced together, since a text hash has meaning just on its own
            // page. A status line is not added here if the entry was built without one.
            rxLine->m_uHeaderPage = kuMenuPage;
            rxLine->m_uHeader = kuHeaderStatus;
            rxLine->m_uTextPage = xContainer.xStatus.uPage;
            rxLine->m_auTexts.clear();
            rxLine->m_auTexts.push_back(xContainer.xStatus.uString);
        }
}

// Refreshes the status line of the container tied to this objective. The search ends at the first
// matching entry, whether or not it has such a line.
void ZT_Actor_Tagging_System::UpdateObjectiveStatus(unsigned int uObjectiveGuid)
{
    N& rxN = N::Get();
    N::FocusContainer xContainer;
    for (auto& [uGuid, rxEntry] : m_xTargetFocusInfo)
    {
        xContainer = N::FocusContainer();
        if (!rxN.GetFocusContainer(uGuid, xContainer) || !xContainer.bObjective || xContainer.uObjective != uObjectiveGuid)
            continue;
        unsigned int const uText = ObjectiveStateText(xContainer.uObjectiveState);
        for (std::unique_ptr<FocusInfoLine>& rxLine : rxEntry.axLines)
            if (rxLine->m_uLineType == FOCUS_OBJECTIVE_STATUS)
            {
                // Cleared even if the new state has no text, so an outdated state does not stay on
                // show.
                rxLine->m_auTexts.clear();
                if (uText != 0)
                    rxLine->m_auTexts.push_back(uText);
            }
        return;
    }
}

void ZT_Actor_Tagging_System::UpdateFocusInfoSFXStatus(unsigned int uGuid, unsigned int uRevealed)
{
    TargetFocusInfo* const pxEntry = GetFocusInfoIterator(uGuid, true);
    // The count comes from a peer: below 2 nothing is marked (no underflow),
    // past the lines only the lines are.
    if (!pxEntry || uRevealed < 2)
        return;
    std::size_t const uEnd = std::min<std::size_t>(uRevealed - 1, pxEntry->axLines.size());
    for (std::size_t u = 0; u < uEnd; ++u)
        pxEntry->axLines[u]->m_bPopupPlayed = true;
}

// ---- display ---------------------------------------------------------------------

void ZT_Actor_Tagging_System::PrintEntityTitle(unsigned int uGuid)
{
    N& rxN = N::Get();
    Target xTarget;
    if (!rxN.FindTarget(uGuid, xTarget))
        return;
    switch (xTarget.eKind)
    {
    case Target::Kind::Actor:
    {
        N::FocusActor xActor;
        if (rxN.GetFocusActor(uGuid, xActor))
            PrintText(GetFocusLineInfo(xActor.xTitle.uPage, xActor.xTitle.uString));
        return;
    }
    case Target::Kind::Container:
    {
        N::FocusContainer xContainer;
        if (rxN.GetFocusContainer(uGuid, xContainer))
            PrintText(GetFocusLineInfo(xContainer.xTitle.uPage, xContainer.xTitle.uString));
        return;
    }
    case Target::Kind::Trap:
    {
        N::FocusTrap xTrap;
        if (rxN.GetFocusTrap(uGuid, xTrap))
            PrintText(GetFocusLineInfo(xTrap.xTitle.uPage, xTrap.xTitle.uString));
        return;
    }
    // Takes vehicles and targets of kind Other alike; if the vehicle lookup fails, nothing is
    // printed.
    default:
    {
        N::FocusVehicle xVehicle;
        if (rxN.GetFocusVehicle(uGuid, xVehicle))
            PrintText(GetFocusLineInfo(kuVehicleTextPage, xVehicle.uName));
        return;
    }
    }
}

// Sets the shared timeline value that selects the icon. The tests run from special to general:
// container, VIP or scientist, enemy type, trap. The first that yields an icon ends the search, so
// their order matters.
void ZT_Actor_Tagging_System::SetEntityIcon(unsigned int uGuid)
{
    N& rxN = N::Get();
    Target xTarget;
    if (uGuid == kuNoGuid || !rxN.FindTarget(uGuid, xTarget) || xTarget.eKind == Target::Kind::Other)
    {
        s_fEntityTypeTimeline = kfTypeNone;
        return;
    }
    if (xTarget.eKind == Target::Kind::Container)
    {
        // Indexed by the container kind, so the order of the values is fixed by it: kind 7 gives
        // kfSafe, 0.661. Kinds from 20 up fall back to the generic icon.
        static constexpr float kafContainers[20] = {kfGeneric,     kfGeneric,    kfExplosive, kfEnvironmentTrap, kfGenerator, kfStoneEagle, kfMousehole,
                                                    kfSafe,        kfSoundMasker, kfTrain,    kfTurret,          kfCivilianCar, kfAmmoCrate, kfSearchableCrate,
                                                    kfRadioTower,  kfSurvivalTower, kfControlBox, kfPlane,      kfTurret,    kfLock};
        s_fEntityTypeTimeline = xTarget.uContainerKind < 20 ? kafContainers[xTarget.uContainerKind] : kfGeneric;
        return;
    }
    if (xTarget.eKind == Target::Kind::Actor)
    {
        N::FocusActor xActor;
        // Both roles come before the enemy type, and VIP comes before scientist if the actor has
        // both.
        if (rxN.GetFocusActor(uGuid, xActor) && (xActor.bVIP || xActor.bScientist))
        {
            s_fEntityTypeTimeline = xActor.bVIP ? kfVIP : kfScientist;
            return;
        }
    }
    // Indexed by enemy type. The negative entry at 15 marks a type without an icon of its own,
    // which goes on to the tests below instead of being written out.
    static constexpr float kafTypes[18] = {kfGrunt,     kfSniper, kfOfficer, kfElite, kfRocketman,     kfElite,     kfCivilianCar, kfArmouredCar, kfTransport,
                                           kfArmouredCar, kfTank,  kfTank,    kfPartisan, kfRadioOperator, kfSpotter, -1.0f,         kfBoat,        kfPlane};
    unsigned int const uType = rxN.GetEnemyType(uGuid);
    if (uType < 18 && kafTypes[uType] >= 0.0f)
    {
        s_fEntityTypeTimeline = kafTypes[uType];
        return;
    }
    if (uType == 18)
    {
        N::FocusVehicle xVehicle;
        // If the lookup fails, the icon set earlier stays, since the method returns without
        // writing a value.
        if (rxN.GetFocusVehicle(uGuid, xVehicle))
            s_fEntityTypeTimeline = xVehicle.uVehicleType == 12 ? kfPillbox : kfTurret;
        return;
    }
    if (xTarget.eKind == Target::Kind::Trap)
    {
        N::Game const xGame = rxN.GetGame();
        // In team games the owner's team picks the colour: team 0 is red and any other value blue.
        // Otherwise the trap shows as friendly or enemy to the local view.
        if (xGame.bTeamBased)
            s_fEntityTypeTimeline = xTarget.uOwnerTeam == 0 ? kfTrapRed : kfTrapBlue;
        else
        {
            N::FocusTrap xTrap;
            rxN.GetFocusTrap(uGuid, xTrap);
            s_fEntityTypeTimeline = xTrap.bFriendly ? kfTrapFriendly : kfTrapEnemy;
        }
        return;
    }
    s_fEntityTypeTimeline = kfTypeNone;
}

// ---- the focus list box's commands ---------------------------------------------------

bool ZT_Actor_Tagging_System::Cmd_ListboxSlotEntryLookup(unsigned int uIndex, bool bHelp, bool bQuery)
{
    // Help and query calls succeed without printing, so they work without a live system. The two
    // populate commands do the same.
    if (bHelp || bQuery)
        return true;
    S const* const pxSystem = s_pxTaggingSystem;
    if (!pxSystem || uIndex >= pxSystem->m_uMaxFocusLines)
        return false;
    TargetFocusInfo const* const pxEntry = pxSystem->FindFocusInfo(pxSystem->m_uLookedAtTagGuid);
    if (!pxEntry)
        return false;
    // Slots 0 and 1 are the title and the distance, which have no line in the entry. The populate
    // commands use the same layout.
    if (uIndex < 2)
    {
        Tolva_CommandConsole::Printf(L"%d", uIndex == 0 ? 3 : 0);
        return true;
    }
    if (uIndex - 2 >= pxEntry->axLines.size())
        return false;
    unsigned int const uType = pxEntry->axLines[uIndex - 2]->m_uLineType;
    Tolva_CommandConsole::Printf(L"%d", uType == FOCUS_CONTAINER_INFO ? 4 : (uType == FOCUS_IDENTITY ? 1 : 0));
    return true;
}

namespace ZT_Actor_Tagging_System_FocusLocal
{
// The focus list box's shared conditions; the entry, or null.
static S::TargetFocusInfo const* ListBoxEntry(S const* pxSystem)
{
    // There must be a focus target, but the entry belongs to the tag being looked at, which is
    // stored separately. The target must also still exist in the world, as an entry can outlast
    // it.
    if (!pxSystem || pxSystem->GetFocusTargetGuid() == S::kuNoGuid)
        return nullptr;
    S::TargetFocusInfo const* const pxEntry = pxSystem->FindFocusInfo(pxSystem->GetLookedAtTagGuid());
    if (!pxEntry || !N::Get().FindTarget(pxSystem->GetLookedAtTagGuid()))
        return nullptr;
    return pxEntry;
}

// Line n - 2 of slot n, shown once n - 1 lines have been revealed; null
// otherwise.
static S::FocusInfoLine* RevealedLine(S const& rxSystem, S::TargetFocusInfo const& rxEntry, unsigned int uIndex)
{
    unsigned int const uRevealed = rxSystem.GetFocusInfoHandler().GetNumOfRevealedInfo(rxSystem.GetLookedAtTagGuid());
    // The test for slots below 2 has to come first, as the subtractions would wrap otherwise. With
    // one line revealed, slot 2 passes because 2 - 1 is not above 1, while slot 3 needs a second
    // one.
    if (uIndex < 2 || uIndex - 2 >= rxEntry.axLines.size() || uIndex - 1 > uRevealed)
        return nullptr;
    return rxEntry.axLines[uIndex - 2].get();
}
} // namespace ZT_Actor_Tagging_System_FocusLocal

bool ZT_Actor_Tagging_System::Cmd_PopulateTagInfo(unsigned int uIndex, bool bHelp, bool bQuery)
{
    if (bHelp || bQuery)
        return true;
    S const* const pxSystem = s_pxTaggingSystem;
    TargetFocusInfo const* const pxEntry = ListBoxEntry(pxSystem);
    if (!pxEntry)
        return false;
    unsigned int const uTarget = pxSystem->m_uLookedAtTagGuid;
    if (uIndex == 0)
    {
        PrintEntityTitle(uTarget);
        return true;
    }
    if (uIndex == 1)
    {
        // Rounds down to a tenth: 12.37 becomes 123.7, then 123, then 12.3. If the target has no
        // tag the slot prints nothing but still counts as handled.
        if (ZT_Tag const* const pxTag = ZT_Tag::FindFirst(uTarget))
            PrintDistanceFormat(std::floor(pxTag->GetDistance() * 10.0f) / 10.0f);
        return true;
    }
    FocusInfoLine* const pxLine = RevealedLine(*pxSystem, *pxEntry, uIndex);
    if (!pxLine)
        return false;
    // The call is virtual, so the line's class decides how it prints; the popup sound plays on the
    // first pass through here.
    pxLine->PrintInfo();
    return true;
}

bool ZT_Actor_Tagging_System::Cmd_PopulateTagInfoHeaders(unsigned int uIndex, bool bHelp, bool bQuery)
{
    if (bHelp || bQuery)
        return true;
    S const* const pxSystem = s_pxTaggingSystem;
    TargetFocusInfo const* const pxEntry = ListBoxEntry(pxSystem);
    if (!pxEntry)
        return false;
    if (uIndex == 1)
    {
        PrintText(GetFocusLineInfo(kuMenuPage, kuHeaderDistance));
        return true;
    }
    // The title slot has no header, yet it reports success, so an empty header is not taken for a
    // missing slot.
    if (uIndex == 0)
        return true;
    FocusInfoLine const* const pxLine = RevealedLine(*pxSystem, *pxEntry, uIndex);
    if (!pxLine)
        return false;
    // Printing a header does not touch the popup flag, so the sound is left to
    // Cmd_PopulateTagInfo, whichever of the two commands runs first.
    pxLine->PrintHeader();
    return true;
}
