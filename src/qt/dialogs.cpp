#include "qt/dialogs.h"

#include <QMessageBox>
#include <QPushButton>

#include "qt/text.h"

namespace tessolar::qt {

namespace {

std::optional<std::filesystem::path> chosen_path(const QFileDialog& chooser) {
    const auto chosen = chooser.selectedUrls().value(0);
    if (chooser.result() != QDialog::Accepted || !chosen.isLocalFile()) return std::nullopt;
    return path_from_qt(chosen.toLocalFile());
}

}  // namespace

void Dialogs::open_message(const desktop::Message& message, desktop::Reply<bool> reply) {
    loop_.post([this, message, reply] {
        const auto icon =
            message.kind == desktop::MessageKind::warning ? QMessageBox::Warning : QMessageBox::Information;
        auto* box = new QMessageBox(icon, to_qt(message.title), to_qt(message.text));
        box->setTextFormat(Qt::PlainText);
        auto* accept = box->addButton(to_qt(message.accept_label), QMessageBox::AcceptRole);
        if (!message.cancel_label.empty()) box->addButton(to_qt(message.cancel_label), QMessageBox::RejectRole);
        box->setDefaultButton(accept);
        QObject::connect(box, &QDialog::finished, [box, accept, reply] { reply.give(box->clickedButton() == accept); });
        present(box);
    });
}

void Dialogs::open_file_chooser(const desktop::FileChoice& choice, PathReply reply) {
    loop_.post([this, choice, reply] {
        auto* chooser = new QFileDialog(nullptr, to_qt(choice.title));
        chooser->setFileMode(QFileDialog::ExistingFile);
        chooser->setNameFilter(to_qt(choice.filter_name + " (*." + choice.extension + ")"));
        present_chooser(chooser, reply);
    });
}

void Dialogs::open_folder_chooser(const std::string& title, PathReply reply) {
    loop_.post([this, title, reply] {
        auto* chooser = new QFileDialog(nullptr, to_qt(title));
        chooser->setFileMode(QFileDialog::Directory);
        chooser->setOption(QFileDialog::ShowDirsOnly);
        present_chooser(chooser, reply);
    });
}

void Dialogs::present_chooser(QFileDialog* chooser, const PathReply& reply) {
    QObject::connect(chooser, &QDialog::finished, [chooser, reply] { reply.give(chosen_path(*chooser)); });
    present(chooser);
}

void Dialogs::present(QDialog* dialog) {
    open_dialogs_.add(dialog);
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    dialog->activateWindow();
}

}  // namespace tessolar::qt
