/*
 * Matches the members or elements of an incoming record to its field list, so that the caller only
 * has to read the value for each index it is handed. The caller opens the record once, then asks
 * for a field and reads its value in turn until none is left. The form found at opening decides
 * whether fields are matched by position or by key.
 */
#include <algorithm>

#include "base/format.h"
#include "json/read.h"

namespace tessolar::json {

Result<void> RecordCursor::open() {
    is_array_ = others_ == nullptr && reader_.at_array();
    const std::string expected = std::string("struct ").append(name_);
    return is_array_ ? reader_.open_array(expected) : reader_.open_object(expected);
}

Result<std::optional<std::size_t>> RecordCursor::next_field() {
    return is_array_ ? next_element() : next_member();
}

Result<std::optional<std::size_t>> RecordCursor::next_element() {
    if (elements_met_ == fields_.size()) {
        // Each field has had its element, so one more is a failure and is not skipped.
        TRY(reader_.close_array());
        return std::nullopt;
    }
    TRY_ASSIGN(const bool has_element, reader_.next_element());
    if (has_element) return elements_met_++;
    TRY(check_rest_is_defaulted());
    return std::nullopt;
}

Result<std::optional<std::size_t>> RecordCursor::next_member() {
    while (true) {
        TRY_ASSIGN(const auto key, reader_.next_key());
        if (!key) break;

        const auto field = std::ranges::find(fields_, *key, &FieldName::key);
        if (field == fields_.end()) {
            TRY(pass_other_member(*key));
            continue;
        }
        const auto index = static_cast<std::size_t>(field - fields_.begin());
        // One bit for each index limits a record to 64 fields.
        if (was_met(index)) return fail("duplicate field `{}`", *key);
        keys_met_ |= std::uint64_t{1} << index;
        TRY(reader_.enter_member());
        return index;
    }
    TRY(check_required_were_met());
    return std::nullopt;
}

Result<void> RecordCursor::pass_other_member(std::string_view key) {
    TRY(reader_.enter_member());
    // The key is copied into the map before the value is read, because reading the value may end
    // the key's life.
    return others_ != nullptr ? read_into(reader_, (*others_)[std::string(key)]) : reader_.skip_value();
}

Result<void> RecordCursor::check_rest_is_defaulted() const {
    for (std::size_t index = elements_met_; index < fields_.size(); ++index) {
        // With one element for a required, a defaulted and an optional field, the second passes
        // and the third fails as length 2.
        if (fields_[index].presence == Presence::defaulted) continue;
        const auto expected = fields_.size() == 1 ? formatted("struct {} with 1 element", name_)
                                                  : formatted("struct {} with {} elements", name_, fields_.size());
        return fail(wrong_length(index, expected));
    }
    return {};
}

Result<void> RecordCursor::check_required_were_met() const {
    for (std::size_t index = 0; index < fields_.size(); ++index) {
        const auto [key, presence] = fields_[index];
        if (presence == Presence::required && !was_met(index)) return fail(missing_key(key));
    }
    return {};
}

bool RecordCursor::was_met(std::size_t index) const {
    return ((keys_met_ >> index) & 1U) != 0;
}

}  // namespace tessolar::json
