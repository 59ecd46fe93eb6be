/*
 * Tests WebImageLoader, which sets images on views and buttons from URLs. It shows a placeholder,
 * answers from a memory cache or from a disk cache named by the SHA-256 of the URL, and otherwise
 * fetches through an ImageFetcher and decodes the reply. Each call reports once through an
 * optional completion with the image, the error and the cache type. Most tests script a
 * FakeImageFetcher per URL with a behaviour, a body and a latency, and use a decoder that accepts
 * only "img:NAME" bodies. The BackgroundWorkTest fixture's advance(), runUntilIdle() and
 * GlobalQueue drain control the fake clock, the main loop and background jobs. Later tests cover
 * DiskImageCache directly, the SHA-256 helper, and the real HttpImageFetcher against a loopback
 * server.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FileUtil.h"
#include "foundation/GlobalQueue.h"
#include "image/Bitmap.h"
#include "image/PngCodec.h"
#include "support/BackgroundWorkTest.h"
#include "support/FixtureServer.h"
#include "support/TempDir.h"
#include "support/UiTest.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "webimage/DiskImageCache.h"
#include "webimage/FakeImageFetcher.h"
#include "webimage/HttpImageFetcher.h"
#include "webimage/Sha256.h"
#include "webimage/WebImageLoader.h"

namespace {

using webimage::FakeImageFetcher;
using webimage::WebImageLoader;
using Behavior = FakeImageFetcher::Behavior;
using CacheType = WebImageLoader::CacheType;

const std::string kA = "https://img.example/a.png";
// kB carries a query token, so the disk test can check that no part of the URL shows up in cache
// file names.
const std::string kB = "https://img.example/b.png?token=secret";

// Test decoder: "img:NAME" is an image named NAME; anything else is not an image.
std::shared_ptr<ui::Image> decodeNamed(const std::string& bytes) {
    // rfind at position 0 is a prefix test: "img:a" becomes an image named "a", while "<html>" or
    // PNG bytes give nullptr, which the loader reports as "Not an image".
    if (bytes.rfind("img:", 0) != 0) return nullptr;
    return ui::Image::make(bytes.substr(4), {10, 10});
}

struct Calls {
    std::vector<WebImageLoader::Result> results;
    // The completion captures this, so a Calls object must outlive every load it is passed to.
    WebImageLoader::Completion record() {
        return [this](const WebImageLoader::Result& r) { results.push_back(r); };
    }
};

class WebImageLoaderTest : public BackgroundWorkTest {
protected:
    qvtest::TempDir dir{"webimage"};
    std::shared_ptr<FakeImageFetcher> fetcher = std::make_shared<FakeImageFetcher>();
    // Members are initialised in declaration order, so dir exists before makeLoader reads it.
    std::unique_ptr<WebImageLoader> loader = makeLoader(fetcher);
    std::shared_ptr<ui::Image> placeholder = ui::Image::make("placeholder", {10, 10});
    std::shared_ptr<ui::ImageView> view = ui::ImageView::make();

    // Every loader made here uses the same "cache" folder, so a second loader reads the first
    // loader's disk entries.
    std::unique_ptr<WebImageLoader> makeLoader(std::shared_ptr<webimage::ImageFetcher> f) {
        WebImageLoader::Options options;
        options.diskCacheDirectory = dir.file("cache");
        return std::make_unique<WebImageLoader>(std::move(f), decodeNamed, options);
    }
    // Scripts a success whose body is "img:" + name, delivered after latency seconds (1.0 by
    // default).
    void serve(const std::string& url, const std::string& name, double latency = 1.0) {
        fetcher->script(url, {Behavior::Succeed, "img:" + name, latency});
    }
};

// With a 1.0 s latency the image lands between 0.5 s and 1.5 s; until then the view keeps the
// placeholder and no completion runs. A network result reports CacheType::None and an empty error.
TEST_F(WebImageLoaderTest, ShowsThePlaceholderThenTheFetchedImageThenServesFromMemory) {
    serve(kA, "a");
    Calls calls;
    loader->setImage(view, kA, placeholder, calls.record());
    EXPECT_EQ(view->shownImageName(), "placeholder");
    advance(0.5);
    EXPECT_EQ(view->shownImageName(), "placeholder");
    EXPECT_TRUE(calls.results.empty());
    advance(1.0);
    EXPECT_EQ(view->shownImageName(), "a");
    ASSERT_EQ(calls.results.size(), 1u);
    EXPECT_EQ(calls.results[0].cacheType, CacheType::None);
    EXPECT_EQ(calls.results[0].url, kA);
    EXPECT_EQ(calls.results[0].error, "");

    // A second view gets it from memory before setImage returns; nothing is fetched again.
    auto other = ui::ImageView::make();
    Calls again;
    // A memory hit is delivered before setImage returns, reports CacheType::Memory and triggers no
    // new request.
    loader->setImage(other, kA, placeholder, again.record());
    EXPECT_EQ(other->shownImageName(), "a");
    ASSERT_EQ(again.results.size(), 1u);
    EXPECT_EQ(again.results[0].cacheType, CacheType::Memory);
    EXPECT_EQ(fetcher->requests().size(), 1u);
    EXPECT_EQ(loader->lastUrl(other.get()), kA);
}

// Fail and non-image replies complete with a null image and an error. A Never reply leaves the
// load open, so no completion runs within the five seconds.
TEST_F(WebImageLoaderTest, PlaceholderStaysOnFailureRefusedBytesAndSilence) {
    fetcher->script("https://x/fail", {Behavior::Fail, "", 1});
    fetcher->script("https://x/text", {Behavior::Succeed, "<html>", 1});
    fetcher->script("https://x/never", {Behavior::Never, "", 0});
    const struct {
        std::string url;
        bool completes;
        std::string error;
    } cases[] = {{"https://x/fail", true, "The request failed."},
                 {"https://x/text", true, "Not an image"},
                 {"https://x/never", false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto v = ui::ImageView::make();
        Calls calls;
        loader->setImage(v, c.url, placeholder, calls.record());
        advance(5);
        EXPECT_EQ(v->shownImageName(), "placeholder");
        ASSERT_EQ(calls.results.size(), c.completes ? 1u : 0u);
        if (c.completes) {
            EXPECT_EQ(calls.results[0].image, nullptr);
            EXPECT_EQ(calls.results[0].error, c.error);
        }
    }
    // Bytes the decoder refuses are never written, so the disk cache stays at zero bytes.
    EXPECT_EQ(loader->diskCacheSize(), 0u) << "refused bytes are not cached";
}

TEST_F(WebImageLoaderTest, FetchesOnlyHttpAndHttpsUrls) {
    fetcher->setDefault({Behavior::Succeed, "img:any", 0});
    const struct {
        std::string url;
        bool fetched;
    } cases[] = {{"", false},
                 {"ftp://img.example/a.png", false},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"/relative/a.png", false},
                 {"http://", false},
                 {"HTTP://img.example/upper.png", true},
                 {"http://img.example/plain.png", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto v = ui::ImageView::make();
        Calls calls;
        const size_t before = fetcher->requests().size();
        loader->setImage(v, c.url, placeholder, calls.record());
        // Even a refused URL is answered on a later turn, never from inside setImage.
        EXPECT_TRUE(calls.results.empty()) << "answers on a later turn";
        runUntilIdle();
        EXPECT_EQ(fetcher->requests().size(), before + (c.fetched ? 1 : 0));
        ASSERT_EQ(calls.results.size(), 1u);
        EXPECT_EQ(v->shownImageName(), c.fetched ? "any" : "placeholder");
        if (!c.fetched) {
            EXPECT_EQ(calls.results[0].error, c.url.empty() ? "Empty URL" : "Unsupported URL");
        }
    }
}

// A second URL set on the same view cancels the first load. Whether the old reply would arrive
// before or after the new one, it is never shown, reported or cached.
TEST_F(WebImageLoaderTest, ANewUrlCancelsThePreviousLoadAndAStaleReplyNeverLands) {
    // Old URL slower or faster than the new one: either way the new one wins.
    for (double oldLatency : {3.0, 0.5}) {
        SCOPED_TRACE(oldLatency);
        loader->clearMemory();
        loader->clearDisk();
        serve(kA, "old", oldLatency);
        serve(kB, "new", 1.0);
        auto v = ui::ImageView::make();
        Calls oldCalls, newCalls;
        loader->setImage(v, kA, placeholder, oldCalls.record());
        // Running the loop lets the disk lookup finish and the fetch start, so the next setImage
        // meets a fetch that is in flight.
        runUntilIdle();  // the old fetch is in flight
        loader->setImage(v, kB, placeholder, newCalls.record());
        // At 0.75 s the 0.5 s old reply would already be in, yet the view still shows the
        // placeholder; the 1.0 s new reply has not arrived yet.
        advance(0.75);
        EXPECT_EQ(v->shownImageName(), "placeholder");
        advance(5);
        EXPECT_EQ(v->shownImageName(), "new");
        EXPECT_TRUE(oldCalls.results.empty());
        EXPECT_EQ(newCalls.results.size(), 1u);
        // No fetch is left waiting at the fetcher: the old one was cancelled, not merely ignored.
        EXPECT_EQ(fetcher->pendingCount(), 0u);
        EXPECT_EQ(loader->lastUrl(v.get()), kB);
        EXPECT_EQ(loader->cachedImage(kA), nullptr) << "the cancelled reply was dropped";
    }
}

TEST_F(WebImageLoaderTest, TheSameUrlSetAgainWhileItLoadsKeepsTheLoadGoing) {
    // A list that sets its rows every 100 ms against a 300-ms server: one fetch, and the image
    // shows; only the newest call's completion hears of it.
    serve(kA, "a", 0.3);
    // Each Calls lives on the heap, so the pointer captured by its completion stays valid as the
    // vector grows.
    std::vector<std::shared_ptr<Calls>> calls;
    for (int i = 0; i < 8; ++i) {
        calls.push_back(std::make_shared<Calls>());
        loader->setImage(view, kA, placeholder, calls.back()->record());
        if (i < 3) { EXPECT_EQ(view->shownImageName(), "placeholder") << i; }
        advance(0.1);
    }
    EXPECT_EQ(view->shownImageName(), "a");
    EXPECT_EQ(fetcher->requests(), (std::vector<std::string>{kA}));
    int heard = 0;
    for (const auto& c : calls) heard += static_cast<int>(c->results.size());
    // Worked count: calls go out at 0.0, 0.1, … 0.7 s, and the single 0.3 s fetch lands after the
    // third. Each same-URL call takes over the completion, so the first two never hear, the third
    // hears with None, and calls four to eight are memory hits: 1 + 5 = 6.
    EXPECT_EQ(heard, 6) << "the call the image answered (the third) and the five memory hits after it";
    EXPECT_TRUE(calls[0]->results.empty()) << "a replaced call's completion is never called";
    ASSERT_EQ(calls[2]->results.size(), 1u);
    EXPECT_EQ(calls[2]->results[0].cacheType, CacheType::None);

    // Another URL still cancels a load under way.
    serve(kB, "b", 0.3);
    // The switch to c.png cancels kB before its 0.3 s reply arrives, so nothing of kB is cached.
    loader->setImage(view, kB, placeholder);
    advance(0.1);
    loader->setImage(view, "https://img.example/c.png", placeholder);
    advance(1);
    EXPECT_EQ(loader->cachedImage(kB), nullptr);
}

// A failed URL is remembered. Calls made while its fetch runs share that fetch, later calls are
// answered at once with the same error, and the URL is fetched again only after failureMemory
// seconds.
TEST_F(WebImageLoaderTest, AFailedUrlIsAnsweredFromMemoryForAWhileBeforeItIsFetchedAgain) {
    const std::string bad = "https://img.example/missing.png";
    const std::string text = "https://img.example/page.png";
    fetcher->script(bad, {Behavior::Fail, "", 0.3});
    fetcher->script(text, {Behavior::Succeed, "<html>", 0.3});
    for (const auto& [url, error] : {std::pair{bad, std::string("The request failed.")},
                                     std::pair{text, std::string("Not an image")}}) {
        SCOPED_TRACE(url);
        // A delivery every 200 ms shows the URL in another row's view.
        std::vector<WebImageLoader::Result> results;
        std::vector<std::shared_ptr<ui::ImageView>> rows;
        // The calls at 0.0 s and 0.2 s share the 0.3 s fetch; from 0.4 s on, each of the remaining
        // 23 is answered from failure memory. That gives 25 answers and one request.
        for (int i = 0; i < 25; ++i) {
            rows.push_back(ui::ImageView::make());
            loader->setImage(rows.back(), url, placeholder,
                             [&](const WebImageLoader::Result& r) { results.push_back(r); });
            advance(0.2);
            EXPECT_EQ(rows.back()->shownImageName(), "placeholder");
        }
        EXPECT_EQ(std::count(fetcher->requests().begin(), fetcher->requests().end(), url), 1)
            << "the rows set while it was fetched shared the fetch; the later ones were answered at once";
        ASSERT_EQ(results.size(), 25u) << "every call is answered";
        for (const auto& r : results) EXPECT_EQ(r.error, error);

        // Once the failure memory has run out, the URL is fetched again.
        advance(WebImageLoader::Options{}.failureMemory);
        loader->setImage(view, url, placeholder);
        advance(1);
        EXPECT_EQ(std::count(fetcher->requests().begin(), fetcher->requests().end(), url), 2);
    }
}

TEST_F(WebImageLoaderTest, LoadsOfAUrlShareOneFetchThatOutlivesAReloadMovingItToAnotherView) {
    // Two rows of a list over a 300-ms server; every 100 ms a reload shows each row in the other
    // row's view (the views are reused, one pass per reload). Each URL is fetched once and both
    // pictures show.
    serve(kA, "a", 0.3);
    serve(kB, "b", 0.3);
    auto second = ui::ImageView::make();
    std::string firstUrl = kA, secondUrl = kB;
    // Reload 0 gives view kA and second kB, reload 1 swaps them, and so on. Each URL is still
    // wanted by some view at the end of every turn, so its fetch survives; after 0.5 s both 0.3 s
    // fetches have landed.
    for (int reload = 0; reload < 5; ++reload) {
        loader->setImage(view, firstUrl, placeholder);
        loader->setImage(second, secondUrl, placeholder);
        std::swap(firstUrl, secondUrl);
        advance(0.1);
    }
    EXPECT_EQ(fetcher->requests(), (std::vector<std::string>{kA, kB}));
    EXPECT_NE(view->shownImageName(), "placeholder");
    EXPECT_NE(second->shownImageName(), "placeholder");

    // A URL that no view wants once the turn is over is let go: its reply is not waited for and
    // nothing of it is kept.
    const std::string c = "https://img.example/c.png";
    serve(c, "c", 0.3);
    auto third = ui::ImageView::make();
    loader->setImage(third, c, placeholder);
    advance(0.1);
    EXPECT_EQ(fetcher->pendingCount(), 1u);
    // After the empty URL, no view wants c at the end of the turn, so its fetch is cancelled and
    // its later reply is not kept.
    loader->setImage(third, "", placeholder);
    runUntilIdle();
    EXPECT_EQ(fetcher->pendingCount(), 0u);
    advance(1);
    EXPECT_EQ(loader->cachedImage(c), nullptr);
}

TEST_F(WebImageLoaderTest, EmptyUrlAlsoCancelsTheViewsLoad) {
    serve(kA, "a");
    loader->setImage(view, kA, placeholder);
    runUntilIdle();
    loader->setImage(view, "", placeholder);
    advance(5);
    EXPECT_EQ(view->shownImageName(), "placeholder");
    // loadingCount counts loads under way; the empty URL ended the only one.
    EXPECT_EQ(loader->loadingCount(), 0u);
}

TEST_F(WebImageLoaderTest, DiskCacheIsNamedByHashAndSurvivesClearMemoryUntilClearDisk) {
    serve(kB, "b");
    loader->setImage(view, kB, placeholder);
    advance(2);
    ASSERT_EQ(view->shownImageName(), "b");

    const std::string cacheDir = dir.file("cache");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(cacheDir)) names.push_back(e.path().filename().string());
    ASSERT_EQ(names.size(), 1u);
    // The file name is the hex SHA-256 of the full URL, query included, so the token text never
    // appears.
    EXPECT_EQ(names[0], webimage::Sha256::hex(kB));
    EXPECT_EQ(names[0].find("secret"), std::string::npos);
    // The size counts the stored raw bytes: "img:b" is 5 bytes.
    EXPECT_EQ(loader->diskCacheSize(), std::string("img:b").size());

    // From disk after clearing memory, and for a new loader whose network fails.
    loader->clearMemory();
    EXPECT_EQ(loader->cachedImage(kB), nullptr);
    // A fetcher with nothing scripted; the checks below show it gets no request while the disk
    // holds the entry.
    auto offline = std::make_shared<FakeImageFetcher>();
    auto second = makeLoader(offline);
    for (WebImageLoader* l : {loader.get(), second.get()}) {
        auto v = ui::ImageView::make();
        Calls calls;
        l->setImage(v, kB, placeholder, calls.record());
        runUntilIdle();
        EXPECT_EQ(v->shownImageName(), "b");
        ASSERT_EQ(calls.results.size(), 1u);
        // Both loaders answer from disk: the first after clearMemory, the second without ever
        // having fetched.
        EXPECT_EQ(calls.results[0].cacheType, CacheType::Disk);
    }
    EXPECT_TRUE(offline->requests().empty());
    EXPECT_EQ(fetcher->requests().size(), 1u);

    // The folder is shared, so clearing it through second also empties what loader sees.
    second->clearDisk();  // synchronous
    EXPECT_EQ(loader->diskCacheSize(), 0u);
    second->clearMemory();
    auto v = ui::ImageView::make();
    second->setImage(v, kB, placeholder);
    runUntilIdle();
    // With disk and memory both empty, the request goes to the unscripted fetcher and the view
    // keeps the placeholder.
    EXPECT_EQ(offline->requests().size(), 1u);
    EXPECT_EQ(v->shownImageName(), "placeholder");
}

TEST_F(WebImageLoaderTest, MemoryCacheIsBoundedByDecodedBytes) {
    // Each test image is 10x10 points at scale 2: 1,600 bytes of pixels.
    const std::size_t cost = WebImageLoader::memoryCost(*decodeNamed("img:x"));
    // 10x10 points at scale 2 is 20 × 20 pixels at 4 bytes each, which gives 1,600.
    ASSERT_EQ(cost, 1600u);
    WebImageLoader::Options options;
    // small holds exactly two images; tiny cannot hold even one.
    options.memoryBytes = 2 * cost;
    WebImageLoader small(fetcher, decodeNamed, options);
    options.memoryBytes = cost - 1;
    WebImageLoader tiny(fetcher, decodeNamed, options);
    const std::string kC = "https://img.example/c.png";
    for (const auto& [url, name] : {std::pair{kA, "a"}, std::pair{kB, "b"}, std::pair{kC, "c"}}) {
        serve(url, name, 0.5);
        for (WebImageLoader* l : {&small, &tiny})
            l->setImage(ui::ImageView::make(), url, placeholder);
        advance(1);
        if (url == kB) {
            EXPECT_NE(small.cachedImage(kA), nullptr) << "two images fit";
        }
    }
    // Adding c would bring small to 4,800 bytes against its 3,200 limit, so the least recently
    // used image, a, is evicted.
    EXPECT_EQ(small.cachedImage(kA), nullptr) << "the least recently used went first";
    EXPECT_NE(small.cachedImage(kB), nullptr);
    EXPECT_NE(small.cachedImage(kC), nullptr);
    EXPECT_EQ(small.memoryCacheBytes(), 2 * cost);
    // An image larger than the whole cache is shown but not kept.
    EXPECT_EQ(tiny.memoryCacheBytes(), 0u);
    EXPECT_EQ(tiny.cachedImage(kC), nullptr);
    small.clearMemory();
    EXPECT_EQ(small.memoryCacheBytes(), 0u);
}

TEST_F(WebImageLoaderTest, DiskCacheIsBoundedBySizeAndAge) {
    WebImageLoader::Options options;
    options.diskCacheDirectory = dir.file("bounded");
    options.diskLimits.maxBytes = 16;  // three 5-byte entries fit, a fourth does not
    options.diskLimits.maxAge = 60;
    WebImageLoader bounded(fetcher, decodeNamed, options);
    const std::vector<std::string> urls = {kA, kB, "https://img.example/c",
                                           "https://img.example/d"};
    for (std::size_t i = 0; i < urls.size(); ++i) {
        serve(urls[i], std::string(1, static_cast<char>('a' + i)), 0.5);
        bounded.setImage(ui::ImageView::make(), urls[i], placeholder);
        advance(1);
    }
    // Past 16 bytes the entries written longest ago went, down to three quarters of it.
    const webimage::DiskImageCache disk(options.diskCacheDirectory, options.diskLimits);
    // Worked: four 5-byte entries make 20, which is over 16. Dropping a leaves 15, still above 12;
    // dropping b leaves 10.
    EXPECT_EQ(bounded.diskCacheSize(), 10u);
    EXPECT_EQ(disk.read(kA), std::nullopt);
    EXPECT_EQ(disk.read(kB), std::nullopt);
    EXPECT_EQ(disk.read(urls[3]), "img:d");

    // An entry older than maxAge reads as absent: fetched again, then fresh on disk.
    bounded.clearMemory();
    // 61 s passes the 60 s age limit for every entry, c and d alike.
    advance(61);
    EXPECT_EQ(disk.read(urls[2]), std::nullopt);
    auto v = ui::ImageView::make();
    Calls calls;
    bounded.setImage(v, urls[3], placeholder, calls.record());
    advance(1);
    ASSERT_EQ(calls.results.size(), 1u);
    EXPECT_EQ(calls.results[0].cacheType, CacheType::None);
    // The four first fetches plus the refetch of d make 5 requests.
    EXPECT_EQ(fetcher->requests().size(), urls.size() + 1);
    EXPECT_EQ(disk.read(urls[3]), "img:d");
}

// Opening the cache cleans out the folder first. It removes wrong file types, leftover temporary
// writes and entries past the age limit, and makes what stays owner-only.
TEST_F(WebImageLoaderTest, FolderLeftByEarlierRunsIsTidiedBeforeTheFirstDiskAccess) {
    const std::string cacheDir = dir.file("old");
    ASSERT_TRUE(foundation::FileUtil::createDirectories(cacheDir, 0755));
    const webimage::DiskImageCache disk(cacheDir);
    const auto entry = [&](const std::string& url) {
        return cacheDir + "/" + disk.fileNameFor(url);
    };
    // A loose entry, a named pipe and a folder where entries should be, a write a crash
    // interrupted, and an entry far older than the age limit.
    const std::string kC = "https://img.example/c", kOld = "https://img.example/old";
    ASSERT_TRUE(foundation::FileUtil::writeFile(entry(kB), "img:b"));
    ASSERT_EQ(::chmod(entry(kB).c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(entry(kA).c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(entry(kC).c_str(), 0700), 0);
    ASSERT_TRUE(foundation::FileUtil::writeFile(entry(kB) + ".7.tmp", "img:half"));
    ASSERT_TRUE(foundation::FileUtil::writeFile(entry(kOld), "img:old"));
    // A fixed access and modification time far in the past, set on the old entry.
    const struct timespec longAgo[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, entry(kOld).c_str(), longAgo, 0), 0);

    WebImageLoader l(fetcher, decodeNamed, WebImageLoader::Options{.diskCacheDirectory = cacheDir});
    serve(kA, "a", 0.5);
    Calls calls;
    l.setImage(view, kA, placeholder, calls.record());
    advance(1);  // a blocking read of the pipe would never get here
    ASSERT_EQ(calls.results.size(), 1u);
    EXPECT_EQ(view->shownImageName(), "a");

    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(cacheDir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only kA, written fresh by this load, and the valid kB entry remain.
    std::vector<std::string> expected = {disk.fileNameFor(kA), disk.fileNameFor(kB)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    struct stat st {};
    for (const std::string& path : {entry(kA), entry(kB)}) {
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // kB was written with mode 0644 above; the cleanup narrows it to 0600.
        EXPECT_EQ(st.st_mode & 07777, 0600u) << path;
    }
    ASSERT_EQ(::stat(cacheDir.c_str(), &st), 0);
    // The folder, created with mode 0755, is narrowed to 0700.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// cancelAll ends every load without calling any completion and leaves nothing pending at the
// fetcher.
TEST_F(WebImageLoaderTest, CancelAllStopsEveryLoadSilently) {
    serve(kA, "a");
    serve(kB, "b");
    auto other = ui::ImageView::make();
    Calls calls;
    loader->setImage(view, kA, placeholder, calls.record());
    loader->setImage(other, kB, placeholder, calls.record());
    runUntilIdle();
    EXPECT_EQ(loader->loadingCount(), 2u);
    loader->cancelAll();
    advance(5);
    EXPECT_TRUE(calls.results.empty());
    EXPECT_EQ(view->shownImageName(), "placeholder");
    EXPECT_EQ(other->shownImageName(), "placeholder");
    EXPECT_EQ(fetcher->pendingCount(), 0u);
    EXPECT_EQ(loader->loadingCount(), 0u);
}

TEST_F(WebImageLoaderTest, ButtonsLoadPerStateAndAGoneViewIsLeftAlone) {
    serve(kA, "a");
    serve(kB, "b");
    auto button = ui::Button::make();
    loader->setImage(button, kA, ui::ControlState::Normal, placeholder);
    // No placeholder is given for the highlighted state; each state is loaded and set on its own.
    loader->setImage(button, kB, ui::ControlState::Highlighted);
    advance(2);
    ASSERT_NE(button->imageForState(ui::ControlState::Normal), nullptr);
    EXPECT_EQ(button->imageForState(ui::ControlState::Normal)->name(), "a");
    EXPECT_EQ(button->imageForState(ui::ControlState::Highlighted)->name(), "b");

    const std::string url = "https://img.example/c.png";
    serve(url, "c");
    Calls calls;
    auto doomed = ui::ImageView::make();
    loader->setImage(doomed, url, placeholder, calls.record());
    runUntilIdle();
    // The view is freed while its fetch runs. The completion is skipped, but the image still
    // reaches the memory cache.
    doomed.reset();
    advance(2);
    EXPECT_TRUE(calls.results.empty());
    EXPECT_NE(loader->cachedImage(url), nullptr) << "cached for the next view";
}

TEST_F(WebImageLoaderTest, RandomLatencyIsSeededAndBounded) {
    fetcher->setDefault({Behavior::Succeed, "img:r", 0});
    // Latencies are drawn between 0.2 s and 2.0 s from seed 7, so every run repeats the same
    // delays.
    fetcher->setRandomLatency(0.2, 2.0, 7);
    std::vector<std::shared_ptr<ui::ImageView>> views;
    for (int i = 0; i < 8; ++i) {
        views.push_back(ui::ImageView::make());
        loader->setImage(views.back(), "https://img.example/" + std::to_string(i), placeholder);
    }
    runUntilIdle();
    // 0.19 s is below the minimum, so no image has landed yet; the later 1.82 s brings the total
    // to 2.01 s, past the maximum.
    advance(0.19);
    for (auto& v : views) EXPECT_EQ(v->shownImageName(), "placeholder");
    advance(1.82);
    for (auto& v : views) EXPECT_EQ(v->shownImageName(), "r");
}

TEST_F(WebImageLoaderTest, DefaultDecoderTakesPngAndTheFirstFrameOfAGif) {
    image::Bitmap blue(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) blue.setPixel(x, y, {0, 0, 255, 255});
    // A 3x2 PNG of pure blue, built with the project's codec.
    const std::vector<uint8_t> png = image::PngCodec::encode(blue);
    // One red pixel: 89a header, two-colour palette, one LZW-coded frame.
    // The length comes from the literal itself (it holds zero bytes, so strlen cannot tell).
    static const char kGif[] =
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
        ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    const std::string gif(kGif, sizeof kGif - 1);
    const struct {
        std::string url, bytes;
        int width;
        image::Bitmap::Pixel pixel;
    } cases[] = {{"https://img.example/p.png", std::string(png.begin(), png.end()), 3, {0, 0, 255, 255}},
                 {"https://img.example/g.gif", gif, 1, {255, 0, 0, 255}}};
    // A null decoder makes the loader use its built-in decoding, which reads PNG and the first GIF
    // frame into a bitmap.
    WebImageLoader real(fetcher, nullptr, {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        fetcher->script(c.url, {Behavior::Succeed, c.bytes, 0});
        auto v = ui::ImageView::make();
        real.setImage(v, c.url, placeholder);
        runUntilIdle();
        ASSERT_NE(v->image(), placeholder);
        ASSERT_NE(v->image()->bitmap(), nullptr);
        EXPECT_EQ(v->image()->bitmap()->width(), c.width);
        EXPECT_EQ(v->image()->bitmap()->pixel(0, 0), c.pixel);
    }
    // A GIF signature followed by junk is refused as "Not an image", and the placeholder stays.
    fetcher->script("https://img.example/bad", {Behavior::Succeed, "GIF89a nonsense", 0});
    Calls calls;
    real.setImage(view, "https://img.example/bad", placeholder, calls.record());
    runUntilIdle();
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_EQ(calls.results.size(), 1u);
    EXPECT_EQ(calls.results[0].error, "Not an image");
}

// The disk lookup, the decode and the disk write run as GlobalQueue jobs; only the view update
// comes back to the main loop.
TEST_F(WebImageLoaderTest, DiskReadDecodingAndDiskWriteRunOnTheBackgroundQueue) {
    using foundation::GlobalQueue;
    bool draining = false;
    int decodedOnQueue = 0, decodedElsewhere = 0;
    WebImageLoader::Options options;
    options.diskCacheDirectory = dir.file("cache");
    WebImageLoader watched(
        fetcher,
        [&](const std::string& bytes) {
            // The conditional yields a reference to one of the two counters, so each decode is
            // counted by whether drain was running.
            ++(draining ? decodedOnQueue : decodedElsewhere);
            return decodeNamed(bytes);
        },
        options);
    auto drain = [&] {
        draining = true;
        // drain runs the queued jobs before it returns and reports how many ran; draining marks
        // that span for the decoder.
        const size_t ran = GlobalQueue::drain();
        draining = false;
        return ran;
    };
    serve(kA, "a", 1.0);

    watched.setImage(view, kA, placeholder);
    loop().runUntilIdle();
    // The loop turn only queues the disk lookup, and the fetch waits for it.
    EXPECT_TRUE(fetcher->requests().empty()) << "the disk is looked at first, in the background";
    EXPECT_EQ(drain(), 1u);
    loop().runUntilIdle();
    ASSERT_EQ(fetcher->requests().size(), 1u);

    // After one second the reply has arrived, but its decode job is still queued.
    loop().advance(1.0);  // the reply is in; its bytes wait for the queue
    EXPECT_EQ(view->shownImageName(), "placeholder");
    EXPECT_EQ(decodedOnQueue + decodedElsewhere, 0);
    EXPECT_EQ(drain(), 1u);
    EXPECT_EQ(decodedOnQueue, 1);
    // The job that decoded the bytes also wrote them to disk: 5 bytes.
    EXPECT_EQ(watched.diskCacheSize(), std::string("img:a").size()) << "written by the same job";
    EXPECT_EQ(view->shownImageName(), "placeholder") << "the view changes only on the main loop";
    loop().runUntilIdle();
    EXPECT_EQ(view->shownImageName(), "a");

    // Read back from disk: decoded on the queue as well.
    watched.clearMemory();
    auto other = ui::ImageView::make();
    watched.setImage(other, kA, placeholder);
    EXPECT_EQ(drain(), 1u);
    loop().runUntilIdle();
    EXPECT_EQ(other->shownImageName(), "a");
    EXPECT_EQ(decodedOnQueue, 2);
    EXPECT_EQ(decodedElsewhere, 0);
    EXPECT_EQ(fetcher->requests().size(), 1u);
}

// Each case stops with one job queued (either the disk lookup or a decode), applies one action,
// then checks what landed: the view's image, the completion, the memory cache and the disk file.
TEST_F(WebImageLoaderTest, WorkStillOnTheQueueWhenItsLoadEndsLandsNowhere) {
    // Each case stops at a point where a job is queued, does something to
    // the load, then lets everything run.
    enum class Stage { DiskLookup, Decoding };
    enum class Act { NewUrl, CancelAll, FreeTheView, FreeTheLoader, ClearDisk };
    const struct {
        const char* name;
        Stage stage;
        Act act;
        const char* shown;    // "" when the view is gone
        bool cached;          // kA in memory (when the loader lives)
        bool onDisk;
    } cases[] = {
        {"a new URL during the disk lookup", Stage::DiskLookup, Act::NewUrl, "placeholder", false, false},
        {"a new URL during decoding", Stage::Decoding, Act::NewUrl, "placeholder", false, false},
        {"cancel all during decoding", Stage::Decoding, Act::CancelAll, "placeholder", false, false},
        {"the view freed during decoding", Stage::Decoding, Act::FreeTheView, "", true, true},
        {"the loader freed during the disk lookup", Stage::DiskLookup, Act::FreeTheLoader, "placeholder", false, false},
        {"the loader freed during decoding", Stage::Decoding, Act::FreeTheLoader, "placeholder", false, false},
        {"the disk cleared during decoding", Stage::Decoding, Act::ClearDisk, "a", true, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fetcher, folder and loader per case keep the cases from seeing each other's
        // caches. kB never replies, so after NewUrl the view stays on the placeholder.
        auto f = std::make_shared<FakeImageFetcher>();
        f->script(kA, {Behavior::Succeed, "img:a", 1.0});
        f->script(kB, {Behavior::Never, "", 0});
        const std::string cacheDir = dir.file("case" + std::to_string(n++));
        auto l = std::make_unique<WebImageLoader>(f, decodeNamed,
                                                  WebImageLoader::Options{.diskCacheDirectory = cacheDir});
        auto v = ui::ImageView::make();
        Calls calls;
        l->setImage(v, kA, placeholder, calls.record());
        loop().runUntilIdle();
        // To reach the decode stage, the disk lookup is drained, the loop starts the fetch, and
        // advancing 1.0 s lets the reply queue its decode.
        if (c.stage == Stage::Decoding) {
            foundation::GlobalQueue::drain();
            loop().runUntilIdle();
            loop().advance(1.0);
        }
        // Exactly one job is queued at the chosen stage, so the action lands while it waits.
        ASSERT_EQ(foundation::GlobalQueue::pending(), 1u);
        std::weak_ptr<ui::ImageView> weakView = v;
        switch (c.act) {
            case Act::NewUrl: l->setImage(v, kB, placeholder); break;
            case Act::CancelAll: l->cancelAll(); break;
            case Act::FreeTheView: v.reset(); break;
            case Act::FreeTheLoader: l.reset(); break;
            case Act::ClearDisk: l->clearDisk(); break;
        }
        settle();
        if (auto shown = weakView.lock()) {
            EXPECT_EQ(shown->shownImageName(), c.shown);
        } else {
            EXPECT_STREQ(c.shown, "");
        }
        // Only a case that shows "a" may call the completion.
        const bool completes = std::string(c.shown) == "a";
        EXPECT_EQ(calls.results.size(), completes ? 1u : 0u);
        // When the loader itself was freed, there is no memory cache left to ask.
        if (l) {
            EXPECT_EQ(l->cachedImage(kA) != nullptr, c.cached);
        }
        EXPECT_EQ(std::filesystem::exists(cacheDir + "/" + webimage::Sha256::hex(kA)), c.onDisk);
    }
}

// Fixed digests for empty and short inputs; the 1,000-byte input checks only the length, which is
// 64 hex characters for 32 bytes.
TEST(Sha256Test, MatchesKnownDigests) {
    EXPECT_EQ(webimage::Sha256::hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(webimage::Sha256::hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(webimage::Sha256::hex(std::string(1000, 'a')).size(), 64u);
    EXPECT_EQ(webimage::Sha256::hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

// The real fetcher against the loopback fixture server.
class HttpWebImageLoaderTest : public UiTest {
protected:
    // The fetcher reaches this loopback server over real connections, so waits poll the loop with
    // a 10 s limit instead of advancing a fake clock.
    qvtest::FixtureServer server;
    qvtest::TempDir dir{"webimage"};
    std::shared_ptr<webimage::HttpImageFetcher> fetcher = std::make_shared<webimage::HttpImageFetcher>();
    std::unique_ptr<WebImageLoader> loader = std::make_unique<WebImageLoader>(
        fetcher, decodeNamed, WebImageLoader::Options{.diskCacheDirectory = dir.file("cache")});
    std::shared_ptr<ui::Image> placeholder = ui::Image::make("placeholder", {10, 10});

    bool waitFor(const Calls& calls, size_t n) {
        // True once n results have arrived; false if 10 s pass first.
        return loop().runUntil([&] { return calls.results.size() >= n; }, 10.0);
    }
};

TEST_F(HttpWebImageLoaderTest, LoadsOverHttpAndKeepsThePlaceholderOnErrors) {
    server.reply("/a.png", {.body = "img:a", .contentType = "image/png"});
    // A 404 whose body would decode still leaves the placeholder, so the loader checks the status
    // and not just the body.
    server.reply("/missing.png", {.status = 404, .body = "img:nope", .contentType = "image/png"});
    // The server closes the connection without sending a reply.
    server.reply("/gone.png", {.dropConnection = true});
    const struct {
        std::string path;
        std::string shown;
    } cases[] = {{"/a.png", "a"}, {"/missing.png", "placeholder"}, {"/gone.png", "placeholder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto v = ui::ImageView::make();
        Calls calls;
        loader->setImage(v, server.url(c.path), placeholder, calls.record());
        ASSERT_TRUE(waitFor(calls, 1));
        EXPECT_EQ(v->shownImageName(), c.shown);
        EXPECT_EQ(calls.results[0].image != nullptr, c.shown != "placeholder");
    }
    EXPECT_EQ(server.requestsFor("/a.png")[0].method, "GET");
}

TEST_F(HttpWebImageLoaderTest, AHeldOldReplyNeverOverwritesTheNewerImage) {
    // The server holds this reply (delay 30 s) until releaseHeldReplies is called.
    server.reply("/old.png", {.body = "img:old", .delaySeconds = 30});
    server.reply("/new.png", {.body = "img:new"});
    auto v = ui::ImageView::make();
    Calls oldCalls, newCalls;
    loader->setImage(v, server.url("/old.png"), placeholder, oldCalls.record());
    ASSERT_TRUE(loop().runUntil([&] { return server.requestsFor("/old.png").size() == 1; }, 10.0));
    loader->setImage(v, server.url("/new.png"), placeholder, newCalls.record());
    ASSERT_TRUE(waitFor(newCalls, 1));
    EXPECT_EQ(v->shownImageName(), "new");
    server.releaseHeldReplies();
    // Waits until the released reply has come back through the fetcher before checking that it
    // changed nothing.
    loop().runUntil([&] { return fetcher->inFlightCount() == 0; }, 2.0);
    runUntilIdle();
    EXPECT_EQ(v->shownImageName(), "new");
    EXPECT_TRUE(oldCalls.results.empty());
}

}  // namespace

// The umask is set to 0 so that an owner-only mode can only come from the cache itself; the old
// mask is restored at the end.
TEST(DiskImageCacheTest, ANamedPipeOrFolderAtAnEntryIsNeverReadAndNewFilesAreOwnerOnly) {
    const mode_t savedMask = ::umask(0);
    qvtest::TempDir dir{"webimage"};
    webimage::DiskImageCache disk(dir.file("cache"));
    const std::string pipeUrl = "http://127.0.0.1/pipe.png", folderUrl = "http://127.0.0.1/dir.png";
    ASSERT_TRUE(foundation::FileUtil::createDirectories(dir.file("cache"), 0700));
    ASSERT_EQ(::mkfifo(dir.file("cache/" + disk.fileNameFor(pipeUrl)).c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.file("cache/" + disk.fileNameFor(folderUrl)).c_str(), 0700), 0);
    // A named pipe or a folder at an entry's path reads as absent rather than being opened.
    EXPECT_EQ(disk.read(pipeUrl), std::nullopt);
    EXPECT_EQ(disk.read(folderUrl), std::nullopt);

    // A write replaces the pipe; the new entry is owner-only whatever the umask.
    auto staged = disk.stage(pipeUrl, "bytes");
    ASSERT_TRUE(staged);
    ASSERT_TRUE(disk.commit(*staged, pipeUrl));
    EXPECT_EQ(disk.read(pipeUrl), "bytes");
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("cache/" + disk.fileNameFor(pipeUrl)).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ::umask(savedMask);
}

TEST(DiskImageCacheTest, StagedWritesHaveFilesOfTheirOwnAndAClearBeforeCommitLeavesNothing) {
    qvtest::TempDir dir{"webimage"};
    webimage::DiskImageCache disk(dir.file("cache"));
    const std::string url = "http://127.0.0.1/a.png";

    // Two writes of one URL under way at once: neither overwrites the other's staged bytes.
    auto first = disk.stage(url, "first");
    auto second = disk.stage(url, "second");
    ASSERT_TRUE(first && second);
    // The handles differ, so the two staged byte sets never share a file.
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(disk.commit(*second, url));
    disk.discard(*first);
    EXPECT_EQ(disk.read(url), std::optional<std::string>("second"));

    // Cleared while staged: the commit fails and the cache stays empty.
    auto late = disk.stage(url, "late");
    ASSERT_TRUE(late);
    disk.clear();
    // The clear invalidates the staged write: commit returns false and nothing is stored.
    EXPECT_FALSE(disk.commit(*late, url));
    EXPECT_EQ(disk.read(url), std::nullopt);
    EXPECT_EQ(disk.totalSize(), 0u);
}
