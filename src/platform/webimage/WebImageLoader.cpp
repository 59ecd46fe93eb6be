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

constexpr unsigned kImageViewSlot = ~0u;

}  // namespace

struct WebImageLoader::Shared {
    Shared(std::string directory, DiskImageCache::Limits limits, Decoder decoder,
           std::size_t maxBytes)
        : disk(std::move(directory), limits), decoder(std::move(decoder)), maxBytes(maxBytes) {}

    std::shared_ptr<ui::Image> decode(const std::string& bytes) const {
        if (bytes.size() > maxBytes || !decoder) return nullptr;
        return decoder(bytes);
    }
    std::shared_ptr<ui::Image> readDisk(const std::string& url) {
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
        if (generation != since) {
            disk.discard(*staged);
            return;
        }
        if (!disk.commit(*staged, url)) return;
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
    std::uint64_t diskBytes = 0;  // what the folder holds, as far as this loader knows
};

WebImageLoader::WebImageLoader(std::shared_ptr<ImageFetcher> fetcher, Decoder decoder, Options options)
    : fetcher_(std::move(fetcher)), decoder_(std::move(decoder)), options_(std::move(options)) {
    if (!decoder_) decoder_ = defaultDecoder();
    shared_ = std::make_shared<Shared>(options_.diskCacheDirectory, options_.diskLimits, decoder_,
                                       options_.maxBytes);
}

WebImageLoader::Decoder WebImageLoader::defaultDecoder() {
    return [](const std::string& bytes) -> std::shared_ptr<ui::Image> {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        if (auto decoded = ui::Image::fromData(std::span<const std::uint8_t>(data, bytes.size()))) return decoded;
        if (bytes.rfind("GIF8", 0) != 0) return nullptr;
        auto gif = image::GiflibImageSource::createWithData(bytes);
        if (!gif) return nullptr;
        auto first = gif->imageAtIndex(0);
        return first ? ui::Image::fromBitmap(*first) : nullptr;
    };
}

WebImageLoader::~WebImageLoader() {
    *alive_ = false;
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
    std::weak_ptr<ui::ImageView> weak = view;
    start({view.get(), kImageViewSlot}, view, url, placeholder, std::move(completion),
          [weak](const std::shared_ptr<ui::Image>& image) {
              if (auto v = weak.lock()) v->setImage(image);
          });
}

void WebImageLoader::setImage(const std::shared_ptr<ui::Button>& button, const std::string& url, unsigned state,
                              std::shared_ptr<ui::Image> placeholder, Completion completion) {
    if (!button) return;
    std::weak_ptr<ui::Button> weak = button;
    start({button.get(), state}, button, url, placeholder, std::move(completion),
          [weak, state](const std::shared_ptr<ui::Image>& image) {
              if (auto b = weak.lock()) b->setImage(image, state);
          });
}

void WebImageLoader::start(Key key, const std::shared_ptr<ui::View>& view, const std::string& url,
                           const std::shared_ptr<ui::Image>& placeholder, Completion completion, Setter setter) {
    QV_ASSERT_MAIN();
    cancelKey(key);
    if (lastUrls_.size() > 512) std::erase_if(lastUrls_, [](const auto& e) { return e.second.first.expired(); });
    lastUrls_[key.first] = {view, url};
    setter(placeholder);

    if (auto hit = cachedImage(url)) {
        remember(url, hit);
        setter(hit);
        if (completion) completion(Result{hit, "", CacheType::Memory, url});
        return;
    }

    const std::uint64_t token = nextToken_++;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    loads_[key] = Load{view, url, token, 0, std::move(setter), std::move(completion), cancelled};
    std::weak_ptr<bool> alive = alive_;
    if (!isFetchableUrl(url)) {
        const std::string error = url.empty() ? "Empty URL" : "Unsupported URL";
        foundation::RunLoop::main().post([this, alive, key, token, url, error] {
            if (alive.expired()) return;
            finish(key, token, Result{nullptr, error, CacheType::None, url});
        });
        return;
    }
    // The disk cache is read and decoded in the background. `this` is only
    // used back on the main loop, once `alive` says the loader still exists.
    foundation::GlobalQueue::async([this, alive, shared = shared_, cancelled, key, token, url] {
        if (*cancelled) return;
        auto image = shared->readDisk(url);
        foundation::RunLoop::main().post([this, alive, key, token, image = std::move(image)] {
            if (alive.expired()) return;
            diskLookedUp(key, token, image);
        });
    });
}

void WebImageLoader::diskLookedUp(Key key, std::uint64_t token, std::shared_ptr<ui::Image> image) {
    if (!isCurrent(key, token)) return;
    if (image) {
        const std::string url = loads_[key].url;
        remember(url, image);
        finish(key, token, Result{image, "", CacheType::Disk, url});
        return;
    }
    fetch(key, token);
}

void WebImageLoader::fetch(Key key, std::uint64_t token) {
    Load& load = loads_[key];
    const std::string url = load.url;
    std::weak_ptr<bool> alive = alive_;
    load.fetchId = fetcher_->fetch(url, [this, alive, key, token, url](FetchResult fetched) {
        if (alive.expired() || !isCurrent(key, token)) return;
        Load& current = loads_[key];
        current.fetchId = 0;
        if (!fetched.ok) {
            finish(key, token, Result{nullptr, fetched.error.empty() ? "The request failed." : fetched.error,
                                      CacheType::None, url});
            return;
        }
        // Decoded in the background, shown back on the main loop, then
        // written to disk (unless the load was cancelled or the disk
        // cleared meanwhile).
        const std::uint64_t generation = shared_->currentGeneration();
        foundation::GlobalQueue::async([this, alive, shared = shared_, cancelled = current.cancelled, key, token, url,
                                        generation, bytes = std::move(fetched.bytes)] {
            if (*cancelled) return;
            auto image = shared->decode(bytes);
            const bool ok = image != nullptr;
            foundation::RunLoop::main().post([this, alive, key, token, image = std::move(image)] {
                if (alive.expired()) return;
                decoded(key, token, image);
            });
            if (ok && !*cancelled) shared->write(url, bytes, generation);
        });
    });
}

void WebImageLoader::decoded(Key key, std::uint64_t token, std::shared_ptr<ui::Image> image) {
    if (!isCurrent(key, token)) return;
    const std::string url = loads_[key].url;
    if (!image) {
        finish(key, token, Result{nullptr, "Not an image", CacheType::None, url});
        return;
    }
    remember(url, image);
    finish(key, token, Result{image, "", CacheType::None, url});
}

void WebImageLoader::finish(Key key, std::uint64_t token, Result result) {
    if (!isCurrent(key, token)) return;
    Load load = std::move(loads_[key]);
    loads_.erase(key);
    if (load.view.expired()) return;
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
    if (it->second.fetchId) fetcher_->cancel(it->second.fetchId);
    if (it->second.cancelled) *it->second.cancelled = true;
    loads_.erase(it);
}

void WebImageLoader::cancelLoad(const ui::View* view) {
    std::vector<Key> keys;
    for (const auto& [key, load] : loads_) {
        if (key.first == view) keys.push_back(key);
    }
    for (const auto& key : keys) cancelKey(key);
}

void WebImageLoader::cancelAll() {
    std::vector<Key> keys;
    for (const auto& [key, load] : loads_) keys.push_back(key);
    for (const auto& key : keys) cancelKey(key);
}

std::size_t WebImageLoader::memoryCost(const ui::Image& image) {
    if (const auto& bitmap = image.bitmap()) return bitmap->rgba().size();
    // An image without decoded pixels costs what they would take at its scale.
    const double w = std::ceil(image.size().width * image.scale());
    const double h = std::ceil(image.size().height * image.scale());
    return static_cast<std::size_t>(std::max(1.0, std::max(w, 0.0) * std::max(h, 0.0) * 4));
}

void WebImageLoader::remember(const std::string& url, const std::shared_ptr<ui::Image>& image) {
    if (auto it = memoryIndex_.find(url); it != memoryIndex_.end()) {
        memoryBytes_ -= it->second->cost;
        memory_.erase(it->second);
        memoryIndex_.erase(it);
    }
    if (!image) return;
    const std::size_t cost = memoryCost(*image);
    if (cost > options_.memoryBytes) return;
    memory_.push_front(Cached{url, image, cost});
    memoryIndex_[url] = memory_.begin();
    memoryBytes_ += cost;
    while (memoryBytes_ > options_.memoryBytes) {
        memoryBytes_ -= memory_.back().cost;
        memoryIndex_.erase(memory_.back().url);
        memory_.pop_back();
    }
}

std::shared_ptr<ui::Image> WebImageLoader::cachedImage(const std::string& url) const {
    auto it = memoryIndex_.find(url);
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
    if (it == lastUrls_.end() || it->second.first.expired()) return "";
    return it->second.second;
}

}  // namespace webimage
