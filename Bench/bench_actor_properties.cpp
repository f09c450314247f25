// The actor's named properties: every hash of the client actor's property
// table read from each of 1,000 client actors (the animation layers ask
// many per actor update).
//   Dispatch: ZT_ClientEntity_Actor::GetPropertyValue, a switch in two halves by hash range.
//   Baseline: an absl::flat_hash_map from hash to a getter doing the same
//   reads through the actor's accessors (the form a table of registered
//   getters would take).
//
//   taskset -c 8-11 build/bench/Bench/bench_actor_properties --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

#include <absl/container/flat_hash_map.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_actor_properties_Local
{
// Sets both how many actors get built and the per-pass item count in the two benchmarks, so
// changing it keeps the reported rates per lookup correct.
constexpr unsigned int kuActors = 1000;
typedef ZT_ClientEntity_Actor A;
// A plain function pointer, which a lambda can convert to only while it captures nothing. The bool
// matches what the rows return; the timed loop ignores it.
typedef bool (*Getter)(A const&, Tolva_Value&);

// Builds the actors on the first call and hands the same ones to every later caller, so both
// benchmarks read identical objects whichever runs first. They live in a static until the program
// exits.
std::vector<std::unique_ptr<A>>& Actors()
{
    static std::vector<std::unique_ptr<A>> s_axActors;
    if (s_axActors.empty())
    {
        bench_EntityWorld::Ensure();
        for (unsigned int u = 0; u < kuActors; ++u)
        {
            // Ids run from 400000 to 400999, one per actor.
            s_axActors.emplace_back(new A(A::kusClassID, 400000u + u));
            // Refers to the actor on the heap, not to the vector's slot, so it would stay valid
            // even when the vector grows and moves its pointers.
            A& x = *s_axActors.back();
            // Every fourth actor is a player: 250 players and 750 AI, so getters that branch on
            // the role take both sides.
            x.SetRoleFlag(u % 4 == 0 ? A::kuRolePlayer : A::kuRoleAI, true);
            // Uses the same modulus as the role, so the two go together: players (u = 0, 4, 8...)
            // get speed 0 and AI actors get 1, 2 or 3. Changing one modulus alone changes that
            // mix.
            x.SetMovementSpeed(u % 4);
            x.SetTraversalState(u % 24);
            // The first argument covers 0 to 63, the whole range of a six-bit field. Actor 70, for
            // example, gets 6.
            x.SetVehicle(u % 64, 63);
        }
    }
    return s_axActors;
}

// uBit must be 0 to 31, since shifting a 32-bit word by its full width or more is undefined.
// Bit(0x80000000, 31) is true.
bool Bit(unsigned int uWord, unsigned int uBit) { return ((uWord >> uBit) & 1u) != 0; }
// Reads the low six bits as two's complement and ignores the rest: 31 stays 31, 32 becomes -32, 63
// becomes -1, and 64 becomes 0.
int Signed6(unsigned int u) { return (u & 63u) >= 32u ? static_cast<int>(u & 63u) - 64 : static_cast<int>(u & 63u); }

#define ROW(h, expr) {h, [](A const& a, Tolva_Value& v) { v.SetValue(expr); return true; }}
absl::flat_hash_map<unsigned int, Getter> const& Baseline()
{
    // Filled once, on the first call. If two rows shared a hash, the map would keep only the
    // first, leaving size() one short of the number of rows.
    static absl::flat_hash_map<unsigned int, Getter> const s_xMap = {
        ROW(0xF59BE7A6u, static_cast<int>(a.GetStance())),
        ROW(0x8AB9ED80u, a.IsAIActor() && a.IsIncapacitated()),
        ROW(0xC80E4B21u, a.IsIncapacitated()),
        ROW(0x430C5911u, a.IsPlayer()),
        ROW(0xC1B68694u, a.GetHealth() <= 0.0f),
        ROW(0x27993359u, a.GetHealth() < a.GetMaximumHealth()),
        ROW(0x195E8C4Cu, (a.GetRoleFlags() & 3u) == 2u),
        ROW(0xAAE6E4A3u, static_cast<int>(a.GetMovementSpeed())),
        ROW(0xD2BA58B2u, static_cast<int>(a.GetMovementSpeed())),
        ROW(0x8C8315FEu, 0.0f),
        ROW(0xE63D3731u, a.GetTargetMoveDirectionAngle()),
        ROW(0xFA16EC7Eu, A::GetCoverFacingAngle(a.GetCurrentOrientation().GetColumn(2), a.GetCoverNormal())),
        ROW(0xF2A9FA84u, a.GetSlopeOrPitch(0.0f)),
        ROW(0x8CC32CDFu, static_cast<int>(a.GetLandingKind())),
        ROW(0xC68BC6A0u, static_cast<int>(a.GetRandomValue())),
        ROW(0xD2A883EDu, a.IsCurrentlyRousing()),
        ROW(0x1FF060ADu, static_cast<int>(a.GetInteractState())),
        ROW(0x1700D451u, a.GetInteractState() == 2u),
        ROW(0x2423AA43u, static_cast<int>(a.GetAlertState())),
        ROW(0xCC7FFB60u, static_cast<int>(a.GetPropertyMembers().uLastKnownPositionState)),
        ROW(0x139546B2u, static_cast<int>(a.GetCoverState())),
        ROW(0xEC4BE59Cu, a.GetTraversalAnimationState()),
        ROW(0x33C04EFCu, a.GetLadderType()),
        ROW(0x1BFC60ABu, a.GetLadderType() == 1),
        ROW(0xB237B2DEu, a.GetPropertyMembers().bLadderDirection),
        ROW(0x18BC8966u, a.GetPropertyMembers().iLadderContext),
        ROW(0xC1D8A506u, a.GetPropertyMembers().bLowDrop),
        ROW(0x17A2FCFCu, 0),
        ROW(0x2D6FF464u, 0.0f), ROW(0x90C93BF5u, 0.0f), ROW(0x9397F58Bu, 0.0f), ROW(0x0CF58F5Cu, 0.0f),
        ROW(0x10E2DF9Bu, 0.0f), ROW(0x495E6B84u, 0.0f), ROW(0x593B8373u, 0.5f), ROW(0xBA70D5D3u, 0.5f),
        ROW(0x1E709A8Au, false), ROW(0xC7E940E0u, false), ROW(0x54A9B21Fu, false), ROW(0x667B5405u, false),
        ROW(0xB353E950u, false), ROW(0xEFC42E3Fu, false),
        ROW(0xAD6C8825u, a.GetMovementSpeed() != 0 || a.GetAimMoveType() != 0 || a.GetDressingAnimation() == 0),
        ROW(0x7EF850BCu, static_cast<int>(a.GetDressingAnimation())),
        ROW(0x42E0099Du, a.GetDressingParameter()),
        ROW(0x368AFD0Eu, static_cast<int>(a.GetAimMoveType())),
        ROW(0x87EA64B4u, static_cast<int>(a.GetAimMoveVariant())),
        ROW(0x3917E988u, a.GetAimMoveAngle()),
        ROW(0xFBE04E5Fu, 0.0f),
        ROW(0xF11E963Cu, 8),
        ROW(0x0FEAE12Fu, 0), ROW(0x30F4E5D2u, 3), ROW(0x2B4DC7C9u, 7), ROW(0x6E77CC1Du, 0), ROW(0xF6F9B08Du, true),
        ROW(0x15BEA84Fu, ZT_Equipment_Interface::kuEmptyHands), ROW(0x2B915E0Du, ZT_Equipment_Interface::kuEmptyHands),
        ROW(0x413AB19Cu, ZT_Equipment_Interface::kuEmptyHands), ROW(0xCBECA5BFu, ZT_Equipment_Interface::kuEmptyHands),
        ROW(0x42710BECu, a.GetInventory().GetUniqueItemHash(ZT_INVENTORYSLOT_WEAPON_1)),
        ROW(0x4425E48Bu, a.GetInventory().GetUniqueItemHash(ZT_INVENTORYSLOT_WEAPON_2)),
        ROW(0x45DABD2Au, a.GetInventory().GetUniqueItemHash(ZT_INVENTORYSLOT_WEAPON_3)),
        ROW(0x9FFB6CB5u, static_cast<int>(a.GetPropertyMembers().uMeleeType)),
        ROW(0x43B26CC1u, static_cast<int>(a.GetPropertyMembers().uMeleeVariant)),
        ROW(0xC860515Du, a.GetPropertyMembers().bSafeMelee),
        ROW(0xCA09B2C5u, a.GetMeleeTarget() != 999u),
        ROW(0x20D6C33Au, a.GetPropertyMembers().bLifted),
        ROW(0xFCBD81CAu, Bit(a.GetInteractionFlags(), 29)),
        ROW(0x931B749Cu, Bit(a.GetStateFlags(), 23)),
        ROW(0xC1B5C3D2u, a.GetHealth() <= 0.0f || a.IsIncapacitated()),
        ROW(0x5EFD9903u, Bit(a.GetPropertyMembers().uDesignerFlags, 0)),
        ROW(0x5EFD9904u, Bit(a.GetPropertyMembers().uDesignerFlags, 1)),
        ROW(0x5EFD9905u, Bit(a.GetPropertyMembers().uDesignerFlags, 2)),
        ROW(0x5EFD9906u, Bit(a.GetPropertyMembers().uDesignerFlags, 3)),
        ROW(0x5EFD9907u, Bit(a.GetPropertyMembers().uDesignerFlags, 4)),
        ROW(0x9E99F89Au, Signed6(a.GetVehicleType())),
        ROW(0x7FD6C73Au, Signed6(a.GetPassengerType())),
        ROW(0xADC5BBF1u, static_cast<int>(a.GetPropertyMembers().uPassengerState)),
        ROW(0x840F2B0Cu, Bit(a.GetRoleFlags(), 19)),
        ROW(0x92C28C4Fu, Bit(a.GetStateFlags(), 31)),
        ROW(0xF873C22Cu, Bit(a.GetStateFlags(), 26)),
        ROW(0x63578C9Bu, Bit(a.GetStateFlags(), 5)),
        ROW(0x07074ADAu, Bit(a.GetInteractionFlags(), 4)),
        ROW(0xADCBF567u, Bit(a.GetInteractionFlags(), 19)),
        ROW(0xC33672B9u, Bit(a.GetInteractionFlags(), 13)),
        ROW(0x83FB5780u, static_cast<int>((a.GetInteractionFlags() >> 16) & 1u)),
        ROW(0x1510CEA7u, Bit(a.GetInteractionFlags(), 25)),
        ROW(0xB8C614EEu, Bit(a.GetInteractionFlags(), 28)),
        ROW(0xD576172Bu, Bit(a.GetInteractionFlags(), 30)),
        ROW(0xBDB6A8B4u, Bit(a.GetInteractionFlags(), 31)),
        ROW(0xBEC45D7Au, Bit(a.GetStateFlags(), 28)),
        ROW(0xBBF95427u, a.IsPlayer() ? 0.0f : a.GetPropertyMembers().fAIFloatA),
        ROW(0xB256BC87u, a.GetPropertyMembers().iKeptIntD),
        ROW(0x3543BFD6u, a.GetBlueprintFlag(1)),
        ROW(0x91299FC8u, a.GetPropertyMembers().bDefuseCompletion),
        ROW(0x3539EEBFu, false),
        ROW(0x4ED0E88Cu, 0),
    };
    return s_xMap;
}
#undef ROW
} // namespace bench_actor_properties_Local

static void BM_PropertyDispatch(benchmark::State& rxState)
{
    using namespace bench_actor_properties_Local;
    // Fetched before the loop so that building the actors is not timed.
    auto const& axActors = Actors();
    unsigned int const uHashes = A::GetNumPropertyTableHashes();
    Tolva_Value xValue;
    for (auto _ : rxState)
        for (auto const& rpxActor : axActors)
            for (unsigned int i = 0; i < uHashes; ++i)
            {
                // The hash is fetched from the table inside the timed loop here and in the
                // baseline alike, so that cost falls on both and the difference lies in finding
                // and reading the property.
                rpxActor->GetPropertyValue(A::GetPropertyTableHash(i), xValue);
                // Makes the compiler treat each value as used; otherwise it could drop reads whose
                // result the next one overwrites.
                benchmark::DoNotOptimize(xValue);
            }
    // One iteration is a full pass of every hash over every actor, so the rate comes out per
    // property read. The 64-bit iteration count stands first, which makes the whole product
    // 64-bit.
    rxState.SetItemsProcessed(rxState.iterations() * kuActors * uHashes);
}
BENCHMARK(BM_PropertyDispatch)->Unit(benchmark::kMicrosecond);

static void BM_PropertyHashMapBaseline(benchmark::State& rxState)
{
    using namespace bench_actor_properties_Local;
    auto const& axActors = Actors();
    // Fetched before the loop so that filling the map is not timed.
    auto const& xMap = Baseline();
    unsigned int const uHashes = A::GetNumPropertyTableHashes();
    // Compares counts, not keys: adding a hash to the actor's table needs a new row in Baseline.
    // After SkipWithError the timed loop runs no iterations, so no early return is needed.
    if (xMap.size() != uHashes)
        rxState.SkipWithError("the baseline does not cover the table");
    Tolva_Value xValue;
    for (auto _ : rxState)
        for (auto const& rpxActor : axActors)
            for (unsigned int i = 0; i < uHashes; ++i)
            {
                auto const it = xMap.find(A::GetPropertyTableHash(i));
                // On a miss no getter runs and xValue keeps the previous property's value.
                if (it != xMap.end())
                    it->second(*rpxActor, xValue);
                benchmark::DoNotOptimize(xValue);
            }
    rxState.SetItemsProcessed(rxState.iterations() * kuActors * uHashes);
}
BENCHMARK(BM_PropertyHashMapBaseline)->Unit(benchmark::kMicrosecond);

// Defines main, so it has to stay outside any namespace. It also parses the --benchmark_ options.
BENCHMARK_MAIN();
