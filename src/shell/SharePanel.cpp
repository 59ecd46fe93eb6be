/*
 * Builds the share panel from the entries whose social app is installed, and posts share content
 * to the chosen target through the social kit. installedEntries() filters kEntries by the kit's
 * install check, and sharePanel() splits the entries it keeps into parallel title and image lists
 * for the alert view. postWithPicture() fetches the picture first and calls post() only while the
 * screen is still alive. post() fills the kit's share data for the target, then calls the kit's
 * post.
 */
#include "shell/SharePanel.h"

#include <optional>
#include <utility>

#include "foundation/Log.h"
#include "models/shell/ShareInfo.h"
#include "shell/ShareImage.h"
#include "social/SocialKit.h"

namespace shell {

namespace {

// A target the kit maps to no platform gives nullopt, and installedEntries() leaves that entry out
// of the panel.
std::optional<social::Platform> platformOf(const SharePanel::Entry& entry) {
    return social::targetPlatform(entry.target);
}

}  // namespace

std::vector<SharePanel::Entry> SharePanel::installedEntries() {
    std::vector<Entry> entries;
    const auto& kit = social::SocialKit::shared();
    for (const auto& entry : kEntries) {
        const auto platform = platformOf(entry);
        if (platform && kit.isInstalled(*platform)) entries.push_back(entry);
    }
    return entries;
}

std::shared_ptr<ShareAlertView> SharePanel::sharePanel(ShareAlertView::ShareClick click) {
    const auto entries = installedEntries();
    // With no app installed there is no panel at all, rather than an empty one.
    if (entries.empty()) return nullptr;
    std::vector<std::string> titles;
    std::vector<std::string> images;
    for (const auto& entry : entries) {
        titles.emplace_back(entry.title);
        images.emplace_back(entry.image);
    }
    return ShareAlertView::shareAlertView(std::move(titles), std::move(images), kHeading, std::move(click));
}

void SharePanel::post(const std::string& target, const ShareInfo& content, std::shared_ptr<ui::Image> image,
                      const std::shared_ptr<ui::ViewController>& screen) {
    auto& kit = social::SocialKit::shared();
    const std::string title = content.title.value_or("");
    const std::string link = content.url.value_or("");
    auto& data = kit.shareData();
    // Any target other than the three named here, "sina" among them, fills the Weibo slot, which
    // takes the title and the picture instead of a link.
    if (target == social::kTargetWeChatSession) {
        data.weChatSession = {title, link};
    } else if (target == social::kTargetWeChatTimeline) {
        data.weChatTimeline = {title, link};
    } else if (target == social::kTargetQQ) {
        data.qq = {title, link};
    } else {
        data.weibo = {title, image};
    }
    std::optional<social::LinkResource> resource;
    // Moments gets no web-link resource. Every other target gets the link, which is an empty
    // string when the content has no url.
    if (target != social::kTargetWeChatTimeline) resource = social::LinkResource::webLink(link);
    // The completion only logs on success; every other code passes silently.
    kit.post(target, content.content.value_or(""), std::move(image), std::move(resource), screen, [](int code) {
        if (code == social::code::kSuccess) QV_LOG(kSharedLog);
    });
}

void SharePanel::postWithPicture(const std::string& target, const ShareInfo& content,
                                 std::weak_ptr<ui::ViewController> screen) {
    ShareImage::fetch(content.img.value_or(""),
                      [screen = std::move(screen), target, content](std::shared_ptr<ui::Image> image) {
                          auto shown = screen.lock();
                          if (!shown) {
                              QV_LOG("share dropped: its screen has gone");
                              return;
                          }
                          post(target, content, std::move(image), shown);
                      });
}

}  // namespace shell
