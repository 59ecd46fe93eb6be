// The chat's row cell and input bar as drawn: where a bubble's lines start, the bubble of a
// text of blanks, and the input bar's text off the bar's edge.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProfileFixture.h"
#include "profile/ChatToolBarView.h"
#include "profile/FriendMessageCell.h"
#include "profile/FriendMessageFrameModel.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TextField.h"

namespace {

using profile::ChatToolBarView;
using profile::FriendMessageCell;
using profile::FriendMessageFrameModel;
using profile::FriendMessageModel;

class ChatBubbleTest : public profiletest::ProfileTest {
protected:
    static FriendMessageFrameModel frameOf(const std::string& text, std::int64_t type) {
        FriendMessageModel model;
        model.text = text;
        model.type = type;
        model.hiddenTime = true;
        return FriendMessageFrameModel(model, ui::Screen::main().size().width);
    }
    static std::shared_ptr<FriendMessageCell> cellFor(const FriendMessageFrameModel& frame) {
        auto cell = foundation::Object::create<FriendMessageCell>(ui::TableViewCell::Style::Default,
                                                                  FriendMessageCell::reuseIdentifier());
        cell->setFrame({0, 0, ui::Screen::main().size().width, frame.cellHeight()});
        cell->setMessageFrame(frame);
        cell->layoutIfNeeded();
        cell->contentButton()->layoutIfNeeded();
        return cell;
    }
};

// A wrapped message's lines all start at the bubble's left padding, own or the peer's.
TEST_F(ChatBubbleTest, ABubblesLinesStartAtItsLeftPadding) {
    const std::string longText = "今晚九点开播，记得来哦，给你留了前排的位置，还有新歌要唱给大家听";
    for (const auto type : {FriendMessageModel::kOwn, FriendMessageModel::kPeer}) {
        SCOPED_TRACE(type);
        const auto frame = frameOf(longText, type);
        auto cell = cellFor(frame);
        const auto& title = cell->contentButton()->titleLabel();
        EXPECT_EQ(title->textAlignment(), ui::TextAlignment::Left);
        EXPECT_DOUBLE_EQ(title->frame().minX(), FriendMessageFrameModel::kTextPadding);
        EXPECT_GT(title->frame().height(), 2 * ui::Font::systemFont(15).lineHeight()) << "it wraps";
    }
}

// Blanks are sent as typed; their bubble is as high as a one-character message's and wider
// than the bare padding.
TEST_F(ChatBubbleTest, ABubbleOfBlanksKeepsAOneLineBubble) {
    const auto one = frameOf("好", FriendMessageModel::kOwn).textF();
    for (const std::string blanks : {" ", "  ", "\t "}) {
        SCOPED_TRACE("[" + blanks + "]");
        const auto bubble = frameOf(blanks, FriendMessageModel::kOwn).textF();
        EXPECT_EQ(bubble.height(), one.height());
        EXPECT_GT(bubble.width(), 2 * FriendMessageFrameModel::kTextPadding);
        EXPECT_LE(bubble.width(), one.width() * static_cast<double>(blanks.size()));
    }
}

// The input bar keeps its frame, but the text and the placeholder start kTextInset in.
TEST_F(ChatBubbleTest, TheInputBarsTextStartsOffItsLeftEdge) {
    auto bar = ChatToolBarView::make({0, 0, 375, ChatToolBarView::kHeight});
    const auto& field = bar->textField();
    EXPECT_EQ(field->frame(), bar->bounds());
    EXPECT_EQ(field->textRectForBounds(field->bounds()).minX(), ChatToolBarView::kTextInset);
    field->setText("你好");
    EXPECT_EQ(field->textRectForBounds(field->bounds()).minX(), ChatToolBarView::kTextInset);
}

}  // namespace
