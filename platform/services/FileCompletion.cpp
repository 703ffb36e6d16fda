/*
 * Lists one folder and keeps the entries that extend the typed text. Both public functions feed
 * the same routine, which splits the text, reads the folder, filters, sorts and puts the typed
 * folder part back.
 */
#include "platform/services/FileCompletion.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

bool StartsWithText(const String& s, const String& start)
{
    return s.Length() >= start.Length() && AnsiSameText(Copy(s, 1, start.Length()), start);
}

// The entries of the folder `typed` names, in `base` where it is relative; with `shown`, the typed
// text and the names are as names are shown.
std::vector<String> Completions(const String& typed, const String& base, TCompletionKind kind, bool shown)
{
    std::vector<String> result;
    if (typed.IsEmpty()) return result;
    const std::u16string_view t = typed.u16();
    const size_t slash = t.rfind(u'/');
    // The slash stays with the folder part: "doc/re" gives "doc/" and "re", so an entry "Readme"
    // comes back as "doc/Readme".
    const String folder = slash == std::u16string::npos ? String() : String(t.substr(0, slash + 1));
    const String start = slash == std::u16string::npos ? typed : String(t.substr(slash + 1));
    const bool hidden = !start.IsEmpty() && start[1] == u'.';

    String path = shown ? NameOfShown(folder) : folder;
    // Only the path that is read gets the base; the results keep the folder as typed.
    if (path.IsEmpty() || path[1] != u'/') path = (base.IsEmpty() ? String(".") : base) + "/" + path;
    std::error_code ec;
    std::filesystem::directory_iterator it(std::filesystem::path(path.ToUtf8()), std::filesystem::directory_options::skip_permission_denied, ec);
    if (ec) return result;
    for (const auto& entry : it) {
        const String spelt(entry.path().filename().string());
        const String name = shown ? ShownName(spelt) : spelt;
        // String counts from 1, so this tests the first character.
        if (spelt[1] == u'.' && !hidden) continue;
        if (!StartsWithText(name, start)) continue;
        if (kind == TCompletionKind::ckFoldersOnly && !entry.is_directory(ec)) continue;
        result.push_back(name);
    }
    // Names equal but for case fall back to the exact comparison, which keeps their order fixed
    // between calls.
    std::sort(result.begin(), result.end(), [](const String& a, const String& b) {
        int c = AnsiCompareText(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    // Added after sorting, as the prefix is the same for all.
    for (String& name : result) name = folder + name;
    return result;
}

}  // namespace

std::vector<String> CompleteFileName(const String& typed, TCompletionKind kind) { return Completions(typed, String(), kind, false); }

std::vector<String> CompleteShownFileName(const String& typed, const String& folder, TCompletionKind kind)
{
    return Completions(typed, folder, kind, true);
}
