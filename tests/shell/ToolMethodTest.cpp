/*
 * Checks the shell's static helpers, one behaviour per test. These cover text measuring (bold
 * single-line widths, wrapped heights), adding a line layer, removing direct subviews by class or
 * by class name, and two-styled attributed text. They also cover masked bank card numbers, a
 * device name read from a setting, button title widths, a navigation title label, the nearest
 * controller above a view, and format checks for ID numbers, amounts and nicknames. A second
 * fixture runs the upload-token fetch through the shared client against a loopback server and
 * checks which token ends up stored.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Settings.h"
#include "foundation/UserDefaults.h"
#include "shell/ToolMethod.h"
#include "support/FixtureServer.h"
#include "support/MainLoopFixture.h"
#include "support/TempDir.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/ShapeLayer.h"
#include "ui/TextMeasurer.h"
#include "ui/ViewController.h"

namespace {

using shell::ToolMethod;

// A label subclass that declares its class name, and one that does not.
class BadgeLabel : public ui::Label {
    // The macro gives this subclass its own declared class name and parent, which is what lets
    // name-based kind-of checks treat it as a "Label".
    QV_VIEW_CLASS(BadgeLabel, ui::Label)
};
// Without the macro this subclass is still removed by the template removal, which goes by C++
// type.
class PlainSubLabel : public ui::Label {};

class ToolMethodTest : public MainLoopTest {};

TEST_F(ToolMethodTest, LabelWidthUsesTheBoldSystemFontOnOneLine) {
    const std::string text = "abc";
    // Weight 5.0 is past the top of the scale: the bold face, whose every advance is 1/24 em
    // wider than the regular one.
    const double regular = ui::TextMeasurer::width(text, ui::Font::systemFont(20));
    // Worked example: "abc" has three characters at size 20, each 20/24 wider than regular, so the
    // bold width is the regular width plus 2.5.
    EXPECT_DOUBLE_EQ(ToolMethod::getLabelWidthWithString(text, 20), regular + 3 * 20.0 / 24);
    // Leaving out the size measures at 14.
    EXPECT_DOUBLE_EQ(ToolMethod::getLabelWidthWithString(text),
                     ToolMethod::getLabelWidthWithString(text, 14));
    EXPECT_GT(ToolMethod::getLabelWidthWithString(text, 28),
              ToolMethod::getLabelWidthWithString(text, 14));
    // Only hard breaks start new lines: the widest line counts.
    EXPECT_DOUBLE_EQ(ToolMethod::getLabelWidthWithString("ab\nabcd"),
                     ToolMethod::getLabelWidthWithString("abcd"));
    // Empty text measures 0 rather than some minimum width.
    EXPECT_DOUBLE_EQ(ToolMethod::getLabelWidthWithString(""), 0);
}

TEST_F(ToolMethodTest, HeightWrapsToTheWidthAndCountsTheFontsLeading) {
    const ui::Font font = ui::Font::systemFont(15);
    // One line's height is the font's line height plus its leading, and each wrapped line adds one
    // such height.
    const double line = font.lineHeight() + font.leading();
    const double word = ui::TextMeasurer::width("aaaa", font);
    EXPECT_DOUBLE_EQ(ToolMethod::getHeightWithText("aaaa", 1000, font), line);
    // Two words that only fit one per line, then three.
    EXPECT_DOUBLE_EQ(ToolMethod::getHeightWithText("aaaa aaaa", word + 1, font), 2 * line);
    EXPECT_DOUBLE_EQ(ToolMethod::getHeightWithText("aaaa aaaa aaaa", word + 1, font), 3 * line);
    // Empty text has no lines, so its height is 0, not one line's height.
    EXPECT_DOUBLE_EQ(ToolMethod::getHeightWithText("", 100, font), 0);
}

TEST_F(ToolMethodTest, LineIsAOnePointStrokeAlongTheTopOfTheFrame) {
    auto view = ui::View::make({{0, 0}, {320, 100}});
    // A 290 x 1 frame centred on y 50; the stroke is drawn in the layer's own coordinates along
    // its top edge, from (0,0) to (290,0).
    const ui::Rect frame{{15, 49.5}, {290, 1}};
    auto line = ToolMethod::drawLineWithFrame(frame, view, ui::Color::red());
    ASSERT_NE(line, nullptr);
    // The returned layer is the one added, as the view layer's only sublayer.
    ASSERT_EQ(view->layer()->sublayers().size(), 1u);
    EXPECT_EQ(view->layer()->sublayers()[0], line);
    EXPECT_EQ(line->frame(), frame);
    ASSERT_TRUE(line->path().has_value());
    ui::Path expected;
    expected.moveTo({0, 0});
    expected.lineTo({290, 0});
    EXPECT_EQ(*line->path(), expected);
    EXPECT_EQ(line->strokeColor(), ui::Color::red());
    EXPECT_DOUBLE_EQ(line->lineWidth(), 1);
    // Nothing removes an earlier line: a second call adds a second layer.
    ToolMethod::drawLineWithFrame(frame, view, ui::Color::red());
    EXPECT_EQ(view->layer()->sublayers().size(), 2u);
    // A null view yields a null layer.
    EXPECT_EQ(ToolMethod::drawLineWithFrame(frame, nullptr, ui::Color::red()), nullptr);
}

TEST_F(ToolMethodTest, RemovesDirectSubviewsOfAClassAndItsSubclasses) {
    // Each case builds a fresh tree because removal changes it. The root has six direct subviews:
    // a Label, a BadgeLabel, a PlainSubLabel, a Button, an ImageView and a container holding a
    // nested Label.
    auto makeTree = [] {
        auto root = ui::View::make();
        root->addSubview(ui::Label::make());
        root->addSubview(foundation::Object::create<BadgeLabel>());
        root->addSubview(foundation::Object::create<PlainSubLabel>());
        root->addSubview(ui::Button::make());  // a button holds a label of its own
        root->addSubview(ui::ImageView::make());
        auto container = ui::View::make();
        container->addSubview(ui::Label::make());  // not a direct subview
        root->addSubview(container);
        return std::make_pair(root, container);
    };
    auto names = [](const std::shared_ptr<ui::View>& v) {
        std::vector<std::string> out;
        for (const auto& s : v->subviews()) out.push_back(s->className());
        return out;
    };

    {
        auto [root, container] = makeTree();
        ToolMethod::removeSubViewWithView<ui::Label>(root);
        // All three labels go, subclasses included. The button stays even though it holds a label,
        // because that label is not a direct subview of root. The container also stays, with its
        // nested label kept.
        EXPECT_EQ(names(root), (std::vector<std::string>{"Button", "ImageView", "View"}));
        EXPECT_EQ(container->subviews().size(), 1u);
    }
    {
        auto [root, container] = makeTree();
        ToolMethod::removeSubViewWithView<BadgeLabel>(root);
        // Removing by BadgeLabel takes just that one of the six, leaving 5; the base Label and
        // PlainSubLabel are not BadgeLabels.
        EXPECT_EQ(names(root).size(), 5u);
    }
    {
        // By name: subclasses that declare their name answer to "Label" too.
        auto [root, container] = makeTree();
        ToolMethod::removeSubViewWithView(root, "Label");
        for (const auto& s : root->subviews()) {
            EXPECT_FALSE(s->isKindOfClassNamed("Label")) << s->className();
        }
        EXPECT_EQ(container->subviews().size(), 1u);
        // Every view answers to "View", so naming it empties root completely.
        ToolMethod::removeSubViewWithView(root, "View");
        EXPECT_TRUE(root->subviews().empty());
    }
    // A null root is accepted and nothing happens.
    ToolMethod::removeSubViewWithView<ui::Label>(nullptr);  // nothing to do, no crash
}

TEST_F(ToolMethodTest, AttributedTextStylesFromTheLeftPartToTheEnd) {
    ui::TextAttributes left;
    left.color = ui::Color::red();
    left.font = ui::Font::boldSystemFont(16);
    ui::TextAttributes right;
    right.color = ui::Color::gray();

    // Expected runs are listed as ({start, length}, attributes) in UTF-16 units.
    struct Case {
        std::string text;
        std::string leftPart;
        std::vector<ui::AttributedString::Run> runs;
    };
    // Worked example: "余额：100元" is 7 units and "100" is first found at 3. Units 0 to 3 take the
    // right style, and the left style runs from the match to the text's end (4 units), not just
    // over the match.
    const std::vector<Case> cases = {
        {"余额：100元", "100", {{{0, 3}, right}, {{3, 4}, left}}},
        // UTF-16 units: the emoji counts two.
        {"😀余额100", "100", {{{0, 4}, right}, {{4, 3}, left}}},
        // The first occurrence decides.
        {"1 of 10", "1", {{{0, 7}, left}}},
        {"a-b-c", "-", {{{0, 1}, right}, {{1, 4}, left}}},
        // A left part that does not occur, or an empty one: the whole text is the right part.
        {"余额：100元", "200", {{{0, 7}, right}}},
        {"余额", "", {{{0, 2}, right}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.leftPart);
        // The expected runs carry only the two attribute sets, so the fourth argument never shows
        // up in the result.
        const auto styled = ToolMethod::attributedString(c.text, c.leftPart, left, "unused", right);
        EXPECT_EQ(styled.string(), c.text);
        EXPECT_EQ(styled.runs(), c.runs);
    }
}

TEST_F(ToolMethodTest, BankCardShowsOnlyItsLastFourCharacters) {
    struct Case {
        std::string card;
        std::string expected;
    };
    // The result is a fixed "**** **** **** " prefix, one extra star per character beyond 16, then
    // the last four characters, or all of them when fewer. A 19-character card gets 3 extra stars
    // and "0123"; a 12-character card gets none and "3456".
    const std::vector<Case> cases = {
        {"6222021234567890123", "**** **** **** ***0123"},  // 19: three extra stars
        {"62220212345678901", "**** **** **** *8901"},      // 17
        {"6222021234567890", "**** **** **** 7890"},        // 16
        {"622202123456", "**** **** **** 3456"},            // shorter: still the last four
        {"1234", "**** **** **** 1234"},
        {"123", "**** **** **** 123"},  // fewer than four: all of it
        {"", "**** **** **** "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        EXPECT_EQ(ToolMethod::turnBankCardId(c.card), c.expected);
    }
    EXPECT_EQ(ToolMethod::starWithCount(3), "***");
    EXPECT_EQ(ToolMethod::starWithCount(0), "");
    // A negative count gives an empty string, the same as zero.
    EXPECT_EQ(ToolMethod::starWithCount(-2), "");
}

TEST_F(ToolMethodTest, DeviceNameComesFromTheMachineSetting) {
    struct Case {
        std::string machine;
        std::string expected;
    };
    // Machine identifiers map to display names. Unknown identifiers and the empty string come back
    // unchanged, and matching is case-sensitive.
    const std::vector<Case> cases = {
        {"iPhone1,1", "iPhone 2G"},
        {"iPhone3,3", "iPhone 4"},
        {"iPhone5,4", "iPhone 5c"},
        {"iPhone8,4", "iPhone SE"},
        {"iPhone9,1", "iPhone 7 Plus"},
        {"iPod5,1", "iPod Touch 5G"},
        {"iPad2,4", "iPad 2"},
        {"iPad2,5", "iPad Mini 1G"},
        {"iPad4,6", "iPad Mini 2G"},
        {"i386", "iPhone Simulator"},
        {"x86_64", "iPhone Simulator"},
        {"iPhone10,3", "iPhone10,3"},  // unknown: unchanged
        {"iphone8,4", "iphone8,4"},    // case matters
        {"", ""},
    };
    auto& settings = foundation::Settings::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        // The setting is read on every call, so changing it between calls changes the answer.
        settings.set("device.machine", c.machine);
        EXPECT_EQ(ToolMethod::getDeviceInfo(), c.expected);
    }
    // With the setting unset, the answer must equal the mapping of the setting's default value, so
    // the check needs no knowledge of what that default is.
    settings.unset("device.machine");
    EXPECT_EQ(
        ToolMethod::getDeviceInfo(),
        ToolMethod::deviceNameForMachine(foundation::Settings::defaultValue("device.machine")));
}

TEST_F(ToolMethodTest, ButtonTitleWidthSetsTheRegularSystemFont) {
    auto button = ui::Button::make();
    button->setTitle("Follow");
    button->setTitle("Following", ui::ControlState::Selected);
    // The selected-state title is the longer one and the button is selected, which makes measuring
    // the normal title observable.
    button->setSelected(true);
    const float width = ToolMethod::getLblTextWidth(button, 18);
    // Measuring also sets the title label's font as a side effect.
    EXPECT_EQ(button->titleLabel()->font(), ui::Font::systemFont(18));
    // The normal-state title is measured whatever the button's state.
    EXPECT_FLOAT_EQ(
        width, static_cast<float>(ui::TextMeasurer::width("Follow", ui::Font::systemFont(18))));
    // A button with no title measures 0.
    EXPECT_FLOAT_EQ(ToolMethod::getLblTextWidth(ui::Button::make(), 18), 0.0f);
}

TEST_F(ToolMethodTest, NavigationTitleIsASmallBlackLabel) {
    auto screen = ui::ViewController::make();
    ToolMethod::settingNavbarTitle(screen, "标题");
    // The title is installed as the navigation item's title view: a Label with a fixed 40 x 30
    // frame.
    auto label = std::dynamic_pointer_cast<ui::Label>(screen->navigationItem()->titleView());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "标题");
    EXPECT_EQ(label->textColor(), ui::Color::black());
    EXPECT_EQ(label->frame().size, (ui::Size{40, 30}));
}

TEST_F(ToolMethodTest, SuperviewControllerIsTheNearestScreenAboveTheView) {
    auto parent = ui::ViewController::make();
    auto child = ui::ViewController::make();
    parent->addChildViewController(child);
    parent->view()->addSubview(child->view());
    auto card = ui::View::make();
    auto icon = ui::ImageView::make();
    child->view()->addSubview(card);
    card->addSubview(icon);
    auto aside = ui::View::make();
    parent->view()->addSubview(aside);

    // The walk goes icon, card, child's root view, and child is the first controller reached.
    EXPECT_EQ(ToolMethod::getSuperviewController(icon), child);
    EXPECT_EQ(ToolMethod::getSuperviewController(card), child);
    EXPECT_EQ(ToolMethod::getSuperviewController(aside), parent);
    // The walk starts at the superview: a screen's own root view belongs to the screen above.
    EXPECT_EQ(ToolMethod::getSuperviewController(child->view()), parent);
    // The parent's root view has no superview and so no owner above it; a detached view and null
    // give null the same way.
    EXPECT_EQ(ToolMethod::getSuperviewController(parent->view()), nullptr);
    EXPECT_EQ(ToolMethod::getSuperviewController(ui::View::make()), nullptr);
    EXPECT_EQ(ToolMethod::getSuperviewController(nullptr), nullptr);
}

TEST_F(ToolMethodTest, CardNumberAmountAndNicknameChecksKeepTheirSpaces) {
    EXPECT_TRUE(ToolMethod::isidCardNumber("11010519491231002X"));
    // Both an 18-character number ending in X and a 15-digit one pass.
    EXPECT_TRUE(ToolMethod::isidCardNumber("110105491231002"));
    EXPECT_FALSE(ToolMethod::isidCardNumber("110105 19491231002X"));  // spaces count here
    EXPECT_FALSE(ToolMethod::isidCardNumber(""));
    EXPECT_FALSE(ToolMethod::isidCardNumber(std::nullopt));

    // Only positive whole numbers without a leading zero pass; zero, leading zeros, empty text,
    // decimals, spaces and signs are refused.
    for (const char* accepted : {"1", "100", "9999999"})
        EXPECT_TRUE(ToolMethod::isPassMount(accepted));
    for (const char* refused : {"0", "01", "", "1.5", " 1", "-1"}) {
        EXPECT_FALSE(ToolMethod::isPassMount(refused)) << refused;
    }

    // Letters, digits and the Chinese characters shown pass; a space, an underscore or empty text
    // fails.
    EXPECT_TRUE(ToolMethod::checkNickNameText("张三abc9"));
    EXPECT_FALSE(ToolMethod::checkNickNameText("张 三"));
    EXPECT_FALSE(ToolMethod::checkNickNameText("a_b"));
    EXPECT_FALSE(ToolMethod::checkNickNameText(""));
}

// The upload-token fetch through the shared client against a loopback server.
class ToolMethodTokenTest : public MainLoopTest {
protected:
    // The order matters. Defaults are redirected to a temp directory and the app singleton is
    // reset so no earlier token leaks in. Then the host is pointed at the loopback port and the
    // scheme is unset so the client falls back to its default.
    void SetUp() override {
        MainLoopTest::SetUp();
        foundation::UserDefaults::resetStandard(defaultsDir.path());
        shell::QVAPPSingleton::resetForTesting();
        foundation::Settings::shared().set("server.host",
                                           "127.0.0.1:" + std::to_string(server.port()));
        foundation::Settings::shared().unset("server.scheme");
    }
    // Pending operations are cancelled and the loop drained before the settings reset, so a late
    // reply cannot write into the next test's state.
    void TearDown() override {
        api::WebClient::sharedClient().removeAllOperation();
        runUntilIdle();
        foundation::Settings::shared().reset();
        shell::QVAPPSingleton::resetForTesting();
        MainLoopTest::TearDown();
    }

    bool settle() {
        auto& client = api::WebClient::sharedClient();
        // Runs the loop until the shared client has no tasks, for at most 10 seconds, and returns
        // false on timeout. The idle run afterwards lets completion handlers queued by the last
        // task finish before any check.
        const bool ok = loop().runUntil([&] { return client.taskCount() == 0; }, 10.0);
        runUntilIdle();
        return ok;
    }

    static std::optional<std::string> storedToken() {
        return shell::QVAPPSingleton::instance().qiNiuToken();
    }

    static constexpr const char* kTokenPath = "/quenvox-web/confined/getQiniuConf";
    qvtest::TempDir defaultsDir{"tool-method-token"};
    qvtest::FixtureServer server;
};

TEST_F(ToolMethodTokenTest, FetchedTokenIsStoredAndAFailureKeepsTheOldOne) {
    // The preset token is what lets the failure case show it was kept.
    shell::QVAPPSingleton::instance().setQiNiuToken("tok-old");

    // A 500 reply with an empty object still counts as exactly one request, and the stored token
    // stays unchanged.
    server.replyOnce(kTokenPath, qvtest::FixtureServer::Reply::json("{}", 500));
    ToolMethod::getQiNiuToken();
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.requestsFor(kTokenPath).size(), 1u);
    EXPECT_EQ(storedToken(), "tok-old");

    // A successful reply with data.token replaces the stored token.
    server.replyOnce(kTokenPath, qvtest::FixtureServer::Reply::json(
                                     R"({"success":true,"data":{"token":"tok-new"}})"));
    ToolMethod::getQiNiuToken();
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.requestsFor(kTokenPath).size(), 2u);
    EXPECT_EQ(storedToken(), "tok-new");
}

}  // namespace
