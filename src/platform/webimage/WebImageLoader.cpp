/*
 * Runs every view's image load on the main loop: loads_ keeps one Load per view-and-slot key, and
 * flights_ keeps one Flight per URL, which all loads of that URL wait on as it moves from disk
 * lookup to fetch to decoding. Background steps hold Shared by shared_ptr and post back with the
 * flight's token, which is checked against the current flight, so stale replies are dropped.
 * Lambdas that capture this check the weak alive_ first. A flight ends in land(), which finishes
 * every waiting load, and successful images go into an LRU memory cache bounded by decoded bytes.
 */
#include "webimage/WebImageLoader.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/GlobalQueue.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "image/GiflibImageSource.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

namespace webimage {

namespace {

// The second half of the Key for image views, which have a single slot, while a button uses one
// key per state.
constexpr unsigned kImageViewSlot = ~0u;

}  // namespace

// Shared is held by every background job, so the disk cache, the decoder and the lock it guards
// outlive the loader for as long as such a job runs.
struct WebImageLoader::Shared {
    Shared(std::string directory, DiskImageCache::Limits limits, Decoder decoder,
           std::size_t maxBytes)
        : disk(std::move(directory), limits), decoder(std::move(decoder)), maxBytes(maxBytes) {}

    std::shared_ptr<ui::Image> decode(const std::string& bytes) const {
        // Oversized bytes are refused before the decoder runs, which gives the same null a
        // non-image gives.
        if (bytes.size() > maxBytes || !decoder) return nullptr;
        return decoder(bytes);
    }
    std::shared_ptr<ui::Image> readDisk(const std::string& url) {
        // Reading waits for the first tidy, so the lookup never runs against a folder that has not
        // yet been tidied.
        tidyOnce();
        auto bytes = disk.read(url);
        return bytes ? decode(*bytes) : nullptr;
    }
    std::uint64_t currentGeneration() {
        std::lock_guard<std::mutex> lock(mutex);
        return generation;
    }
    // Writes unless the disk was cleared since `since` was read. The bytes go to disk outside
    // the lock, so clearing or measuring on the main loop never waits for a large write.
    void write(const std::string& url, const std::string& bytes, std::uint64_t since) {
        tidyOnce();
        auto staged = disk.stage(url, bytes);
        if (!staged) return;
        std::lock_guard<std::mutex> lock(mutex);
        // clear() bumps generation under this same lock. Example: generation 0 is read before
        // decoding, clearDisk() makes it 1, and this write, still at 0, is discarded.
        if (generation != since) {
            disk.discard(*staged);
            return;
        }
        if (!disk.commit(*staged, url)) return;
        // Example with the default 256 MiB limit: once the running count passes it, the folder is
        // trimmed to 192 MiB, and the count is reset to what trimTo reports.
        diskBytes += bytes.size();
        // Trimmed to below the limit, so the folder is not walked again at every write.
        if (diskBytes > disk.limits().maxBytes)
            diskBytes = disk.trimTo(disk.limits().maxBytes / 4 * 3);
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex);
        ++generation;
        disk.clear();
        diskBytes = 0;
    }
    std::uint64_t size() {
        std::lock_guard<std::mutex> lock(mutex);
        return disk.totalSize();
    }
    // Once per loader, before its first disk read or write (on the background queue, as both
    // run there): every later write of this loader waits for it, so nothing staged is taken
    // for a leftover.
    void tidyOnce() {
        // Threads that arrive while the tidy runs block in call_once until it ends. Holding the
        // mutex during the tidy also makes clear() and size() wait for it.
        std::call_once(tidied, [this] {
            std::lock_guard<std::mutex> lock(mutex);
            diskBytes = disk.tidy();
        });
    }

    const DiskImageCache disk;
    const Decoder decoder;
    const std::size_t maxBytes;
    std::once_flag tidied;
    std::mutex mutex;  // disk writes against clearing and measuring
    std::uint64_t generation = 0;
    // Grows with each commit and is reset by tidy, trimTo and clear.
    std::uint64_t diskBytes = 0;  // what the folder holds, as far as this loader knows
};

WebImageLoader::WebImageLoader(std::shared_ptr<ImageFetcher> fetcher, Decoder decoder, Options options)
    : fetcher_(std::move(fetcher)), decoder_(std::move(decoder)), options_(std::move(options)) {
    // The default decoder is chosen before Shared is built, because Shared keeps its own copy of
    // it.
    if (!decoder_) decoder_ = defaultDecoder();
    shared_ = std::make_shared<Shared>(options_.diskCacheDirectory, options_.diskLimits, decoder_,
                                       options_.maxBytes);
}

WebImageLoader::Decoder WebImageLoader::defaultDecoder() {
    return [](const std::string& bytes) -> std::shared_ptr<ui::Image> {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        if (auto decoded = ui::Image::fromData(std::span<const std::uint8_t>(data, bytes.size()))) return decoded;
        // ui::Image::fromData is tried first, and only bytes that begin with the GIF magic go to
        // giflib.
        if (bytes.rfind("GIF8", 0) != 0) return nullptr;
        auto gif = image::GiflibImageSource::createWithData(bytes);
        if (!gif) return nullptr;
        auto first = gif->imageAtIndex(0);
        return first ? ui::Image::fromBitmap(*first) : nullptr;
    };
}

WebImageLoader::~WebImageLoader() {
    *alive_ = false;
    // Dropping every flight sets the cancelled flags that stop background work. Posted results
    // that still arrive find alive_ expired once the members are destroyed.
    cancelAll();
}

bool WebImageLoader::isFetchableUrl(const std::string& url) {
    const std::string head = foundation::Text::asciiLower(std::string_view(url).substr(0, 8));
    for (std::string_view scheme : {"https://", "http://"}) {
        if (head.starts_with(scheme)) return url.size() > scheme.size();
    }
    return false;
}

void WebImageLoader::setImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                              std::shared_ptr<ui::Image> placeholder, Completion completion) {
    if (!view) return;
    start({view.get(), kImageViewSlot}, view, url, placeholder, std::move(completion),
          view->weakly(&ui::ImageView::setImage));
}

void WebImageLoader::setImage(const std::shared_ptr<ui::Button>& button, const std::string& url, unsigned state,
                              std::shared_ptr<ui::Image> placeholder, Completion completion) {
    if (!button) return;
    // A weak pointer keeps the setter from holding the button alive, so a late result for a
    // destroyed button does nothing.
    std::weak_ptr<ui::Button> weak = button;
    start({button.get(), state}, button, url, placeholder, std::move(completion),
          [weak, state](const std::shared_ptr<ui::Image>& image) {
              if (auto b = weak.lock()) b->setImage(image, state);
          });
}

void WebImageLoader::start(Key key, const std::shared_ptr<ui::View>& view, const std::string& url,
                           const std::shared_ptr<ui::Image>& placeholder, Completion completion, Setter setter) {
    QV_ASSERT_MAIN();
    // Entries for destroyed views are swept only once the map passes 512, so each call does not
    // pay for a scan.
    if (lastUrls_.size() > 512) std::erase_if(lastUrls_, [](const auto& e) { return e.second.first.expired(); });
    lastUrls_[key.first] = {view, url};
    // The view's lock() check tells the original view from a new one created at the same address.
    // A memory hit skips this branch, so it is answered at once instead.
    if (auto it = loads_.find(key); it != loads_.end() && it->second.url == url && it->second.view.lock() == view &&
                                    !cachedImage(url)) {
        // The same URL while its load is under way: that load goes on and answers this call.
        setter(placeholder);
        it->second.setter = std::move(setter);
        it->second.completion = std::move(completion);
        return;
    }
    // The previous load is cancelled before the placeholder is shown, so its late reply can no
    // longer overwrite it.
    cancelKey(key);
    setter(placeholder);

    if (auto hit = cachedImage(url)) {
        // Calling remember() again moves the hit to the front of the LRU list.
        remember(url, hit);
        setter(hit);
        if (completion) completion(Result{hit, "", CacheType::Memory, url});
        return;
    }

    // Example: this load gets token 5 and posts an error; if setImage is called again for the view
    // before the post runs, the new load has token 6, so isCurrent fails and the old error is
    // never delivered.
    const std::uint64_t token = nextToken_++;
    loads_[key] = Load{view, url, token, std::move(setter), std::move(completion)};
    std::string error = rememberedFailure(url);
    if (!isFetchableUrl(url) || !error.empty()) {
        if (error.empty()) error = url.empty() ? "Empty URL" : "Unsupported URL";
        std::weak_ptr<bool> alive = alive_;
        // Posted even when the failure is already known, so a failing completion never runs inside
        // setImage.
        foundation::RunLoop::main().post([this, alive, key, token, url, error] {
            if (alive.expired() || !isCurrent(key, token)) return;
            finish(key, Result{nullptr, error, CacheType::None, url});
        });
        return;
    }
    join(key, url);
}

void WebImageLoader::join(Key key, const std::string& url) {
    // A URL already in flight only gains a waiter: no second disk read or fetch is started.
    if (auto it = flights_.find(url); it != flights_.end()) {
        it->second.waiters.push_back(key);
        return;
    }
    Flight& flight = flights_[url];
    flight.token = nextToken_++;
    flight.waiters.push_back(key);
    flight.cancelled = std::make_shared<std::atomic<bool>>(false);
    // The disk cache is read and decoded in the background. `this` is only
    // used back on the main loop, once `alive` says the loader still exists.
    std::weak_ptr<bool> alive = alive_;
    // Shared is captured by value, so the job can finish its work after the loader is gone; only
    // the posted step touches this.
    foundation::GlobalQueue::async([this, alive, shared = shared_, cancelled = flight.cancelled, url,
                                    token = flight.token] {
        // Checked before the disk read, so a flight dropped while the job waited in the queue
        // costs no I/O.
        if (*cancelled) return;
        auto image = shared->readDisk(url);
        foundation::RunLoop::main().post([this, alive, url, token, image = std::move(image)] {
            if (alive.expired()) return;
            diskLookedUp(url, token, image);
        });
    });
}

WebImageLoader::Flight* WebImageLoader::currentFlight(const std::string& url, std::uint64_t token) {
    auto it = flights_.find(url);
    return it != flights_.end() && it->second.token == token ? &it->second : nullptr;
}

void WebImageLoader::diskLookedUp(const std::string& url, std::uint64_t token, std::shared_ptr<ui::Image> image) {
    // Lookups for a flight that was dropped, or replaced by a newer flight of the same URL with a
    // different token, are ignored.
    if (!currentFlight(url, token)) return;
    if (image) {
        remember(url, image);
        land(url, Result{image, "", CacheType::Disk, url});
        return;
    }
    fetch(url);
}

void WebImageLoader::fetch(const std::string& url) {
    // The flight exists, because diskLookedUp checked currentFlight just before this call.
    Flight& flight = flights_[url];
    flight.stage = Flight::Stage::Fetching;
    std::weak_ptr<bool> alive = alive_;
    flight.fetchId = fetcher_->fetch(url, [this, alive, url, token = flight.token](FetchResult fetched) {
        if (alive.expired()) return;
        Flight* current = currentFlight(url, token);
        if (!current) return;
        // Cleared so that a later dropFlight does not cancel a fetch that has already answered.
        current->fetchId = 0;
        if (current->waiters.empty()) {
            // Every load of it went in this turn: nothing is kept.
            flights_.erase(url);
            return;
        }
        if (!fetched.ok) {
            const std::string error = fetched.error.empty() ? "The request failed." : fetched.error;
            // The failure is remembered, so loads of this URL within failureMemory seconds fail
            // without fetching.
            rememberFailure(url, error);
            land(url, Result{nullptr, error, CacheType::None, url});
            return;
        }
        // Decoded in the background, shown back on the main loop, then
        // written to disk (unless every load of it went or the disk was
        // cleared meanwhile).
        current->stage = Flight::Stage::Decoding;
        // The generation is read on the main loop before decoding, so a clearDisk() made after
        // this point makes the background write discard its file.
        const std::uint64_t generation = shared_->currentGeneration();
        foundation::GlobalQueue::async([this, alive, shared = shared_, cancelled = current->cancelled, url, token,
                                        generation, bytes = std::move(fetched.bytes)] {
            if (*cancelled) return;
            auto image = shared->decode(bytes);
            const bool ok = image != nullptr;
            // The image goes back to the main loop before the disk write starts, so the view is
            // shown without waiting on the disk.
            foundation::RunLoop::main().post([this, alive, url, token, image = std::move(image)] {
                if (alive.expired()) return;
                decoded(url, token, image);
            });
            // Skipped when decoding failed or when the flight was dropped during decoding.
            if (ok && !*cancelled) shared->write(url, bytes, generation);
        });
    });
}

void WebImageLoader::decoded(const std::string& url, std::uint64_t token, std::shared_ptr<ui::Image> image) {
    if (!currentFlight(url, token)) return;
    if (!image) {
        rememberFailure(url, "Not an image");
        land(url, Result{nullptr, "Not an image", CacheType::None, url});
        return;
    }
    remember(url, image);
    // CacheType::None marks a fresh network fetch.
    land(url, Result{image, "", CacheType::None, url});
}

void WebImageLoader::land(const std::string& url, const Result& result) {
    auto it = flights_.find(url);
    if (it == flights_.end()) return;
    // The waiters are moved out and the flight erased before any load is finished, so a completion
    // that calls setImage for the same URL starts a new flight instead of joining this one.
    const std::vector<Key> waiters = std::move(it->second.waiters);
    flights_.erase(it);
    for (const Key& key : waiters) finish(key, result);
}

void WebImageLoader::finish(Key key, const Result& result) {
    auto it = loads_.find(key);
    if (it == loads_.end()) return;
    Load load = std::move(it->second);
    loads_.erase(it);
    // The load is removed even when its view is gone, so loadingCount() still drops.
    if (load.view.expired()) return;
    // On failure the setter is not called, so the placeholder stays.
    if (result.image) load.setter(result.image);
    if (load.completion) load.completion(result);
}

bool WebImageLoader::isCurrent(const Key& key, std::uint64_t token) const {
    auto it = loads_.find(key);
    return it != loads_.end() && it->second.token == token;
}

void WebImageLoader::cancelKey(const Key& key) {
    auto it = loads_.find(key);
    if (it == loads_.end()) return;
    const std::string url = it->second.url;
    loads_.erase(it);
    auto flight = flights_.find(url);
    if (flight == flights_.end()) return;
    // Other loads of the URL keep the flight going.
    std::erase(flight->second.waiters, key);
    if (!flight->second.waiters.empty()) return;
    // A flight in disk lookup or decoding is dropped at once; only a fetch gets the end-of-turn
    // grace.
    if (flight->second.stage != Flight::Stage::Fetching) {
        // Background work for nobody: it stops and keeps nothing.
        dropFlight(url);
        return;
    }
    // A list reloading its rows moves URLs between its views within one turn: the fetch is
    // let go at the end of the turn unless another load of the URL has joined it by then.
    std::weak_ptr<bool> alive = alive_;
    foundation::RunLoop::main().post([this, alive, url, token = flight->second.token] {
        if (alive.expired()) return;
        Flight* current = currentFlight(url, token);
        // The token check makes sure a newer flight of the URL, started since this post, is never
        // dropped by it.
        if (current && current->waiters.empty()) dropFlight(url);
    });
}

void WebImageLoader::dropFlight(const std::string& url) {
    auto it = flights_.find(url);
    if (it == flights_.end()) return;
    // A fetchId of 0 means no fetch is open: none started, or the fetch has already answered.
    if (it->second.fetchId) fetcher_->cancel(it->second.fetchId);
    *it->second.cancelled = true;
    flights_.erase(it);
}

void WebImageLoader::cancelLoad(const ui::View* view) {
    // The keys are collected first because cancelKey erases from loads_. All states of a button
    // share its view pointer, so each of them is cancelled.
    std::vector<Key> keys;
    for (const auto& [key, load] : loads_) {
        if (key.first == view) keys.push_back(key);
    }
    for (const auto& key : keys) cancelKey(key);
}

void WebImageLoader::cancelAll() {
    // Loads are cleared before the flights are dropped, so no setter or completion runs and views
    // keep what they show.
    loads_.clear();
    std::vector<std::string> urls;
    for (const auto& [url, flight] : flights_) urls.push_back(url);
    for (const auto& url : urls) dropFlight(url);
}

std::size_t WebImageLoader::memoryCost(const ui::Image& image) {
    // With decoded pixels present, the cost is the length of their RGBA buffer.
    if (const auto& bitmap = image.bitmap()) return bitmap->rgba().size();
    // An image without decoded pixels costs what they would take at its scale.
    const double w = std::ceil(image.size().width * image.scale());
    const double h = std::ceil(image.size().height * image.scale());
    // Example: a 10 by 5 point image at scale 2 costs 20 × 10 × 4 = 800 bytes; a zero size still
    // costs 1.
    return static_cast<std::size_t>(std::max(1.0, std::max(w, 0.0) * std::max(h, 0.0) * 4));
}

void WebImageLoader::remember(const std::string& url, const std::shared_ptr<ui::Image>& image) {
    // An existing entry is removed first, so storing the URL again replaces it and moves it to the
    // front without counting its cost twice.
    if (auto it = memoryIndex_.find(url); it != memoryIndex_.end()) {
        memoryBytes_ -= it->second->cost;
        memory_.erase(it->second);
        memoryIndex_.erase(it);
    }
    if (!image) return;
    const std::size_t cost = memoryCost(*image);
    // An image over the whole budget is not kept, and any older entry for the URL has already been
    // removed above.
    if (cost > options_.memoryBytes) return;
    memory_.push_front(Cached{url, image, cost});
    memoryIndex_[url] = memory_.begin();
    memoryBytes_ += cost;
    // Evicts from the back, the least recently used, until the total fits the budget again.
    while (memoryBytes_ > options_.memoryBytes) {
        memoryBytes_ -= memory_.back().cost;
        memoryIndex_.erase(memory_.back().url);
        memory_.pop_back();
    }
}

void WebImageLoader::rememberFailure(const std::string& url, const std::string& error) {
    const double now = foundation::RunLoop::main().now();
    // Expired entries are swept only once the map holds 256 or more.
    if (failures_.size() >= 256) std::erase_if(failures_, [now](const auto& e) { return e.second.until <= now; });
    failures_[url] = Failure{now + options_.failureMemory, error};
}

std::string WebImageLoader::rememberedFailure(const std::string& url) {
    auto it = failures_.find(url);
    if (it == failures_.end()) return "";
    // Expired entries are erased when they are looked up.
    if (it->second.until > foundation::RunLoop::main().now()) return it->second.error;
    failures_.erase(it);
    return "";
}

std::shared_ptr<ui::Image> WebImageLoader::cachedImage(const std::string& url) const {
    auto it = memoryIndex_.find(url);
    // A lookup here does not reorder the LRU list; start() calls remember() to move a hit to the
    // front.
    return it == memoryIndex_.end() ? nullptr : it->second->image;
}

void WebImageLoader::clearMemory() {
    memory_.clear();
    memoryIndex_.clear();
    memoryBytes_ = 0;
}

void WebImageLoader::clearDisk() {
    shared_->clear();
}

std::uint64_t WebImageLoader::diskCacheSize() const {
    return shared_->size();
}

std::string WebImageLoader::lastUrl(const ui::View* view) const {
    auto it = lastUrls_.find(view);
    // A view pointer whose view has expired gives "", even if a new view now has the same address.
    if (it == lastUrls_.end() || it->second.first.expired()) return "";
    return it->second.second;
}

}  // namespace webimage
