// The refund request: the reason's limit and counter, the pictures (sources, the limit, uploads
// that succeed or fail and the strip), and the request with what went up.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrderListFixture.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Settings.h"
#include "support/TextInputDriver.h"
#include "tasks/RefundViewController.h"
#include "ui/AlertPresenter.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TextView.h"
#include "widgets/RLKAlertView.h"

namespace {

using qvtest::FixtureServer;
using qvtest::TextInputDriver;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using tasks::RefundViewController;
using Source = ui::ImagePickerController::SourceType;
using Texts = std::vector<std::string>;

// The refund endpoint; requestsTo and submit prefix it through api() where the server is involved.
constexpr const char* kRefundPath = "/confined/reqRefund";
// Set as storage.domain in SetUp. Each uploaded key is joined to it with "/" to form a picture
// URL, as the imageUrls check shows.
constexpr const char* kStorage = "http://cdn.example.com";

// Concatenates `text` `times` times; zero or a negative count gives an empty string. It builds the
// 100- and 150-character cases.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

class RefundViewControllerTest : public ordertest::OrderListTest {
protected:
    // Base setup runs first, then every test gets the upload URL, the storage domain and an upload
    // token, so picks can reach the fixture server.
    void SetUp() override {
        OrderListTest::SetUp();
        foundation::Settings::shared().set("storage.uploadUrl", server.url("/upload"));
        foundation::Settings::shared().set("storage.domain", kStorage);
        shell::QVAPPSingleton::instance().setQiNiuToken(std::string("upload-token"));
    }

    // The screen's second argument, "57", is what the reward label shows; "v7" comes back as
    // taskId in the request body.
    std::shared_ptr<RefundViewController> openRefund() {
        showRoot();
        auto screen = push(RefundViewController::initWithTaskId("v7", "57"));
        settle();
        return screen;
    }
    // Taps the picture area; the sheet it opened, or null.
    std::shared_ptr<widgets::RLKAlertView> openSheet(const std::shared_ptr<RefundViewController>& screen) {
        EXPECT_TRUE(TouchDriver::tap(screen->postImageView()));
        settle();
        auto presenter = WidgetFinder::presentedSheet(*appWindow());
        return presenter ? std::dynamic_pointer_cast<widgets::RLKAlertView>(presenter->contentView()) : nullptr;
    }
    // Taps the sheet's entry `title`, its presentations run.
    bool choose(const std::shared_ptr<widgets::RLKAlertView>& sheet, const std::string& title) {
        // Labels are matched on exact text, and only the first match is tapped. A null sheet or no
        // matching label gives false without tapping anything.
        if (!sheet) return false;
        for (const auto& label : sheet->allLabels()) {
            if (label->text() == title) {
                const bool tapped = TouchDriver::tap(label);
                // Settling after the tap lets whatever the entry presents, such as a picker or a
                // toast, appear before the caller looks.
                settle();
                return tapped;
            }
        }
        return false;
    }
    std::shared_ptr<ui::ImagePickerController> picker() const {
        // Null when nothing is presented or when what is presented is not a picker.
        return std::dynamic_pointer_cast<ui::ImagePickerController>(navigation()->presentedViewController());
    }
    // A small 8×8 solid image, enough to encode and upload.
    static std::shared_ptr<ui::Image> picture(const ui::Color& colour) { return ui::Image::filled(colour, {8, 8}); }
    // Picks `image` from the library; waits for its upload to end (answered by what the test
    // scripted for "/upload").
    void pick(const std::shared_ptr<RefundViewController>& screen, const std::shared_ptr<ui::Image>& image) {
        // An ASSERT failing inside this void helper only returns from the helper; the calling test
        // carries on with the next statement.
        ASSERT_TRUE(choose(openSheet(screen), RefundViewController::kPhotoLibraryTitle));
        auto shown = picker();
        ASSERT_TRUE(shown);
        const auto uploads = server.requestsFor("/upload").size();
        shown->finishWithImage(image);
        // Checked immediately after the pick: the waiting overlay is already up while the upload
        // has not ended.
        EXPECT_EQ(waitingText(screen), "加载中") << "the upload runs under the overlay";
        // Both clients must be idle as well as a new upload being seen, so any follow-up request
        // the upload's answer sets off has also finished.
        ASSERT_TRUE(runUntil([&] {
            return server.requestsFor("/upload").size() > uploads &&
                   api::WebClient::sharedClient().uploader().client().taskCount() == 0 &&
                   api::WebClient::sharedClient().taskCount() == 0;
        }));
        settle();
        // 2.5 s lets any toast from this pick run out before the next pick or check.
        advance(2.5);
    }
    // Sends the request, answered with `reply`.
    void submit(const std::shared_ptr<RefundViewController>& screen, const FixtureServer::Reply& reply) {
        // A one-time answer for exactly this request. Because counts are absolute, the baseline is
        // taken before the tap and the wait is for one more.
        server.replyOnce(api(kRefundPath), reply);
        const auto before = server.requestCount();
        ASSERT_TRUE(TouchDriver::tap(screen->submitButton()));
        ASSERT_TRUE(awaitReplies(before + 1));
        settle();
    }
    std::vector<ui::Rect> stripFrames(const std::shared_ptr<RefundViewController>& screen) const {
        std::vector<ui::Rect> frames;
        // Frames in subview order, which is the order the pictures joined the strip.
        for (const auto& view : screen->imagesView()->subviews()) frames.push_back(view->frame());
        return frames;
    }
    std::string lastRefundBody() const {
        const auto requests = requestsTo(kRefundPath);
        // Empty string when no refund request was sent.
        return requests.empty() ? "" : requests.back().body;
    }
};

TEST_F(RefundViewControllerTest, SetsUpTheReasonThePictureAreaAndTheReward) {
    auto screen = openRefund();
    EXPECT_EQ(screen->navigationItem()->title(), RefundViewController::kTitle);
    EXPECT_EQ(screen->QValueLabel()->text(), "57");
    EXPECT_EQ(screen->QValueLabel()->textColor(), shell::BaseViewController::themeColor());
    EXPECT_EQ(screen->view()->backgroundColor(), RefundViewController::backgroundColor());
    // The counter reads length/limit and starts at 0/100.
    EXPECT_EQ(screen->textLengthLabel()->text(), "0/100");
    EXPECT_EQ(screen->postImageView()->layer()->borderWidth(), 1);
    EXPECT_EQ(screen->postImageView()->layer()->cornerRadius(), RefundViewController::kCornerRadius);
    EXPECT_EQ(screen->submitButton()->layer()->cornerRadius(), RefundViewController::kCornerRadius);
    // The placeholder is found exactly once, as text inside the reason view.
    EXPECT_EQ(qvtest::ViewFinder::byText(screen->textView(), RefundViewController::kPlaceholder).size(), 1u);
}

TEST_F(RefundViewControllerTest, TheReasonKeepsItsFirstHundredUnitsAndNeverHalfACharacter) {
    struct Case {
        const char* what;
        // `before` is put in with setText, bypassing the typing path that applies the limit, so a
        // case can start at 98, 99 or 100 units.
        std::string before;  // set in code
        std::string typed;
        std::string pasted;
        std::string text;
        std::string counter;
    };
    // Lengths count UTF-16 units. 150 pasted CJK characters (one unit each) keep the first 100. An
    // emoji is two units: 99 + 2 = 101 is over the limit, so it is dropped whole and the counter
    // stays 99/100, while 98 + 2 = 100 fits.
    const Case cases[] = {
        {.what = "a hundred typed", .before = "", .typed = repeated("退", 100), .pasted = "", .text = repeated("退", 100),
         .counter = "100/100"},
        {.what = "a paste of 150", .before = "", .typed = "", .pasted = repeated("款", 150), .text = repeated("款", 100),
         .counter = "100/100"},
        {.what = "an emoji across the limit", .before = repeated("a", 99), .typed = "", .pasted = "😀",
         .text = repeated("a", 99), .counter = "99/100"},
        {.what = "an emoji within it", .before = repeated("a", 98), .typed = "", .pasted = "😀",
         .text = repeated("a", 98) + "😀", .counter = "100/100"},
        {.what = "a typed character past it", .before = repeated("a", 100), .typed = "b", .pasted = "",
         .text = repeated("a", 100), .counter = "100/100"},
    };
    auto screen = openRefund();
    auto reason = screen->textView();
    // All cases share one screen; each starts by replacing the text and putting the caret at its
    // end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reason->setText(c.before);
        reason->setSelectedRange({foundation::Utf16::length(c.before), 0});
        if (!c.typed.empty()) { ASSERT_TRUE(TextInputDriver::type(reason, c.typed)); }
        if (!c.pasted.empty()) { ASSERT_TRUE(TextInputDriver::paste(reason, c.pasted)); }
        EXPECT_EQ(reason->text(), c.text);
        EXPECT_EQ(screen->textLengthLabel()->text(), c.counter);
    }
}

TEST_F(RefundViewControllerTest, TwoPicturesGoUpAndAFailedThirdIsDroppedFromTheStripAndTheRequest) {
    // Three one-time upload answers, used in order: keys a and b, then a 403 for the third pick.
    server.replyOnce("/upload", FixtureServer::Reply::json(R"({"key":"2026-05-20/a.jpg"})"));
    server.replyOnce("/upload", FixtureServer::Reply::json(R"({"key":"2026-05-20/b.jpg"})"));
    server.replyOnce("/upload", FixtureServer::Reply::json("refused", 403));
    // A token reply is scripted as well, so any token request the upload path makes is answered.
    server.reply(api("/confined/getQiniuConf"), ok(R"({"token":"fresh-token"})"));
    auto screen = openRefund();
    const double width = ui::Screen::main().size().width;

    const auto first = picture(ui::Color::red());
    pick(screen, first);
    // After one pick the strip holds one frame, matching pictureFrame(0, width).
    EXPECT_EQ(stripFrames(screen), (std::vector<ui::Rect>{RefundViewController::pictureFrame(0, width)}));
    pick(screen, picture(ui::Color::green()));
    pick(screen, picture(ui::Color::blue()));
    // No toast remains, even for the failed third pick, because pick advances 2.5 s after each
    // upload.
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), Texts{});
    EXPECT_EQ(waitingText(screen), "");

    // Each picture went up as JPEG at full quality, as an image.
    const auto uploads = server.requestsFor("/upload");
    ASSERT_EQ(uploads.size(), 3u);
    // The first upload's file field must equal, byte for byte, the same image encoded at
    // kJpegQuality.
    const auto bytes = first->jpegData(RefundViewController::kJpegQuality);
    ASSERT_TRUE(uploads[0].field("file"));
    EXPECT_EQ(uploads[0].field("file")->content, std::string(bytes.begin(), bytes.end()));
    EXPECT_TRUE(uploads[0].field("key")->content.ends_with(".jpg"));

    // Only the two successful keys, each joined to kStorage; the refused third is absent.
    EXPECT_EQ(screen->imageUrls(), (Texts{std::string(kStorage) + "/2026-05-20/a.jpg",
                                          std::string(kStorage) + "/2026-05-20/b.jpg"}));
    EXPECT_EQ(screen->selectImages().size(), 2u);
    // The same three-slot layout: on a 375-point screen gap = 18.75, giving x = 18.75 and x =
    // 137.5.
    const double gap = (width - 300) / 4;
    EXPECT_EQ(stripFrames(screen), (std::vector<ui::Rect>{{gap, 0, 100, 100}, {2 * gap + 100, 0, 100, 100}}));

    submit(screen, ok("{}"));
    // memo is "" because nothing was typed, and imgUrls keeps upload order.
    EXPECT_EQ(lastRefundBody(),
              R"({"taskId":"v7","memo":"","imgUrls":["http://cdn.example.com/2026-05-20/a.jpg","http://cdn.example.com/2026-05-20/b.jpg"]})");
}

TEST_F(RefundViewControllerTest, TheFailedUploadsToastAndTheStripKeepsWhatItShowed) {
    server.replyOnce("/upload", FixtureServer::Reply::json("refused", 403));
    server.reply(api("/confined/getQiniuConf"), ok(R"({"token":"fresh-token"})"));
    auto screen = openRefund();
    ASSERT_TRUE(choose(openSheet(screen), RefundViewController::kPhotoLibraryTitle));
    const auto uploads = server.requestsFor("/upload").size();
    picker()->finishWithImage(picture(ui::Color::red()));
    // The wait is written out rather than calling pick, because pick's 2.5 s advance would let the
    // failure toast run out before it is checked.
    ASSERT_TRUE(runUntil([&] {
        return server.requestsFor("/upload").size() > uploads &&
               api::WebClient::sharedClient().uploader().client().taskCount() == 0 &&
               api::WebClient::sharedClient().taskCount() == 0;
    }));
    settle();
    // One toast with the failure text, the overlay is gone, and nothing was added to the pictures,
    // the URLs or the strip.
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), Texts{RefundViewController::kUploadFailedText});
    EXPECT_EQ(waitingText(screen), "");
    EXPECT_TRUE(screen->selectImages().empty());
    EXPECT_TRUE(screen->imageUrls().empty());
    EXPECT_TRUE(stripFrames(screen).empty());
}

TEST_F(RefundViewControllerTest, AFourthPictureIsRefusedBeforeAnySheet) {
    for (int i = 0; i < 3; ++i) {
        // Three one-time answers with keys p0, p1 and p2, one for each pick below.
        server.replyOnce("/upload", FixtureServer::Reply::json(R"({"key":"p)" + std::to_string(i) + R"(.jpg"})"));
    }
    auto screen = openRefund();
    // White shades 0, 0.2 and 0.4, so the three pictures differ.
    for (int i = 0; i < 3; ++i) pick(screen, picture(ui::Color::white(0.2 * i)));
    ASSERT_EQ(screen->imageUrls().size(), 3u);
    EXPECT_EQ(stripFrames(screen).size(), 3u);
    // With three pictures in place, the tap opens no sheet and only the too-many toast shows.
    EXPECT_FALSE(openSheet(screen));
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), Texts{RefundViewController::kTooManyText});
}

TEST_F(RefundViewControllerTest, EachSourceIsOfferedOnlyWhenThereAndAPickWithoutAnImageToasts) {
    struct Case {
        const char* what;
        bool camera;
        bool library;
        bool album;
        const char* choice;
        std::optional<Source> picker;
        std::string toast;
    };
    // The camera entry works only with a camera. The library entry uses the photo library when
    // there is one, otherwise the saved-photos album, otherwise it toasts. Cancel shows nothing.
    const Case cases[] = {
        {.what = "no camera", .camera = false, .library = true, .album = true,
         .choice = RefundViewController::kTakePhotoTitle, .picker = std::nullopt,
         .toast = RefundViewController::kNoCameraText},
        {.what = "a camera", .camera = true, .library = true, .album = true,
         .choice = RefundViewController::kTakePhotoTitle, .picker = Source::Camera, .toast = ""},
        {.what = "the library", .camera = false, .library = true, .album = true,
         .choice = RefundViewController::kPhotoLibraryTitle, .picker = Source::PhotoLibrary, .toast = ""},
        {.what = "only the album", .camera = false, .library = false, .album = true,
         .choice = RefundViewController::kPhotoLibraryTitle, .picker = Source::SavedPhotosAlbum, .toast = ""},
        {.what = "neither", .camera = false, .library = false, .album = false,
         .choice = RefundViewController::kPhotoLibraryTitle, .picker = std::nullopt,
         .toast = RefundViewController::kNoLibraryText},
        {.what = "cancel", .camera = true, .library = true, .album = true, .choice = RefundViewController::kCancelTitle,
         .picker = std::nullopt, .toast = ""},
    };
    auto screen = openRefund();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Availability is static, shared state, so every case sets all three sources rather than
        // relying on the previous case.
        ui::ImagePickerController::setSourceTypeAvailable(Source::Camera, c.camera);
        ui::ImagePickerController::setSourceTypeAvailable(Source::PhotoLibrary, c.library);
        ui::ImagePickerController::setSourceTypeAvailable(Source::SavedPhotosAlbum, c.album);
        ASSERT_TRUE(choose(openSheet(screen), c.choice));
        // Whatever entry is chosen, the sheet is gone afterwards.
        EXPECT_FALSE(WidgetFinder::presentedSheet(*appWindow())) << "the sheet has closed";
        auto shown = picker();
        EXPECT_EQ(shown != nullptr, c.picker.has_value());
        if (shown && c.picker) {
            EXPECT_EQ(shown->sourceType(), *c.picker);
            EXPECT_EQ(shown->mediaTypes(), Texts{ui::ImagePickerController::kMediaTypeImage});
            // The screen itself is the picker's delegate, which is how the picked result reaches
            // it.
            EXPECT_EQ(shown->delegate(), screen.get());
            // Something that is not a picture: nothing goes up, and the picker closes.
            shown->finishWithNonImage();
            settle();
            EXPECT_FALSE(picker());
            EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), Texts{RefundViewController::kNoPictureText});
        } else {
            EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), c.toast.empty() ? Texts{} : Texts{c.toast});
        }
        // Lets the toast run out so the next case's toast check starts empty.
        advance(2.5);
    }
    EXPECT_TRUE(screen->selectImages().empty());
    // No case uploads anything, since no image was ever picked.
    EXPECT_TRUE(server.requestsFor("/upload").empty());
}

TEST_F(RefundViewControllerTest, AFailedRequestLeavesTheButtonAndASentOneDisablesIt) {
    auto screen = openRefund();
    ASSERT_TRUE(TextInputDriver::type(screen->textView(), "没有按约定直播"));
    // The answer is held until releaseHeldReplies, so the screen's state can be checked while the
    // request is in flight.
    server.replyOnce(api(kRefundPath), delayed(refused("该订单已申请过退款")));
    ASSERT_TRUE(TouchDriver::tap(screen->submitButton()));
    ASSERT_TRUE(server.waitForRequestsFor(api(kRefundPath), 1, kWait));
    runUntilIdle();
    // While the request is out, the waiting overlay is shown.
    EXPECT_EQ(waitingText(screen), "加载中");
    server.releaseHeldReplies();
    // Waits until every request seen so far, the refund one included, has been answered.
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    // With no pictures, the imgUrls key is left out of the body entirely, not sent as an empty
    // list.
    EXPECT_EQ(lastRefundBody(), R"({"taskId":"v7","memo":"没有按约定直播"})") << "no pictures: no imgUrls";
    // The server's refusal message is shown as the toast, unchanged.
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), Texts{"该订单已申请过退款"});
    EXPECT_EQ(waitingText(screen), "");
    // After a failure the button stays enabled, so the request can be sent again.
    EXPECT_TRUE(screen->submitButton()->isEnabled());
    advance(2.5);

    submit(screen, ok("{}"));
    EXPECT_EQ(requestsTo(kRefundPath).size(), 2u);
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), Texts{RefundViewController::kSentText});
    // Once a request succeeds, the button is disabled and turns light gray.
    EXPECT_FALSE(screen->submitButton()->isEnabled());
    EXPECT_EQ(screen->submitButton()->backgroundColor(), ui::Color::lightGray());
    const auto before = server.requestCount();
    // The tap's result is not asserted, because a disabled button may refuse it; what matters is
    // that no request follows.
    TouchDriver::tap(screen->submitButton());
    runUntilIdle();
    EXPECT_EQ(server.requestCount(), before) << "a disabled button sends nothing";
    // The screen stays on top after sending.
    EXPECT_EQ(navigation()->topViewController(), screen) << "the screen stays";
}

TEST_F(RefundViewControllerTest, AnEmptyReasonGoesAsAnEmptyMemo) {
    auto screen = openRefund();
    submit(screen, ok("{}"));
    // An empty reason still goes as an empty memo; only imgUrls is left out.
    EXPECT_EQ(lastRefundBody(), R"({"taskId":"v7","memo":""})");
}

}  // namespace
