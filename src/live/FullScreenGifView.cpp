/*
 * Keeps the process's single full-screen gift player and its queue. starGifWithModel gets or makes
 * the player, queues the entry through enqueue, which reads the GIF bytes through playableGif, and
 * moves the player into the caller's overlay. animate plays the front entry under a fresh token.
 * The GIF view's end report comes back to entryEnded, which pops that entry and calls animate
 * again until the queue is empty. stopPlaying clears the token, so any later report is ignored.
 */
#include "live/FullScreenGifView.h"

#include <algorithm>
#include <utility>

#include "foundation/Bundle.h"
#include "foundation/FileUtil.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "image/GiflibImageSource.h"
#include "shell/ViewFrameChange.h"
#include "ui/Color.h"
#include "widgets/XJGIFImageView.h"

namespace live {

namespace {

std::shared_ptr<FullScreenGifView>& slot() {
    // Never destroyed with the process's statics: a view torn down after the run loop is gone
    // would reach for it.
    static auto* player = new std::shared_ptr<FullScreenGifView>();
    return *player;
}

}  // namespace

FullScreenGifView::FullScreenGifView(const ui::Rect& frame) : ui::View(frame) {
    // It lies over the video only to be seen: touches go on to the room beneath.
    setUserInteractionEnabled(false);
}

std::shared_ptr<FullScreenGifView> FullScreenGifView::shareInstance() {
    auto& player = slot();
    // The player is made with an empty frame; starGifWithModel gives it the overlay's bounds
    // before it is shown.
    if (!player) player = foundation::Object::create<FullScreenGifView>();
    return player;
}

void FullScreenGifView::resetShared() {
    auto& player = slot();
    if (!player) return;
    // Stopping first clears the token, so a GIF end reported after the reset changes nothing.
    player->stopPlaying();
    player->notiArray_.clear();
    player->removeFromSuperview();
    player.reset();
}

const std::map<std::string, std::string>& FullScreenGifView::giftSource() {
    static const std::map<std::string, std::string> table = {
        {"64c80939aa874342b60f9e22b62bc1a5", "gif_MeteorShower.gif"},
        {"0afef40aead943919e14651f5435ec98", "gif_island.gif"},
        {"b768b7e1d2494285b2fa99f23bb27204", "gif_plane.gif"},
        {"63af6a4e2d4e49d6879382c9cbd63094", "gif_villa.gif"},
        {"154dd676d9ad43a7a690c23f020d4dfa", "gif_ship.gif"},
        {"739e5ac668da4a73b9f4e52311edddd2", "gif_bag.gif"},
        {"81953a4fc0864b869e38eccea4343f54", "gif_SportsCar.gif"},
        {"49c210cd87cb469a877d88dab8ab6130", "gif_watch.gif"},
        {"d2a9c37274c94fdcb439218f9e4d5b3c", "gif_diamond.gif"},
    };
    return table;
}

std::optional<std::string> FullScreenGifView::playableGif(const std::string& giftId) {
    const auto& table = giftSource();
    const auto row = table.find(giftId);
    if (row == table.end()) return std::nullopt;
    // Each step can fail on its own: no row, no file in the package, no readable bytes, or data
    // that decodes to no frames all give none.
    const auto path = foundation::Bundle::main().pathForResource(row->second, "");
    if (!path) return std::nullopt;
    auto bytes = foundation::FileUtil::readFile(*path);
    if (!bytes) return std::nullopt;
    const auto source = image::GiflibImageSource::createWithData(*bytes);
    if (!source || source->frameCount() == 0) return std::nullopt;
    // The decoded source only serves as a check; the player keeps the raw file bytes.
    return bytes;
}

void FullScreenGifView::starGifWithModel(const shell::SystemContent& entry, const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    auto player = shareInstance();
    player->enqueue(entry);
    // With nothing to play the player stays where it is: an idle player in a room would only
    // cover its video.
    if (player->notiArray_.empty()) return;
    player->setFrame(view->bounds());
    // The check is by class, so a view that already holds the player does not get it a second
    // time.
    if (!shell::ViewFrameChange::containsSubViewOfClassType<FullScreenGifView>(*view)) view->insertSubview(player, 0);
    // Only a sole, idle entry starts playback; when more are queued, the front one is already
    // playing and the chain through entryEnded reaches the new one.
    if (player->notiArray_.size() == 1 && !player->isPlaying()) player->animate();
}

void FullScreenGifView::enqueue(const shell::SystemContent& entry) {
    const auto sameSender = [&](const Entry& queued) { return queued.content.userId == entry.userId; };
    const auto sameGift = [&](const Entry& queued) { return queued.content.giftId == entry.giftId; };
    // Both checks cover the whole queue, including the playing front entry, so a second gift from
    // a sender already queued is dropped, as is any entry whose gift is already queued.
    if (std::any_of(notiArray_.begin(), notiArray_.end(), sameSender)) return;
    if (std::any_of(notiArray_.begin(), notiArray_.end(), sameGift)) return;
    auto gif = playableGif(entry.giftId.value_or(""));
    if (!gif) {
        QV_LOGF("full-screen gift %@ has no playable GIF; dropped", entry.giftId.value_or(""));
        return;
    }
    notiArray_.push_back({entry, std::move(*gif)});
}

void FullScreenGifView::leave(const ui::View& view) {
    auto& player = slot();
    if (player && player->superview().get() == &view) player->removeFromSuperview();
}

void FullScreenGifView::animate() {
    if (notiArray_.empty()) {
        removeFromSuperview();
        return;
    }
    if (isPlaying()) return;
    // Each entry gets a new token counting up from 1, and the end callback is bound to it, so a
    // report from an earlier GIF view no longer matches playingToken_.
    const std::uint64_t token = ++nextToken_;
    playingToken_ = token;
    gifView_ = widgets::XJGIFImageView::make(bounds());
    gifView_->setGifData(notiArray_.front().gifData);
    gifView_->setBackgroundColor(ui::Color::clear());
    addSubview(gifView_);
    gifView_->startGIFAndSuccess(weakly(&FullScreenGifView::entryEnded, token));
}

void FullScreenGifView::entryEnded(std::uint64_t token) {
    // Once per entry: a GIF view that reports its end again changes nothing.
    if (token != playingToken_) return;
    // This holds the player through stopPlaying and animate, which may take it out of its overlay.
    auto keepAlive = sharedSelf<FullScreenGifView>();
    stopPlaying();
    // The finished entry is popped only now, so it kept blocking its sender and gift until its GIF
    // ended.
    if (!notiArray_.empty()) notiArray_.pop_front();
    animate();
}

void FullScreenGifView::stopPlaying() {
    playingToken_ = 0;
    if (!gifView_) return;
    auto gif = std::move(gifView_);
    gifView_ = nullptr;
    gif->removeFromSuperview();
    // Its own tick may be what reported the end: it goes once that has returned.
    foundation::RunLoop::main().deferRelease(gif);
}

void FullScreenGifView::teardown() {
    // The GIF view is released before the base teardown runs.
    stopPlaying();
    ui::View::teardown();
}

}  // namespace live
