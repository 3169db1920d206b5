/*
 * Lets code written against `Reader` take its input from a `Value` already in memory. `next_`
 * points to the value that the next call looks at; it starts at the document and is moved by
 * `next_element` and `next_key`. Opening an array or object pushes its position on a stack of its
 * kind, and running out of entries pops it, so nested containers resume where they stopped. The
 * stacks and `next_` only point into the document, which must outlive the reader and stay
 * unchanged.
 */
#include <span>
#include <vector>

#include "json/read.h"

namespace tessolar::json {
namespace {

/// Walks a parsed value, and so meets the members of an object once each, in the order of their keys.
class ValueReader final : public Reader {
public:
    explicit ValueReader(const Value& document) : next_(&document) {}

    // Leaves `next_` where it is, so after a false answer the same value can still be read as
    // something else.
    Result<bool> take_null() override { return next_->is_null(); }

    Result<std::string> take_string(std::string_view expected) override {
        if (!next_->is_string()) return fail(wrong_type(*next_, expected));
        return next_->text();
    }

    Result<Value> take_scalar(std::string_view expected) override {
        if (next_->is_array() || next_->is_object()) return fail(wrong_type(*next_, expected));
        return *next_;
    }

    Result<Uint128> take_uint128() override {
        // A `Value` holds no integer above 2^64 - 1, so larger numbers cannot come this way.
        // Negative and floating-point numbers fail.
        if (const auto natural = next_->as_u64()) return *natural;
        return fail(wrong_type(*next_, "u128"));
    }

    Result<Value> take_value() override { return *next_; }
    // Nothing to pass over: the next key or element moves `next_` on, whether or not this value
    // was read.
    Result<void> skip_value() override { return {}; }

    bool at_array() override { return next_->is_array(); }

    Result<void> open_array(std::string_view expected) override {
        if (!next_->is_array()) return fail(wrong_type(*next_, expected));
        arrays_.push_back({next_->elements(), 0});
        return {};
    }

    Result<bool> next_element() override {
        auto& [elements, taken] = arrays_.back();
        if (taken == elements.size()) {
            // The array is closed here once it runs out, so `close_array` must not follow a false
            // answer; it would act on the enclosing array or on an empty stack.
            arrays_.pop_back();
            return false;
        }
        next_ = &elements[taken++];
        return true;
    }

    // Ends an array of which the caller took a set number of elements without asking for one more.
    // With three elements and two taken it fails, and the array stays open.
    Result<void> close_array() override {
        const auto [elements, taken] = arrays_.back();
        if (taken != elements.size()) return fail(wrong_length(elements.size(), "fewer elements in array"));
        arrays_.pop_back();
        return {};
    }

    Result<void> open_object(std::string_view expected) override {
        if (!next_->is_object()) return fail(wrong_type(*next_, expected));
        objects_.push_back({next_->members().begin(), next_->members().end()});
        return {};
    }

    Result<std::optional<std::string_view>> next_key() override {
        auto& [member, end] = objects_.back();
        if (member == end) {
            objects_.pop_back();
            return std::nullopt;
        }
        // Steps past the member at once, so the next call finds the following one. The key
        // returned is a view into the map.
        const auto& [key, value] = *member++;
        next_ = &value;
        return key;
    }

    // `next_key` has already pointed `next_` at the member's value.
    Result<void> enter_member() override { return {}; }

private:
    struct OpenArray {
        std::span<const Value> elements;
        std::size_t taken;
    };
    struct OpenObject {
        Object::const_iterator member;
        Object::const_iterator end;
    };

    const Value* next_;
    std::vector<OpenArray> arrays_;
    std::vector<OpenObject> objects_;
};

}  // namespace

// The reader lives only for this call, and the result is written through `destination.place`.
Result<void> detail::read_value(const Value& value, Destination destination) {
    ValueReader reader(value);
    return destination.fill(reader, destination.place);
}

}  // namespace tessolar::json
