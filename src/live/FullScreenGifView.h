#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "models/shell/SystemContent.h"
#include "ui/View.h"

namespace widgets {
class XJGIFImageView;
}

namespace live {

// The full-screen gift animation, one player for the whole process. It lies at the bottom of
// the room overlay that called last (above the video, below chat, toolbar and banners) and
// plays one GIF at a time from its queue; the entry playing stays first in the queue until its
// GIF has ended. An entry whose sender or gift is already in the queue is dropped, and so is
// one that has nothing to play: a gift id without a row in giftSource(), a file missing from
// the package or one that does not open as a GIF with a frame (it would never end and would
// hold its sender's and gift's later entries). The player acts once per entry, whatever its GIF
// view reports; when the queue runs empty it leaves its overlay. Main thread only.
class FullScreenGifView : public ui::View {
    QV_VIEW_CLASS(FullScreenGifView, ui::View)
public:
    // The one player, made on first use.
    static std::shared_ptr<FullScreenGifView> shareInstance();
    // Tests: stops the player and forgets it (the next shareInstance makes a new one).
    static void resetShared();

    // Gift id -> GIF file in the application package.
    static const std::map<std::string, std::string>& giftSource();

    // Queues `entry` for playing in `view` (the room overlay). While the queue holds anything
    // the player takes the view's bounds and, unless the view already holds it, goes in at
    // index 0 (out of any earlier overlay); it starts when nothing plays. It takes no touches.
    static void starGifWithModel(const shell::SystemContent& entry, const std::shared_ptr<ui::View>& view);
    // An overlay's teardown: the player leaves `view` when it is its parent. The queue goes on
    // in the overlay that calls next.
    static void leave(const ui::View& view);

    // The bytes of the gift's GIF when it has a row, its file exists and opens as a GIF with at
    // least one frame; none otherwise.
    static std::optional<std::string> playableGif(const std::string& giftId);

    // Plays the first entry, or leaves the parent view when the queue is empty.
    void animate();

    struct Entry {
        shell::SystemContent content;
        std::string gifData;
    };
    const std::deque<Entry>& notiArray() const { return notiArray_; }
    bool isPlaying() const { return playingToken_ != 0; }
    // The GIF view of the entry playing (null when none plays).
    const std::shared_ptr<widgets::XJGIFImageView>& gifView() const { return gifView_; }

    explicit FullScreenGifView(const ui::Rect& frame = {});

protected:
    void teardown() override;

private:
    void enqueue(const shell::SystemContent& entry);
    void entryEnded(std::uint64_t token);
    void stopPlaying();

    std::deque<Entry> notiArray_;
    std::shared_ptr<widgets::XJGIFImageView> gifView_;
    // The entry playing (tokens start at 1); 0 while none plays or once its end was taken.
    std::uint64_t playingToken_ = 0;
    std::uint64_t nextToken_ = 0;
};

}  // namespace live
