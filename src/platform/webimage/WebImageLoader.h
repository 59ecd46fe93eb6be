#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "webimage/DiskImageCache.h"
#include "webimage/ImageFetcher.h"

namespace ui {
class Button;
class Image;
class ImageView;
class View;
}  // namespace ui

namespace webimage {

// Loads images from http(s) URLs into image views and buttons, through a
// memory cache and a disk cache (both bounded in bytes, the disk also in
// age) and an ImageFetcher. Called on the main loop
// only; the disk read, the decoding and the disk write run on
// foundation::GlobalQueue and their results come back to the main loop,
// where views are updated.
//
// setImage(view, url, placeholder, completion):
//  - the URL of the view's load still under way: the load goes on (a list
//    that sets its rows again faster than an image comes would otherwise
//    never show it); the placeholder is shown again and the new completion
//    replaces the old one, which is never called;
//  - any other URL cancels the view's previous load (its completion is never
//    called; a late reply for it is dropped, so a stale URL never overwrites
//    a newer one), then shows the placeholder at once (null clears the image);
//  - empty URL, or a scheme other than http/https: nothing is fetched, the
//    placeholder stays, the completion gets an error on a later turn;
//  - memory hit: the image is set and the completion called before
//    setImage returns;
//  - otherwise, on a later turn: the disk cache (read and decoded off the
//    main loop), then the fetcher. Fetched bytes are decoded off the main
//    loop (bytes over maxBytes or that the decoder refuses fail), then
//    shown and kept in memory, and written to disk in the background. On
//    failure the placeholder stays and the completion gets the error.
//  - a URL whose fetch failed (or brought bytes that are no image) is not
//    fetched again for Options::failureMemory seconds of the run loop's
//    clock: a load of it in that time fails on a later turn with the same
//    error.
//  - a load cancelled (or replaced) before its image is back stores
//    nothing, in memory or on disk; a disk write still under way when
//    clearDisk() runs is dropped.
//  - a view that went away meanwhile is not touched and its completion is
//    not called; the image is cached all the same.
// Each view (and each button state) has at most one load. Loads of one URL
// under way share its disk lookup, fetch and decoding. A fetch whose loads
// have all gone is let go at the end of the turn, unless a load of its URL
// has come meanwhile: a list that reloads moves URLs between its cells' views
// in one pass, and a slow image must not start over at every reload.
class WebImageLoader {
public:
    enum class CacheType { None, Memory, Disk };
    struct Result {
        std::shared_ptr<ui::Image> image;  // null on failure
        std::string error;                 // "" on success
        CacheType cacheType = CacheType::None;
        std::string url;
    };
    using Completion = std::function<void(const Result& result)>;
    // Bytes to image; null when the bytes are not an image. Runs on a
    // background thread, possibly on several at once.
    using Decoder = std::function<std::shared_ptr<ui::Image>(const std::string& bytes)>;

    struct Options {
        // Folder of the disk cache; empty: no disk cache.
        std::string diskCacheDirectory;
        // What the disk cache may hold, in bytes and in age. The folder is tidied on the
        // first disk access after start (see DiskImageCache::tidy); once a write takes it past
        // maxBytes, the oldest entries go until it holds three quarters of that.
        DiskImageCache::Limits diskLimits = {};
        // Decoded pixel bytes kept in memory, least recently used dropped first. An image
        // larger than this is shown but not kept.
        std::size_t memoryBytes = 64u * 1024 * 1024;
        // Encoded bytes accepted for decoding.
        std::size_t maxBytes = 32u * 1024 * 1024;
        // Seconds a failed URL is answered with its failure instead of being fetched again.
        double failureMemory = 10;
    };

    // A null decoder uses defaultDecoder().
    WebImageLoader(std::shared_ptr<ImageFetcher> fetcher, Decoder decoder, Options options);
    // PNG and JPEG through ui::Image::fromData; a GIF gives its first frame.
    static Decoder defaultDecoder();
    ~WebImageLoader();
    WebImageLoader(const WebImageLoader&) = delete;
    WebImageLoader& operator=(const WebImageLoader&) = delete;

    void setImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                  std::shared_ptr<ui::Image> placeholder = nullptr, Completion completion = {});
    // The button's image for `state` (a ControlState value).
    void setImage(const std::shared_ptr<ui::Button>& button, const std::string& url, unsigned state,
                  std::shared_ptr<ui::Image> placeholder = nullptr, Completion completion = {});

    // Cancels the load of an image view (or of every state of a button).
    void cancelLoad(const ui::View* view);
    // Cancels every load; views keep what they show.
    void cancelAll();
    void clearMemory();
    // Synchronous.
    void clearDisk();
    std::uint64_t diskCacheSize() const;

    // The URL last given for this view (any button state: the latest), or
    // "" when none or the view is gone.
    std::string lastUrl(const ui::View* view) const;
    std::size_t loadingCount() const { return loads_.size(); }
    std::shared_ptr<ui::Image> cachedImage(const std::string& url) const;
    // Decoded bytes the memory cache holds now.
    std::size_t memoryCacheBytes() const { return memoryBytes_; }
    // What an image costs the memory cache: its decoded pixels, 4 bytes each.
    static std::size_t memoryCost(const ui::Image& image);

    static bool isFetchableUrl(const std::string& url);

private:
    using Key = std::pair<const ui::View*, unsigned>;
    using Setter = std::function<void(const std::shared_ptr<ui::Image>&)>;
    struct Load {
        std::weak_ptr<ui::View> view;
        std::string url;
        std::uint64_t token = 0;
        Setter setter;
        Completion completion;
    };
    // One URL's disk lookup, fetch and decoding, shared by the loads of that URL under way.
    struct Flight {
        enum class Stage { DiskLookup, Fetching, Decoding };
        std::uint64_t token = 0;  // tells it from a later flight of the same URL
        Stage stage = Stage::DiskLookup;
        std::uint64_t fetchId = 0;
        std::vector<Key> waiters;
        // Set when nobody wants it any more, so background work for it stops.
        std::shared_ptr<std::atomic<bool>> cancelled;
    };

    void start(Key key, const std::shared_ptr<ui::View>& view, const std::string& url,
               const std::shared_ptr<ui::Image>& placeholder, Completion completion, Setter setter);
    // What the background jobs share with the loader (and may outlive it).
    struct Shared;

    void cancelKey(const Key& key);
    // Adds the load of `key` to its URL's flight, starting one when none is under way.
    void join(Key key, const std::string& url);
    Flight* currentFlight(const std::string& url, std::uint64_t token);
    void diskLookedUp(const std::string& url, std::uint64_t token, std::shared_ptr<ui::Image> image);
    void fetch(const std::string& url);
    void decoded(const std::string& url, std::uint64_t token, std::shared_ptr<ui::Image> image);
    // Ends the URL's flight: every load waiting for it is finished with `result`.
    void land(const std::string& url, const Result& result);
    void finish(Key key, const Result& result);
    void dropFlight(const std::string& url);
    bool isCurrent(const Key& key, std::uint64_t token) const;
    void remember(const std::string& url, const std::shared_ptr<ui::Image>& image);
    void rememberFailure(const std::string& url, const std::string& error);
    // The error of a failure of `url` still remembered now; empty when none.
    std::string rememberedFailure(const std::string& url);

    std::shared_ptr<ImageFetcher> fetcher_;
    Decoder decoder_;
    Options options_;
    std::shared_ptr<Shared> shared_;
    std::map<Key, Load> loads_;
    std::map<std::string, Flight> flights_;
    std::map<const ui::View*, std::pair<std::weak_ptr<ui::View>, std::string>> lastUrls_;
    // Memory cache: most recently used at the front.
    struct Cached {
        std::string url;
        std::shared_ptr<ui::Image> image;
        std::size_t cost = 0;
    };
    std::list<Cached> memory_;
    std::map<std::string, decltype(memory_)::iterator> memoryIndex_;
    std::size_t memoryBytes_ = 0;
    // Failed URLs: until when (run loop clock) and with which error.
    struct Failure {
        double until = 0;
        std::string error;
    };
    std::map<std::string, Failure> failures_;
    std::uint64_t nextToken_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace webimage
