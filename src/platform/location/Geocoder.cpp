/*
 * Answers reverse geocoding by taking LocationSource's answer at once and posting it to the main
 * run loop. The pending_ count keeps isGeocoding() true until each posted answer runs.
 */
#include "location/Geocoder.h"

#include <utility>

#include "foundation/RunLoop.h"
#include "location/LocationSource.h"

namespace location {

std::shared_ptr<Geocoder> Geocoder::make() {
    return foundation::Object::create<Geocoder>();
}

void Geocoder::reverseGeocodeLocation(const Location& location, CompletionHandler completion) {
    QV_ASSERT_MAIN();
    auto answer = LocationSource::shared().answerGeocode(location);
    ++pending_;
    // The strong reference is what keeps an unheld geocoder alive until it answers.
    foundation::RunLoop::main().post([self = sharedSelf<Geocoder>(), answer = std::move(answer),
                                      completion = std::move(completion)] {
        // Decremented before the handler runs, so a handler that asks isGeocoding() already sees
        // this request as finished.
        --self->pending_;
        if (!completion) return;
        if (answer.error) {
            completion({}, answer.error);
        } else {
            completion(answer.placemarks, std::nullopt);
        }
    });
}

}  // namespace location
