// The least that any program with this web view costs: one window, on the address that is its argument.

#include <QApplication>
#include <QWebEngineView>

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    QWebEngineView view;
    view.resize(1280, 800);
    view.load(QUrl(QApplication::arguments().value(1)));
    view.show();
    return QApplication::exec();
}
