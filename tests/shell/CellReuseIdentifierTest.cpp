#include <gtest/gtest.h>

#include <memory>

#include "shell/CellReuseIdentifier.h"
#include "support/UiTest.h"
#include "ui/TableViewCell.h"

namespace {

using shell::CellReuseIdentifier;

class FansCell : public ui::TableViewCell {};
class FollowFansCell : public FansCell {};

namespace feed {
class VideoCell : public ui::TableViewCell {};
}  // namespace feed

class CellReuseIdentifierTest : public UiTest {};

TEST_F(CellReuseIdentifierTest, ClassNameFollowedById) {
    EXPECT_EQ(CellReuseIdentifier::cellReuseIdentifier<FansCell>(), "FansCellId");
    EXPECT_EQ(CellReuseIdentifier::cellReuseIdentifier<feed::VideoCell>(), "VideoCellId");
    // A subclass answers its own name, not its base class's.
    EXPECT_EQ(CellReuseIdentifier::cellReuseIdentifier<FollowFansCell>(), "FollowFansCellId");

    // From an instance: its runtime class, even when seen through the base class.
    std::shared_ptr<ui::TableViewCell> cell = foundation::Object::create<FollowFansCell>();
    EXPECT_EQ(CellReuseIdentifier::cellReuseIdentifier(*cell), "FollowFansCellId");
}

}  // namespace
