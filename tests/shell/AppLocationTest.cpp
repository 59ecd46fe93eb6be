// The launch's location fix: one fix, reverse-geocoded, the area names sent with a session.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LaunchFixture.h"
#include "foundation/Settings.h"
#include "location/LocationManager.h"

namespace {

using location::Location;
using location::LocationError;
using location::LocationManager;
using location::LocationSource;
using location::Placemark;
using Answer = location::LocationSource::GeocodeAnswer;

// The one coordinate pair injected as the device's position and expected back as the geocode
// request.
constexpr Location kFix{39.9087, 116.3975};

class AppLocationTest : public launchtest::LaunchTest {
protected:
    // True when any captured log line contains text as a substring; with no log lines it is false.
    bool logged(const std::string& text) const {
        for (const auto& line : logLines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

// Location services are never enabled here, so the launch is expected to log the off line, create
// no manager and leave the shared source with no updating manager.
TEST_F(AppLocationTest, WithLocationServicesOffOnlyALineIsLogged) {
    launch();
    EXPECT_TRUE(logged(shell::AppDelegate::kLocationOffLogLine));
    EXPECT_EQ(app->locManager(), nullptr);
    EXPECT_EQ(LocationSource::shared().updatingManagerCount(), 0u);
}

TEST_F(AppLocationTest, TheFirstFixIsGeocodedOnceAndTheUpdatesStop) {
    auto& source = LocationSource::shared();
    // Enabled before launch, because a launch with services off creates no manager, as the
    // previous test expects.
    source.setServicesEnabled(true);
    launch();
    const auto manager = app->locManager();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->isUpdatingLocation());
    EXPECT_EQ(manager->desiredAccuracy(), LocationManager::kAccuracyBest);
    EXPECT_EQ(manager->distanceFilter(), shell::AppDelegate::kLocationDistanceFilter);
    EXPECT_FALSE(logged(shell::AppDelegate::kLocationOffLogLine));

    // One update of two fixes: the last one is where the device is.
    const Location earlier{39.0, 116.0};
    // The returned count is the number of managers the batch reached: 1 while the manager updates
    // and 0 once it has stopped, as checked below.
    EXPECT_EQ(source.injectLocations({earlier, kFix}), 1u);
    runUntilIdle();
    // Of the batch {earlier, kFix}, only the last position is sent to the geocoder.
    EXPECT_EQ(source.geocodeRequests(), std::vector<Location>{kFix});
    EXPECT_FALSE(manager->isUpdatingLocation());
    EXPECT_EQ(app->locManager(), manager) << "kept after the fix";
    // Once updates have stopped, a further position reaches no manager, so the geocode request
    // list stays at one entry.
    EXPECT_EQ(source.injectLocation(kFix), 0u);
    runUntilIdle();
    EXPECT_EQ(source.geocodeRequests().size(), 1u);
}

// A stored position and place names are sent to editMyInfo without any position being injected;
// the ids 1, 2 and 3 go with the province, city and district names.
TEST_F(AppLocationTest, TheRunningAppTakesItsFixAndPlaceFromTheSettings) {
    auto& settings = foundation::Settings::shared();
    settings.set("location.latitude", "39.9087");
    settings.set("location.longitude", "116.3975");
    settings.set("location.province", "北京市");
    settings.set("location.city", "北京市");
    settings.set("location.district", "东城区");
    signInWithRecord();
    launch();
    ASSERT_TRUE(awaitReplies(5));  // flag, record, version, the edit and the record it fetches
    const auto edits = requestsTo("/confined/editMyInfo");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(edits[0].body),
              nlohmann::json::parse(
                  R"({"provId":"1","provName":"北京市","cityId":"2","cityName":"北京市",)"
                  R"("areaId":"3","areaName":"东城区"})"));
}

TEST_F(AppLocationTest, ThePlacemarkSendsTheAreaOnlyWithASession) {
    const Placemark beijing{kFix, std::string("北京市"), std::string("北京市"),
                            std::string("东城区")};
    // The city is absent and the district is empty, so the expected body leaves out cityName,
    // keeps areaName as an empty string and still sends cityId.
    const Placemark partial{kFix, std::string("河北省"), std::nullopt, std::string("")};
    struct Case {
        const char* name;
        Answer answer;
        std::optional<std::string> body;  // with a session
    };
    // An empty placemark list or a geocode failure sends nothing even with a session; of two
    // placemarks only the first is used.
    const std::vector<Case> cases = {
        {"no placemark", Answer::found({}), std::nullopt},
        {"an error", Answer::failed({LocationError::Code::Network, "offline"}), std::nullopt},
        {"one placemark", Answer::found({beijing}),
         R"({"provId":"1","provName":"北京市","cityId":"2","cityName":"北京市","areaId":"3","areaName":"东城区"})"},
        {"two placemarks: the first", Answer::found({partial, beijing}),
         R"({"provId":"1","provName":"河北省","cityId":"2","areaId":"3","areaName":""})"},
    };
    for (const auto& c : cases) {
        for (const bool session : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (session ? ", session" : ", no session"));
            // Each pass gets a fresh shared source, so the previous pass's answer, enabled state
            // and requests don't carry over.
            LocationSource::resetShared();
            auto& source = LocationSource::shared();
            source.setServicesEnabled(true);
            source.setGeocodeAnswer(c.answer);
            if (session)
                signInWithRecord();
            else if (shell::QVAPPSingleton::instance().hasLogin())
                shell::QVAPPSingleton::instance().logOut();
            // Cleared so that the request counts below cover only this launch.
            server.clearRequests();
            launch();
            ASSERT_TRUE(awaitLaunch(session));
            source.injectLocation(kFix);
            runUntilIdle();
            // The edit goes out only when there is a session and the case has a body.
            const bool sends = session && c.body;
            if (sends) {
                ASSERT_TRUE(awaitReplies(5)) << "the edit, then the record it fetches";
            } else {
                ASSERT_TRUE(awaitLaunch(session));
            }
            const auto edits = requestsTo("/confined/editMyInfo");
            ASSERT_EQ(edits.size(), sends ? 1u : 0u);
            // With a session the launch fetches getUserData once and a sent edit fetches it again,
            // giving 2; without a session there are none.
            EXPECT_EQ(requestsTo("/confined/getUserData").size(), session ? (sends ? 2u : 1u) : 0u);
            if (sends) {
                EXPECT_EQ(nlohmann::json::parse(edits[0].body), nlohmann::json::parse(*c.body));
            }
            // Shut down before the next pass, which launches again.
            shutDown();
        }
    }
}

TEST_F(AppLocationTest, WhenInUseAuthorisationIsAskedFromSystemVersion8) {
    // Version 7.1.2 asks 0 times and 8.0 and later ask once; expecting 1 for "10" means the
    // versions are compared as numbers, not as text.
    for (const auto& [version, requests] : std::vector<std::pair<std::string, int>>{
             {"7.1.2", 0}, {"8.0", 1}, {"9.0", 1}, {"10", 1}}) {
        SCOPED_TRACE(version);
        foundation::Settings::shared().set("device.systemVersion", version);
        LocationSource::resetShared();
        LocationSource::shared().setServicesEnabled(true);
        launch();
        ASSERT_TRUE(app->locManager());
        EXPECT_EQ(app->locManager()->whenInUseAuthorizationRequestCount(), requests);
        shutDown();
    }
}

}  // namespace
