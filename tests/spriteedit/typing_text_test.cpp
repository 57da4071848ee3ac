// The host hears when the editor reads a typed name and when it stops: a
// touch screen's keyboard shows for the name fields and for nothing else.
#include "tests/spriteedit/quopix_session.h"
#include "tests/support/typing_log.h"

namespace quopixtest {
namespace {

class QuopixTypingText : public QuopixSession {
protected:
    void look() { log.look(); }
    testsupport::TypingLog log{machine};
};

TEST_F(QuopixTypingText, LastsWhileANameFieldReadsTheName) {
    write("a.pix", makeSheet([](size_t) { return 3; }));
    look();
    machine.click(zoomX(0), zoomY(0));
    look();
    machine.key('a');
    look();
    machine.text("b.pix");
    look();
    machine.key(kKeyEnter);
    look();
    machine.key('l');
    look();
    machine.key(kKeyEsc);
    look();
    machine.key('q');
    EXPECT_EQ(run({"a.pix"}), 0);
    EXPECT_EQ(log.seen(), (std::vector<bool>{false, false, true, true, false, true, false}));
    EXPECT_FALSE(machine.typing());
}

}  // namespace
}  // namespace quopixtest
