// The least that the program's start has to do, and nothing else: the packaged start page on a scheme of its own,
// which checks that the service answers and then goes on to the web application; that page in a renderer of its own,
// as every site has; and a profile kept on disk.
//
//     start-floor ORIGIN ROUTE PROFILE_FOLDER

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QResource>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace {

const QByteArray scheme = "tessolar-app";

class StartPage final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* request) override {
        auto* body = new QBuffer(request);
        body->setData(QResource(":/ui/offline.html").uncompressedData());
        request->reply("text/html", body);
    }
};

void register_scheme() {
    QWebEngineUrlScheme packaged(scheme);
    packaged.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    packaged.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(packaged);
}

QUrl start_page(const QString& origin, const QString& route) {
    return QUrl(QString("%1://localhost/offline.html?portal=%2&next=%3")
                    .arg(scheme, QUrl::toPercentEncoding(origin), QUrl::toPercentEncoding(route)));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--site-per-process " + qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
    register_scheme();
    const QApplication application(argc, argv);
    const auto arguments = QApplication::arguments();

    QWebEngineProfile profile("floor");
    const QDir folder(arguments.value(3));
    profile.setPersistentStoragePath(folder.filePath("storage"));
    profile.setCachePath(folder.filePath("cache"));
    profile.installUrlSchemeHandler(scheme, new StartPage(&profile));

    QWebEngineView view;
    view.setPage(new QWebEnginePage(&profile, &view));
    view.resize(1280, 800);
    view.load(start_page(arguments.value(1), arguments.value(2)));
    view.show();
    return QApplication::exec();
}
