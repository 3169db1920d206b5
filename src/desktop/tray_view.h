#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace tessolar::desktop {

struct TrayItem {
    /// What the application is told when the item is chosen. Empty for a separator.
    std::string id;
    /// Plain text: an "&" in it is no mnemonic.
    std::string text;
    bool enabled = false;

    [[nodiscard]] bool is_separator() const { return id.empty(); }
    bool operator==(const TrayItem&) const = default;
};

using TrayMenu = std::vector<TrayItem>;

/// The toolkit's icon in the notification area. Main thread only.
class TrayView {
public:
    virtual ~TrayView() = default;

    /// Shows the icon, with the product's name as its tooltip. The menu opens on a right click only.
    virtual Result<> create() = 0;
    /// Makes the menu hold exactly these entries. It may be open, or inside the handler of one of its items.
    virtual void show_menu(const TrayMenu& menu) = 0;
};

}  // namespace tessolar::desktop
