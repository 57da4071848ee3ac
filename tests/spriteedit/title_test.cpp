// The window's title follows the open sheet: its name, a mark while there
// are unsaved changes, and the program.
#include "tests/spriteedit/quopix_session.h"

namespace quopixtest {
namespace {

using Titles = std::vector<std::string>;

class QuopixTitle : public QuopixSession {};

TEST_F(QuopixTitle, FollowsTheNameAndTheUnsavedChanges) {
    write("a.pix", makeSheet([](size_t) { return 3; }));
    machine.click(zoomX(0), zoomY(0)).key('s').key('a').text("b.pix").key(kKeyEnter).key('n').key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(machine.titles(), (Titles{"a.pix - quopix", "a.pix* - quopix", "a.pix - quopix", "b.pix - quopix",
                                        "untitled - quopix"}));
}

TEST_F(QuopixTitle, ASheetWithoutANameIsUntitled) {
    machine.click(zoomX(0), zoomY(0)).key('q').key('n');
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(machine.titles(), (Titles{"untitled - quopix", "untitled* - quopix"}));
}

}  // namespace
}  // namespace quopixtest
