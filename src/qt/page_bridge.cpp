/*
 * Builds the channel between a web page and the application, and passes requests one way and
 * answers and events the other. `attach` puts the channel and its scripts into the page. From then
 * on `open` records which document is current, and `invoke`, `listen` and `unlisten` drop a call
 * that names another one. What goes back passes through `deliver`, which makes the same check
 * again at the moment of sending.
 */
#include "qt/page_bridge.h"

#include <QPointer>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <string>

#include "qt/packaged_files.h"
#include "qt/text.h"

namespace tessolar::qt {

namespace {

// The channel and the relay script must share this world, or the relay would not find the channel.
constexpr auto isolated_world = QWebEngineScript::ApplicationWorld;

/// A script for the top frame of each document, from its creation on.
QWebEngineScript top_frame_script(const QString& name, QWebEngineScript::ScriptWorldId world,
                                  const QByteArray& source) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(QString::fromUtf8(source));
    script.setWorldId(world);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    return script;
}

/// Puts the scripts into the page, in place of any that it has under their names.
void insert_anew(QWebEnginePage& page, const QList<QWebEngineScript>& scripts) {
    auto& collection = page.scripts();
    for (const auto& script : scripts) {
        // The collection accepts several scripts of one name, so without the removal a document
        // would run them twice. `find` returns a list of its own, which `remove` leaves intact.
        for (const auto& older : collection.find(script.name())) collection.remove(older);
        collection.insert(script);
    }
}

}  // namespace

void PageBridge::attach(QWebEnginePage& page, app::Application& application, std::string_view window_label) {
    auto* channel = new QWebChannel(&page);
    channel->registerObject("bridge", new PageBridge(page, application, window_label));
    page.setWebChannel(channel, isolated_world);

    // The channel library goes first, for the relay to use. The newline keeps an unfinished last
    // line, such as a comment, from swallowing the relay's start.
    const auto relay = read_resource(":/qtwebchannel/qwebchannel.js") + '\n' + read_resource(":/bridge/relay.js");
    const QList scripts{
        top_frame_script("tessolar-relay", isolated_world, relay),
        top_frame_script("tessolar-page-api", QWebEngineScript::MainWorld, read_resource(":/bridge/page_api.js"))};
    insert_anew(page, scripts);
    // Once a frame of another site has been in the view, Qt 6.4 gives the scripts to no later document of it, until
    // they are put in again. Frames still get none.
    QObject::connect(&page, &QWebEnginePage::loadStarted, &page, [&page, scripts] { insert_anew(page, scripts); });
}

PageBridge::PageBridge(QWebEnginePage& page, app::Application& application, std::string_view window_label)
    : QObject(&page), application_(application) {
    caller_.window_label = window_label;
}

void PageBridge::open(const QString& document, const QString& origin) {
    // Must precede the assignment below, which overwrites the old document's id.
    application_.forget_document(caller_.document);
    caller_.document = document.toStdString();
    caller_.origin = origin.toStdString();
}

void PageBridge::invoke(const QString& document, int call, const QString& command, const QString& arguments) {
    if (!is_current(document)) return;
    // The answer may come after the page has gone, and with it the bridge, its child; the QPointer
    // is null by then.
    application_.invoke(caller_, command.toStdString(), arguments.toStdString(),
                        [bridge = QPointer(this), document, call](const commands::Answer& answer) {
                            if (bridge) bridge->answer(document, call, answer);
                        });
}

void PageBridge::listen(const QString& document, int call, const QString& event) {
    if (!is_current(document)) return;
    const auto listener = application_.listen(caller_, event.toStdString(),
                                              [bridge = QPointer(this), document, call](const std::string& payload) {
                                                  if (bridge) bridge->deliver(document, call, "event", payload);
                                              });
    // Listener 7 is answered as the text "7", which is valid JSON as it stands.
    answer(document, call, listener ? commands::Answer(std::to_string(*listener)) : fail(listener.error()));
}

void PageBridge::unlisten(const QString& document, int call, uint listener) {
    if (!is_current(document)) return;
    const auto removed = application_.unlisten(caller_, listener);
    answer(document, call, removed ? commands::Answer("null") : fail(removed.error()));
}

bool PageBridge::is_current(const QString& document) const {
    return document.toStdString() == caller_.document;
}

void PageBridge::deliver(const QString& document, int call, const char* kind, std::string_view text) {
    // If document "a" asks and "b" is opened before the answer is ready, nothing is sent.
    if (is_current(document)) Q_EMIT delivered(document, call, kind, to_qt(text));
}

void PageBridge::answer(const QString& document, int call, const commands::Answer& answer) {
    if (answer) {
        deliver(document, call, "answer", *answer);
    } else {
        deliver(document, call, "failure", answer.error());
    }
}

}  // namespace tessolar::qt
