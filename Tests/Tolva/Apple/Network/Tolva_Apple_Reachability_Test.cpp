#include "Tolva/Apple/Network/Tolva_Apple_Reachability.h"

#include "StandIn/Foundation/NS_ProcessInfo.h"
#include "StandIn/SystemConfiguration/SC_NetworkReachability.h"
#include "Tolva/Apple/Core/Tolva_Apple_ProcessInfo.h"
#include "Tolva/Independent/Network/Tolva_Mobile_Networking.h"

#include <gtest/gtest.h>

namespace Tolva_Apple_Reachability_Test_Local
{
typedef Tolva_Apple_Reachability R;
constexpr uint32_t kuReachable = SC::kNetworkReachabilityFlagsReachable;
constexpr uint32_t kuRequired = SC::kNetworkReachabilityFlagsConnectionRequired;
constexpr uint32_t kuOnTraffic = SC::kNetworkReachabilityFlagsConnectionOnTraffic;
constexpr uint32_t kuOnDemand = SC::kNetworkReachabilityFlagsConnectionOnDemand;
constexpr uint32_t kuIntervention = SC::kNetworkReachabilityFlagsInterventionRequired;
constexpr uint32_t kuDirect = SC::kNetworkReachabilityFlagsIsDirect;
constexpr uint32_t kuWWAN = SC::kNetworkReachabilityFlagsIsWWAN;
}  // namespace Tolva_Apple_Reachability_Test_Local

TEST(Tolva_Apple_Reachability, FlagsGiveTheNetworkStatus)
{
    using namespace Tolva_Apple_Reachability_Test_Local;
    struct Case
    {
        uint32_t uFlags;
        R::NetworkStatus eInternet;
        R::NetworkStatus eLocalWiFi;
    };
    Case const axCases[] = {
        {0, R::NotReachable, R::NotReachable},
        {kuWWAN, R::NotReachable, R::NotReachable},
        {kuReachable, R::ReachableViaWiFi, R::NotReachable},
        {kuReachable | kuDirect, R::ReachableViaWiFi, R::ReachableViaWiFi},
        {kuReachable | kuRequired, R::NotReachable, R::NotReachable},
        {kuReachable | kuRequired | kuOnTraffic, R::ReachableViaWiFi, R::NotReachable},
        {kuReachable | kuRequired | kuOnDemand, R::ReachableViaWiFi, R::NotReachable},
        {kuReachable | kuRequired | kuOnDemand | kuIntervention, R::NotReachable, R::NotReachable},
        {kuReachable | kuRequired | kuWWAN, R::ReachableViaWWAN, R::NotReachable},
    };
    for (Case const& xCase : axCases)
    {
        EXPECT_EQ(R::networkStatusForFlags(xCase.uFlags), xCase.eInternet) << std::hex << xCase.uFlags;
        EXPECT_EQ(R::localWiFiStatusForFlags(xCase.uFlags), xCase.eLocalWiFi) << std::hex << xCase.uFlags;
    }
}

TEST(Tolva_Apple_Reachability, ConnectionTypeFollowsTheSystemsChanges)
{
    using namespace Tolva_Apple_Reachability_Test_Local;
    SC::StandIn_SetFlags(kuReachable);
    InitReachability();
    EXPECT_EQ(GetNetworkStatus(), R::ReachableViaWiFi);
    EXPECT_EQ(Tolva_Mobile_Networking::Platform_GetConnectionType(), Tolva_Mobile_Networking::CONNECTION_WIFI);

    SC::StandIn_SetFlags(kuReachable | kuRequired | kuWWAN);
    EXPECT_EQ(GetNetworkStatus(), R::ReachableViaWWAN);
    EXPECT_EQ(Tolva_Mobile_Networking::Platform_GetConnectionType(), Tolva_Mobile_Networking::CONNECTION_MOBILE);

    SC::StandIn_SetFlags(0);
    EXPECT_EQ(GetNetworkStatus(), R::NotReachable);
    EXPECT_EQ(Tolva_Mobile_Networking::Platform_GetConnectionType(), Tolva_Mobile_Networking::CONNECTION_NONE);

    // A callback without its monitor, or with another object, changes nothing.
    SC::StandIn_SetFlags(kuReachable);
    ASSERT_EQ(GetNetworkStatus(), R::ReachableViaWiFi);
    ReachabilityCallback(nullptr, kuReachable | kuWWAN, nullptr);
    NS::Object xOther;
    ReachabilityCallback(nullptr, kuReachable | kuWWAN, static_cast<objc_object*>(&xOther));
    EXPECT_EQ(GetNetworkStatus(), R::ReachableViaWiFi);

    // The local Wi-Fi monitor reads the same flags its own way.
    Tolva_Apple_Reachability* const pxLocal = R::reachabilityForLocalWiFi();
    ASSERT_NE(pxLocal, nullptr);
    EXPECT_EQ(pxLocal->currentReachabilityStatus(), R::NotReachable);
    EXPECT_FALSE(pxLocal->connectionRequired());
    pxLocal->release();

    SC::StandIn_SetFailCreation(true);
    EXPECT_EQ(R::reachabilityWithHostName("example.invalid"), nullptr);
    SC::StandIn_SetFailCreation(false);
}

TEST(Tolva_Apple_ProcessInfo, ThermalStateAndLowPowerModeFollowTheSystem)
{
    typedef NS::ProcessInfo P;
    InitProcessInfo();
    EXPECT_EQ(GetThermalState(), 0u);
    P::StandIn_SetThermalState(NS::ProcessInfoThermalState::Critical);
    EXPECT_EQ(GetThermalState(), 3u);
    EXPECT_STREQ(ThermalStateToString(GetThermalState()), "Critical");
    EXPECT_EQ(GetColourForThermalState(GetThermalState()), 0xFFFF0000u);
    P::StandIn_SetThermalState(NS::ProcessInfoThermalState::Nominal);
    EXPECT_EQ(GetThermalState(), 0u);
    EXPECT_STREQ(ThermalStateToString(7), "Nominal");
    EXPECT_EQ(GetColourForThermalState(4), 0u);

    P::StandIn_SetLowPowerModeEnabled(true);
    EXPECT_TRUE(GetLowPowerModeActive());
    P::StandIn_SetLowPowerModeEnabled(false);
    EXPECT_FALSE(GetLowPowerModeActive());

    // A system without the query keeps the flag off.
    P::StandIn_SetHasLowPowerQuery(false);
    P::StandIn_SetLowPowerModeEnabled(true);
    EXPECT_FALSE(GetLowPowerModeActive());
    P::StandIn_SetHasLowPowerQuery(true);
    P::StandIn_SetLowPowerModeEnabled(false);
}
