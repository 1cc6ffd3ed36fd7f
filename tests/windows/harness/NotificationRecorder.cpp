// SPDX-License-Identifier: MIT
// A stand-in for the system's uiautomationcore.dll that writes down the notifications a program raises, for Wine,
// whose UI Automation has no notification event. It offers the calls a program looks up to raise them, and
// answers no UI Automation client (there is none in the tests). Each notification is appended to the file that
// HENCHOU_NOTIFICATIONS names, as a UTF-8 line:
//
//   notification<TAB>KIND<TAB>PROCESSING<TAB>TEXT<TAB>ACTIVITY<TAB>OPTIONS<TAB>HOST
//
// KIND and PROCESSING as numbers, OPTIONS the provider's options as a number, HOST the title of the window the
// provider says it stands for (through its host provider), or "(none)".
#include <windows.h>
#include <uiautomationcore.h>

#include <string>

namespace {
HWND Host = nullptr;

void Append(const std::wstring& line)
{
    wchar_t path[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"HENCHOU_NOTIFICATIONS", path, MAX_PATH))
        return;
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::wstring text = line + L"\n";
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::wstring Of(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring(L"(null)");
}
} // namespace

extern "C" {
__declspec(dllexport) HRESULT WINAPI UiaRaiseNotificationEvent(IRawElementProviderSimple* provider, int kind,
                                                               int processing, BSTR text, BSTR activity)
{
    if (!provider)
        return E_INVALIDARG;
    ProviderOptions options{};
    provider->get_ProviderOptions(&options);
    Host = nullptr;
    IRawElementProviderSimple* host = nullptr;
    provider->get_HostRawElementProvider(&host);
    if (host)
        host->Release();
    std::wstring title = L"(none)";
    if (Host) {
        wchar_t buffer[256] = {};
        GetWindowTextW(Host, buffer, 256);
        title = buffer;
    }
    Append(L"notification\t" + std::to_wstring(kind) + L"\t" + std::to_wstring(processing) + L"\t" + Of(text) +
           L"\t" + Of(activity) + L"\t" + std::to_wstring(static_cast<int>(options)) + L"\t" + title);
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND window, IRawElementProviderSimple** out)
{
    Host = window;
    *out = nullptr;
    return E_NOTIMPL;
}

__declspec(dllexport) LRESULT WINAPI UiaReturnRawElementProvider(HWND, WPARAM, LPARAM, IRawElementProviderSimple*)
{
    return 0;
}

__declspec(dllexport) HRESULT WINAPI UiaDisconnectProvider(IRawElementProviderSimple*)
{
    return S_OK;
}
}
