#include "webimage/WebImageLoader.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <utility>
#include <vector>

#include "foundation/RunLoop.h"
#include "image/GiflibImageSource.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

namespace webimage {

namespace {

constexpr unsigned kImageViewSlot = ~0u;

std::string lowerPrefix(const std::string& s, std::size_t n) {
    std::string out = s.substr(0, n);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

WebImageLoader::WebImageLoader(std::shared_ptr<ImageFetcher> fetcher, Decoder decoder, Options options)
    : fetcher_(std::move(fetcher)),
      decoder_(std::move(decoder)),
      options_(std::move(options)),
      disk_(options_.diskCacheDirectory) {
    if (!decoder_) decoder_ = defaultDecoder();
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
    const std::string http = "http://", https = "https://";
    if (lowerPrefix(url, https.size()) == https) return url.size() > https.size();
    if (lowerPrefix(url, http.size()) == http) return url.size() > http.size();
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
    loads_[key] = Load{view, url, token, 0, std::move(setter), std::move(completion)};
    std::weak_ptr<bool> alive = alive_;
    if (!isFetchableUrl(url)) {
        const std::string error = url.empty() ? "Empty URL" : "Unsupported URL";
        foundation::RunLoop::main().post([this, alive, key, token, url, error] {
            if (alive.expired()) return;
            finish(key, token, Result{nullptr, error, CacheType::None, url});
        });
        return;
    }
    foundation::RunLoop::main().post([this, alive, key, token] {
        if (alive.expired()) return;
        lookUpDisk(key, token);
    });
}

void WebImageLoader::lookUpDisk(Key key, std::uint64_t token) {
    if (!isCurrent(key, token)) return;
    Load& load = loads_[key];
    const std::string url = load.url;
    if (auto bytes = disk_.read(url)) {
        if (bytes->size() <= options_.maxBytes && decoder_) {
            if (auto image = decoder_(*bytes)) {
                remember(url, image);
                finish(key, token, Result{image, "", CacheType::Disk, url});
                return;
            }
        }
    }
    std::weak_ptr<bool> alive = alive_;
    load.fetchId = fetcher_->fetch(url, [this, alive, key, token, url](FetchResult fetched) {
        if (alive.expired() || !isCurrent(key, token)) return;
        loads_[key].fetchId = 0;
        if (!fetched.ok) {
            finish(key, token, Result{nullptr, fetched.error.empty() ? "The request failed." : fetched.error,
                                      CacheType::None, url});
            return;
        }
        std::shared_ptr<ui::Image> image;
        if (fetched.bytes.size() <= options_.maxBytes && decoder_) image = decoder_(fetched.bytes);
        if (!image) {
            finish(key, token, Result{nullptr, "Not an image", CacheType::None, url});
            return;
        }
        disk_.write(url, fetched.bytes);
        remember(url, image);
        finish(key, token, Result{image, "", CacheType::None, url});
    });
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

void WebImageLoader::remember(const std::string& url, const std::shared_ptr<ui::Image>& image) {
    if (options_.memoryCapacity == 0) return;
    if (auto it = memoryIndex_.find(url); it != memoryIndex_.end()) memory_.erase(it->second);
    memory_.emplace_front(url, image);
    memoryIndex_[url] = memory_.begin();
    while (memory_.size() > options_.memoryCapacity) {
        memoryIndex_.erase(memory_.back().first);
        memory_.pop_back();
    }
}

std::shared_ptr<ui::Image> WebImageLoader::cachedImage(const std::string& url) const {
    auto it = memoryIndex_.find(url);
    return it == memoryIndex_.end() ? nullptr : it->second->second;
}

void WebImageLoader::clearMemory() {
    memory_.clear();
    memoryIndex_.clear();
}

void WebImageLoader::clearDisk() {
    disk_.clear();
}

std::uint64_t WebImageLoader::diskCacheSize() const {
    return disk_.totalSize();
}

std::string WebImageLoader::lastUrl(const ui::View* view) const {
    auto it = lastUrls_.find(view);
    if (it == lastUrls_.end() || it->second.first.expired()) return "";
    return it->second.second;
}

}  // namespace webimage
