// The host hears when the editor reads a typed name and when it stops: a
// touch screen's keyboard shows for the prompts and for nothing else.
#include <gtest/gtest.h>

#include <vector>

#include "display/input.h"
#include "tests/boardedit_editor/editor_fixture.h"
#include "tests/support/typing_log.h"

namespace editortest {
namespace {

using display::kKeyEnter;
using display::kKeyEsc;
using display::kKeyIns;

class TypingText : public EditorRun {
protected:
    void look() { log.look(); }
    testsupport::TypingLog log{machine};
};

TEST_F(TypingText, LastsWhileAPromptReadsTheName) {
    look();
    machine.key(kKeyEsc).key(kKeyIns);
    look();
    machine.key('a');
    look();
    machine.text("x1");
    look();
    machine.key(kKeyEnter);
    look();
    machine.key('l');
    look();
    machine.key(kKeyEsc);
    look();
    machine.key('n');
    look();
    // The overwrite question takes one key: no typing there.
    machine.key('a').text("x1").key(kKeyEnter);
    look();
    machine.key('n').key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(log.seen(), (std::vector<bool>{false, false, true, true, false, true, false, false, false}));
    EXPECT_FALSE(machine.typing());
}

}  // namespace
}  // namespace editortest
