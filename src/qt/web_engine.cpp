#include "qt/web_engine.h"

#include <QCoreApplication>
#include <QWebEngineSettings>
#include <string>

#include "os/environment.h"
#include "qt/packaged_files.h"
#include "qt/text.h"

namespace tessolar::qt {

void prepare_web_engine(std::string_view more_flags) {
    // These variables can open a debugging port, turn off certificate checks or replace the renderer program.
    for (const auto& [name, value] : os::environment_variables()) {
        if (to_qt(name).startsWith("QTWEBENGINE", Qt::CaseInsensitive)) qunsetenv(name.c_str());
    }
    // A foreign frame must never share a process with a page that may invoke commands.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", to_qt("--site-per-process " + std::string(more_flags)).toUtf8());

    PackagedFiles::register_scheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

WebProfile::WebProfile(const std::filesystem::path& folder) : QWebEngineProfile("main") {
    setPersistentStoragePath(path_to_qt(folder / "storage"));
    setCachePath(path_to_qt(folder / "cache"));
    PackagedFiles::serve_to(*this);

    // Left to itself, Qt hands a link of any unknown scheme to whichever program has registered it.
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    // Pages may copy, a share link for instance. Reading the clipboard is another setting, and stays off.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
    // No page saves files: a download that nobody accepts is cancelled.
}

}  // namespace tessolar::qt
