/*
 * Compares sets block by block, matched by id. diff lists what changed between two sets; merge
 * weighs two sides against their common base and collects the merged set, the changes taken from
 * the other side and the conflicts left open. Both work on their own copies of the sets, which
 * make_comparable and restore_lost_data may alter first.
 */
#include "sandbox/engine/merge.h"

#include <algorithm>
#include <initializer_list>

#include "sandbox/engine/plugins.h"

namespace tessolar::sandbox::engine {
namespace {

/// Beside an opaque set, the others can only be taken whole too.
void make_comparable(std::initializer_list<Set*> sets) {
    if (std::ranges::none_of(sets, &Set::is_opaque)) return;
    for (auto* set : sets) *set = set->as_opaque();
}

/// The ids of the first set in its order, then those that only the second has.
std::vector<std::string> ids_of(const Set& first, const Set& second) {
    std::vector<std::string> ids;
    for (const auto& block : first.blocks) ids.push_back(block.id());
    for (const auto& block : second.blocks) {
        if (first.find(block.id()) == nullptr) ids.push_back(block.id());
    }
    return ids;
}

bool same(const Block* a, const Block* b) {
    // Two absent blocks are the same, and an absent one differs from any present one.
    return a == nullptr || b == nullptr ? a == b : a->meaning() == b->meaning();
}

/// The blocks differ, so at most one of them is null.
Change change_between(const Block* before, const Block* after) {
    if (before == nullptr) return {after->id(), after->title(), "added"};
    return {before->id(), before->title(), after == nullptr ? "removed" : "changed"};
}

}  // namespace

std::vector<Change> diff(Set before, Set after) {
    make_comparable({&before, &after});
    std::vector<Change> changes;
    // Removed blocks come last, as only the older set still has them.
    for (const auto& id : ids_of(after, before)) {
        if (!same(before.find(id), after.find(id))) changes.push_back(change_between(before.find(id), after.find(id)));
    }
    return changes;
}

Merge merge(Set base, Set mine, Set theirs, const std::map<std::string, std::string>& choices) {
    make_comparable({&base, &mine, &theirs});
    restore_lost_data(mine, base);
    restore_lost_data(theirs, base);

    Merge result{.set = {.live_version = mine.live_version}};
    // If the user's ids or their order differ from the base, that order leads; otherwise the other
    // side's does. With base A B, mine A B and theirs B A, the result is B A.
    const bool my_order_stands = !std::ranges::equal(base.blocks, mine.blocks, {}, &Block::id, &Block::id);
    for (const auto& id : my_order_stands ? ids_of(mine, theirs) : ids_of(theirs, mine)) {
        const auto* old = base.find(id);
        const auto* my_block = mine.find(id);
        const auto* their_block = theirs.find(id);
        // Theirs matters only where they changed the block and the user's side does not already
        // match it.
        bool take_theirs = !same(old, their_block) && !same(my_block, their_block);
        if (take_theirs && !same(old, my_block)) {
            const auto choice = choices.contains(id) ? choices.at(id) : "";
            take_theirs = choice == "theirs";
            // An unanswered conflict is recorded, and the user's block stays in the set for now.
            if (!take_theirs && choice != "mine") {
                result.conflicts.push_back({change_between(old, my_block), change_between(old, their_block)});
            }
        }
        if (take_theirs) result.taken.push_back(change_between(old, their_block));
        // A null block means that the chosen side removed it, so nothing is added.
        if (const auto* kept = take_theirs ? their_block : my_block) result.set.blocks.push_back(*kept);
    }
    return result;
}

}  // namespace tessolar::sandbox::engine
