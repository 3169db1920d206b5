// Reading Live's window: element paths, the cache of child lists, and the searches on them.

#include <gtest/gtest.h>

#include "overlay/support/live_window.h"
#include "overlay/tree/hit_test.h"
#include "overlay/tree/resolve.h"
#include "overlay/tree/search.h"

namespace tessolar::overlay {
namespace {

using enum ControlType;

// The limit is 80 UTF-16 units, and a character is kept whole or dropped. The keyboard sign takes
// two units: after 79 letters it would end at 81 and goes, after 78 it ends at exactly 80 and
// stays while the b behind it is cut.
TEST(ElementPath, KeyNamesAreShortAndRowsLoseTheirState) {
    // For row types the name ends at the first comma, since what follows changes as the track is
    // armed or soloed; a group keeps its commas.
    EXPECT_EQ(element_key_name(tree_item, "Bass, Armed, Solo"), "Bass");
    EXPECT_EQ(element_key_name(data_item, "Bass"), "Bass");
    EXPECT_EQ(element_key_name(group, "Bass, Armed"), "Bass, Armed");
    EXPECT_EQ(element_key_name(group, std::string(100, 'a')), std::string(80, 'a'));
    EXPECT_EQ(element_key_name(group, std::string(79, 'a') + "\U0001F3B9"), std::string(79, 'a'));
    EXPECT_EQ(element_key_name(group, std::string(78, 'a') + "\U0001F3B9b"), std::string(78, 'a') + "\U0001F3B9");
}

// The root is shared with the fake tree, so a test can add or alter elements after the context
// exists. Such changes show up only once the cached child lists are dropped or have run out. The
// context is built from the root and the clock, so it must stay declared after both.
struct Window {
    Window() { ui.refresh_element_cache(1, root->rect); }

    std::shared_ptr<test::FakeElement> root =
        std::make_shared<test::FakeElement>(pane, "Live", ScreenRect{0, 0, 1000, 500});
    test::TestClock clock;
    UiaContext ui{std::make_unique<test::FakeElementTree>(root), clock};
};

// Ordinals count children with the same type and key name. Both rows shorten to "Bass", so they
// become 0 and 1 although their full names differ.
TEST(UiaContext, NamesakesGetOrdinalsAndTrackRowsOutsideTheArrangementAreDataItems) {
    Window live;
    live.root->add(group, "Strip", {0, 0, 10, 10});
    live.root->add(group, "Strip", {10, 0, 10, 10});
    auto& session = live.root->add(group, "Session", {0, 0, 500, 500});
    auto& headers = session.add(tree, "Track Headers", {0, 0, 500, 100});
    headers.add(tree_item, "Bass, Armed", {0, 0, 100, 100});
    headers.add(tree_item, "Bass, Solo", {100, 0, 100, 100});

    const auto top = live.ui.element_snapshots_at_path({});
    EXPECT_EQ(top[0].step, (PathStep{group, "Strip", 0}));
    EXPECT_EQ(top[1].step, (PathStep{group, "Strip", 1}));
    const ElementPath rows{{group, "Session", 0}, {tree, "Track Headers", 0}};
    const auto read = live.ui.element_snapshots_at_path(rows);
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[1].step, (PathStep{data_item, "Bass", 1}));
    // The two rows have the ordinals 0 and 1, so 2 names no child and gives null rather than the
    // nearest row.
    EXPECT_EQ(live.ui.element_at_path(path_to_child(rows, {data_item, "Bass", 2})), nullptr);

    // Index 2 is the session group, added after the two strips. The window keeps its rectangle, so
    // it is the new first argument of the refresh that makes the context read the new name.
    live.root->children[2]->name = "Arrangement";
    live.ui.refresh_element_cache(2, live.root->rect);
    EXPECT_EQ(
        live.ui.element_snapshots_at_path({{group, "Arrangement", 0}, {tree, "Track Headers", 0}})[0].step.control_type,
        tree_item);
}

// The expected lifetimes fit twenty times the duration of the read, held between 300 ms and 3 s:
// 10 ms would give 200 ms and is raised to 300 ms, 100 ms gives 2 s, 150 ms gives 3 s, and 1 s is
// cut to 3 s.
TEST(UiaContext, ASlowLiveIsAskedLessOftenAndAMovedWindowAnew) {
    Window live;
    const std::vector<std::pair<Duration, Duration>> reads{{10ms, 300ms}, {100ms, 2s}, {150ms, 3s}, {1s, 3s}};
    for (const auto& [takes, lives] : reads) {
        live.root->clock = &live.clock;
        live.root->read_takes = takes;
        // The height differs in each case, so the rectangle is new and the list from the case
        // before is dropped, although the first argument remains 7.
        live.ui.refresh_element_cache(7, {0, 0, 1000, static_cast<std::int32_t>(takes.count())});
        const int before = live.root->reads;
        std::ignore = live.ui.element_snapshots_at_path({});
        // One millisecond before the end of its life the list is still served from the cache; at
        // the full lifetime the next call reads the root again.
        live.clock.advance(lives - 1ms);
        std::ignore = live.ui.element_snapshots_at_path({});
        EXPECT_EQ(live.root->reads, before + 1) << takes.count();
        live.clock.advance(1ms);
        std::ignore = live.ui.element_snapshots_at_path({});
        EXPECT_EQ(live.root->reads, before + 2) << takes.count();
    }

    live.root->add(group, "Browser", {0, 0, 100, 100});
    live.root->read_takes = {};
    const ScreenRect same{0, 0, 999, 999};
    live.ui.refresh_element_cache(7, same);
    std::ignore = live.ui.element_snapshots_at_path({});
    // After 9.9 s the list is far too old to be served as a snapshot, yet its rectangles can still
    // be looked up. At 10 s the refresh drops it, and the lookup gives nothing instead of reading
    // the root itself.
    live.clock.advance(9900ms);
    live.ui.refresh_element_cache(7, same);
    EXPECT_EQ(live.ui.cached_rect_at_path({{group, "Browser", 0}}), (ScreenRect{0, 0, 100, 100}));
    live.clock.advance(100ms);
    live.ui.refresh_element_cache(7, same);
    EXPECT_EQ(live.ui.cached_rect_at_path({{group, "Browser", 0}}), std::nullopt);
}

TEST(Search, OnlyAnUnambiguousMatchCounts) {
    Window live;
    auto& strip = live.root->add(group, "Keys", {0, 0, 300, 300});
    strip.add(text, "Track Volume", {0, 0, 50, 10});
    auto& inner = strip.add(group, "Track Volume", {0, 20, 100, 100});
    auto& knob = inner.add(custom, "Track Volume", {0, 20, 10, 10});
    // The strip is the root's only child, so it comes first. The knob lies two levels below it,
    // just within the depth given to the searches.
    const auto start = elements_within(live.ui, {}, live.root->rect).front();

    const auto found = find_elements_bfs(live.ui, start, 2, match_control("Track Volume"));
    ASSERT_TRUE(found) << "a Text or a Group never matches";
    EXPECT_EQ(found->path.back().control_type, custom);
    inner.add(slider, "Track Volume", {20, 20, 10, 10});
    // The clock stands still, so without a refresh the cached children of the inner group would
    // hide the new slider.
    live.ui.refresh_element_cache(2, live.root->rect);
    EXPECT_EQ(find_elements_bfs(live.ui, start, 2, match_control("Track Volume"))->path.back().control_type, slider)
        << "a strong match beats a weak one";
    inner.add(slider, "Track Volume", {40, 20, 10, 10});
    live.ui.refresh_element_cache(3, live.root->rect);
    // Two equally strong matches give no result at all, rather than the first one found.
    EXPECT_EQ(find_elements_bfs(live.ui, start, 2, match_control("Track Volume")), std::nullopt);

    // The strip ends at y 300, so only 10 of the knob's 100 rows are inside it, which is 10 %.
    knob.rect = {0, 290, 10, 100};
    EXPECT_FALSE(is_mostly_inside(knob.rect, start.visible)) << "less than 60 % shown";
}

TEST(HitTest, TakesTheSmallestElementWithinABoundedWalk) {
    Window live;
    auto& pane_ = live.root->add(group, "Detail", {0, 0, 1000, 100});
    const auto& small = pane_.add(custom, "Knob", {100, 10, 10, 10});
    // With a width of 0 its left and right edges are both at x 100, and as a right edge lies
    // outside, it can hold no point.
    pane_.add(custom, "Zero", {100, 10, 0, 10});
    const auto anchor = [&](ScreenPoint point) { return locate_pointer_anchor(live.ui, point, Reading::allowed); };

    EXPECT_EQ(anchor({100, 10})->at, (Fraction{0.001, 0}));
    // The point lies in both the knob and the pane around it; the knob's area of 100 beats the
    // pane's 100,000.
    EXPECT_EQ(anchor({105, 15})->path.back().key_name, "Knob");
    EXPECT_EQ(anchor({110, 15})->path.back().key_name, "Detail")
        << "the right edge is outside; the pane is small enough";
    EXPECT_EQ(small.rect.right(), 110);

    auto& big = live.root->add(group, "Big", {0, 200, 1000, 101});
    EXPECT_EQ(anchor({500, 250}), std::nullopt) << "larger than a fifth of the window";
    // The window covers 500,000 pixels, so 1000 by 100 is exactly a fifth and still counts.
    big.rect.height = 100;
    live.ui.refresh_element_cache(2, live.root->rect);
    EXPECT_EQ(anchor({500, 250})->path.back().key_name, "Big");

    // The 21 nested groups share one rectangle, so a tie in size goes to the deeper one until the
    // path has its greatest length.
    auto* deepest = &live.root->add(group, "Deep", {0, 400, 10, 10});
    for (int level = 0; level < 20; ++level) deepest = &deepest->add(group, "Deeper", {0, 400, 10, 10});
    live.ui.refresh_element_cache(3, live.root->rect);
    EXPECT_EQ(anchor({5, 405})->path.size(), longest_path);
}

TEST(Resolve, ToleratesStatesCaseAndOneWrapperButNotTwoGuesses) {
    Window live;
    auto& arrangement = live.root->add(group, "Arrangement", {0, 0, 1000, 300});
    auto& wrapper = arrangement.add(custom, "", {0, 0, 1000, 300});
    auto& headers = wrapper.add(tree, "Track Headers", {800, 0, 200, 300});
    headers.add(tree_item, "Bass, Solo", {800, 0, 200, 40});
    headers.add(tree_item, "keys ", {800, 40, 200, 40});

    // The path leaves out the unnamed wrapper that this window has between the arrangement and the
    // headers. The wrapper is passed through without being counted, hence three matched steps.
    const ElementPath bass{{group, "Arrangement", 0}, {tree, "Track Headers", 0}, {tree_item, "Bass", 0}};
    const auto reached = resolve_anchor_path(live.ui, bass);
    ASSERT_TRUE(reached);
    EXPECT_TRUE(reached->complete);
    EXPECT_EQ(reached->matched, 3U);
    EXPECT_EQ(reached->rect, (ScreenRect{800, 0, 200, 40}));

    auto keys = bass;
    // No child has this ordinal, so an exact match is impossible. The loose name ignores case and
    // outer blanks, and the result carries the name as this window spells it.
    keys.back() = {tree_item, "Keys", 4294967295};
    EXPECT_EQ(resolve_peer_path(live.ui, keys)->back().key_name, "keys ") << "by its loose name alone";
    headers.add(tree_item, "KEYS", {800, 80, 200, 40});
    live.ui.refresh_element_cache(2, live.root->rect);
    EXPECT_EQ(resolve_peer_path(live.ui, keys), std::nullopt) << "two children with that loose name";

    const ElementPath skipped{{group, "Arrangement", 0}, {pane, "", 0}, {tree, "Track Headers", 0}};
    EXPECT_TRUE(resolve_anchor_path(live.ui, skipped)->complete) << "a wrapper only the sender has is skipped";
    // Unlike the unnamed pane above, this step has a name that is found nowhere. There is still a
    // result, but it is marked as incomplete.
    const ElementPath lost{{group, "Arrangement", 0}, {group, "Elsewhere", 0}, {tree, "Track Headers", 0}};
    EXPECT_FALSE(resolve_anchor_path(live.ui, lost)->complete);
}

}  // namespace
}  // namespace tessolar::overlay
