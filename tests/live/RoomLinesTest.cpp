// Room lines as the viewer's overlay sends and shows them: the Send key's checks and order, the
// line on the wire, the own row after a confirmed send, likes and hearts, the two row cells with
// their sizes and taps, enter banners on the clock and the caps on banners and hearts.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "RoomFixture.h"
#include "RoomOverlayFixture.h"
#include "foundation/Utf16.h"
#include "im/ImTestControls.h"
#include "live/BarrageNameLabel.h"
#include "live/BarrageView.h"
#include "live/LiveMessageCell.h"
#include "live/NotificationCell.h"
#include "live/RoomLineEffects.h"
#include "live/RoomLineSender.h"
#include "live/TovuLiveAnchorView.h"
#include "shell/ToolMethod.h"
#include "support/DirectSubviews.h"
#include "support/TextInputDriver.h"
#include "support/TouchDriver.h"
#include "support/WidgetFinder.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "widgets/RZHeartFlyView.h"

namespace {

using live::BarrageView;
using live::LiveMessage;
using live::LiveMessageCell;
using live::NotificationCell;
using live::RoomLineEffects;
using live::RoomLineSender;
using live::TovuLiveAnchorView;
using qvtest::TextInputDriver;
using qvtest::TouchDriver;
using qvtest::directSubviews;
using qvtest::WidgetFinder;

const std::string kGroup = *roomtest::room1().groupId;

// Concatenates `piece` `times` times, so a count of zero or less gives an empty string. For
// example, repeated("a", 3) is "aaa". Each CJK character used with it is one UTF-16 unit, so
// repeated("字", 100) is exactly 100 units, the size the length checks below work in.
std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Each test starts from the overlay fixture with the real send and effect hooks put back. It
// drives the overlay through the IM test controls, the fake clock (`advance`) and the run loop
// (`runUntilIdle`).
class RoomLinesTest : public roomtest::RoomOverlayTest {
protected:
    void SetUp() override {
        // The base SetUp must run first: it empties the hooks, so installing them before it would
        // be undone.
        RoomOverlayTest::SetUp();
        // The overlay fixture empties the hooks; these are the real ones.
        RoomLineSender::install();
        RoomLineEffects::install();
    }

    // The texts of the room lines the IM client sent since the last clearImCalls.
    static std::vector<std::string> sentLines() {
        std::vector<std::string> out;
        // Keeps only `sendMessage` calls aimed at the test group that carry at least a group and a
        // text. The text is the second argument, so calls with fewer arguments or to other groups
        // are skipped. Lines keep the order of the calls.
        for (const auto& call : im::ImTestControls(im::ImClient::shared()).calls()) {
            if (call.op == "sendMessage" && call.args.size() >= 2 && call.args[0] == kGroup) out.push_back(call.args[1]);
        }
        return out;
    }
    static std::vector<nlohmann::json> sentJson() {
        std::vector<nlohmann::json> out;
        // A sent text that is not JSON makes `parse` throw, which fails the test rather than
        // skipping the line.
        for (const auto& text : sentLines()) out.push_back(nlohmann::json::parse(text));
        return out;
    }

    static std::vector<std::string> bannerTexts(const ui::View& overlay) {
        std::vector<std::string> out;
        // Only banners hung directly on the overlay count, taken in the order `directSubviews`
        // gives them. The tests below rely on that order being oldest first.
        for (const auto& banner : directSubviews<BarrageView>(overlay)) out.push_back(banner->contentLabel()->text());
        return out;
    }

    // The overlay entered, its own enter banner run out, the IM calls of the entry forgotten.
    std::shared_ptr<TovuLiveAnchorView> quietOverlay() {
        auto overlay = viewerOverlay();
        // A failed entry passes the null on, so the calling test's ASSERT_TRUE stops it.
        if (!overlay) return nullptr;
        // One full fade-in plus fade-out, with a 0.1 s margin, outlasts the own enter banner. The
        // calls are cleared only afterwards, so the entry's own enter line never shows up in
        // `sentLines`.
        advance(BarrageView::kFadeInDuration + BarrageView::kFadeOutDuration + 0.1);
        clearImCalls();
        return overlay;
    }

    // `count` lines of `type` from as many viewers ("<prefix>0", "<prefix>1"...), delivered at once.
    void injectInOneDelivery(int count, const std::string& text, std::int64_t type, const std::string& namePrefix) {
        std::vector<im::LocalImService::GroupLine> lines;
        for (int i = 0; i < count; ++i) {
            // Sender ids run from 41000 upward, so every line has its own author. For example,
            // count 3 with prefix "x" gives ids 41000 to 41002, named x0 to x2.
            const std::string id = std::to_string(41000 + i);
            auto line = roomtest::roomLine(id, text, type, namePrefix + std::to_string(i));
            // Each line is serialized to JSON text in one text element and sent from an IM
            // identity built from its id.
            lines.push_back({"quenvox_" + id, {im::TextElem::make(foundation::ModelMapper::toJsonText(line))}});
        }
        // All lines go in one injection, so the overlay receives them in a single delivery. The
        // caps on banners and hearts are tested against exactly this case.
        imService().injectGroupMessages(kGroup, lines);
        runUntilIdle();
    }

    // Shows the input (toolbar button 0), types `text` and presses Send.
    void typeAndSend(TovuLiveAnchorView& overlay, const std::string& text) {
        overlay.toolBarClick(TovuLiveAnchorView::kMessageButton);
        const auto& field = overlay.textField();
        // With an empty text nothing is typed, and Return is pressed on an empty field.
        if (!text.empty()) {
            // A fatal assertion inside this helper leaves only the helper, not the test, so
            // callers check the outcome again themselves.
            ASSERT_TRUE(TextInputDriver::type(field, text));
        }
        ASSERT_TRUE(TextInputDriver::pressReturn(field));
    }

    // The visible cell of row `row`, laid out, once a frame has passed: the chat reloads at most
    // once per frame, so lines that came in the same instant as an earlier reload wait for it.
    template <class Cell>
    std::shared_ptr<Cell> cellAt(TovuLiveAnchorView& overlay, long row) {
        // Waiting one reload interval lets any pending chat reload fire before the table is asked
        // for cells.
        advance(TovuLiveAnchorView::kChatReloadInterval);
        overlay.tableView()->layoutIfNeeded();
        // `dynamic_pointer_cast` gives null when the row holds a cell of the other type. The tap
        // test relies on this to try both cell types on the same row.
        auto cell = std::dynamic_pointer_cast<Cell>(overlay.tableView()->cellForRowAtIndexPath({0, row}));
        if (cell) cell->layoutIfNeeded();
        return cell;
    }
};

// --- the Send key ---------------------------------------------------------------------------------

TEST_F(RoomLinesTest, TheSendKeyChecksTheLengthInUtf16UnitsBeforeSending) {
    auto overlay = quietOverlay();
    ASSERT_TRUE(overlay);
    const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
    struct Case {
        const char* label;
        std::string text;
        const char* overlayToast;  // on the overlay
        const char* screenToast;   // on the owning screen
        bool keyboard;             // the input keeps the focus
        std::string textAfter;
        bool sent;
    };
    // Exactly at the limit: 100 one-unit characters must be accepted.
    const std::string hundred = repeated("字", 100);
    const std::string tooLong = repeated("a", 101);
    // The string has 100 characters but 101 UTF-16 units, because the last one takes two units. A
    // check that counts characters would let it through, while a check in units refuses it.
    const std::string pairOver = repeated("好", 99) + emoji;
    // An empty text toasts on the owning screen and keeps the keyboard. Spaces go out untrimmed
    // and clear the field. Over-long texts toast on the overlay, drop the focus, hide the input
    // and leave the text in place.
    const Case cases[] = {
        {.label = "empty", .text = "", .overlayToast = nullptr, .screenToast = RoomLineSender::kEmptyToast,
         .keyboard = true, .textAfter = "", .sent = false},
        {.label = "spaces only, sent as they are", .text = "   ", .overlayToast = nullptr, .screenToast = nullptr,
         .keyboard = true, .textAfter = "", .sent = true},
        {.label = "100 units", .text = hundred, .overlayToast = nullptr, .screenToast = nullptr, .keyboard = true,
         .textAfter = "", .sent = true},
        {.label = "101 units", .text = tooLong, .overlayToast = RoomLineSender::kTooLongToast, .screenToast = nullptr,
         .keyboard = false, .textAfter = tooLong, .sent = false},
        {.label = "99 characters and an emoji: 101 units", .text = pairOver,
         .overlayToast = RoomLineSender::kTooLongToast, .screenToast = nullptr, .keyboard = false,
         .textAfter = pairOver, .sent = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Calls are cleared per case, so the sent count below belongs to this case alone.
        clearImCalls();
        // The refused cases leave their text in the field, so the field is emptied before the next
        // case types.
        overlay->textField()->setText("");
        typeAndSend(*overlay, c.text);
        runUntilIdle();
        const auto screen = overlayScreen();
        EXPECT_EQ(WidgetFinder::toastTexts(overlay),
                  c.overlayToast ? std::vector<std::string>{c.overlayToast} : std::vector<std::string>{});
        EXPECT_EQ(WidgetFinder::toastTexts(screen->view()),
                  c.screenToast ? std::vector<std::string>{c.screenToast} : std::vector<std::string>{});
        EXPECT_EQ(overlay->textField()->isFirstResponder(), c.keyboard);
        // The input is hidden exactly when it has lost the focus, in every case here.
        EXPECT_EQ(overlay->textField()->isHidden(), !c.keyboard);
        EXPECT_EQ(overlay->textField()->text(), c.textAfter);
        const auto sent = sentJson();
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            // The text goes out exactly as typed, spaces included.
            EXPECT_EQ(sent[0]["text"], c.text);
            // 2 is the type the Send key gives every typed line.
            EXPECT_EQ(sent[0]["type"], 2);
        }
        // Three seconds outlast the toasts, so the next case's toast lists start empty.
        advance(3);  // the toasts run out
    }
}

TEST_F(RoomLinesTest, TheLineCarriesOnlyTheSendersSixFields) {
    // The logged-in record is copied, given a signature and a phone, and stored back before the
    // overlay is entered. This puts private fields where the overlay could read them.
    auto record = *shell::QVAPPSingleton::instance().currentLoginUserInfo();
    record.sigLine = "只给朋友看的签名";
    record.phone = "13800138000";
    shell::QVAPPSingleton::instance().setCurrentLoginUserInfo(record);
    auto overlay = quietOverlay();
    ASSERT_TRUE(overlay);

    typeAndSend(*overlay, "晚上好");
    runUntilIdle();
    const auto sent = sentJson();
    ASSERT_EQ(sent.size(), 1u);
    const auto& line = sent[0];
    EXPECT_EQ(line["type"], 2);
    EXPECT_EQ(line["text"], "晚上好");
    EXPECT_EQ(line["userId"], roomtest::kViewerId);
    EXPECT_EQ(line["name"], roomtest::kViewerName);
    EXPECT_EQ(line["avatar"], roomtest::kViewerAvatar);
    EXPECT_EQ(line["level"], roomtest::kViewerLevel);
    // The line must carry the six sender fields checked above and none of the account's private
    // ones.
    for (const char* secret : {"sigLine", "phone", "txUserSig", "txIdentifier"}) {
        EXPECT_FALSE(line.contains(secret)) << secret;
    }
    // The raw text is searched as well, so the phone number cannot hide under a different key or
    // inside a nested value.
    EXPECT_EQ(sentLines()[0].find("13800138000"), std::string::npos);
}

TEST_F(RoomLinesTest, TheOwnRowComesOnlyFromAConfirmedSendOfALikeOrChat) {
    // The plain overlay, not `quietOverlay`, is used here so that the entry's own enter line is
    // still among the calls.
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    // The entry's own enter line went out and made no row.
    runUntilIdle();
    // The entry sends one line of type 3, the enter line, and it adds no chat row.
    ASSERT_EQ(sentJson().size(), 1u);
    EXPECT_EQ(sentJson()[0]["type"], 3);
    EXPECT_TRUE(overlay->messages().empty());

    // Held: no row before the service answers.
    im::ImTestControls controls(im::ImClient::shared());
    // While callbacks are held, the service's answers wait, so the send stays unconfirmed.
    controls.holdCallbacks(true);
    typeAndSend(*overlay, "第一句");
    runUntilIdle();
    EXPECT_TRUE(overlay->messages().empty());
    // The field is cleared when the line is sent, before any answer arrives.
    EXPECT_EQ(overlay->textField()->text(), "");
    controls.holdCallbacks(false);
    // Releasing the answer confirms the send, and only then is the own row added, from the
    // logged-in user's details.
    runUntilIdle();
    ASSERT_EQ(overlay->messages().size(), 1u);
    const auto& row = overlay->messages()[0];
    EXPECT_EQ(row.userId, roomtest::kViewerId);
    EXPECT_EQ(row.name, roomtest::kViewerName);
    EXPECT_EQ(row.avatar, roomtest::kViewerAvatar);
    EXPECT_EQ(row.level, "Lv.5");
    EXPECT_EQ(row.content, "第一句");
    EXPECT_EQ(row.messageType, LiveMessage::kChat);
    // The row's height is worked out when the row is added, not when its cell is drawn.
    EXPECT_GT(row.cellHeight, 0);

    // A refused send: no row, the text already gone from the input.
    controls.failNext("sendMessage", 6014, "network down");
    typeAndSend(*overlay, "第二句");
    runUntilIdle();
    EXPECT_EQ(overlay->messages().size(), 1u);
    EXPECT_EQ(overlay->textField()->text(), "");

    // An enter line sent again still adds nothing.
    overlay->sendIMMessage(TovuLiveAnchorView::kEnterText, shell::UserBaseInfo::kRoomLineEnter);
    runUntilIdle();
    EXPECT_EQ(overlay->messages().size(), 1u);
}

TEST_F(RoomLinesTest, FiveLikeTapsSendOneLineAndFlyFiveHearts) {
    auto overlay = quietOverlay();
    ASSERT_TRUE(overlay);
    // All five taps land in the same turn, before the run loop runs.
    for (int i = 0; i < 5; ++i) overlay->toolBarClick(TovuLiveAnchorView::kLikeOrCameraButton);
    runUntilIdle();
    const auto sent = sentJson();
    // One like line of type 0 goes out for the five taps, yet every tap flies its own heart.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["type"], 0);
    EXPECT_EQ(sent[0]["text"], TovuLiveAnchorView::kLikeText);
    EXPECT_EQ(directSubviews<widgets::RZHeartFlyView>(*overlay).size(), 5u);
    ASSERT_EQ(overlay->messages().size(), 1u);
    EXPECT_EQ(overlay->messages()[0].messageType, LiveMessage::kLikeOrSystem);
    EXPECT_EQ(overlay->messages()[0].content, TovuLiveAnchorView::kLikeText);
}

// --- muted ----------------------------------------------------------------------------------------

TEST_F(RoomLinesTest, AMutedSenderIsToldWheneverTheAnswerComesAndAnExpiredSilenceIsNoMute) {
    // Each case enters the room afresh and leaves at the end, so the cases do not share an
    // overlay.
    struct Case {
        const char* label;
        double silenceFromNow;  // seconds; 0 = never silenced
        bool holdTheAnswer;
        bool muted;
    };
    const Case cases[] = {
        {"silenced", 600, false, true},
        {"silenced, the answer after the send", 600, true, true},
        {"a silence that has run out", -600, false, false},
        {"never silenced", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto overlay = quietOverlay();
        ASSERT_TRUE(overlay);
        const double now = foundation::RunLoop::main().wallNow();
        imService().setSilenceUntil(kGroup, roomtest::kViewerIm,
                                    c.silenceFromNow == 0 ? 0u : static_cast<std::uint32_t>(now + c.silenceFromNow));
        im::ImTestControls controls(im::ImClient::shared());
        if (c.holdTheAnswer) controls.holdCallbacks(true);
        typeAndSend(*overlay, "能听到吗");
        // In the held case, the send must go ahead before the mute answer comes back.
        if (c.holdTheAnswer) {
            // The send went ahead without waiting: input cleared and still focused.
            runUntilIdle();
            EXPECT_EQ(overlay->textField()->text(), "");
            EXPECT_TRUE(overlay->textField()->isFirstResponder());
            EXPECT_TRUE(WidgetFinder::toastTexts(overlay).empty());
            // The send's result first, the mute answer last.
            const auto names = controls.pendingNames();
            ASSERT_EQ(names.size(), 2u);
            // `rfind(prefix, 0) == 0` tests whether the name starts with the mute query's name.
            // This finds which of the two pending callbacks is the mute answer.
            const std::size_t answer = names[0].rfind("getGroupSelfInfo", 0) == 0 ? 0 : 1;
            // The send's result is released first and handled. The mute answer, then the only
            // callback left at index 0, comes last, so the toast must still follow a late answer.
            controls.release(1 - answer);
            runUntilIdle();
            controls.release(0);
            controls.holdCallbacks(false);
        }
        runUntilIdle();
        EXPECT_EQ(sentLines().size(), 1u) << "the line is handed to the service either way";
        EXPECT_EQ(WidgetFinder::toastTexts(overlay),
                  c.muted ? std::vector<std::string>{RoomLineSender::kMutedToast} : std::vector<std::string>{});
        // A muted sender loses the focus and the hidden input. Anyone else keeps typing.
        EXPECT_EQ(overlay->textField()->isFirstResponder(), !c.muted);
        EXPECT_EQ(overlay->textField()->isHidden(), c.muted);
        // The service refuses a muted sender's line: no own row.
        EXPECT_EQ(overlay->messages().size(), c.muted ? 0u : 1u);
        // The silence is reset and the room left, so the next case starts unmuted with a new
        // overlay.
        imService().setSilenceUntil(kGroup, roomtest::kViewerIm, 0);
        leaveRoom();
    }
}

// --- received lines -------------------------------------------------------------------------------

TEST_F(RoomLinesTest, AReceivedChatTextIsCutTo100UnitsWithoutSplittingACharacter) {
    auto overlay = quietOverlay();
    ASSERT_TRUE(overlay);
    const std::string emoji = "\xF0\x9F\x98\x80";
    struct Case {
        std::string text;
        std::string shown;
    };
    // In the third case, units 1 to 99 are the 99 characters and the emoji would take units 100
    // and 101. Cutting at 100 would split it, so it is dropped whole and 99 units remain. In the
    // fourth case, 98 + 2 = 100 units, so the emoji stays and only the "b" goes.
    const Case cases[] = {
        {repeated("a", 100), repeated("a", 100)},
        {repeated("a", 130), repeated("a", 100)},
        // The 100th unit is the first half of the emoji: the emoji goes whole.
        {repeated("好", 99) + emoji + "b", repeated("好", 99)},
        {repeated("好", 98) + emoji + "b", repeated("好", 98) + emoji},
    };
    for (const auto& c : cases) {
        // Every case adds a new row, so `back()` is always the row of the current case.
        injectLine(roomtest::chatLine(roomtest::kHostId, c.text));
        ASSERT_FALSE(overlay->messages().empty());
        EXPECT_EQ(overlay->messages().back().content, c.shown);
        EXPECT_LE(foundation::Utf16::length(*overlay->messages().back().content), 100u);
    }
}

// --- rows and cells -------------------------------------------------------------------------------

TEST_F(RoomLinesTest, AChatRowIsSizedOnceAndItsBubbleLaidOutByIt) {
    auto overlay = quietOverlay();
    ASSERT_TRUE(overlay);
    const double width = ui::Screen::main().size().width;
    // The text area is the screen width less 88 points. For example, on a 375-point screen it is
    // 287 points wide and the bubble cap is 325.
    const double textWidth = width - 88;
    // The height of one line of 12-point system text at that width. It serves as the unit for the
    // text heights below.
    const double oneLine = shell::ToolMethod::getHeightWithText("好", textWidth, ui::Font::systemFont(12));
    struct Case {
        const char* label;
        std::string text;
        int minLines;
        bool capped;  // the bubble is as wide as it may be
    };
    const Case cases[] = {
        {"one short line", "晚上好", 1, false},
        {"a wrapping text", repeated("今天的歌真好听", 10), 3, true},
    };
    // Each case adds one row in order, so `row` follows the index of the case's row.
    long row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        injectLine(roomtest::chatLine(roomtest::kHostId, c.text));
        runUntilIdle();
        const auto& message = overlay->messages().back();
        // The row's height is 30 points more than its text. For a one-line text the text must be
        // exactly one line high. For wrapping texts the expected value is the value itself, so
        // only the lower bound below constrains them.
        EXPECT_NEAR(message.cellHeight - 30, c.minLines == 1 ? oneLine : message.cellHeight - 30, 0.01);
        EXPECT_GE(message.cellHeight - 30, c.minLines * oneLine - 0.01);
        auto rowHeight = overlay->heightForRowAtIndexPath(*overlay->tableView(), {0, row});
        ASSERT_TRUE(rowHeight);
        // The table row is 10 points taller than the bubble, which sits 5 points from the top.
        EXPECT_DOUBLE_EQ(*rowHeight, message.cellHeight + 10);

        auto cell = cellAt<LiveMessageCell>(*overlay, row);
        ASSERT_TRUE(cell);
        const auto bubble = cell->contentsView()->frame();
        EXPECT_DOUBLE_EQ(bubble.origin.x, 10);
        EXPECT_DOUBLE_EQ(bubble.origin.y, 5);
        EXPECT_DOUBLE_EQ(bubble.size.height, message.cellHeight);
        // A bubble as wide as its content unless that passes the screen width less 50, where it is
        // capped.
        EXPECT_DOUBLE_EQ(bubble.size.width, c.capped ? width - 50 : message.cellContentWidth);
        EXPECT_EQ(cell->avatarImageView()->frame(), (ui::Rect{5, 5, 33, 33}));
        const auto level = cell->levelLabel()->frame();
        EXPECT_EQ(level.origin, (ui::Point{43, 3}));
        EXPECT_DOUBLE_EQ(level.size.height, 15);
        EXPECT_EQ(cell->levelLabel()->text(), "Lv.3");
        const auto name = cell->nameLabel()->frame();
        EXPECT_DOUBLE_EQ(name.origin.x, level.origin.x + level.size.width + 5);
        // The name runs from the end of the level badge plus 5 points to the content width, so a
        // wider badge leaves a narrower name.
        EXPECT_DOUBLE_EQ(name.size.width, message.cellContentWidth - name.origin.x);
        const auto text = cell->contentLabel()->frame();
        EXPECT_EQ(text.origin, (ui::Point{43, 23}));
        EXPECT_DOUBLE_EQ(text.size.width, textWidth);
        // The content label's height is the row height less 30, the same amount taken off when the
        // row was sized.
        EXPECT_DOUBLE_EQ(text.size.height, message.cellHeight - 30);
        EXPECT_EQ(cell->contentLabel()->text(), c.text);
        ++row;
    }
    // The long text's bubble would be wider than the screen allows.
    EXPECT_GT(overlay->messages().back().cellContentWidth, width - 50);
}

TEST_F(RoomLinesTest, LikeSystemAndGiftRowsAreOneLineWithTheBadgeOnlyForGifts) {
    auto overlay = quietOverlay();
    ASSERT_TRUE(overlay);
    // A like from the host with level 12, then a system text, then a gift notice of kind "6" with
    // level 9. This gives three rows in this order.
    injectLine(roomtest::roomLine(roomtest::kHostId, "", shell::UserBaseInfo::kRoomLineLike, "晚风小夜曲", 12));
    injectSystemText("直播间禁止发布广告");
    injectNotice("6", {{"roomId", "30001"}, {"userId", "20009"}, {"name", "土豪"}, {"level", 9},
                       {"giftUrl", "http://127.0.0.1/images/gift-rose.png"}});
    runUntilIdle();
    ASSERT_EQ(overlay->messages().size(), 3u);
    struct Case {
        const char* label;
        std::string name;
        std::string text;
        bool badge;
    };
    const Case cases[] = {
        {"like", "晚风小夜曲", ":为主播点赞", false},
        {"system", "系统消息", ":直播间禁止发布广告", false},
        {"gift", "土豪", ":送了一个", true},
    };
    for (long row = 0; row < 3; ++row) {
        const auto& c = cases[row];
        SCOPED_TRACE(c.label);
        // These rows are a fixed 20 points high and never measured, which is why their
        // `cellHeight` stays 0.
        EXPECT_EQ(overlay->heightForRowAtIndexPath(*overlay->tableView(), {0, row}), 20.0);
        EXPECT_EQ(overlay->messages()[static_cast<std::size_t>(row)].cellHeight, 0);
        auto cell = cellAt<NotificationCell>(*overlay, row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->nameLabel()->text(), c.name);
        EXPECT_EQ(cell->giftLabel()->text(), c.text);
        EXPECT_EQ(cell->giftImageView()->isHidden(), !c.badge);
        // The badge width is held by a layout constraint. It is set to the text width plus 3 for
        // gifts and to 0 otherwise, which takes up no room.
        const double badge = cell->levelWidth()->constant();
        if (c.badge) {
            EXPECT_EQ(cell->levelLabel()->text(), "Lv.9");
            EXPECT_DOUBLE_EQ(badge, shell::ToolMethod::getLabelWidthWithString("Lv.9", 11) + 3);
            // The name must start after the badge's full width. The 0.01 absorbs rounding.
            EXPECT_GT(cell->nameLabel()->frame().origin.x, cell->levelLabel()->frame().origin.x + badge - 0.01);
        } else {
            EXPECT_EQ(badge, 0);
        }
    }
}

TEST_F(RoomLinesTest, TappingARowOpensItsAuthorsCardButNeverOnesOwn) {
    auto overlay = quietOverlay();
    ASSERT_TRUE(overlay);
    injectLine(roomtest::chatLine(roomtest::kHostId, "欢迎"));
    injectNotice("6", {{"roomId", "30001"}, {"userId", "20009"}, {"name", "土豪"}, {"level", 9}});
    // The three rows are the host's chat, the gift notice and the viewer's own chat, in that
    // order.
    typeAndSend(*overlay, "谢谢");
    runUntilIdle();
    ASSERT_EQ(overlay->messages().size(), 3u);
    // Typing left the input in editing mode, so editing is ended before the rows are tapped.
    overlay->textField()->endEditing(true);

    struct Case {
        const char* label;
        long row;
        std::optional<std::string> target;
    };
    const Case cases[] = {
        {"another viewer's chat row, by its avatar", 0, roomtest::kHostId},
        {"a gift row, by its name", 1, "20009"},
        {"the own chat row", 2, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        server.clearRequests();
        std::shared_ptr<ui::View> target;
        // Only one of the two casts succeeds for a row. A chat row is tapped on its avatar and a
        // notification row on its name.
        if (auto chat = cellAt<LiveMessageCell>(*overlay, c.row)) target = chat->avatarImageView();
        if (auto line = cellAt<NotificationCell>(*overlay, c.row)) target = line->nameLabel();
        ASSERT_TRUE(target);
        ASSERT_TRUE(TouchDriver::tap(target));
        if (c.target) {
            // Only a tap that opens a card sends a request. Waiting for a reply to the own row's
            // tap would never end.
            ASSERT_TRUE(awaitReplies(1));
        }
        runUntilIdle();
        const auto asked = requestsTo("/confined/getSimpleUserData");
        ASSERT_EQ(asked.size(), c.target ? 1u : 0u);
        if (c.target) {
            EXPECT_EQ(nlohmann::json::parse(asked[0].body)["targetId"], *c.target);
        }
        // Any opened card is closed, so it does not cover the row the next case taps.
        if (auto card = overlay->personAlert()) card->hidden();
    }
}

// --- banners --------------------------------------------------------------------------------------

TEST_F(RoomLinesTest, TwoEntersASecondApartOverlapAndEachEndsOnItsOwnClock) {
    auto overlay = quietOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(directSubviews<BarrageView>(*overlay).empty()) << "the own banner has run out and gone";

    // The first enter comes from the host at time 0, and the second from another viewer with its
    // own IM identity one second later.
    injectLine(roomtest::roomLine(roomtest::kHostId, TovuLiveAnchorView::kEnterText, 3, "阿杰", 7));
    advance(1);
    injectLine(roomtest::roomLine("40001", TovuLiveAnchorView::kEnterText, 3, "小雨", 2), "quenvox_40001");
    EXPECT_EQ(bannerTexts(*overlay), (std::vector<std::string>{"阿杰进入了直播间", "小雨进入了直播间"}));
    EXPECT_TRUE(overlay->messages().empty()) << "an enter line adds no row";

    const auto banners = directSubviews<BarrageView>(*overlay);
    const double listTop = overlay->tableView()->frame().origin.y;
    for (const auto& banner : banners) {
        // Each banner spans the screen width in a 25-point strip that ends at the top of the chat
        // list.
        EXPECT_EQ(banner->frame(), (ui::Rect{0, listTop - 25, ui::Screen::main().size().width, 25}));
    }
    EXPECT_EQ(banners[0]->levelLabel()->text(), "Lv.7");

    // The first banner arrived 3.4 s ago and the second 2.4 s ago, so both still show.
    advance(2.4);  // 3.4 s after the first
    EXPECT_EQ(bannerTexts(*overlay).size(), 2u);
    advance(0.2);  // the first's fade-out has ended
    // By 3.6 s the first has finished while the second, only 2.6 s old, stays. Each banner runs on
    // its own arrival time, not on a shared one.
    EXPECT_EQ(bannerTexts(*overlay), std::vector<std::string>{"小雨进入了直播间"});
    advance(0.8);
    EXPECT_EQ(bannerTexts(*overlay).size(), 1u);
    advance(0.2);  // one second after the first
    // The second now ends after its own 3.6 s, between 3.4 and 3.6 s after it arrived.
    EXPECT_TRUE(bannerTexts(*overlay).empty());
}

TEST_F(RoomLinesTest, ABannersTapOpensTheEnteringUsersCardExceptOnesOwn) {
    // The plain overlay is used so that the own enter banner is still showing after 0.2 s.
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    advance(0.2);
    auto own = directSubviews<BarrageView>(*overlay);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0]->contentLabel()->text(), std::string(roomtest::kViewerName) + "进入了直播间");
    EXPECT_EQ(own[0]->levelLabel()->text(), "Lv.5");
    // A banner takes taps while it shows (its fade-in); the own one opens nothing.
    advance(BarrageView::kFadeInDuration + BarrageView::kFadeOutDuration);
    overlay->showBarrageView("5", roomtest::kViewerName, std::string(roomtest::kViewerId));
    advance(0.2);
    own = directSubviews<BarrageView>(*overlay);
    ASSERT_EQ(own.size(), 1u);
    server.clearRequests();
    ASSERT_TRUE(TouchDriver::tap(own[0]->contentLabel()));
    runUntilIdle();
    // Tapping the own banner asks the server for nothing.
    EXPECT_TRUE(requestsTo("/confined/getSimpleUserData").empty());

    injectLine(roomtest::roomLine(roomtest::kHostId, TovuLiveAnchorView::kEnterText, 3, "阿杰", 7));
    advance(0.2);
    auto banners = directSubviews<BarrageView>(*overlay);
    // The own banner comes first and the host's second, so index 1 is the host's.
    ASSERT_EQ(banners.size(), 2u);
    ASSERT_TRUE(TouchDriver::tap(banners[1]->contentLabel()));
    ASSERT_TRUE(awaitReplies(1));
    runUntilIdle();
    const auto asked = requestsTo("/confined/getSimpleUserData");
    ASSERT_EQ(asked.size(), 1u);
    // The card request names the entering user, taken from the enter line.
    EXPECT_EQ(nlohmann::json::parse(asked[0].body)["targetId"], roomtest::kHostId);
}

TEST_F(RoomLinesTest, ElevenQuickEntersKeepTheNewestTen) {
    auto overlay = quietOverlay();
    ASSERT_TRUE(overlay);
    // Eleven enters from viewers numbered 0 to 10 arrive in one delivery.
    injectInOneDelivery(11, TovuLiveAnchorView::kEnterText, shell::UserBaseInfo::kRoomLineEnter, "访客");
    const auto texts = bannerTexts(*overlay);
    // Only `kMaxBanners` stay. The oldest, viewer 0, is removed, so the banners run from viewer 1
    // to viewer 10.
    ASSERT_EQ(texts.size(), RoomLineEffects::kMaxBanners);
    EXPECT_EQ(texts.front(), "访客1进入了直播间");
    EXPECT_EQ(texts.back(), "访客10进入了直播间");
    // The removed banner's fades end without bringing it back; the rest go on time.
    advance(BarrageView::kFadeInDuration + BarrageView::kFadeOutDuration + 0.1);
    EXPECT_TRUE(bannerTexts(*overlay).empty());
}

// --- hearts ---------------------------------------------------------------------------------------

TEST_F(RoomLinesTest, HeartsFlyNearTheRightEdgeInRandomSizes) {
    auto overlay = quietOverlay();
    ASSERT_TRUE(overlay);
    const ui::Size screen = ui::Screen::main().size();
    // Forty hearts give enough samples to see spread in size and position.
    for (int i = 0; i < 40; ++i) overlay->showHeart();
    const auto hearts = directSubviews<widgets::RZHeartFlyView>(*overlay);
    ASSERT_EQ(hearts.size(), 40u);
    std::vector<double> sides;
    std::vector<double> xs;
    for (const auto& heart : hearts) {
        const auto size = heart->bounds().size;
        // Each heart is a square with a whole-point side from 20 to 29. Its center lies between
        // 100 and 26 points from the right edge.
        EXPECT_EQ(size.width, size.height);
        EXPECT_GE(size.width, 20);
        EXPECT_LE(size.width, 29);
        EXPECT_EQ(size.width, static_cast<int>(size.width)) << "whole points";
        EXPECT_GE(heart->center().x, screen.width - 100);
        EXPECT_LE(heart->center().x, screen.width - 26);
        sides.push_back(size.width);
        xs.push_back(heart->center().x);
    }
    std::sort(sides.begin(), sides.end());
    std::sort(xs.begin(), xs.end());
    // After sorting, `unique` packs the distinct values to the front, so the difference counts
    // them. More than three sizes and ten positions show the values vary.
    EXPECT_GT(std::unique(sides.begin(), sides.end()) - sides.begin(), 3);
    EXPECT_GT(std::unique(xs.begin(), xs.end()) - xs.begin(), 10);
    // They remove themselves at the end of their flight.
    advance(15);
    EXPECT_TRUE(directSubviews<widgets::RZHeartFlyView>(*overlay).empty());
}

// The chat list is brought up to the rows by dropping those that left the front and adding the
// new ones, not by asking every row again: through the cap and past it, in deliveries of one and
// of hundreds (more than the cap in one frame reloads it whole), the list holds the rows in
// order with their own heights, and the bottom shows the newest.
TEST_F(RoomLinesTest, TheChatListFollowsItsRowsPastTheCapAskingOnlyTheNewRows) {
    auto overlay = quietOverlay();
    ASSERT_TRUE(overlay);
    const auto& table = overlay->tableView();
    int sent = 0;
    // `count` chat lines of growing length (so rows differ in height), mixed with likes.
    auto deliver = [&](int count) {
        std::vector<im::LocalImService::GroupLine> lines;
        for (int i = 0; i < count; ++i, ++sent) {
            // Ids cycle through 42000 to 42049, and every seventh line (`sent % 7 == 0`) is a
            // like. Chat texts repeat one character 1 to 60 times and end in the running number.
            // For example, `sent` 8 gives id 42008 with nine characters and "8".
            const std::string id = std::to_string(42000 + sent % 50);
            const bool like = sent % 7 == 0;
            auto line = roomtest::roomLine(id, like ? TovuLiveAnchorView::kLikeText : repeated("聊", 1 + sent % 60) + std::to_string(sent),
                                           like ? shell::UserBaseInfo::kRoomLineLike : shell::UserBaseInfo::kRoomLineChat,
                                           "观众" + std::to_string(sent));
            lines.push_back({"quenvox_" + id, {im::TextElem::make(foundation::ModelMapper::toJsonText(line))}});
        }
        imService().injectGroupMessages(kGroup, lines);
        runUntilIdle();
        // One reload interval lets the batched reload fire, and the extra second lets the scroll
        // to the bottom finish before layout.
        advance(TovuLiveAnchorView::kChatReloadInterval);
        advance(1);  // the scroll to the bottom ends
        table->layoutIfNeeded();
    };
    auto expectInStep = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto& rows = overlay->messages();
        // The table's row count must match the overlay's rows exactly.
        ASSERT_EQ(table->numberOfRowsInSection(0), static_cast<long>(rows.size()));
        // Rows must follow one another without gaps, each with the height the overlay gives for
        // it. A stale height would shift every row below it.
        double y = table->rectForRow({0, 0}).origin.y;
        for (long r = 0; r < static_cast<long>(rows.size()); ++r) {
            const auto rect = table->rectForRow({0, r});
            ASSERT_DOUBLE_EQ(rect.origin.y, y) << "row " << r;
            ASSERT_DOUBLE_EQ(rect.size.height, *overlay->heightForRowAtIndexPath(*table, {0, r})) << "row " << r;
            y += rect.size.height;
        }
        const auto visible = table->indexPathsForVisibleRows();
        ASSERT_FALSE(visible.empty());
        // The newest row must be the last one visible.
        EXPECT_EQ(visible.back().row, static_cast<long>(rows.size()) - 1);
        for (const auto& path : visible) {
            auto cell = std::dynamic_pointer_cast<LiveMessageCell>(table->cellForRowAtIndexPath(path));
            // Visible chat cells must show their own row's text. Like rows use the other cell type
            // and are skipped.
            if (cell) { EXPECT_EQ(cell->contentLabel()->text(), rows[static_cast<std::size_t>(path.row)].content.value_or("")); }
        }
    };

    deliver(1);
    expectInStep("the first row");
    struct Step {
        const char* what;
        int lines;
        bool wholeReload;  // every row asked again
    };
    const Step steps[] = {
        {"one more", 1, false},
        {"up to the cap", static_cast<int>(TovuLiveAnchorView::kMaxRows) - 2, false},
        {"one past the cap", 1, false},
        {"twenty past it", 20, false},
        {"more than the cap in one frame", static_cast<int>(TovuLiveAnchorView::kMaxRows) + 30, true},
        {"one at a time again", 1, false},
    };
    for (const auto& step : steps) {
        // The height request counter is read before each step, so the difference counts only that
        // step's requests.
        const long asked = table->heightRequests();
        deliver(step.lines);
        expectInStep(step.what);
        // An incremental update asks only for the new rows' heights. A whole reload asks for every
        // row.
        const long expected = step.wholeReload ? static_cast<long>(overlay->messages().size()) : step.lines;
        EXPECT_EQ(table->heightRequests() - asked, expected) << step.what;
    }
    // At the cap, lines held back while someone else reloads the list whole: the next update
    // starts from what that reload gave it.
    for (int delivery = 0; delivery < 2; ++delivery) {
        // The first reloads the list on the next turn (after a quiet spell); the second waits for
        // the frame's end.
        std::vector<im::LocalImService::GroupLine> lines;
        // Three more chats, with no time passed, go to a list that is already full.
        for (int i = 0; i < 3; ++i, ++sent) {
            auto line = roomtest::roomLine("42001", repeated("聊", 1 + sent % 60) + std::to_string(sent),
                                           shell::UserBaseInfo::kRoomLineChat, "观众");
            lines.push_back({"quenvox_42001", {im::TextElem::make(foundation::ModelMapper::toJsonText(line))}});
        }
        imService().injectGroupMessages(kGroup, lines);
        runUntilIdle();
    }
    // A reload made outside the overlay, while its own update is still pending. The next update
    // must start from what this reload showed.
    table->reloadData();
    advance(TovuLiveAnchorView::kChatReloadInterval);
    advance(1);
    table->layoutIfNeeded();
    expectInStep("after a reload of someone else's");
    EXPECT_EQ(overlay->messages().size(), TovuLiveAnchorView::kMaxRows);
    // The newest row is the last line sent. Its text is rebuilt from `sent - 1` with the same
    // formula the lines were made with.
    EXPECT_EQ(overlay->messages().back().content, repeated("聊", 1 + (sent - 1) % 60) + std::to_string(sent - 1));
}

// The chat list's rows as the overlay gives them, with the rows whose cells it was asked for.
class RecordingChatRows : public ui::TableViewDataSource {
public:
    // Held weakly, so the recorder does not keep the overlay alive. Once the overlay is gone it
    // reports no rows and hands out blank cells.
    explicit RecordingChatRows(std::weak_ptr<TovuLiveAnchorView> overlay) : overlay_(std::move(overlay)) {}
    std::vector<long> built;  // rows of section 0, the list's only one
    long numberOfRowsInSection(ui::TableView& table, long section) override {
        auto overlay = overlay_.lock();
        return overlay ? overlay->numberOfRowsInSection(table, section) : 0;
    }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        // Every cell request is recorded, even when the overlay is gone.
        built.push_back(path.row);
        auto overlay = overlay_.lock();
        return overlay ? overlay->cellForRowAtIndexPath(table, path) : ui::TableViewCell::make();
    }

private:
    std::weak_ptr<TovuLiveAnchorView> overlay_;
};

// A new line costs the chat list its own row's cell only: below the cap and at it (where the
// front row leaves in the same update), the rows on screen keep their cells, content and all,
// and the list asks for no other row, while the bottom scrolls up to show the new line.
TEST_F(RoomLinesTest, ANewLineAsksOnlyForItsOwnCellWhileTheRowsOnScreenKeepTheirs) {
    auto overlay = quietOverlay();
    ASSERT_TRUE(overlay);
    const auto& table = overlay->tableView();
    auto recorder = std::make_shared<RecordingChatRows>(overlay);
    // The recorder takes the overlay's place as data source, so every cell the table asks for
    // passes through it.
    table->setDataSource(recorder);
    auto settle = [&] {
        advance(TovuLiveAnchorView::kChatReloadInterval);
        advance(1);  // the scroll to the bottom ends
        table->layoutIfNeeded();
    };
    struct Step {
        const char* what;
        int filled;  // lines delivered before the new one
    };
    // The second step starts with the first step's 41 rows and adds `kMaxRows` lines, so the list
    // is full before its new line.
    for (const Step& step : {Step{"below the cap", 40}, Step{"at the cap", static_cast<int>(TovuLiveAnchorView::kMaxRows)}}) {
        SCOPED_TRACE(step.what);
        injectInOneDelivery(step.filled, "早上好", shell::UserBaseInfo::kRoomLineChat, "观众");
        settle();
        const long rowsBefore = table->numberOfRowsInSection(0);
        std::map<long, std::shared_ptr<ui::TableViewCell>> before;
        // The cells on screen before the new line are kept so they can be compared afterwards.
        for (const auto& path : table->indexPathsForVisibleRows()) before[path.row] = table->cellForRowAtIndexPath(path);
        ASSERT_GE(before.size(), 3u);

        recorder->built.clear();
        injectInOneDelivery(1, "新的一行", shell::UserBaseInfo::kRoomLineChat, "新人");
        settle();
        const long rowsAfter = table->numberOfRowsInSection(0);
        EXPECT_EQ(rowsAfter, std::min<long>(rowsBefore + 1, static_cast<long>(TovuLiveAnchorView::kMaxRows)));
        // 0 below the cap. At the cap it is 1, because the front row leaves, so row r afterwards
        // was row r + 1 before. For example, 40 rows become 41, and a full list stays at
        // `kMaxRows`.
        const long dropped = rowsBefore + 1 - rowsAfter;
        // The only cell requested is the new last row's.
        EXPECT_EQ(recorder->built, std::vector<long>{rowsAfter - 1});
        const auto visible = table->indexPathsForVisibleRows();
        ASSERT_FALSE(visible.empty());
        EXPECT_EQ(visible.back().row, rowsAfter - 1);
        auto newest = std::dynamic_pointer_cast<LiveMessageCell>(table->cellForRowAtIndexPath(visible.back()));
        ASSERT_TRUE(newest);
        EXPECT_EQ(newest->contentLabel()->text(), "新的一行");
        for (const auto& path : visible) {
            if (path.row == rowsAfter - 1) continue;
            auto was = before.find(path.row + dropped);
            ASSERT_NE(was, before.end()) << "row " << path.row << " was on screen before";
            // Every other visible row shows the same cell object it had before, moved down by the
            // dropped count.
            EXPECT_EQ(table->cellForRowAtIndexPath(path), was->second) << "row " << path.row;
        }
    }
}

TEST_F(RoomLinesTest, SixtyLikeLinesInOneTurnFlyFiftyHeartsAndAddEveryRow) {
    auto overlay = quietOverlay();
    ASSERT_TRUE(overlay);
    // Sixty like lines from sixty viewers arrive in one delivery.
    injectInOneDelivery(60, TovuLiveAnchorView::kLikeText, shell::UserBaseInfo::kRoomLineLike, "粉丝");
    // Hearts are capped at `kMaxHearts` for the delivery, while every line still adds its row.
    EXPECT_EQ(directSubviews<widgets::RZHeartFlyView>(*overlay).size(), RoomLineEffects::kMaxHearts);
    EXPECT_EQ(overlay->messages().size(), 60u);
}

}  // namespace
