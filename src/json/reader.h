#pragma once

// What the templates of json/read.h stand on, and what a type that brings its own reader reads from.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "json/record.h"
#include "json/uint128.h"
#include "json/value.h"

namespace tessolar::json {

/// Hands out a document's bytes as they arrive: the next piece, which need stay valid only until the next call, or
/// nothing at the end.
using Pieces = std::function<Result<std::string_view>()>;

/// Hands out one document piece by piece, from its text or from a parsed value. After a failure it must not be used
/// again. `expected` is what a wrong-type failure says should have come.
class Reader {
public:
    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    virtual ~Reader() = default;

    /// Takes the next value only if it is null, and says whether it was.
    virtual Result<bool> take_null() = 0;
    virtual Result<std::string> take_string(std::string_view expected) = 0;
    /// Takes a value that is neither an array nor an object.
    virtual Result<Value> take_scalar(std::string_view expected) = 0;
    virtual Result<Uint128> take_uint128() = 0;
    virtual Result<Value> take_value() = 0;
    virtual Result<void> skip_value() = 0;

    virtual bool at_array() = 0;
    virtual Result<void> open_array(std::string_view expected) = 0;
    /// Moves to the next element, or closes the array and answers false.
    virtual Result<bool> next_element() = 0;
    /// Closes an array that may have no further element.
    virtual Result<void> close_array() = 0;

    virtual Result<void> open_object(std::string_view expected) = 0;
    /// Takes the next key, or closes the object and answers none. The key is valid until its value is taken.
    virtual Result<std::optional<std::string_view>> next_key() = 0;
    /// Moves from a key to its value.
    virtual Result<void> enter_member() = 0;
};

/// Leads through one record, in its object or its array form, and settles what is unknown, repeated or missing.
class RecordCursor {
public:
    static constexpr std::size_t max_fields = 64;

    /// Members that `fields` does not name go to `others`, or are skipped when that is null.
    RecordCursor(Reader& reader, std::string_view name, std::span<const FieldName> fields, Object* others)
        : reader_(reader), name_(name), fields_(fields), others_(others) {}

    Result<void> open();

    /// The index of the field whose value the caller has to read now; none once the record is whole.
    Result<std::optional<std::size_t>> next_field();

private:
    Result<std::optional<std::size_t>> next_element();
    Result<std::optional<std::size_t>> next_member();
    Result<void> pass_other_member(std::string_view key);
    [[nodiscard]] Result<void> check_rest_is_defaulted() const;
    [[nodiscard]] Result<void> check_required_were_met() const;
    [[nodiscard]] bool was_met(std::size_t index) const;

    Reader& reader_;
    std::string_view name_;
    std::span<const FieldName> fields_;
    Object* others_;
    bool is_array_ = false;
    std::size_t elements_met_ = 0;
    std::uint64_t keys_met_ = 0;  ///< One bit for each field.
};

}  // namespace tessolar::json
