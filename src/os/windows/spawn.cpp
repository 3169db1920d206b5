#include "os/windows/spawn.h"

#include <algorithm>

#include "base/text.h"

namespace tessolar::os {
namespace {

/// Quotes an argument so that the C runtime of the program reads it back unchanged. Backslashes are special only in
/// front of a quotation mark, the closing one included.
std::string quote_argument(std::string_view argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"*?") == std::string_view::npos) {
        return std::string(argument);
    }
    std::string text = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '"') text.append(backslashes + 1, '\\');
        backslashes = c == '\\' ? backslashes + 1 : 0;
        text += c;
    }
    return text.append(backslashes, '\\') + '"';
}

std::wstring command_line(const Path& program, const std::vector<std::string>& arguments) {
    auto line = L'"' + program.native() + L'"';
    for (const auto& argument : arguments) line += L' ' + to_wide(quote_argument(argument));
    return line;
}

/// Each variable ended by a zero, in the order that Windows asks for, and a zero at the end.
std::wstring environment_block(const Command& command) {
    auto variables = child_environment(command);
    std::ranges::sort(variables, {}, [](const Variable& variable) { return to_ascii_upper(variable.name); });
    std::wstring block;
    for (const auto& variable : variables) block += to_wide(variable.name + '=' + variable.value) + L'\0';
    return block + L'\0';
}

/// Windows would hand such a file to the command interpreter, for which no quoting is safe.
bool is_batch_file(const Path& program) {
    const auto name = to_ascii_lower(trim_end(to_text(program), ". "));
    return name.ends_with(".bat") || name.ends_with(".cmd");
}

/// The attribute list that limits what a child inherits. It points to the handles, and so cannot move.
class InheritedHandles {
public:
    explicit InheritedHandles(const ChildStreams& streams)
        : handles_{raw(streams[0]), raw(streams[1]), raw(streams[2])} {}
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;
    ~InheritedHandles() {
        if (list_ != nullptr) DeleteProcThreadAttributeList(list_);
    }

    Result<STARTUPINFOEXW, Error> startup_info() {
        for (HANDLE handle : handles_) {
            TRY(checked(SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)));
        }
        TRY(make_list());
        STARTUPINFOEXW info{.lpAttributeList = list_};
        info.StartupInfo.cb = sizeof info;
        info.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        info.StartupInfo.hStdInput = handles_[0];
        info.StartupInfo.hStdOutput = handles_[1];
        info.StartupInfo.hStdError = handles_[2];
        return info;
    }

private:
    Result<void, Error> make_list() {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        memory_.resize(size);
        auto* const list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(memory_.data());
        TRY(checked(InitializeProcThreadAttributeList(list, 1, 0, &size)));
        list_ = list;
        return checked(UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                                 sizeof handles_, nullptr, nullptr));
    }

    std::array<HANDLE, 3> handles_;
    std::vector<std::byte> memory_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

}  // namespace

Result<Spawned, Error> spawn(const Command& command, const ChildStreams& streams, DWORD flags) {
    TRY(check_command(command));
    if (is_batch_file(command.program)) return std::unexpected(Error{.text = "A batch file is not a program"});

    const auto program = Path(command.program).make_preferred();
    auto line = command_line(program, command.arguments);
    auto environment = environment_block(command);
    InheritedHandles inherited(streams);
    TRY_ASSIGN(auto startup, inherited.startup_info());

    PROCESS_INFORMATION started{};
    TRY(checked(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                               flags | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT, environment.data(),
                               nullptr, &startup.StartupInfo, &started)));
    return Spawned{
        .process = adopt(started.hProcess), .main_thread = adopt(started.hThread), .id = started.dwProcessId};
}

}  // namespace tessolar::os
