/*
 * Tests location managers and the geocoder against the shared LocationSource, whose fix comes
 * either from settings keys or from locations a test injects. Delivery happens on later turns of
 * the main loop, which the fixture advances with advance() or runUntilIdle(). SetUp and TearDown
 * both reset the shared source and unset the five location keys, so no fix, place name or services
 * switch carries from one test to the next. RecordingDelegate stores each delivered batch, and
 * startedManager() wires it in before starting, so whatever arrives on the next turn is recorded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Settings.h"
#include "location/Geocoder.h"
#include "location/LocationManager.h"
#include "location/LocationManagerDelegate.h"
#include "location/LocationSource.h"
#include "support/MainLoopFixture.h"

using location::Geocoder;
using location::Location;
using location::LocationError;
using location::LocationManager;
using location::LocationSource;
using location::Placemark;

namespace {

// Used both as the settings fix, written as the strings "39.9087" and "116.3975", and as an
// injected location; the test at 193 expects those strings to read back as exactly this value.
constexpr Location kTiananmen{39.9087, 116.3975};

// Records every update a manager reports.
class RecordingDelegate : public location::LocationManagerDelegate {
public:
    void locationManagerDidUpdateLocations(LocationManager&,
                                           const std::vector<Location>& locations) override {
        // Each call appends one batch, so updates.size() counts deliveries rather than locations;
        // the distance-filter test then checks the contents of a batch.
        updates.push_back(locations);
    }
    std::vector<std::vector<Location>> updates;
};

class LocationTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // Reset after the base fixture is up, so each test meets a fresh source rather than the
        // managers, injections or services switch an earlier test left behind.
        LocationSource::resetShared();
        for (const char* key : kKeys) foundation::Settings::shared().unset(key);
    }
    void TearDown() override {
        for (const char* key : kKeys) foundation::Settings::shared().unset(key);
        // The reverse of SetUp: settings are cleared before the source is reset, and the main loop
        // is torn down last.
        LocationSource::resetShared();
        MainLoopTest::TearDown();
    }

    // Takes strings so cases can write text the settings might hold, such as "", "north" or "nan",
    // not only numbers.
    static void placeDevice(const std::string& latitude, const std::string& longitude) {
        foundation::Settings::shared().set("location.latitude", latitude);
        foundation::Settings::shared().set("location.longitude", longitude);
    }

    // The delegate is set before starting so a fix queued by the start is recorded; the caller
    // must hold the returned manager, since freeing it drops its pending updates.
    std::shared_ptr<LocationManager> startedManager() {
        auto manager = LocationManager::make();
        manager->setDelegate(delegate);
        manager->startUpdatingLocation();
        return manager;
    }

    static constexpr const char* kKeys[] = {"location.latitude", "location.longitude",
                                            "location.province", "location.city",
                                            "location.district"};
    // Held by shared_ptr so a test can reset it and check that an update for a freed delegate is
    // dropped without harm to the manager.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(LocationTest, ServicesAreOnOnlyWithAValidFixInTheSettings) {
    struct Case {
        const char* latitude;
        const char* longitude;
        bool on;
    };
    // Both values must be present, numeric and finite, with latitude within ±90 and longitude
    // within ±180; the bounds are inclusive, since "90", "-180" is on while "91" and "181" are
    // off.
    const std::vector<Case> cases = {
        {"", "", false},         {"39.9", "", false},       {"", "116.4", false},
        {"39.9", "116.4", true}, {"-33.86", "151.2", true}, {"91", "116.4", false},
        {"39.9", "181", false},  {"north", "116.4", false}, {"nan", "116.4", false},
        {"90", "-180", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.latitude) + ", " + c.longitude);
        placeDevice(c.latitude, c.longitude);
        EXPECT_EQ(LocationManager::locationServicesEnabled(), c.on);
        auto manager = startedManager();
        EXPECT_EQ(manager->isUpdatingLocation(), c.on);
        // A tenth of a second lets the fix queued by the start be delivered, so exactly one batch
        // is expected when services are on and none when off.
        advance(0.1);
        EXPECT_EQ(delegate->updates.size(), c.on ? 1u : 0u);
        manager->stopUpdatingLocation();
        // Stopping and clearing leaves the next case with no updating manager and an empty record.
        delegate->updates.clear();
    }
    // A test may switch the services either way, whatever the settings say.
    auto& source = LocationSource::shared();
    source.setServicesEnabled(false);
    EXPECT_FALSE(LocationManager::locationServicesEnabled());
    // With services forced on, even an empty settings fix reports enabled, so the switch overrides
    // whatever the settings say.
    source.setServicesEnabled(true);
    placeDevice("", "");
    EXPECT_TRUE(LocationManager::locationServicesEnabled());
}

TEST_F(LocationTest, TheSettingsFixArrivesOnALaterTurnAndNeverAfterStop) {
    placeDevice("39.9087", "116.3975");
    auto manager = startedManager();
    EXPECT_TRUE(delegate->updates.empty()) << "never inside the start";
    runUntilIdle();
    ASSERT_EQ(delegate->updates.size(), 1u);
    EXPECT_EQ(delegate->updates[0], std::vector<Location>{kTiananmen});
    EXPECT_EQ(manager->location(), kTiananmen);
    // A second start while updating changes nothing.
    manager->startUpdatingLocation();
    runUntilIdle();
    EXPECT_EQ(delegate->updates.size(), 1u);

    // Stopped before its turn: dropped, also when updating starts again before that turn (the
    // new start's own fix still arrives).
    manager->stopUpdatingLocation();
    manager->startUpdatingLocation();
    LocationSource::shared().injectLocation({40.0, 116.0});
    manager->stopUpdatingLocation();
    runUntilIdle();
    EXPECT_EQ(delegate->updates.size(), 1u);
    // After the last stop no manager remains registered with the source.
    EXPECT_EQ(LocationSource::shared().updatingManagerCount(), 0u);
    // injectLocation returns how many managers it queued the location for, so 0 shows the stopped
    // manager is no longer listening.
    EXPECT_EQ(LocationSource::shared().injectLocation(kTiananmen), 0u)
        << "a stopped manager hears nothing";
}

TEST_F(LocationTest, InjectedUpdatesPassTheDistanceFilter) {
    auto& source = LocationSource::shared();
    source.setServicesEnabled(true);
    auto manager = startedManager();
    manager->setDistanceFilter(100);
    const Location near{kTiananmen.latitude + 0.0005, kTiananmen.longitude};  // about 56 m north
    const Location far{kTiananmen.latitude + 0.002, kTiananmen.longitude};    // about 222 m north
    EXPECT_NEAR(kTiananmen.distanceFrom(far), 222, 1);

    // The returned 1 is the one updating manager. With a 100 m filter: kTiananmen passes as the
    // first fix, near lies 56 m from it and is dropped, and far lies 222 m from kTiananmen and is
    // kept.
    EXPECT_EQ(source.injectLocations({kTiananmen, near, far}), 1u);
    runUntilIdle();
    ASSERT_EQ(delegate->updates.size(), 1u);
    EXPECT_EQ(delegate->updates[0], (std::vector<Location>{kTiananmen, far}))
        << "the first always passes";
    // An update left with no fix is not delivered.
    source.injectLocation(far);
    runUntilIdle();
    EXPECT_EQ(delegate->updates.size(), 1u);

    // Services switched off: nothing more goes out, the manager still counts as updating.
    source.setServicesEnabled(false);
    EXPECT_EQ(source.injectLocation(kTiananmen), 0u);
    EXPECT_TRUE(manager->isUpdatingLocation());
}

TEST_F(LocationTest, UpdatesForAFreedManagerOrDelegateAreDropped) {
    auto& source = LocationSource::shared();
    source.setServicesEnabled(true);
    auto manager = startedManager();
    source.injectLocation(kTiananmen);
    std::weak_ptr<LocationManager> weak = manager;
    // The manager is freed before the loop turn; the expired weak pointer shows the queued update
    // did not keep it alive.
    manager.reset();
    runUntilIdle();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(delegate->updates.empty());

    auto other = startedManager();
    source.injectLocation(kTiananmen);
    // Only the delegate is freed; the manager still records the fix as its location.
    delegate.reset();
    runUntilIdle();
    EXPECT_EQ(other->location(), kTiananmen) << "the fix counts as reported";

    EXPECT_EQ(other->whenInUseAuthorizationRequestCount(), 0);
    other->requestWhenInUseAuthorization();
    EXPECT_EQ(other->whenInUseAuthorizationRequestCount(), 1);
    EXPECT_EQ(other->desiredAccuracy(), LocationManager::kAccuracyBest);
    EXPECT_EQ(other->distanceFilter(), LocationManager::kDistanceFilterNone);
}

// What one geocoding answered.
struct GeocodeResult {
    // answered tells "never called" apart from a call that came with no placemarks and no error.
    bool answered = false;
    std::vector<Placemark> placemarks;
    std::optional<LocationError> error;
};

TEST_F(LocationTest, AnUnheldGeocoderAnswersOnALaterTurn) {
    auto& source = LocationSource::shared();
    GeocodeResult result;
    std::weak_ptr<Geocoder> weak;
    {
        auto geocoder = Geocoder::make();
        weak = geocoder;
        // The handler writes to result by reference, so result must outlive the runUntilIdle()
        // that delivers the answer.
        geocoder->reverseGeocodeLocation(kTiananmen,
                                         [&](const auto& placemarks, const auto& error) {
                                             result = {true, placemarks, error};
                                         });
        EXPECT_TRUE(geocoder->isGeocoding());
    }
    // The test has already dropped its only reference, so something else holds the geocoder until
    // the answer comes.
    EXPECT_FALSE(weak.expired()) << "kept alive until it answers";
    EXPECT_FALSE(result.answered);
    runUntilIdle();
    EXPECT_TRUE(weak.expired());
    ASSERT_TRUE(result.answered);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, LocationError::Code::NoResult) << "no place in the settings";
    EXPECT_TRUE(result.placemarks.empty());
    // The source records each location asked about, in order.
    EXPECT_EQ(source.geocodeRequests(), std::vector<Location>{kTiananmen});

    // The settings' place: an empty name is absent.
    foundation::Settings::shared().set("location.province", "北京市");
    foundation::Settings::shared().set("location.district", "东城区");
    Geocoder::make()->reverseGeocodeLocation(kTiananmen,
                                             [&](const auto& placemarks, const auto& error) {
                                                 result = {true, placemarks, error};
                                             });
    runUntilIdle();
    EXPECT_FALSE(result.error);
    ASSERT_EQ(result.placemarks.size(), 1u);
    EXPECT_EQ(result.placemarks[0],
              (Placemark{kTiananmen, std::string("北京市"), std::nullopt, std::string("东城区")}));

    // A test's answer wins; a null handler still gets its request answered.
    source.setGeocodeAnswer(
        LocationSource::GeocodeAnswer::failed({LocationError::Code::Network, "offline"}));
    auto geocoder = Geocoder::make();
    // An empty handler is passed; the check that geocoding has ended shows the request is still
    // answered.
    geocoder->reverseGeocodeLocation(kTiananmen, {});
    runUntilIdle();
    EXPECT_FALSE(geocoder->isGeocoding());
}

TEST_F(LocationTest, TheRunningAppKeepsNoTrailOfGeocodedPlaces) {
    // A source built directly rather than the shared one; it is not recording, so answering a
    // geocode leaves no request in its list.
    LocationSource running;
    EXPECT_FALSE(running.isRecording());
    running.answerGeocode(kTiananmen);
    EXPECT_TRUE(running.geocodeRequests().empty());
}

}  // namespace
