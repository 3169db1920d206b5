/*
 * Streams a JSON array through a callback, file by file; a refusal by `look` is also kept in
 * `failure`, which a parse error leaves untouched, so the two can be told apart.
 */
#include "service/storage_answers.h"

#include "json/read.h"

namespace tessolar::service {

Result<void> read_into(json::Reader& reader, EachDownloadFile& each) {
    TRY(reader.open_array("a sequence"));
    while (true) {
        TRY_ASSIGN(const bool has_element, reader.next_element());
        if (!has_element) return {};
        DownloadFile file;
        TRY(json::read_into(reader, file));
        if (auto looked = each.look(file); !looked) {
            each.failure = looked.error();
            return fail(*each.failure);
        }
    }
}

}  // namespace tessolar::service
