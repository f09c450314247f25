/*
 * Checks ZT_Actor_Pickups by running its search and its use, give and pick-up calls against a
 * small world held in memory. FakeNeighbours is both that world and the record of what was done to
 * it: a test fills its public fields, runs a frame or a single call, then compares the recorded
 * prompts, moves, sounds and messages. The fixture joins one world, one settings object and one
 * search object, and the same search sees each change made to the world between frames. Timers,
 * the chosen crate and a pending request live on in the search from frame to frame, so a test that
 * needs a clean start builds another Pickups over the same world. Records pile up until a test
 * clears them, which is why many counts below are totals.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Pickups.h"

#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace zt_pickups_test
{
using Pickups = ZT_Actor_Pickups;
using Candidate = ZT_PickupCandidate;
using Crate = ZT_PickupCrate;

// Guids must stay clear of 999, which the fake uses for "none". kuWall matches no pickup, so a ray
// that ends on it counts as blocked.
constexpr unsigned int kuActor = 7, kuPlayerInfo = 70, kuWall = 5555;
// Keys into xHave and xMax. An item without an entry in xMax has a maximum of 0 and so cannot be
// collected; SetUp enters these four.
constexpr unsigned int kuRounds = 0xA1000001u, kuShells = 0xA1000002u, kuRifle = 0xA1000003u, kuMedkit = 0xA1000004u;

// One message as handed to Send. The payload is a copy, so it can be read after the sender's
// buffer is gone.
struct Sent
{
    unsigned int uTarget;
    unsigned short usID;
    std::vector<unsigned char> aucPayload;
    // Reads four bytes at a byte offset in the machine's own byte order. memcpy is used because
    // the offset need not be aligned. There is no range check: the payload must hold at least uAt
    // + 4 bytes, so U32(4) needs an 8-byte message.
    unsigned int U32(unsigned int uAt) const
    {
        unsigned int u;
        std::memcpy(&u, aucPayload.data() + uAt, 4);
        return u;
    }
};
// Serves prompts, info prompts and notices alike; for a notice uPrompt holds the notice's number.
// The equality operator lets whole vectors be compared, which also pins the order and the absence
// of extra entries.
struct Shown
{
    unsigned int uPrompt, uItem;
    bool operator==(Shown const& o) const { return uPrompt == o.uPrompt && uItem == o.uItem; }
};

// The world in reach of the actor and a record of what the search did.
class FakeNeighbours final : public ZT_Actor_Pickups_Neighbours
{
public:
    // Handed out by value on each GetFacts call, so a change made here is seen the next time the
    // search asks.
    Facts xFacts;
    // StartMove below records a move without touching the interact state. Crate tests therefore
    // write 10 here themselves to put the search in the middle of a crate use.
    unsigned int uInteractState = 0, uSnuffBox = 999;
    // A missing entry reads as 0.0, which is a released control.
    std::map<unsigned int, float> xControls, xActions;
    std::vector<Candidate> axPickups;
    std::vector<ZT_PickupTrap> axTraps;
    std::vector<ZT_PickupSnuffBox> axSnuffBoxes;
    // Counting rebuilds the list (new storage, same crates), as the client's
    // count brings it up to date with the world's crates.
    mutable std::vector<Crate> axCrates;
    // When set, a call to GetCrateCount invalidates each Crate pointer that GetCrate gave out
    // before it.
    bool bCountRebuilds = false;
    std::set<unsigned int> xBehindWall, xSnuffBoxesGone;
    // Stock and maximum by item hash. The stock may be set above the maximum on purpose, and the
    // quantity functions have to cope with that.
    std::map<unsigned int, unsigned int> xHave, xMax;
    // The key is the weapon slot and whether its alternate ammunition is meant.
    std::map<std::pair<unsigned int, bool>, unsigned int> xSlotAmmo;
    // With bSendFails set, Send answers false and records nothing, so a failed message does not
    // show up in the counts.
    bool bMoveStarts = true, bSendFails = false;

    // From here on the fields are mostly records, appended in call order.
    std::vector<Sent> axSent;
    std::vector<Shown> axPrompts, axInfo, axNotices;
    // axSounds takes both the sound hashes of PlaySound and the item hashes of PlayPickupSound, so
    // an expected value may be either.
    std::vector<unsigned int> axMoves, axSounds, axCollected, axTaken, axNearTraps, axDialogue, axCrateSearched, axGenerated;
    std::vector<float> afIndicators;
    std::vector<unsigned int> axIndicators, axFlags, axSearchStarts, axTrapStarts, axChecked;
    std::vector<ZT_PickupBody> axBodies;
    std::vector<ZT_PickupCorpse> axCorpses;
    unsigned int uAccessible = 999, uOffHandTrap = 0;
    // Runs parallel to axNearTraps: entry n is the body that trap n was found on, or 0 for a trap
    // that lies free.
    std::vector<unsigned int> axTrapBodies;
    // One marker position answers for whichever body is asked about.
    Tolva_Vector_3 xTrapMarker;
    std::map<unsigned int, unsigned int> xTrapItems;
    std::vector<unsigned int> axClearedFlags;
    unsigned int uInventoryShown = 0;
    unsigned int uBoobyTrapClears = 0, uFlagStatistics = 0, uAborts = 0, uEndInteractions = 0, uSnuffAborts = 0, uPouchDraws = 0;

    Facts GetFacts() const override { return xFacts; }
    unsigned int GetInteractState() const override { return uInteractState; }
    void SetInteractState(unsigned int u) override { uInteractState = u; }
    unsigned int GetSnuffBoxGuid() const override { return uSnuffBox; }
    void SetSnuffBoxGuid(unsigned int u) override { uSnuffBox = u; }
    float GetControlValue(unsigned int u) const override { return xControls.count(u) ? xControls.at(u) : 0.0f; }
    float GetActionValue(unsigned int u) const override { return xActions.count(u) ? xActions.at(u) : 0.0f; }

    // Stands in for the broad phase: the pickup's turned box is widened to an upright one and
    // visited if that overlaps. Hidden and excluded pickups are visited too, so leaving them out
    // is the search's job. Visits follow the order of laying, which decides between pickups at
    // equal distance.
    void QueryPickups(Tolva_Bounding_Box const& rxBox, PickupVisitor& rxVisitor) override
    {
        for (Candidate& rxPickup : axPickups)
        {
            Tolva_Bounding_Box xOwn;
            rxPickup.xBox.CalculateEnclosingAABB(xOwn);
            if (xOwn.Intersects(rxBox))
                rxVisitor.Visit(rxPickup);
        }
    }
    // The box is ignored here and for snuff boxes: each entry is visited however far away it lies.
    void QueryTraps(Tolva_Bounding_Box const&, TrapVisitor& rxVisitor) override
    {
        for (ZT_PickupTrap const& rxTrap : axTraps)
            rxVisitor.Visit(rxTrap);
    }
    void QuerySnuffBoxes(Tolva_Bounding_Box const&, SnuffBoxVisitor& rxVisitor) override
    {
        for (ZT_PickupSnuffBox const& rxBox : axSnuffBoxes)
            rxVisitor.Visit(rxBox);
    }
    unsigned int GetCrateCount() const override
    {
        if (bCountRebuilds)
        {
            // The copy is built while the old buffer is still alive, so the two cannot share an
            // address. After the swap the old buffer dies at the end of this block, and a pointer
            // taken before the count then refers to freed memory.
            std::vector<Crate> axRebuilt(axCrates.begin(), axCrates.end());
            axCrates.swap(axRebuilt);
        }
        return static_cast<unsigned int>(axCrates.size());
    }
    // An index past the end gives null. The pointer holds until the crate list is changed or
    // rebuilt.
    Crate* GetCrate(unsigned int u) override { return u < axCrates.size() ? &axCrates[u] : nullptr; }
    // The pickup lying 0.1 short of the ray's end, unless a wall is between.
    unsigned int FirstHit(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxEnd, unsigned int uIgnore) const override
    {
        // A line-of-sight ray that does not leave out the actor itself fails whichever test cast
        // it.
        EXPECT_EQ(uIgnore, xFacts.uGuid);
        for (Candidate const& rxPickup : axPickups)
        {
            // The ray is expected to run 0.1 past the pickup. The window from 0.09 to 0.11 absorbs
            // rounding and still tells neighbouring pickups apart, since the tests space them by
            // at least 0.1 and compare with the one aimed at.
            float const fToEnd = (rxEnd - rxPickup.xPosition).Magnitude();
            if (fToEnd > 0.09f && fToEnd < 0.11f && (rxPickup.xPosition - rxStart).Magnitude() > 0.0f)
                return xBehindWall.count(rxPickup.uGuid) ? kuWall : rxPickup.uGuid;
        }
        return 999;
    }

    // Strictly less: a stock of exactly the maximum, such as 60 rounds of 60, is refused.
    bool CanCollect(unsigned int uItem) const override { return Have(uItem) < Max(uItem); }
    // The stock is capped before the subtraction because the numbers are unsigned. With 25 held of
    // 20 this gives 20 - 20 = 0, where 20 - 25 would wrap to a huge quantity.
    unsigned int GetAddableQuantity(unsigned int uItem) const override { return Max(uItem) - std::min(Have(uItem), Max(uItem)); }
    unsigned int GetQuantity(unsigned int uItem) const override { return Have(uItem); }
    unsigned int GetMaximumQuantity(unsigned int uItem) const override { return Max(uItem); }
    // Gives as much as fits and answers how much that was. With 50 of 60 rounds held, an offer of
    // 30 gives 10, and the caller has to account for the other 20.
    unsigned int GiveItem(unsigned int uItem, unsigned int uQuantity) override
    {
        unsigned int const uGiven = std::min(uQuantity, GetAddableQuantity(uItem));
        xHave[uItem] += uGiven;
        return uGiven;
    }
    unsigned int GetSlotAmmo(unsigned int uSlot, bool bAlternate) const override
    {
        auto const it = xSlotAmmo.find({uSlot, bAlternate});
        return it == xSlotAmmo.end() ? 0 : it->second;
    }
    // Makes up an item hash that carries the category in its low digits, so a prompt shows which
    // category was asked for.
    unsigned int GetItemOfCategory(unsigned int uCategory) const override { return 0xCA700000u + uCategory; }

    void ActionPrompt(unsigned int uPrompt, unsigned int uValue) override { axPrompts.push_back({uPrompt, uValue}); }
    std::map<unsigned int, unsigned int> xItemSlots;
    std::vector<unsigned int> axCompared;
    unsigned int GetItemSlot(unsigned int uWeapon) const override { return xItemSlots.count(uWeapon) ? xItemSlots.at(uWeapon) : 0u; }
    void UpdatePickupComparison(Candidate const& rxPickup) override { axCompared.push_back(rxPickup.uGuid); }
    void InfoPrompt(unsigned int uPrompt, unsigned int uItem, int) override { axInfo.push_back({uPrompt, uItem}); }
    void PlayerFeedNotice(unsigned int uNotice, unsigned int uItem, int iValue) override
    {
        axNotices.push_back({uNotice, uItem});
        // A notice about nothing gained is a failure in itself, so the search must check what was
        // given before it announces it.
        EXPECT_GT(iValue, 0);
    }
    // Indicator and duration go into two vectors kept in step; the entries with the same index
    // belong together.
    void StartIndicatingMove(unsigned int uIndicator, unsigned int, float fSeconds) override
    {
        axIndicators.push_back(uIndicator);
        afIndicators.push_back(fSeconds);
    }
    unsigned int GetRagdolledCount() const override { return static_cast<unsigned int>(axBodies.size()); }
    // No range check, unlike GetCrate: the index must be below GetRagdolledCount.
    ZT_PickupBody const* GetRagdolled(unsigned int u) const override { return &axBodies[u]; }
    void CheckBody(unsigned int uBody) override
    {
        axChecked.push_back(uBody);
        // Each checked body replaces the one before, so after several checks the last one is the
        // accessible body.
        uAccessible = uBody;
    }
    unsigned int GetAccessibleBody() const override { return uAccessible; }
    void ClearAccessibleBody() override { uAccessible = 999; }
    ZT_PickupCorpse const* GetCorpse(unsigned int uBody) const override
    {
        for (ZT_PickupCorpse const& rxCorpse : axCorpses)
            if (rxCorpse.uGuid == uBody)
                return &rxCorpse;
        return nullptr;
    }
    bool CheckSearchCorpse(Tolva_Vector_3 const& rxDirection) override
    {
        // The direction must be flattened first and brought to length 1 afterwards. Done the other
        // way round, (0.6, -0.2, 0) would end up with a length of about 0.95 and fail the second
        // check.
        EXPECT_FLOAT_EQ(rxDirection.y, 0.0f);
        EXPECT_NEAR(rxDirection.Magnitude(), 1.0f, 1e-5f);
        return true;
    }
    unsigned int GetOffHandBoobyTrapType() const override { return uOffHandTrap; }
    void SetInteractionFlag(unsigned int uFlag) override { axFlags.push_back(uFlag); }
    void ClearInteractionFlag(unsigned int uFlag) override { axClearedFlags.push_back(uFlag); }
    // On a miss ruItem is left as it was, so a caller may read it only after a true answer.
    bool FindTrapItem(unsigned int uTrap, unsigned int& ruItem) const override
    {
        auto const it = xTrapItems.find(uTrap);
        if (it == xTrapItems.end())
            return false;
        ruItem = it->second;
        return true;
    }
    void DisplayInventoryInfo() override { ++uInventoryShown; }
    void StartCorpseSearch(unsigned int uBody) override { axSearchStarts.push_back(uBody); }
    void StartBoobyTrap(unsigned int uBody, unsigned int) override { axTrapStarts.push_back(uBody); }
    void PlaySound(unsigned int uSound) override { axSounds.push_back(uSound); }
    void PlayPickupSound(unsigned int uItem) override { axSounds.push_back(uItem); }
    void PlayCharacterDialogue(unsigned int uLine) override { axDialogue.push_back(uLine); }
    void FlagStatistics(bool) override { ++uFlagStatistics; }
    bool StartMove(unsigned int uMove, Tolva_Vector_3 const&, Tolva_Vector_3 const&) override
    {
        // The move is recorded before the answer is given, so axMoves lists attempts, including
        // those that do not start.
        axMoves.push_back(uMove);
        return bMoveStarts;
    }
    void AbortCurrentMove() override { ++uAborts; }
    void EndInteraction() override { ++uEndInteractions; }
    bool CheckSnuffBoxUse(ZT_PickupSnuffBox const&, Tolva_Vector_3&, Tolva_Vector_3&) override { return true; }
    bool StartSnuffBoxInteraction(unsigned int) override { return true; }
    bool SnuffBoxExists(unsigned int uBox) const override { return uBox != 999 && !xSnuffBoxesGone.count(uBox); }
    void AbortSnuffBoxInteraction(unsigned int) override { ++uSnuffAborts; }
    // Only records. The pickup stays in axPickups unhidden, so a later frame can come across it
    // again.
    void SetCollected(Candidate& rxPickup) override { axCollected.push_back(rxPickup.uGuid); }
    void MarkTaken(Candidate& rxPickup, unsigned int uOwner) override
    {
        // The owner of a taken flag is the player info's guid, not the guid of the actor that
        // walked over it.
        EXPECT_EQ(uOwner, xFacts.uPlayerInfoGuid);
        axTaken.push_back(rxPickup.uGuid);
    }
    // Marks the pouch as drawn but puts nothing in it. A test that wants contents writes them into
    // the pouch afterwards, and the mark keeps the search from drawing again.
    void DeterminePouchItems(Candidate& rxPickup) override
    {
        ++uPouchDraws;
        rxPickup.bPouchDetermined = true;
    }
    // Does not set bItemsGenerated; a test sets it by hand once it has seen the request.
    void GenerateCrateItems(Crate& rxCrate) override { axGenerated.push_back(rxCrate.uGuid); }
    bool Send(unsigned int uTarget, unsigned short usID, unsigned char const* puc, unsigned int uBytes) override
    {
        if (bSendFails)
            return false;
        // Copies uBytes bytes, so a message without a payload is kept as an empty vector.
        axSent.push_back({uTarget, usID, std::vector<unsigned char>(puc, puc + uBytes)});
        return true;
    }
    void HandleNearTrap(unsigned int uTrap, unsigned int uBody, bool bOnBody) override
    {
        axNearTraps.push_back(uTrap);
        axTrapBodies.push_back(bOnBody ? uBody : 0);
        // The flag and the guid have to agree: 999 exactly when the trap is not on a body.
        EXPECT_EQ(bOnBody, uBody != 999);
    }
    bool GetBoobyTrapMarker(unsigned int, Tolva_Vector_3& rxOut) const override
    {
        rxOut = xTrapMarker;
        return true;
    }
    void ClearBoobyTrapRequest() override { ++uBoobyTrapClears; }
    void SendCrateSearchedMsg(Crate& rxCrate) override { axCrateSearched.push_back(rxCrate.uGuid); }

    unsigned int Have(unsigned int u) const { return xHave.count(u) ? xHave.at(u) : 0; }
    unsigned int Max(unsigned int u) const { return xMax.count(u) ? xMax.at(u) : 0; }
    unsigned int CountSent(unsigned short usID) const
    {
        return static_cast<unsigned int>(std::count_if(axSent.begin(), axSent.end(), [usID](Sent const& s) { return s.usID == usID; }));
    }
    bool Prompted(unsigned int uPrompt) const
    {
        return std::any_of(axPrompts.begin(), axPrompts.end(), [uPrompt](Shown const& s) { return s.uPrompt == uPrompt; });
    }
};

class PickupsTest : public ::testing::Test
{
protected:
    FakeNeighbours xWorld;
    ZT_PickupSearch_Settings xSettings;
    // Must stay below xWorld and xSettings: members are built in the order of declaration, and
    // this one is given both.
    Pickups xPickups{xWorld, xSettings};

    void SetUp() override
    {
        xWorld.xFacts.uGuid = kuActor;
        // No player info by default. Several rules change once it is set, so tests that need it
        // put kuPlayerInfo here.
        xWorld.xFacts.uPlayerInfoGuid = 999;
        xWorld.xMax[kuRounds] = 60;
        xWorld.xMax[kuShells] = 20;
        xWorld.xMax[kuRifle] = 1;
        xWorld.xMax[kuMedkit] = 3;
    }
    // Blueprints are kept outside the fixture, so without this reset those added by one test would
    // still be there for the next.
    void TearDown() override { Tolva_Blueprint_System::Reset(); }

    // A pickup lying in front of the actor (in the search box), dz further on.
    Candidate& Lay(unsigned int uGuid, unsigned int uKind, float fX = 0.1f, float fZ = 0.3f)
    {
        Candidate xPickup;
        xPickup.uGuid = uGuid;
        xPickup.uKind = uKind;
        xPickup.uAmmoHash = kuRounds;
        // Kinds other than weapon and item get an item hash of 0; the ammunition hash is set for
        // each kind.
        xPickup.uItemHash = uKind == Candidate::kWeapon ? kuRifle : (uKind == Candidate::kItem ? kuMedkit : 0);
        xPickup.xPosition = Tolva_Vector_3(fX, -1.0f, fZ);
        xPickup.xBox.halfExtents = Tolva_AVector3(0.1f, 0.1f, 0.1f);
        xPickup.xBox.centre = Tolva_AVector3(xPickup.xPosition);
        xWorld.axPickups.push_back(xPickup);
        // The reference points into the vector, and the next Lay may move its storage. Finish with
        // one pickup before laying another, or go through xWorld.axPickups.
        return xWorld.axPickups.back();
    }
    Crate& Place(unsigned int uGuid, unsigned int uType)
    {
        Crate xCrate;
        xCrate.uGuid = uGuid;
        xCrate.uType = uType;
        // The position is fixed, so two crates placed by a test are equally near and only their
        // order tells them apart.
        xCrate.xPosition = Tolva_Vector_3(0.1f, -0.3f, 0.5f);
        xWorld.axCrates.push_back(xCrate);
        return xWorld.axCrates.back();
    }
    // The step also runs the search's timers down, so the length of a frame matters wherever a
    // delay is tested.
    void Frame(float fDt = 0.05f) { xPickups.UpdatePickups(fDt); }
};

// ---------------------------------------------------------------------
// Boxes

TEST_F(PickupsTest, BoxesStandOnTheFeetPlaneAndReadTheirBlueprints)
{
    // A quarter turn that sends the local x axis to world -z. A sideways offset that was not
    // turned with the actor would show up in x and fail the first check.
    Tolva_Matrix_3x3 const xTurned = Tolva_Matrix_3x3::FromColumns({0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    Tolva_OBB const xBox = xSettings.xPickup.Place({10.0f, 2.0f, 0.0f}, xTurned);
    EXPECT_FLOAT_EQ(xBox.centre.x, 10.0f);
    EXPECT_FLOAT_EQ(xBox.centre.y, 2.0f - 0.5f - 0.7f);   // offset -0.5, then half the 1.4 height up
    EXPECT_FLOAT_EQ(xBox.centre.z, -0.1f);                 // the 0.1 sideways offset, turned
    EXPECT_FLOAT_EQ(xBox.halfExtents.y, 0.7f);

    using tolva_testblueprints::Add;
    using tolva_testblueprints::Set;
    using S = ZT_PickupSearch_Settings;
    // Each blueprint sets just a few parameters, with values unlike the defaults. That shows both
    // that a value is read and that an absent one leaves its default alone.
    Tolva_Blueprint& rxPickup = Add(S::kuPlayerTuningType, 0xBE865827u);
    Set(rxPickup, S::kuWidthParam, 2.0f);
    Set(rxPickup, S::kuOffsetZParam, 0.25f);
    Set(rxPickup, S::kuLOSHeightParam, 0.75f);
    Tolva_Blueprint& rxSmallCorpse = Add(S::kuPlayerTuningType, 0x5FD7EE40u);
    Set(rxSmallCorpse, S::kuWidthParam, 0.9f);
    // This offset is expected in xCorpse, not in the small box. The corpse blueprint below sets no
    // x offset, so 0.4 is still there at the end.
    Set(rxSmallCorpse, S::kuOffsetXParam, 0.4f);
    Tolva_Blueprint& rxCorpse = Add(S::kuPlayerTuningType, 0x958033A0u);
    Set(rxCorpse, S::kuHeightParam, 0.6f);
    Set(rxCorpse, S::kuOffsetYParam, -0.1f);
    // This parameter supplies the height of the high priority body box, 0.8, while the ordinary
    // body box takes 0.6 from the same blueprint. Both boxes share the y offset of -0.1.
    Set(rxCorpse, 0x41D4AA90u, 0.8f);
    S xRead;
    xRead.ReadFromBlueprints();
    EXPECT_FLOAT_EQ(xRead.xPickup.fWidth, 2.0f);
    EXPECT_FLOAT_EQ(xRead.xPickup.fHeight, 1.4f);   // missing: the default stays
    EXPECT_FLOAT_EQ(xRead.xPickup.fOffsetZ, 0.25f);
    EXPECT_FLOAT_EQ(xRead.fLOSTestHeightOffset, 0.75f);
    EXPECT_FLOAT_EQ(xRead.xCorpseSmall.fWidth, 0.9f);
    EXPECT_FLOAT_EQ(xRead.xCorpse.fOffsetX, 0.4f);   // the small box writes the corpse box's offsets
    EXPECT_FLOAT_EQ(xRead.xBody.fHeight, 0.6f);
    EXPECT_FLOAT_EQ(xRead.xHighPriorityBody.fHeight, 0.8f);
    EXPECT_FLOAT_EQ(xRead.xHighPriorityBody.fOffsetY, -0.1f);   // the body box's offsets
    EXPECT_FLOAT_EQ(xRead.xAmmoCrate.fWidth, 0.3f);
}

// ---------------------------------------------------------------------
// The search

TEST_F(PickupsTest, AutomaticPickupsAreTakenWhileAimingButNoPromptShows)
{
    Lay(100, Candidate::kAmmo);
    // The manual flag makes this weapon wait for a control and a prompt, while the ammunition
    // beside it is taken by itself.
    Lay(101, Candidate::kWeapon, 0.1f, 0.4f).usFlags = Candidate::kusFlagManual;
    for (unsigned int uAiming : {2u, 3u})
    {
        xWorld.xFacts.uAimingState = uAiming;
        Frame(0.2f);
        EXPECT_FALSE(xWorld.Prompted(Pickups::kuPromptWeapon)) << uAiming;
    }
    // One collection over both aiming frames, although the fake leaves the ammunition in the list.
    ASSERT_EQ(xWorld.axCollected, std::vector<unsigned int>{100});
    ASSERT_EQ(xWorld.CountSent(Pickups::kusMsgPickup), 1u);
    EXPECT_EQ(xWorld.axSent[0].uTarget, kuActor);
    EXPECT_EQ(xWorld.axSent[0].U32(0), 100u);
    EXPECT_EQ(xWorld.uBoobyTrapClears, 0u);   // stopped before the final step
    xWorld.xFacts.uAimingState = 0;
    Frame(0.2f);
    EXPECT_TRUE(xWorld.Prompted(Pickups::kuPromptWeapon));
    EXPECT_EQ(xPickups.GetBestPickup(), 101u);
}

// A lying weapon offered by hand shows its prompt; the comparison with the
// held one is brought up to date too, but not behind the pause menu nor for
// a weapon of slot 3 or above.
TEST_F(PickupsTest, AnOfferedWeaponIsComparedUnlessPausedOrOfAHighSlot)
{
    struct Case
    {
        bool bPauseMenuOpen;
        unsigned int uSlot;
        bool bCompared;
    };
    // Slot 2 and slot 3 sit on either side of the limit. The paused case uses slot 0, so only the
    // menu can be what stops the comparison.
    for (Case const& rxCase : {Case{false, 0, true}, Case{false, 2, true}, Case{true, 0, false}, Case{false, 3, false}})
    {
        SCOPED_TRACE(testing::Message() << "paused " << rxCase.bPauseMenuOpen << " slot " << rxCase.uSlot);
        xWorld.axPickups.clear();
        xWorld.axPrompts.clear();
        xWorld.axCompared.clear();
        xWorld.xFacts.bPauseMenuOpen = rxCase.bPauseMenuOpen;
        Candidate& rxWeapon = Lay(101, Candidate::kWeapon);
        rxWeapon.usFlags = Candidate::kusFlagManual;
        xWorld.xItemSlots[rxWeapon.uItemHash] = rxCase.uSlot;
        // A fresh search per case, so that no timer or choice carries over from the case before.
        Pickups xFresh(xWorld, xSettings);
        EXPECT_FALSE(xFresh.Pickup(rxWeapon, false));
        // The prompt is expected in each case, which keeps it apart from the comparison that two
        // of the cases suppress.
        EXPECT_TRUE(xWorld.Prompted(Pickups::kuPromptWeapon));
        EXPECT_EQ(xWorld.axCompared, rxCase.bCompared ? std::vector<unsigned int>{101} : std::vector<unsigned int>{});
    }
}

// Places a trap exactly where a weapon lies, then moves it slightly nearer. At equal distance the
// weapon keeps its prompt, yet the trap is still remembered as the best trap.
TEST_F(PickupsTest, ATrapWinsOnlyWhenStrictlyNearer)
{
    Lay(101, Candidate::kWeapon).usFlags = Candidate::kusFlagManual;
    ZT_PickupTrap xTrap;
    xTrap.uGuid = 300;
    xTrap.xPosition = xWorld.axPickups[0].xPosition;
    xWorld.axTraps.push_back(xTrap);
    Frame();
    EXPECT_TRUE(xWorld.Prompted(Pickups::kuPromptWeapon));
    EXPECT_TRUE(xWorld.axNearTraps.empty());
    EXPECT_EQ(xPickups.GetBestTrap(), 300u);

    xWorld.axPrompts.clear();
    // Measured from a box centre at height -1.2 and z 0, the weapon is about 0.36 away and the
    // moved trap about 0.32.
    xWorld.axTraps[0].xPosition.z -= 0.05f;   // the search box's centre lies nearer the actor
    Frame();
    EXPECT_FALSE(xWorld.Prompted(Pickups::kuPromptWeapon));
    EXPECT_EQ(xWorld.axNearTraps, std::vector<unsigned int>{300});
}

// The box is centred 0.1 to the side, so x = 0.0 and x = 0.2 are both 0.1 off its middle. With the
// distances equal, the pickup visited first stays the best.
TEST_F(PickupsTest, CandidatesKeepTheFirstOfEqualDistanceAndSkipWhatTheSearchMayNotOffer)
{
    Lay(101, Candidate::kWeapon, 0.0f).usFlags = Candidate::kusFlagManual;
    Lay(102, Candidate::kWeapon, 0.2f).usFlags = Candidate::kusFlagManual;   // as far from the centre
    Lay(103, Candidate::kWeapon, 0.1f, 5.0f).usFlags = Candidate::kusFlagManual;   // out of the box
    Frame();
    EXPECT_EQ(xPickups.GetBestPickup(), 101u);

    // Hidden and excluded pickups are never looked at; one behind a wall
    // stays a candidate but shows nothing.
    xWorld.axPickups[0].bHidden = true;
    xWorld.axPickups[1].usFlags |= Candidate::kusFlagExcluded;
    Frame();
    // Pickup 101 is hidden, 102 excluded and 103 out of reach, so nobody is left and the answer is
    // 999.
    EXPECT_EQ(xPickups.GetBestPickup(), 999u);
    xWorld.axPickups[0].bHidden = false;
    xWorld.xBehindWall.insert(101);
    xWorld.axPrompts.clear();
    Frame();
    // The blocked pickup is still the best one. The wall test comes after the choice and withholds
    // the prompt instead of moving on to another candidate.
    EXPECT_EQ(xPickups.GetBestPickup(), 101u);
    EXPECT_TRUE(xWorld.axPrompts.empty());
}

// The same pickup is offered while the player info guid is 999 and dropped as soon as there is a
// real one, so that guid alone makes the difference.
TEST_F(PickupsTest, AmmunitionIsNeverACandidateForAPlayerWithPlayerInfo)
{
    Lay(100, Candidate::kAmmo).usFlags = Candidate::kusFlagManual;
    Frame();
    EXPECT_EQ(xPickups.GetBestPickup(), 100u);
    EXPECT_TRUE(xWorld.Prompted(Pickups::kuPromptAmmo));
    xWorld.xFacts.uPlayerInfoGuid = kuPlayerInfo;
    Frame();
    EXPECT_EQ(xPickups.GetBestPickup(), 999u);
}

// Uses the count of ClearBoobyTrapRequest as a sign that the final step ran. An actor without
// health still reaches it, but a missing input handler or a team swap ends the frame before it.
TEST_F(PickupsTest, TheGateAndTheStopsLeaveOnlyTheFinalStep)
{
    Lay(100, Candidate::kAmmo);
    xWorld.xFacts.fHealth = 0.0f;
    Frame();
    EXPECT_TRUE(xWorld.axCollected.empty());
    EXPECT_EQ(xWorld.uBoobyTrapClears, 1u);
    xWorld.xFacts.fHealth = 100.0f;
    xWorld.xFacts.bInputHandler = false;
    Frame();
    EXPECT_EQ(xWorld.uBoobyTrapClears, 1u);   // nothing at all without an input handler
    xWorld.xFacts.bInputHandler = true;
    xWorld.xFacts.bSwappingTeam = true;
    Frame();
    EXPECT_EQ(xWorld.uBoobyTrapClears, 1u);
    // The timer starts at 0 and loses 0.05 in each of the first two frames. So time runs on
    // without health and without an input handler, but stands still during a team swap.
    EXPECT_FLOAT_EQ(xPickups.GetPickupDelayTimer(), -0.1f);   // the swapping frame counted nothing
    xWorld.xFacts.bSwappingTeam = false;
    xWorld.xFacts.bCarryingBody = true;   // no can-pick-up bit: the search still collects
    Frame();
    EXPECT_EQ(xWorld.axCollected, std::vector<unsigned int>{100});
    EXPECT_FALSE(xPickups.CanPickUp());
}

// ---------------------------------------------------------------------
// Pickup by kind

TEST_F(PickupsTest, AmmunitionOnAFullStockIsRefusedWithOnePromptPerPeriod)
{
    Candidate& rxAmmo = Lay(100, Candidate::kAmmo);
    xWorld.xHave[kuRounds] = 60;
    // True means the pickup was dealt with, not that it was taken: here it is refused because 60
    // of 60 rounds are held.
    EXPECT_TRUE(xPickups.Pickup(rxAmmo, true));
    EXPECT_TRUE(xPickups.Pickup(rxAmmo, true));
    ASSERT_EQ(xWorld.axInfo.size(), 1u);
    EXPECT_EQ(xWorld.axInfo[0], (Shown{Pickups::kuPromptAmmoFull, kuRounds}));
    // The first refusal starts this period of 0.1 s. No time passes between the two calls, so the
    // second one finds it still running and stays silent.
    EXPECT_FLOAT_EQ(xPickups.GetFullNotificationTimer(), 0.1f);
    EXPECT_TRUE(xWorld.axCollected.empty());

    // With room it is taken, and the delay then refuses the next one.
    xWorld.xHave[kuRounds] = 10;
    // Longer than the notification period of 0.1 s, and with 10 of 60 rounds held there is room
    // again.
    Frame(0.2f);
    EXPECT_EQ(xWorld.axCollected, std::vector<unsigned int>{100});
    Candidate& rxMore = Lay(104, Candidate::kAmmo, 0.1f, 0.5f);
    // There is still room for rounds, so only the delay started by the pick-up just before can be
    // what refuses this one. The answer is true all the same.
    EXPECT_TRUE(xPickups.Pickup(rxMore, true));
    EXPECT_EQ(xWorld.axCollected.size(), 1u);
}

// Lays one pickup per row and checks answer, collection and prompt together. Collectibles and
// level items react to kuControlPickup, whereas items and ammunition with the manual flag react to
// kuControlPickupSwap. An item without that flag is taken with no control held. Crates, dog tags
// and the unlisted kind 12 do nothing.
TEST_F(PickupsTest, KindsDecideAsTheirRulesSay)
{
    struct Case
    {
        unsigned int uKind;
        unsigned short usFlags;
        unsigned int uControl;   // held, 0 none
        bool bAnswer, bCollected;
        unsigned int uPrompt;    // 0 none
    } const axCases[] = {
        {Candidate::kCollectible, 0, 0, false, false, Pickups::kuPromptCollectible},
        {Candidate::kCollectible, 0, Pickups::kuControlPickup, true, true, 0},
        {Candidate::kLevelItem, 0, Pickups::kuControlPickup, true, true, 0},
        {Candidate::kItem, 0, 0, true, true, 0},
        {Candidate::kItem, Candidate::kusFlagManual, 0, false, false, 0},
        {Candidate::kItem, Candidate::kusFlagManual, Pickups::kuControlPickupSwap, true, true, 0},
        {Candidate::kAmmo, Candidate::kusFlagManual, 0, false, false, Pickups::kuPromptAmmo},
        {Candidate::kAmmo, Candidate::kusFlagManual, Pickups::kuControlPickupSwap, true, true, 0},
        {Candidate::kCrate, 0, 0, false, false, 0},
        {Candidate::kDogTag, 0, 0, false, false, 0},
        {12, 0, 0, false, false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << rxCase.uKind << " flags " << rxCase.usFlags << " control " << rxCase.uControl);
        xWorld.axPickups.clear();
        xWorld.axCollected.clear();
        xWorld.axPrompts.clear();
        xWorld.xControls.clear();
        if (rxCase.uControl)
            xWorld.xControls[rxCase.uControl] = 1.0f;
        // Needed because a row that collects starts the pickup delay, which would otherwise refuse
        // the rows after it.
        Pickups xFresh(xWorld, xSettings);
        Candidate& rxPickup = Lay(100, rxCase.uKind);
        rxPickup.usFlags = rxCase.usFlags;
        EXPECT_EQ(xFresh.Pickup(rxPickup, false), rxCase.bAnswer);
        EXPECT_EQ(xWorld.axCollected.size(), rxCase.bCollected ? 1u : 0u);
        EXPECT_EQ(xWorld.Prompted(rxCase.uPrompt), rxCase.uPrompt != 0);
    }
}

// No medkit is held out of 3, so the stock cannot be the reason for the refusal. The busy hand
// refuses without a prompt, unlike a full stock.
TEST_F(PickupsTest, AnItemWhileTheOffHandIsBusyIsRefused)
{
    Candidate& rxItem = Lay(100, Candidate::kItem);
    xWorld.xFacts.uOffHandState = 2;
    EXPECT_TRUE(xPickups.Pickup(rxItem, true));
    EXPECT_TRUE(xWorld.axCollected.empty());
    EXPECT_TRUE(xWorld.axInfo.empty());
}

// Walks one actor of team 1 through three flags: its own away from base, its own at base, and one
// of team 2. The team number starts at bit 6 of the flags, so 1u << 6 is team 1 and 2u << 6 is
// team 2.
TEST_F(PickupsTest, FlagsAreReturnedCapturedOrTaken)
{
    xWorld.xFacts.uPlayerInfoGuid = kuPlayerInfo;
    xWorld.xFacts.uTeam = 1;
    xWorld.xFacts.bFlagBasedMode = true;
    Candidate& rxOwn = Lay(100, Candidate::kFlag);
    rxOwn.usFlags = static_cast<unsigned short>(1u << 6);   // team 1, away from its base
    EXPECT_TRUE(xPickups.Pickup(rxOwn, true));
    // Bringing back the own flag marks it as taken for the player info but does not collect it;
    // the pickup message is sent nevertheless.
    EXPECT_EQ(xWorld.axTaken, std::vector<unsigned int>{100});
    EXPECT_TRUE(xWorld.axCollected.empty());
    EXPECT_EQ(rxOwn.uOwnerGuid, kuPlayerInfo);
    EXPECT_EQ(xWorld.CountSent(Pickups::kusMsgPickup), 1u);

    // A new search, so that no delay from the first flag stands in the way of the second.
    Pickups xLater(xWorld, xSettings);
    Candidate& rxAtBase = Lay(101, Candidate::kFlag, 0.1f, 0.4f);
    rxAtBase.usFlags = static_cast<unsigned short>((1u << 6) | Candidate::kusFlagAtBase);
    EXPECT_FALSE(xLater.Pickup(rxAtBase, true));   // nothing to capture
    xWorld.xFacts.bCarryingFlag = true;
    EXPECT_TRUE(xLater.Pickup(rxAtBase, true));
    EXPECT_EQ(xWorld.axCollected, std::vector<unsigned int>{101});
    // Byte 4 follows the four bytes of the pickup's guid and tells whether the actor carried a
    // flag at that moment.
    EXPECT_EQ(xWorld.axSent.back().aucPayload[4], 1u);   // carrying a flag

    Pickups xEnemy(xWorld, xSettings);
    xWorld.xFacts.bCarryingFlag = false;
    Candidate& rxEnemy = Lay(102, Candidate::kFlag, 0.1f, 0.5f);
    rxEnemy.usFlags = static_cast<unsigned short>(2u << 6);
    EXPECT_TRUE(xEnemy.Pickup(rxEnemy, true));
    // One in total over all three flags: neither the return nor the capture adds to it.
    EXPECT_EQ(xWorld.uFlagStatistics, 1u);
    EXPECT_EQ(xWorld.axCollected.back(), 102u);
}

// Separates an empty pouch from a full stock. With nothing in the pouch the answer is false and
// the notification period does not start; with contents that do not fit, the answer is true and a
// prompt is shown for each.
TEST_F(PickupsTest, ASupplyPouchWithNothingInItIsNeitherTakenNorRefused)
{
    Candidate& rxPouch = Lay(100, Candidate::kSupplyPouch);
    EXPECT_FALSE(xPickups.Pickup(rxPouch, true));
    EXPECT_EQ(xWorld.uPouchDraws, 1u);
    EXPECT_FLOAT_EQ(xPickups.GetFullNotificationTimer(), 0.0f);
    EXPECT_FALSE(xPickups.Pickup(rxPouch, true));
    EXPECT_EQ(xWorld.uPouchDraws, 1u);   // drawn once

    // Filled by hand, which works because the pouch is already marked as drawn and will not be
    // drawn again.
    rxPouch.auPouchItems[0] = kuShells;
    rxPouch.auPouchItems[1] = kuMedkit;
    rxPouch.uPouchItemCount = 2;
    // Both stocks are at their maximum, 20 shells and 3 medkits, so each of the two items brings
    // its own full prompt within a single pick-up.
    xWorld.xHave[kuShells] = 20;
    xWorld.xHave[kuMedkit] = 3;
    EXPECT_TRUE(xPickups.Pickup(rxPouch, true));
    EXPECT_EQ(xWorld.axInfo.size(), 2u);
    EXPECT_TRUE(xWorld.axCollected.empty());
    rxPouch.uPouchItemCount = 200;   // a count past the list reads only the list
    // One medkit of 3 leaves room. A single item that fits is enough for the whole pouch to be
    // collected, even though the shells are still full.
    xWorld.xHave[kuMedkit] = 1;
    EXPECT_TRUE(xPickups.Pickup(rxPouch, true));
    EXPECT_EQ(xWorld.axCollected, std::vector<unsigned int>{100});
}

// Takes ammunition out of a weapon that cannot itself be carried. With 50 of 60 rounds held, 10 of
// its 30 are given and 20 stay in the pickup, which remains where it is.
TEST_F(PickupsTest, AWeaponGivesItsAmmunitionFirstAndKeepsTheRest)
{
    Candidate& rxWeapon = Lay(100, Candidate::kWeapon);
    rxWeapon.bHasActiveType = true;
    rxWeapon.uQuantity = 30;
    rxWeapon.uSoundHash = 0x50u;
    xWorld.xHave[kuRounds] = 50;
    xWorld.xHave[kuRifle] = 1;   // the weapon itself cannot be taken
    EXPECT_TRUE(xPickups.Pickup(rxWeapon, true));
    EXPECT_EQ(xWorld.Have(kuRounds), 60u);
    EXPECT_EQ(rxWeapon.uQuantity, 20u);
    ASSERT_EQ(xWorld.CountSent(Pickups::kusMsgQuantityChange), 1u);
    // Goes to the pickup rather than the actor, with the remaining quantity at byte 4 of its 8
    // bytes.
    EXPECT_EQ(xWorld.axSent[0].uTarget, 100u);
    EXPECT_EQ(xWorld.axSent[0].aucPayload.size(), 8u);
    EXPECT_EQ(xWorld.axSent[0].U32(4), 20u);
    EXPECT_EQ(xWorld.axNotices[0], (Shown{Pickups::kuNoticeGiven, kuRounds}));
    EXPECT_EQ(xWorld.axSounds, std::vector<unsigned int>{0x50u});
    // The rifle is at its maximum of 1, so after the ammunition the weapon itself is refused with
    // a prompt of its own.
    EXPECT_EQ(xWorld.axInfo[0], (Shown{Pickups::kuPromptItemFull, kuRifle}));
    EXPECT_TRUE(xWorld.axCollected.empty());
}

// The first six rows have game mode 3 and a player info, and there the player slot decides what is
// allowed. The last two lift one condition each, mode 2 in one and no player info in the other,
// and with either gone both answers are true.
TEST_F(PickupsTest, RoleLimitsHoldOnlyInTheOverwatchGameWithPlayerInfo)
{
    struct Case
    {
        unsigned int uMode, uPlayerInfo, uSlot, uAmmo, uCategory;
        bool bAmmo, bCategory;
    } const axCases[] = {
        {3, kuPlayerInfo, 1, 0x83460D9Bu, 2, true, false},  {3, kuPlayerInfo, 0, 0x83460D9Bu, 2, false, true},
        {3, kuPlayerInfo, 0, 0x05DC9875u, 3, true, false},  {3, kuPlayerInfo, 1, 0x7398D996u, 9, false, true},
        {3, kuPlayerInfo, 1, kuRounds, 4, true, true},      {3, kuPlayerInfo, 0, kuRounds, 5, true, false},
        {2, kuPlayerInfo, 0, 0x83460D9Bu, 3, true, true},   {3, 999, 0, 0x83460D9Bu, 3, true, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << rxCase.uMode << " slot " << rxCase.uSlot << " category " << rxCase.uCategory);
        xWorld.xFacts.uGameMode = rxCase.uMode;
        xWorld.xFacts.uPlayerInfoGuid = rxCase.uPlayerInfo;
        xWorld.xFacts.uPlayerSlot = rxCase.uSlot;
        EXPECT_EQ(xPickups.AmmoTypeValidForRole(rxCase.uAmmo), rxCase.bAmmo);
        EXPECT_EQ(xPickups.ItemCategoryValidForRole(rxCase.uCategory), rxCase.bCategory);
    }
}

// ---------------------------------------------------------------------
// Crates

TEST_F(PickupsTest, AnInfiniteCrateTopsUpWhatIsNotExcluded)
{
    Crate& rxCrate = Place(400, Crate::kuInfinite);
    // Shells are excluded, so being short of them, 2 of 20, must not make the crate usable or be
    // topped up.
    rxCrate.auExcludedAmmo[0] = kuShells;
    rxCrate.fUseDuration = 0.5f;
    rxCrate.uRestockedSound = 0x11u;
    rxCrate.uNothingGivenSound = 0x12u;
    xWorld.xSlotAmmo[{0, false}] = kuShells;
    xWorld.xSlotAmmo[{0, true}] = kuRounds;
    xWorld.xHave[kuShells] = 2;
    xWorld.xHave[kuRounds] = 60;
    // The rounds are at 60 of 60 and the shells do not count, which leaves nothing the crate could
    // give.
    EXPECT_FALSE(xPickups.CanUseInfiniteAmmoCrate(&rxCrate));   // the alternate is full
    EXPECT_FALSE(xPickups.CanUseInfiniteAmmoCrate(nullptr));
    xWorld.xHave[kuRounds] = 15;
    EXPECT_TRUE(xPickups.CanUseInfiniteAmmoCrate(&rxCrate));

    xWorld.xActions[Pickups::kuActionSearch] = 0.0f;
    Frame();
    EXPECT_EQ(xWorld.axPrompts, std::vector<Shown>{(Shown{Pickups::kuPromptAmmo, 0xCA700000u})});
    xWorld.xActions[Pickups::kuActionSearch] = 1.0f;
    Frame();
    EXPECT_EQ(xWorld.axMoves, std::vector<unsigned int>{Pickups::kuMoveUseCrate});
    EXPECT_EQ(xPickups.GetCrateGuid(), 400u);

    // Puts the actor into the crate use by hand, since the fake's StartMove leaves the state
    // alone.
    xWorld.uInteractState = 10;
    // Exactly the use duration of 0.5, which is not yet enough. The next step brings the time to
    // 0.6 and completes the use.
    xPickups.UpdateCrateUse(0.5f);
    EXPECT_EQ(xWorld.uEndInteractions, 0u);   // the use time must pass its duration
    xPickups.UpdateCrateUse(0.1f);
    EXPECT_EQ(xWorld.Have(kuRounds), 60u);
    EXPECT_EQ(xWorld.Have(kuShells), 2u);
    EXPECT_EQ(xWorld.uEndInteractions, 1u);
    ASSERT_EQ(xWorld.CountSent(Pickups::kusMsgSearchedAmmoCrate), 1u);
    EXPECT_EQ(xWorld.axSent.back().uTarget, kuActor);
    EXPECT_EQ(xWorld.axSent.back().U32(0), 400u);
    EXPECT_EQ(xWorld.axSounds, std::vector<unsigned int>{0x11u});

    // Nothing left to give: the full prompt and the nothing-given sound.
    xPickups.UpdateCrateUse(0.1f);
    EXPECT_EQ(xWorld.axInfo.back(), (Shown{Pickups::kuPromptAmmoFull, kuRounds}));
    EXPECT_EQ(xWorld.axSounds.back(), 0x12u);
}

// Guards the unsigned arithmetic around a lowered maximum: 25 shells of 20 must count as no room.
// The stock is not cut back to 20 either, and the refusal shows one info prompt.
TEST_F(PickupsTest, GivingFromAnInfiniteCrateTreatsAStockAboveItsMaximumAsFull)
{
    xWorld.xHave[kuShells] = 25;   // the maximum was lowered to 20
    EXPECT_FALSE(xPickups.GiveAmmoFromInfiniteCrate(kuShells));
    EXPECT_EQ(xWorld.Have(kuShells), 25u);
    EXPECT_EQ(xWorld.axInfo.size(), 1u);
}

// The trap pick-up move's moment: one item of the trap's kind, or the
// not-taken prompt; the trap is destroyed only once its item was given.
TEST_F(PickupsTest, APickedUpTrapGivesOneOfItsItemThenGoes)
{
    constexpr unsigned int kuMine = 0xA1000005u, kuTrap = 610;
    struct Case
    {
        char const* szName;
        unsigned int uTrap;
        bool bMaster;
        unsigned int uHave;
        bool bGiven, bPrompted, bFlagCleared;
    };
    Case const axCases[] = {
        {"taken", kuTrap, true, 0, true, false, true},
        {"a full stock", kuTrap, true, 2, false, true, true},
        {"not the master inventory", kuTrap, false, 0, false, true, true},
        {"no such trap", 611, true, 0, false, false, false},
        {"no trap being defused", 999, true, 0, false, false, false},
    };
    // Each case gets a world and a search of its own. The fixture's SetUp does not reach this
    // world, so the maximum for kuMine has to be entered here.
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        FakeNeighbours xOwn;
        Pickups xOwnPickups{xOwn, xSettings};
        xOwn.xFacts.bInventoryMaster = rxCase.bMaster;
        xOwn.xTrapItems[kuTrap] = kuMine;
        xOwn.xMax[kuMine] = 2;
        xOwn.xHave[kuMine] = rxCase.uHave;
        EXPECT_EQ(rxCase.bGiven, xOwnPickups.OnTrapPickedUp(rxCase.uTrap));
        EXPECT_EQ(rxCase.uHave + (rxCase.bGiven ? 1u : 0u), xOwn.Have(kuMine));
        // The interaction flag is cleared after a refusal as well as after a gift. It stays
        // untouched when no item was found for the trap.
        EXPECT_EQ(rxCase.bFlagCleared ? std::vector<unsigned int>{Pickups::kuInteractTrapPickUp} : std::vector<unsigned int>{},
                  xOwn.axClearedFlags);
        EXPECT_EQ((rxCase.bPrompted ? std::vector<Shown>{Shown{Pickups::kuPromptTrapNotTaken, 0}} : std::vector<Shown>{}), xOwn.axInfo);
        EXPECT_EQ((rxCase.bGiven ? std::vector<Shown>{Shown{Pickups::kuNoticeGiven, kuMine}} : std::vector<Shown>{}), xOwn.axNotices);
        EXPECT_EQ(rxCase.bGiven ? 1u : 0u, xOwn.uInventoryShown);
        // Only a trap that was really taken starts the pickup delay.
        EXPECT_EQ(rxCase.bGiven ? Pickups::kfPickupDelay : 0.0f, xOwnPickups.GetPickupDelayTimer());
        // The destroy message is the single message sent, and only after a gift, so a trap whose
        // item was refused is not lost.
        ASSERT_EQ(rxCase.bGiven ? 1u : 0u, xOwn.axSent.size());
        if (rxCase.bGiven)
        {
            EXPECT_EQ(kuTrap, xOwn.axSent[0].uTarget);
            EXPECT_EQ(Pickups::kusMsgDestroy, xOwn.axSent[0].usID);
            EXPECT_TRUE(xOwn.axSent[0].aucPayload.empty());
        }
    }
}

// Follows one search of 2 s from prompt to end. Progress begins after the start delay and takes
// 0.25, 0.75, 1.0, 1.125 and 2.125. The shells come at 0.75, having a threshold of 0.5, the
// collectible at 1.0 and the medkit at 1.125.
TEST_F(PickupsTest, ASearchableCrateRevealsItsItemsOverTheSearchAndThenOffersNothing)
{
    Crate& rxCrate = Place(400, Crate::kuSearchable);
    rxCrate.fSearchDuration = 2.0f;
    rxCrate.fStartDelay = 0.2f;
    rxCrate.xSearch.fRevealThreshold = 1.0f;
    rxCrate.xSearch.iCollectibleId = 12;
    rxCrate.xSearch.uCollectibleType = 3;
    rxCrate.xSearch.axItems[0] = {kuShells, 0.5f, 4, 0};
    // A threshold of -1 makes the item wait for the crate's own fRevealThreshold of 1.0, and it is
    // revealed only once progress is strictly past that.
    rxCrate.xSearch.axItems[1] = {kuMedkit, -1.0f, 1, 0};
    Frame();
    EXPECT_TRUE(xWorld.Prompted(Pickups::kuPromptSearchCrate));
    xWorld.xActions[Pickups::kuActionSearch] = 1.0f;
    Frame();
    EXPECT_EQ(xWorld.axMoves, std::vector<unsigned int>{Pickups::kuMoveSearchCrate});
    ASSERT_EQ(xWorld.CountSent(Pickups::kusMsgCrateSearchStart), 1u);
    EXPECT_EQ(xWorld.axSent.back().uTarget, 400u);
    EXPECT_EQ(xWorld.axSent.back().U32(0), kuActor);
    EXPECT_TRUE(xPickups.IsRequestPending());
    EXPECT_EQ(xWorld.afIndicators, std::vector<float>{2.0f});
    EXPECT_EQ(xWorld.axIndicators, std::vector<unsigned int>{Pickups::kuCrateIndicator});

    xWorld.uInteractState = 10;
    // This step only asks for the items. Its 0.1 s does not count towards the start delay, or the
    // next step of 0.125 would already have passed 0.2.
    xPickups.UpdateCrateUse(0.1f);
    EXPECT_EQ(xWorld.axGenerated, std::vector<unsigned int>{400});
    xWorld.axCrates[0].xSearch.bItemsGenerated = true;
    auto const Step = [&](float fDt) { xPickups.UpdateCrateUse(fDt); };
    // The steps are sums of powers of two, which floats hold exactly. Progress therefore lands on
    // 1.0 itself, and the checks at that limit do not hang on rounding.
    Step(0.125f);   // within the start delay
    EXPECT_FLOAT_EQ(xWorld.axCrates[0].xSearch.fProgress, 0.0f);
    Step(0.25f);
    // Once the delay of 0.2 is over, the step counts in full: the whole 0.25 is added, not just
    // the part beyond the delay.
    EXPECT_FLOAT_EQ(xWorld.axCrates[0].xSearch.fProgress, 0.25f);
    Step(0.5f);   // progress 0.75: the 0.5 item
    EXPECT_EQ(xWorld.Have(kuShells), 4u);
    // A revealed item is cleared from its place, so a later step cannot give it again.
    EXPECT_EQ(xWorld.axCrates[0].xSearch.axItems[0].uItemHash, 0u);
    EXPECT_EQ(xWorld.Have(kuMedkit), 0u);
    Step(0.25f);   // progress 1.0: the collectible, the -1 item not yet (strictly past)
    EXPECT_EQ(xWorld.CountSent(Pickups::kusMsgPickUpCollectible), 1u);
    EXPECT_EQ(xWorld.axCrates[0].xSearch.iCollectibleId, -1);
    EXPECT_EQ(xWorld.Have(kuMedkit), 0u);
    Step(0.125f);
    EXPECT_EQ(xWorld.Have(kuMedkit), 1u);
    // One message each for the shells, the collectible and the medkit.
    EXPECT_EQ(xWorld.CountSent(Pickups::kusMsgCrateDiscover), 3u);
    Step(1.0f);   // past the duration
    EXPECT_TRUE(xWorld.axCrates[0].xSearch.bSearched);
    EXPECT_EQ(xWorld.uInteractState, 0u);
    EXPECT_EQ(xWorld.axCrateSearched, std::vector<unsigned int>{400});
    EXPECT_EQ(xWorld.axDialogue, std::vector<unsigned int>{Pickups::kuCrateFoundDialogue});
    EXPECT_EQ(xPickups.GetCrateGuid(), 999u);

    // A searched crate offers nothing more.
    xWorld.axPrompts.clear();
    // The request from the start is withdrawn first, so that the missing offer can only come from
    // the crate having been searched.
    xPickups.ClearRequestPending();
    Frame();
    EXPECT_FALSE(xWorld.Prompted(Pickups::kuPromptSearchCrate));
    // Still the one move from the beginning, although the search action is held throughout.
    EXPECT_EQ(xWorld.axMoves.size(), 1u);
    Step(0.1f);
    EXPECT_EQ(xWorld.axCrateSearched.size(), 1u);
}

// Runs the same discovery twice, first with no room for the rifle and then with room. An item that
// could not be given stays in the crate and sends nothing.
TEST_F(PickupsTest, CrateItemsAreDiscoveredInMessageForm)
{
    Crate& rxCrate = Place(400, Crate::kuSearchable);
    rxCrate.xSearch.bItemsGenerated = true;
    rxCrate.xSearch.axItems[0] = {kuRifle, 0.0f, 1, 0};
    xWorld.xHave[kuRifle] = 1;   // nothing given: the item stays
    xPickups.DiscoverCrateItems(rxCrate, 0.1f);
    EXPECT_EQ(rxCrate.xSearch.axItems[0].uItemHash, kuRifle);
    EXPECT_EQ(xWorld.CountSent(Pickups::kusMsgCrateDiscover), 0u);
    xWorld.xHave[kuRifle] = 0;
    // Puts the search back to its beginning, so the two calls differ only in the stock.
    rxCrate.xSearch.fProgress = 0.0f;
    xPickups.DiscoverCrateItems(rxCrate, 0.1f);
    ASSERT_EQ(xWorld.axSent.size(), 1u);
    EXPECT_EQ(xWorld.axSent[0].uTarget, 400u);
    EXPECT_EQ(xWorld.axSent[0].U32(0), kuRifle);
    EXPECT_EQ(xWorld.axSent[0].aucPayload[4], 0u);
    EXPECT_FLOAT_EQ(rxCrate.fLastGivenTime, 0.1f);
}

// Ends a crate use in two ways. Releasing the control lets go of the crate and reports it as
// searched. Another user's guid on the crate instead aborts the current move and resets the
// crate's user to 999.
TEST_F(PickupsTest, ASearchableCrateIsLetGoWhenReleasedOrTakenByAnother)
{
    Place(400, Crate::kuSearchable).xSearch.bItemsGenerated = true;
    xPickups.SetCrateGuid(400);
    xWorld.uInteractState = 10;
    xPickups.UpdateCrateUse(0.1f);   // control 88 released
    EXPECT_EQ(xWorld.uInteractState, 0u);
    EXPECT_EQ(xWorld.axCrateSearched, std::vector<unsigned int>{400});
    EXPECT_EQ(xPickups.GetCrateGuid(), 999u);

    xPickups.SetCrateGuid(400);
    xWorld.uInteractState = 10;
    // Guid 8 is neither the actor's own 7 nor the 999 that stands for no user.
    xWorld.axCrates[0].uUserGuid = 8;
    // Lies in reach so that an untouched pickup proves the search did not run in this frame.
    Lay(100, Candidate::kAmmo);
    Frame();
    EXPECT_EQ(xWorld.uAborts, 1u);
    EXPECT_EQ(xWorld.uInteractState, 0u);
    EXPECT_EQ(xWorld.axCrates[0].uUserGuid, 999u);
    EXPECT_TRUE(xWorld.axCollected.empty());   // an ongoing interaction searches nothing
    EXPECT_EQ(xWorld.uBoobyTrapClears, 1u);
}

// Both crates stand on the same spot, so the order in the list decides and the later one wins.
// When the start message cannot be sent the request must not stay pending, since a pending request
// blocks further starts, but the crate's guid is kept.
TEST_F(PickupsTest, OfTwoCratesInReachTheLaterIsUsedAndAFailedStartLeavesNoRequest)
{
    Place(400, Crate::kuSearchable);
    Place(401, Crate::kuSearchable);
    Frame();
    EXPECT_EQ(xPickups.GetChosenCrate(), 401u);
    xWorld.xActions[Pickups::kuActionSearch] = 1.0f;
    xWorld.bSendFails = true;
    Frame();
    EXPECT_FALSE(xPickups.IsRequestPending());
    EXPECT_EQ(xPickups.GetCrateGuid(), 401u);
}

// The list is counted once for the choice: a count that rebuilds it (the
// client's does) left the crate chosen early pointing into freed storage.
TEST_F(PickupsTest, TheChosenCrateOutlivesACountThatRebuildsTheList)
{
    Place(400, Crate::kuSearchable);
    Place(401, Crate::kuSearchable);
    xWorld.bCountRebuilds = true;
    Frame();
    EXPECT_EQ(xPickups.GetChosenCrate(), 401u);
}

// ---------------------------------------------------------------------
// Bodies

class PickupsBodyTest : public PickupsTest
{
protected:
    // Enters the guid twice: as a ragdolled body, which is what the search goes through, and as a
    // corpse, which GetCorpse looks up. The reference returned is to the corpse and holds until
    // the next call. Moving a body later means changing axBodies, as the corpse has a position of
    // its own.
    ZT_PickupCorpse& Lie(unsigned int uGuid, Tolva_Vector_3 const& rxAt)
    {
        ZT_PickupBody xBody;
        xBody.uGuid = uGuid;
        xBody.xPosition = rxAt;
        xWorld.axBodies.push_back(xBody);
        ZT_PickupCorpse xCorpse;
        xCorpse.uGuid = uGuid;
        xCorpse.xPosition = rxAt;
        xWorld.axCorpses.push_back(xCorpse);
        return xWorld.axCorpses.back();
    }
};

// Goes from the prompt to the start of a corpse search and on to the loss of the body. Of the two
// bodies, the one 3.0 away is not even checked.
TEST_F(PickupsBodyTest, ABodyInTheCorpseBoxOffersItsSearch)
{
    ZT_PickupCorpse& rxCorpse = Lie(60, {0.6f, -0.2f, 0.0f});
    // Leaves 6 of 10 seconds to search, which the indicator's duration below depends on.
    rxCorpse.fProgress = 4.0f;
    Lie(61, {3.0f, -0.2f, 0.0f});   // out of reach
    Frame();
    EXPECT_EQ(xWorld.axChecked, std::vector<unsigned int>{60});
    EXPECT_EQ(xWorld.axPrompts, std::vector<Shown>{(Shown{Pickups::kuPromptSearchCorpse, 0})});
    xWorld.axCorpses[0].bSpecialSearch = true;
    xWorld.axPrompts.clear();
    Frame();
    EXPECT_EQ(xWorld.axPrompts, std::vector<Shown>{(Shown{Pickups::kuPromptSearchCorpse, Pickups::kuSpecialSearchValue})});

    xWorld.xActions[Pickups::kuActionSearch] = 1.0f;
    Frame();
    EXPECT_EQ(xWorld.axMoves, std::vector<unsigned int>{Pickups::kuMoveSearchCorpse});
    ASSERT_EQ(xWorld.CountSent(Pickups::kusMsgCorpseSearchStart), 1u);
    EXPECT_EQ(xWorld.axSent[0].uTarget, 60u);
    EXPECT_EQ(xWorld.axSent[0].U32(0), kuActor);
    EXPECT_EQ(xWorld.axFlags, std::vector<unsigned int>{Pickups::kuInteractSearchingCorpse});
    EXPECT_EQ(xWorld.axSearchStarts, std::vector<unsigned int>{60});
    EXPECT_EQ(xWorld.axIndicators, std::vector<unsigned int>{Pickups::kuCorpseIndicator});
    EXPECT_FLOAT_EQ(xWorld.afIndicators[0], 3.0f);   // 6 s left at 2 a second
    // The action is still held, so only the pending request keeps a second start message from
    // going out.
    Frame();   // a request is pending: nothing is sent again
    EXPECT_EQ(xWorld.CountSent(Pickups::kusMsgCorpseSearchStart), 1u);

    // The body moved away: no body overlaps, the accessible body is cleared.
    xWorld.axBodies[0].xPosition.x = 5.0f;
    xWorld.axPrompts.clear();
    Frame();
    EXPECT_EQ(xWorld.uAccessible, 999u);
    EXPECT_TRUE(xWorld.axPrompts.empty());
}

// A modifier of 100 would bring the duration down to 0.1 s and one of -5 would make it negative;
// both are raised to 1.0.
TEST_F(PickupsBodyTest, TheSearchIndicatorLastsAtLeastTheMinimumAndSprintingOffersNothing)
{
    for (float fModifier : {100.0f, -5.0f})
    {
        Pickups xFresh(xWorld, xSettings);
        xWorld.axBodies.clear();
        xWorld.axCorpses.clear();
        xWorld.afIndicators.clear();
        Lie(60, {0.6f, -0.2f, 0.0f}).fSearchModifier = fModifier;
        xWorld.xActions[Pickups::kuActionSearch] = 1.0f;
        xFresh.UpdatePickups(0.05f);
        EXPECT_EQ(xWorld.afIndicators, std::vector<float>{1.0f}) << fModifier;
    }
    xWorld.axMoves.clear();
    xWorld.xFacts.bSprinting = true;
    // A new search without a pending request, so sprinting is the only thing left that can hold
    // back the move.
    Pickups xSprinter(xWorld, xSettings);
    xSprinter.UpdatePickups(0.05f);
    EXPECT_TRUE(xWorld.axMoves.empty());
}

// The body is already searched, so a search is out of the question and the trap held in the off
// hand is offered instead. The prompt carries that trap's type.
TEST_F(PickupsBodyTest, ABoobyTrapIsOfferedWithTheOffHandTrapAndSetWhileItsControlIsHeld)
{
    Lie(60, {0.6f, -0.2f, 0.0f}).bSearched = true;
    xWorld.uOffHandTrap = 0xB00Bu;
    Frame();
    EXPECT_EQ(xWorld.axPrompts, std::vector<Shown>{(Shown{Pickups::kuPromptBoobyTrap, 0xB00Bu})});
    xWorld.xControls[Pickups::kuControlItemHold] = 1.0f;
    Frame();
    EXPECT_EQ(xWorld.axMoves, std::vector<unsigned int>{Pickups::kuMoveSetBoobyTrap});
    // The order counts: the request flag is set before the flag for setting the trap.
    EXPECT_EQ(xWorld.axFlags, (std::vector<unsigned int>{Pickups::kuInteractBoobyTrapRequest, Pickups::kuInteractSettingBoobyTrap}));
    ASSERT_EQ(xWorld.CountSent(Pickups::kusMsgBoobyTrapStart), 1u);
    EXPECT_EQ(xWorld.axSent[0].uTarget, 60u);
    EXPECT_EQ(xWorld.axTrapStarts, std::vector<unsigned int>{60});
    EXPECT_EQ(xWorld.axIndicators, std::vector<unsigned int>{Pickups::kuBoobyTrapIndicator});
    EXPECT_FLOAT_EQ(xWorld.afIndicators[0], 10.0f);

    // A body already trapped, or with a searcher, offers neither.
    xWorld.axCorpses[0].bBoobyTrapped = true;
    xWorld.axPrompts.clear();
    xWorld.xControls.clear();
    Frame();
    EXPECT_TRUE(xWorld.axPrompts.empty());
}

// Tells a trap on a body from one lying nearby by the distance to the body's marker. At 0.03 the
// square is 0.0009 and the trap belongs to the body; at 0.04 it is 0.0016 and it does not. In the
// last frame the marker matches exactly, but the body is not trapped.
TEST_F(PickupsBodyTest, ANearTrapIsABodysBoobyTrapOnlyAtItsMarker)
{
    ZT_PickupCorpse& rxCorpse = Lie(60, {0.6f, -0.2f, 0.0f});
    rxCorpse.bSearched = true;
    rxCorpse.bBoobyTrapped = true;
    ZT_PickupTrap xTrap;
    xTrap.uGuid = 300;
    xTrap.xPosition = Tolva_Vector_3(0.1f, -1.0f, 0.3f);
    xWorld.axTraps.push_back(xTrap);
    xWorld.xTrapMarker = xTrap.xPosition + Tolva_Vector_3(0.0f, 0.03f, 0.0f);   // 0.0009 squared
    Frame();
    xWorld.xTrapMarker = xTrap.xPosition + Tolva_Vector_3(0.0f, 0.04f, 0.0f);
    Frame();
    xWorld.xTrapMarker = xTrap.xPosition;
    xWorld.axCorpses[0].bBoobyTrapped = false;
    Frame();
    EXPECT_EQ(xWorld.axNearTraps, (std::vector<unsigned int>{300, 300, 300}));
    // The zeros are the fake's entry for a trap reported without a body.
    EXPECT_EQ(xWorld.axTrapBodies, (std::vector<unsigned int>{60, 0, 0}));
}

// ---------------------------------------------------------------------
// Snuff boxes

TEST_F(PickupsTest, ASnuffBoxIsUsedWhileItsControlIsHeld)
{
    ZT_PickupSnuffBox xBox;
    xBox.uGuid = 500;
    xBox.xPosition = Tolva_Vector_3(0.1f, -0.5f, 0.3f);
    xBox.xBox.halfExtents = Tolva_AVector3(0.2f, 0.2f, 0.2f);
    xBox.xBox.centre = Tolva_AVector3(xBox.xPosition);
    xWorld.axSnuffBoxes.push_back(xBox);
    // Held from the start and not released, so the abort further down is due to the melee attacker
    // alone.
    xWorld.xControls[Pickups::kuControlInteract] = 1.0f;
    Frame();
    EXPECT_EQ(xWorld.axMoves, std::vector<unsigned int>{Pickups::kuMoveUseSnuffbox});
    EXPECT_EQ(xWorld.uSnuffBox, 500u);
    EXPECT_EQ(xWorld.uInteractState, 1u);
    xPickups.UpdateSnuffboxUse();
    EXPECT_EQ(xWorld.uSnuffAborts, 0u);
    xWorld.xFacts.bMeleeAttacker = true;
    xPickups.UpdateSnuffboxUse();
    EXPECT_EQ(xWorld.uSnuffAborts, 1u);
    // Aborting also clears the box's guid and the interact state, which leaves the actor free for
    // the next interaction.
    EXPECT_EQ(xWorld.uSnuffBox, 999u);
    EXPECT_EQ(xWorld.uInteractState, 0u);
}
} // namespace zt_pickups_test
