// The export surface: every name that the version script makes visible is
// declared in HARTExports.h with the shape both sides rely on. Compile-only
// with respect to the library: the function types are taken with decltype, so
// nothing here needs the exports' definitions.
#include "ExportNames.h"
#include "hart/HARTExports.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

// Declared but never defined, so only the specialization below can be used. A type it does not
// match stops the build where `decltype(&Name)` is classified.
template <typename F>
struct Signature;

// Splits a pointer to a HART_CALL function into its result type, its parameter types as a tuple,
// and their count.
template <typename R, typename... A>
struct Signature<R(HART_CALL*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
    static constexpr std::size_t arity = sizeof...(A);
};

enum class ResultKind { None, Handle, Signed, Unsigned, Other };

// Maps the result type to one of four kinds the test expects, such as an int32_t result giving
// Signed. Any other type becomes Other, which no expectation in FamiliesAndShapes accepts.
template <typename F>
constexpr ResultKind ResultOf() {
    using R = typename Signature<F>::Result;
    if constexpr (std::is_void_v<R>)
        return ResultKind::None;
    else if constexpr (std::is_same_v<R, HHART>)
        return ResultKind::Handle;
    else if constexpr (std::is_same_v<R, int32_t>)
        return ResultKind::Signed;
    else if constexpr (std::is_same_v<R, uint32_t>)
        return ResultKind::Unsigned;
    else
        return ResultKind::Other;
}

template <typename F>
constexpr bool FirstIsHandle() {
    using S = Signature<F>;
    // The arity check lets `if constexpr` discard the tuple_element_t branch, which would not
    // compile for a function with no parameters.
    if constexpr (S::arity == 0)
        return false;
    else
        return std::is_same_v<std::tuple_element_t<0, typename S::Args>, HHART>;
}

template <typename F>
constexpr bool LastIsRecord() {
    using S = Signature<F>;
    // Zero parameters return early, because `arity - 1` would wrap to a huge index there.
    if constexpr (S::arity == 0)
        return false;
    else
        return std::is_same_v<std::tuple_element_t<S::arity - 1, typename S::Args>,
                              ResponseMessageRecord*>;
}

struct ExportShape {
    std::string_view name;
    ResultKind result;
    bool firstIsHandle;
    bool lastIsRecord;
};

// `#Name` supplies the name as text, and `&Name` needs a single declaration of Name in
// HARTExports.h. The trailing comma lets HART_EXPORT_NAMES apply the macro to each name in turn
// inside one brace list.
#define HART_EXPORT_SHAPE(Name)                                                                    \
    ExportShape{#Name, ResultOf<decltype(&Name)>(), FirstIsHandle<decltype(&Name)>(),              \
                LastIsRecord<decltype(&Name)>()},

constexpr ExportShape kExports[] = {HART_EXPORT_NAMES(HART_EXPORT_SHAPE)};

// Pins the declared count at compile time; the runtime test pins the version script to the same
// 161.
static_assert(std::size(kExports) == 161);

std::vector<std::string> NamesInVersionScript() {
    // The version script is located relative to this source file's directory, not the working
    // directory.
    const auto path =
        std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "hart" / "HART.map";
    std::ifstream in(path);
    // EXPECT is used because ASSERT cannot return a value. If the file is missing, `names` stays
    // empty and the size assertion in the caller fails.
    EXPECT_TRUE(in.is_open()) << path;
    std::vector<std::string> names;
    // Only names that appear after a "global:" line and before any "local:" line count. Each line
    // contributes just its first word: "  Create_HART;" yields "Create_HART", and `size() > 1`
    // ignores a lone ";".
    bool global = false;
    std::string line;
    while (std::getline(in, line)) {
        std::string word;
        std::istringstream(line) >> word;
        if (word == "global:") {
            global = true;
        } else if (word == "local:") {
            global = false;
        } else if (global && word.size() > 1 && word.back() == ';') {
            names.push_back(word.substr(0, word.size() - 1));
        }
    }
    return names;
}

// Exactly 24 names; FamiliesAndShapes counts these as the session family and requires that none of
// them ends in a record pointer.
bool IsSessionOrQuery(std::string_view name) {
    static const std::set<std::string_view> kNames = {"Create_HART",
                                                      "Delete_HART",
                                                      "SetINIPath",
                                                      "GetINIPath",
                                                      "GetINIPathCOMPort",
                                                      "ReloadINI",
                                                      "GetLastErrorCode",
                                                      "GetLastCommand",
                                                      "GetResponseCode",
                                                      "GetFieldDeviceStatus",
                                                      "GetDevID",
                                                      "GetFullAddr",
                                                      "GetLongAddr",
                                                      "HasFullAddr",
                                                      "Connect",
                                                      "ConnectEx",
                                                      "ConnectM",
                                                      "ConnectMEx",
                                                      "ConnectMExFast",
                                                      "Disconnect",
                                                      "IsConnected",
                                                      "setExitTransmit",
                                                      "GetResponseCodeMessage",
                                                      "GetFieldDeviceStatusMessage"};
    return kNames.count(name) != 0;
}

} // namespace

// Set equality checks both directions at once, and comparing each set's size with its source list
// catches a name that appears twice.
TEST(ExportSurfaceDeclTest, DeclaredNamesAreExactlyTheVersionScriptNames) {
    std::vector<std::string> script = NamesInVersionScript();
    ASSERT_EQ(script.size(), 161u);
    std::set<std::string> scriptSet(script.begin(), script.end());
    EXPECT_EQ(scriptSet.size(), script.size()) << "a name is listed twice in HART.map";

    std::set<std::string> declared;
    for (const ExportShape& e : kExports)
        declared.insert(std::string(e.name));
    EXPECT_EQ(declared.size(), std::size(kExports)) << "a name is listed twice here";
    EXPECT_EQ(declared, scriptSet);
}

TEST(ExportSurfaceDeclTest, FamiliesAndShapes) {
    int session = 0, commands = 0, composites = 0, raw = 0;
    for (const ExportShape& e : kExports) {
        SCOPED_TRACE(std::string(e.name));
        const bool isCreate = e.name == "Create_HART";
        // Every export except Create_HART takes the handle as its first parameter.
        EXPECT_EQ(e.firstIsHandle, !isCreate);

        if (isCreate) {
            EXPECT_EQ(e.result, ResultKind::Handle);
        } else if (e.name == "Delete_HART" || e.name == "setExitTransmit") {
            EXPECT_EQ(e.result, ResultKind::None);
        } else if (e.name == "GetLastErrorCode" || e.name == "GetLastCommand" ||
                   e.name == "GetResponseCode" || e.name == "GetFieldDeviceStatus" ||
                   e.name == "GetDevID") {
            EXPECT_EQ(e.result, ResultKind::Unsigned);
        } else {
            EXPECT_EQ(e.result, ResultKind::Signed);
        }

        // The order of checks matters: "Command" and "C0_ReceiveFullAddr" are matched before the
        // 'C'-plus-digit test. Otherwise the first would be counted as a composite and the second
        // as a record-taking command.
        if (IsSessionOrQuery(e.name)) {
            ++session;
            EXPECT_FALSE(e.lastIsRecord);
        } else if (e.name == "Command") {
            ++raw;
            EXPECT_FALSE(e.lastIsRecord);
        } else if (e.name == "C0_ReceiveFullAddr") {
            ++commands;
            EXPECT_FALSE(e.lastIsRecord);
        } else if (e.name.size() > 1 && e.name[0] == 'C' && e.name[1] >= '0' && e.name[1] <= '9') {
            ++commands;
            EXPECT_TRUE(e.lastIsRecord);
        } else {
            ++composites;
            EXPECT_TRUE(e.lastIsRecord);
        }
    }
    // The four counts add up to 161, so every export falls into exactly one family.
    EXPECT_EQ(session, 24);
    EXPECT_EQ(commands, 129);
    EXPECT_EQ(composites, 7);
    EXPECT_EQ(raw, 1);
}
