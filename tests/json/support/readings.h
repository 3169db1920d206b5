#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/support/results.h"
#include "json/read.h"
#include "json/write.h"

namespace tessolar::test {

/// A document and what comes of reading it: the compact form of what was read, or the failure.
struct Reading {
    std::string_view text;
    std::string_view outcome;
};

template <class T>
std::string outcome_of(const Result<T>& read) {
    return read ? json::compact(*read) : read.error();
}

/// Hands out `text` in pieces of `size` bytes, each in a place of its own that the next piece overwrites.
inline json::Pieces in_pieces(std::string_view text, std::size_t size) {
    return [text, size, piece = std::string()]() mutable -> Result<std::string_view> {
        piece.assign(text.substr(0, size));
        text.remove_prefix(piece.size());
        return piece;
    };
}

/// Reads each document straight from its text, whole and in pieces as small as one byte.
template <class T>
void expect_from_text(std::initializer_list<Reading> readings) {
    for (const auto& [text, outcome] : readings) {
        EXPECT_EQ(outcome_of(json::from_text<T>(text)), outcome) << text;
        for (const std::size_t size : {1, 2, 7}) {
            EXPECT_EQ(outcome_of(json::from_pieces<T>(in_pieces(text, size))), outcome) << text << " in " << size;
        }
    }
}

/// Parses each document first and reads it from the value.
template <class T>
void expect_from_value(std::initializer_list<Reading> readings) {
    for (const auto& [text, outcome] : readings) {
        EXPECT_EQ(outcome_of(json::from_value<T>(must(json::parse(text)))), outcome) << text;
    }
}

/// Checks that `record` is written as `text`, and that `text` reads as `record`.
template <class T>
void expect_form(const T& record, std::string_view text) {
    EXPECT_EQ(json::compact(record), text);
    EXPECT_TRUE(must(json::from_text<T>(text)) == record) << text;
}

}  // namespace tessolar::test
