#include "os/windows/ui_automation.h"

#include <windows.h>
// These need windows.h first.
#include <ole2.h>
#include <uiautomationclient.h>
#include <wrl/client.h>

#include <future>
#include <thread>
#include <utility>

#include "base/format.h"
#include "base/scope_exit.h"
#include "base/signal.h"
#include "base/stop.h"
#include "os/windows/win32.h"

namespace tessolar::os {
namespace {

using Microsoft::WRL::ComPtr;

/// The answer of a call to another program, or an empty one as soon as the calling thread is to stop. Such a call
/// cannot be cancelled and hangs for as long as that program does, so it runs on a thread that can be left behind.
/// It has to own everything that it uses.
template <class Call, class Answer = std::invoke_result_t<Call>>
Answer ask_other_program(Call call) {
    if (stop_requested()) return {};
    std::packaged_task<Answer()> task(std::move(call));
    auto answer = task.get_future();
    const auto answered = std::make_shared<Signal>();
    // A thread without an apartment of its own belongs to the multithreaded one.
    std::thread([task = std::move(task), answered]() mutable {
        task();
        answered->raise();
    }).detach();
    return answered->wait() ? answer.get() : Answer{};
}

ScreenRect to_screen_rect(const RECT& edges) {
    return ScreenRect::from_edges(edges.left, edges.top, edges.right, edges.bottom);
}

/// Makes one call to the other program bring all children with their names, types and rectangles.
struct ChildQuery {
    ComPtr<IUIAutomationCondition> view_condition;
    ComPtr<IUIAutomationCacheRequest> cache_request;
};

ControlType cached_control_type(IUIAutomationElement& element) {
    CONTROLTYPEID type = 0;
    return SUCCEEDED(element.get_CachedControlType(&type)) ? static_cast<ControlType>(type) : ControlType::unknown;
}

std::string cached_name(IUIAutomationElement& element) {
    BSTR name = nullptr;
    if (FAILED(element.get_CachedName(&name)) || name == nullptr) return {};
    const ScopeExit release([&] { SysFreeString(name); });
    return from_wide({name, SysStringLen(name)});
}

ScreenRect cached_rect(IUIAutomationElement& element) {
    RECT edges{};
    return SUCCEEDED(element.get_CachedBoundingRectangle(&edges)) ? to_screen_rect(edges) : ScreenRect{};
}

class AutomationElement final : public Element {
public:
    AutomationElement(ComPtr<IUIAutomationElement> element, ChildQuery query)
        : element_(std::move(element)), query_(std::move(query)) {}

    std::vector<ChildElement> find_all_children() override {
        return ask_other_program([element = element_, query = query_] { return children_of(*element.Get(), query); });
    }

    std::optional<ScreenRect> current_rect() override {
        return ask_other_program([element = element_]() -> std::optional<ScreenRect> {
            RECT edges{};
            if (FAILED(element->get_CurrentBoundingRectangle(&edges))) return std::nullopt;
            return to_screen_rect(edges);
        });
    }

private:
    static std::vector<ChildElement> children_of(IUIAutomationElement& parent, const ChildQuery& query) {
        ComPtr<IUIAutomationElementArray> found;
        const HRESULT searched = parent.FindAllBuildCache(TreeScope_Children, query.view_condition.Get(),
                                                          query.cache_request.Get(), found.GetAddressOf());
        int count = 0;
        if (FAILED(searched) || !found || FAILED(found->get_Length(&count))) return {};

        std::vector<ChildElement> children;
        for (int index = 0; index < count; ++index) {
            ComPtr<IUIAutomationElement> child;
            if (FAILED(found->GetElement(index, child.GetAddressOf())) || !child) return {};
            children.push_back({
                .control_type = cached_control_type(*child.Get()),
                .name = cached_name(*child.Get()),
                .rect = cached_rect(*child.Get()),
                .element = std::make_shared<AutomationElement>(child, query),
            });
        }
        return children;
    }

    ComPtr<IUIAutomationElement> element_;
    ChildQuery query_;
};

class AutomationTree final : public ElementTree {
public:
    AutomationTree(ComPtr<IUIAutomation> automation, ChildQuery query)
        : automation_(std::move(automation)), query_(std::move(query)) {}

    std::shared_ptr<Element> root_of(WindowId window) override {
        return ask_other_program([automation = automation_, query = query_, window]() -> std::shared_ptr<Element> {
            ComPtr<IUIAutomationElement> root;
            const HRESULT found = automation->ElementFromHandle(reinterpret_cast<HWND>(window), root.GetAddressOf());
            if (FAILED(found) || !root) return nullptr;
            return std::make_shared<AutomationElement>(root, query);
        });
    }

private:
    ComPtr<IUIAutomation> automation_;
    ChildQuery query_;
};

Result<> succeeded(HRESULT result) {
    if (SUCCEEDED(result)) return {};
    return fail(formatted("{} (0x{:08X})", error_from_code(result).text, static_cast<std::uint32_t>(result)));
}

/// The object that `make` stores through its argument. A null one is a failure too.
template <class Object>
Result<ComPtr<Object>> obtain(auto make) {
    ComPtr<Object> object;
    TRY(succeeded(make(object.GetAddressOf())));
    TRY(succeeded(object ? S_OK : E_POINTER));
    return object;
}

}  // namespace

Result<std::unique_ptr<ElementTree>> open_ui_automation() {
    // A thread that is in an apartment already is refused, and any worse failure shows in the next call.
    static_cast<void>(CoInitializeEx(nullptr, COINIT_MULTITHREADED));

    TRY_ASSIGN(const auto automation, obtain<IUIAutomation>([](IUIAutomation** made) {
                   return CoCreateInstance(__uuidof(CUIAutomation), nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(made));
               }));
    TRY_ASSIGN(const auto request,
               obtain<IUIAutomationCacheRequest>([&](auto** made) { return automation->CreateCacheRequest(made); }));
    for (const PROPERTYID property : {UIA_NamePropertyId, UIA_ControlTypePropertyId, UIA_BoundingRectanglePropertyId}) {
        TRY(succeeded(request->AddProperty(property)));
    }
    TRY_ASSIGN(const auto condition,
               obtain<IUIAutomationCondition>([&](auto** made) { return automation->get_ControlViewCondition(made); }));
    return std::make_unique<AutomationTree>(automation, ChildQuery{condition, request});
}

}  // namespace tessolar::os
