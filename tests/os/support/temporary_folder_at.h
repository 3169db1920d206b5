#pragma once

#include "base/path.h"
#include "os/support/scoped_variable.h"

namespace tessolar::test {

/// Points the temporary folder of both systems at `folder` until the scope ends.
class [[nodiscard]] TemporaryFolderAt {
public:
    explicit TemporaryFolderAt(const Path& folder)
        : unix_name_("TMPDIR", to_text(folder)),
          windows_name_("TMP", to_text(folder)),
          other_("TEMP", to_text(folder)) {}

private:
    ScopedVariable unix_name_;
    ScopedVariable windows_name_;
    ScopedVariable other_;
};

}  // namespace tessolar::test
