#include "monitoring/scrubber.h"

#include <gtest/gtest.h>

#include "base/support/results.h"
#include "json/read.h"

namespace tessolar::monitoring {
namespace {

const Scrubber scrubber("tsl_");

TEST(Scrubbing, MasksPathsAddressesFileNamesAndTokens) {
    const std::vector<std::pair<std::string_view, std::string_view>> cases{
        {R"(Could not open C:\Users\me\Music\Song.als)", "Could not open [path]"},
        {R"(C:\Users\Me Too\Music\My Song.als)", R"([path] Too\Music\My [file])"},
        {R"(Failed to read 'C:\Users\Me Too\Song.als': denied)", "Failed to read '[path]': denied"},
        {R"('/home/me too")", "'[path]'"},
        {"GET /drive/dav/Projects/Beat 1.als failed", "GET /drive/dav/[path] [file] failed"},
        {"/dav/Projects/Set.als?depth=1", "/dav/[path]?depth=1"},
        {R"(\\server\share\Set.als /Users/me/x.wav /opt/x.wav x/tmp/y)", "[path] [path] /opt/[file] x/tmp/y"},
        {R"(path=C:\Users\a abcC:\Users\a éC:\a)", R"(path=[path] abcC:\Users\a éC:\a)"},
        {"file:///C:/Users/x.als", "file:///C:/Users/[file]"},
        {"Kick 01.WAV and notes.alsx and backup.7z and a.wave", "Kick [file] and notes.alsx and [file] and [file]"},
        {"Été.als,b.mp3.txt x.alsé\u00A0y.zip", "[file].txt x.alsé\u00A0[file]"},
        {"to Ada.L+x@mail.example.org, ?u=ben%40example.org a@b a@b@c.de", "to [email], ?u=[email] a@b a@[email]"},
        {"sent tsl_a\"b/c and Basic YWRhOnRzbF9h=", "sent [token] and [token]"},
        {R"("C:\My Music\tsl_x")", R"("[path]")"},
        {"/dav/", "/dav/[path]"},
        {"", ""},
    };
    for (const auto& [text, masked] : cases) EXPECT_EQ(scrubber.scrub_text(text), masked);
}

TEST(Scrubbing, DropsWhatItCannotMask) {
    EXPECT_EQ(scrubber.scrub_text("C:\\Users\\Zo\xEB"), Scrubber::dropped_text);
    EXPECT_EQ(scrubber.scrub_text(std::string(1 << 20, 'a')), Scrubber::dropped_text);
}

// Matched naively, each of these takes many minutes.
TEST(Scrubbing, LongHostileTextsAreStillMasked) {
    for (const std::string_view piece : {"a", "a.", "a%40", "é", ".al", "a@a.", "'C", "=\\\\a"}) {
        std::string text;
        while (text.size() < 250'000) text += piece;
        EXPECT_TRUE(scrubber.scrub_text(text + " ada@example.test").ends_with(" [email]")) << piece;
    }
}

TEST(Scrubbing, AnEventLosesWhatIsPersonalAndKeepsItsKeys) {
    const auto event = test::must(json::parse(R"({
        "user": {"email": "a@b.cd"}, "request": {"url": "x"}, "server_name": "STUDIO", "tags": {"kind": "a.als"},
        "message": "a.als", "transaction": "a.als", "logentry": {"message": "a.als", "params": ["a.als", 1]},
        "exception": {"values": [{"type": "T.als", "value": "a.als"}, {"type": "U"}]},
        "breadcrumbs": {"values": [{"category": "c.als", "message": "a.als", "data": {"k.als": ["a.als", null]}}]},
        "extra": {"k.als": {"deep": ["a.als", true]}},
        "contexts": {"device": {"name": "STUDIO", "arch": "x86_64"}, "os": {"name": "Windows"}}})"));

    EXPECT_EQ(scrubber.scrub_event(event), test::must(json::parse(R"({
        "server_name": "desktop", "tags": {"kind": "a.als"},
        "message": "[file]", "transaction": "[file]", "logentry": {"message": "[file]", "params": ["[file]", 1]},
        "exception": {"values": [{"type": "T.als", "value": "[file]"}, {"type": "U"}]},
        "breadcrumbs": {"values": [{"category": "c.als", "message": "[file]", "data": {"k.als": ["[file]", null]}}]},
        "extra": {"k.als": {"deep": ["[file]", true]}},
        "contexts": {"device": {"arch": "x86_64"}, "os": {"name": "Windows"}}})")));
}

}  // namespace
}  // namespace tessolar::monitoring
