/*
 * Tests the GIF image view and its shared manager. A view gets its source through a replaceable
 * opener, which is fake here or a real GIF decoder. Starting a view creates the manager's shared
 * display link at once and opens the source on the background queue, and registration with the
 * manager follows when the source comes back. Each tick of the link, driven here by calling
 * XJGIFManager::shared().play() or advancing the loop, may show the next frame and asks a frame
 * decoder to decode the frame after it in the background. The manager is reset in SetUp and
 * TearDown, so every test starts with no link and no registered views. The last test covers the
 * separate keyframe-based KyGifView.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/DisplayLink.h"
#include "foundation/GlobalQueue.h"
#include "image/FakeGifImageSource.h"
#include "image/GiflibImageSource.h"
#include "support/BackgroundWorkTest.h"
#include "support/GifWriter.h"
#include "support/TempDir.h"
#include "ui/Image.h"
#include "ui/KeyframeAnimation.h"
#include "widgets/KyGifView.h"
#include "widgets/XJGIFImageView.h"
#include "widgets/XJGIFManager.h"

using image::FakeGifImageSource;
using widgets::XJGIFImageView;
using widgets::XJGIFManager;

namespace {

// A source opener that hands out fake sources with the given frames and counts its calls.
struct FakeOpener {
    // The frames are copied into every source the opener makes.
    std::vector<FakeGifImageSource::Frame> frames;
    // The counter sits behind a shared_ptr, so the opener's copies inside views count into the
    // same int that the test reads.
    std::shared_ptr<int> calls = std::make_shared<int>(0);

    XJGIFImageView::SourceOpener opener() const {
        // Both arguments are ignored. Each call makes a fresh fake source with the same frames and
        // increments the shared counter.
        return [frames = frames, calls = calls](std::optional<std::string>, const std::optional<std::string>&) {
            ++*calls;
            return std::make_unique<FakeGifImageSource>(frames);
        };
    }
};

// Each frame gets d as both its delay and its unclamped delay, and a size of 4 by 3 pixels. The
// start test reads that size back as gifPixelSize.
std::vector<FakeGifImageSource::Frame> framesWithDelays(const std::vector<double>& unclamped) {
    std::vector<FakeGifImageSource::Frame> frames;
    for (double d : unclamped) frames.push_back(FakeGifImageSource::frame(d, d, 4, 3));
    return frames;
}

// A source that notes the thread of every frame it decodes (and is otherwise the fake one).
class ThreadNotingSource : public image::GifImageSource {
public:
    // Shared by the source, which decodes on background threads, and by the test, which reads it
    // on the main thread. Each side takes the mutex around the thread list.
    struct Record {
        std::mutex mutex;
        std::vector<std::thread::id> threads;
    };
    ThreadNotingSource(std::vector<FakeGifImageSource::Frame> frames, std::shared_ptr<Record> record)
        : inner_(std::move(frames)), record_(std::move(record)) {}
    std::size_t frameCount() const override { return inner_.frameCount(); }
    std::optional<image::GifFrameProperties> propertiesAtIndex(std::size_t index) const override {
        return inner_.propertiesAtIndex(index);
    }
    // The current thread is noted before the fake source decodes, so every decode is recorded
    // whatever thread runs it.
    std::shared_ptr<const image::Bitmap> imageAtIndex(std::size_t index) override {
        std::lock_guard<std::mutex> lock(record_->mutex);
        record_->threads.push_back(std::this_thread::get_id());
        return inner_.imageAtIndex(index);
    }

private:
    FakeGifImageSource inner_;
    std::shared_ptr<Record> record_;
};

// The colour at the centre of what the view's layer shows now.
image::Bitmap::Pixel shownPixel(const XJGIFImageView& view) {
    // Gives a default Pixel when nothing is shown. The real-GIF test compares that value as
    // "none".
    auto image = view.layer()->contentsImage();
    if (!image || !image->bitmap()) return {};
    return image->bitmap()->pixel(image->bitmap()->width() / 2, image->bitmap()->height() / 2);
}

class XJGIFImageViewTest : public BackgroundWorkTest {
protected:
    void SetUp() override {
        BackgroundWorkTest::SetUp();
        // Without these resets a link or registrations from one test would carry into the next.
        XJGIFManager::shared().reset();
    }
    void TearDown() override {
        XJGIFManager::shared().reset();
        BackgroundWorkTest::TearDown();
    }

    std::shared_ptr<XJGIFImageView> fakeView(const FakeOpener& opener) {
        auto view = XJGIFImageView::make({0, 0, 40, 30});
        view->setSourceOpener(opener.opener());
        // The fake opener ignores the data, so "fake" only has to be present for a start to open
        // something.
        view->setGifData(std::string("fake"));
        window()->addSubview(view);
        return view;
    }
    // The link is null until a start creates it and is set back to null when playback stops.
    // linkRuns needs it to exist and to be valid.
    static const std::shared_ptr<foundation::DisplayLink>& link() { return XJGIFManager::shared().displayLink(); }
    static bool linkRuns() { return link() && link()->isValid(); }
};

// Ticks of the shared link (1/60 s each) at which frames are drawn and the end block runs. A
// frame waits while its timestamp, a float summing 1/60 per tick, stays below the delay: 0.1 s
// takes 6 ticks (the sum lands on 0.1 exactly), 1/24 s takes 3, 0.105 s 7, 0.07 s 5 and 0.02 s 2;
// the tick after the wait advances.
TEST_F(XJGIFImageViewTest, TicksDrawEachFrameAfterTheDelayOfTheNextAndLoopAfterTheEndBlock) {
    // Tracing the last case with the tick counts above: frame 1's 0.07 s gives 5 waiting ticks,
    // then frame 1 at 6. Frame 2's 0.02 s gives frame 2 at 6 + 3 = 9. Frame 3's 0.105 s gives
    // frame 3 at 9 + 8 = 17. Frame 3 then waits its own 0.105 s, so the end block runs at 17 + 8 =
    // 25. Frame 1 shows at 26 and frame 2 at 29.
    const struct {
        const char* name;
        std::vector<FakeGifImageSource::Frame> frames;
        int ticks;
        std::vector<std::string> expected;
    } cases[] = {
        {"unclamped 0 with delay 0.1",
         {FakeGifImageSource::frame(0.1, 0), FakeGifImageSource::frame(0.1, 0), FakeGifImageSource::frame(0.1, 0)},
         23,
         {"7 frame 1", "14 frame 2", "21 end", "22 frame 1"}},
        {"both delays 0: 1/24 s",
         {FakeGifImageSource::frame(0, 0), FakeGifImageSource::frame(0, 0)},
         14,
         {"4 frame 1", "8 end", "9 frame 1", "13 end", "14 frame 1"}},
        {"one frame",
         framesWithDelays({0.105}),
         26,
         {"8 end", "9 frame 0", "17 end", "18 frame 0", "26 end"}},
        {"frame k shows for the delay of frame min(k + 1, n - 1); frame 0's is never used",
         framesWithDelays({0.5, 0.07, 0.02, 0.105}),
         29,
         {"6 frame 1", "9 frame 2", "17 frame 3", "25 end", "26 frame 1", "29 frame 2"}},
    };
    // A new view and opener are made for each case. The view is removed at the end of the case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOpener opener{c.frames};
        auto view = fakeView(opener);
        std::vector<std::string> events;
        int tick = 0;
        // The end block captures `tick` by reference, so it records the tick it ran on.
        view->startGIFAndSuccess([&] { events.push_back(std::to_string(tick) + " end"); });
        // Lets the background open finish and the view register before any tick is counted.
        runUntilIdle();
        ASSERT_TRUE(view->isGIFPlaying());
        // play() is called directly, so each iteration is exactly one tick of the shared link.
        for (tick = 1; tick <= c.ticks; ++tick) {
            const auto shown = view->layer()->contentsImage();
            XJGIFManager::shared().play();
            // A tick counts as drawing only when it changes the layer's contents image. index()
            // then says which frame was drawn.
            if (view->layer()->contentsImage() != shown) {
                events.push_back(std::to_string(tick) + " frame " + std::to_string(view->index()));
            }
            settle();  // the frame after it is decoded in the background meanwhile
        }
        EXPECT_EQ(events, c.expected);
        // Removing the case's view and idling before the next case leaves no playing view behind.
        view->removeFromSuperview();
        runUntilIdle();
    }
}

TEST_F(XJGIFImageViewTest, StartMakesTheLinkAtOnceAndRegistersTheSourceFromTheBackground) {
    FakeOpener opener{framesWithDelays({0.1, 0.1})};
    auto view = fakeView(opener);
    // No start has happened yet, so the shared link does not exist.
    EXPECT_EQ(link(), nullptr);
    view->startGIFAndSuccess({});
    // Start is synchronous for the link only. The open waits as one background job, so the opener
    // has not run, nothing plays, the size is zero and the view is not registered.
    EXPECT_TRUE(linkRuns()) << "the link runs before the source is open";
    EXPECT_EQ(foundation::GlobalQueue::pending(), 1u) << "the source opens on the background queue";
    EXPECT_EQ(*opener.calls, 0);
    EXPECT_FALSE(view->isGIFPlaying());
    EXPECT_EQ(view->gifPixelSize(), (ui::Size{0, 0}));
    EXPECT_FALSE(XJGIFManager::shared().contains(*view));

    // Running the queued job opens the source, and the result registers the view and starts
    // playback.
    runUntilIdle();
    EXPECT_EQ(*opener.calls, 1);
    EXPECT_TRUE(view->isGIFPlaying());
    EXPECT_TRUE(XJGIFManager::shared().contains(*view));
    EXPECT_EQ(view->frameCount(), 2u);
    EXPECT_EQ(view->gifPixelSize(), (ui::Size{4, 3}));
    EXPECT_EQ(view->GIFDimensionalSize(), (ui::Size{4, 3}));
    // Compared as float because the duration comes back in single precision.
    EXPECT_FLOAT_EQ(view->frameDurationAtIndex(1), 0.1f);
}

// The first case starts in the default mode and the second in the common mode.
TEST_F(XJGIFImageViewTest, DefaultModePlaybackWaitsWhileTheUserDragsAndCommonModeGoesOn) {
    const struct {
        bool common;
        bool advancesWhileTracking;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.common);
        FakeOpener opener{framesWithDelays({0.02, 0.02, 0.02})};
        auto view = fakeView(opener);
        if (c.common) {
            view->startGIFWithRunLoopMode(foundation::RunLoopMode::Common);
        } else {
            view->startGIFAndSuccess({});
        }
        runUntilIdle();
        // Tracking on stands for the user dragging. A link in the default mode gets no ticks
        // meanwhile, while the common mode keeps ticking.
        loop().setTracking(true);
        advance(0.5);
        // Half a second at 0.02 s per frame would move the index well past 0 if the link ticked.
        EXPECT_EQ(view->index() > 0, c.advancesWhileTracking);
        loop().setTracking(false);
        advance(0.5);
        EXPECT_GT(view->index(), 0u);
        view->removeFromSuperview();
        runUntilIdle();
    }
}

TEST_F(XJGIFImageViewTest, ASecondStartOpensNothingAndOnlyReplacesTheEndBlock) {
    FakeOpener opener{framesWithDelays({0.02, 0.02})};
    auto view = fakeView(opener);
    std::vector<std::string> ends;
    view->startGIFAndSuccess([&] { ends.push_back("first"); });
    runUntilIdle();
    // The view is already registered and playing, so this start opens nothing and only swaps the
    // block that runs at the end.
    view->startGIFAndSuccess([&] { ends.push_back("second"); });
    runUntilIdle();
    EXPECT_EQ(*opener.calls, 1);
    advance(0.2);
    ASSERT_FALSE(ends.empty());
    // The first end after both starts runs the second block, and the first block never runs.
    EXPECT_EQ(ends.front(), "second");

    // Two starts before the source is back: both open, the first registration wins.
    FakeOpener other{framesWithDelays({0.02, 0.02})};
    auto twice = fakeView(other);
    // Neither start finds the view registered yet, so each queues its own open.
    twice->startGIFAndSuccess({});
    twice->startGIFAndSuccess({});
    runUntilIdle();
    EXPECT_EQ(*other.calls, 2);
    EXPECT_TRUE(twice->isGIFPlaying());
    // Two entries: the first view of this test and `twice`, one each. The second registration of
    // `twice` adds no entry.
    EXPECT_EQ(XJGIFManager::shared().gifViewHashTable().liveCount(), 2u);
}

TEST_F(XJGIFImageViewTest, DataBeatsPath) {
    qvtest::TempDir dir;
    // A 5 by 4 GIF on disk and a 3 by 2 GIF in memory. The size that plays shows which one was
    // used.
    const std::string fileGif = dir.write("file.gif", qvtest::writeGif(5, 4, {qvtest::solidGifFrame(5, 4, 1)}));
    const std::string dataGif = qvtest::writeGif(3, 2, {qvtest::solidGifFrame(3, 2, 0)});
    const struct {
        const char* name;
        std::optional<std::string> data;
        std::optional<std::string> path;
        bool plays;
        ui::Size size;
    } cases[] = {
        {"data and path", dataGif, fileGif, true, {3, 2}},
        {"path only", std::nullopt, fileGif, true, {5, 4}},
        {"file URL", std::nullopt, "file://" + fileGif, true, {5, 4}},
        {"data that is no GIF hides the path", std::string("not a gif"), fileGif, false, {0, 0}},
        {"missing file", std::nullopt, dir.file("missing.gif"), false, {0, 0}},
        {"neither", std::nullopt, std::nullopt, false, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = XJGIFImageView::make({0, 0, 10, 10});
        window()->addSubview(view);
        // Both may be set, and the data is used whenever it is present, even data that is no GIF.
        view->setGifData(c.data);
        view->setGifPath(c.path);
        view->startGIFAndSuccess({});
        // The link is made at start exactly when there is data or a path to open, before the open
        // itself runs.
        EXPECT_EQ(linkRuns(), c.data || c.path) << "the link starts with an open, not without";
        runUntilIdle();
        EXPECT_EQ(view->isGIFPlaying(), c.plays);
        EXPECT_EQ(view->gifPixelSize(), c.size);
        // After the open, the link stays only if something plays.
        EXPECT_EQ(linkRuns(), c.plays) << "an open that finds nothing to play stops the link";
        view->removeFromSuperview();
        runUntilIdle();
    }
}

TEST_F(XJGIFImageViewTest, SourcesWithoutAPlayableFrameCountAsNoSource) {
    auto unreadable = framesWithDelays({0.05, 0.05});
    // Dropping the second frame's properties makes the whole source count as unplayable, the same
    // as a source with no frames.
    unreadable[1].properties.reset();
    const struct {
        const char* name;
        std::vector<FakeGifImageSource::Frame> frames;
    } cases[] = {{"no frame", {}}, {"a frame whose properties cannot be read", unreadable}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOpener opener{c.frames};
        auto view = fakeView(opener);
        int ends = 0;
        view->startGIFAndSuccess([&] { ++ends; });
        // Two seconds let the open run and give any tick time to happen.
        advance(2);
        EXPECT_EQ(*opener.calls, 1);
        EXPECT_FALSE(view->isGIFPlaying());
        EXPECT_EQ(view->frameCount(), 0u);
        EXPECT_EQ(view->GIFDimensionalSize(), (ui::Size{0, 0}));
        EXPECT_EQ(view->layer()->contents(), nullptr);
        EXPECT_EQ(ends, 0);
        // The link is expected to be gone, not just invalid.
        EXPECT_EQ(link(), nullptr) << "nothing to play, no tick";
        view->removeFromSuperview();
        runUntilIdle();
    }
}

TEST_F(XJGIFImageViewTest, RemovingOneOfTwoViewsLeavesTheOtherPlaying) {
    FakeOpener opener{framesWithDelays({0.02, 0.02, 0.02})};
    auto first = fakeView(opener);
    auto second = fakeView(opener);
    first->startGIFAndSuccess({});
    second->startGIFAndSuccess({});
    runUntilIdle();
    advance(0.1);
    first->removeFromSuperview();
    EXPECT_FALSE(first->isGIFPlaying());
    // Removal stops playback, but the view stays in the manager's table until it is destroyed.
    EXPECT_TRUE(XJGIFManager::shared().contains(*first)) << "registration lasts for the view's life";
    EXPECT_TRUE(linkRuns());
    auto drawn = [](const XJGIFImageView& v) {
        // The cast to the fake type holds because this opener only makes FakeGifImageSource
        // objects.
        return v.gifSource() ? static_cast<FakeGifImageSource*>(v.gifSource())->requestedImages().size() : 0;
    };
    const auto before = drawn(*second);
    const auto frozen = first->index();
    advance(0.2);
    // With 0.02 s frames, 0.2 s of ticks ask for at least three more images for the view still
    // playing.
    EXPECT_GE(drawn(*second), before + 3) << "the other view goes on drawing";
    EXPECT_EQ(first->index(), frozen);

    // The last playing view's removal stops the shared link, as for a lone view.
    second->removeFromSuperview();
    EXPECT_EQ(link(), nullptr);

    // A playing view that is destroyed without being removed does the same.
    FakeOpener third{framesWithDelays({0.02})};
    auto lone = XJGIFImageView::make({0, 0, 4, 4});
    lone->setSourceOpener(third.opener());
    lone->setGifData(std::string("fake"));
    lone->startGIFAndSuccess({});
    runUntilIdle();
    ASSERT_TRUE(linkRuns());
    // `lone` never joined the window. Destroying the only playing view stops the link just as
    // removal does.
    lone.reset();
    EXPECT_EQ(link(), nullptr);
}

TEST_F(XJGIFImageViewTest, AStoppedViewDoesNotPlayAgainAndAStopBeforeTheSourceOpensCancelsTheStart) {
    FakeOpener opener{framesWithDelays({0.02, 0.02})};
    auto view = fakeView(opener);
    int ends = 0;
    view->startGIFAndSuccess([&] { ++ends; });
    runUntilIdle();
    // The only playing view stops, so the shared link goes.
    view->stopGIF();
    EXPECT_EQ(link(), nullptr);
    // The view is still registered, so this start opens nothing. Being stopped, it has nothing to
    // play and creates no link.
    view->startGIFAndSuccess([&] { ++ends; });
    EXPECT_EQ(link(), nullptr) << "a stopped view's start has nothing to play: no link";
    advance(1);
    EXPECT_EQ(*opener.calls, 1) << "a registered view opens nothing";
    EXPECT_FALSE(view->isGIFPlaying());
    EXPECT_EQ(ends, 0);

    // The same start while another registered view plays brings back a link stopped meanwhile.
    FakeOpener other{framesWithDelays({0.02, 0.02})};
    auto playing = fakeView(other);
    playing->startGIFAndSuccess({});
    runUntilIdle();
    // The link is stopped directly while `playing` still plays. The next line checks that a start
    // of the stopped registered view brings the link back.
    XJGIFManager::shared().stopDisplayLink();
    view->startGIFAndSuccess({});
    EXPECT_TRUE(linkRuns());
    playing->removeFromSuperview();
    EXPECT_EQ(link(), nullptr);

    // Stopped while its source was still opening: the late source is dropped.
    FakeOpener late{framesWithDelays({0.02, 0.02})};
    auto early = fakeView(late);
    early->startGIFAndSuccess([&] { ++ends; });
    // Removed before the queued open has run. When the source arrives during the advance, it is
    // neither registered nor played.
    early->removeFromSuperview();
    advance(1);
    EXPECT_EQ(*late.calls, 1);
    EXPECT_FALSE(early->isGIFPlaying());
    EXPECT_FALSE(XJGIFManager::shared().contains(*early));
    EXPECT_EQ(ends, 0);
}

TEST_F(XJGIFImageViewTest, AnEndBlockMayRemoveItsViewAndReleaseAnotherDuringTheTick) {
    FakeOpener opener{framesWithDelays({0.02})};
    auto first = fakeView(opener);
    auto second = fakeView(opener);
    std::weak_ptr<XJGIFImageView> weakSecond = second;
    int ends = 0;
    first->startGIFAndSuccess([&] {
        ++ends;
        // The block removes its own view and frees the other view while a tick is running through
        // the registered views.
        first->removeFromSuperview();
        // `second` is captured by reference and reset here, so the release happens only once.
        if (second) {
            second->removeFromSuperview();
            second.reset();
        }
    });
    second->startGIFAndSuccess({});
    runUntilIdle();
    advance(0.5);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(first->isGIFPlaying());
    // The weak pointer expiring shows the second view was destroyed during the tick.
    EXPECT_TRUE(weakSecond.expired());
    EXPECT_EQ(link(), nullptr);
}

TEST_F(XJGIFImageViewTest, FramesAreDecodedOnTheBackgroundQueueNeverOnTheMainLoop) {
    // Real background threads here: the frames must come from another thread than the loop's.
    foundation::GlobalQueue::setDeterministic(false);
    auto record = std::make_shared<ThreadNotingSource::Record>();
    auto view = XJGIFImageView::make({0, 0, 40, 30});
    view->setSourceOpener([record](std::optional<std::string>, const std::optional<std::string>&) {
        return std::make_unique<ThreadNotingSource>(framesWithDelays({0.02, 0.02, 0.02}), record);
    });
    view->setGifData(std::string("fake"));
    window()->addSubview(view);
    view->startGIFAndSuccess({});
    auto decodes = [&] {
        std::lock_guard<std::mutex> lock(record->mutex);
        return record->threads.size();
    };
    // Every frame asked for is decoded and handed over: nothing waits in the decoder.
    auto handedOver = [&] {
        const auto& decoder = view->frameDecoder();
        if (!decoder) return false;
        const auto stats = decoder->stats();
        // Each request has been either decoded or replaced by a newer one, and no decoded frame
        // waits to be handed to the view.
        return stats.decoded + stats.requestsReplaced == stats.requested && decoder->waitingFrames() == 0;
    };
    // A limit of 10 is passed to runUntil. A true result means the condition was met.
    ASSERT_TRUE(loop().runUntil(handedOver, 10));
    int drawn = 0;
    // Frames of 0.02 s advance every third tick (two waiting ticks, then the advance). 24 ticks
    // give about eight advances, which leaves room for the lower bound of 6.
    for (int tick = 0; tick < 24; ++tick) {
        const auto shown = view->layer()->contentsImage();
        XJGIFManager::shared().play();
        if (view->layer()->contentsImage() != shown) ++drawn;
        ASSERT_TRUE(loop().runUntil(handedOver, 10));
    }
    EXPECT_GE(drawn, 6) << "each advance drew the frame decoded ahead of it";
    ASSERT_GE(decodes(), 6u);
    std::lock_guard<std::mutex> lock(record->mutex);
    // Every recorded decode thread must differ from the test's thread, which runs the loop.
    for (const auto& id : record->threads) EXPECT_NE(id, std::this_thread::get_id()) << "decoded on the main loop";
    view->removeFromSuperview();
    foundation::GlobalQueue::setDeterministic(true);
}

TEST_F(XJGIFImageViewTest, ASlowDecoderSkipsFramesAndNeverQueuesThem) {
    FakeOpener opener{framesWithDelays({0.05, 0.05, 0.05, 0.05, 0.05, 0.05})};
    auto view = fakeView(opener);
    view->startGIFAndSuccess({});
    // After settling, only frame 1 has been decoded: the first frame to be drawn, decoded ahead.
    settle();
    auto* source = dynamic_cast<FakeGifImageSource*>(view->gifSource());
    ASSERT_NE(source, nullptr);
    const auto& decoder = view->frameDecoder();
    EXPECT_EQ(source->requestedImages(), (std::vector<size_t>{1})) << "the first frame to draw, decoded ahead";

    // The decoder stalls (its queue does not run) while half a second of frames passes.
    loop().advance(0.5);
    const auto shown = view->layer()->contentsImage();
    ASSERT_NE(shown, nullptr) << "frame 1 was ready at its advance";
    // Each 0.05 s frame takes 3 waiting ticks plus the advance. Half a second is 30 ticks, or
    // about seven advances, each asking for one frame.
    EXPECT_GE(decoder->stats().requested, 6u) << "every advance asked for the frame after it";
    EXPECT_EQ(source->requestedImages().size(), 1u) << "no tick decodes";
    // Requests made while the queue cannot run collapse into one job that holds the newest
    // request.
    EXPECT_EQ(foundation::GlobalQueue::pending(), 1u) << "one decoding job, not one per frame";
    EXPECT_EQ(decoder->pendingRequests(), 1) << "each request replaced the one before it";
    EXPECT_GE(decoder->stats().requestsReplaced, 3u);

    // Caught up, it decodes only the frame the next advance draws; the frames in between are skipped.
    const std::uint64_t next = view->index() + 1 < 6 ? view->index() + 1 : 1;
    foundation::GlobalQueue::drain();
    loop().runUntilIdle();
    EXPECT_EQ(source->requestedImages(), (std::vector<size_t>{1, next}));
    EXPECT_EQ(view->layer()->contentsImage(), shown) << "nothing old is drawn";

    // A frame handed over after the view has moved past it is dropped, not drawn.
    for (int tick = 0; tick < 4; ++tick) XJGIFManager::shared().play();  // draws `next`, asks for the one after
    foundation::GlobalQueue::drain();                                      // decoded, handed over...
    for (int tick = 0; tick < 8; ++tick) XJGIFManager::shared().play();  // ...while two more advances pass
    const auto beforeLate = view->layer()->contentsImage();
    loop().runUntilIdle();
    // The decoded frame arrives after the view has moved past it, so it is counted as skipped once
    // and the picture stays the same.
    EXPECT_EQ(view->lateFramesSkipped(), 1u);
    EXPECT_EQ(view->layer()->contentsImage(), beforeLate);
    EXPECT_LE(decoder->waitingFrames(), 1);
}

TEST_F(XJGIFImageViewTest, ReplacedFramesAreReleasedByTheDecodersJobAndTheirBuffersReused) {
    // A full-screen frame is megabytes: the tick that replaces it hands it to the decoder, whose
    // next job releases it (its buffer is then reused). The queue runs only when drained.
    FakeOpener opener{framesWithDelays({0.05, 0.05, 0.05, 0.05})};
    auto view = fakeView(opener);
    view->startGIFAndSuccess({});
    settle();
    const auto& decoder = view->frameDecoder();
    ASSERT_TRUE(decoder);
    auto play = [] { XJGIFManager::shared().play(); };
    // Drains the background queue, then runs the main loop so that the results of those jobs are
    // delivered.
    auto runQueue = [&] {
        foundation::GlobalQueue::drain();
        loop().runUntilIdle();
    };

    int replaced = 0;
    for (int tick = 0; tick < 40; ++tick) {
        // Held weakly, so the test itself keeps no replaced frame alive.
        std::weak_ptr<const ui::Image> before = view->layer()->contentsImage();
        play();
        const auto now = view->layer()->contentsImage();
        ASSERT_TRUE(now || before.expired()) << "a frame once shown stays shown until the next";
        if (now && !before.expired() && before.lock() != now) {
            ++replaced;
            // Right after the replacing tick, the old frame waits with the decoder as its one
            // retired object.
            EXPECT_EQ(decoder->retiredObjects(), 1u) << tick;
            runQueue();
            // Only the decoder's next job frees it, which the weak pointer expiring shows.
            EXPECT_TRUE(before.expired()) << "the job freed the replaced frame, at tick " << tick;
            EXPECT_EQ(decoder->retiredObjects(), 0u);
        } else {
            runQueue();
        }
    }
    EXPECT_GE(replaced, 4);
    // The frames' buffers come back to the decoder and are written again: one shown, one ahead,
    // one decoding at most were ever allocated.
    EXPECT_GE(decoder->buffers().used, static_cast<std::uint64_t>(replaced));
    // At most three buffers were ever allocated (the one shown, the one ahead and the one being
    // decoded), yet they were used at least once per replacement.
    EXPECT_LE(decoder->buffers().allocated, 3u);

    // A stop frees at once what waits for a job: no job comes after it.
    const auto held = decoder;
    std::weak_ptr<const ui::Image> replacedAtStop;
    // Plays without running the queue until a replaced frame is waiting to be retired.
    for (int tick = 0; tick < 40 && held->retiredObjects() == 0; ++tick) {
        replacedAtStop = view->layer()->contentsImage();
        play();
    }
    ASSERT_EQ(held->retiredObjects(), 1u);
    ASSERT_FALSE(replacedAtStop.expired());
    view->stopGIF();
    // The stop frees the waiting frame at once instead of leaving it for a job.
    EXPECT_EQ(held->retiredObjects(), 0u);
    EXPECT_TRUE(replacedAtStop.expired());
    runQueue();
}

TEST_F(XJGIFImageViewTest, PlayableGifCheck) {
    const std::string good = qvtest::writeGif(2, 2, {qvtest::solidGifFrame(2, 2, 0), qvtest::solidGifFrame(2, 2, 1)});
    const struct {
        const char* name;
        std::string bytes;
        bool playable;
    } cases[] = {
        {"good", good, true},
        {"cut inside the second frame", good.substr(0, good.size() - 5), true},
        {"cut inside the first frame", good.substr(0, 40), false},
        {"empty", "", false},
        {"not a GIF", "\x89PNG\r\n\x1a\n", false},
    };
    // One expectation per case, with the case's name in any failure message.
    for (const auto& c : cases) EXPECT_EQ(XJGIFImageView::isPlayableGIFData(c.bytes), c.playable) << c.name;
}

TEST_F(XJGIFImageViewTest, PlaysARealGifFrameByFrameDecodingOneFramePerAdvance) {
    // Red, green, blue for 5, 10 and 5 centiseconds. Frame 1 (green) shows after frame 1's
    // delay (0.1 s: 7 ticks), stays for frame 2's (0.05 s: 3 + 1 ticks), frame 2 (blue) stays
    // for its own, then the end block runs.
    const std::string bytes = qvtest::writeGif(
        6, 4, {qvtest::solidGifFrame(6, 4, 0, 5), qvtest::solidGifFrame(6, 4, 1, 10), qvtest::solidGifFrame(6, 4, 2, 5)});
    auto view = XJGIFImageView::make({0, 0, 60, 40});
    window()->addSubview(view);
    view->setGifData(bytes);
    std::vector<double> ends;
    view->startGIFAndSuccess([&] {
        // Records the loop time at which the end block runs. The block then removes its own view,
        // which ends playback.
        ends.push_back(loop().now());
        view->removeFromSuperview();
    });
    runUntilIdle();
    auto* source = dynamic_cast<image::GiflibImageSource*>(view->gifSource());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(view->gifPixelSize(), (ui::Size{6, 4}));

    const image::Bitmap::Pixel none{}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    // Each advance asks for the frame the next one draws: frame 1 (over frame 0) at registration,
    // frame 2 when frame 1 shows, then frame 1 again for the loop (from frame 0).
    const struct {
        int tick;
        image::Bitmap::Pixel shown;
        size_t decoded;
    } timeline[] = {{6, none, 2}, {7, green, 3}, {10, green, 3}, {11, blue, 5}, {14, blue, 5}};
    int now = 0;
    for (const auto& m : timeline) {
        // Moves to just past the wanted tick. The first step is 6 / 60 + 0.001 seconds.
        advance((m.tick - now) / 60.0 + 0.001);
        now = m.tick;
        SCOPED_TRACE(m.tick);
        EXPECT_EQ(shownPixel(*view), m.shown);
        EXPECT_EQ(source->framesDecoded(), m.decoded) << "one frame decoded ahead of each advance";
        EXPECT_TRUE(ends.empty());
    }
    // Frame 2 shows at tick 11 and waits its own 0.05 s, 3 ticks, so the end comes on tick 15, at
    // 15 / 60 = 0.25 s.
    advance(1.0 / 60);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0], 15.0 / 60, 0.002);
    EXPECT_FALSE(view->isGIFPlaying());
    EXPECT_EQ(link(), nullptr);
    EXPECT_EQ(shownPixel(*view), blue) << "the last frame stays shown";
}

TEST_F(XJGIFImageViewTest, KeyframeGifViewPlaysItsFramesOnceThroughTheLayerContents) {
    qvtest::TempDir dir;
    const std::string path = dir.write(
        "three.gif", qvtest::writeGif(6, 4, {qvtest::solidGifFrame(6, 4, 0, 10), qvtest::solidGifFrame(6, 4, 1, 30),
                                             qvtest::solidGifFrame(6, 4, 2, 1)}));
    auto gif = widgets::KyGifView::make({100, 200}, "file://" + path);
    window()->addSubview(gif);
    // The sizes, delays and frame below are all read when the view is made from the file path.
    ASSERT_EQ(gif->frames().size(), 3u);
    EXPECT_EQ(gif->frameDelayTimes(), (std::vector<double>{0.1, 0.3, 0.1})) << "0.01 s reads as clamped";
    EXPECT_DOUBLE_EQ(gif->totalTime(), 0.5);
    // The frame is 6 by 4 and centred on (100, 200): 100 - 3 = 97 and 200 - 2 = 198.
    EXPECT_EQ(gif->frame(), (ui::Rect{97, 198, 6, 4}));

    int ends = 0;
    gif->startGifAndSuccess([&] { ++ends; });
    auto animation = std::dynamic_pointer_cast<const ui::KeyframeAnimation>(
        gif->layer()->animationForKey(widgets::KyGifView::kAnimationKey));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->keyPath(), "contents");
    // Key times are each frame's start divided by the total: 0, 0.1 / 0.5 = 0.2 and (0.1 + 0.3) /
    // 0.5 = 0.8.
    ASSERT_EQ(animation->keyTimes().size(), 3u);
    EXPECT_DOUBLE_EQ(animation->keyTimes()[1], 0.2);
    EXPECT_DOUBLE_EQ(animation->keyTimes()[2], 0.8);
    EXPECT_DOUBLE_EQ(animation->duration(), 0.5);
    // The contents are set to frame 0 first, so the check after the animation can see them
    // cleared.
    gif->layer()->setContents(ui::AnimationValue::Object(gif->frames()[0]));
    advance(0.6);
    EXPECT_EQ(gif->layer()->contents(), nullptr) << "the end clears the contents";
    EXPECT_EQ(ends, 0) << "a finished animation does not run the block";
    // Stopping runs the block that the animation's end did not run.
    gif->stopGif();
    EXPECT_EQ(ends, 1);

    // An empty path gives no frames: a zero size centred on (10, 10), and a start that adds no
    // animation.
    auto empty = widgets::KyGifView::make({10, 10}, "");
    EXPECT_EQ(empty->frame(), (ui::Rect{10, 10, 0, 0}));
    empty->startGifAndSuccess({});
    EXPECT_TRUE(empty->layer()->animationKeys().empty());
}

}  // namespace
