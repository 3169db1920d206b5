#include <gmock/gmock.h>

#include "app/support/whole_computer.h"
#include "base/support/results.h"

namespace tessolar::test {
namespace {

using app::Application;
using app::Caller;
using testing::ElementsAre;

struct Permissions : testing::Test {
    Permissions() { computer.start(); }

    Result<app::ListenerId> listen(const Caller& caller, const std::string& name) {
        return computer.on_main([&](Application& application) {
            return application.listen(caller, "test://news",
                                      [this, name](const std::string& payload) { heard.add(name + " " + payload); });
        });
    }

    std::vector<std::string> who_hears(int news) {
        computer.modules().events.emit("test://news", json::Value(news));
        computer.modules().events.emit("test://other", json::Value(0));
        computer.ui.loop.settle();
        return heard.take();
    }

    Recorded<std::string> heard;
    WholeComputer computer{"https://app.example.test"};
};

TEST_F(Permissions, OnlyTheWebApplicationInTheMainWindowMayInvokeOrListen) {
    for (const Caller& caller : std::vector<Caller>{
             {"main", "tessolar-app://localhost", "the start page"},
             {"main", "http://app.example.test", "unencrypted"},
             {"main", "https://app.example.test:8443", "another port"},
             {"main", "https://app.example.test.evil.test", "another host"},
             {"main", "null", "an opaque origin"},
             {"main", "", "no origin"},
             {"overlay", "https://app.example.test", "another window"},
             {"Main", "https://app.example.test", "another label"},
         }) {
        SCOPED_TRACE(caller.document);
        EXPECT_EQ(failure_of(computer.begin_invoke_as(caller, "set_autostart", R"({"on":true})").get()),
                  "Command set_autostart not allowed by ACL");
        EXPECT_EQ(failure_of(listen(caller, "hostile")), "Command plugin:event|listen not allowed by ACL");
        EXPECT_FALSE(computer.on_main([&](Application& application) { return application.unlisten(caller, 1); }));
    }
    EXPECT_FALSE(computer.login_entry.present);
    EXPECT_THAT(who_hears(1), testing::IsEmpty());
}

TEST_F(Permissions, EvenTheWebApplicationGetsNothingThatIsNotListed) {
    for (const std::string command : {"Desktop_info", "plugin:event|emit", "plugin:opener|open_url", ""}) {
        EXPECT_EQ(failure_of(computer.invoke(command)), "Command " + command + " not allowed by ACL");
    }
    EXPECT_THAT(failure_of(computer.begin_invoke_as(computer.web_app(), "desktop_info", "{").get()),
                testing::StartsWith("invalid args for command `desktop_info`"));
}

TEST_F(Permissions, AListenerLastsUntilItsOwnDocumentEndsItOrIsGone) {
    const Caller first = computer.web_app();
    const Caller second{first.window_label, first.origin, "the next document"};
    const auto id = must(listen(first, "first"));
    must(listen(second, "second"));

    must(computer.on_main([&](Application& application) { return application.unlisten(second, id); }));
    EXPECT_THAT(who_hears(1), ElementsAre("first 1", "second 1"));

    must(computer.on_main([&](Application& application) { return application.unlisten(first, id); }));
    EXPECT_THAT(who_hears(2), ElementsAre("second 2"));

    computer.on_main([&](Application& application) { application.forget_document(second.document); });
    EXPECT_THAT(who_hears(3), testing::IsEmpty());
}

}  // namespace
}  // namespace tessolar::test
