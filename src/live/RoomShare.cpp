#include "live/RoomShare.h"

#include <memory>
#include <optional>
#include <utility>

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Log.h"
#include "live/TovuLiveAnchorView.h"
#include "models/shell/ShareInfo.h"
#include "models/shell/ShareInfoRequestModel.h"
#include "shell/BaseViewController.h"
#include "shell/ShareAlertView.h"
#include "shell/ShareImage.h"
#include "social/SocialKit.h"
#include "ui/AlertPresenter.h"

namespace live {

namespace {

std::optional<social::Platform> platformOf(const RoomShare::Entry& entry) {
    return social::targetPlatform(entry.target);
}

}  // namespace

std::vector<RoomShare::Entry> RoomShare::installedEntries() {
    std::vector<Entry> entries;
    const auto& kit = social::SocialKit::shared();
    for (const auto& entry : kEntries) {
        const auto platform = platformOf(entry);
        if (platform && kit.isInstalled(*platform)) entries.push_back(entry);
    }
    return entries;
}

void RoomShare::showShareView(TovuLiveAnchorView& overlay) {
    auto screen = overlay.owningScreen();
    if (!screen) {
        QV_LOG("share panel not shown: the room is on no screen");
        return;
    }
    std::weak_ptr<TovuLiveAnchorView> weak = overlay.sharedSelf<TovuLiveAnchorView>();
    auto panel = sharePanel([weak](const std::string& shareType, std::int64_t) {
        if (auto self = weak.lock()) shareActionWithType(*self, shareType);
    });
    if (!panel) {
        if (auto base = std::dynamic_pointer_cast<shell::BaseViewController>(screen)) base->showFailure(kNoAppText);
        return;
    }
    ui::AlertPresenter::make(panel, ui::AlertPresenter::Style::ActionSheet, true)->present(screen, true);
}

std::shared_ptr<shell::ShareAlertView> RoomShare::sharePanel(shell::ShareAlertView::ShareClick click) {
    const auto entries = installedEntries();
    if (entries.empty()) return nullptr;
    std::vector<std::string> titles;
    std::vector<std::string> images;
    for (const auto& entry : entries) {
        titles.emplace_back(entry.title);
        images.emplace_back(entry.image);
    }
    return shell::ShareAlertView::shareAlertView(std::move(titles), std::move(images), kHeading, std::move(click));
}

void RoomShare::post(const std::string& target, const shell::ShareInfo& content, std::shared_ptr<ui::Image> image,
                     const std::shared_ptr<ui::ViewController>& screen) {
    auto& kit = social::SocialKit::shared();
    const std::string title = content.title.value_or("");
    const std::string link = content.url.value_or("");
    auto& data = kit.shareData();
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
    if (target != social::kTargetWeChatTimeline) resource = social::LinkResource::webLink(link);
    kit.post(target, content.content.value_or(""), std::move(image), std::move(resource), screen, [](int code) {
        if (code == social::code::kSuccess) QV_LOG(kSharedLog);
    });
}

void RoomShare::postWithPicture(const std::string& target, const shell::ShareInfo& content,
                                std::weak_ptr<ui::ViewController> screen) {
    shell::ShareImage::fetch(content.img.value_or(""),
                             [screen = std::move(screen), target, content](std::shared_ptr<ui::Image> image) {
                                 auto shown = screen.lock();
                                 if (!shown) {
                                     QV_LOG("share dropped: its screen has gone");
                                     return;
                                 }
                                 post(target, content, std::move(image), shown);
                             });
}

void RoomShare::shareActionWithType(TovuLiveAnchorView& overlay, const std::string& shareType) {
    std::weak_ptr<ui::ViewController> weakScreen = overlay.owningScreen();
    shell::ShareInfoRequestModel request;
    request.gcType = kRoomShareKind;
    request.userid = shell::QVAPPSingleton::instance().currentLoginUserId();
    api::WebClient::sharedClient().getLiveShareInfo(
        request,
        [weakScreen, shareType](const api::Task&, const std::optional<shell::ShareInfo>& content) {
            if (!content) {
                QV_LOG("room share: the reply carried no content");
                return;
            }
            postWithPicture(shareType, *content, weakScreen);
        },
        [weakScreen](const std::optional<std::string>& msg) {
            if (auto base = std::dynamic_pointer_cast<shell::BaseViewController>(weakScreen.lock())) base->showFailure(msg);
        });
}

}  // namespace live
