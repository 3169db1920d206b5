/*
 * Walks an answer once, keeping the three head members and skipping the others, so that a failure
 * can be recognised before the answer is read in full.
 */
#include "engine/answer_head.h"

#include "json/read.h"

namespace tessolar::engine {

Result<void> read_into(json::Reader& reader, AnswerHead& head) {
    if (reader.at_array()) return reader.skip_value();
    TRY(reader.open_object("an answer"));
    while (true) {
        TRY_ASSIGN(const auto key, reader.next_key());
        if (!key) return {};
        auto* const member = *key == "id"        ? &head.id
                             : *key == "status"  ? &head.status
                             : *key == "message" ? &head.message
                                                 : nullptr;
        TRY(reader.enter_member());
        // The value has to be consumed in either case, or the next `next_key` would not stand at a
        // key.
        if (member == nullptr) {
            TRY(reader.skip_value());
        } else {
            TRY_ASSIGN(*member, reader.take_value());
        }
    }
}

Result<AnswerHead> read_answer_head(const AnswerText& text) {
    return json::from_pieces<AnswerHead>(text.pieces());
}

}  // namespace tessolar::engine
