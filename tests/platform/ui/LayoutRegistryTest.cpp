/*
 * Tests a layout registry. A named builder callback creates top-level objects, child views,
 * outlets, action bindings and constraints, and load answers the last top-level object cast to the
 * requested type. The fixture registers "RankCell" before each test and clears the shared registry
 * afterwards, so each test starts from that single entry. The tests check that outlets are
 * connected before awakeFromNib, that outlets and action targets are held weakly, that constraint
 * handles re-apply and animate frames, and that named outlets set accessibility identifiers. A
 * last fixture-free test covers bar button items' enabled flag and their weak targets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/LayoutObject.h"
#include "ui/LayoutRegistry.h"
#include "ui/ViewAnimation.h"

using namespace ui;
using qvtest::TouchDriver;

namespace {

// A cell class that a layout builds, with outlets, an action and a build hook.
class RankCell : public View, public LayoutObject {
    QV_VIEW_CLASS(RankCell, View)
public:
    // Registers "follow" by name so that a layout binding with this cell as its target can reach
    // it. Each run adds one to follows.
    explicit RankCell(const Rect& frame) : View(frame) {
        defineAction("follow", [this](Control&) { ++follows; });
    }
    // Records whether nameLabel was already connected and turns it red. The first test reads both
    // back as proof that outlets come before this hook.
    void awakeFromNib() override {
        // Outlets are connected before this runs.
        auto name = outlet<Label>("nameLabel");
        awakeSawOutlet = name != nullptr;
        if (name) name->setTextColor(Color::red());
        ++awakes;
    }
    int follows = 0;
    int awakes = 0;
    bool awakeSawOutlet = false;
};

// The owner a layout is loaded for (a screen).
class Owner : public foundation::Object, public LayoutObject {
public:
    // Registers "close" so that bindings made without an explicit target, which go to the owner,
    // have an action to run.
    Owner() {
        defineAction("close", [this](Control&) { ++closes; });
    }
    int closes = 0;
};

}  // namespace

class LayoutRegistryTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The builder runs on every instantiate and load. b.owner() is non-null only when the load
        // passes an owner, so the owner's "cell" outlet and the second "close" binding exist only
        // in that case.
        LayoutRegistry::shared().add("RankCell", [](LayoutBuilder& b) {
            auto spare = b.topLevel(View::make());  // a first top-level object; the cell is the last
            auto cell = b.topLevel(foundation::Object::create<RankCell>(Rect{0, 0, 375, 60}));
            auto name = b.add(Label::make({10, 10, 200, 20}));
            cell->addSubview(name);
            // With a source object given, b.outlet sets a named outlet on that object, which
            // outlet<T>(name) reads back later.
            b.outlet(cell, "nameLabel", name);
            auto follow = b.add(Button::make(Button::Type::Custom, {300, 15, 60, 30}));
            follow->setTitle("关注");
            cell->addSubview(follow);
            b.outlet(cell, "followButton", follow);
            // Binds the button's TouchUpInside to the cell's "follow" action by name. The owner's
            // "close" binding below is added beside it, so one tap can run both.
            b.action(follow, ControlEvent::TouchUpInside, cell, "follow");
            if (b.owner()) {
                b.outlet("cell", cell);
                b.action(follow, ControlEvent::TouchUpInside, "close");
            }
            // Fixes the width at 60 and keeps the returned handle as an outlet, so a test can
            // change its constant later.
            auto width = b.constraint(LayoutConstraint::make(follow, LayoutAttribute::Width, 60));
            b.outlet(cell, "followWidth", width);
            // Pins the button's trailing edge 15 points inside the cell's. With a cell 375 wide
            // the button's maxX is 360, and at width 60 its minX is 300.
            b.constraint(LayoutConstraint::make(follow, LayoutAttribute::Trailing, LayoutRelation::Equal, cell,
                                                LayoutAttribute::Trailing, 1, -15));
        });
    }
    void TearDown() override {
        // Clears the registry, so a layout registered inside a test, such as NamedRankCell, is not
        // seen by the next test.
        LayoutRegistry::shared().clear();
        UiTest::TearDown();
    }
};

TEST_F(LayoutRegistryTest, LoadingBuildsConnectsBindsThenAwakesAndAnswersTheLastTopLevelObject) {
    // instantiate answers every top-level object: the spare view and the cell make two.
    EXPECT_EQ(LayoutRegistry::shared().instantiate("RankCell").size(), 2u);
    // load answers the last top-level object, cast to RankCell.
    auto cell = LayoutRegistry::shared().load<RankCell>("RankCell");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->awakes, 1);
    EXPECT_TRUE(cell->awakeSawOutlet);
    auto name = cell->outlet<Label>("nameLabel");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->textColor(), Color::red());
    // A read with the wrong class yields null even though an object is stored under that name.
    EXPECT_EQ(cell->outlet<Button>("nameLabel"), nullptr) << "typed reads check the class";

    window()->addSubview(cell);
    // The tap is delivered to the button inside the cell, which is attached to the window on the
    // line above. It reaches the cell's "follow" action through the binding.
    ASSERT_TRUE(TouchDriver::tap(*cell->outlet<Button>("followButton")));
    EXPECT_EQ(cell->follows, 1);

    // An unregistered name yields null rather than an object.
    EXPECT_EQ(LayoutRegistry::shared().load<View>("NoSuchLayout"), nullptr);
}

TEST_F(LayoutRegistryTest, OutletsAndActionTargetsAreWeak) {
    auto owner = foundation::Object::create<Owner>();
    // Loading with an owner also connects the owner's "cell" outlet and adds the "close" binding.
    auto cell = LayoutRegistry::shared().load<RankCell>("RankCell", owner);
    ASSERT_EQ(owner->outlet<RankCell>("cell"), cell);
    auto follow = cell->outlet<Button>("followButton");
    // A single TouchUpInside runs both bindings: "close" on the owner and "follow" on the cell.
    follow->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(owner->closes, 1);
    EXPECT_EQ(cell->follows, 1);

    // The button is owned by the view tree only.
    std::weak_ptr<Button> weakFollow = follow;
    follow->removeFromSuperview();
    follow.reset();
    runUntilIdle();  // deferred release
    EXPECT_TRUE(weakFollow.expired());
    // The outlet reads null once the button is gone, so the cell held it only weakly.
    EXPECT_EQ(cell->outlet<Button>("followButton"), nullptr);

    // A binding to a released owner does nothing.
    auto cell2 = LayoutRegistry::shared().load<RankCell>("RankCell", owner);
    std::weak_ptr<Owner> weakOwner = owner;
    // Only the local pointers held the owner, so resetting them releases it.
    owner.reset();
    EXPECT_TRUE(weakOwner.expired()) << "the layout keeps no strong reference to its owner";
    // The "close" binding now has no target and is skipped. The cell's own "follow" still runs
    // once.
    cell2->outlet<Button>("followButton")->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(cell2->follows, 1);
}

TEST_F(LayoutRegistryTest, ConstraintHandlesApplyAndAnimateTheirConstant) {
    auto cell = LayoutRegistry::shared().load<RankCell>("RankCell");
    window()->addSubview(cell);
    auto follow = cell->outlet<Button>("followButton");
    EXPECT_EQ(follow->frame(), (Rect{300, 15, 60, 30})) << "375 - 15 - 60";
    auto width = cell->outlet<LayoutConstraint>("followWidth");
    ASSERT_NE(width, nullptr);
    // The button carries two constraints: the width and the trailing pin.
    EXPECT_EQ(LayoutConstraint::constraintsOf(*follow).size(), 2u);

    // The trailing pin stays at 360, so a width of 80 puts minX at 280.
    width->setConstant(80);
    EXPECT_EQ(follow->frame(), (Rect{280, 15, 80, 30})) << "the trailing edge stays";

    // Inside animate, the frame moves at once to 260 to 360, and the layer gains animation keys
    // for the change.
    ViewAnimation::animate(0.3, [&] { width->setConstant(100); });
    EXPECT_EQ(follow->frame(), (Rect{260, 15, 100, 30})) << "model values change at once";
    EXPECT_FALSE(follow->layer()->animationKeys().empty()) << "and the change is animated";

    width->setActive(false);
    // After deactivation, setting the constant to 10 leaves the width at 100.
    width->setConstant(10);
    EXPECT_EQ(follow->frame().size.width, 100) << "an inactive constraint does nothing";

    // A wider cell re-applies on request.
    cell->setFrame({0, 0, 400, 60});
    // applyAll re-solves against the new 400 width, giving maxX 400 - 15 = 385.
    LayoutConstraint::applyAll(*cell);
    EXPECT_EQ(follow->frame().maxX(), 385);
}

TEST_F(LayoutRegistryTest, NamedOutletsAreFoundByTheirNameAsAccessibilityId) {
    // This layout is registered only for this test; TearDown removes it again.
    LayoutRegistry::shared().add("NamedRankCell", [](LayoutBuilder& b) {
        auto cell = b.topLevel(foundation::Object::create<RankCell>(Rect{0, 0, 375, 60}));
        auto badge = b.add(Label::make({0, 0, 20, 20}));
        cell->addSubview(badge);
        // namedOutlet sets the outlet and also gives the view that name as its accessibility
        // identifier.
        b.namedOutlet(cell, "badgeLabel", badge);
        auto name = b.add(Label::make({10, 10, 200, 20}));
        auto follow = b.add(Button::make(Button::Type::Custom, {300, 15, 60, 30}));
        // outletSubviews adds name and follow to the cell in list order, after badge, and names
        // and connects each one.
        b.outletSubviews(cell, *cell, {{"nameLabel", name}, {"followButton", follow}});
        // Without a source the owner's outlet; without an owner nothing is connected, but the
        // view still carries its name.
        b.namedOutlet("cell", cell);
    });
    auto owner = foundation::Object::create<Owner>();
    auto cell = LayoutRegistry::shared().load<RankCell>("NamedRankCell", owner);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(owner->outlet<RankCell>("cell"), cell);
    EXPECT_EQ(cell->accessibilityIdentifier(), "cell");

    const std::vector<std::string> ids = {"badgeLabel", "nameLabel", "followButton"};
    // The cell holds three subviews: badge, then the two added by outletSubviews.
    ASSERT_EQ(cell->subviews().size(), ids.size()) << "outletSubviews adds the views in order";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto& view = cell->subviews()[i];
        EXPECT_EQ(view->accessibilityIdentifier(), ids[i]);
        EXPECT_EQ(cell->outlet<View>(ids[i]), view) << ids[i];
    }
    EXPECT_TRUE(cell->awakeSawOutlet) << "named outlets are connected before awakeFromNib";

    // Without an owner no owner outlet is connected, but the cell still carries "cell" as its
    // identifier.
    auto ownerless = LayoutRegistry::shared().load<RankCell>("NamedRankCell");
    ASSERT_NE(ownerless, nullptr);
    EXPECT_EQ(ownerless->accessibilityIdentifier(), "cell");
}

// sendAction reports whether the action ran. A disabled item returns false and its closure is not
// called, so taps stays at 1.
TEST(BarButtonItemTest, ItemsRunTheirActionOnlyWhenEnabledAndHoldTargetsWeakly) {
    int taps = 0;
    auto title = BarButtonItem::withTitle("保存", BarButtonItem::Style::Plain, [&](BarButtonItem&) { ++taps; });
    EXPECT_TRUE(title->sendAction());
    title->setEnabled(false);
    EXPECT_FALSE(title->sendAction());
    EXPECT_EQ(taps, 1);

    // The empty item has no action, so sendAction returns false. An item wrapping a custom view
    // does not count as empty.
    EXPECT_TRUE(BarButtonItem::empty()->isEmpty());
    EXPECT_FALSE(BarButtonItem::empty()->sendAction());
    auto custom = BarButtonItem::withCustomView(View::make({0, 0, 30, 30}));
    EXPECT_FALSE(custom->isEmpty());
    EXPECT_EQ(BarButtonItem::withImage(Image::named("back"))->image()->name(), "back");

    struct Target : foundation::Object {
        int hits = 0;
        void back(BarButtonItem&) { ++hits; }
    };
    auto target = foundation::Object::create<Target>();
    auto item = BarButtonItem::withTitle("返回");
    // The target is given as an object and a member function pointer.
    item->setAction(target, &Target::back);
    item->sendAction();
    EXPECT_EQ(target->hits, 1);
    std::weak_ptr<Target> weak = target;
    target.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(item->sendAction()) << "the action runs, the released target is skipped";
}
