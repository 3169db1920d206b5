#pragma once

#include <QWebEngineProfile>
#include <filesystem>
#include <string_view>

namespace tessolar::qt {

/// Sets the browser engine up, deaf to whatever the environment says about it. Call it before the QApplication is
/// made and before any thread runs.
void prepare_web_engine(std::string_view more_flags);

/// What all web views share: the cookies and storage of the web application, kept below `folder`, and the packaged
/// files. It must outlive every view.
class WebProfile final : public QWebEngineProfile {
public:
    explicit WebProfile(const std::filesystem::path& folder);
};

}  // namespace tessolar::qt
